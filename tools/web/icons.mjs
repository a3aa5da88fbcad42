// Draws the game's icon (web/page/icon.svg: the sky-blue tile, the orange aim curve and the red ball)
// as the PNG files a home screen asks for: icon-192.png and icon-512.png for the manifest and
// apple-touch-icon.png (a full square: the phone rounds its corners itself).
//   node tools/web/icons.mjs OUT_DIR
import { writeFileSync } from 'node:fs';
import { deflateSync } from 'node:zlib';

// The drawing, in the SVG's 64 x 64 units.
const tile = { color: [0x4f, 0x8f, 0xe6], radius: 14 };
const curve = { from: [12, 48], control: [32, 6], to: [52, 30], width: 5, color: [0xff, 0xb5, 0x31] };
const ball = { centre: [52, 30], radius: 7, color: [0xe8, 0x43, 0x3a] };

// Signed distances (negative inside) from a point, in drawing units.
function roundedSquare(x, y, radius) {
  const qx = Math.abs(x - 32) - (32 - radius), qy = Math.abs(y - 32) - (32 - radius);
  return Math.hypot(Math.max(qx, 0), Math.max(qy, 0)) + Math.min(Math.max(qx, qy), 0) - radius;
}

const curvePoints = [];
for (let i = 0; i <= 96; ++i) {
  const t = i / 96, u = 1 - t;
  curvePoints.push([
    u * u * curve.from[0] + 2 * u * t * curve.control[0] + t * t * curve.to[0],
    u * u * curve.from[1] + 2 * u * t * curve.control[1] + t * t * curve.to[1],
  ]);
}

function stroke(x, y) {
  let best = Infinity;
  for (let i = 1; i < curvePoints.length; ++i) {
    const [ax, ay] = curvePoints[i - 1], [bx, by] = curvePoints[i];
    const dx = bx - ax, dy = by - ay;
    const t = Math.max(0, Math.min(1, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)));
    best = Math.min(best, Math.hypot(x - ax - t * dx, y - ay - t * dy));
  }
  return best - curve.width / 2; // round caps come with the distance to the ends
}

function draw(size, radius) {
  const pixels = Buffer.alloc(size * size * 4);
  const unit = 64 / size; // drawing units per pixel
  // Coverage of a shape from its signed distance: a one-pixel soft edge, in 16 steps, so that the
  // picture needs few colours and packs small as a palette image.
  const cover = (d) => Math.round(Math.max(0, Math.min(1, 0.5 - d / unit)) * 15) / 15;
  for (let py = 0; py < size; ++py) {
    for (let px = 0; px < size; ++px) {
      const x = (px + 0.5) * unit, y = (py + 0.5) * unit;
      let rgb = tile.color.slice(), alpha = cover(roundedSquare(x, y, radius));
      for (const [shape, color] of [[stroke(x, y), curve.color], [Math.hypot(x - ball.centre[0], y - ball.centre[1]) - ball.radius, ball.color]]) {
        const a = cover(shape);
        rgb = rgb.map((c, i) => c + (color[i] - c) * a);
      }
      const at = (py * size + px) * 4;
      pixels[at] = Math.round(rgb[0]);
      pixels[at + 1] = Math.round(rgb[1]);
      pixels[at + 2] = Math.round(rgb[2]);
      pixels[at + 3] = Math.round(alpha * 255);
    }
  }
  return pixels;
}

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, 'latin1');
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, crc]);
}

// An 8-bit palette PNG with transparency; the drawing has well under 256 colours.
function png(size, rgba) {
  const palette = new Map();
  const rows = Buffer.alloc(size * (size + 1));
  for (let y = 0; y < size; ++y) {
    for (let x = 0; x < size; ++x) {
      const at = (y * size + x) * 4, colour = rgba.readUInt32BE(at);
      if (!palette.has(colour)) palette.set(colour, palette.size);
      rows[y * (size + 1) + 1 + x] = palette.get(colour);
    }
  }
  if (palette.size > 256) throw new Error(`the icon has ${palette.size} colours`);
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header.set([8, 3, 0, 0, 0], 8); // 8 bits, palette, no interlace
  const colours = [...palette.keys()];
  const rgb = Buffer.from(colours.flatMap((c) => [c >>> 24, (c >>> 16) & 0xff, (c >>> 8) & 0xff]));
  const alpha = Buffer.from(colours.map((c) => c & 0xff));
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('PLTE', rgb),
    chunk('tRNS', alpha),
    chunk('IDAT', deflateSync(rows, { level: 9 })),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

const out = process.argv[2];
if (!out) {
  console.error('usage: node tools/web/icons.mjs OUT_DIR');
  process.exit(2);
}
for (const [name, size, radius] of [['icon-192.png', 192, tile.radius], ['icon-512.png', 512, tile.radius], ['apple-touch-icon.png', 180, 0]])
  writeFileSync(`${out}/${name}`, png(size, draw(size, radius)));
