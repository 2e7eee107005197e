// The page's own program under node, and what the browser tests hold the page against:
//   comparedProgram(pagePath)   the program that the page's search is compared with: its
//                               reference(input), the halvings, output and exit status of a run,
//                               and fOf(x) and fOfEach(xs), f as the program computes it; from
//                               the native builds where the environment names them, else from the
//                               page's observing module (web/port/) under node
//   loadModule(modulePath), loadPageFile(pagePath)
//                               the program's module, compiled once, from the build (PROGRAM.js
//                               and its .wasm) or taken out of the page file itself, with its
//                               exported f (nibunhou_f) from an instance of its own that never runs
//                               main, as the page's plots take it
//   runModule(program, input)   one run of a module as the page makes it (web/port/run.js)
// and what the program writes: a double's bits, its halvings as the observer writes them, a value
// as the page writes it in decimal, and C's %a, read back.
import { execFileSync, spawnSync } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';
import { inflateRawSync } from 'node:zlib';

const require = createRequire(import.meta.url);
const nibunhouRun = require('../../web/port/run.js');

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

// The program that the page file at pagePath holds, taken out of it as it stands there: its
// WebAssembly (the base64 of <script id="program-wasm">, compressed by deflate) and the script of its factory
// (nibunhouProgram), run as a CommonJS module: { factory, compiled, f }.
export function loadPageFile(pagePath) {
  const html = readFileSync(pagePath, 'utf8');
  const wasm = /<script[^>]*id="program-wasm">([^<]*)<\/script>/.exec(html);
  const source = [...html.matchAll(/<script>\n([\s\S]*?)\n<\/script>/g)].map((m) => m[1])
    .find((s) => /\bnibunhouProgram\b/.test(s) && /instantiateWasm/.test(s) &&
      !/nibunhouSearch/.test(s));
  if (!wasm || !source) throw new Error(`${pagePath}: no program's WebAssembly and factory in it`);
  const holder = { exports: {} };
  new Function('module', 'exports', 'require', '__filename', '__dirname', source)(
    holder, holder.exports, require, pagePath, dirname(pagePath));
  const factory = holder.exports;
  const compiled = new WebAssembly.Module(
    inflateRawSync(Buffer.from(wasm[1].replace(/\s+/g, ''), 'base64')));
  return { factory, compiled, f: programF(factory, compiled) };
}

// One run of program ({ factory, compiled }) on input (a string, the whole of standard input), as
// the page makes it: { halvings (parseHalvings'), output, status }.
export function runModule({ factory, compiled }, input) {
  const r = nibunhouRun(factory, compiled, new TextEncoder().encode(input), true);
  // (emscripten's handlers, which each instance adds)
  process.removeAllListeners('uncaughtException');
  process.removeAllListeners('unhandledRejection');
  const decode = (b) => new TextDecoder('latin1').decode(b);
  return { halvings: parseHalvings(decode(r.halvings)), output: decode(r.output),
    status: r.status };
}

// The program that the page's search is held against: the x87 unit's build of the same dialogue
// and observer (the native program NIBUNHOU_OBSERVED_BIN names) and of the polynomial
// (NIBUNHOU_VALUES_BIN); without them, the page's program as its build left it:
// NIBUNHOU_PAGE_PROGRAM, or the observing WebAssembly build beside the page (build/web/wasm after
// make web), loaded when first needed.
//   reference(input)   a run on input: { halvings, output, status }
//   fOf(x), fOfEach(xs)   f at x, and at each of xs
//   source             where the halvings and f come from, as the tests say it
export function comparedProgram(pagePath) {
  const native = process.env.NIBUNHOU_OBSERVED_BIN;
  const values = process.env.NIBUNHOU_VALUES_BIN;
  const modulePath = process.env.NIBUNHOU_PAGE_PROGRAM ||
    join(dirname(pagePath), 'wasm', 'web', 'port', 'nibunhou_observed.js');
  let module = null;
  const pageModule = () => (module ??= loadModule(modulePath));
  function reference(input) {
    if (!native) return runModule(pageModule(), input);
    // The halvings come on file descriptor 3, here the standard error; its exit status is the
    // outcome's (0, 1 or 2).
    const r = spawnSync('/bin/sh', ['-c', 'exec "$0" 3>&2', native],
      { input, maxBuffer: 1 << 26 });
    if (r.error || r.signal || r.status > 2) {
      throw new Error(`${native}: ${r.error || r.signal || `exit status ${r.status}`}`);
    }
    return { halvings: parseHalvings(r.stderr.toString('latin1')),
      output: r.stdout.toString('latin1'), status: r.status };
  }
  function fOfEach(xs) {
    if (!values) return xs.map((x) => pageModule().f(x));
    // A double's bits a line, in and out.
    const input = xs.map((x) => `${bitsOf(x).toString(16).padStart(16, '0')}\n`).join('');
    const out = execFileSync(values, { input, maxBuffer: 1 << 24 }).toString().trim().split('\n');
    if (out.length !== xs.length || !out.every((h) => /^[0-9a-f]{16}$/.test(h))) {
      throw new Error(`${values}: ${out.length} values for ${xs.length}: ${out.slice(0, 3)}`);
    }
    return out.map((h) => doubleOf(BigInt(`0x${h}`)));
  }
  return {
    reference,
    fOf: (x) => fOfEach([x])[0],
    fOfEach,
    source: `halvings from ${native || `${modulePath} under node`}, ` +
      `f from ${values || `${modulePath} under node`}`,
  };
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

// A double as the page writes it in decimal, read back: its digits (the fewest that read back as
// the same double), or one of names, the table's (+\u221e, \u2212\u221e and NaN) by default or
// the CSV's (csvNames: inf, -inf and nan, as C reads them); undefined where it is neither.
export const tableNames = { NaN: NaN, '+\u221e': Infinity, '\u2212\u221e': -Infinity };
export const csvNames = { nan: NaN, inf: Infinity, '-inf': -Infinity };
export function readDecimal(text, names = tableNames) {
  if (Object.hasOwn(names, text)) return names[text];
  if (!/^[+-]?[0-9.]+(e[+-][0-9]+)?$/.test(text)) return undefined;
  return Number(text);
}
// Whether text, read back so, is exactly the double of bits (any NaN for a NaN's bits).
export function holdsBits(text, bits, names = tableNames) {
  const v = readDecimal(text, names);
  return v !== undefined && (isNanBits(bits) ? Number.isNaN(v) : bitsOf(v) === bits);
}
// The leading characters of two decimals' texts that stand for the same powers of ten: the same
// length before the point and the same exponent; '' where that is nothing but a sign.
function commonLead(a, b) {
  const exponent = (s) => (/e.*$/.exec(s) || [''])[0];
  const point = (s) => { const p = s.search(/[.e]/); return p < 0 ? s.length : p; };
  if (exponent(a) !== exponent(b) || point(a) !== point(b)) return '';
  let n = 0;
  const stop = Math.min(a.length, b.length) - exponent(a).length;
  while (n < stop && a[n] === b[n]) n++;
  return /[0-9]/.test(a.slice(0, n)) ? a.slice(0, n) : '';
}
// The digits of two ends' cells (their texts, rounded) that the table marks as shared: those
// that the cells share and that the ends' values share too, written in full in the cells'
// notation (so that no rounding marks a digit that the values do not have in common).
export function sharedDigits(leftCell, rightCell, left, right) {
  const scientific = /e[+-][0-9]+$/.test(leftCell) || /e[+-][0-9]+$/.test(rightCell);
  const full = (x) => (scientific && Number.isFinite(x) && x !== 0 ? x.toExponential()
    : Object.is(x, -0) ? '-0' : String(x));
  const cells = commonLead(leftCell, rightCell);
  const values = commonLead(full(left), full(right));
  const n = Math.min(cells.length, values.length);
  return /[0-9]/.test(cells.slice(0, n)) ? cells.slice(0, n) : '';
}
// The significant digits that a decimal's text shows (its mantissa's, without the leading zeros).
export function significantDigits(text) {
  return text.replace(/^[+-]/, '').replace(/e.*$/, '').replace('.', '').replace(/^0+/, '').length;
}
// Whether text (a table's cell: a value rounded to a bounded number of significant digits) is
// the double of bits rounded to the digits it shows, a positive value with its sign or without;
// 0, the infinities and NaN as they are.
export function roundsBits(text, bits, names = tableNames) {
  const v = readDecimal(text, names);
  const x = doubleOf(bits);
  if (v === undefined) return false;
  if (Number.isNaN(x) || !Number.isFinite(x) || x === 0) return holdsBits(text, bits, names);
  const d = significantDigits(text);
  return d >= 1 && d <= 17 && v === Number(x.toPrecision(d));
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
