// What a frame costs to put on the screen in headless Chromium with software WebGL (SwiftShader) at a
// phone's profile, 390 x 844 CSS pixels at 3 device pixels each (a 1170 x 2532 canvas): the game's
// frames during a run and during a throw against a page that only clears a canvas of the same size
// and kind each frame. The browser is let run frames as fast as it can, so the time between frames
// is what one costs. Also counted per frame: game steps, WebGL calls (and the busiest by name),
// uniform location look-ups, uniform sets and buffer uploads, and the share of the frame spent in the
// page's script (the game's steps and its drawing calls). Run after scripts/build-web:
//   node web/measure-frame.mjs [BUILD_DIR] [SECONDS] [DENSITY]
// DENSITY (device pixels to a CSS pixel, 3 unless given) compares other screens.
//
// The page's WebGL calls only queue work: SwiftShader draws it later on threads of its own, and the
// page can run seconds of frames ahead of the pictures being drawn (the queue is emptied when the
// browser's compositor reads its output back). Counting frames over a plain stretch of time measured
// how fast frames were queued, or how long the page waited for an earlier stretch's backlog. So each
// window starts and ends with a 1-pixel read of the canvas, which returns only once every frame before
// it has been drawn: the window holds exactly the frames it counts, drawn in full. A window whose page
// stood still for most of it (one gap between frames longer than half the window: the machine was
// busy elsewhere, or the browser was waiting out something else) says so and is measured again.
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { loadavg } from 'node:os';
import { fileURLToPath } from 'node:url';
import { startServer } from './serve.mjs';

const here = fileURLToPath(new URL('.', import.meta.url));
const out = process.argv[2] || `${here}../build/web/out`;
const seconds = Number(process.argv[3] || 3);
const density = Number(process.argv[4] || 3); // device pixels to a CSS pixel
const { chromium } = await import(`${here}node_modules/playwright-core/index.mjs`);

// Installed before any page script: counts the WebGL calls, times each animation frame's callbacks,
// so a frame's own script time can be told from the rest of its cost, and reads a pixel back after
// the frame that window.__measure.drain names.
function instrument() {
  const counts = { lookups: 0, uniforms: 0, uploads: 0, calls: 0, frames: 0, script: 0, longest: 0, byName: {} };
  window.__measure = counts;
  const proto = WebGL2RenderingContext.prototype;
  const count = (name, key) => {
    const original = proto[name];
    proto[name] = function (...args) {
      ++counts[key];
      return original.apply(this, args);
    };
  };
  for (const name of Object.getOwnPropertyNames(proto)) {
    if (typeof Object.getOwnPropertyDescriptor(proto, name).value !== 'function') continue;
    const original = proto[name];
    proto[name] = function (...args) {
      ++counts.calls;
      counts.byName[name] = (counts.byName[name] || 0) + 1;
      return original.apply(this, args);
    };
  }
  count('getUniformLocation', 'lookups');
  for (const name of Object.getOwnPropertyNames(proto))
    if (/^uniform(\d|Matrix)/.test(name)) count(name, 'uniforms');
  count('bufferData', 'uploads');
  count('bufferSubData', 'uploads');
  const raf = window.requestAnimationFrame.bind(window);
  let last = 0;
  window.requestAnimationFrame = (callback) =>
    raf((now) => {
      const start = performance.now();
      if (last) counts.longest = Math.max(counts.longest, start - last);
      last = start;
      callback(now);
      counts.script += performance.now() - start;
      ++counts.frames;
      if (!counts.drain) return;
      // Not counted as the page's own: it is the measurement's.
      const gl = document.getElementById('canvas').getContext('webgl2');
      gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array(4));
      const drained = counts.drain;
      counts.drain = null;
      last = performance.now();
      drained({ ...counts, byName: { ...counts.byName }, at: last });
      counts.longest = 0;
    });
}

// The same canvas as the game's page, cleared to a new colour every frame and nothing else. Like the
// game's, it is multisampled only up to two device pixels a CSS pixel (src/host/main_web.cpp).
const clearOnly = `<!doctype html><meta name="viewport" content="width=device-width, initial-scale=1">
<style>html, body { margin: 0; height: 100%; overflow: hidden; background: #000; }
canvas { position: fixed; inset: 0; width: 100vw; height: 100vh; display: block; }</style>
<canvas id="canvas"></canvas><script>
const canvas = document.getElementById('canvas');
canvas.width = Math.round(canvas.clientWidth * devicePixelRatio);
canvas.height = Math.round(canvas.clientHeight * devicePixelRatio);
const gl = canvas.getContext('webgl2', { alpha: false, depth: true, stencil: false, antialias: devicePixelRatio <= 2,
  premultipliedAlpha: true, preserveDrawingBuffer: false, powerPreference: 'high-performance' });
let n = 0;
const frame = () => {
  n = (n + 1) % 256;
  gl.clearColor(n / 255, 0.5, 0.5, 1);
  gl.clear(gl.COLOR_BUFFER_BIT | gl.DEPTH_BUFFER_BIT);
  requestAnimationFrame(frame);
};
requestAnimationFrame(frame);
</script>`;

const server = await startServer(out, 0);
const browser = await chromium.launch({
  executablePath: execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim(),
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
    '--disable-gpu-vsync', '--disable-frame-rate-limit'],
});
// The browser's GPU process (this script's chromium's): where SwiftShader draws. Its processor time over
// a window, split by frames, is the drawing's cost in processor time (SwiftShader's worker threads
// spin while they wait, so it runs above what the pictures alone need).
const findGpuProcess = () => {
  const rows = execFileSync('ps', ['-eo', 'pid=,ppid=,args='], { encoding: 'utf8' }).split('\n')
    .map((line) => line.trim().match(/^(\d+)\s+(\d+)\s+(.*)$/)).filter(Boolean);
  const ours = new Set([String(process.pid)]);
  for (let grown = true; grown;) {
    grown = false;
    for (const [, pid, ppid] of rows) if (ours.has(ppid) && !ours.has(pid)) ours.add(pid), grown = true;
  }
  const gpu = rows.find(([, pid, , args]) => ours.has(pid) && args.includes('--type=gpu-process'));
  return gpu ? gpu[1] : null;
};
let gpuProcess = null;
// Processor milliseconds the GPU process has used (0 where /proc cannot tell).
const gpuTime = () => {
  gpuProcess ||= findGpuProcess();
  try {
    const fields = readFileSync(`/proc/${gpuProcess}/stat`, 'utf8').split(') ')[1].split(' ');
    return (Number(fields[11]) + Number(fields[12])) * 10; // user + system, in ticks of 10 ms
  } catch {
    return 0;
  }
};
const context = await browser.newContext({
  viewport: { width: 390, height: 844 }, deviceScaleFactor: density, isMobile: true, hasTouch: true,
});
await context.addInitScript(instrument);
const page = await context.newPage();
const touch = await context.newCDPSession(page);
const finger = (type, x, y) =>
  touch.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }] });
const wait = (fn, arg) => page.waitForFunction(fn, arg, { timeout: 180000, polling: 100 });

// The mean time between frames and the counts per frame over the coming `seconds`, between two
// drained frames.
const measure = async () => {
  const now = async () => {
    const c = await new Promise((done) => { window.__measure.drain = done; });
    return { ...c, steps: window.runtoss && window.runtoss.steps ? window.runtoss.steps() : 0 };
  };
  const before = await page.evaluate(now);
  const gpuBefore = gpuTime();
  await page.waitForTimeout(seconds * 1000);
  const after = await page.evaluate(now);
  const gpu = gpuTime() - gpuBefore;
  const frames = after.frames - before.frames;
  const per = (key) => (after[key] - before[key]) / frames;
  const busiest = Object.keys(after.byName)
    .map((name) => [name, (after.byName[name] - (before.byName[name] || 0)) / frames])
    .filter(([, n]) => n >= 0.5).sort((a, b) => b[1] - a[1]).slice(0, 8)
    .map(([name, n]) => `${name} ${n.toFixed(0)}`).join(', ');
  const length = after.at - before.at;
  return { frames, frame: length / frames, script: per('script'), lookups: per('lookups'),
    uniforms: per('uniforms'), uploads: per('uploads'), calls: per('calls'), steps: per('steps'), busiest,
    gpu: gpu / frames,
    stalled: after.longest > length / 2, longest: after.longest, length };
};
// A busy machine slows a page at any moment: each is measured three times and the fastest kept; a
// stalled window does not count and is measured again (at most three more times).
const fastest = async (label) => {
  let best;
  for (let round = 0, stalls = 0; round < 3 && stalls <= 3; ++round) {
    const r = await measure();
    const load = loadavg()[0].toFixed(1);
    if (r.stalled) {
      console.log(`${label.padEnd(12)} stalled: the page stood still ${r.longest.toFixed(0)} ms of a ` +
        `${r.length.toFixed(0)} ms window (load ${load}); not counted, measured again`);
      --round;
      ++stalls;
      continue;
    }
    console.log(`${label.padEnd(12)} ${String(r.frames).padStart(4)} frames, ${r.frame.toFixed(1)} ms a frame ` +
      `(script ${r.script.toFixed(1)} ms, GPU process ${r.gpu.toFixed(1)} ms of processor time, ` +
      `${r.steps.toFixed(2)} game steps; load ${load}); a frame: ` +
      `${r.calls.toFixed(0)} WebGL calls, ${r.lookups.toFixed(1)} uniform look-ups, ` +
      `${r.uniforms.toFixed(1)} uniform sets, ${r.uploads.toFixed(1)} buffer uploads`);
    console.log(`${''.padEnd(12)} busiest calls a frame: ${r.busiest}`);
    if (!best || r.frame < best.frame) best = r;
  }
  if (!best) throw new Error(`${label}: every window stalled; the machine is too busy to measure`);
  return best;
};

await page.setContent(clearOnly);
await page.waitForTimeout(500);
const clear = await fastest('clear only');

await page.goto(`http://127.0.0.1:${server.address().port}/`, { timeout: 180000 });
await wait(() => window.Module && Module.calledRun && window.runtoss.frames() > 0);
await wait(() => window.runtoss.scene() === 'gLevelScene' && window.runtoss.dump('panels').panels.startScreen);
console.log(`canvas ${await page.evaluate(() => { const c = document.getElementById('canvas'); return `${c.width} x ${c.height}`; })}`);
await page.evaluate(() => window.runtoss.run('click Canvas/StartScreen/Start'));
await wait(() => window.runtoss.dump('panels').panels.playScreen);
await finger('touchStart', 195, 600);
const run = await fastest('run');
const finish = (await page.evaluate(() => window.runtoss.dump('tag Finish'))).objects.find((o) => o.path === 'Level/Finish').position;
await page.evaluate((f) => window.runtoss.run(`place Player ${f[0]} 119.6 ${f[2] + 30}`), finish);
await wait(() => window.runtoss.dump('component CharacterControl').component.allowShooting === true);
await finger('touchEnd', 0, 0);
await finger('touchStart', 195, 500);
const aim = await fastest('throw');
await finger('touchEnd', 0, 0);
for (const [label, r] of [['run', run], ['throw', aim]])
  console.log(`${label}: a frame costs ${(r.frame / clear.frame).toFixed(1)} x the clear-only page ` +
    `(${r.frame.toFixed(1)} ms against ${clear.frame.toFixed(1)} ms)`);
await browser.close();
server.close();
