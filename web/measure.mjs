// Measures the browser build in headless Chromium with software WebGL: the payload the page loads
// (each file raw, gzip and brotli, and the bytes that came over the wire from web/serve.mjs), the time
// from navigation to the first frame, to the first frame of the level and to the start panel, and
// frame times at 1080 x 1920 during a run and during a throw. Run after scripts/build-web:
// node web/measure.mjs
import { execFileSync } from 'node:child_process';
import { existsSync, readdirSync, readFileSync, statSync } from 'node:fs';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';
import { fileURLToPath } from 'node:url';
import { startServer } from './serve.mjs';

const here = fileURLToPath(new URL('.', import.meta.url));
const out = `${here}../build/web/out`;
const { chromium } = await import(`${here}node_modules/playwright-core/index.mjs`);

// The payload is what every player's browser downloads: the page, its code and content, and the
// service worker, which keeps the same files. The PNG icons are fetched only for a home screen.
let raw = 0, packed = 0, brotli = 0, icons = 0;
const column = (n, width) => String(n).padStart(width);
for (const name of readdirSync(out)) {
  if (name.endsWith('.br') || name.endsWith('.gz')) continue;
  const body = readFileSync(`${out}/${name}`);
  // What a host sends: the build's own compressed copy where it wrote one (for the code, made from
  // whichever of its packed and plain forms comes out smaller), else the file compressed here.
  const sent = (suffix, encode) =>
    existsSync(`${out}/${name}.${suffix}`) ? statSync(`${out}/${name}.${suffix}`).size : encode(body).length;
  const gz = sent('gz', (b) => gzipSync(b, { level: 9 }));
  const br = sent('br', (b) => brotliCompressSync(b, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }));
  if (name.endsWith('.png')) {
    icons += gz;
  } else {
    raw += statSync(`${out}/${name}`).size;
    packed += gz;
    brotli += br;
  }
  console.log(`${name.padEnd(22)} ${column(body.length, 9)} bytes  ${column(gz, 8)} gzip  ${column(br, 8)} brotli`);
}
console.log(`${'payload'.padEnd(22)} ${column(raw, 9)} bytes  ${column(packed, 8)} gzip  ${column(brotli, 8)} brotli`);
console.log(`${'home-screen icons'.padEnd(22)} ${column('', 9)}        ${column(icons, 8)} gzip`);

const server = await startServer(out, 0);
const browser = await chromium.launch({
  executablePath: execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim(),
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'],
});
const context = await browser.newContext({ viewport: { width: 1080, height: 1920 }, hasTouch: true });
const page = await context.newPage();
const touch = await context.newCDPSession(page);
const finger = (type, x, y) =>
  touch.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }] });
const wait = (fn, arg) => page.waitForFunction(fn, arg, { timeout: 120000, polling: 50 });

const transfers = [];
page.on('requestfinished', (request) => transfers.push(request.sizes().then((s) => s.responseBodySize + s.responseHeadersSize)));
const start = Date.now();
await page.goto(`http://127.0.0.1:${server.address().port}/`);
await wait(() => window.Module && Module.calledRun && window.runtoss.frames() > 0);
const firstFrame = Date.now() - start;
await wait(() => window.runtoss.scene() === 'gLevelScene' && window.runtoss.frames() > 0);
const levelFrame = Date.now() - start;
await wait(() => window.runtoss.dump('panels').panels.startScreen);
const playable = Date.now() - start;
const wire = (await Promise.all(transfers)).reduce((a, b) => a + b, 0);
console.log(`first frame ${firstFrame} ms after navigation; first frame of the level ${levelFrame} ms; start panel ${playable} ms`);
console.log(`${wire} bytes over the wire (${transfers.length} answers, headers included)`);

// Frame times from the browser's own frame clock over `ms` milliseconds.
const frames = (ms) =>
  page.evaluate(
    (ms) =>
      new Promise((done) => {
        const times = [];
        let last = performance.now();
        const end = last + ms;
        const step = (now) => {
          times.push(now - last);
          last = now;
          if (now < end) requestAnimationFrame(step);
          else done(times);
        };
        requestAnimationFrame(step);
      }),
    ms,
  );
const summary = (label, t) => {
  t.sort((a, b) => a - b);
  const mean = t.reduce((a, b) => a + b, 0) / t.length;
  console.log(`${label}: ${t.length} frames, mean ${mean.toFixed(1)} ms, median ${t[t.length >> 1].toFixed(1)} ms, 95th ${t[Math.floor(t.length * 0.95)].toFixed(1)} ms`);
};

const r = await page.evaluate(() => window.runtoss.rect('Canvas/StartScreen/Start'));
await finger('touchStart', r.x + r.width / 2, 1920 - (r.y + r.height / 2));
await finger('touchEnd', 0, 0);
await wait(() => window.runtoss.dump('panels').panels.playScreen);
await finger('touchStart', 540, 1200);
summary('run', await frames(3000));
const finish = (await page.evaluate(() => window.runtoss.dump('tag Finish'))).objects.find((o) => o.path === 'Level/Finish').position;
await page.evaluate((f) => window.runtoss.run(`place Player ${f[0]} 119.6 ${f[2] + 30}`), finish);
await wait(() => window.runtoss.dump('component CharacterControl').component.allowShooting === true);
await finger('touchEnd', 0, 0);
await finger('touchStart', 540, 1000);
const drag = (async () => {
  for (let i = 0; i < 60; ++i) {
    await finger('touchMove', 540, 1000 + i * 6);
    await new Promise((d) => setTimeout(d, 40));
  }
})();
summary('throw (aiming)', await frames(2500));
await drag;
await finger('touchEnd', 0, 0);
await browser.close();
server.close();
