// The browser build in Debian's Chromium (headless, touch emulation, software WebGL 2): it loads
// without console errors, the loading bar leads into the level, a tap on start shows the play panel,
// a held finger moves the runner, a drag and release throws the ball, and the preferences outlive a
// reload. Needs `scripts/build-web` first; without Chromium or the build the test fails, it never
// skips. Run: node --test tests/web/
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { startServer } from '../../web/serve.mjs';

const repo = fileURLToPath(new URL('../..', import.meta.url));
const out = `${repo}/build/web/out`;
const { chromium } = await import(`${repo}/web/node_modules/playwright-core/index.mjs`);

let server, browser, page, touch, url;
const problems = [];

function findChromium() {
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {}
  }
  throw new Error('Chromium is not on PATH: run scripts/setup');
}

// Reference-canvas point (1080 x 1920, y up) to CSS pixels of the letterboxed canvas.
async function cssPoint(x, y) {
  return page.evaluate(([x, y]) => {
    const box = document.getElementById('canvas').getBoundingClientRect();
    const w = Math.min(box.width, (box.height * 9) / 16), h = (w * 16) / 9;
    return { x: box.left + (box.width - w) / 2 + (x / 1080) * w, y: box.top + (box.height - h) / 2 + (1 - y / 1920) * h };
  }, [x, y]);
}

const finger = (type, p) =>
  touch.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [{ x: p.x, y: p.y, id: 1 }] });
const dump = (what) => page.evaluate((w) => window.runtoss.dump(w), what);
const run = (script) => page.evaluate((s) => window.runtoss.run(s), script);
const waitFor = (fn, arg, timeout = 60000) => page.waitForFunction(fn, arg, { timeout, polling: 100 });

async function open() {
  await page.goto(url);
  await waitFor(() => window.Module && Module.calledRun && window.runtoss.frames() > 0);
}

before(async () => {
  assert.ok(existsSync(`${out}/runtoss.wasm`), 'no browser build: run scripts/build-web');
  server = await startServer(out, 0);
  url = `http://127.0.0.1:${server.address().port}/`;
  browser = await chromium.launch({
    executablePath: findChromium(),
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'],
  });
  const context = await browser.newContext({ viewport: { width: 360, height: 640 }, hasTouch: true, isMobile: true });
  page = await context.newPage();
  page.on('console', (m) => m.type() === 'error' && problems.push(m.text()));
  page.on('pageerror', (e) => problems.push(String(e)));
  touch = await context.newCDPSession(page);
});

after(async () => {
  await browser?.close();
  server?.close();
});

test('loads without errors and the loading bar leads into the level', async () => {
  await open();
  assert.equal(await page.evaluate(() => window.runtoss.scene()), 'Loading');
  await waitFor(() => window.runtoss.dump('slider Canvas/Progress').value > 0.1);
  await waitFor(() => window.runtoss.scene() === 'gLevelScene', undefined, 90000);
  await waitFor(() => window.runtoss.dump('panels').panels.startScreen);
  assert.deepEqual(problems, []);
});

test('a question that names nothing is answered with its fault', async () => {
  assert.deepEqual(await dump('object "Nowhere"'), { error: 'no object at "Nowhere"' });
  assert.deepEqual(await dump('weather'), { error: 'unknown dump "weather"' });
  assert.equal(await run('frames 1\njump'), 'script:2: unknown command "jump"');
});

test('a tap on start shows the play panel', async () => {
  const r = await page.evaluate(() => window.runtoss.rect('Canvas/StartScreen/Start'));
  assert.ok(r, 'the start button has a rectangle');
  const p = await cssPoint(r.x + r.width / 2, r.y + r.height / 2);
  await page.touchscreen.tap(p.x, p.y);
  await waitFor(() => window.runtoss.dump('panels').panels.playScreen);
  assert.equal((await dump('panels')).panels.startScreen, false);
});

test('a held finger moves the runner', async () => {
  const before = (await dump('object Player')).object.position;
  const p = await cssPoint(540, 700);
  await finger('touchStart', p);
  await waitFor((z) => window.runtoss.dump('object Player').object.position[2] < z - 5, before[2]);
  await finger('touchEnd', p);
});

test('a drag and release throws the ball', async () => {
  // Close to the finish line, so a short run ends the run phase.
  const finish = (await dump('tag Finish')).objects.find((o) => o.path === 'Level/Finish').position;
  const player = (await dump('object Player')).object.position;
  assert.equal(await run(`place Player ${finish[0]} ${player[1]} ${finish[2] + 30}`), '');
  const start = await cssPoint(540, 700);
  await finger('touchStart', start);
  await waitFor(() => window.runtoss.dump('component CharacterControl').component.finishControl === true);
  await finger('touchEnd', start);
  const balls = (await dump('component Shooting')).component.shootingLimit;
  // The throw view comes after a short camera move; keep dragging until a release throws.
  await waitFor(() => window.runtoss.dump('component CharacterControl').component.allowShooting === true);
  const from = await cssPoint(540, 900), to = await cssPoint(540, 500);
  await finger('touchStart', from);
  for (let i = 1; i <= 10; ++i)
    await finger('touchMove', { x: from.x + ((to.x - from.x) * i) / 10, y: from.y + ((to.y - from.y) * i) / 10 });
  await finger('touchEnd', to);
  await waitFor((n) => window.runtoss.dump('component Shooting').component.shootingLimit < n, balls);
  assert.deepEqual(problems, []);
});

test('the preferences are still there after a reload', async () => {
  assert.equal(await run('pref int BrowserTest 41'), '');
  await page.reload();
  await waitFor(() => window.Module && Module.calledRun && window.runtoss.frames() > 0);
  const prefs = (await dump('prefs')).prefs;
  assert.deepEqual(prefs.BrowserTest, { type: 'int', value: 41 });
  assert.deepEqual(problems, []);
});
