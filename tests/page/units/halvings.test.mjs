// web/page/halvings.mjs under node's test runner: the observer's lines read as halvings (each
// field, its %a, and the end that moves), and why a search stopped, from the exit status, the
// halvings and the program's tolerance and limit, with the values its reason gives, and every
// value that the reason's texts name given, in both languages.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import {
  fields, outcome, parseHalvings, predictedHalvings, widthLogs,
} from '../../../web/page/halvings.mjs';
import { bitsOf } from '../../../web/page/numbers.mjs';
import { texts } from '../../../web/page/texts.mjs';

// One line of the observer (web/port/observer.cpp) for the values given.
const line = (v) => fields.map((name) => bitsOf(v[name])).join(' ');
// A halving of [left, right] at its midpoint, keeping the half given, with f's values made up
// (the model takes them as the program gave them).
function halving(left, right, keep) {
  const mid = (left + right) / 2;
  const width = Math.abs(left - right);
  const kept = keep === 'left' ? [left, mid] : [mid, right];
  return { left, right, mid, fmid: -1.5, width, half: width / 2, fleft: -10, fright: 2805,
    keptLeft: kept[0], keptRight: kept[1], after: Math.abs(kept[0] - kept[1]) };
}

test('the observer\'s lines as halvings', () => {
  const a = halving(0, 5, 'right');
  const b = halving(2.5, 5, 'left');
  const rows = parseHalvings(`${line(a)}\n${line(b)}\n`);
  assert.equal(rows.length, 2);
  for (const name of fields) {
    assert.ok(Object.is(rows[0][name], a[name]), name);
    assert.ok(Object.is(rows[1][name], b[name]), name);
  }
  assert.equal(rows[0].hex.right, '0x1.4p+2');
  assert.equal(rows[0].hex.mid, '0x1.4p+1');
  assert.equal(rows[0].hex.left, '0x0p+0');
  // [left, mid] kept: the right end moves to the midpoint; [mid, right]: the left one does.
  assert.equal(rows[0].next, 'left');
  assert.equal(rows[1].next, 'right');
  assert.deepEqual(parseHalvings(''), []);
});

test('the widths\' logarithms: the width typed, then each halving\'s; none for no halving', () => {
  const rows = parseHalvings(`${line(halving(0, 4, 'left'))}\n${line(halving(0, 2, 'right'))}\n`);
  assert.deepEqual(widthLogs(rows), [2, 1, 0]);
  assert.deepEqual(widthLogs([]), []);
});

test('a line that is not a halving is refused', () => {
  const good = line(halving(0, 5, 'left'));
  for (const bad of [good.split(' ').slice(1).join(' '), `${good} 0000000000000000`,
    good.replace(/^./, 'g'), good.replace(/ /, '  '), good.slice(1)]) {
    assert.throws(() => parseHalvings(bad), /not a halving/, bad);
  }
});

test('the halvings a width predicts, ceil(log2(w0 / tolerance))', () => {
  // (0 and 5, -1e100 and 1e100, -1.7e308 and 1.7e308, whose width is beyond the double range:
  // the program makes 23, 354 and 1045 halvings.)
  for (const [w0, half, want] of [[5, 2.5, 23], [2e100, 1e100, 354], [Infinity, 1.7e308, 1045],
    [1, 0.5, 20], [1.5e-6, 7.5e-7, 1], [3, 1.5, 22]]) {
    assert.equal(predictedHalvings(w0, half, 1e-6), want, String(w0));
  }
  assert.equal(predictedHalvings(5, 2.5, 1e-3), 13);
});

const program = { tolerance: 1e-6, limit: 2000 };
const noEnds = () => { throw new Error('the ends read were asked for'); };

test('a search at the limit', () => {
  const rows = parseHalvings(Array.from({ length: 3 }, () => line(halving(NaN, 5, 'left')))
    .join('\n'));
  assert.deepEqual(outcome({ ...program, status: 1, rows, typed: 'nan 5\n', ends: noEnds }),
    ['reason.limit', { n: 3, limit: 2000, tolerance: '10\u207b\u2076', left: 'NaN', right: '5' }]);
});

test('nothing halved: the input unreadable, or ended', () => {
  const cases = [
    ['abc\n', ['reason.unreadable', { typed: 'abc' }]],
    ['  1\n\n  x  y\n', ['reason.unreadable', { typed: '1 x y' }]],
    ['', ['reason.ended']],
    [' \n\t', ['reason.ended']],
    ['9'.repeat(61), ['reason.unreadable', { typed: '9'.repeat(60) + '\u2026' }]],
    ['9'.repeat(60), ['reason.unreadable', { typed: '9'.repeat(60) }]],
  ];
  for (const [typed, want] of cases) {
    assert.deepEqual(outcome({ ...program, status: 2, rows: [], typed, ends: noEnds }), want,
      JSON.stringify(typed));
  }
});

test('nothing halved: f of one sign at both ends', () => {
  let asked = 0;
  const ends = () => {
    asked += 1;
    return { left: 0, right: 1, fl: -10, fr: -15 };
  };
  assert.deepEqual(outcome({ ...program, status: 0, rows: [], typed: '0 1\n', ends }),
    ['reason.range', { left: '0', right: '1', fl: '-10', fr: '-15',
      sl: { key: 'sign.negative' }, sr: { key: 'sign.negative' } }]);
  assert.equal(asked, 1);
  const [, args] = outcome({ ...program, status: 0, rows: [], typed: '',
    ends: () => ({ left: 6, right: -0, fl: 2805, fr: NaN }) });
  assert.deepEqual([args.right, args.sl, args.sr], ['-0', { key: 'sign.positive' },
    { key: 'sign.nan' }]);
});

test('a converged search, with the last interval\'s values', () => {
  const first = halving(0, 5, 'left');
  const last = halving(4.119827747344971, 4.119828939437866, 'right');
  const rows = parseHalvings(`${line(first)}\n${line(last)}\n`);
  const [key, args] = outcome({ ...program, status: 0, rows, typed: '0 5\n', ends: noEnds });
  assert.equal(key, 'reason.converged');
  assert.deepEqual(args, { n: 2, predicted: 23, tolerance: '10\u207b\u2076', w0: '5',
    left: '4.119827747344971', right: '4.119828939437866', mid: String(last.mid),
    kleft: String(last.mid), kright: '4.119828939437866', width: String(last.after),
    half: String(last.half), root: '4.119828' });
  // Reversed ends: the kept interval's ends in order; a width beyond the double range as twice
  // its half.
  const wide = { ...halving(1.7e308, -1.7e308, 'left'), width: Infinity, half: 1.7e308 };
  const back = halving(5, 4.9999995, 'left');
  const [, a] = outcome({ ...program, status: 0, rows: parseHalvings(`${line(wide)}\n` +
    line(back)), typed: '', ends: noEnds });
  assert.equal(a.w0, '2 \u00d7 1.7e+308');
  assert.equal(a.predicted, 1045);
  assert.deepEqual([a.kleft, a.kright], [String(back.mid), '5']);
});

// Every {value} that a reason's text names, in either language, is among its values.
test('the reasons\' texts are given every value they name', () => {
  const row = line(halving(0, 5, 'left'));
  const runs = [
    { status: 1, rows: parseHalvings(row), typed: '' },
    { status: 2, rows: [], typed: 'abc' },
    { status: 2, rows: [], typed: '' },
    { status: 0, rows: [], typed: '0 1', ends: () => ({ left: 0, right: 1, fl: -10, fr: -15 }) },
    { status: 0, rows: parseHalvings(row), typed: '0 5' },
  ];
  const seen = new Set();
  for (const r of runs) {
    const [key, args] = outcome({ ...program, ends: noEnds, ...r });
    seen.add(key);
    for (const lang of ['en', 'ja']) {
      const named = [...texts[lang][key].matchAll(/\{(\w+)\}/g)].map((m) => m[1]);
      const lacking = named.filter((name) => !args || args[name] === undefined);
      assert.deepEqual(lacking, [], `${lang} ${key}`);
      for (const v of Object.values(args || {})) {
        if (typeof v === 'object') assert.ok(texts[lang][v.key] !== undefined, v.key);
      }
    }
  }
  assert.equal(seen.size, 5);
});
