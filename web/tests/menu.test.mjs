// The page's plot menu in headless Chromium with real input: its ways in, its
// items and shortcuts, the examples, the downloads and set-up files against
// the desktop program's own exports, the link both ways, and the clipboard.
//   SITE=<site dir> VELMORA=<build>/src/velmora node --experimental-websocket --test web/tests/menu.test.mjs
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync, spawn, spawnSync } from "node:child_process";
import { existsSync, mkdtempSync, mkdirSync, readFileSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { setTimeout as sleep } from "node:timers/promises";
import { startServer, startChromium, decodePng, desktopExport, Cdp } from "./harness.mjs";
import { Page, ALT, CTRL } from "./page.mjs";

const SITE = process.env.SITE ?? "build/web/site";
const VELMORA = process.env.VELMORA ?? "build/src/velmora";
const SHIFT = 8;
const AMPLITUDE = ["SpEd2A", "SpEd3A", "SpEd4A", "SpEd5A", "SpEd6A", "SpEd7A"];
const PHASE = ["SpEd2F", "SpEd3F", "SpEd4F", "SpEd5F", "SpEd6F", "SpEd7F"];
const START = { scale: 100, amplitude: [0, 0, 0, 0, 0, 0], phase: [0, 0, 0, 0, 0, 0] };

// The desktop's menu, in its order and words (a separator is "-"), with the
// shortcut the page gives where the browser keeps the desktop's.
const MENU = [
  ["Escuchar la suma", "Control+Alt+R"], "-",
  ["Ejemplos", "▸"], "-",
  ["Copiar gráfico", "Control+Alt+C"], ["Copiar fórmula", "Control+Mayúsculas+F"], ["Copiar enlace", "Control+Alt+K"], "-",
  ["Exportar gráfico…", "Control+Alt+E"], ["Exportar datos…", "Control+Mayúsculas+E"], "-",
  ["Exportar para imprimir…", "Control+Alt+P"], "-",
  ["Abrir ajustes…", "Control+Alt+O"], ["Guardar ajustes…", "Control+Alt+S"], "-",
  ["Ampliar", "Control+Alt++"], ["Reducir", "Control+Alt+-"], ["Tamaño original", "Control+Mayúsculas+0"], ["Pantalla completa", "F11"],
];
const EXAMPLES = [["Onda cuadrada", "square", "1"], ["Onda triangular", "triangle", "2"], ["Diente de sierra", "sawtooth", "3"],
  ["Solo la fundamental", "fundamental", "0"]];

let server, browser, browserCdp, page, tmp, downloads;

before(async () => {
  tmp = mkdtempSync(join(tmpdir(), "velmora-menu-"));
  downloads = join(tmp, "downloads");
  mkdirSync(downloads);
  server = await startServer(SITE);
  browser = await startChromium();
  const { webSocketDebuggerUrl } = await (await fetch(`http://127.0.0.1:${browser.port}/json/version`)).json();
  browserCdp = await Cdp.connect(webSocketDebuggerUrl);
  page = new Page(await browser.newPage(), server.url);
  await page.open();
  await browserCdp.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: downloads });
  await grantClipboard(true);
});

after(async () => {
  browserCdp?.ws.close();
  await page?.cdp.close?.();
  // Chromium's helpers may still be writing to its profile as it ends.
  await browser?.stop().catch(async () => { await sleep(500); await browser.stop(); });
  server?.stop();
  rmSync(tmp, { recursive: true, force: true });
});

const origin = () => new URL(server.url).origin;

async function grantClipboard(granted) {
  if (granted) {
    await browserCdp.send("Browser.grantPermissions", { origin: origin(), permissions: ["clipboardReadWrite", "clipboardSanitizedWrite"] });
  } else {
    await browserCdp.send("Browser.resetPermissions", {});
    for (const name of ["clipboard-write", "clipboard-read"])
      await browserCdp.send("Browser.setPermission", { origin: origin(), permission: { name }, setting: "denied" });
  }
}

async function rawKey(key, code, vk, modifiers = 0) {
  const base = { modifiers, key, code, windowsVirtualKeyCode: vk, nativeVirtualKeyCode: vk };
  await page.cdp.send("Input.dispatchKeyEvent", { type: "rawKeyDown", ...base });
  await page.cdp.send("Input.dispatchKeyEvent", { type: "keyUp", ...base });
}

async function rightClick(selector) {
  const p = await page.centre(selector);
  await page.cdp.send("Input.dispatchMouseEvent", { type: "mouseMoved", ...p, button: "none" });
  await page.cdp.send("Input.dispatchMouseEvent", { type: "mousePressed", ...p, button: "right", buttons: 2, clickCount: 1 });
  await page.cdp.send("Input.dispatchMouseEvent", { type: "mouseReleased", ...p, button: "right", buttons: 0, clickCount: 1 });
}

// The open menu's rows: [caption, shortcut] or "-", and the item with the focus.
function menuRows(selector = "#vm-menu") {
  return page.eval(`[...document.querySelector(${JSON.stringify(selector)}).children].map((e) =>
    e.getAttribute("role") === "separator" ? "-" :
      [e.querySelector(".vm-caption").textContent, e.querySelector(".vm-shortcut").textContent])`);
}
const focusedCaption = () => page.eval("document.activeElement?.querySelector?.('.vm-caption')?.textContent ?? ''");
const menuOpen = () => page.eval("!!document.getElementById('vm-menu')");

async function clickItem(caption, parent = null) {
  if (parent) {
    await page.click(`#vm-menu > .vm-item[aria-haspopup]`);
    await page.cdp.waitFor("!document.querySelector('#vm-menu .vm-submenu').hidden");
  }
  const sel = await page.eval(`(() => { const e = [...document.querySelectorAll("#vm-menu .vm-item")]
    .find((i) => i.querySelector(".vm-caption").textContent === ${JSON.stringify(caption)});
    e.id = "vm-target"; return "#vm-target"; })()`);
  await page.click(sel);
}

async function openByButton() {
  await page.click("#vm-menu-button");
  await page.cdp.waitFor("!!document.getElementById('vm-menu')");
}

async function boxes() {
  const s = { scale: Number(await page.text("SpinEdit1")), amplitude: [], phase: [] };
  for (const n of AMPLITUDE) s.amplitude.push(Number(await page.text(n)));
  for (const n of PHASE) s.phase.push(Number(await page.text(n)));
  return s;
}

function exportArgs(s) {
  const args = ["--scale", String(s.scale)];
  s.amplitude.forEach((a, i) => args.push("--harmonic", `${i + 2}=${a},${s.phase[i]}`));
  return args;
}

function presetSetup(name) {
  const j = JSON.parse(desktopExport(VELMORA, ["--preset", name], join(tmp, `${name}.velmora`)).toString("utf8"));
  return { scale: j.escala, amplitude: j.amplitud, phase: j.fase };
}

function assertSameRgba(a, b, tag) {
  assert.equal(a.length, b.length, `${tag}: size`);
  const differing = [];
  for (let i = 0; i < a.length && differing.length < 5; i += 4)
    if (a.readUInt32BE(i) !== b.readUInt32BE(i)) differing.push(`(${(i / 4) % 973}, ${Math.floor(i / 4 / 973)})`);
  assert.deepEqual(differing, [], `${tag}: pixels differ at ${differing.join(" ")}`);
}

async function assertPlotIsDesktops(args, tag) {
  const png = decodePng(desktopExport(VELMORA, args, join(tmp, `${tag}.png`)));
  assertSameRgba(await page.canvasPixels(), png.rgba, tag);
}

// The page opened afresh at an address, the link's set-up drawn if it has one.
async function load(url = server.url) {
  // From a blank page, so that a change of the fragment alone loads afresh.
  const blank = page.cdp.once("Page.loadEventFired");
  await page.cdp.send("Page.navigate", { url: "about:blank" });
  await blank;
  page.url = url;
  await page.reload();
  page.url = server.url;
}

// The next download's bytes, by its name, once it is whole.
async function downloaded(name, act) {
  rmSync(join(downloads, name), { force: true });
  await act();
  const file = join(downloads, name);
  for (let i = 0; !existsSync(file) || readdirSync(downloads).some((f) => f.endsWith(".crdownload")); ++i) {
    if (i > 250) throw new Error(`no download ${name}; there are ${readdirSync(downloads).join(", ")}`);
    await sleep(20);
  }
  return readFileSync(file);
}

async function messageText() {
  await page.cdp.waitFor("!document.getElementById('vm-message').hidden");
  return page.eval("document.getElementById('vm-message-text').textContent");
}

async function closeMessage() {
  await page.key("Enter");
  await page.cdp.waitFor("document.getElementById('vm-message').hidden");
}

// What the desktop's command line says of a set-up it refuses, without its
// "velmora: NAME: " and its end.
function desktopRefusal(arg) {
  const r = spawnSync(VELMORA, [arg, "-o", join(tmp, "refused.csv")], { env: { ...process.env, QT_QPA_PLATFORM: "offscreen" }, encoding: "utf8" });
  assert.equal(r.status, 1, r.stderr);
  return r.stderr.trim().slice(`velmora: ${arg}: `.length);
}

test("the menu opens by a right click, F10, its button and a long press, with the desktop's items in order", async (t) => {
  await load();
  const ways = [
    ["a right click on the plot", () => rightClick(".window canvas")],
    ["F10", () => rawKey("F10", "F10", 121)],
    ["the button", () => page.click("#vm-menu-button")],
    ["a long press on the plot", () => page.touchHold(".window canvas", 700)],
  ];
  for (const [way, open] of ways) {
    await t.test(way, async () => {
      await open();
      await page.cdp.waitFor("!!document.getElementById('vm-menu')");
      assert.deepEqual(await menuRows(), MENU);
      assert.equal(await page.eval("document.getElementById('vm-menu').getAttribute('role')"), "menu");
      await page.key("Escape");
      assert.equal(await menuOpen(), false);
    });
  }
  await t.test("a short touch opens nothing", async () => {
    await page.touchHold(".window canvas", 150);
    await sleep(600);
    assert.equal(await menuOpen(), false);
  });
  await t.test("the examples' submenu", async () => {
    await openByButton();
    await page.click("#vm-menu > .vm-item[aria-haspopup]");
    assert.deepEqual(await menuRows("#vm-menu .vm-submenu"), EXAMPLES.map(([c, , k]) => [c, `Control+Alt+${k}`]));
    await page.key("Escape");
    await page.key("Escape");
    assert.equal(await menuOpen(), false);
  });
  await t.test("the button lies outside the window, which is not covered by it", async () => {
    const b = await page.rect("#vm-menu-button"), w = await page.rect(".window");
    const apart = b.x >= w.x + w.width || b.x + b.width <= w.x || b.y >= w.y + w.height || b.y + b.height <= w.y;
    assert.ok(apart, `button ${JSON.stringify(b)} over the window ${JSON.stringify(w)}`);
  });
  await t.test("keys: arrows wrap past separators, Right opens the submenu, Enter acts, Esc closes and gives the focus back", async () => {
    await page.click("#SpEd3A");
    await rawKey("F10", "F10", 121);
    await page.cdp.waitFor("!!document.getElementById('vm-menu')");
    assert.equal(await focusedCaption(), "Escuchar la suma");
    await page.key("ArrowUp");
    assert.equal(await focusedCaption(), "Pantalla completa");
    await page.key("ArrowDown");
    await page.key("ArrowDown");
    assert.equal(await focusedCaption(), "Ejemplos");
    await rawKey("ArrowRight", "ArrowRight", 39);
    assert.equal(await focusedCaption(), "Onda cuadrada");
    await rawKey("ArrowLeft", "ArrowLeft", 37);
    assert.equal(await focusedCaption(), "Ejemplos");
    await page.key("Escape");
    assert.equal(await menuOpen(), false);
    assert.equal(await page.focused(), "SpEd3A");
    await rawKey("F10", "F10", 121);
    await page.cdp.waitFor("!!document.getElementById('vm-menu')");
    await page.key("ArrowDown");
    await rawKey("ArrowRight", "ArrowRight", 39);
    await page.key("ArrowDown");
    await page.key("Enter");
    assert.equal(await menuOpen(), false);
    assert.deepEqual(await boxes(), presetSetup("triangle"));
  });
  await t.test("with the window closed it does not open; the window opened again has it", async () => {
    await page.click("[data-name=BtSale]");
    await page.cdp.waitFor("!document.getElementById('ended').hidden");
    await rawKey("F10", "F10", 121);
    await page.click("#vm-menu-button");
    assert.equal(await menuOpen(), false);
    await page.click("#restart");
    await page.cdp.waitFor("!!document.querySelector('.window')");
    await rightClick(".window canvas");
    await page.cdp.waitFor("!!document.getElementById('vm-menu')");
    await clickItem("Diente de sierra", "Ejemplos");
    assert.deepEqual(await boxes(), presetSetup("sawtooth"));
    await assertPlotIsDesktops(["--preset", "sawtooth"], "after-restart");
  });
  await t.test("a click outside closes it and acts on nothing", async () => {
    await openByButton();
    await page.click("[data-name=BtBorra]");
    assert.equal(await menuOpen(), false);
  });
});

test("each example sets the thirteen boxes and draws the desktop's picture, by the menu and by its key", async (t) => {
  for (const [caption, name, key] of EXAMPLES) {
    await t.test(`${caption} from the menu`, async () => {
      await load();
      await page.typeInto("SpEd2A", "55");
      await openByButton();
      await clickItem(caption, "Ejemplos");
      assert.deepEqual(await boxes(), presetSetup(name));
      await assertPlotIsDesktops(["--preset", name], `example-${name}`);
    });
    await t.test(`${caption} by Control+Alt+${key}, from a box`, async () => {
      await load();
      await page.typeInto("SpEd7F", "33");
      await page.click("#SpEd4A");
      await page.key(key, CTRL | ALT);
      assert.deepEqual(await boxes(), presetSetup(name));
      await assertPlotIsDesktops(["--preset", name], `example-key-${name}`);
    });
  }
});

const SETUPS = [
  ["the start values", START],
  ["the sawtooth", { scale: 60, amplitude: [50, 33, 25, 20, 17, 14], phase: [90, 0, 45, 0, 30, 0] }],
  ["the ranges' edges", { scale: 10, amplitude: [100, 0, 100, 0, 100, 0], phase: [-179, 180, -179, 180, -179, 180] }],
  ["odd values", { scale: 37, amplitude: [3, 97, 1, 99, 50, 51], phase: [-1, 1, 179, -178, 0, 2] }],
];
const SAWTOOTH_FORMULA = "y = sen x + 0,5 sen 2(x + 90°) + 0,33 sen 3x + 0,25 sen 4(x + 45°) + 0,2 sen 5x + 0,17 sen 6(x + 30°) + 0,14 sen 7x";
const fragmentOf = (s) => `escala=${s.scale}&amplitud=${s.amplitude.join(",")}&fase=${s.phase.join(",")}`;

test("downloads: the CSVs and the set-up file byte for byte, the picture pixel for pixel, as the desktop writes them", async (t) => {
  for (const [tag, s] of SETUPS) {
    await t.test(tag, async () => {
      await load(`${server.url}#${fragmentOf(s)}`);
      assert.deepEqual(await boxes(), s);
      const args = exportArgs(s);
      const png = await downloaded("velmora.png", () => page.key("e", CTRL | ALT));
      assertSameRgba(decodePng(png).rgba, decodePng(desktopExport(VELMORA, args, join(tmp, "d.png"))).rgba, `${tag}: PNG`);
      const csv = await downloaded("velmora.csv", async () => {
        await openByButton();
        await clickItem("Exportar datos…");
        await page.click("#vm-data button[data-do=save]");
      });
      assert.ok(csv.equals(desktopExport(VELMORA, args, join(tmp, "d.csv"))), `${tag}: CSV`);
      const sheet = await downloaded("velmora.csv", async () => {
        await page.key("e", CTRL | SHIFT);
        await page.click("#vm-data input[value=spreadsheet]");
        await page.key("Enter");
      });
      assert.ok(sheet.equals(spreadsheetOf(csv, s.scale)), `${tag}: spreadsheet CSV`);
      const file = await downloaded("ajustes.velmora", () => page.key("s", CTRL | ALT));
      assert.ok(file.equals(desktopExport(VELMORA, args, join(tmp, "d.velmora"))), `${tag}: set-up file`);
    });
  }
});

// The desktop writes the spreadsheet CSV from its save dialog alone, not
// from the command line: it is made here from the desktop's CSV for programs
// by the README's rule (a byte order mark, ";", six decimals with a comma,
// never "-0", and the sum as drawn), with JavaScript's own exact rounding.
function spreadsheetOf(programCsv, scale) {
  const number = (v) => {
    const t = v.toFixed(6).replace(/0+$/, "").replace(/\.$/, "").replace(".", ",");
    return t === "-0" ? "0" : t;
  };
  const rows = programCsv.toString("utf8").split("\r\n").filter(Boolean).slice(1).map((line) => {
    const cells = line.split(",");
    const values = cells.slice(1, 9).map(Number);
    return [cells[0], ...values.map(number), cells[9], number(values[7] * scale / 100)].join(";");
  });
  const header = "grado;fundamental;armónico 2;armónico 3;armónico 4;armónico 5;armónico 6;armónico 7;suma;fila;suma dibujada";
  return Buffer.from(`\ufeff${[header, ...rows].join("\r\n")}\r\n`, "utf8");
}

test("set-up files by the picker and by a drop: the desktop's table of good and refused files", async (t) => {
  const files = [
    ["clase.velmora", '{"velmora": 1, "escala": 40, "amplitud": [10, 20, 30, 40, 50, 60], "fase": [1, 2, 3, 4, 5, 6]}'],
    ["solo-version.velmora", '{"velmora": 1}'],
    ["bom.velmora", '\ufeff {"velmora": 1, "escala": 45}'],
    ["amplitud.velmora", '{"velmora": 1, "amplitud": [0, 101, 0, 0, 0, 0]}'],
    ["fase.velmora", '{"velmora": 1, "fase": [0, 0, 0, -180, 0, 0]}'],
    ["version.velmora", '{"velmora": 2, "escala": 50}'],
    ["sin-version.velmora", '{"escala": 50}'],
    ["decimal.velmora", '{"velmora": 1, "escala": 50.5}'],
    ["corto.velmora", '{"velmora": 1, "fase": [0, 0]}'],
    ["roto.velmora", '{"velmora": 1, "escala": '],
    ["vacio.velmora", ""],
    ["imagen.velmora", "\x89PNG\r\n"],
    ["grande.velmora", `{"velmora": 1, "x": "${"a".repeat(70000)}"}`],
  ];
  const ways = [
    ["the picker", async (path) => {
      await page.cdp.send("Page.setInterceptFileChooserDialog", { enabled: true });
      const chooser = page.cdp.once("Page.fileChooserOpened");
      await page.key("o", CTRL | ALT);
      const { backendNodeId } = await chooser;
      await page.cdp.send("DOM.setFileInputFiles", { files: [path], backendNodeId });
      await page.cdp.send("Page.setInterceptFileChooserDialog", { enabled: false });
    }],
    ["a drop", async (path) => {
      const p = await page.centre(".window canvas");
      const data = { items: [], files: [path], dragOperationsMask: 1 };
      for (const type of ["dragEnter", "dragOver", "drop"])
        await page.cdp.send("Input.dispatchDragEvent", { type, ...p, data });
    }],
  ];
  for (const [name, text] of files) {
    const path = join(tmp, name);
    writeFileSync(path, text, "latin1" === name ? "latin1" : "utf8");
    const desktop = spawnSync(VELMORA, [path, "-o", join(tmp, "from-file.velmora")], { env: { ...process.env, QT_QPA_PLATFORM: "offscreen" }, encoding: "utf8" });
    for (const [way, open] of ways) {
      await t.test(`${name} by ${way}`, async () => {
        await load();
        await page.typeInto("SpEd5A", "35");
        const before = { boxes: await boxes(), pixels: await page.canvasPixels() };
        await open(path);
        if (desktop.status === 0) {
          const j = JSON.parse(readFileSync(join(tmp, "from-file.velmora"), "utf8"));
          const want = { scale: j.escala, amplitude: j.amplitud, phase: j.fase };
          await page.cdp.waitFor(`document.getElementById("SpinEdit1").value === "${want.scale}"`);
          assert.deepEqual(await boxes(), want);
          await assertPlotIsDesktops([path], `file-${name}`);
        } else {
          const reason = desktop.stderr.trim().slice(`velmora: ${path}: `.length);
          assert.equal(await messageText(), `No se pudo abrir «${name}»: ${reason}.`);
          assert.equal(await page.eval("document.getElementById('vm-message').getAttribute('role')"), "alertdialog");
          await closeMessage();
          assert.deepEqual(await boxes(), before.boxes, "nothing changed");
          assert.ok((await page.canvasPixels()).equals(before.pixels), "nothing redrawn");
        }
      });
    }
  }
});

test("the link: made by the page, opened by the page and by the desktop, the same picture; refusals say which value", async (t) => {
  await grantClipboard(true);
  for (const [tag, s] of SETUPS) {
    await t.test(`${tag}: a round trip`, async () => {
      await load(`${server.url}#escala=10`);
      for (const [name, v] of [["SpinEdit1", s.scale], ...AMPLITUDE.map((n, i) => [n, s.amplitude[i]]), ...PHASE.map((n, i) => [n, s.phase[i]])])
        if ((await page.text(name)) !== String(v)) await page.typeInto(name, String(v));
      await openByButton();
      await clickItem("Copiar enlace");
      await page.cdp.waitFor("!document.getElementById('vm-status').hidden");
      const link = await page.eval("navigator.clipboard.readText()");
      assert.equal(link, `${server.url}#${fragmentOf(s)}`, "the old fragment replaced");
      await load(link);
      assert.deepEqual(await boxes(), s);
      const pixels = await page.canvasPixels();
      const desktop = decodePng(desktopExport(VELMORA, [link], join(tmp, "link.png")));
      assertSameRgba(pixels, desktop.rgba, `${tag}: the desktop opening the page's link`);
      assertSameRgba(pixels, decodePng(desktopExport(VELMORA, exportArgs(s), join(tmp, "args.png"))).rgba, `${tag}: the set-up`);
    });
  }
  const refused = ["escala=150", "amplitud=0,0,0,101,0,0", "fase=0,0,0,0,0,-180", "escala=cien", "amplitud=1,2,3", "volumen=3",
    "escala=50&escala=60"];
  for (const fragment of refused) {
    await t.test(`#${fragment} opens the start values and says why`, async () => {
      await load(`${server.url}#${fragment}`);
      const reason = desktopRefusal(`#${fragment}`);
      assert.equal(await messageText(), `No se pudo abrir el enlace: ${reason}. Se muestran los valores iniciales.`);
      await closeMessage();
      assert.deepEqual(await boxes(), START);
      await load();
      const bare = await page.canvasPixels();
      await load(`${server.url}#${fragment}`);
      assert.ok((await page.canvasPixels()).equals(bare), "the bare grid, as at the start");
    });
  }
  await t.test("a new fragment typed into the same page draws it; a refused one changes nothing", async () => {
    await load();
    await page.eval(`location.hash = ${JSON.stringify(fragmentOf(SETUPS[1][1]))}`);
    await page.cdp.waitFor(`document.getElementById("SpinEdit1").value === "60"`);
    assert.deepEqual(await boxes(), SETUPS[1][1]);
    const pixels = await page.canvasPixels();
    await page.eval("location.hash = 'escala=150'");
    assert.equal(await messageText(), `No se pudo abrir el enlace: ${desktopRefusal("#escala=150")}.`);
    await closeMessage();
    assert.deepEqual(await boxes(), SETUPS[1][1], "a refused fragment changes nothing");
    assert.ok((await page.canvasPixels()).equals(pixels));
  });
  await t.test("the fragment never reaches the server", async () => {
    page.requests.length = 0;
    await load(`${server.url}#${fragmentOf(SETUPS[2][1])}`);
    assert.ok(page.requests.length > 0);
    assert.deepEqual(page.requests.filter((u) => u.includes("escala")), []);
  });
});

test("the clipboard: the picture as PNG with the plot's pixels and the formula as text; a refusal says so", async (t) => {
  await t.test("granted", async () => {
    await grantClipboard(true);
    await load(`${server.url}#${fragmentOf(SETUPS[1][1])}`);
    await page.key("f", CTRL | SHIFT);
    await page.cdp.waitFor("!document.getElementById('vm-status').hidden");
    // The desktop's formula of the sawtooth, as its own test states it.
    assert.equal(await page.eval("navigator.clipboard.readText()"), SAWTOOTH_FORMULA);
    await page.key("c", CTRL | ALT);
    await page.cdp.waitFor("document.getElementById('vm-status').textContent.startsWith('Gráfico')");
    const copied = await page.eval(`(async () => {
      const [item] = await navigator.clipboard.read();
      const bitmap = await createImageBitmap(await item.getType("image/png"));
      const c = new OffscreenCanvas(bitmap.width, bitmap.height);
      const g = c.getContext("2d"); g.drawImage(bitmap, 0, 0);
      const d = g.getImageData(0, 0, c.width, c.height).data; let s = "";
      for (let i = 0; i < d.length; i += 0x8000) s += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));
      return { types: item.types, width: c.width, height: c.height, b64: btoa(s) }; })()`);
    assert.deepEqual(copied.types, ["image/png"]);
    assert.deepEqual([copied.width, copied.height], [973, 600]);
    assertSameRgba(Buffer.from(copied.b64, "base64"), await page.canvasPixels(), "the copied picture");
  });
  await t.test("refused", async () => {
    await grantClipboard(false);
    await load();
    for (const [key, mods] of [["f", CTRL | SHIFT], ["c", CTRL | ALT], ["k", CTRL | ALT]]) {
      await page.key(key, mods);
      assert.match(await messageText(), /^No se pudo copiar al portapapeles: el navegador no lo permite/);
      await closeMessage();
    }
    await grantClipboard(true);
  });
});

test("the worksheet prints the plot, the formula and the scale on an A4 landscape page", async () => {
  await load(`${server.url}#${fragmentOf(SETUPS[1][1])}`);
  await page.click("#SpEd3A");
  await page.key("p", CTRL | ALT);
  await page.cdp.waitFor("!document.getElementById('vm-print').hidden && document.querySelector('#vm-print img').complete");
  assert.equal(await page.eval("document.activeElement.textContent"), "Imprimir…");
  // The sheet's picture is the plot's pixels.
  const shown = await page.eval(`(() => { const i = document.querySelector("#vm-print img"); const c = new OffscreenCanvas(i.naturalWidth, i.naturalHeight);
    const g = c.getContext("2d"); g.drawImage(i, 0, 0); const d = g.getImageData(0, 0, c.width, c.height).data; let s = "";
    for (let k = 0; k < d.length; k += 0x8000) s += String.fromCharCode.apply(null, d.subarray(k, k + 0x8000)); return btoa(s); })()`);
  assertSameRgba(Buffer.from(shown, "base64"), await page.canvasPixels(), "the sheet's picture");
  // What the browser's print makes of the page with the sheet open (the
  // sheet's button opens the browser's own print dialog, which a headless
  // browser never closes).
  const { data } = await page.cdp.send("Page.printToPDF", { preferCSSPageSize: true });
  const pdf = join(tmp, "hoja.pdf");
  writeFileSync(pdf, Buffer.from(data, "base64"));
  const text = execFileSync("pdftotext", ["-layout", pdf, "-"], { encoding: "utf8" });
  assert.match(text, /VELMORA/);
  assert.ok(text.replace(/\s+/g, " ").includes(SAWTOOTH_FORMULA), text);
  assert.match(text, /Escala: 60 %\./);
  const info = execFileSync("pdfinfo", [pdf], { encoding: "utf8" });
  assert.match(info, /Pages:\s+1\n/);
  const [w, h] = info.match(/Page size:\s+([\d.]+) x ([\d.]+)/).slice(1).map(Number);
  assert.ok(Math.abs(w - 841.89) < 2 && Math.abs(h - 595.28) < 2, `A4 landscape, not ${w} x ${h}`);
  assert.doesNotMatch(text, /Imprimir|Cerrar|Dibujar/, "only the sheet is printed");
  await page.key("Escape");
  assert.equal(await page.eval("document.getElementById('vm-print').hidden"), true);
  assert.equal(await page.focused(), "SpEd3A", "the focus back in the box it was in");
});

test("the zoom: Tamaño original is the window at zoom 1, Ampliar fills the screen, Reducir leaves it", async () => {
  await page.viewport(1920, 1080);
  await load(`${server.url}#${fragmentOf(SETUPS[1][1])}`);
  const [w, h] = await page.eval("[parseInt(document.querySelector('.window').style.width), parseInt(document.querySelector('.window').style.height)]");
  const fitted = await page.rect(".window");
  assert.ok(fitted.width > w, `the page fits the window larger first: ${fitted.width} for ${w}`);
  await page.key("0", CTRL | SHIFT);
  assert.deepEqual(await page.rect(".window"), { x: Math.floor((1920 - w) / 2), y: Math.floor((1080 - h) / 2), width: w, height: h });
  // At zoom 1 the canvas shows the surface's pixels as they are.
  await assertPlotIsDesktops(exportArgs(SETUPS[1][1]), "original-size");
  await page.viewport(1600, 900);
  assert.deepEqual(await page.rect(".window"), { x: Math.floor((1600 - w) / 2), y: Math.floor((900 - h) / 2), width: w, height: h },
    "a resize keeps the original size");
  await page.key("+", CTRL | ALT);
  await page.cdp.waitFor("!!document.fullscreenElement");
  await page.key("-", CTRL | ALT);
  await page.cdp.waitFor("!document.fullscreenElement");
  await page.viewport(1920, 1080);
  assert.deepEqual(await page.rect(".window"), fitted, "fitted to the viewport again");
  await page.viewport(1366, 768);
});

test("Escuchar la suma: with no sound module in the site, a clear message", async (t) => {
  const present = (await fetch(`${server.url}sound.js`)).ok;
  if (present) return t.skip("the site has its sound module, tested on its own");
  await load();
  await page.key("r", CTRL | ALT);
  assert.equal(await messageText(), "No se pudo escuchar la suma: esta versión de la página no trae el sonido.");
  await closeMessage();
});

// Headless Chromium has no browser keys of its own; a headed one on an X
// server of the test's own, fed real X key presses, shows which of the
// page's shortcuts the browser lets through to the page.
test("a headed Chromium on its own X server passes every shortcut of the menu to the page", async () => {
  let n = 90;
  while (existsSync(`/tmp/.X${n}-lock`)) ++n;
  const env = { ...process.env, DISPLAY: `:${n}`, PULSE_SERVER: "/nonexistent" };
  const xvfb = spawn("Xvfb", [`:${n}`, "-screen", "0", "1600x1000x24", "-nolisten", "tcp", "-noreset"], { stdio: "ignore" });
  const profile = mkdtempSync(join(tmpdir(), "velmora-headed-"));
  let chrome = null, cdp = null;
  try {
    for (let i = 0; !existsSync(`/tmp/.X11-unix/X${n}`); ++i) {
      if (i > 100) throw new Error("Xvfb did not start");
      await sleep(50);
    }
    const args = ["--remote-debugging-port=0", `--user-data-dir=${profile}`, "--no-first-run", "--no-default-browser-check", "--disable-gpu",
      "--disable-extensions", "--disable-background-networking", "--disable-component-update", "--disable-sync",
      "--window-size=1500,950", "--window-position=0,0", "--host-resolver-rules=MAP * ~NOTFOUND , EXCLUDE 127.0.0.1", server.url];
    if (process.getuid?.() === 0) args.push("--no-sandbox");
    chrome = spawn("chromium", args, { env, stdio: "ignore" });
    const portFile = join(profile, "DevToolsActivePort");
    for (let i = 0; !existsSync(portFile) || readFileSync(portFile, "utf8").split("\n").length < 2; ++i) {
      if (i > 300) throw new Error("chromium gave no DevTools port");
      await sleep(50);
    }
    const port = Number(readFileSync(portFile, "utf8").split("\n")[0]);
    let target;
    for (let i = 0; !target; ++i) {
      if (i > 200) throw new Error("no page");
      target = (await (await fetch(`http://127.0.0.1:${port}/json/list`)).json()).find((t) => t.type === "page" && t.url.startsWith(server.url));
      if (!target) await sleep(50);
    }
    cdp = await Cdp.connect(target.webSocketDebuggerUrl);
    await cdp.waitFor("document.documentElement?.dataset.ready === '1'", 20000);
    // Nothing is written to the machine's own download folder.
    await cdp.send("Page.setDownloadBehavior", { behavior: "deny" });
    await cdp.eval("window.__keys = []; document.addEventListener('keydown', (e) => { if (!/^(Control|Alt|Shift)/.test(e.key)) __keys.push([e.ctrlKey, e.altKey, e.shiftKey, e.code].join(' ')); }, true); true");
    const x = (...a) => execFileSync("xdotool", a, { env });
    // A click on the page's own background gives it the focus, not the address bar.
    x("mousemove", "20", "900", "click", "1");
    const keys = [["ctrl+alt+1", "true true false Digit1"], ["ctrl+alt+2", "true true false Digit2"], ["ctrl+alt+3", "true true false Digit3"],
      ["ctrl+alt+0", "true true false Digit0"], ["ctrl+alt+r", "true true false KeyR"], ["ctrl+alt+c", "true true false KeyC"],
      ["ctrl+shift+f", "true false true KeyF"], ["ctrl+alt+k", "true true false KeyK"], ["ctrl+alt+e", "true true false KeyE"],
      ["ctrl+shift+e", "true false true KeyE"], ["ctrl+alt+p", "true true false KeyP"], ["ctrl+alt+o", "true true false KeyO"],
      ["ctrl+alt+s", "true true false KeyS"], ["ctrl+alt+minus", "true true false Minus"], ["ctrl+shift+0", "true false true Digit0"],
      ["F10", "false false false F10"]];
    for (const [key, seen] of keys) {
      // Whatever the key opened is closed before the next.
      await cdp.eval("__keys.length = 0; document.querySelectorAll('.vm-dialog').forEach((d) => { d.hidden = true; }); document.getElementById('vm-menu')?.remove(); document.activeElement?.blur(); true");
      x("key", "--clearmodifiers", key);
      await cdp.waitFor(`__keys.length > 0`, 3000).catch(() => {});
      assert.deepEqual(await cdp.eval("__keys"), [seen], `${key} reaches the page`);
      // The file chooser the browser opens for Control+Alt+O takes the keys until Esc.
      x("key", "Escape");
      await sleep(200);
      if (key === "ctrl+alt+3") {
        await cdp.waitFor("document.getElementById('SpinEdit1').value === '60'");
        assert.equal(await cdp.eval("document.getElementById('SpEd2F').value"), "90", "Control+Alt+3 draws the sawtooth");
      }
    }
  } finally {
    cdp?.ws.close();
    if (chrome) { chrome.kill(); await new Promise((r) => chrome.exitCode !== null ? r() : chrome.on("exit", r)); }
    xvfb.kill();
    await new Promise((r) => xvfb.exitCode !== null ? r() : xvfb.on("exit", r));
    rmSync(profile, { recursive: true, force: true, maxRetries: 5, retryDelay: 200 });
  }
});
