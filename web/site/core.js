// The core compiled to WebAssembly: the layout table, the plot's surface and
// the boxes' rules. Strings cross as UTF-8 in the module's own memory.
import VelmoraCore from "./velmora-core.js";

const encoder = new TextEncoder();

export async function loadCore() {
  const [m, stampsText] = await Promise.all([
    VelmoraCore(),
    fetch("stamps.json").then((r) => r.text()),
  ]);

  function withBytes(text, fn) {
    const bytes = encoder.encode(text);
    const p = m._vm_alloc(Math.max(bytes.length, 1));
    m.HEAPU8.set(bytes, p);
    try { return fn(p, bytes.length); } finally { m._vm_free(p); }
  }

  if (!withBytes(stampsText, (p, n) => m._vm_load_stamps(p, n)))
    throw new Error("stamps.json does not read");

  const layout = JSON.parse(m.UTF8ToString(m._vm_layout_json()));
  const values = m._vm_alloc(13 * 4);
  const pixelCount = layout.plotWidth * layout.plotHeight * 4;

  return {
    module: m,
    layout,
    grid: () => m._vm_grid(),
    erase: () => m._vm_erase(),
    harmonic: (k) => m._vm_harmonic(k),
    // setup: { scale, amplitude: [6], phase: [6] }
    sum(setup) {
      const v = [setup.scale, ...setup.amplitude, ...setup.phase];
      m.HEAP32.set(v, values >> 2);
      m._vm_sum(values);
    },
    // A view of the module's memory, valid until the next call into it.
    pixels: () => new Uint8ClampedArray(m.HEAPU8.buffer, m._vm_pixels(), pixelCount),
    readValue: (text, fallback) => withBytes(text, (p, n) => m._vm_read_value(p, n, fallback)),
    acceptsTyped: (codePoint, separator) => m._vm_accepts_typed(codePoint, separator) === 1,
    clamp: (v, min, max) => m._vm_clamp(v, min, max),
    step: (v, direction, increment, min, max) => m._vm_step(v, direction, increment, min, max),
  };
}
