// The audio thread's side of "Escuchar la suma": the core's own mixer,
// compiled to a module of its own, renders every block at the context's
// rate. Set-ups and the stop come in as messages and are taken at the next
// block; nothing here waits on the page, and the page never waits on this.
class VelmoraSound extends AudioWorkletProcessor {
  constructor(options) {
    super();
    // Compiled here from the bytes: a module of a few tens of kilobytes, with
    // no imports.
    const core = new WebAssembly.Instance(new WebAssembly.Module(options.processorOptions.bytes), {}).exports;
    core._initialize();
    core.vs_start(Math.round(sampleRate));
    this.core = core;
    this.values = new Int32Array(core.memory.buffer, core.vs_values(), 13);
    // The generator writes each block to one place in its memory; the view
    // is made again only when the block's length changes.
    this.blockAt = core.vs_render(0);
    this.block = new Float32Array(0);
    this.stopping = false;
    this.heard = false;
    this.port.onmessage = (e) => this.take(e.data);
    // The set-up to start on comes with the node, so that the first block plays it.
    if (options.processorOptions.setup) this.take({ setup: options.processorOptions.setup });
  }

  take(message) {
    if (message.setup) {
      const s = message.setup;
      this.values.set([s.scale, ...s.amplitude, ...s.phase]);
      this.core.vs_play();
      this.stopping = false;
      // When the fade to it starts out, in the context's time.
      this.port.postMessage({ took: currentTime });
    } else if (message.stop) {
      this.core.vs_silence();
      this.stopping = true;
    }
  }

  process(inputs, outputs) {
    const out = outputs[0][0];
    const n = out.length;
    if (this.block.length !== n) this.block = new Float32Array(this.core.memory.buffer, this.blockAt, n);
    this.core.vs_render(n);
    out.set(this.block);
    if (!this.heard) {
      const at = out.findIndex((x) => x !== 0);
      if (at >= 0) {
        // When the first sound leaves, in the context's time.
        this.port.postMessage({ heard: currentTime + at / sampleRate });
        this.heard = true;
      }
    }
    if (this.stopping && this.core.vs_quiet()) {
      this.port.postMessage({ quiet: true });
      return false;
    }
    return true;
  }
}

registerProcessor("velmora-sound", VelmoraSound);
