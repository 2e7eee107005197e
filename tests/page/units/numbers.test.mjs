// web/page/numbers.mjs under node's test runner: a double's bits as C's %a writes them (the GNU C
// library's printf is the reference, its output written out below), the shortest decimal that
// reads back as the same double, the signs, the CSV's forms, the width beyond the double range,
// a power of ten, the digits that two ends share, and a value's bounded digits in a notation: the
// notation that a column takes, the digits that tell its values apart, and a value in full.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import {
  bitsOf, bounded, csvValue, decimal, digitsToTell, doubleOf, full, hexFloat, needsScientific,
  powerOfTen, sharedStart, signed, widthText,
} from '../../../web/page/numbers.mjs';

// [bits, what glibc's printf("%a") writes for that double]
const hexCases = [
  ['3ff0000000000000', '0x1p+0'],
  ['3fe0000000000000', '0x1p-1'],
  ['4014000000000000', '0x1.4p+2'],
  ['c004000000000000', '-0x1.4p+1'],
  ['0000000000000000', '0x0p+0'],
  ['8000000000000000', '-0x0p+0'],
  ['0000000000000001', '0x0.0000000000001p-1022'],
  ['000fffffffffffff', '0x0.fffffffffffffp-1022'],
  ['0010000000000000', '0x1p-1022'],
  ['7fefffffffffffff', '0x1.fffffffffffffp+1023'],
  ['3fb999999999999a', '0x1.999999999999ap-4'],
  ['3eb0c6f7a0b5ed8d', '0x1.0c6f7a0b5ed8dp-20'],
  ['40107ab430f49492', '0x1.07ab430f49492p+2'],
  ['54b249ad2594c37d', '0x1.249ad2594c37dp+332'],
  ['3ea4000000000000', '0x1.4p-21'],
  ['7ff0000000000000', 'inf'],
  ['fff0000000000000', '-inf'],
  ['7ff8000000000000', 'nan'],
  ['fff8000000000000', '-nan'],
];

test('%a as the C library writes it', () => {
  for (const [bits, want] of hexCases) assert.equal(hexFloat(bits), want, bits);
});

test('bits to a double and back', () => {
  for (const [bits] of hexCases) {
    const x = doubleOf(bits);
    if (Number.isNaN(x)) continue;  // (a NaN's bits need not survive the engine's doubles)
    assert.equal(bitsOf(x), bits);
  }
  assert.equal(doubleOf('4014000000000000'), 5);
  assert.equal(doubleOf('3eb0c6f7a0b5ed8d'), 1e-6);
  assert.ok(Object.is(doubleOf('8000000000000000'), -0));
});

test('the shortest decimal, with its sign and the infinities', () => {
  const cases = [
    [1, '1'], [2.5, '2.5'], [0.1, '0.1'], [0, '0'], [-0, '-0'], [-2.5, '-2.5'],
    [NaN, 'NaN'], [Infinity, '+\u221e'], [-Infinity, '\u2212\u221e'],
    [5e-324, '5e-324'], [1.7976931348623157e308, '1.7976931348623157e+308'],
    [1.1920928955078125e-6, '0.0000011920928955078125'],
    [5.960464477539062e-7, '5.960464477539062e-7'], [4.119828, '4.119828'], [1e100, '1e+100'],
  ];
  for (const [x, want] of cases) assert.equal(decimal(x), want, String(x));
});

// Doubles from random bits (a fixed seed): every finite one reads back from its decimal, and no
// decimal of one digit fewer does.
test('the decimal reads back as the same double, with no digit to spare', () => {
  let seed = 0x2545f491;
  const next = () => {
    seed ^= seed << 13; seed ^= seed >>> 17; seed ^= seed << 5;
    return (seed >>> 0).toString(16).padStart(8, '0');
  };
  let checked = 0;
  while (checked < 5000) {
    const x = doubleOf(next() + next());
    if (!Number.isFinite(x) || x === 0) continue;
    const text = decimal(x);
    assert.equal(Number(text), x, text);
    const digits = text.replace(/^-/, '').replace(/e.*$/, '').replace('.', '')
      .replace(/^0+/, '').replace(/0+$/, '').length;
    if (digits > 1) assert.notEqual(Number(x.toPrecision(digits - 1)), x, text);
    checked += 1;
  }
});

test('signed values of f, and the forms of a CSV', () => {
  for (const [x, want] of [[1, '+1'], [-1, '-1'], [0, '0'], [-0, '-0'], [Infinity, '+\u221e'],
    [-Infinity, '\u2212\u221e'], [NaN, 'NaN'], [1e-300, '+1e-300']]) {
    assert.equal(signed(x), want, String(x));
  }
  for (const [x, want] of [[Infinity, 'inf'], [-Infinity, '-inf'], [NaN, 'nan'], [-0, '-0'],
    [2.5, '2.5'], [5.960464477539062e-7, '5.960464477539062e-7']]) {
    assert.equal(csvValue(x), want, String(x));
    if (Number.isFinite(x)) assert.ok(Object.is(Number(csvValue(x)), x));
  }
});

test('a width beyond the double range is twice its half', () => {
  assert.equal(widthText(5, 2.5), '5');
  assert.equal(widthText(Infinity, 1.7e308), '2 \u00d7 1.7e+308');
  assert.equal(widthText(Infinity, Infinity), '+\u221e');
});

test('a power of ten with its exponent raised', () => {
  for (const [x, want] of [[1e-6, '10\u207b\u2076'], [1e21, '10\u00b2\u00b9'], [1, '10\u2070'],
    [0.1, '10\u207b\u00b9'], [1e-300, '10\u207b\u00b3\u2070\u2070'], [2e-6, '0.000002'],
    [1.0000000000000002e-6, '0.0000010000000000000002'], [NaN, 'NaN']]) {
    assert.equal(powerOfTen(x), want, String(x));
  }
});

test('the digits two ends share, where they stand for the same powers', () => {
  const cases = [
    ['4.119828', '4.119829', 7],
    ['4.1198280', '4.1198281', 8],
    ['0', '5', 0],
    ['2.5', '5', 0],
    ['1.5e+100', '1.25e+100', 2],
    ['1.5e+100', '1.5e+99', 0],
    ['1.5e+100', '1.5e+100', 3],
    ['0x1.8p+1', '0x1.8p+1', 5],
    ['2.5', '2.5', 3],
    ['-1e+100', '1e+100', 0],
    ['4.11', '14.11', 0],
    ['-4.5', '-4.25', 3],
    ['0x1.07a2p+2', '0x1.07a3p+2', 7],
    ['0x1.07a2p+2', '0x1.07a2p+3', 0],
    ['-0', '0', 0],
    ['NaN', 'NaN', 0],
    ['nan', 'nan', 0],
    ['4.1198282e+0', '4.1198288e+0', 8],
  ];
  for (const [a, b, n] of cases) assert.equal(sharedStart(a, b), n, `${a} ${b}`);
});

// [x, significant digits, scientific, the text]
const boundedCases = [
  [0.0000011920928955078125, 6, true, '1.19209e-6'],
  [5.960464477539062e-7, 6, true, '5.96046e-7'],
  [2.5, 6, true, '2.50000e+0'],
  [-106.40625, 6, true, '-1.06406e+2'],
  [1e100, 8, true, '1.0000000e+100'],
  [1.7976931348623157e308, 6, true, '1.79769e+308'],
  [5e-324, 6, true, '4.94066e-324'],
  [4.119828216, 7, false, '4.119828'],
  [4.11982825, 8, false, '4.1198283'],
  [2.5, 7, false, '2.5'],
  [-0.015625, 7, false, '-0.015625'],
  [0, 6, true, '0'],
  [-0, 7, false, '-0'],
  [Infinity, 6, true, '+\u221e'],
  [-Infinity, 6, false, '\u2212\u221e'],
  [NaN, 6, true, 'NaN'],
];
test('a value to a bounded number of digits, in either notation', () => {
  for (const [x, d, sci, text] of boundedCases) {
    assert.equal(bounded(x, d, sci), text, `${x} ${d} ${sci}`);
  }
});

// [a column's values, whether it takes scientific notation]
const notationCases = [
  [[0, 5, 2.5, 4.1198283], false],
  [[999999, -999999], false],
  [[1e6], true],
  [[-1e6, 0], true],
  [[0.001, 0.5], false],
  [[0.000999], true],
  [[0, -0, NaN, Infinity, -Infinity], false],
];
test('the notation a column takes', () => {
  for (const [values, sci] of notationCases) {
    assert.equal(needsScientific(values), sci, String(values));
  }
});

// [the groups of values told apart, the least digits, scientific, the digits]
const tellCases = [
  [[[0, 5, 2.5]], 7, false, 7],
  [[[4.1198282, 4.1198288, 4.1198285]], 7, false, 8],
  [[[4.1198282, 4.1198288, 4.1198285]], 7, true, 8],
  [[[1, 1 + 2 ** -52]], 7, false, 17],
  [[[NaN, NaN, 5]], 7, false, 7],
  [[[0, 5], [4.11982, 4.119821]], 7, false, 7],
  [[[0, 5], [4.119821, 4.1198211]], 7, false, 8],
];
test('the fewest digits that tell the values of each group apart', () => {
  for (const [groups, least, sci, d] of tellCases) {
    assert.equal(digitsToTell(groups, least, sci), d, JSON.stringify(groups));
    for (const g of groups) {
      const texts = g.filter((x) => x === x).map((x) => bounded(x, d, sci));
      assert.equal(new Set(texts).size, new Set(g.filter((x) => x === x)).size, String(g));
    }
  }
});

test('a value in full, in either notation, reads back as itself', () => {
  for (const x of [2.5, 4.1198283343914185, 1e100, -1.7e308, 5e-324, 0.1]) {
    assert.equal(Number(full(x, true)), x);
    assert.equal(Number(full(x, false)), x);
    assert.match(full(x, true), /e[+-]\d+$/);
  }
  assert.equal(full(0, true), '0');
  assert.equal(full(NaN, true), 'NaN');
});
