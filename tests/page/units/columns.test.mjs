// web/page/columns.mjs (with numbers.mjs's bounded digits) under node's test runner: how the
// search's table writes a run, on runs of a model of the search (bisection of the program's
// polynomial in doubles, the end whose f has the midpoint's sign moving) over a table of
// intervals: one notation a column for the whole run, the width in scientific notation in every
// row, each cell the value rounded to the digits it shows, at most six of them for f and the
// width, the ends and the midpoint told apart, the shared digits never more than the values
// share, the exact values in %a; and the widths at the stopping test of 0 and 5.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import {
  cellTexts, columnFormats, sharedDigits, valueColumns,
} from '../../../web/page/columns.mjs';
import { fields, parseHalvings } from '../../../web/page/halvings.mjs';
import { bitsOf, full } from '../../../web/page/numbers.mjs';

// f, in Horner's form.
const f = (x) => ((((x - 3) * x - 3) * x - 8) * x + 8) * x - 10;
// A model run: its halvings as the observer writes them, then parsed as the page parses them;
// at most `limit` of them, and none below 1e-6 wide.
function modelRun(left, right, limit = 2000) {
  const lines = [];
  let a = left;
  let b = right;
  for (let k = 0; k < limit; k++) {
    const mid = a / 2 + b / 2;
    const fa = f(a);
    const fm = f(mid);
    const width = b - a;
    const keepLeft = Math.sign(fm) !== Math.sign(fa);
    const [ka, kb] = keepLeft ? [a, mid] : [mid, b];
    const v = { left: a, right: b, mid, fmid: fm, width, half: width / 2, fleft: fa,
      fright: f(b), keptLeft: ka, keptRight: kb, after: Math.abs(kb - ka) };
    lines.push(fields.map((n) => bitsOf(v[n])).join(' '));
    [a, b] = [ka, kb];
    if (v.after < 1e-6) break;
  }
  return parseHalvings(lines.join('\n'));
}

// The intervals: the outcome table's kinds (an ordinary one, reversed, wide, nearly the whole
// double range, a NaN end, an infinite end).
const runs = [[0, 5], [5, 0], [-10, 10], [4, 4.5], [-1e6, 1e6], [-1e100, 1e100],
  [-1.7e308, 1.7e308], [-5, 4.12], [NaN, 5, 40], [0, NaN, 40], [Infinity, 0, 40],
  [0, -Infinity, 40]].map(([l, r, limit]) => ({ name: `${l} ${r}`, rows: modelRun(l, r, limit) }));

const named = { NaN: NaN, '+\u221e': Infinity, '\u2212\u221e': -Infinity };
const kind = (t) => (/^[+-]?0$/.test(t) || t in named ? 'either'
  : /e[+-]\d+$/.test(t) ? 'scientific' : 'fixed');
const digits = (t) => t.replace(/^[+-]/, '').replace(/e.*$/, '').replace('.', '')
  .replace(/^0+/, '').length;
// Whether text is x rounded to the digits it shows.
function rounds(text, x) {
  if (text in named) return Object.is(named[text], x) || (Number.isNaN(x) && text === 'NaN');
  if (!isFinite(x) || x === 0) return text === (Object.is(x, -0) ? '-0' : '0');
  return Number(text) === Number(x.toPrecision(digits(text)));
}

test('each column in one notation for the whole run, its cells the values rounded', () => {
  for (const run of runs) {
    const formats = columnFormats(run.rows);
    const seen = {};
    run.rows.forEach((r, i) => {
      const t = cellTexts(r, formats, false);
      for (const c of valueColumns) {
        const at = `${run.name}: row ${i + 1}: ${c} ${t[c]}`;
        assert.ok(rounds(t[c], r[c]), `${at} is not ${r[c]} rounded`);
        const k = kind(t[c]);
        if (k === 'either') continue;
        // The ends and the midpoint one notation, f's three another, the width its own.
        const group = c === 'after' ? c : c.startsWith('f') ? 'f' : 'x';
        seen[group] ??= k;
        assert.equal(k, seen[group], `${at}: the column's notation changed`);
        if (c === 'after') assert.equal(k, 'scientific', at);
        if (c === 'after' || c.startsWith('f')) assert.ok(digits(t[c]) <= 6, at);
        if (c.startsWith('f') && r[c] > 0) assert.ok(t[c].startsWith('+'), `${at}: its sign`);
      }
      // Told apart where they differ.
      for (const [a, b] of [['left', 'right'], ['left', 'mid'], ['right', 'mid']]) {
        if (!Object.is(r[a], r[b]) && !(Number.isNaN(r[a]) && Number.isNaN(r[b]))) {
          assert.notEqual(t[a], t[b], `${run.name}: row ${i + 1}: ${a} and ${b}`);
        }
      }
    });
  }
});

test('the shared digits: the cells\' and no more than the values\' own', () => {
  for (const run of runs) {
    const formats = columnFormats(run.rows);
    for (const r of run.rows) {
      const t = cellTexts(r, formats, false);
      const n = sharedDigits(r, t, formats, false);
      assert.equal(t.left.slice(0, n), t.right.slice(0, n), `${run.name}: ${t.left} ${t.right}`);
      const sci = formats.left.scientific;
      const [fl, fr] = [full(r.left, sci), full(r.right, sci)];
      assert.equal(fl.slice(0, n), fr.slice(0, n), `${run.name}: ${t.left} ${t.right}, ` +
        `${fl} ${fr}`);
      if (n) assert.match(t.left.slice(0, n), /[0-9]/);
    }
  }
  // Toward the end of 0 and 5 the ends share digits; NaN never.
  const last = runs[0].rows.at(-1);
  const formats = columnFormats(runs[0].rows);
  assert.ok(sharedDigits(last, cellTexts(last, formats, false), formats, false) >= 7);
  const nan = runs[8].rows.at(-1);
  assert.ok(Number.isNaN(nan.left) && Number.isNaN(nan.right));
  const nf = columnFormats(runs[8].rows);
  assert.equal(sharedDigits(nan, cellTexts(nan, nf, false), nf, false), 0);
});

test('the exact switch: every cell its value\'s %a', () => {
  for (const run of runs) {
    const formats = columnFormats(run.rows);
    for (const r of run.rows) {
      const t = cellTexts(r, formats, true);
      for (const c of valueColumns) assert.equal(t[c], r.hex[c], `${run.name}: ${c}`);
    }
  }
});

// [halving (from 1), the width after it as the table writes it]: 0 and 5 stops at 23, where
// 5 / 2^23 falls below 1e-6; the row before is above it, in the same notation.
const widthCases = [[1, '2.50000e+0'], [2, '1.25000e+0'], [3, '6.25000e-1'],
  [22, '1.19209e-6'], [23, '5.96046e-7']];
test('the width of 0 and 5, read against 10⁻⁶ by its exponent', () => {
  const { rows } = runs[0];
  assert.equal(rows.length, 23);
  const formats = columnFormats(rows);
  for (const [n, text] of widthCases) {
    assert.equal(cellTexts(rows[n - 1], formats, false).after, text, `halving ${n}`);
  }
});
