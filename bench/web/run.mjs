// The page against its floor, measured in the same run on the same browser:
// CPU per key from the key to the new frame, the first frame after a cold
// load, and the site's weight compressed. Ratios only; no time is a verdict.
//   SITE=build/web/site node --experimental-websocket bench/web/run.mjs
import { readdirSync, readFileSync, statSync } from "node:fs";
import { join, dirname } from "node:path";
import { fileURLToPath } from "node:url";
import { gzipSync } from "node:zlib";
import { startServer, startChromium } from "../../web/tests/harness.mjs";
import { Page } from "../../web/tests/page.mjs";

const SITE = process.env.SITE ?? "build/web/site";
const KEYS = 60, LOADS = 5;

async function cpuPerKey(page) {
  await page.click("#SpEd2F");
  const metric = async () => (await page.cdp.send("Performance.getMetrics")).metrics.find((m) => m.name === "TaskDuration").value;
  const before = await metric();
  for (let i = 0; i < KEYS; ++i) {
    await page.key("ArrowUp");
    await page.eval("new Promise((r) => requestAnimationFrame(() => r()))");
  }
  return ((await metric()) - before) / KEYS;
}

async function firstFrame(page) {
  await page.cdp.send("Network.setCacheDisabled", { cacheDisabled: true });
  const times = [];
  for (let i = 0; i < LOADS; ++i) {
    await page.reload();
    times.push(await page.eval("new Promise((r) => requestAnimationFrame(() => r(performance.now())))"));
  }
  times.sort((a, b) => a - b);
  return times[Math.floor(times.length / 2)];
}

async function measure(browser, url) {
  const page = new Page(await browser.newPage(), url);
  await page.open();
  await page.cdp.send("Performance.enable");
  const key = await cpuPerKey(page);
  const frame = await firstFrame(page);
  await page.cdp.close();
  return { key, frame };
}

function gzipWeight(dir) {
  let total = 0;
  for (const name of readdirSync(dir)) {
    const p = join(dir, name);
    total += statSync(p).isDirectory() ? gzipWeight(p) : gzipSync(readFileSync(p), { level: 9 }).length;
  }
  return total;
}

const site = await startServer(SITE);
const floor = await startServer(dirname(fileURLToPath(import.meta.url)));
const browser = await startChromium();
try {
  const f = await measure(browser, `${floor.url}floor.html`);
  const s = await measure(browser, site.url);
  const weight = gzipWeight(SITE);
  console.log(`CPU per key: page ${(s.key * 1000).toFixed(2)} ms, floor ${(f.key * 1000).toFixed(2)} ms, ratio ${(s.key / f.key).toFixed(2)} (at most 2)`);
  console.log(`first frame, cold: page ${s.frame.toFixed(0)} ms, floor ${f.frame.toFixed(0)} ms, ratio ${(s.frame / f.frame).toFixed(2)} (at most 2)`);
  console.log(`site weight gzip -9: ${(weight / 1024).toFixed(0)} KiB (at most 400 KB)`);
} finally {
  await browser.stop();
  site.stop();
  floor.stop();
}
