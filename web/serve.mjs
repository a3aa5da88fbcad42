// A small static server for the browser build: node web/serve.mjs DIR [PORT]. Listens on 127.0.0.1
// only, serves files below DIR and nothing above it, and prints the address to open.
//
// As a host should serve the game: a file's .br or .gz beside it (written by the build) is sent
// instead when the browser accepts that encoding, with Content-Encoding and Vary; the code as
// application/wasm, so that browsers compile it while it downloads; and since the files keep their
// names from build to build, every answer is revalidated (no-cache with an ETag, 304 when unchanged),
// except the icons, which may be kept a day.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { basename, extname, join, normalize, resolve, sep } from 'node:path';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
};

// The encodings the request accepts that we have files for, best first.
function encodings(header = '') {
  const accepted = new Map();
  for (const part of header.split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    accepted.set(name, q ? Number(q.slice(2)) : 1);
  }
  const ok = (name) => (accepted.get(name) ?? accepted.get('*') ?? 0) > 0;
  return [['br', '.br'], ['gzip', '.gz']].filter(([name]) => ok(name));
}

async function fileStat(path) {
  try {
    const s = await stat(path);
    return s.isFile() ? s : null;
  } catch {
    return null;
  }
}

export function startServer(root, port = 8080, host = '127.0.0.1') {
  const base = resolve(root);
  const server = createServer(async (req, res) => {
    try {
      const path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
      let file = normalize(join(base, path));
      if (file !== base && !file.startsWith(base + sep)) {
        res.writeHead(403).end('forbidden');
        return;
      }
      if ((await stat(file)).isDirectory()) file = join(file, 'index.html');
      let sent = file, encoding = null, info = await fileStat(file);
      if (!info) throw new Error('no such file');
      for (const [name, suffix] of encodings(req.headers['accept-encoding'])) {
        const packed = await fileStat(file + suffix);
        if (packed && packed.mtimeMs >= info.mtimeMs) {
          [sent, encoding, info] = [file + suffix, name, packed];
          break;
        }
      }
      const etag = `"${info.size.toString(36)}-${Math.floor(info.mtimeMs).toString(36)}${encoding ? '-' + encoding : ''}"`;
      const headers = {
        'Content-Type': types[extname(file)] ?? 'application/octet-stream',
        'Cache-Control': basename(file).endsWith('.png') ? 'public, max-age=86400' : 'no-cache',
        ETag: etag,
        Vary: 'Accept-Encoding',
        'X-Content-Type-Options': 'nosniff',
      };
      if (encoding) headers['Content-Encoding'] = encoding;
      if (req.headers['if-none-match'] === etag) {
        res.writeHead(304, headers).end();
        return;
      }
      const body = await readFile(sent);
      headers['Content-Length'] = body.length;
      res.writeHead(200, headers);
      res.end(req.method === 'HEAD' ? undefined : body);
    } catch {
      res.writeHead(404).end('not found');
    }
  });
  return new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, host, () => done(server));
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [root = 'build/web/out', port = '8080'] = process.argv.slice(2);
  const server = await startServer(root, Number(port));
  console.log(`Runtoss: http://127.0.0.1:${server.address().port}/`);
}
