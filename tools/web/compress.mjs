// Writes NAME.br and NAME.gz beside every file of a browser build, for servers that send a file's
// compressed form as it is (web/serve.mjs, or any static host's precompressed-file option).
//   node tools/web/compress.mjs OUT_DIR
import { readdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

const out = process.argv[2];
if (!out) {
  console.error('usage: node tools/web/compress.mjs OUT_DIR');
  process.exit(2);
}
for (const name of readdirSync(out)) {
  const path = `${out}/${name}`;
  if (name.endsWith('.br') || name.endsWith('.gz') || !statSync(path).isFile()) continue;
  const body = readFileSync(path);
  writeFileSync(`${path}.gz`, gzipSync(body, { level: 9 }));
  writeFileSync(
    `${path}.br`,
    brotliCompressSync(body, {
      params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: body.length },
    }),
  );
}
