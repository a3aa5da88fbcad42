// Rewrites OUT_DIR/index.html, as copied from web/page, without what only its readers need: comments
// on lines of their own, CSS comments, indentation and blank lines. Every player downloads the page
// before anything else; the source keeps its comments.
//   node tools/web/page.mjs OUT_DIR
import { readFileSync, writeFileSync } from 'node:fs';

const out = process.argv[2];
if (!out) {
  console.error('usage: node tools/web/page.mjs OUT_DIR');
  process.exit(2);
}
const path = `${out}/index.html`;
const page = readFileSync(path, 'utf8')
  .replace(/^[ \t]*\/\/.*\n/gm, '')
  .replace(/\/\*[^]*?\*\//g, '')
  .replace(/^[ \t]+/gm, '')
  .replace(/\n+/g, '\n');
writeFileSync(path, page);
