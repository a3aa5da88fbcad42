// The page as it is hosted: web/serve.mjs sends each file's compressed copy when the browser accepts
// it, the code as application/wasm, and every answer revalidated; after one visit the service worker
// starts the game without a network, and a new build replaces what it kept, fetching only the files
// that changed. Run after scripts/build-web: node --test tests/web/
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { brotliCompressSync, brotliDecompressSync, constants, gunzipSync, gzipSync } from 'node:zlib';
import { tmpdir } from 'node:os';
import { fileURLToPath } from 'node:url';
import { startServer } from '../../web/serve.mjs';
import { request } from 'node:http';
import { launch, out, phonePage, started, waitFor } from './support.mjs';

let session;
before(async () => {
  session = await launch();
});
after(async () => {
  await session?.close();
});

function get(path, headers = {}) {
  return new Promise((done, fail) => {
    const req = request(new URL(path, session.url), { headers }, (res) => {
      const parts = [];
      res.on('data', (p) => parts.push(p));
      res.on('end', () => done({ status: res.statusCode, headers: res.headers, body: Buffer.concat(parts) }));
    });
    req.on('error', fail);
    req.end();
  });
}

test('the code is sent compressed as the browser accepts, and whole when it accepts nothing', async () => {
  const cases = [
    { accept: 'gzip, deflate, br', encoding: 'br', file: 'runtoss.wasm.br' },
    { accept: 'gzip', encoding: 'gzip', file: 'runtoss.wasm.gz' },
    { accept: 'br;q=0, gzip;q=0.5', encoding: 'gzip', file: 'runtoss.wasm.gz' },
    { accept: '', encoding: undefined, file: 'runtoss.wasm' },
  ];
  for (const { accept, encoding, file } of cases) {
    const r = await get('runtoss.wasm', accept ? { 'Accept-Encoding': accept } : {});
    assert.equal(r.status, 200, accept);
    assert.equal(r.headers['content-encoding'], encoding, accept);
    assert.equal(r.headers['content-type'], 'application/wasm');
    assert.equal(r.headers.vary, 'Accept-Encoding');
    assert.equal(r.headers['cache-control'], 'no-cache');
    assert.ok(r.body.equals(readFileSync(`${out}/${file}`)), `${accept}: the bytes of ${file}`);
    // Unchanged since: nothing to send again.
    const again = await get('runtoss.wasm', { 'Accept-Encoding': accept, 'If-None-Match': r.headers.etag });
    assert.equal(again.status, 304, accept);
  }
});

const { rtUnpack } = new Function(
  `${readFileSync(new URL('../../src/host/unpack_web.js', import.meta.url), 'utf8')}; return { rtUnpack };`,
)();
const plainModule = () => Buffer.from(rtUnpack(new Uint8Array(readFileSync(`${out}/runtoss.wasm`))));

test('each compressed copy of the code is made from the smaller of its packed and plain forms', () => {
  const pack = readFileSync(`${out}/runtoss.wasm`);
  const module = plainModule();
  assert.equal(pack.subarray(0, 4).toString('latin1'), 'RTZ1');
  assert.equal(module.subarray(0, 4).toString('latin1'), '\0asm');
  const encodings = [
    ['gz', gunzipSync, (b) => gzipSync(b, { level: 9 })],
    ['br', brotliDecompressSync,
      (b) => brotliCompressSync(b, { params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: b.length } })],
  ];
  for (const [suffix, decode, encode] of encodings) {
    const copy = readFileSync(`${out}/runtoss.wasm.${suffix}`);
    const sent = decode(copy);
    assert.ok(sent.equals(pack) || sent.equals(module), `${suffix}: one of the two forms`);
    assert.equal(copy.length, Math.min(encode(pack).length, encode(module).length), `${suffix}: the smaller`);
  }
});

test('a host that sends the plain module: the page starts from it, and offline after one visit', async () => {
  // Every copy of the code this host sends is the plain module, whichever encoding the browser takes.
  const site = mkdtempSync(`${tmpdir()}/runtoss-plain-`);
  cpSync(out, site, { recursive: true });
  const module = plainModule();
  writeFileSync(`${site}/runtoss.wasm.gz`, gzipSync(module));
  writeFileSync(`${site}/runtoss.wasm.br`, brotliCompressSync(module));
  const server = await startServer(site, 0);
  const { context, page, problems } = await phonePage(session.browser);
  try {
    await page.goto(`http://127.0.0.1:${server.address().port}/`);
    await started(page);
    await waitFor(page, () => navigator.serviceWorker.controller !== null);
    await context.setOffline(true);
    await page.reload();
    await started(page);
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
    server.close();
    rmSync(site, { recursive: true, force: true });
  }
});

test('the browser gets the code compressed and the page starts from it', async () => {
  const { context, page } = await phonePage(session.browser);
  const wasm = page.waitForResponse((r) => r.url().endsWith('/runtoss.wasm'));
  await page.goto(session.url);
  const headers = await (await wasm).allHeaders();
  assert.ok(['br', 'gzip'].includes(headers['content-encoding']), headers['content-encoding']);
  await started(page);
  await context.close();
});

test('after one visit, a reload without a network starts the game', async () => {
  const { context, page, problems } = await phonePage(session.browser);
  await page.goto(session.url);
  await started(page);
  await waitFor(page, () => navigator.serviceWorker.controller !== null);
  await context.setOffline(true);
  await page.reload();
  await started(page);
  await waitFor(page, () => window.runtoss.steps() > 10);
  assert.equal(await page.evaluate(() => document.getElementById('problem').hidden), true);
  assert.deepEqual(problems, []);
  await context.close();
});

test('a new build replaces the kept files whole, and only the changed ones are fetched again', async () => {
  // A copy of the build that the test changes as a new build would.
  const site = mkdtempSync(`${tmpdir()}/runtoss-site-`);
  cpSync(out, site, { recursive: true });
  const server = await startServer(site, 0);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const { context, page } = await phonePage(session.browser);
  try {
    await page.goto(url);
    await started(page);
    await waitFor(page, () => navigator.serviceWorker.controller !== null);
    const page2 = readFileSync(`${site}/index.html`, 'utf8').replace('<title>', '<meta name="build" content="2"><title>');
    writeFileSync(`${site}/index.html`, page2);
    const tools = fileURLToPath(new URL('../../tools/web/', import.meta.url));
    execFileSync(process.execPath, [`${tools}offline.mjs`, site]);
    execFileSync(process.execPath, [`${tools}compress.mjs`, site]);
    const fetched = [];
    context.on('request', (r) => r.serviceWorker() && fetched.push(new URL(r.url()).pathname));
    await page.evaluate(async () => {
      const changed = new Promise((done) => navigator.serviceWorker.addEventListener('controllerchange', done));
      await (await navigator.serviceWorker.getRegistration()).update();
      await changed;
    });
    assert.deepEqual(fetched.filter((p) => p !== '/sw.js'), ['/index.html']);
    await context.setOffline(true);
    await page.reload();
    await started(page);
    assert.equal(await page.evaluate(() => document.querySelector('meta[name=build]')?.content), '2');
    assert.equal((await page.evaluate(() => caches.keys())).filter((k) => k.startsWith('runtoss-')).length, 1);
  } finally {
    await context.close();
    server.close();
    rmSync(site, { recursive: true, force: true });
  }
});
