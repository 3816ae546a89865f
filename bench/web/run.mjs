// The page against its floor, measured in the same run on the same browser:
// CPU per key from the key to the new frame, the first frame after a cold
// load, and the site's weight compressed. Ratios only, as the median and
// spread over several runs; no time is a verdict.
//   SITE=build/web/site [RUNS=5] node --experimental-websocket bench/web/run.mjs
import { readdirSync, readFileSync, statSync } from "node:fs";
import { join, dirname } from "node:path";
import { fileURLToPath } from "node:url";
import { gzipSync } from "node:zlib";
import { startServer, startChromium } from "../../web/tests/harness.mjs";
import { Page } from "../../web/tests/page.mjs";

const SITE = process.env.SITE ?? "build/web/site";
// The keys and loads of a run go to the page and the floor in turns, a few
// at a time, so that a busy moment of the machine weighs on both alike.
const KEYS = 60, KEYS_A_TURN = 10, LOADS = 6, RUNS = Number(process.env.RUNS ?? 5);

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const spread = (xs) => `${Math.min(...xs).toFixed(2)}\u2013${Math.max(...xs).toFixed(2)}`;
const nextFrame = "new Promise((r) => requestAnimationFrame(() => r(performance.now())))";

async function open(browser, url) {
  const page = new Page(await browser.newPage(), url);
  await page.open();
  await page.cdp.send("Performance.enable");
  await page.click("#SpEd2F");
  return page;
}

const taskTime = async (page) => (await page.cdp.send("Performance.getMetrics")).metrics.find((m) => m.name === "TaskDuration").value;

// Main-thread CPU for a few keys, each waited for until its frame.
async function keyTurn(page) {
  await page.cdp.send("Page.bringToFront");
  const before = await taskTime(page);
  for (let i = 0; i < KEYS_A_TURN; ++i) {
    await page.key("ArrowUp");
    await page.eval(nextFrame);
  }
  return (await taskTime(page)) - before;
}

// From the navigation to the first frame with the window, nothing cached.
async function coldLoad(page) {
  await page.cdp.send("Page.bringToFront");
  await page.reload();
  return page.eval(nextFrame);
}

async function run(browser, urls, index) {
  const pages = { site: await open(browser, urls.site), floor: await open(browser, urls.floor) };
  const turns = index % 2 ? ["site", "floor"] : ["floor", "site"];
  const cpu = { site: 0, floor: 0 };
  for (let k = 0; k < KEYS; k += KEYS_A_TURN)
    for (const which of turns) cpu[which] += await keyTurn(pages[which]);
  const frames = { site: [], floor: [] };
  for (const which of turns) await pages[which].cdp.send("Network.setCacheDisabled", { cacheDisabled: true });
  for (let i = 0; i < LOADS; ++i)
    for (const which of turns) frames[which].push(await coldLoad(pages[which]));
  for (const p of Object.values(pages)) await p.cdp.close();
  return {
    key: { site: cpu.site / KEYS, floor: cpu.floor / KEYS },
    frame: { site: median(frames.site), floor: median(frames.floor) },
  };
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
  const key = [], frame = [];
  for (let i = 0; i < RUNS; ++i) {
    const m = await run(browser, { site: site.url, floor: `${floor.url}floor.html` }, i);
    key.push(m.key.site / m.key.floor);
    frame.push(m.frame.site / m.frame.floor);
    console.log(`run ${i + 1}: CPU per key ${(m.key.site * 1000).toFixed(2)} / ${(m.key.floor * 1000).toFixed(2)} ms = ${key.at(-1).toFixed(2)}, ` +
                `first frame ${m.frame.site.toFixed(0)} / ${m.frame.floor.toFixed(0)} ms = ${frame.at(-1).toFixed(2)}`);
  }
  console.log(`CPU per key, page / floor: median ${median(key).toFixed(2)}, spread ${spread(key)} over ${RUNS} runs (at most 2)`);
  console.log(`first frame cold, page / floor: median ${median(frame).toFixed(2)}, spread ${spread(frame)} over ${RUNS} runs (at most 2)`);
  console.log(`site weight gzip -9: ${(gzipWeight(SITE) / 1024).toFixed(0)} KiB (at most 400 KB)`);
} finally {
  await browser.stop();
  site.stop();
  floor.stop();
}
