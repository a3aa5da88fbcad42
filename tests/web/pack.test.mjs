// The packs of the code and the content: what tools/web/pack.mjs writes, src/host/unpack_web.js (the
// page's) gives back, and a damaged or cut pack is refused rather than handed on.
import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import { test } from 'node:test';
import { pack, unpack } from '../../tools/web/pack.mjs';
import { out } from './support.mjs';

function noise(n, seed) {
  const bytes = new Uint8Array(n);
  for (let i = 0; i < n; i++) {
    seed = (Math.imul(seed, 1103515245) + 12345) >>> 0;
    bytes[i] = seed >>> 24;
  }
  return bytes;
}

const built = `${out}/runtoss.wasm`;
const cases = [
  ['nothing', new Uint8Array(0)],
  ['one byte', Uint8Array.of(7)],
  ['text with repeats', new TextEncoder().encode('the ball, the bench, the ball again; the bench, the ball '.repeat(40))],
  ['one byte over and over', new Uint8Array(5000).fill(0xab)],
  ['noise', noise(20000, 3)],
  ['noise repeated far back', (() => {
    const a = noise(70000, 9);
    a.set(a.subarray(0, 30000), 40000);
    return a;
  })()],
];

test('a pack unpacks to what was packed, and bytes without its mark pass as they are', () => {
  for (const [what, bytes] of cases) assert.deepEqual(unpack(pack(bytes)), bytes, what);
  for (const plain of [Uint8Array.of(0, 0x61, 0x73, 0x6d, 1, 0, 0, 0), new TextEncoder().encode('runtoss-pack 1\n'), Uint8Array.of(0x52)]) {
    assert.equal(unpack(plain), plain);
  }
});

test('the built code and content are packs of a module and a content pack', { skip: !existsSync(built) && 'no browser build' }, () => {
  const content = unpack(new Uint8Array(readFileSync(`${out}/runtoss.data`)));
  assert.equal(new TextDecoder().decode(content.subarray(0, 15)), 'runtoss-pack 1\n');
  const code = unpack(new Uint8Array(readFileSync(built)));
  assert.deepEqual([...code.subarray(0, 4)], [0, 0x61, 0x73, 0x6d]);
  assert.ok(WebAssembly.validate(code), "the unpacked code is not a valid module");
});

test('a cut, damaged or foreign pack is refused or unpacks to other bytes, never past its size', () => {
  const bytes = cases[2][1];
  const packed = pack(bytes);
  for (const keep of [5, 8, 12, packed.length >> 1, packed.length - 1]) {
    assert.throws(() => unpack(packed.subarray(0, keep)), /cut short/, `${keep} bytes kept`);
  }
  for (const at of [8, 9, 20, packed.length >> 1]) {
    const damaged = packed.slice();
    damaged[at] ^= 0x5a;
    let got = null;
    try {
      got = unpack(damaged);
    } catch (e) {
      assert.match(e.message, /damaged|cut short/, `byte ${at}`);
    }
    if (got) assert.equal(got.length, bytes.length, `byte ${at}`);
  }
});
