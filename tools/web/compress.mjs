// Writes NAME.br and NAME.gz beside every file of a browser build, for servers that send a file's
// compressed form as it is (web/serve.mjs, or any static host's precompressed-file option).
//   node tools/web/compress.mjs OUT_DIR [--plain NAME=PATH]
// The code is kept packed (tools/web/pack.mjs), which beats gzip but not brotli, whose window and
// context model see the plain module's repeats better than the pack's coded bytes. With --plain, each
// encoding of NAME is made from whichever of the two forms comes out smaller; the page takes either
// (src/host/unpack_web.js lets a plain module through) and the service worker checks either hash.
import { readdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';
import { readPlainForms } from './plain.mjs';

const [out, ...options] = process.argv.slice(2);
const plainForms = readPlainForms(options);
if (!out || !plainForms) {
  console.error('usage: node tools/web/compress.mjs OUT_DIR [--plain NAME=PATH]');
  process.exit(2);
}
const encodings = {
  gz: (body) => gzipSync(body, { level: 9 }),
  br: (body) =>
    brotliCompressSync(body, {
      params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: body.length },
    }),
};
for (const name of readdirSync(out)) {
  const path = `${out}/${name}`;
  if (name.endsWith('.br') || name.endsWith('.gz') || !statSync(path).isFile()) continue;
  const forms = [readFileSync(path)];
  if (plainForms[name]) forms.push(readFileSync(plainForms[name]));
  for (const [suffix, encode] of Object.entries(encodings)) {
    const made = forms.map(encode).reduce((best, next) => (next.length < best.length ? next : best));
    writeFileSync(`${path}.${suffix}`, made);
  }
}
