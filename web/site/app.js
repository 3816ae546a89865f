// The window in the page: built from the core's layout table, drawn by the
// core's surface, its boxes ruled by the core. This module holds only the
// page's plumbing: elements, keys, timers, the beep and the scaling.
import { loadCore } from "./core.js";
import { installMenu } from "./menu.js";
import { prepareSound } from "./sound.js";

const REPEAT_DELAY_MS = 400;
const REPEAT_INTERVAL_MS = 100;
// The frame of a desktop window around its client area: borders and title bar.
const FRAME_WIDTH = 16, FRAME_HEIGHT = 39;

const AMPLITUDE_BOXES = ["SpEd2A", "SpEd3A", "SpEd4A", "SpEd5A", "SpEd6A", "SpEd7A"];
const PHASE_BOXES = ["SpEd2F", "SpEd3F", "SpEd4F", "SpEd5F", "SpEd6F", "SpEd7F"];
const ROW_LABELS = ["LA2", "LA3", "LA4", "LA5", "LA6", "LA7"];
const AXIS_LABELS = ["Lb1p", "Lb8p", "Lb6p", "Lb4p", "Lb2p", "Lb0", "Lb2n", "Lb4n", "Lb6n", "Lb8n", "Lb1n"];

// What the plot shows, as the core's description reads it (describe::PlotContent).
const GRID_ONLY = 0, FUNDAMENTAL = 1, HARMONICS = 2, SUM = 4;

const decimalSeparator = (1.5).toLocaleString(navigator.language).codePointAt(1);

let audio = null;
function beep() {
  audio ??= new AudioContext();
  const tone = audio.createOscillator();
  const gain = audio.createGain();
  tone.frequency.value = 880;
  gain.gain.value = 0.15;
  tone.connect(gain).connect(audio.destination);
  const t = audio.currentTime;
  tone.start(t);
  tone.stop(t + 0.08);
}

const ordinal = (k) => `${k}º`;

// A colour 0xRRGGBB darkened to 100/140 of its value, with its hue and
// saturation kept.
function outlineOf(colour) {
  const c = [16, 8, 0].map((shift) => Math.floor((((colour >> shift) & 0xff) * 100) / 140));
  return `rgb(${c.join(", ")})`;
}
const px = (n) => `${n}px`;

function fontCss(font, inherited) {
  const f = font.pixelHeight ? font : inherited;
  const colour = font.colour ?? inherited.colour;
  return {
    fontSize: px(f.pixelHeight),
    fontWeight: f.bold ? "700" : "400",
    color: colour === undefined ? "#000" : `#${(colour & 0xffffff).toString(16).padStart(6, "0")}`,
  };
}

// The caption with its mnemonic: "&Salir" shows "Salir" with S underlined.
function captionNodes(caption) {
  const at = caption.indexOf("&");
  if (at < 0) return { nodes: [document.createTextNode(caption)], key: null };
  const u = document.createElement("u");
  u.textContent = caption[at + 1];
  return {
    nodes: [document.createTextNode(caption.slice(0, at)), u, document.createTextNode(caption.slice(at + 2))],
    key: caption[at + 1].toLowerCase(),
  };
}

class SpinBox {
  constructor(row, font, onChange) {
    this.row = row;
    this.onChange = onChange;
    const el = document.createElement("div");
    el.className = "spin";
    Object.assign(el.style, font);
    const input = document.createElement("input");
    input.type = "text";
    input.id = row.name;
    input.value = String(row.value);
    input.autocomplete = "off";
    input.spellcheck = false;
    input.setAttribute("role", "spinbutton");
    input.setAttribute("aria-valuemin", row.min);
    input.setAttribute("aria-valuemax", row.max);
    input.setAttribute("aria-valuenow", row.value);
    input.setAttribute("aria-description", `Entre ${row.min} y ${row.max}, en pasos de ${row.increment}`);
    input.tabIndex = row.tabOrder + 1;
    el.append(input);
    const inner = row.height - 2, half = Math.floor(inner / 2);
    for (const [cls, direction, top, height, name] of [["up", +1, 0, half, "Aumentar"], ["down", -1, half, inner - half, "Disminuir"]]) {
      const arrow = document.createElement("div");
      arrow.className = `arrow ${cls}`;
      arrow.style.top = px(top);
      arrow.style.height = px(height);
      arrow.setAttribute("role", "button");
      arrow.setAttribute("aria-label", name);
      arrow.setAttribute("aria-controls", row.name);
      this.holdToRepeat(arrow, direction);
      el.append(arrow);
    }
    input.addEventListener("beforeinput", (e) => this.filter(e));
    input.addEventListener("input", () => this.changed());
    input.addEventListener("keydown", (e) => this.key(e));
    input.addEventListener("blur", () => this.leave());
    this.el = el;
    this.input = input;
  }

  value() { return this.core.readValue(this.input.value, this.row.min); }

  setValue(v) { this.setText(String(v)); }

  setText(text, quiet = false) {
    if (text === this.input.value) return;
    this.input.value = text;
    this.changed(quiet);
  }

  changed(quiet = false) {
    this.input.setAttribute("aria-valuenow", this.value());
    this.input.setAttribute("aria-valuetext", this.input.value);
    if (!quiet) this.onChange();
  }

  step(direction) {
    const r = this.row;
    this.setValue(this.core.step(this.value(), direction, r.increment, r.min, r.max));
  }

  filter(e) {
    // Only typed text is filtered; a paste goes in as it is, as on the desktop.
    if (e.inputType !== "insertText" && e.inputType !== "insertCompositionText") return;
    for (const ch of e.data ?? "") {
      if (!this.core.acceptsTyped(ch.codePointAt(0), decimalSeparator)) {
        e.preventDefault();
        beep();
        return;
      }
    }
  }

  key(e) {
    if (e.key === "ArrowUp" || e.key === "ArrowDown") {
      e.preventDefault();
      this.step(e.key === "ArrowUp" ? +1 : -1);
    } else if (e.key === "Enter") {
      e.preventDefault();
      beep();
    }
  }

  leave() {
    // Only a move to another control clamps, not another window taking over.
    if (!document.hasFocus()) return;
    const v = this.value();
    const c = this.core.clamp(v, this.row.min, this.row.max);
    if (c !== v) this.setValue(c);
  }

  // A held arrow steps after the delay, then at every interval; the release
  // on the arrow adds its own step, a release off it adds none.
  holdToRepeat(arrow, direction) {
    let timer = null, pointer = null;
    const stop = () => {
      clearTimeout(timer);
      clearInterval(timer);
      timer = null;
      pointer = null;
      arrow.classList.remove("pressed");
    };
    arrow.addEventListener("mousedown", (e) => e.preventDefault());
    arrow.addEventListener("pointerdown", (e) => {
      if (e.button !== 0 || pointer !== null) return;
      e.preventDefault();
      if (document.activeElement !== this.input) this.input.focus();
      pointer = e.pointerId;
      arrow.classList.add("pressed");
      timer = setTimeout(() => {
        this.step(direction);
        timer = setInterval(() => this.step(direction), REPEAT_INTERVAL_MS);
      }, REPEAT_DELAY_MS);
    });
    arrow.addEventListener("pointerup", (e) => {
      if (e.pointerId !== pointer) return;
      stop();
      this.step(direction);
    });
    arrow.addEventListener("pointerleave", stop);
    arrow.addEventListener("pointercancel", stop);
    arrow.addEventListener("touchstart", (e) => e.preventDefault(), { passive: false });
  }
}

class Form1 {
  constructor(core, host) {
    this.core = core;
    const L = core.layout;
    this.width = L.outerWidth - FRAME_WIDTH;
    this.height = L.outerHeight - FRAME_HEIGHT;
    const win = document.createElement("div");
    win.className = "window";
    win.setAttribute("role", "application");
    win.setAttribute("aria-label", L.caption.trim());
    win.style.width = px(this.width);
    win.style.height = px(this.height);
    win.style.background = `#${(L.colour & 0xffffff).toString(16).padStart(6, "0")}`;
    // The controls' outlines are the window's colour darkened, as the
    // desktop's style draws them.
    win.style.setProperty("--outline", outlineOf(L.colour));
    this.win = win;
    this.controls = {};
    this.boxes = {};
    this.content = GRID_ONLY;
    // Called with the set-up after every drawing of the sum.
    this.onSum = [];

    const axis = document.createElement("div");
    axis.className = "axis";
    axis.setAttribute("role", "group");
    axis.setAttribute("aria-label", "Eje vertical, de \u22121 a 1");

    for (const row of L.controls) {
      const el = this.build(row, L);
      Object.assign(el.style, { left: px(row.left), top: px(row.top), width: px(row.width), height: px(row.height) });
      if (!row.visible) el.hidden = true;
      el.dataset.name = row.name;
      this.controls[row.name] = el;
      if (!AXIS_LABELS.includes(row.name)) win.append(el);
    }
    for (const name of AXIS_LABELS) axis.append(this.controls[name]);
    win.append(axis);

    this.nameBoxes();
    this.description = document.createElement("div");
    this.description.className = "hidden-text";
    this.description.id = "plot-description";
    this.description.setAttribute("aria-live", "polite");
    win.append(this.description);
    this.canvas.setAttribute("aria-describedby", this.description.id);

    host.replaceChildren(win);
    this.FormCreate();
  }

  build(row, L) {
    const font = fontCss(row.font, L.font);
    switch (row.kind) {
    case "image": {
      const c = document.createElement("canvas");
      c.width = L.plotWidth;
      c.height = L.plotHeight;
      c.setAttribute("role", "img");
      c.setAttribute("aria-label", "Gráfico");
      this.canvas = c;
      this.context = c.getContext("2d");
      return c;
    }
    case "label": {
      const el = document.createElement("label");
      el.className = "label";
      el.id = row.name;
      el.textContent = row.caption;
      Object.assign(el.style, font);
      return el;
    }
    case "button": {
      const b = document.createElement("button");
      b.type = "button";
      b.className = "button";
      b.tabIndex = row.tabOrder + 1;
      Object.assign(b.style, font);
      const { nodes, key } = captionNodes(row.caption);
      if (row.close) {
        // The desktop's close glyph: a cross of two brush strokes.
        b.insertAdjacentHTML("beforeend", '<svg class="glyph" viewBox="0 0 12 12" width="12" height="12" aria-hidden="true">' +
          '<path d="M1.5 1.5 10.5 11" stroke-width="2.6"/><path d="M10.5 1 1.5 11" stroke-width="1.8"/></svg>');
      }
      const text = document.createElement("span");
      text.append(...nodes);
      b.append(text);
      b.setAttribute("aria-label", row.caption.replace("&", ""));
      if (key) {
        b.accessKey = key;
        this.mnemonics ??= {};
        this.mnemonics[key] = b;
      }
      const handler = { BtDibu: "BtDibuClick", BtDibu2: "BtDibu2Click", BtBorra: "BtBorraClick", BtSuma: "BtSumaClick",
                        BtInfo: "BtInfoClick", BtSale: "BtSaleClick" }[row.name];
      if (handler) b.addEventListener("click", () => this[handler]());
      return b;
    }
    case "spinbox": {
      const box = new SpinBox(row, font, () => this.Suma());
      box.core = this.core;
      this.boxes[row.name] = box;
      return box.el;
    }
    case "memo": {
      const m = document.createElement("textarea");
      m.className = "memo";
      m.value = L.help.join("\n");
      m.tabIndex = row.tabOrder + 1;
      m.spellcheck = false;
      m.setAttribute("aria-label", "Texto de información");
      m.setAttribute("aria-description", "Se cierra con un clic dentro del texto o con Esc.");
      Object.assign(m.style, font);
      m.addEventListener("click", () => this.Memo1Click());
      return m;
    }
    }
    throw new Error(`unknown kind ${row.kind}`);
  }

  nameBoxes() {
    this.boxes.SpinEdit1.input.setAttribute("aria-label", "Escala, en %");
    this.controls.LbEsc.htmlFor = "SpinEdit1";
    for (let i = 0; i < 6; ++i) {
      const k = ordinal(i + 2);
      this.boxes[AMPLITUDE_BOXES[i]].input.setAttribute("aria-label", `Amplitud del ${k} armónico, en %`);
      this.boxes[PHASE_BOXES[i]].input.setAttribute("aria-label", `Fase del ${k} armónico, en grados`);
      // The row's label names both of its boxes.
      const label = this.controls[ROW_LABELS[i]];
      label.htmlFor = AMPLITUDE_BOXES[i];
      for (const name of [AMPLITUDE_BOXES[i], PHASE_BOXES[i]])
        this.boxes[name].input.setAttribute("aria-details", label.id);
    }
  }

  // The one place the page's set-up meets the boxes, both ways.
  readSetup() {
    return {
      scale: this.boxes.SpinEdit1.value(),
      amplitude: AMPLITUDE_BOXES.map((n) => this.boxes[n].value()),
      phase: PHASE_BOXES.map((n) => this.boxes[n].value()),
    };
  }

  // The thirteen boxes set at once, then the sum drawn once.
  applySetup(setup) {
    this.boxes.SpinEdit1.setText(String(setup.scale), true);
    for (let i = 0; i < 6; ++i) {
      this.boxes[AMPLITUDE_BOXES[i]].setText(String(setup.amplitude[i]), true);
      this.boxes[PHASE_BOXES[i]].setText(String(setup.phase[i]), true);
    }
    this.Suma();
  }

  show(content, setup = null) {
    this.content = content;
    this.context.putImageData(this.core.image(), 0, 0);
    this.description.textContent = this.core.describe(content, setup ?? (content & SUM ? this.readSetup() : null));
  }

  // The grid on a white plot, which is the erased plot: a window opened again
  // after Salir starts as clean as the first.
  FormCreate() { this.core.erase(); this.show(GRID_ONLY); this.controls.BtDibu.focus(); }
  BtDibuClick() { this.core.harmonic(1); this.show(this.content | FUNDAMENTAL); }
  BtDibu2Click() { for (let k = 2; k <= 7; ++k) this.core.harmonic(k); this.show(this.content | HARMONICS); }
  BtBorraClick() { this.core.erase(); this.show(GRID_ONLY); }
  BtSumaClick() { this.Suma(); }
  Suma() {
    const setup = this.readSetup();
    this.core.sum(setup);
    this.show(SUM, setup);
    for (const f of this.onSum) f(setup);
  }
  BtInfoClick() { this.controls.Memo1.hidden = false; }
  Memo1Click() { this.controls.Memo1.hidden = true; }
  BtSaleClick() { this.onClose?.(); }

  shortcut(e) {
    if (e.key === "F1") {
      e.preventDefault();
      this.BtInfoClick();
    } else if (e.key === "Escape" && !this.controls.Memo1.hidden) {
      e.preventDefault();
      this.Memo1Click();
    } else if (this.mnemonics && !e.ctrlKey && !e.metaKey && e.key.length === 1) {
      // Alt and the letter anywhere; the letter alone while a button has the focus.
      const b = this.mnemonics[e.key.toLowerCase()];
      if (b && (e.altKey || e.target.classList.contains("button"))) {
        e.preventDefault();
        b.click();
      }
    }
  }
}

// The whole window scaled to fit the viewport, at whole device pixels where
// the zoom allows: crisp at whole zooms, smooth at fractional ones.
function fit(form) {
  const dpr = window.devicePixelRatio || 1;
  const vw = document.documentElement.clientWidth, vh = document.documentElement.clientHeight;
  let zoom = Math.min(vw / form.width, vh / form.height) * dpr;
  if (zoom >= 1) zoom = Math.max(1, Math.floor(zoom * 8) / 8);
  const whole = Number.isInteger(zoom);
  const scale = zoom / dpr;
  const left = Math.floor(((vw - form.width * scale) / 2) * dpr) / dpr;
  const top = Math.floor(((vh - form.height * scale) / 2) * dpr) / dpr;
  form.win.style.transform = `translate(${left}px, ${top}px) scale(${scale})`;
  form.win.classList.toggle("whole-zoom", whole);
}

// The features around the window: each is called with every window that
// opens, and the core, and may add its own elements and keys.
const features = [];
features.push(installMenu, prepareSound);

// Both faces loaded, while the core compiles: a window laid out before them
// would be laid out again, in other widths, when they arrive.
const loadFonts = () => Promise.all(["400", "700"].map((w) => document.fonts.load(`${w} 12px "Liberation Sans"`)));

async function main() {
  const [core] = await Promise.all([loadCore(), loadFonts()]);
  const stage = document.getElementById("stage");
  const ended = document.getElementById("ended");
  let form = null;
  const start = () => {
    ended.hidden = true;
    form = new Form1(core, stage);
    form.onClose = () => {
      stage.replaceChildren();
      form = null;
      ended.hidden = false;
      document.getElementById("restart").focus();
    };
    fit(form);
    for (const feature of features) feature(form, core);
  };
  document.getElementById("restart").addEventListener("click", start);
  // The window's keys work wherever the focus is, even on the page itself.
  document.addEventListener("keydown", (e) => form?.shortcut(e));
  window.addEventListener("resize", () => form && fit(form));
  document.getElementById("fullscreen").addEventListener("click", () => {
    if (document.fullscreenElement) document.exitFullscreen();
    else document.documentElement.requestFullscreen();
  });
  start();
  document.documentElement.dataset.ready = "1";
}

main();
