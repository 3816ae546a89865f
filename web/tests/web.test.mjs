// The page in headless Chromium against the desktop program: its plot pixel
// for pixel with `velmora --export`, its boxes, buttons and panel as the
// desktop's own tests state them, every screen size, and its accessibility.
//   SITE=<site dir> VELMORA=<build>/src/velmora node --experimental-websocket --test web/tests/
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { startServer, startChromium, decodePng, desktopExport } from "./harness.mjs";
import { Page, ALT } from "./page.mjs";

const SITE = process.env.SITE ?? "build/web/site";
const VELMORA = process.env.VELMORA ?? "build/src/velmora";
const AMPLITUDE = ["SpEd2A", "SpEd3A", "SpEd4A", "SpEd5A", "SpEd6A", "SpEd7A"];
const PHASE = ["SpEd2F", "SpEd3F", "SpEd4F", "SpEd5F", "SpEd6F", "SpEd7F"];
const START = { scale: 100, amplitude: [0, 0, 0, 0, 0, 0], phase: [0, 0, 0, 0, 0, 0] };

let server, browser, page, tmp;

before(async () => {
  tmp = mkdtempSync(join(tmpdir(), "velmora-web-"));
  server = await startServer(SITE);
  browser = await startChromium();
  page = new Page(await browser.newPage(), server.url);
  await page.open();
});

after(async () => {
  await page?.cdp.close?.();
  await browser?.stop();
  server?.stop();
  rmSync(tmp, { recursive: true, force: true });
});

function exportArgs(s) {
  const args = ["--scale", String(s.scale)];
  s.amplitude.forEach((a, i) => args.push("--harmonic", `${i + 2}=${a},${s.phase[i]}`));
  return args;
}

function desktopPixels(s, tag) {
  return decodePng(desktopExport(VELMORA, exportArgs(s), join(tmp, `${tag}.png`)));
}

function presetSetup(name) {
  const file = join(tmp, `${name}.velmora`);
  desktopExport(VELMORA, ["--preset", name], file);
  const j = JSON.parse(readFileSync(file, "utf8"));
  return { scale: j.escala, amplitude: j.amplitud, phase: j.fase };
}

// Types the set-up's values into the boxes whose texts differ.
async function typeSetup(s) {
  const want = { SpinEdit1: s.scale };
  s.amplitude.forEach((a, i) => { want[AMPLITUDE[i]] = a; });
  s.phase.forEach((p, i) => { want[PHASE[i]] = p; });
  for (const [name, v] of Object.entries(want))
    if ((await page.text(name)) !== String(v)) await page.typeInto(name, String(v));
}

async function assertSamePixels(s, tag) {
  const png = desktopPixels(s, tag);
  const canvas = await page.canvasPixels();
  assert.equal(png.width * png.height * 4, canvas.length, `${tag}: size`);
  const differing = [];
  for (let i = 0; i < canvas.length && differing.length < 5; i += 4)
    if (canvas.readUInt32BE(i) !== png.rgba.readUInt32BE(i))
      differing.push(`(${(i / 4) % png.width}, ${Math.floor(i / 4 / png.width)})`);
  assert.deepEqual(differing, [], `${tag}: pixels differ at ${differing.join(" ")}`);
}

async function restart() {
  await page.reload();
}

test("the plot equals the desktop's export, set-up by set-up", async (t) => {
  const cases = [];
  for (const name of ["square", "triangle", "sawtooth", "fundamental"]) cases.push([`example ${name}`, presetSetup(name)]);
  for (let scale = 10; scale <= 100; scale += 5) cases.push([`fundamental alone at ${scale} %`, { ...START, scale }]);
  cases.push(["mixed phases", { scale: 65, amplitude: [50, 0, 25, 10, 0, 100], phase: [-179, 180, 45, -90, 1, 7] }]);
  cases.push(["all at full, phases at the edges", { scale: 10, amplitude: [100, 100, 100, 100, 100, 100], phase: [180, -179, 90, -45, 30, -1] }]);
  cases.push(["odd steps", { scale: 37, amplitude: [3, 97, 1, 99, 50, 51], phase: [-1, 1, 179, -178, 0, 2] }]);
  await restart();
  for (const [tag, s] of cases) {
    await t.test(tag, async () => {
      await typeSetup(s);
      await assertSamePixels(s, tag.replace(/\W+/g, "_"));
    });
  }
});

test("typed values outside the ranges clamp on Tab and draw as the desktop's clamped set-up", async () => {
  await restart();
  for (const [name, typed, clamped] of [["SpEd3A", "250", "100"], ["SpEd4F", "-500", "-179"], ["SpEd6F", "181", "180"], ["SpinEdit1", "5", "10"]]) {
    await page.typeInto(name, typed);
    assert.equal(await page.text(name), clamped, name);
  }
  await assertSamePixels({ scale: 10, amplitude: [0, 100, 0, 0, 0, 0], phase: [0, 0, -179, 0, 180, 0] }, "clamped");
});

test("the boxes: typing is filtered with a beep, Enter beeps, arrows step and stop at the edges", async (t) => {
  await restart();
  const cases = [
    // box, typed after the text, the text then, beeps
    ["SpEd2F", "-+12", "0-+12", 0],
    ["SpEd2F", "a", "0", 1],
    ["SpEd2F", " ", "0", 1],
    ["SpEd2F", ".", "0.", 0],
    ["SpEd2F", ",", "0", 1],
    ["SpEd2F", "s", "0", 1],
  ];
  for (const [name, typed, text, beeps] of cases) {
    await t.test(`typing ${JSON.stringify(typed)}`, async () => {
      await page.typeInto(name, "0");
      await page.click(`#${name}`);
      await page.key("End");
      const before = await page.beeps();
      await page.type(typed);
      assert.equal(await page.text(name), text);
      assert.equal((await page.beeps()) - before, beeps);
      assert.equal(await page.eval("!!document.querySelector('.window')"), true, "s alone in a box does not end the program");
    });
  }
  await t.test("Enter beeps and changes nothing", async () => {
    await page.typeInto("SpEd4A", "20");
    await page.click("#SpEd4A");
    const before = await page.beeps();
    await page.key("Enter");
    assert.equal(await page.beeps(), before + 1);
    assert.equal(await page.text("SpEd4A"), "20");
  });
  for (const [name, start, key, after] of [["SpinEdit1", "10", "ArrowDown", "10"], ["SpinEdit1", "100", "ArrowUp", "100"],
    ["SpEd3F", "180", "ArrowUp", "180"], ["SpEd3F", "-179", "ArrowDown", "-179"], ["SpEd5A", "0", "ArrowDown", "0"],
    ["SpEd5A", "0", "ArrowUp", "5"], ["SpinEdit1", "95", "ArrowDown", "90"], ["SpEd3F", "12", "ArrowUp", "13"],
    ["SpEd5A", "12", "ArrowUp", "17"]]) {
    await t.test(`${key} on ${name} at ${start}`, async () => {
      await page.typeInto(name, start);
      await page.click(`#${name}`);
      await page.key(key);
      assert.equal(await page.text(name), after);
    });
  }
  await t.test("a step redraws the sum at once", async () => {
    await page.typeInto("SpinEdit1", "95");
    await page.typeInto("SpEd5A", "0");
    await page.click("#SpinEdit1");
    await page.key("ArrowDown");
    await assertSamePixels({ scale: 90, amplitude: [0, 0, 20, 0, 0, 0], phase: [0, 180, 0, 0, 180, 0] }, "stepped");
  });
});

test("the reading rule: texts that are no number read as the box's minimum", async (t) => {
  await restart();
  for (const [text, now] of [["", 0], ["-", 0], ["+5", 5], ["1.5", 0], ["12 ", 0], ["2147483648", 0], ["000150", 150]]) {
    await t.test(JSON.stringify(text), async () => {
      await page.click("#SpEd4A");
      await page.selectAll();
      await page.key("Backspace");
      if (text) await page.eval(`document.execCommand("insertText", false, ${JSON.stringify(text)})`);
      assert.equal(await page.text("SpEd4A"), text);
      assert.equal(await page.eval("document.getElementById('SpEd4A').getAttribute('aria-valuenow')"), String(now));
    });
  }
  await page.key("Tab");
});

function stepsWithin(ms) {
  // One step at the delay, one at every interval after it, one at the release.
  return ms < 400 ? 1 : 2 + Math.floor((ms - 400) / 100);
}

test("a held arrow repeats after 400 ms, then every 100 ms", async (t) => {
  // The page's timers may run late on a busy machine; the rule still decides each count.
  const slack = 60;
  for (const ms of [150, 650, 1000]) {
    await t.test(`mouse held ${ms} ms`, async () => {
      await restart();
      const held = await page.hold("[data-name=SpEd2F] .up", ms);
      const steps = Number(await page.text("SpEd2F"));
      assert.ok(steps >= stepsWithin(held - slack) && steps <= stepsWithin(held + slack), `${steps} steps in ${held.toFixed(0)} ms`);
      assert.equal(await page.focused(), "SpEd2F", "the arrow gives its box the focus");
    });
  }
  await t.test("moved off after the first repeat and released off", async () => {
    await restart();
    await page.hold("[data-name=SpEd2F] .up", 800, { moveOffAfter: 450 });
    assert.equal(await page.text("SpEd2F"), "1");
  });
  await t.test("a finger held 650 ms", async () => {
    await restart();
    const held = await page.touchHold("[data-name=SpEd3F] .down", 650);
    const steps = -Number(await page.text("SpEd3F"));
    assert.ok(steps >= stepsWithin(held - slack) && steps <= stepsWithin(held + slack), `${steps} steps in ${held.toFixed(0)} ms`);
  });
});

function countColour(rgba, rgb) {
  let n = 0;
  for (let i = 0; i < rgba.length; i += 4) if ((rgba.readUInt32BE(i) >>> 8) === rgb) ++n;
  return n;
}

test("the buttons draw as the desktop's", async () => {
  await restart();
  assert.equal(await page.focused(), "BtDibu", "the focus starts on the first button");
  const RED = 0xff0000, NAVY = 0x000080;
  await page.click("[data-name=BtDibu]");
  let pixels = await page.canvasPixels();
  assert.ok(countColour(pixels, RED) > 900, "the fundamental in red");
  assert.match(await page.eval("document.getElementById('plot-description').textContent"), /con la fundamental\.$/);
  await page.click("[data-name=BtDibu2]");
  assert.match(await page.eval("document.getElementById('plot-description').textContent"), /la fundamental y los armónicos 2 a 7/);
  await page.click("[data-name=BtBorra]");
  pixels = await page.canvasPixels();
  assert.equal(countColour(pixels, RED), 0);
  assert.equal(countColour(pixels, NAVY), 0);
  assert.equal(await page.eval("document.getElementById('plot-description').textContent"), "Retícula de 0 a 360 grados, sin ninguna curva.");
  await page.click("[data-name=BtDibu]");
  await page.click("[data-name=BtSuma]");
  await assertSamePixels(START, "start_sum");
  assert.match(await page.eval("document.getElementById('plot-description').textContent"), /escala 100 % \(solo la fundamental\)/);
});

test("Tab walks the controls in the desktop's tab order, the panel only while it is shown", async () => {
  await restart();
  const order = ["BtDibu", "BtSale", "BtDibu2", "BtBorra", "BtSuma", "SpinEdit1", ...PHASE, ...AMPLITUDE, "BtInfo"];
  const seen = [await page.focused()];
  for (let i = 1; i < order.length; ++i) {
    await page.key("Tab");
    seen.push(await page.focused());
  }
  assert.deepEqual(seen, order);
  await page.key("Enter");
  await page.key("Tab");
  assert.equal(await page.focused(), "Memo1");
});

test("Información and F1 show the panel; a click in it or Esc hides it", async () => {
  await restart();
  const shown = () => page.eval("!document.querySelector('[data-name=Memo1]').hidden");
  assert.equal(await shown(), false);
  await page.click("[data-name=BtInfo]");
  assert.equal(await shown(), true);
  assert.ok((await page.eval("document.querySelector('[data-name=Memo1]').value.split('\\n').length")) > 20);
  await page.click("[data-name=Memo1]");
  assert.equal(await shown(), false);
  await page.key("F1");
  assert.equal(await shown(), true);
  await page.key("Escape");
  assert.equal(await shown(), false);
});

test("Salir gives way to a message whose button starts the window again", async (t) => {
  for (const [how, act] of [["a click", () => page.click("[data-name=BtSale]")],
    ["S on a button", async () => { await page.click("[data-name=BtBorra]"); await page.type("s"); }],
    ["Alt+S in a box", async () => { await page.click("#SpEd2A"); await page.key("s", ALT); }]]) {
    await t.test(how, async () => {
      await restart();
      await page.typeInto("SpEd2A", "40");
      await act();
      assert.equal(await page.eval("!!document.querySelector('.window')"), false);
      assert.equal(await page.eval("document.getElementById('ended').hidden"), false);
      await page.click("#restart");
      assert.equal(await page.eval("!!document.querySelector('.window')"), true);
      assert.equal(await page.text("SpEd2A"), "0", "started afresh");
      assert.equal(await page.focused(), "BtDibu");
      // The plot too: the grid alone, not the grid over the last window's sum.
      assert.equal(countColour(await page.canvasPixels(), 0x000080), 0, "no sum left on the plot");
      assert.equal(await page.eval("document.getElementById('plot-description').textContent"), "Retícula de 0 a 360 grados, sin ninguna curva.");
    });
  }
});

test("at every screen size the whole window fits, with no scroll bar", async (t) => {
  await restart();
  for (const [w, h] of [[1366, 768], [1280, 800], [1024, 768], [768, 1024], [1024, 768], [820, 1180], [1180, 820], [3840, 2160]]) {
    await t.test(`${w} x ${h}`, async () => {
      await page.viewport(w, h);
      const outside = await page.eval(`[...document.querySelectorAll(".window [data-name]")].filter((e) => !e.hidden).filter((e) => {
        const r = e.getBoundingClientRect(); return r.left < 0 || r.top < 0 || r.right > ${w} || r.bottom > ${h}; }).map((e) => e.dataset.name)`);
      assert.deepEqual(outside, []);
      assert.equal(await page.eval("document.documentElement.scrollWidth <= innerWidth && document.documentElement.scrollHeight <= innerHeight"), true);
      const plot = await page.rect(".window canvas");
      if (w === 3840) assert.ok(plot.width >= 973 * 2, `the plot grows on 4K: ${plot.width}`);
    });
  }
  await page.viewport(1366, 768);
});

test("the accessibility tree has the spin buttons with their values", async () => {
  await restart();
  await page.typeInto("SpEd3F", "-45");
  await page.cdp.send("Accessibility.enable");
  const { nodes } = await page.cdp.send("Accessibility.getFullAXTree");
  const spins = nodes.filter((n) => n.role?.value === "spinbutton");
  assert.equal(spins.length, 13);
  const phase3 = spins.find((n) => n.name?.value === "Fase del 3º armónico, en grados");
  assert.ok(phase3, "named by its label");
  const prop = (n, name) => n.properties?.find((p) => p.name === name)?.value.value;
  assert.equal(prop(phase3, "valuemin"), -179);
  assert.equal(prop(phase3, "valuemax"), 180);
  assert.equal(Number(phase3.value?.value), -45);
  assert.ok(nodes.some((n) => n.role?.value === "group" && n.name?.value === "Eje vertical, de \u22121 a 1"));
  await page.cdp.send("Accessibility.disable");
});

test("nothing is fetched but from the page's own server", () => {
  assert.ok(page.requests.length > 0);
  assert.deepEqual(page.requests.filter((u) => !u.startsWith(server.url)), []);
});
