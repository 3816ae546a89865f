// The page under test, driven with real input events through DevTools.
import { setTimeout as sleep } from "node:timers/promises";

const KEYS = {
  Tab: { code: "Tab", vk: 9 }, Enter: { code: "Enter", vk: 13, text: "\r" }, Escape: { code: "Escape", vk: 27 },
  End: { code: "End", vk: 35 }, Home: { code: "Home", vk: 36 }, ArrowUp: { code: "ArrowUp", vk: 38 },
  ArrowDown: { code: "ArrowDown", vk: 40 }, F1: { code: "F1", vk: 112 }, Backspace: { code: "Backspace", vk: 8 },
};
const PUNCTUATION = { "-": ["Minus", 189], "+": ["Equal", 187], ".": ["Period", 190], ",": ["Comma", 188], " ": ["Space", 32] };
const ALT = 1, CTRL = 2;

function printable(ch) {
  if (/[0-9]/.test(ch)) return { code: `Digit${ch}`, vk: ch.charCodeAt(0) };
  if (/[a-z]/i.test(ch)) return { code: `Key${ch.toUpperCase()}`, vk: ch.toUpperCase().charCodeAt(0) };
  const [code, vk] = PUNCTUATION[ch] ?? ["", 0];
  return { code, vk };
}

export class Page {
  constructor(cdp, url) {
    this.cdp = cdp;
    this.url = url;
    this.requests = [];
  }

  async open(width = 1366, height = 768) {
    const c = this.cdp;
    await c.send("Page.enable");
    await c.send("Network.enable");
    c.on("Network.requestWillBeSent", (p) => this.requests.push(p.request.url));
    // Counts the beeps as they start, the tone itself left to play.
    await c.send("Page.addScriptToEvaluateOnNewDocument", {
      source: "window.__beeps = 0; const s = OscillatorNode.prototype.start;" +
              "OscillatorNode.prototype.start = function (...a) { ++window.__beeps; return s.apply(this, a); };",
    });
    await this.viewport(width, height);
    await this.reload();
  }

  async reload() {
    const loaded = this.cdp.once("Page.loadEventFired");
    await this.cdp.send("Page.navigate", { url: this.url });
    await loaded;
    await this.cdp.waitFor("document.documentElement.dataset.ready === '1'");
  }

  async viewport(width, height, deviceScaleFactor = 1) {
    await this.cdp.send("Emulation.setDeviceMetricsOverride", { width, height, deviceScaleFactor, mobile: false });
    await this.cdp.eval("new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)))");
  }

  eval(e) { return this.cdp.eval(e); }

  async rect(selector) {
    return this.eval(`(() => { const r = document.querySelector(${JSON.stringify(selector)}).getBoundingClientRect();
      return { x: r.x, y: r.y, width: r.width, height: r.height }; })()`);
  }

  async centre(selector) {
    const r = await this.rect(selector);
    return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
  }

  async mouse(type, { x, y }, button = "left") {
    await this.cdp.send("Input.dispatchMouseEvent", { type, x, y, button, buttons: type === "mousePressed" ? 1 : 0, clickCount: 1 });
  }

  async click(selector) {
    const p = await this.centre(selector);
    await this.mouse("mouseMoved", p, "none");
    await this.mouse("mousePressed", p);
    await this.mouse("mouseReleased", p);
  }

  async key(name, modifiers = 0) {
    const k = KEYS[name] ?? printable(name);
    const base = { modifiers, key: name, code: k.code, windowsVirtualKeyCode: k.vk, nativeVirtualKeyCode: k.vk };
    await this.cdp.send("Input.dispatchKeyEvent", { type: k.text ? "keyDown" : "rawKeyDown", ...base, ...(k.text ? { text: k.text } : {}) });
    await this.cdp.send("Input.dispatchKeyEvent", { type: "keyUp", ...base });
  }

  async type(text) {
    for (const ch of text) {
      const k = printable(ch);
      const base = { key: ch, code: k.code, windowsVirtualKeyCode: k.vk, nativeVirtualKeyCode: k.vk };
      await this.cdp.send("Input.dispatchKeyEvent", { type: "keyDown", ...base, text: ch, unmodifiedText: ch });
      await this.cdp.send("Input.dispatchKeyEvent", { type: "keyUp", ...base });
    }
  }

  async selectAll() {
    const base = { modifiers: CTRL, key: "a", code: "KeyA", windowsVirtualKeyCode: 65 };
    await this.cdp.send("Input.dispatchKeyEvent", { type: "rawKeyDown", ...base, commands: ["selectAll"] });
    await this.cdp.send("Input.dispatchKeyEvent", { type: "keyUp", ...base });
  }

  // The box's text replaced by typing, then Tab to leave it.
  async typeInto(name, text) {
    await this.click(`#${name}`);
    await this.selectAll();
    if (text === "") await this.key("Backspace");
    else await this.type(text);
    await this.key("Tab");
  }

  text(name) { return this.eval(`document.getElementById(${JSON.stringify(name)}).value`); }
  beeps() { return this.eval("window.__beeps"); }
  focused() { return this.eval("document.activeElement?.id || document.activeElement?.dataset.name || ''"); }

  async canvasPixels() {
    const b64 = await this.eval(`(() => { const c = document.querySelector(".window canvas");
      const d = c.getContext("2d").getImageData(0, 0, c.width, c.height).data; let s = "";
      for (let i = 0; i < d.length; i += 0x8000) s += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));
      return btoa(s); })()`);
    return Buffer.from(b64, "base64");
  }

  async hold(selector, ms, { moveOffAfter = null } = {}) {
    const p = await this.centre(selector);
    await this.mouse("mouseMoved", p, "none");
    const t0 = performance.now();
    await this.mouse("mousePressed", p);
    let held = ms;
    if (moveOffAfter !== null) {
      await sleep(moveOffAfter - (performance.now() - t0));
      await this.cdp.send("Input.dispatchMouseEvent", { type: "mouseMoved", x: p.x - 200, y: p.y - 200, button: "left", buttons: 1 });
      held = performance.now() - t0;
      await sleep(ms - (performance.now() - t0));
      await this.mouse("mouseReleased", { x: p.x - 200, y: p.y - 200 });
    } else {
      await sleep(ms - (performance.now() - t0));
      held = performance.now() - t0;
      await this.mouse("mouseReleased", p);
    }
    return held;
  }

  async touchHold(selector, ms) {
    const p = await this.centre(selector);
    await this.cdp.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 1 });
    const t0 = performance.now();
    await this.cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: p.x, y: p.y }] });
    await sleep(ms - (performance.now() - t0));
    const held = performance.now() - t0;
    await this.cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
    await this.cdp.send("Emulation.setTouchEmulationEnabled", { enabled: false });
    return held;
  }
}

export { ALT, CTRL };
