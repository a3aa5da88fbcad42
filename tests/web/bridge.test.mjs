// The publishing bridge in Debian's Chromium: a fake window.runtossHost, set before the game starts,
// records every call. The moments arrive in order over a level won and a level lost; its adverts
// decide the rewarded outcomes, a silent one fails after the time-out, and no game step runs while
// one is on screen; saves go through its storage and come back after a reload; a storage that throws
// falls back to localStorage and says so once. Needs `scripts/build-web` first.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { launch } from './support.mjs';

let game, browser, url;

// The fake bridge, in the page before the game's code. `__answer` is what the next advert answers
// ('never' leaves its promise unsettled); the storage is the test's own, asynchronous, and survives
// reloads; with `throwingStorage` every save throws.
function fakeBridge({ throwingStorage }) {
  window.__calls = [];
  window.__answer = 'shown';
  const note = (name) => () => window.__calls.push(name);
  window.runtossHost = {
    loadingFinished: note('loadingFinished'),
    gameplayStart: note('gameplayStart'),
    gameplayStop: note('gameplayStop'),
    happyMoment: note('happyMoment'),
    adTimeoutMs: 1500,
    showAd(kind) {
      window.__calls.push('showAd ' + kind);
      const answer = window.__answer;
      if (answer === 'never') return new Promise(() => {});
      return new Promise((done) => setTimeout(() => done(answer), 400));
    },
    storage: {
      get: (key) => window.hostGet(key),
      set(key, value) {
        if (throwingStorage) throw new Error('the portal is down');
        return window.hostSet(key, value);
      },
    },
  };
}

async function openGame({ throwingStorage = false, saves = new Map() } = {}) {
  const context = await browser.newContext({ viewport: { width: 360, height: 640 }, hasTouch: true, isMobile: true });
  const page = await context.newPage();
  const problems = [], warnings = [];
  page.on('console', (m) => {
    if (m.type() === 'error') problems.push(m.text());
    if (m.type() === 'warning') warnings.push(m.text());
  });
  page.on('pageerror', (e) => problems.push(String(e)));
  await page.exposeFunction('hostGet', (key) => saves.get(key) ?? null);
  await page.exposeFunction('hostSet', (key, value) => void saves.set(key, value));
  await page.addInitScript(fakeBridge, { throwingStorage });
  const game = {
    page, problems, warnings, saves, context,
    dump: (what) => page.evaluate((w) => window.runtoss.dump(w), what),
    run: (script) => page.evaluate((s) => window.runtoss.run(s), script),
    calls: () => page.evaluate(() => window.__calls.filter((c) => !c.startsWith('showAd')).join(' ')),
    ads: () => page.evaluate(() => window.__calls.filter((c) => c.startsWith('showAd'))),
    waitFor: (fn, arg, timeout = 90000) => page.waitForFunction(fn, arg, { timeout, polling: 100 }),
    async load() {
      await page.goto(url);
      await game.waitFor(() => window.Module && Module.calledRun && window.runtoss.scene() === 'gLevelScene');
      await game.waitFor(() => window.runtoss.dump('panels').panels.startScreen);
      await game.waitFor(() => window.__calls.includes('loadingFinished'));
    },
  };
  return game;
}

before(async () => {
  game = await launch();
  ({ browser, url } = game);
});

after(async () => {
  await game?.close();
});

test('moments over a level won and a level lost, and the adverts the bridge shows', async () => {
  const game = await openGame();
  await game.load();
  assert.equal(await game.calls(), 'loadingFinished');

  assert.equal(await game.run('click Canvas/StartScreen/Start'), '');
  await game.waitFor(() => window.__calls.includes('gameplayStart'));
  assert.equal(await game.run('call UIManager.WinGameUI'), '');
  await game.waitFor(() => window.__calls.includes('happyMoment'));
  assert.equal(await game.calls(), 'loadingFinished gameplayStart gameplayStop happyMoment');
  assert.equal(await game.run('click Canvas/WinScreen/Continue'), '');
  await game.waitFor(() => window.__calls.filter((c) => c === 'gameplayStart').length === 2);

  // A lost run: an interstitial through the bridge, during which no game step runs.
  assert.equal(await game.run('call UIManager.LoseGameUI 0'), '');
  await game.waitFor(() => window.__calls.includes('showAd interstitial'));
  const held = await game.page.evaluate(() => window.runtoss.frames());
  await game.page.waitForTimeout(300);
  assert.equal(await game.page.evaluate(() => window.runtoss.frames()), held, 'no step while the advert shows');
  await game.waitFor((n) => window.runtoss.frames() > n, held, 5000);
  assert.ok((await game.dump('panels')).panels.loseScreen);
  assert.equal(await game.calls(),
    'loadingFinished gameplayStart gameplayStop happyMoment gameplayStart gameplayStop');
  const all = await game.page.evaluate(() => window.__calls);
  assert.equal(all.indexOf('showAd interstitial'), all.lastIndexOf('gameplayStop') + 1,
    'gameplay stops before the advert');

  // Skipped: the lose panel stays. Never answered: a failed advert after the time-out, the game goes on.
  for (const answer of ['skipped', 'never']) {
    const asked = (await game.ads()).length;
    await game.page.evaluate((a) => (window.__answer = a), answer);
    assert.equal(await game.run('click Canvas/LoseScreen/AdRevive'), '');
    await game.waitFor((n) => window.__calls.filter((c) => c.startsWith('showAd')).length > n, asked);
    await game.page.waitForTimeout(answer === 'never' ? 2500 : 800);
    const panels = (await game.dump('panels')).panels;
    assert.ok(panels.loseScreen && !panels.playScreen, `${answer}: no revive`);
    assert.equal((await game.ads()).at(-1), 'showAd rewarded');
    await game.waitFor((n) => window.runtoss.frames() > n, await game.page.evaluate(() => window.runtoss.frames()));
    await game.run('active Canvas/LoseScreen/AdRevive true');
    await game.page.waitForTimeout(1500); // the next rewarded advert loads
  }

  // Rewarded: the run goes on, and gameplay with it.
  await game.page.evaluate(() => (window.__answer = 'rewarded'));
  assert.equal(await game.run('click Canvas/LoseScreen/AdRevive'), '');
  await game.waitFor(() => window.runtoss.dump('panels').panels.playScreen);
  await game.waitFor(() => window.__calls.filter((c) => c === 'gameplayStart').length === 3);
  assert.equal(await game.calls(),
    'loadingFinished gameplayStart gameplayStop happyMoment gameplayStart gameplayStop gameplayStart');
  assert.deepEqual(game.problems, []);
  await game.context.close();
});

test('saves go through the bridge and come back after a reload', async () => {
  const saves = new Map();
  const game = await openGame({ saves });
  await game.load();
  assert.equal(await game.run('pref int BridgeTest 17'), '');
  await game.waitFor(() => true);
  await game.page.waitForTimeout(500);
  assert.match(saves.get('runtoss.prefs') ?? '', /BridgeTest/);
  // Not from this device: the bridge's copy alone brings it back.
  await game.page.evaluate(() => localStorage.clear());
  await game.load();
  assert.deepEqual((await game.dump('prefs')).prefs.BridgeTest, { type: 'int', value: 17 });
  assert.deepEqual(game.problems, []);
  await game.context.close();
});

test('a bridge storage that throws falls back to localStorage and says so once', async () => {
  const game = await openGame({ throwingStorage: true });
  await game.load();
  for (const n of [1, 2, 3]) {
    assert.equal(await game.run(`pref int Fallback ${n}`), '');
    await game.page.waitForTimeout(200);
  }
  const said = game.warnings.filter((w) => w.includes("host bridge's storage"));
  assert.equal(said.length, 1, said.join('\n'));
  await game.page.reload();
  await game.waitFor(() => window.Module && Module.calledRun && window.runtoss.frames() > 0);
  assert.deepEqual((await game.dump('prefs')).prefs.Fallback, { type: 'int', value: 3 });
  await game.context.close();
});
