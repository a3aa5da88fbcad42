// Writes the service worker of a browser build, OUT_DIR/sw.js: web/sw.js, without its comments, under
// the list of the page's files and their content hashes, so that each build has its own worker and
// cache. The PNG icons are left out: only a home screen asks for them, and the game plays without.
//   node tools/web/offline.mjs OUT_DIR
import { createHash } from 'node:crypto';
import { readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';

const out = process.argv[2];
if (!out) {
  console.error('usage: node tools/web/offline.mjs OUT_DIR');
  process.exit(2);
}
const worker = readFileSync(fileURLToPath(new URL('../../web/sw.js', import.meta.url)), 'utf8');
const files = {};
for (const name of readdirSync(out).sort()) {
  if (name === 'sw.js' || /\.(br|gz|png)$/.test(name)) continue;
  files[name] = createHash('sha256').update(readFileSync(`${out}/${name}`)).digest('hex').slice(0, 16);
}
const build = createHash('sha256').update(JSON.stringify(files)).digest('hex').slice(0, 16);
const code = worker
  .split('\n')
  .filter((line) => !/^\s*\/\//.test(line))
  .join('\n');
writeFileSync(`${out}/sw.js`, `const FILES = ${JSON.stringify(files)};\nconst BUILD = '${build}';\n${code}`);
