// Packs the game's code or content for the page (src/host/unpack_web.js unpacks it, and says why): the
// file is cut into single bytes, repeats at one of the last four distances and repeats the chains of
// three-byte hashes find, choosing the cheapest way through each stretch by what the model would pay
// now, and every choice is coded with the model the unpacker reads. The pack is unpacked again here
// and compared, so a build never ships one the page cannot read.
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
const kDepth = 1024;
// The cheapest way through is looked for over at most kSpan bytes, and a repeat of kNice bytes is
// taken as it is; a repeat is priced at every length up to kEvery and at its full length beyond.
const kSpan = 4096;
const kNice = 96;
const kEvery = 32;
const kCost = Float64Array.from({ length: 2049 }, (_, p) => (p === 0 ? 24 : -Math.log2(p / 2048)));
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

function slotOf(dist) {
  if (dist < 4) return dist;
  const top = 31 - Math.clz32(dist);
  return top * 2 + ((dist >>> (top - 1)) & 1);
}

function encodeDistance(e, m, len, dist) {
  const slot = slotOf(dist);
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
  // The repeats ending each new longest length the chain finds: [length, distance], nearest first.
  const repeats = (pos) => {
    insertUpTo(pos);
    const found = [];
    if (pos + 2 >= n) return found;
    let best = 1;
    const limit = Math.min(kMaxLength, n - pos);
    for (let c = head[hash(pos)], depth = 0; c >= 0 && depth < kDepth && pos - c <= kWindow; c = prev[c], depth++) {
      if (data[c + best] !== data[pos + best]) continue;
      let len = 0;
      while (len < limit && data[c + len] === data[pos + len]) len++;
      if (len > best) {
        best = len;
        found.push([len, pos - c - 1]);
        if (len === limit) break;
      }
    }
    return found;
  };

  const e = new Encoder();
  const m = rtPackModel();
  // What a choice would cost now, in bits, from the model's present probabilities.
  const bitCost = (p, i, one) => kCost[one ? 2048 - p[i] : p[i]];
  const treeCost = (p, base, bits, value) => {
    let c = 0;
    for (let k = bits - 1, t = 1; k >= 0; k--) {
      const b = (value >> k) & 1;
      c += bitCost(p, base + t, b);
      t = t * 2 + b;
    }
    return c;
  };
  const lengthCost = (l, posState, value) => {
    if (value < 8) return bitCost(l, 0, 0) + treeCost(l, 2 + posState * 8, 3, value);
    if (value < 16) return bitCost(l, 0, 1) + bitCost(l, 1, 0) + treeCost(l, 34 + posState * 8, 3, value - 8);
    return bitCost(l, 0, 1) + bitCost(l, 1, 1) + treeCost(l, 66, 8, value - 16);
  };
  const distanceCost = (len, dist) => {
    const slot = slotOf(dist);
    let c = treeCost(m.slot, Math.min(len - 2, 3) * 64, 6, slot);
    if (slot < 4) return c;
    const extra = (slot >> 1) - 1;
    const rest = dist - (2 | (slot & 1)) * 2 ** extra;
    if (extra <= 6) return c + treeCost(m.near, slot * 64, extra, rest);
    const high = Math.floor(rest / 16);
    for (let k = 0; k < extra - 4; k++) c += bitCost(m.far, slot * 32 + k, (high >> (extra - 5 - k)) & 1);
    return c + treeCost(m.align, 0, 4, rest & 15);
  };
  // Walks a literal's bits as the unpacker reads them; `code` codes each bit, or adds up its cost.
  const literalBits = (pos, state, rep0, code) => {
    const base = ((pos > 0 ? data[pos - 1] : 0) >> 5) * 0x300;
    const byte = data[pos];
    let symbol = 1, total = 0;
    if (state >= 2 && pos > rep0) {
      let matchByte = data[pos - rep0 - 1];
      while (symbol < 0x100) {
        const matchBit = (matchByte >> 7) & 1;
        matchByte <<= 1;
        const b = (byte >> (7 - (31 - Math.clz32(symbol)))) & 1;
        total += code(m.literal, base + 0x100 + (matchBit << 8) + symbol, b);
        symbol = symbol * 2 + b;
        if (b !== matchBit) break;
      }
    }
    while (symbol < 0x100) {
      const b = (byte >> (7 - (31 - Math.clz32(symbol)))) & 1;
      total += code(m.literal, base + symbol, b);
      symbol = symbol * 2 + b;
    }
    return total;
  };
  const encodeBit = (p, i, b) => {
    e.bit(p, i, b);
    return 0;
  };

  // The bits that name one of the last four distances (0 to 3) for a repeat of two bytes or more.
  const repIndexCost = (state, r, posState) => {
    if (r === 0) return bitCost(m.repFirst, state, 0) + bitCost(m.repLong, state * 4 + posState, 1);
    if (r === 1) return bitCost(m.repFirst, state, 1) + bitCost(m.repSecond, state, 0);
    return bitCost(m.repFirst, state, 1) + bitCost(m.repSecond, state, 1) + bitCost(m.repThird, state, r - 2);
  };
  const kLiteral = 0, kMatch = 1, kRep = 2, kShortRep = 3;

  // Each stretch of up to kSpan bytes is parsed for the cheapest way through (literals, one of the last
  // four distances again, or any repeat the chains find), priced with the probabilities as they stand
  // at its start, then coded; a repeat of kNice bytes or more ends a stretch.
  const cost = new Float64Array(kSpan + 1);
  const back = new Int32Array(kSpan + 1);
  const tokenKind = new Uint8Array(kSpan + 1);
  const tokenLength = new Int32Array(kSpan + 1);
  const tokenValue = new Int32Array(kSpan + 1); // the distance, or which of the last four
  const states = new Uint8Array(kSpan + 1);
  const reps = new Int32Array(4 * (kSpan + 1));
  let pos = 0, state = 0;
  const last = [0, 0, 0, 0];
  while (pos < n) {
    const span = Math.min(kSpan, n - pos);
    cost.fill(Infinity, 0, span + 1);
    cost[0] = 0;
    states[0] = state;
    reps.set(last, 0);
    const relax = (to, c, from, kind, len, value, s, r0, r1, r2, r3) => {
      if (c >= cost[to]) return;
      cost[to] = c;
      back[to] = from;
      tokenKind[to] = kind;
      tokenLength[to] = len;
      tokenValue[to] = value;
      states[to] = s;
      reps[to * 4] = r0;
      reps[to * 4 + 1] = r1;
      reps[to * 4 + 2] = r2;
      reps[to * 4 + 3] = r3;
    };
    let end = span;
    for (let i = 0; i < span; i++) {
      if (cost[i] === Infinity) continue;
      const p = pos + i, s = states[i], posState = p & 3;
      const r = [reps[i * 4], reps[i * 4 + 1], reps[i * 4 + 2], reps[i * 4 + 3]];
      relax(i + 1, cost[i] + bitCost(m.isMatch, s * 4 + posState, 0) + literalBits(p, s, r[0], bitCost), i, kLiteral, 1, 0,
        s >= 2 ? 1 : 0, r[0], r[1], r[2], r[3]);
      const matchCost = cost[i] + bitCost(m.isMatch, s * 4 + posState, 1);
      const repCost = matchCost + bitCost(m.isRep, s, 1);
      if (p > r[0] && data[p] === data[p - r[0] - 1]) {
        relax(i + 1, repCost + bitCost(m.repFirst, s, 0) + bitCost(m.repLong, s * 4 + posState, 0), i, kShortRep, 1, 0, 3,
          r[0], r[1], r[2], r[3]);
      }
      let longestHere = 0;
      for (let k = 0; k < 4; k++) {
        if (p <= r[k] || (k > 0 && r.indexOf(r[k]) < k)) continue;
        const most = Math.min(lengthAt(p, r[k]), span - i);
        if (most < 2) continue;
        const named = repCost + repIndexCost(s, k, posState);
        const order = k === 0 ? r : k === 1 ? [r[1], r[0], r[2], r[3]] : k === 2 ? [r[2], r[0], r[1], r[3]] : [r[3], r[0], r[1], r[2]];
        for (let len = 2; len <= most; len++) {
          if (len > kEvery && len < most) continue;
          relax(i + len, named + lengthCost(m.repLength, posState, len - 2), i, kRep, len, k, 3, order[0], order[1], order[2], order[3]);
        }
        longestHere = Math.max(longestHere, most);
      }
      const newCost = matchCost + bitCost(m.isRep, s, 0);
      let from = 2;
      for (const [len, dist] of repeats(p)) {
        const most = Math.min(len, span - i);
        for (let l = from; l <= most; l++) {
          if (l > kEvery && l < most) continue;
          relax(i + l, newCost + lengthCost(m.matchLength, posState, l - 2) + distanceCost(l, dist), i, kMatch, l, dist, 2,
            dist, r[0], r[1], r[2]);
        }
        from = Math.max(from, most + 1);
        longestHere = Math.max(longestHere, most);
      }
      if (longestHere >= kNice) {
        end = i + longestHere;
        break;
      }
    }
    const chosen = [];
    for (let at = end; at > 0; at = back[at]) chosen.push(at);
    for (let k = chosen.length - 1; k >= 0; k--) {
      const at = chosen[k], kind = tokenKind[at], len = tokenLength[at], value = tokenValue[at], posState = pos & 3;
      e.bit(m.isMatch, state * 4 + posState, kind === kLiteral ? 0 : 1);
      if (kind === kLiteral) {
        literalBits(pos, state, last[0], encodeBit);
        state = state >= 2 ? 1 : 0;
      } else if (kind === kMatch) {
        e.bit(m.isRep, state, 0);
        encodeLength(e, m.matchLength, posState, len - 2);
        encodeDistance(e, m, len, value);
        last.unshift(value);
        last.length = 4;
        state = 2;
      } else {
        e.bit(m.isRep, state, 1);
        if (kind === kShortRep) {
          e.bit(m.repFirst, state, 0);
          e.bit(m.repLong, state * 4 + posState, 0);
        } else {
          if (value === 0) {
            e.bit(m.repFirst, state, 0);
            e.bit(m.repLong, state * 4 + posState, 1);
          } else {
            e.bit(m.repFirst, state, 1);
            e.bit(m.repSecond, state, value === 1 ? 0 : 1);
            if (value >= 2) e.bit(m.repThird, state, value - 2);
          }
          const d = last.splice(value, 1)[0];
          last.unshift(d);
          encodeLength(e, m.repLength, posState, len - 2);
        }
        state = 3;
      }
      pos += len;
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
