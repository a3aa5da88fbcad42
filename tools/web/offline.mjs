// Writes the service worker of a browser build, OUT_DIR/sw.js: web/sw.js, without its comments, under
// the list of the page's files and their content hashes, so that each build has its own worker and
// cache. The PNG icons are left out: only a home screen asks for them, and the game plays without.
//   node tools/web/offline.mjs OUT_DIR [--plain NAME=PATH]
// --plain gives the other form compress.mjs may send of NAME (see there), which the worker accepts too.
import { createHash } from 'node:crypto';
import { readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { readPlainForms } from './plain.mjs';

const [out, ...options] = process.argv.slice(2);
const plainForms = readPlainForms(options);
if (!out || !plainForms) {
  console.error('usage: node tools/web/offline.mjs OUT_DIR [--plain NAME=PATH]');
  process.exit(2);
}
const worker = readFileSync(fileURLToPath(new URL('../../web/sw.js', import.meta.url)), 'utf8');
const hash = (bytes) => createHash('sha256').update(bytes).digest('hex').slice(0, 16);
const files = {};
for (const name of readdirSync(out).sort()) {
  if (name === 'sw.js' || /\.(br|gz|png)$/.test(name)) continue;
  files[name] = hash(readFileSync(`${out}/${name}`));
}
const plain = Object.fromEntries(Object.entries(plainForms).map(([name, path]) => [name, hash(readFileSync(path))]));
const build = hash(JSON.stringify([files, plain]));
const code = worker
  .split('\n')
  .filter((line) => !/^\s*\/\//.test(line))
  .join('\n');
writeFileSync(`${out}/sw.js`, `const FILES = ${JSON.stringify(files)};\nconst PLAIN = ${JSON.stringify(plain)};\nconst BUILD = '${build}';\n${code}`);
