// The game's pace and lifecycle in the page: a held run covers the same course in the same game time
// on a 120 Hz and a 60 Hz display; a hidden page runs no game step, suspends its sound and keeps the
// progress, and a visible one goes on where it was. Run after scripts/build-web: node --test tests/web/
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { launch, phonePage, running, started, virtualDisplay, waitFor } from './support.mjs';

let session;
before(async () => {
  session = await launch();
});
after(async () => {
  await session?.close();
});

// Plays from the loading scene to the start panel and holds a finger for `seconds` of display time
// at `hz`; answers the runner's travel and the game time and steps it took.
async function heldRun(hz, seconds) {
  const { context, page, problems } = await phonePage(session.browser);
  await page.addInitScript(virtualDisplay, hz);
  await page.goto(session.url);
  await running(page);
  const frames = (n) => page.evaluate((n) => window.virtualDisplay.frames(n), n);
  // The loading bar leads into the level within two seconds of game time.
  for (let i = 0; i < 40 && !(await page.evaluate(() => window.runtoss.dump('panels').panels?.startScreen)); ++i)
    await frames(hz / 10);
  assert.equal(await page.evaluate(() => window.runtoss.scene()), 'gLevelScene');
  assert.equal(await page.evaluate(() => window.runtoss.run('click Canvas/StartScreen/Start')), '');
  await frames(2);
  const touch = await context.newCDPSession(page);
  await touch.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: 180, y: 400, id: 1 }] });
  await frames(1);
  const from = await page.evaluate(() => [window.runtoss.dump('object Player'), window.runtoss.steps()]);
  await frames(Math.round(seconds * hz));
  const to = await page.evaluate(() => [window.runtoss.dump('object Player'), window.runtoss.steps()]);
  await touch.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await context.close();
  assert.deepEqual(problems, []);
  return {
    travel: from[0].object.position[2] - to[0].object.position[2],
    time: to[0].t - from[0].t,
    steps: to[1] - from[1],
  };
}

test('a held run covers the same distance in the same game time at 120 Hz and at 60 Hz', async () => {
  const fast = await heldRun(120, 4);
  const slow = await heldRun(60, 4);
  assert.ok(slow.travel > 20, `the runner ran (${slow.travel})`);
  assert.ok(Math.abs(fast.travel - slow.travel) <= 0.02 * slow.travel, `120 Hz ${fast.travel}, 60 Hz ${slow.travel}`);
  assert.ok(Math.abs(fast.time - slow.time) <= 0.02 * slow.time, `120 Hz ${fast.time} s, 60 Hz ${slow.time} s`);
  assert.ok(Math.abs(fast.steps - 240) <= 2 && Math.abs(slow.steps - 240) <= 2, `${fast.steps} and ${slow.steps} steps`);
});

// Makes the page look hidden or visible to its own scripts, as a phone does when the browser goes away.
const setHidden = (page, hidden) =>
  page.evaluate((hidden) => {
    Object.defineProperty(document, 'hidden', { value: hidden, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: hidden ? 'hidden' : 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);

test('a hidden page runs no game step, suspends its sound and keeps the progress; visible again it goes on', async () => {
  const { page, problems } = await phonePage(session.browser);
  // The page's sound context, kept where the test can see it.
  await page.addInitScript(() => {
    const Made = window.AudioContext;
    window.AudioContext = class extends Made {
      constructor(...args) {
        super(...args);
        window.madeAudio = this;
      }
    };
  });
  await page.goto(session.url);
  await started(page);
  await waitFor(page, () => window.madeAudio && window.madeAudio.state === 'running');
  assert.equal(await page.evaluate(() => window.runtoss.run('pref int HiddenTest 7')), '');
  await setHidden(page, true);
  // Kept at once: a phone may drop a hidden page without another word.
  assert.match(await page.evaluate(() => localStorage.getItem('runtoss.prefs')), /HiddenTest\t7/);
  await waitFor(page, () => window.madeAudio.state === 'suspended');
  const steps = await page.evaluate(() => window.runtoss.steps());
  await page.waitForTimeout(500);
  assert.equal(await page.evaluate(() => window.runtoss.steps()), steps);
  await setHidden(page, false);
  await waitFor(page, () => window.madeAudio.state === 'running');
  await waitFor(page, (n) => window.runtoss.steps() > n + 5, steps);
  assert.deepEqual(problems, []);
  await page.context().close();
});
