// The core compiled to WebAssembly: the layout table, the plot's surface and
// the boxes' rules. Strings cross as UTF-8 in the module's own memory.
import VelmoraCore from "./velmora-core.js";

const encoder = new TextEncoder();

// The module instantiated from the compilation the page started at once;
// compiled here from the bytes when a server gives .wasm another type, which
// streaming refuses.
function instantiate() {
  const url = new URL("velmora-core.wasm", import.meta.url);
  const compiled = (globalThis.velmoraWasm ?? Promise.reject(new Error("not started")))
    .catch(() => fetch(url).then((r) => r.arrayBuffer()).then((bytes) => WebAssembly.compile(bytes)));
  return new Promise((resolve, reject) => {
    VelmoraCore({
      instantiateWasm(imports, receive) {
        compiled.then((module) => WebAssembly.instantiate(module, imports)).then((instance) => receive(instance), reject);
        return {};
      },
    }).then(resolve, reject);
  });
}

export async function loadCore() {
  const [m, stamps] = await Promise.all([
    instantiate(),
    fetch("stamps.bin").then((r) => r.arrayBuffer()),
  ]);

  // The bytes, or a text's UTF-8, in the module's memory for the call.
  function withBytes(data, fn) {
    const bytes = typeof data === "string" ? encoder.encode(data) : new Uint8Array(data);
    const p = m._vm_alloc(Math.max(bytes.length, 1));
    m.HEAPU8.set(bytes, p);
    try { return fn(p, bytes.length); } finally { m._vm_free(p); }
  }

  if (!withBytes(stamps, (p, n) => m._vm_load_stamps(p, n)))
    throw new Error("stamps.bin does not read");

  const layout = JSON.parse(m.UTF8ToString(m._vm_layout_json()));
  const values = m._vm_alloc(13 * 4);
  const pixelCount = layout.plotWidth * layout.plotHeight * 4;
  let image = null;

  function setupValues(setup) {
    m.HEAP32.set([setup.scale, ...setup.amplitude, ...setup.phase], values >> 2);
    return values;
  }

  return {
    module: m,
    layout,
    erase: () => m._vm_erase(),
    harmonic: (k) => m._vm_harmonic(k),
    // setup: { scale, amplitude: [6], phase: [6] }
    sum(setup) {
      m._vm_sum(setupValues(setup));
    },
    // The plot's description in the core's words, for its content flags
    // (describe::PlotContent) and, for a sum, its set-up (else null).
    describe: (content, setup) => m.UTF8ToString(m._vm_plot_description(content, setup ? setupValues(setup) : 0)),
    // The plot as ImageData over the module's memory: the core keeps its
    // pixels in the canvas's byte order, so nothing is copied or converted.
    // Made again only when the memory has grown.
    image() {
      if (image?.data.buffer !== m.HEAPU8.buffer)
        image = new ImageData(this.pixels(), layout.plotWidth, layout.plotHeight);
      return image;
    },
    // The plot's RGBA bytes: a view of the module's memory, valid until the
    // memory grows.
    pixels: () => new Uint8ClampedArray(m.HEAPU8.buffer, m._vm_pixels(), pixelCount),
    readValue: (text, fallback) => withBytes(text, (p, n) => m._vm_read_value(p, n, fallback)),
    acceptsTyped: (codePoint, separator) => m._vm_accepts_typed(codePoint, separator) === 1,
    clamp: (v, min, max) => m._vm_clamp(v, min, max),
    step: (v, direction, increment, min, max) => m._vm_step(v, direction, increment, min, max),
  };
}
