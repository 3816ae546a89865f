// The page's files, copies and links through the core: nothing here writes
// or judges a value itself. A set-up is { scale, amplitude: [6], phase: [6] }.
const encoder = new TextEncoder();
const decoder = new TextDecoder();

export function fileTools(core) {
  const m = core.module;
  const values = m._vm_alloc(13 * 4);

  const put = (s) => m.HEAP32.set([s.scale, ...s.amplitude, ...s.phase], values >> 2);
  const taken = () => {
    const v = Array.from(m.HEAP32.subarray(values >> 2, (values >> 2) + 13));
    return { scale: v[0], amplitude: v.slice(1, 7), phase: v.slice(7, 13) };
  };
  // The bytes of the text the core just made, copied out of its memory.
  const bytesAt = (p) => m.HEAPU8.slice(p, p + m._vm_text_size());
  const made = (fn) => (s) => { put(s); return bytesAt(fn(values)); };
  const madeText = (fn) => { const bytes = made(fn); return (s) => decoder.decode(bytes(s)); };

  function reading(fn, bytes) {
    const p = m._vm_alloc(Math.max(bytes.length, 1));
    m.HEAPU8.set(bytes, p);
    try {
      if (fn(p, bytes.length, values)) return { setup: taken() };
      return { error: decoder.decode(bytesAt(m._vm_text())) };
    } finally { m._vm_free(p); }
  }

  return {
    csv: made(m._vm_csv),
    spreadsheetCsv: made(m._vm_spreadsheet_csv),
    setupFile: made(m._vm_setup_file),
    formula: madeText(m._vm_formula),
    linkFragment: madeText(m._vm_link_fragment),
    // { setup } or { error }, the reason in the desktop's words.
    readSetupFile: (bytes) => reading(m._vm_read_setup_file, bytes),
    fromLink: (text) => reading(m._vm_from_link, encoder.encode(text)),
    maxSetupFileBytes: m._vm_max_setup_file_bytes(),
    examples: JSON.parse(decoder.decode(bytesAt(m._vm_examples_json()))),
  };
}
