// Packs the game's code or content for the page (src/host/unpack_web.js unpacks it, and says why): each place
// takes the longest earlier repeat the chains of three-byte hashes find, or the last distance again,
// or one byte, and every choice is coded with the model the unpacker reads. The pack is unpacked
// again here and compared, so a build never ships one the page cannot read.
//   node tools/web/pack.mjs FILE       (FILE is replaced by its pack; a pack is left as it is)
import { readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const { rtUnpack, rtPackModel } = new Function(
  `${readFileSync(join(here, '../../src/host/unpack_web.js'), 'utf8')}; return { rtUnpack, rtPackModel };`,
)();

const kMaxLength = 273;
const kWindow = 1 << 22;
const kDepth = 2048;
// A repeat of three bytes from further back than this costs more than the three bytes themselves.
const kShortReach = 1 << 8;
const kHashBits = 17;

class Encoder {
  constructor() {
    this.low = 0;
    this.range = 0xffffffff;
    this.cache = 0;
    this.waiting = 1;
    this.out = [];
  }
  bit(p, i, one) {
    const bound = (this.range >>> 11) * p[i];
    if (one) {
      this.low += bound;
      this.range -= bound;
      p[i] -= p[i] >> 5;
    } else {
      this.range = bound;
      p[i] += (2048 - p[i]) >> 5;
    }
    while (this.range < 16777216) {
      this.range *= 256;
      this.shiftLow();
    }
  }
  // A byte waits while a carry from later bits could still reach it (and the 0xFF bytes after it).
  shiftLow() {
    if (this.low < 0xff000000 || this.low >= 4294967296) {
      const carry = this.low >= 4294967296 ? 1 : 0;
      let byte = this.cache;
      do {
        this.out.push((byte + carry) & 0xff);
        byte = 0xff;
      } while (--this.waiting !== 0);
      this.cache = Math.floor(this.low / 16777216) % 256;
    }
    this.waiting++;
    this.low = (this.low % 16777216) * 256;
  }
  tree(p, base, bits, value) {
    let m = 1;
    for (let k = bits - 1; k >= 0; k--) {
      const b = (value >> k) & 1;
      this.bit(p, base + m, b);
      m = m * 2 + b;
    }
  }
  finish() {
    for (let i = 0; i < 5; i++) this.shiftLow();
    return Uint8Array.from(this.out);
  }
}

function encodeLength(e, l, posState, value) {
  if (value < 8) {
    e.bit(l, 0, 0);
    e.tree(l, 2 + posState * 8, 3, value);
  } else if (value < 16) {
    e.bit(l, 0, 1);
    e.bit(l, 1, 0);
    e.tree(l, 34 + posState * 8, 3, value - 8);
  } else {
    e.bit(l, 0, 1);
    e.bit(l, 1, 1);
    e.tree(l, 66, 8, value - 16);
  }
}

function encodeDistance(e, m, len, dist) {
  let slot;
  if (dist < 4) {
    slot = dist;
  } else {
    const top = 31 - Math.clz32(dist);
    slot = top * 2 + ((dist >>> (top - 1)) & 1);
  }
  e.tree(m.slot, Math.min(len - 2, 3) * 64, 6, slot);
  if (slot < 4) return;
  const extra = (slot >> 1) - 1;
  const rest = dist - (2 | (slot & 1)) * 2 ** extra;
  if (extra <= 6) {
    e.tree(m.near, slot * 64, extra, rest);
  } else {
    const high = Math.floor(rest / 16);
    for (let k = 0; k < extra - 4; k++) e.bit(m.far, slot * 32 + k, (high >> (extra - 5 - k)) & 1);
    e.tree(m.align, 0, 4, rest & 15);
  }
}

export function pack(data) {
  const n = data.length;
  const head = new Int32Array(1 << kHashBits).fill(-1);
  const prev = new Int32Array(n);
  const hash = (i) => Math.imul((data[i] << 16) | (data[i + 1] << 8) | data[i + 2], 2654435761) >>> (32 - kHashBits);
  let inserted = 0;
  const insertUpTo = (end) => {
    for (; inserted < end; inserted++) {
      if (inserted + 2 >= n) continue;
      const h = hash(inserted);
      prev[inserted] = head[h];
      head[h] = inserted;
    }
  };
  const lengthAt = (pos, dist) => {
    const limit = Math.min(kMaxLength, n - pos);
    let len = 0;
    while (len < limit && data[pos + len] === data[pos + len - dist - 1]) len++;
    return len;
  };
  const longest = (pos) => {
    insertUpTo(pos);
    if (pos + 2 >= n) return { len: 0, dist: 0 };
    let best = 0, bestDist = 0;
    const limit = Math.min(kMaxLength, n - pos);
    for (let c = head[hash(pos)], depth = 0; c >= 0 && depth < kDepth && pos - c <= kWindow; c = prev[c], depth++) {
      if (data[c + best] !== data[pos + best]) continue;
      let len = 0;
      while (len < limit && data[c + len] === data[pos + len]) len++;
      if (len > best) {
        best = len;
        bestDist = pos - c - 1;
        if (len === limit) break;
      }
    }
    return { len: best, dist: bestDist };
  };

  const e = new Encoder();
  const m = rtPackModel();
  let pos = 0, state = 0, rep0 = 0;
  while (pos < n) {
    const posState = pos & 3;
    const repLen = pos > rep0 ? lengthAt(pos, rep0) : 0;
    const main = longest(pos);
    let kind = 'literal';
    if (repLen >= 2 && repLen + 1 >= main.len) {
      kind = 'rep';
    } else if (main.len >= 3 && !(main.len === 3 && main.dist >= kShortReach)) {
      const later = longest(pos + 1);
      kind = later.len > main.len + 1 ? 'literal' : 'match';
    }
    if (kind === 'literal') {
      e.bit(m.isMatch, state * 4 + posState, 0);
      const base = ((pos > 0 ? data[pos - 1] : 0) >> 5) * 0x300;
      const byte = data[pos];
      let symbol = 1;
      if (state >= 2 && pos > rep0) {
        let matchByte = data[pos - rep0 - 1];
        while (symbol < 0x100) {
          const matchBit = (matchByte >> 7) & 1;
          matchByte <<= 1;
          const b = (byte >> (7 - (31 - Math.clz32(symbol)))) & 1;
          e.bit(m.literal, base + 0x100 + (matchBit << 8) + symbol, b);
          symbol = symbol * 2 + b;
          if (b !== matchBit) break;
        }
      }
      while (symbol < 0x100) {
        const b = (byte >> (7 - (31 - Math.clz32(symbol)))) & 1;
        e.bit(m.literal, base + symbol, b);
        symbol = symbol * 2 + b;
      }
      state = state >= 2 ? 1 : 0;
      pos += 1;
      continue;
    }
    e.bit(m.isMatch, state * 4 + posState, 1);
    if (kind === 'rep') {
      e.bit(m.isRep, state, 1);
      encodeLength(e, m.repLength, posState, repLen - 2);
      state = 3;
      pos += repLen;
    } else {
      e.bit(m.isRep, state, 0);
      encodeLength(e, m.matchLength, posState, main.len - 2);
      encodeDistance(e, m, main.len, main.dist);
      rep0 = main.dist;
      state = 2;
      pos += main.len;
    }
  }
  const body = e.finish();
  const packed = new Uint8Array(8 + body.length);
  packed.set([0x52, 0x54, 0x5a, 0x31, n & 0xff, (n >> 8) & 0xff, (n >> 16) & 0xff, (n >>> 24) & 0xff]);
  packed.set(body, 8);
  return packed;
}

export { rtUnpack as unpack };

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const file = process.argv[2];
  if (!file) {
    console.error('usage: node tools/web/pack.mjs FILE');
    process.exit(2);
  }
  const data = new Uint8Array(readFileSync(file));
  if (data[0] === 0x52 && data[1] === 0x54 && data[2] === 0x5a && data[3] === 0x31) process.exit(0);
  const packed = pack(data);
  const back = rtUnpack(packed);
  if (back.length !== data.length || back.some((v, i) => v !== data[i])) {
    console.error(`pack: ${file} does not unpack to itself`);
    process.exit(1);
  }
  writeFileSync(file, packed);
}
