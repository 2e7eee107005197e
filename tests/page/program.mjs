// The page's own program under node, for the browser tests that compare what the page shows
// with it: the module that observes its search (web/port/), compiled once, and its exported f
// (nibunhou_f) from an instance of its own that never runs main, as the page's plots take it;
// and what it writes: a double's bits, and its halvings as the observer writes them.
import { existsSync, readFileSync } from 'node:fs';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);

// The program's f, from a fresh instance of factory's module (compiled, a WebAssembly.Module).
export function programF(factory, compiled) {
  const evaluator = {
    noInitialRun: true,
    stdio: { read: () => new Uint8Array(0), write: () => {} },
    instantiateWasm(imports, receive) {
      const instance = new WebAssembly.Instance(compiled, imports);
      receive(instance, compiled);
      return instance.exports;
    },
    print() {}, printErr() {},
  };
  factory(evaluator);
  return evaluator._nibunhou_f;
}

// The module of modulePath (PROGRAM.js, its .wasm beside it): { factory, compiled, f }.
export function loadModule(modulePath) {
  if (!existsSync(modulePath)) throw new Error(`no ${modulePath} to compare with`);
  const factory = require(modulePath);
  const compiled = new WebAssembly.Module(readFileSync(modulePath.replace(/\.js$/, '.wasm')));
  return { factory, compiled, f: programF(factory, compiled) };
}

// A double's bit pattern (a BigInt) and back, and whether bits are a NaN's.
const word = new DataView(new ArrayBuffer(8));
export function bitsOf(x) {
  word.setFloat64(0, x);
  return word.getBigUint64(0);
}
export function doubleOf(bits) {
  word.setBigUint64(0, bits);
  return word.getFloat64(0);
}
export const isNanBits = (b) => (b & 0x7fffffffffffffffn) > 0x7ff0000000000000n;

// The fields of a halving, in the order of web/port/observer.cpp's line: left, right, mid,
// f(mid), the width and its half, f(left), f(right), the kept interval's ends and its width.
export const halvingFields = ['left', 'right', 'mid', 'fmid', 'width', 'half', 'fleft',
  'fright', 'keptLeft', 'keptRight', 'after'];
// The halvings of text, a line each, as { line, bits: [the fields' bits, as BigInts] }.
export function parseHalvings(text) {
  return text.split('\n').filter((l) => l !== '').map((line) => {
    const w = line.split(' ');
    if (w.length !== halvingFields.length || !w.every((h) => /^[0-9a-f]{16}$/.test(h))) {
      throw new Error(`not a halving: ${line}`);
    }
    return { bits: w.map((h) => BigInt(`0x${h}`)), line };
  });
}

// C's %a of a double (either C library's form: 0x1.8p+1, 0x0.0000000000001p-1022, 0x1p-1074),
// read back as its bits; a NaN as the sign bit alone and the quiet NaN.
export function hexFloatBits(text) {
  const special = { inf: 0x7ff0000000000000n, nan: 0x7ff8000000000000n };
  const m = /^(-?)(?:(inf|nan)|0x([01])(?:\.([0-9a-f]+))?p([+-][0-9]+))$/.exec(text || '');
  if (!m) return null;
  const sign = m[1] ? 0x8000000000000000n : 0n;
  if (m[2]) return sign | special[m[2]];
  const fraction = m[4] || '';
  let significand = BigInt(`0x${m[3]}${fraction}`);
  let exponent = Number(m[5]) - 4 * fraction.length;
  if (significand === 0n) return sign;
  // Normalize to 53 bits, then place it; a value that is no double is no %a of one.
  while (significand >= 1n << 53n) {
    if (significand & 1n) return null;
    significand >>= 1n;
    exponent += 1;
  }
  while (significand < 1n << 52n) {
    significand <<= 1n;
    exponent -= 1;
  }
  let field = exponent + 52 + 1023;
  if (field >= 0x7ff) return null;
  if (field <= 0) {
    const shift = BigInt(1 - field);
    if (significand & ((1n << shift) - 1n)) return null;
    significand >>= shift;
    field = 0;
  }
  return sign | (BigInt(field) << 52n) | (significand & ((1n << 52n) - 1n));
}
