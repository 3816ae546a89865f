// The real parts a browser test needs, each started and stopped by the test:
// a static server on 127.0.0.1, headless Chromium, and a DevTools protocol
// client over node's own WebSocket (node --experimental-websocket).
import { spawn, execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, existsSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { inflateSync } from "node:zlib";
import { setTimeout as sleep } from "node:timers/promises";
import { Page } from "./page.mjs";

export async function startServer(dir) {
  const proc = spawn("python3", ["-u", "-m", "http.server", "--bind", "127.0.0.1", "0"], { cwd: dir, stdio: ["ignore", "pipe", "pipe"] });
  const port = await new Promise((resolve, reject) => {
    let out = "";
    proc.stdout.on("data", (d) => {
      out += d;
      const m = out.match(/port (\d+)/);
      if (m) resolve(Number(m[1]));
    });
    proc.on("exit", (code) => reject(new Error(`server ended with ${code}`)));
  });
  proc.stderr.resume();
  return { url: `http://127.0.0.1:${port}/`, stop: () => proc.kill() };
}

// A test's real parts in one: a folder for its files, a server (the static
// one on the site unless the test makes its own from the folder), Chromium,
// and a page on the server, not yet opened. stop() ends them all.
export async function openSite(site, name, makeServer = () => startServer(site)) {
  const tmp = mkdtempSync(join(tmpdir(), `velmora-${name}-`));
  const server = await makeServer(tmp);
  const browser = await startChromium();
  const page = new Page(await browser.newPage(), server.url);
  return {
    tmp, server, browser, page,
    async stop() {
      await page.cdp.close?.();
      await browser.stop();
      server.stop();
      rmSync(tmp, { recursive: true, force: true });
    },
  };
}

export async function startChromium() {
  const profile = mkdtempSync(join(tmpdir(), "velmora-chromium-"));
  const args = ["--headless=new", "--remote-debugging-port=0", `--user-data-dir=${profile}`, "--no-first-run",
    "--no-default-browser-check", "--disable-gpu", "--disable-extensions", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", "--autoplay-policy=no-user-gesture-required",
    // Nothing but the test's own server is reachable.
    "--host-resolver-rules=MAP * ~NOTFOUND , EXCLUDE 127.0.0.1", "--force-device-scale-factor=1"];
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  // In a process group of its own, so that its helpers end with it.
  const proc = spawn("chromium", [...args, "about:blank"], { detached: true, stdio: ["ignore", "ignore", "ignore"], env: { ...process.env, PULSE_SERVER: "/nonexistent" } });
  const portFile = join(profile, "DevToolsActivePort");
  for (let i = 0; !existsSync(portFile) || readFileSync(portFile, "utf8").split("\n").length < 2; ++i) {
    if (i > 300) throw new Error("chromium gave no DevTools port");
    await sleep(50);
  }
  const port = Number(readFileSync(portFile, "utf8").split("\n")[0]);
  return {
    port,
    async newPage() {
      const r = await fetch(`http://127.0.0.1:${port}/json/new?about:blank`, { method: "PUT" });
      const { webSocketDebuggerUrl, id } = await r.json();
      const page = await Cdp.connect(webSocketDebuggerUrl);
      page.close = async () => { page.ws.close(); await fetch(`http://127.0.0.1:${port}/json/close/${id}`); };
      return page;
    },
    async stop() {
      const exited = new Promise((r) => proc.exitCode !== null ? r() : proc.on("exit", r));
      try { process.kill(-proc.pid, "SIGTERM"); } catch { /* already gone */ }
      await exited;
      // Its helpers may still be writing for a moment as they end.
      rmSync(profile, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
    },
  };
}

export class Cdp {
  static connect(url) {
    return new Promise((resolve, reject) => {
      const ws = new WebSocket(url);
      ws.onopen = () => resolve(new Cdp(ws));
      ws.onerror = (e) => reject(new Error(`DevTools connection failed: ${e.message ?? e}`));
    });
  }

  constructor(ws) {
    this.ws = ws;
    this.next = 1;
    this.pending = new Map();
    this.listeners = new Map();
    ws.onmessage = (m) => {
      const msg = JSON.parse(m.data);
      if (msg.id) {
        const p = this.pending.get(msg.id);
        this.pending.delete(msg.id);
        if (msg.error) p.reject(new Error(`${p.method}: ${msg.error.message}`));
        else p.resolve(msg.result);
      } else {
        for (const f of this.listeners.get(msg.method) ?? []) f(msg.params);
      }
    };
  }

  send(method, params = {}) {
    const id = this.next++;
    this.ws.send(JSON.stringify({ id, method, params }));
    return new Promise((resolve, reject) => this.pending.set(id, { resolve, reject, method }));
  }

  on(method, f) {
    if (!this.listeners.has(method)) this.listeners.set(method, []);
    this.listeners.get(method).push(f);
  }

  once(method) { return new Promise((r) => this.on(method, r)); }

  async eval(expression) {
    const r = await this.send("Runtime.evaluate", { expression, awaitPromise: true, returnByValue: true });
    if (r.exceptionDetails) throw new Error(`${expression}: ${r.exceptionDetails.exception?.description ?? r.exceptionDetails.text}`);
    return r.result.value;
  }

  async waitFor(expression, timeoutMs = 10000) {
    const end = Date.now() + timeoutMs;
    while (!(await this.eval(expression))) {
      if (Date.now() > end) throw new Error(`timed out waiting for ${expression}`);
      await sleep(20);
    }
  }
}

// A PNG's pixels as RGBA: 8-bit RGB or RGBA, not interlaced, as the
// desktop's export writes them.
export function decodePng(bytes) {
  let at = 8, width = 0, height = 0, type = 0;
  const data = [];
  while (at < bytes.length) {
    const n = bytes.readUInt32BE(at);
    const kind = bytes.toString("latin1", at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + n);
    if (kind === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0) throw new Error("only 8-bit, non-interlaced PNG");
      type = body[9];
    } else if (kind === "IDAT") data.push(body);
    at += 12 + n;
  }
  const channels = { 2: 3, 6: 4 }[type];
  if (!channels) throw new Error(`PNG colour type ${type}`);
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const out = rows.subarray(y * stride, (y + 1) * stride);
    const prev = y > 0 ? rows.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? out[i - channels] : 0, b = prev[i], c = i >= channels ? prev[i - channels] : 0;
      let v = line[i];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      out[i] = v & 0xff;
    }
  }
  const rgba = Buffer.alloc(width * height * 4);
  for (let i = 0; i < width * height; ++i) {
    for (let k = 0; k < 3; ++k) rgba[4 * i + k] = rows[channels * i + k];
    rgba[4 * i + 3] = channels === 4 ? rows[4 * i + 3] : 255;
  }
  return { width, height, rgba };
}

// The desktop program's export of a set-up, with no display.
export function desktopExport(velmora, args, file) {
  execFileSync(velmora, [...args, "-o", file], { env: { ...process.env, QT_QPA_PLATFORM: "offscreen", PULSE_SERVER: "/nonexistent" }, stdio: "pipe" });
  return readFileSync(file);
}
