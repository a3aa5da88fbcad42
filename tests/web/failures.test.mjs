// What the player sees when the game cannot start or go on: a file that cannot be fetched or arrives
// damaged, no WebGL 2, a graphics context that does not come back; each tells the player on the
// page's panel, in words, with Retry where trying again helps, and Retry after the file is back starts
// the game. Storage that refuses to keep anything and a damaged save are told once in the game.
// Run after scripts/build-web: node --test tests/web/
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { launch, phonePage, running, started, waitFor } from './support.mjs';

let session;
before(async () => {
  session = await launch();
});
after(async () => {
  await session?.close();
});

// The service worker would answer a retry from its cache; these tests are about the network.
const openPage = () => phonePage(session.browser, { serviceWorkers: 'block' });

const problemShown = (page) =>
  waitFor(page, () => !document.getElementById('problem').hidden && document.getElementById('problem').dataset.kind);

async function problem(page) {
  await problemShown(page);
  return page.evaluate(() => ({
    kind: document.getElementById('problem').dataset.kind,
    text: document.getElementById('problem-text').textContent,
    retry: !document.getElementById('retry').hidden,
    page: document.body.innerText,
  }));
}

const files = [
  { name: 'a content pack that cannot be fetched', file: 'runtoss.data', answer: (r) => r.abort(), kind: 'download' },
  { name: 'a content pack that is damaged', file: 'runtoss.data', answer: (r) => r.fulfill({ body: 'runtoss-pack 1\n99 /x\nshort' }), kind: 'damaged' },
  { name: 'code that cannot be fetched', file: 'runtoss.wasm', answer: (r) => r.abort(), kind: 'download' },
  { name: 'code that is missing', file: 'runtoss.wasm', answer: (r) => r.fulfill({ status: 404, body: 'not found' }), kind: 'download' },
  { name: 'code that is damaged', file: 'runtoss.wasm', answer: (r) => r.fulfill({ contentType: 'application/wasm', body: Buffer.from('\0asm\x01\0\0\0garbage') }), kind: 'damaged' },
];

for (const { name, file, answer, kind } of files) {
  test(`${name} is told with a Retry that starts the game once the file is back`, async () => {
    const { context, page } = await openPage();
    const pattern = `**/${file}`;
    await page.route(pattern, answer);
    await page.goto(session.url);
    const shown = await problem(page);
    assert.equal(shown.kind, kind);
    assert.ok(shown.retry, 'a Retry button');
    assert.ok(shown.text.length > 20, shown.text);
    // Nothing raw from the toolchain reaches the page.
    assert.doesNotMatch(shown.page, /abort|RuntimeError|CompileError|wasm|undefined/i);
    await page.unroute(pattern);
    await page.click('#retry');
    await started(page);
    await waitFor(page, () => window.runtoss.steps() > 10);
    assert.equal(await page.evaluate(() => document.getElementById('problem').hidden), true);
    await context.close();
  });
}

test('a browser without WebGL 2 is told so, with no Retry', async () => {
  const { context, page } = await openPage();
  await page.addInitScript(() => {
    const get = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return kind === 'webgl2' ? null : get.call(this, kind, ...rest);
    };
  });
  await page.goto(session.url);
  const shown = await problem(page);
  assert.equal(shown.kind, 'webgl');
  assert.equal(shown.retry, false);
  assert.match(shown.text, /WebGL 2/);
  await context.close();
});

test('a graphics context that does not come back is told, with a Retry that reloads', async () => {
  const { context, page } = await openPage();
  await page.goto(session.url);
  await started(page);
  await page.evaluate(() => document.getElementById('canvas').getContext('webgl2').getExtension('WEBGL_lose_context').loseContext());
  const shown = await problem(page);
  assert.equal(shown.kind, 'lost');
  assert.ok(shown.retry);
  await page.click('#retry');
  await started(page);
  await waitFor(page, () => window.runtoss.steps() > 10);
  await context.close();
});

const storage = [
  {
    name: 'storage that refuses every write',
    prepare: () => {
      Storage.prototype.setItem = () => {
        throw new DOMException('full', 'QuotaExceededError');
      };
    },
    notice: "Progress can't be saved on this device",
  },
  {
    name: 'a damaged save',
    prepare: () => {
      if (!sessionStorage.getItem('damaged')) localStorage.setItem('runtoss.prefs', '\u0001 not a save');
      sessionStorage.setItem('damaged', '1');
    },
    notice: 'Your save was damaged; a fresh one was started',
  },
];

for (const { name, prepare, notice } of storage) {
  test(`${name} is told once in the game`, async () => {
    const { context, page } = await openPage();
    await page.addInitScript(prepare);
    await page.goto(session.url);
    await running(page);
    await waitFor(page, (text) => window.runtoss.notice() === text, notice);
    // Shown for a few seconds, then gone for the rest of the run.
    await waitFor(page, () => window.runtoss.notice() === '', undefined, 30000);
    await page.waitForTimeout(300);
    assert.equal(await page.evaluate(() => window.runtoss.notice()), '');
    await context.close();
  });
}
