// "Escuchar la suma": the sum played at 220 Hz by the core's own sound
// generator, running in an audio worklet. The page posts each set-up to it
// after the sum is drawn and goes on; the worklet fades to it over 20 ms at
// its next block. The sound starts only on the item, as browsers ask for a
// gesture, and fades out when the item is taken again or the window closes.
//
// Each start and stop is told on the document as a "velmora-sound" event
// with { playing }, so that a menu can tick its item; once the first sample
// is out, with heardAt, and after each change of the set-up, with changedAt:
// when the sound reaches the output, in the page's performance time.

let context = null;
let bytes = null;
let voice = null;        // { form, node } from the start to the stop; node once made
const hooked = new WeakSet();

function tell(detail) {
  document.dispatchEvent(new CustomEvent("velmora-sound", { detail }));
}

// The worklet's module and the generator's bytes, fetched once; a failed
// fetch is tried again on the next start.
function ready() {
  bytes ??= Promise.all([
    context.audioWorklet.addModule("sound-worklet.js"),
    fetch("velmora-sound.wasm").then((r) => {
      if (!r.ok) throw new Error(`velmora-sound.wasm: ${r.status}`);
      return r.arrayBuffer();
    }),
  ]).then(([, b]) => b, (e) => { bytes = null; throw e; });
  return bytes;
}

// The first audio context of a browser session can take some 70 ms to open
// its output, blocking the page; later ones, and a resume, take a few. So
// the page's first gesture, whatever it is (a menu opening, a key in a box),
// has it opened suspended once that gesture's frame is out, and the worklet
// loaded, and the item itself only resumes it.
function warmUpWhenIdle() {
  if (window.requestIdleCallback) requestIdleCallback(warmUp, { timeout: 500 });
  else setTimeout(warmUp, 50);
}

function warmUp() {
  if (context) return;
  context = new AudioContext({ latencyHint: "interactive" });
  context.suspend();
  ready().catch(() => {});
}

function hook(form) {
  if (hooked.has(form)) return;
  hooked.add(form);
  form.onSum.push((setup) => {
    if (voice?.form === form) voice.node?.port.postMessage({ setup });
  });
  // Salir ends the window: its sound fades out with it.
  const close = form.onClose;
  form.onClose = () => {
    if (voice?.form === form) stop();
    close?.();
  };
}

function stop() {
  const v = voice;
  voice = null;
  v.stopped = true;
  v.node?.port.postMessage({ stop: true });
  tell({ playing: false });
}

// A time of the context as the page's clock has it at the output. The
// output's timestamp comes only once the output runs; until then, or where
// it never comes, the latencies the context states stand in for it.
async function atOutput(time) {
  for (let i = 0; i < 20; ++i) {
    const t = context.getOutputTimestamp();
    if (t.performanceTime > 0) return t.performanceTime + (time - t.contextTime) * 1000;
    await new Promise((r) => setTimeout(r, 10));
  }
  return performance.now() + (time - context.currentTime + context.baseLatency + (context.outputLatency ?? 0)) * 1000;
}

async function start(form) {
  const v = { form, node: null, stopped: false };
  voice = v;
  warmUp();
  // Within the gesture, before anything is awaited.
  const resumed = context.resume();
  const b = await ready();
  await resumed;
  // Taken again while it was loading.
  if (v.stopped) return false;
  const node = new AudioWorkletNode(context, "velmora-sound", {
    numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [1],
    processorOptions: { bytes: b, setup: form.readSetup() },
  });
  node.port.onmessage = async (e) => {
    if (voice === v && e.data.heard !== undefined) tell({ playing: true, heardAt: await atOutput(e.data.heard) });
    else if (voice === v && e.data.took !== undefined) tell({ playing: true, changedAt: await atOutput(e.data.took) });
    else if (e.data.quiet) {
      node.disconnect();
      node.port.close();
    }
  };
  node.connect(context.destination);
  v.node = node;
  tell({ playing: true });
  return true;
}

// The window's part: its changes reach the sound, Salir stops it, and the
// page's first gesture readies the output.
export function prepareSound(form) {
  hook(form);
  for (const type of ["pointerdown", "keydown"])
    document.addEventListener(type, warmUpWhenIdle, { capture: true, once: true });
}

// Starts the sum's sound, or fades it out if it is playing; true when it is
// now playing. Rejects with a message for the user when the browser gives
// no sound.
export async function toggleSound(form, core) {
  hook(form);
  if (voice) {
    const mine = voice.form === form;
    stop();
    if (mine) return false;
  }
  try {
    return await start(form);
  } catch (e) {
    if (voice?.form === form) voice = null;
    tell({ playing: false });
    throw new Error(`No se puede reproducir el sonido: ${e.message}.`);
  }
}
