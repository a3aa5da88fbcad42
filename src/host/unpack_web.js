// Unpacks the game's code and content as the page receives them: tools/web/pack.mjs packs runtoss.wasm
// and runtoss.data at build time as repeats (a length and how far back) and single bytes, each coded
// with probabilities learnt as the file goes. Many static hosts send only gzip, and gzip's 32 KB
// window and fixed codes leave a fifth of the module's size on the table; the pack is what they send
// instead, and it passes through their gzip or brotli as it is. Bytes without the pack's mark pass as
// they are.
//
// The pack: 'RTZ1', the unpacked length (4 bytes, little end first), then the range coder's bytes.
// The model is the one the packer walks; both must change together.

function rtUnpack(packed) {
  if (packed.length < 4 || packed[0] != 0x52 || packed[1] != 0x54 || packed[2] != 0x5a || packed[3] != 0x31) {
    return packed;
  }
  var size = (packed[4] | packed[5] << 8 | packed[6] << 16) + packed[7] * 16777216;
  var out = new Uint8Array(size);
  var at = 8, range = 0xFFFFFFFF, code = 0;
  var next = function() {
    if (at >= packed.length) throw new Error('the pack is cut short');
    return packed[at++];
  };
  for (var i = 0; i < 5; i++) code = code * 256 + next();
  code = code % 4294967296;
  // One bit with probability p[i] / 2048 of a zero; p[i] moves a 32nd of the way to what was seen.
  var bit = function(p, i) {
    var bound = (range >>> 11) * p[i];
    var one;
    if (code < bound) {
      range = bound;
      p[i] += (2048 - p[i]) >> 5;
      one = 0;
    } else {
      code -= bound;
      range -= bound;
      p[i] -= p[i] >> 5;
      one = 1;
    }
    while (range < 16777216) {
      range *= 256;
      code = code * 256 + next();
    }
    return one;
  };
  var tree = function(p, base, bits) {
    var m = 1;
    for (var k = 0; k < bits; k++) m = m * 2 + bit(p, base + m);
    return m - (1 << bits);
  };
  var m = rtPackModel();
  var length = function(l, posState) {
    if (!bit(l, 0)) return tree(l, 2 + posState * 8, 3);
    if (!bit(l, 1)) return 8 + tree(l, 34 + posState * 8, 3);
    return 16 + tree(l, 66, 8);
  };
  // The last four distances, nearest first; a repeat of one of them names it by its place.
  var pos = 0, state = 0, rep0 = 0, rep1 = 0, rep2 = 0, rep3 = 0;
  while (pos < size) {
    var posState = pos & 3;
    if (!bit(m.isMatch, state * 4 + posState)) {
      var base = ((pos > 0 ? out[pos - 1] : 0) >> 5) * 0x300, symbol = 1;
      if (state >= 2 && pos > rep0) {
        var matchByte = out[pos - rep0 - 1];
        while (symbol < 0x100) {
          var matchBit = (matchByte >> 7) & 1;
          matchByte <<= 1;
          var b = bit(m.literal, base + 0x100 + (matchBit << 8) + symbol);
          symbol = symbol * 2 + b;
          if (b != matchBit) break;
        }
      }
      while (symbol < 0x100) symbol = symbol * 2 + bit(m.literal, base + symbol);
      out[pos++] = symbol & 0xFF;
      state = state >= 2 ? 1 : 0;
      continue;
    }
    var len;
    if (bit(m.isRep, state)) {
      if (!bit(m.repFirst, state)) {
        if (!bit(m.repLong, state * 4 + posState)) {
          if (rep0 >= pos) throw new Error('the pack is damaged');
          out[pos] = out[pos - rep0 - 1];
          pos++;
          state = 3;
          continue;
        }
      } else {
        var d;
        if (!bit(m.repSecond, state)) {
          d = rep1;
        } else {
          if (!bit(m.repThird, state)) {
            d = rep2;
          } else {
            d = rep3;
            rep3 = rep2;
          }
          rep2 = rep1;
        }
        rep1 = rep0;
        rep0 = d;
      }
      len = 2 + length(m.repLength, posState);
      state = 3;
    } else {
      rep3 = rep2;
      rep2 = rep1;
      rep1 = rep0;
      len = 2 + length(m.matchLength, posState);
      var slot = tree(m.slot, Math.min(len - 2, 3) * 64, 6);
      if (slot < 4) {
        rep0 = slot;
      } else {
        var extra = (slot >> 1) - 1;
        rep0 = (2 | (slot & 1)) * Math.pow(2, extra);
        if (extra <= 6) {
          rep0 += tree(m.near, slot * 64, extra);
        } else {
          var high = 0;
          for (var k = 0; k < extra - 4; k++) high = high * 2 + bit(m.far, slot * 32 + k);
          rep0 += high * 16 + tree(m.align, 0, 4);
        }
      }
      state = 2;
    }
    if (rep0 >= pos || len > size - pos) throw new Error('the pack is damaged');
    for (var j = 0; j < len; j++, pos++) out[pos] = out[pos - rep0 - 1];
  }
  return out;
}

// The probabilities, all at one half: isMatch by state and position, isRep and which of the last four
// distances by state (and a one-byte repeat of the last one by position), literals by the
// top three bits of the byte before (with the matched-byte half), lengths (choices, three-bit trees by
// position, eight-bit tree), distance slots by length, and the distance bits below each slot.
function rtPackModel() {
  var half = function(n) {
    return new Uint16Array(n).fill(1024);
  };
  return {
    isMatch: half(16),
    isRep: half(4),
    repFirst: half(4),
    repSecond: half(4),
    repThird: half(4),
    repLong: half(16),
    literal: half(8 * 0x300),
    matchLength: half(66 + 256),
    repLength: half(66 + 256),
    slot: half(4 * 64),
    near: half(64 * 64),
    far: half(64 * 32),
    align: half(16),
  };
}
