// The browser build in Debian's Chromium (headless, touch emulation, software WebGL 2): it loads
// without console errors, the loading bar leads into the level, a tap on start shows the play panel,
// a held finger moves the runner, a drag and release throws the ball, and the preferences outlive a
// reload. Needs `scripts/build-web` first; without Chromium or the build the test fails, it never
// skips. Run: node --test tests/web/
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { launch, phonePage } from './support.mjs';

let game, browser, page, touch, url, problems;

// Interface-canvas point (y up) to CSS pixels of the page: the picture fills the whole canvas.
async function cssPoint(x, y) {
  return page.evaluate(([x, y]) => {
    const box = document.getElementById('canvas').getBoundingClientRect(), screen = window.runtoss.screen();
    return {
      x: box.left + ((x * screen.scale) / screen.width) * box.width,
      y: box.top + (1 - (y * screen.scale) / screen.height) * box.height,
    };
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
  game = await launch();
  ({ browser, url } = game);
  let context;
  ({ context, page, problems } = await phonePage(browser));
  touch = await context.newCDPSession(page);
});

after(async () => {
  await game?.close();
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

// The picture fills a phone's screen held either way: the canvas covers the whole viewport, the game's
// screen is the canvas, and the pixels at the middle of each edge are drawn (a letterbox bar is black).
for (const viewport of [{ width: 390, height: 844 }, { width: 844, height: 390 }]) {
  test(`the picture fills a ${viewport.width} x ${viewport.height} viewport`, async () => {
    const context = await browser.newContext({ viewport, hasTouch: true, isMobile: true, deviceScaleFactor: 2 });
    const phone = await context.newPage();
    try {
      await phone.goto(url);
      await phone.waitForFunction(() => window.Module && Module.calledRun && window.runtoss.frames() > 2, undefined, {
        timeout: 60000,
        polling: 100,
      });
      const seen = await phone.evaluate(
        () =>
          new Promise((resolve) =>
            requestAnimationFrame(() => {
              // After the game's own frame callback: the picture of this frame is in the canvas.
              const gl = document.getElementById('canvas'), box = gl.getBoundingClientRect();
              const copy = document.createElement('canvas');
              copy.width = gl.width;
              copy.height = gl.height;
              const ctx = copy.getContext('2d');
              ctx.drawImage(gl, 0, 0);
              const at = (x, y) => Array.from(ctx.getImageData(x, y, 1, 1).data.slice(0, 3));
              const w = gl.width, h = gl.height;
              resolve({
                box: [box.left, box.top, box.width, box.height],
                pixels: [gl.width, gl.height],
                screen: window.runtoss.screen(),
                edges: [at(1, h >> 1), at(w - 2, h >> 1), at(w >> 1, 1), at(w >> 1, h - 2)],
              });
            })
          )
      );
      assert.deepEqual(seen.box, [0, 0, viewport.width, viewport.height]);
      assert.deepEqual(seen.pixels, [viewport.width * 2, viewport.height * 2]);
      assert.equal(seen.screen.width, viewport.width * 2);
      assert.equal(seen.screen.height, viewport.height * 2);
      for (const rgb of seen.edges) assert.ok(rgb.some((v) => v > 8), `a black edge: ${JSON.stringify(seen.edges)}`);
    } finally {
      await context.close();
    }
  });
}

test('the preferences are still there after a reload', async () => {
  assert.equal(await run('pref int BrowserTest 41'), '');
  await page.reload();
  await waitFor(() => window.Module && Module.calledRun && window.runtoss.frames() > 0);
  const prefs = (await dump('prefs')).prefs;
  assert.deepEqual(prefs.BrowserTest, { type: 'int', value: 41 });
  assert.deepEqual(problems, []);
});
