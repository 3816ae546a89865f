// The plot's menu in the page: the desktop's items in its order and words,
// opened by a right click or a long press on the plot, by F10 and by a button
// beside the window; the files, copies and the link go through the core
// (files.js). Shortcuts the browser keeps for itself get one the page can
// have, and the menu shows that one.
import { fileTools } from "./files.js";

const LONG_PRESS_MS = 500;
const LONG_PRESS_SLOP_PX = 10;
const STATUS_MS = 4000;

// What the page works on: the window now open and the core. The menu, its
// button and its keys are made once; each new window takes over.
const current = { form: null, core: null, tools: null };

// A shortcut as the page matches it and as the menu names it (in Qt's
// Spanish words, as the desktop's menu does).
function key(chord) {
  const [mods, name] = [chord.slice(0, -1), chord.at(-1)];
  const ctrl = mods.includes("Ctrl"), alt = mods.includes("Alt"), shift = mods.includes("Shift");
  const code = /^[0-9]$/.test(name) ? `Digit${name}` : /^[A-Z]$/.test(name) ? `Key${name}` : null;
  const label = [ctrl && "Control", alt && "Alt", shift && "Mayúsculas", name].filter(Boolean).join("+");
  return {
    label,
    // "+" and "-" by the character, Shift or not, as keyboards differ in it.
    matches: (e) => e.ctrlKey === ctrl && e.altKey === alt && !e.metaKey &&
      (code ? e.shiftKey === shift && e.code === code : e.key === name),
  };
}
const k = (...parts) => key(parts);

// The items: caption, the desktop's shortcut, the page's, and the action.
// A separator is null.
function menuItems() {
  const examples = current.tools.examples.map((e, i) => ({
    caption: e.caption, desktop: `Ctrl+${"1230"[i]}`, web: k("Ctrl", "Alt", "1230"[i]),
    act: () => current.form.applySetup(e.setup),
  }));
  return [
    { id: "sound", caption: "Escuchar la suma", desktop: "Ctrl+R", web: k("Ctrl", "Alt", "R"), checkable: true, act: toggleSound },
    null,
    { caption: "Ejemplos", submenu: examples },
    null,
    { caption: "Copiar gráfico", desktop: "Ctrl+Shift+C", web: k("Ctrl", "Alt", "C"), act: copyPicture },
    { caption: "Copiar fórmula", desktop: "Ctrl+Shift+F", web: k("Ctrl", "Shift", "F"), act: copyFormula },
    { caption: "Copiar enlace", desktop: "", web: k("Ctrl", "Alt", "K"), act: copyLink },
    null,
    { caption: "Exportar gráfico…", desktop: "Ctrl+E", web: k("Ctrl", "Alt", "E"), act: exportPicture },
    { caption: "Exportar datos…", desktop: "Ctrl+Shift+E", web: k("Ctrl", "Shift", "E"), act: exportData },
    null,
    { caption: "Exportar para imprimir…", desktop: "Ctrl+P", web: k("Ctrl", "Alt", "P"), act: printSheet },
    null,
    { caption: "Abrir ajustes…", desktop: "Ctrl+O", web: k("Ctrl", "Alt", "O"), act: openSetupPicker },
    { caption: "Guardar ajustes…", desktop: "Ctrl+S", web: k("Ctrl", "Alt", "S"), act: saveSetup },
    null,
    { caption: "Ampliar", desktop: "Ctrl++", web: k("Ctrl", "Alt", "+"), act: () => setFullScreen(true) },
    { caption: "Reducir", desktop: "Ctrl+-", web: k("Ctrl", "Alt", "-"), act: () => setFullScreen(false) },
    { caption: "Tamaño original", desktop: "Ctrl+Shift+0", web: k("Ctrl", "Shift", "0"), act: originalSize },
    { caption: "Pantalla completa", desktop: "F11", web: k("F11"), checkable: true, act: () => setFullScreen(!document.fullscreenElement) },
  ];
}

// ---- Messages: a refusal in a small alert dialog, a done copy as a status.

let messageReturn = null;

function showMessage(text) {
  const box = document.getElementById("vm-message");
  box.querySelector("p").textContent = text;
  messageReturn = document.activeElement;
  box.hidden = false;
  box.querySelector("button").focus();
}

function closeMessage() {
  const box = document.getElementById("vm-message");
  if (box.hidden) return;
  box.hidden = true;
  messageReturn?.focus?.();
}

let statusTimer = null;
function showStatus(text) {
  const s = document.getElementById("vm-status");
  s.textContent = text;
  s.hidden = false;
  clearTimeout(statusTimer);
  statusTimer = setTimeout(() => { s.hidden = true; }, STATUS_MS);
}

// ---- Files: downloads under the desktop's default names.

function download(bytes, name, type) {
  const a = document.createElement("a");
  a.href = URL.createObjectURL(new Blob([bytes], { type }));
  a.download = name;
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(a.href), 10000);
}

const pngOfPlot = () => new Promise((resolve) => current.form.canvas.toBlob(resolve, "image/png"));

async function exportPicture() { download(await pngOfPlot(), "velmora.png", "image/png"); }

// The desktop's two file types of its save dialog, chosen in a small dialog.
function exportData() {
  const d = document.getElementById("vm-data");
  d.hidden = false;
  d.querySelector("input:checked").focus();
}

function saveData(kind) {
  closeDialog(document.getElementById("vm-data"));
  const s = current.form.readSetup();
  const bytes = kind === "spreadsheet" ? current.tools.spreadsheetCsv(s) : current.tools.csv(s);
  download(bytes, "velmora.csv", "text/csv");
}

function saveSetup() {
  download(current.tools.setupFile(current.form.readSetup()), "ajustes.velmora", "application/x-velmora");
}

// A set-up file from the picker or a drop: refused with the desktop's words
// and nothing changed, or set on the boxes and drawn once.
async function openSetupFile(file) {
  const max = current.tools.maxSetupFileBytes;
  // One byte more than allowed is enough to refuse a file of any size.
  const bytes = new Uint8Array(await file.slice(0, max + 1).arrayBuffer());
  const r = current.tools.readSetupFile(bytes);
  if (r.error) showMessage(`No se pudo abrir «${file.name}»: ${r.error}.`);
  else current.form.applySetup(r.setup);
}

function openSetupPicker() {
  const input = document.getElementById("vm-open");
  input.value = "";
  input.click();
}

// ---- Copies.

async function toClipboard(write, done) {
  try {
    await write();
    showStatus(done);
  } catch (e) {
    showMessage(`No se pudo copiar al portapapeles: el navegador no lo permite (${e.name === "NotAllowedError" ? "permiso denegado" : e.message}).`);
  }
}

function copyPicture() {
  // The promise goes in whole, so that the copy keeps the click's permission.
  return toClipboard(() => navigator.clipboard.write([new ClipboardItem({ "image/png": pngOfPlot() })]),
                     "Gráfico copiado al portapapeles.");
}

function copyFormula() {
  const text = current.tools.formula(current.form.readSetup());
  return toClipboard(() => navigator.clipboard.writeText(text), "Fórmula copiada al portapapeles.");
}

// This page's address with the set-up as its fragment, the old one dropped.
function linkOf(setup) {
  const url = new URL(location.href);
  url.hash = current.tools.linkFragment(setup);
  return url.href;
}

function copyLink() {
  const link = linkOf(current.form.readSetup());
  return toClipboard(() => navigator.clipboard.writeText(link), "Enlace copiado al portapapeles.");
}

// The set-up a link carries, drawn; a refused one leaves the window as it is
// (at the start, the start values) and says which value was refused.
function openLink(href, atStart) {
  const r = current.tools.fromLink(href);
  if (!r.error) current.form.applySetup(r.setup);
  else showMessage(`No se pudo abrir el enlace: ${r.error}.${atStart ? " Se muestran los valores iniciales." : ""}`);
}

// ---- The worksheet: the plot, the formula and the scale shown as a sheet,
// printed by the browser on an A4 landscape page (a PDF of the page's own
// would need a PDF writer in the site; the browser's print can save one).

function printSheet() {
  const s = current.form.readSetup();
  const sheet = document.getElementById("vm-print");
  sheet.querySelector(".vm-date").textContent =
    new Date().toLocaleDateString("es-ES", { day: "numeric", month: "long", year: "numeric" });
  sheet.querySelector("img").src = current.form.canvas.toDataURL("image/png");
  sheet.querySelector(".vm-formula").textContent = current.tools.formula(s);
  sheet.querySelector(".vm-legend").textContent = `Escala: ${s.scale} %.`;
  sheet.hidden = false;
  sheet.querySelector("button[data-do=print]").focus();
}

// ---- The sound, built in its own module, loaded on the first use.

async function toggleSound() {
  let sound;
  try {
    sound = await import("./sound.js");
  } catch {
    sound = null;
  }
  if (typeof sound?.toggleSound !== "function") {
    showMessage("No se pudo escuchar la suma: esta versión de la página no trae el sonido.");
    return;
  }
  try {
    soundOn = await sound.toggleSound(current.form, current.core);
  } catch (e) {
    soundOn = false;
    showMessage(`No se pudo escuchar la suma: ${e.message}.`);
  }
}

// ---- The zoom: the page always shows the window at the largest zoom that
// fits its viewport, so the screen is as large as it gets; the original
// size is the window pixel for pixel at zoom 1, centred.

let atOriginalSize = false;

function setFullScreen(on) {
  atOriginalSize = false;
  if (on && !document.fullscreenElement) document.documentElement.requestFullscreen().catch(() => {});
  else if (!on && document.fullscreenElement) document.exitFullscreen();
  window.dispatchEvent(new Event("resize"));
}

function originalSize() {
  atOriginalSize = true;
  placeAtOriginalSize();
}

function placeAtOriginalSize() {
  const form = current.form;
  if (!atOriginalSize || !form) return;
  const dpr = window.devicePixelRatio || 1;
  const vw = document.documentElement.clientWidth, vh = document.documentElement.clientHeight;
  const left = Math.max(0, Math.floor(((vw - form.width / dpr) / 2) * dpr) / dpr);
  const top = Math.max(0, Math.floor(((vh - form.height / dpr) / 2) * dpr) / dpr);
  form.win.style.transform = `translate(${left}px, ${top}px) scale(${1 / dpr})`;
  form.win.classList.add("whole-zoom");
}

// ---- The menu itself.

let root = null;          // the open menu's element, or null
let returnFocus = null;

function buildMenu(items, label) {
  const menu = document.createElement("div");
  menu.className = "vm-menu";
  menu.setAttribute("role", "menu");
  menu.setAttribute("aria-label", label);
  menu.tabIndex = -1;
  for (const item of items) {
    if (!item) {
      const sep = document.createElement("div");
      sep.className = "vm-separator";
      sep.setAttribute("role", "separator");
      menu.append(sep);
      continue;
    }
    const el = document.createElement("div");
    el.className = "vm-item";
    el.tabIndex = -1;
    el.setAttribute("role", item.checkable ? "menuitemcheckbox" : "menuitem");
    if (item.id) el.dataset.item = item.id;
    const caption = document.createElement("span");
    caption.className = "vm-caption";
    caption.textContent = item.caption;
    const shortcut = document.createElement("span");
    shortcut.className = "vm-shortcut";
    el.append(caption, shortcut);
    if (item.checkable) {
      const on = item.id === "sound" ? soundOn : !!document.fullscreenElement;
      el.setAttribute("aria-checked", on ? "true" : "false");
      el.dataset.checked = on ? "1" : "";
    }
    if (item.submenu) {
      el.setAttribute("aria-haspopup", "menu");
      el.setAttribute("aria-expanded", "false");
      shortcut.textContent = "▸";
      shortcut.setAttribute("aria-hidden", "true");
      const sub = buildMenu(item.submenu, item.caption);
      sub.classList.add("vm-submenu");
      sub.hidden = true;
      el.append(sub);
      el.addEventListener("click", (e) => { if (!sub.contains(e.target)) openSubmenu(el, true); });
      el.addEventListener("pointerenter", () => openSubmenu(el, false));
    } else {
      shortcut.textContent = item.web.label;
      el.setAttribute("aria-keyshortcuts", item.web.label.replace("Mayúsculas", "Shift"));
      el.addEventListener("click", (e) => { e.stopPropagation(); activate(item); });
    }
    el.addEventListener("pointerenter", () => { if (!el.contains(document.activeElement) || document.activeElement === el) el.focus(); });
    menu.append(el);
  }
  menu.addEventListener("pointerleave", () => {
    for (const sub of menu.querySelectorAll(":scope > .vm-item > .vm-submenu")) if (!sub.contains(document.activeElement)) closeSubmenu(sub.parentElement);
  });
  return menu;
}

let soundOn = false;

function openMenu(x, y, { focusFirst = true } = {}) {
  if (!current.form?.win.isConnected) return;
  closeMenu(false);
  closeMessage();
  returnFocus = document.activeElement;
  root = buildMenu(menuItems(), "Menú del gráfico");
  root.id = "vm-menu";
  document.body.append(root);
  const vw = document.documentElement.clientWidth, vh = document.documentElement.clientHeight;
  const r = root.getBoundingClientRect();
  root.style.left = `${Math.max(0, Math.min(x, vw - r.width))}px`;
  root.style.top = `${Math.max(0, Math.min(y, vh - r.height))}px`;
  document.getElementById("vm-menu-button").setAttribute("aria-expanded", "true");
  if (focusFirst) items(root)[0].focus();
  else root.focus();
}

function closeMenu(restore = true) {
  if (!root) return;
  root.remove();
  root = null;
  document.getElementById("vm-menu-button").setAttribute("aria-expanded", "false");
  if (restore) returnFocus?.focus?.();
}

function activate(item) {
  closeMenu();
  item.act();
}

const items = (menu) => [...menu.querySelectorAll(":scope > .vm-item")];

function openSubmenu(el, focusFirst) {
  const sub = el.querySelector(".vm-submenu");
  for (const other of el.parentElement.querySelectorAll(":scope > .vm-item > .vm-submenu"))
    if (other !== sub) closeSubmenu(other.parentElement);
  sub.hidden = false;
  el.setAttribute("aria-expanded", "true");
  const r = el.getBoundingClientRect();
  const vw = document.documentElement.clientWidth;
  sub.style.left = r.right + sub.offsetWidth > vw ? `${-sub.offsetWidth}px` : `${r.width}px`;
  if (focusFirst) items(sub)[0].focus();
}

function closeSubmenu(el) {
  const sub = el.querySelector(".vm-submenu");
  if (sub.hidden) return;
  sub.hidden = true;
  el.setAttribute("aria-expanded", "false");
}

function menuKey(e) {
  const here = document.activeElement?.closest(".vm-item");
  const menu = here ? here.parentElement : root;
  const list = items(menu);
  const at = list.indexOf(here);
  const move = (to) => { e.preventDefault(); list[(to + list.length) % list.length].focus(); };
  switch (e.key) {
  case "ArrowDown": return move(at + 1);
  case "ArrowUp": return move(at < 0 ? list.length - 1 : at - 1);
  case "Home": return move(0);
  case "End": return move(list.length - 1);
  case "ArrowRight":
    if (here?.getAttribute("aria-haspopup")) { e.preventDefault(); openSubmenu(here, true); }
    return;
  case "ArrowLeft":
  case "Escape":
    e.preventDefault();
    if (menu !== root) {
      const parent = menu.parentElement;
      closeSubmenu(parent);
      parent.focus();
    } else if (e.key === "Escape") closeMenu();
    return;
  case "Enter":
  case " ":
    e.preventDefault();
    here?.click();
    return;
  case "Tab":
    e.preventDefault();
    closeMenu();
    return;
  }
}

// Every item's shortcut, wherever the focus is and with the menu open too.
function shortcutKey(e) {
  for (const item of menuItems().flatMap((i) => i?.submenu ?? [i]).filter(Boolean)) {
    if (!item.web.matches(e)) continue;
    e.preventDefault();
    e.stopPropagation();
    if (root) closeMenu();
    else returnFocus = document.activeElement;
    item.act();
    return true;
  }
  return false;
}

// A dialog closed, the focus back where it was before the menu opened.
function closeDialog(d) {
  d.hidden = true;
  returnFocus?.focus?.();
}

// A small modal dialog: its buttons' data-do name its actions, Esc is
// "cancel" and Enter, off a button, the default action.
function makeDialog(id, role, title, html, actions, enter = null) {
  const d = document.createElement("div");
  d.id = id;
  d.className = "vm-dialog";
  d.hidden = true;
  d.setAttribute("role", role);
  d.setAttribute("aria-modal", "true");
  d.setAttribute("aria-labelledby", `${id}-title`);
  d.innerHTML = `<h2 id="${id}-title">${title}</h2>${html}`;
  d.addEventListener("click", (e) => actions[e.target.closest("button")?.dataset.do]?.());
  d.addEventListener("keydown", (e) => {
    const act = e.key === "Escape" ? actions.cancel : e.key === "Enter" && e.target.tagName !== "BUTTON" ? enter : null;
    if (act) {
      e.preventDefault();
      e.stopPropagation();
      act();
    } else if (e.key === "Tab" && role === "alertdialog") {
      e.preventDefault();
    }
  });
  return d;
}

function makeOnce() {
  const link = document.createElement("link");
  link.rel = "stylesheet";
  link.href = "menu.css";
  document.head.append(link);

  const button = document.createElement("button");
  button.id = "vm-menu-button";
  button.type = "button";
  button.title = "Menú del gráfico";
  button.setAttribute("aria-label", "Menú del gráfico");
  button.setAttribute("aria-haspopup", "menu");
  button.setAttribute("aria-expanded", "false");
  button.innerHTML = '<svg viewBox="0 0 16 16" width="16" height="16" aria-hidden="true"><path d="M2 3h12M2 8h12M2 13h12" stroke="#000" stroke-width="2"/></svg>';
  button.addEventListener("click", (e) => {
    e.stopPropagation();
    if (root) return closeMenu();
    const r = button.getBoundingClientRect();
    openMenu(r.right, r.bottom + 2, { focusFirst: e.detail === 0 });
  });
  document.body.append(button);

  const message = makeDialog("vm-message", "alertdialog", "VELMORA",
    '<p id="vm-message-text"></p><button type="button" data-do="cancel">Aceptar</button>', { cancel: closeMessage }, closeMessage);
  message.setAttribute("aria-describedby", "vm-message-text");

  const status = document.createElement("div");
  status.id = "vm-status";
  status.setAttribute("role", "status");
  status.hidden = true;

  const chosenData = () => saveData(data.querySelector("input:checked").value);
  const data = makeDialog("vm-data", "dialog", "Exportar datos",
    '<label><input type="radio" name="vm-data-kind" value="program" checked> Datos CSV (*.csv)</label>' +
    '<label><input type="radio" name="vm-data-kind" value="spreadsheet"> CSV para hoja de cálculo (*.csv)</label>' +
    '<div class="vm-buttons"><button type="button" data-do="save">Guardar</button><button type="button" data-do="cancel">Cancelar</button></div>',
    { save: chosenData, cancel: () => closeDialog(data) }, chosenData);

  const picker = document.createElement("input");
  picker.id = "vm-open";
  picker.type = "file";
  picker.accept = ".velmora,application/x-velmora";
  picker.hidden = true;
  picker.addEventListener("change", () => { if (picker.files.length === 1) openSetupFile(picker.files[0]); });

  const sheet = makeDialog("vm-print", "dialog", "Exportar para imprimir",
    '<header><span class="vm-title">VELMORA</span><span class="vm-date"></span></header>' +
    '<img alt="Gráfico"><p class="vm-formula"></p><p class="vm-legend"></p>' +
    '<div class="vm-buttons"><button type="button" data-do="print">Imprimir…</button><button type="button" data-do="cancel">Cerrar</button></div>',
    { print: () => window.print(), cancel: () => closeDialog(sheet) });

  document.body.append(message, status, data, picker, sheet);

  // Keys: the message and the menu first, then the shortcuts and F10.
  document.addEventListener("keydown", (e) => {
    if (!current.form?.win.isConnected) return;
    if (!document.getElementById("vm-message").hidden || !data.hidden || !sheet.hidden) return;
    if (shortcutKey(e)) return;
    if (e.key === "F10" && !e.ctrlKey && !e.altKey && !e.metaKey) {
      e.preventDefault();
      e.stopPropagation();
      if (root) return closeMenu();
      const r = current.form.canvas.getBoundingClientRect();
      openMenu(r.left, r.top);
      return;
    }
    if (root) { menuKey(e); e.stopPropagation(); }
  }, true);
  document.addEventListener("pointerdown", (e) => {
    if (root && !root.contains(e.target) && e.target !== button && !button.contains(e.target)) closeMenu(false);
  }, true);
  window.addEventListener("resize", placeAtOriginalSize);
  document.addEventListener("fullscreenchange", () => { atOriginalSize = false; window.dispatchEvent(new Event("resize")); });

  // A set-up file dropped anywhere on the page; only one file, as on the desktop.
  document.addEventListener("dragover", (e) => {
    if (e.dataTransfer?.types.includes("Files")) { e.preventDefault(); e.dataTransfer.dropEffect = "copy"; }
  });
  document.addEventListener("drop", (e) => {
    if (!e.dataTransfer?.types.includes("Files")) return;
    e.preventDefault();
    if (e.dataTransfer.files.length === 1 && current.form?.win.isConnected) openSetupFile(e.dataTransfer.files[0]);
  });
  window.addEventListener("hashchange", () => { if (location.hash.length > 1) openLink(location.href, false); });
}

// The plot's own ways in: a right click, and a long press of a finger.
function wirePlot(canvas) {
  canvas.title = "Clic derecho, F10 o una pulsación larga: menú del gráfico, con escuchar la suma, ejemplos, " +
    "copiar el gráfico, la fórmula o un enlace, exportar el gráfico, los datos o una hoja para imprimir, " +
    "y abrir o guardar ajustes";
  canvas.addEventListener("contextmenu", (e) => {
    e.preventDefault();
    openMenu(e.clientX, e.clientY);
  });
  let press = null;
  const cancel = () => { clearTimeout(press?.timer); press = null; };
  canvas.addEventListener("pointerdown", (e) => {
    if (e.pointerType !== "touch") return;
    cancel();
    press = { x: e.clientX, y: e.clientY, id: e.pointerId };
    press.timer = setTimeout(() => { const p = press; press = null; openMenu(p.x, p.y); }, LONG_PRESS_MS);
  });
  canvas.addEventListener("pointermove", (e) => {
    if (press && e.pointerId === press.id && Math.hypot(e.clientX - press.x, e.clientY - press.y) > LONG_PRESS_SLOP_PX) cancel();
  });
  canvas.addEventListener("pointerup", cancel);
  canvas.addEventListener("pointercancel", cancel);
}

let firstWindow = true;

export function installMenu(form, core) {
  if (!current.tools) {
    current.tools = fileTools(core);
    current.core = core;
    makeOnce();
  }
  current.form = form;
  wirePlot(form.canvas);
  // The page opened from a link draws its set-up; later windows start bare.
  if (firstWindow && location.hash.length > 1) openLink(location.href, true);
  firstWindow = false;
}

// For the tests and the README: the items with both shortcuts, in order.
export function menuTable() {
  return menuItems().flatMap((i) => (i?.submenu ? i.submenu.map((s) => ({ ...s, parent: i.caption })) : [i]))
    .filter(Boolean).map((i) => ({ caption: i.caption, parent: i.parent ?? "", desktop: i.desktop, web: i.web.label }));
}
