// The site with no network and across versions, in headless Chromium: the
// first visit keeps every file, the page then opens and works with the
// server gone, the manifest makes it installable, and a second build served
// at the same address takes over on the next load, whole.
//   SITE=<site dir> node --experimental-websocket --test web/tests/offline.test.mjs
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { createServer } from "node:http";
import { cpSync, readFileSync, readdirSync, appendFileSync, statSync } from "node:fs";
import { execFileSync } from "node:child_process";
import { join, extname, resolve, sep } from "node:path";
import { setTimeout as sleep } from "node:timers/promises";
import { openSite, decodePng } from "./harness.mjs";
import { Page } from "./page.mjs";

const SITE = process.env.SITE ?? "build/web/site";
const TYPES = { ".html": "text/html", ".js": "text/javascript", ".css": "text/css", ".json": "application/json",
  ".wasm": "application/wasm", ".ttf": "font/ttf", ".png": "image/png", ".svg": "image/svg+xml",
  ".webmanifest": "application/manifest+json", ".txt": "text/plain" };

// A static server on 127.0.0.1 whose folder can be swapped under the same
// address, that can drop every connection as a lost network does, and that
// logs what it serves. Headers as a plain static server sends them: a type
// and the file's date, no caching rules.
async function startSiteServer(root) {
  const state = { root, online: true, served: [] };
  const server = createServer((req, res) => {
    if (!state.online) {
      req.socket.destroy();
      return;
    }
    let path = decodeURIComponent(new URL(req.url, "http://127.0.0.1").pathname);
    if (path.endsWith("/")) path += "index.html";
    const file = resolve(state.root, `.${path}`);
    let body;
    try {
      if (!file.startsWith(resolve(state.root) + sep)) throw new Error("outside");
      body = readFileSync(file);
    } catch {
      res.writeHead(404).end();
      return;
    }
    state.served.push({ path, root: state.root });
    res.writeHead(200, { "Content-Type": TYPES[extname(file)] ?? "application/octet-stream",
      "Last-Modified": statSync(file).mtime.toUTCString(), "Content-Length": body.length });
    res.end(body);
  });
  await new Promise((r) => server.listen(0, "127.0.0.1", r));
  state.url = `http://127.0.0.1:${server.address().port}/`;
  state.stop = () => { server.closeAllConnections(); server.close(); };
  return state;
}

function filesOf(dir, prefix = "") {
  return readdirSync(dir, { withFileTypes: true }).flatMap((e) =>
    e.isDirectory() ? filesOf(join(dir, e.name), `${prefix}${e.name}/`) : [`${prefix}${e.name}`]);
}

const versionOf = (dir) => readFileSync(join(dir, "sw.js"), "utf8").match(/const VERSION = "([0-9a-f]+)"/)[1];

let session, server, browser, page, tmp, v1, v2;
const responses = [];

before(async () => {
  session = await openSite(SITE, "offline", (dir) => {
    v1 = join(dir, "v1");
    cpSync(SITE, v1, { recursive: true });
    return startSiteServer(v1);
  });
  ({ server, browser, page, tmp } = session);
  page.cdp.on("Network.responseReceived", (p) => responses.push({ url: p.response.url, fromServiceWorker: p.response.fromServiceWorker }));
  await page.open();
});

after(() => session?.stop());

// Waits on the page through its loads: a load under way ends the evaluation.
async function waitThroughLoads(expression, timeoutMs = 20000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    if (await page.eval(expression).catch(() => false)) return;
    if (Date.now() > end) throw new Error(`timed out waiting for ${expression}`);
    await sleep(50);
  }
}

// The page's caches: each one's name and the paths it holds.
async function caches() {
  return page.eval(`(async () => {
    const out = {};
    for (const name of await caches.keys())
      out[name] = (await (await caches.open(name)).keys()).map((r) => new URL(r.url).pathname.slice(1)).sort();
    return out;
  })()`);
}

test("the first visit keeps the whole site, under a name from the build", async () => {
  await page.eval("navigator.serviceWorker.ready.then(() => true)");
  await page.cdp.waitFor("navigator.serviceWorker.controller !== null");
  const kept = await caches();
  const files = filesOf(v1).filter((f) => f !== "sw.js");
  assert.deepEqual(kept, { [`velmora-${versionOf(v1)}`]: ["", ...files].sort() });
});

test("with the network gone the page opens from the cache, draws, exports and loads its sound", async () => {
  server.online = false;
  await page.cdp.send("Network.emulateNetworkConditions", { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
  try {
    const from = responses.length, servedBefore = server.served.length;
    await page.reload();
    assert.equal(await page.eval("navigator.onLine"), false);
    const site = responses.slice(from).filter((r) => r.url.startsWith(server.url));
    assert.ok(site.length >= 8, `${site.length} files loaded`);
    assert.deepEqual(site.filter((r) => !r.fromServiceWorker).map((r) => r.url), [], "files not from the worker");

    const before = await page.canvasPixels();
    await page.typeInto("SpEd2A", "50");
    assert.equal(await page.text("SpEd2A"), "50");
    assert.notDeepEqual(await page.canvasPixels(), before, "the sum drawn");
    const png = await page.eval(`new Promise((r) => document.querySelector(".window canvas").toBlob(async (b) => {
      const u = new Uint8Array(await b.arrayBuffer()); let s = "";
      for (let i = 0; i < u.length; i += 0x8000) s += String.fromCharCode.apply(null, u.subarray(i, i + 0x8000));
      r(btoa(s)); }, "image/png"))`);
    const decoded = decodePng(Buffer.from(png, "base64"));
    assert.deepEqual([decoded.width, decoded.height], [973, 600]);
    assert.ok(decoded.rgba.equals(await page.canvasPixels()), "the PNG holds the plot's pixels");
    // What the page loads only on demand is kept too.
    for (const f of ["sound.js", "sound-worklet.js", "velmora-sound.wasm"])
      assert.equal(await page.eval(`fetch(${JSON.stringify(f)}).then((r) => r.ok)`), true, f);
    assert.equal(server.served.length, servedBefore, "nothing reached the server");
  } finally {
    await page.cdp.send("Network.emulateNetworkConditions", { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    server.online = true;
  }
});

test("the manifest makes the site installable, with its icons", async () => {
  const { installabilityErrors } = await page.cdp.send("Page.getInstallabilityErrors");
  assert.deepEqual(installabilityErrors, []);
  const manifest = JSON.parse(readFileSync(join(v1, "manifest.webmanifest"), "utf8"));
  assert.equal(manifest.lang, "es");
  assert.equal(manifest.display, "standalone");
  assert.equal(manifest.start_url, "./");
  for (const icon of manifest.icons.filter((i) => i.type === "image/png")) {
    const { width, height } = decodePng(readFileSync(join(v1, icon.src)));
    assert.equal(`${width}x${height}`, icon.sizes, icon.src);
  }
  assert.deepEqual(manifest.icons.filter((i) => i.type === "image/png").map((i) => i.sizes), ["192x192", "512x512"]);
});

test("a second build takes over on the next load, whole, and the first is gone", async (t) => {
  // The second build: two files changed, one that the page's module loads
  // and one that its style sheet is, each marking the page; the worker
  // written again by the build's own step.
  v2 = join(tmp, "v2");
  cpSync(v1, v2, { recursive: true });
  appendFileSync(join(v2, "style.css"), '\nhtml { --build: "second"; }\n');
  appendFileSync(join(v2, "app.js"), '\ndocument.documentElement.dataset.build = "second";\n');
  execFileSync(join(import.meta.dirname, "..", "stamp-sw.sh"), [v2], { stdio: "pipe" });
  assert.notEqual(versionOf(v2), versionOf(v1));
  server.root = v2;
  const marks = `({ css: getComputedStyle(document.documentElement).getPropertyValue("--build").trim(),
    js: document.documentElement.dataset.build ?? "" })`;

  // The next load still runs the first build whole, while the second
  // installs beside it.
  await page.reload();
  assert.deepEqual(await page.eval(marks), { css: "", js: "" });
  await page.cdp.waitFor(`navigator.serviceWorker.getRegistration().then((r) => r.waiting?.state === "installed")`, 20000);
  const both = await caches();
  assert.deepEqual(Object.keys(both).sort(), [`velmora-${versionOf(v1)}`, `velmora-${versionOf(v2)}`].sort());
  assert.equal(await page.eval(`fetch("style.css").then((r) => r.text()).then((t) => t.includes("second"))`), false,
    "the open page is served by the first build alone");

  // While another page of the first build is open, a load does not take
  // over: the first build goes on serving both.
  const other = new Page(await browser.newPage(), server.url);
  await other.open();
  await page.reload();
  await sleep(500);
  assert.deepEqual(await page.eval(marks), { css: "", js: "" });
  assert.deepEqual(await other.eval(marks), { css: "", js: "" });
  await other.cdp.close();
  // Gone once the browser lists it no more.
  const pagesOpen = async () => (await (await fetch(`http://127.0.0.1:${browser.port}/json/list`)).json())
    .filter((t) => t.type === "page" && t.url.startsWith(server.url)).length;
  for (let i = 0; (await pagesOpen()) > 1; ++i) {
    assert.ok(i < 100, "the other page closes");
    await sleep(50);
  }

  // The load after: the second build takes over before the window is made,
  // and the page starts again once on it. A page that is still going as
  // the load asks, the one it replaces, makes the worker wait for the load
  // after; every load runs one build whole all the same.
  let loads = 0, navigations = 0;
  page.cdp.on("Page.frameNavigated", (p) => { if (!p.frame.parentId) ++navigations; });
  const from = responses.length;
  for (;;) {
    ++loads;
    navigations = 0;
    await page.cdp.send("Page.navigate", { url: server.url });
    await waitThroughLoads(`document.documentElement.dataset.ready === "1"`);
    await sleep(500);
    await waitThroughLoads(`document.documentElement.dataset.ready === "1"`);
    const m = await page.eval(marks);
    if (m.js === "second") {
      assert.deepEqual(m, { css: '"second"', js: "second" });
      // Once started again on taking over, or not at all where a page of
      // the first build asked for it as the other closed.
      assert.ok(navigations <= 2, `${navigations} starts: one start again at most`);
      break;
    }
    assert.deepEqual(m, { css: "", js: "" }, "the first build whole");
    assert.ok(loads < 3, "taken over within two loads");
  }
  t.diagnostic(`the second build runs from load ${loads} after the first build's last other page closed (${navigations} navigations in it)`);
  // The old cache goes as the new worker activates, which may end a moment
  // after the page it serves is drawn.
  for (let i = 0; Object.keys(await caches()).length > 1 && i < 100; ++i) await sleep(50);
  assert.deepEqual(Object.keys(await caches()), [`velmora-${versionOf(v2)}`]);
  // Every file of the site as the page now gets it is the second build's.
  const files = filesOf(v2).filter((f) => f !== "sw.js");
  const sums = await page.eval(`Promise.all(${JSON.stringify(files)}.map(async (f) =>
    Array.from(new Uint8Array(await crypto.subtle.digest("SHA-256", await (await fetch(f)).arrayBuffer())))
      .map((b) => b.toString(16).padStart(2, "0")).join("")))`);
  const { createHash } = await import("node:crypto");
  files.forEach((f, i) => assert.equal(sums[i], createHash("sha256").update(readFileSync(join(v2, f))).digest("hex"), f));
  const last = responses.slice(from).filter((r) => r.url.startsWith(server.url) && !r.url.endsWith("/sw.js"));
  assert.deepEqual(last.filter((r) => !r.fromServiceWorker).map((r) => r.url), [], "files not from the worker");
  // The window works on the new build.
  const before = await page.canvasPixels();
  await page.typeInto("SpEd3A", "30");
  assert.notDeepEqual(await page.canvasPixels(), before);
});
