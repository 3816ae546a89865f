// "Escuchar la suma" in headless Chromium: the audio worklet rendered through
// an OfflineAudioContext against the desktop's WAV export sample for sample,
// its crossfades and fades, the context's own rate, and through the realtime
// context the time from the item to the first sound and from a typed change
// to its sound.
//   SITE=<site dir> VELMORA=<build>/src/velmora node --experimental-websocket --test web/tests/sound.test.mjs
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { join } from "node:path";
import { setTimeout as sleep } from "node:timers/promises";
import { openSite, desktopExport } from "./harness.mjs";

const SITE = process.env.SITE ?? "build/web/site";
const VELMORA = process.env.VELMORA ?? "build/src/velmora";
const RATE = 48000;
// 20 ms, the mixer's fade; 10 ms, the WAV file's own fade at each end.
const FADE = RATE / 50, WAV_FADE = 480;
const STEP = 1 / 32767;

const SQUARE = { scale: 100, amplitude: [0, 33, 0, 20, 0, 14], phase: [0, 0, 0, 0, 0, 0] };
const SAW_WITH_PHASES = { scale: 60, amplitude: [50, 33, 25, 20, 17, 14], phase: [90, -179, 180, 33, -1, 45] };
const CLIPPED = { scale: 100, amplitude: [100, 100, 100, 100, 100, 100], phase: [0, 0, 0, 0, 0, 0] };
const QUIET = { scale: 10, amplitude: [0, 0, 0, 0, 0, 0], phase: [0, 0, 0, 0, 0, 0] };

let session, page, tmp;

before(async () => {
  session = await openSite(SITE, "sound");
  ({ page, tmp } = session);
  await page.open();
});

after(() => session?.stop());

// The desktop's WAV of a set-up, as 16-bit samples.
function desktopWav(s, tag, seconds = 1) {
  const args = ["--scale", String(s.scale), "--seconds", String(seconds)];
  s.amplitude.forEach((a, i) => args.push("--harmonic", `${i + 2}=${a},${s.phase[i]}`));
  const bytes = desktopExport(VELMORA, args, join(tmp, `${tag}.wav`));
  assert.equal(bytes.readUInt32LE(24), RATE);
  return new Int16Array(bytes.buffer.slice(bytes.byteOffset + 44, bytes.byteOffset + bytes.length));
}

// The worklet, as the page loads it, rendered offline: starting on a set-up,
// then each message posted at its time (the context suspended there).
async function renderOffline({ setup, messages = [], seconds = 1, rate = RATE }) {
  const b64 = await page.eval(`(async () => {
    const ctx = new OfflineAudioContext(1, ${rate * seconds}, ${rate});
    await ctx.audioWorklet.addModule("sound-worklet.js");
    const bytes = await (await fetch("velmora-sound.wasm")).arrayBuffer();
    const node = new AudioWorkletNode(ctx, "velmora-sound", { numberOfInputs: 0, numberOfOutputs: 1,
      outputChannelCount: [1], processorOptions: { bytes, setup: ${JSON.stringify(setup)} } });
    node.connect(ctx.destination);
    for (const [at, message] of ${JSON.stringify(messages.map((m) => [m.at, m.message]))})
      ctx.suspend(at).then(() => { node.port.postMessage(message); ctx.resume(); });
    const x = (await ctx.startRendering()).getChannelData(0);
    const u = new Uint8Array(x.buffer, x.byteOffset, x.byteLength);
    let s = "";
    for (let i = 0; i < u.length; i += 0x8000) s += String.fromCharCode.apply(null, u.subarray(i, i + 0x8000));
    return btoa(s);
  })()`);
  const raw = Buffer.from(b64, "base64");
  return new Float32Array(raw.buffer, raw.byteOffset, raw.length / 4);
}

// The sample as the WAV writer rounds it: lrint, ties to even.
function toInt16(x) {
  const v = x * 32767, r = Math.round(v);
  return r - v === 0.5 && r % 2 !== 0 ? r - 1 : r;
}

// Samples from..to against the WAV: how many differ, and by at most how many steps.
function againstWav(x, wav, from, to) {
  let differing = 0, most = 0;
  for (let n = from; n < to; ++n) {
    const d = Math.abs(toInt16(x[n]) - wav[n]);
    if (d) { ++differing; most = Math.max(most, d); }
  }
  return { differing, most };
}

function largestStep(x, from = 1, to = x.length) {
  let step = 0;
  for (let n = Math.max(from, 1); n < to; ++n) step = Math.max(step, Math.abs(x[n] - x[n - 1]));
  return step;
}

test("the worklet's samples equal the desktop's WAV, set-up by set-up", async (t) => {
  for (const [tag, setup] of [["square", SQUARE], ["every harmonic with phases", SAW_WITH_PHASES],
    ["clipped at the plot's edge", CLIPPED], ["scale 10", QUIET]]) {
    await t.test(tag, async () => {
      const x = await renderOffline({ setup, seconds: 2 });
      const wav = desktopWav(setup, tag.replace(/\W/g, "-"), 2);
      // Past the worklet's fade in and short of the WAV's fade out, where
      // both play the waveform itself.
      const { differing, most } = againstWav(x, wav, FADE, 2 * RATE - WAV_FADE);
      t.diagnostic(`${2 * RATE - WAV_FADE - FADE} samples, ${differing} differ from the WAV (at most ${most} steps)`);
      assert.ok(most <= 1, `${differing} samples differ, by up to ${most} 16-bit steps`);
      assert.ok(x.some((v) => Math.abs(v) > 0.01), "sound at all");
      // The fade in grows under the waveform from silence: a second on, the
      // angle is the same and the waveform plays whole.
      for (let n = 0; n < FADE; ++n)
        assert.ok(Math.abs(x[n]) <= ((n + 1) / FADE) * Math.abs(x[n + RATE]) + 1e-7, `fade in at ${n}`);
      assert.equal(x[FADE - 1], x[FADE - 1 + RATE]);
    });
  }
});

test("a change crossfades over 20 ms without a step, and the stop fades to silence", async (t) => {
  const changeAt = 0.25, stopAt = 0.6;
  const x = await renderOffline({ setup: SQUARE, messages: [
    { at: changeAt, message: { setup: SAW_WITH_PHASES } }, { at: stopAt, message: { stop: true } }] });
  const a = desktopWav(SQUARE, "change-from"), b = desktopWav(SAW_WITH_PHASES, "change-to");
  // Where the sound leaves the first waveform: the message is taken at a
  // block after the context resumes.
  let left = changeAt * RATE;
  while (left < x.length && toInt16(x[left]) === a[left]) ++left;
  t.diagnostic(`the change was taken ${((left - changeAt * RATE) / RATE * 1000).toFixed(1)} ms after it was posted`);
  assert.ok(left < stopAt * RATE, "the change is heard before the stop");
  assert.deepEqual(againstWav(x, a, FADE, left), { differing: 0, most: 0 });
  // The angle runs on: after the fade the new waveform plays where the
  // desktop's plays it at the same sample.
  const settled = left + FADE;
  let quietFrom = stopAt * RATE;
  while (quietFrom < x.length && toInt16(x[quietFrom]) === b[quietFrom]) ++quietFrom;
  assert.ok(quietFrom - settled > RATE / 10, "the new waveform plays on until the stop");
  assert.ok(quietFrom < x.length - 2 * FADE, "the stop is heard");
  assert.deepEqual(againstWav(x, b, settled, quietFrom), { differing: 0, most: 0 });
  // No step in the fade beyond the waveforms' own and the fade's slope.
  const bound = Math.max(largestStep(x, FADE, left), largestStep(x, settled, quietFrom)) + 1 / FADE + 2 * STEP;
  const fadeStep = largestStep(x, left - 1, settled + 1);
  t.diagnostic(`largest step in the crossfade ${fadeStep.toFixed(5)}, the waveforms' own and the fade's slope ${bound.toFixed(5)}`);
  assert.ok(fadeStep <= bound);
  // The stop: down to silence within 20 ms, without a step, and silent after.
  const stopStep = largestStep(x, quietFrom - 1, quietFrom + FADE);
  assert.ok(stopStep <= bound, `step ${stopStep} in the stop`);
  for (let n = quietFrom + FADE; n < x.length; ++n) assert.equal(x[n], 0, `silence at ${n}`);
});

test("the worklet plays at the context's own rate", async (t) => {
  for (const rate of [44100, 22050]) {
    await t.test(`${rate} Hz`, async () => {
      const x = await renderOffline({ setup: { ...QUIET, scale: 100 }, rate });
      // The fundamental alone at scale 100: 290 pixels of the 300 of half
      // the plot's height, at half of full scale.
      const peak = 0.5 * 290 / 300;
      let most = 0;
      for (let n = rate / 50; n < rate; ++n)
        most = Math.max(most, Math.abs(x[n] - peak * Math.sin((2 * Math.PI * 220 * n) / rate)));
      assert.ok(most < 1e-6, `off the 220 Hz sine by ${most}`);
    });
  }
});

// The menu's own item, chosen with real clicks: its button opens the menu,
// then the item. The test listens for the sound's announcements and for
// the item's click, as the page takes it.
async function soundItem() {
  await page.reload();
  await page.eval(`(() => {
    window.__sound = [];
    document.addEventListener("velmora-sound", (e) => {
      window.__sound.push({ ...e.detail, now: performance.now() });
      window.__playing = e.detail.playing;
    });
    // A typed change, when the box takes it.
    window.__typed = [];
    document.addEventListener("input", (e) => window.__typed.push(e.timeStamp), true);
    document.addEventListener("click", (e) => {
      if (e.target.closest?.("[data-item=sound]")) window.__clickAt = e.timeStamp;
    }, true);
    return true;
  })()`);
}

async function chooseSoundItem() {
  await page.click("#vm-menu-button");
  await page.cdp.waitFor("!!document.querySelector('#vm-menu [data-item=sound]')?.getClientRects().length");
  await page.click("#vm-menu [data-item=sound]");
}

test("the item starts the sound within 100 ms, a change follows within 100 ms, and Salir stops it", async (t) => {
  await soundItem();
  // As a menu's opening is, a gesture before the item.
  await page.click(".window canvas");
  await sleep(300);
  await chooseSoundItem();
  await page.cdp.waitFor("window.__sound.some((e) => e.heardAt !== undefined)");
  const { clickAt, heardAt, state } = await page.eval(`({ clickAt: window.__clickAt, state: window.__playing,
    heardAt: window.__sound.find((e) => e.heardAt !== undefined).heardAt })`);
  assert.equal(state, true);
  const firstSound = heardAt - clickAt;
  t.diagnostic(`first sound at the output ${firstSound.toFixed(1)} ms after the click`);
  assert.ok(firstSound > 0 && firstSound < 100, `${firstSound} ms`);

  const before = await page.canvasPixels();
  await page.typeInto("SpEd3A", "80");
  // The start's set-up, then one for each typed key.
  await page.cdp.waitFor("window.__sound.filter((e) => e.changedAt !== undefined).length === 1 + window.__typed.length");
  const { typed, changed } = await page.eval(`({ typed: window.__typed,
    changed: window.__sound.filter((e) => e.changedAt !== undefined).slice(1).map((e) => e.changedAt) })`);
  assert.equal(typed.length, 2);
  for (let i = 0; i < typed.length; ++i) {
    const change = changed[i] - typed[i];
    t.diagnostic(`a typed key reaches the output ${change.toFixed(1)} ms after it`);
    assert.ok(change > 0 && change < 100, `${change} ms`);
  }
  assert.notDeepEqual(await page.canvasPixels(), before, "the plot drew the change as well");

  await page.click("[data-name=BtSale]");
  await page.cdp.waitFor("window.__sound.at(-1).playing === false");
  assert.equal(await page.eval("document.getElementById('ended').hidden"), false);
});

test("the item again fades the sound out", async () => {
  await page.click("#restart");
  await page.cdp.waitFor("!!document.querySelector('.window')");
  await chooseSoundItem();
  await page.cdp.waitFor("window.__playing === true");
  await chooseSoundItem();
  await page.cdp.waitFor("window.__playing === false");
  assert.equal(await page.eval("window.__sound.at(-1).playing"), false);
});
