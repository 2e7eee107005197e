// web/page/verdict.mjs under node's test runner: the verdict on a prediction of the end that takes
// the midpoint, for halvings read as the page reads them (halvings.mjs), both answers to each;
// its reason, the sign of f at the midpoint beside f at the left end, with the program's values;
// the question before a halving and the score; and each of their texts whole in both languages.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { fields, parseHalvings } from '../../../web/page/halvings.mjs';
import { bitsOf } from '../../../web/page/numbers.mjs';
import { fill } from '../../../web/page/texts.mjs';
import { question, score, verdict } from '../../../web/page/verdict.mjs';

// A halving as the observer writes it: [left, right] split at its midpoint, f's values given,
// and the half kept, 'low' ([left, mid]: the right end moves) or 'high' ([mid, right]: the left
// end does), read back through parseHalvings as the page reads it.
function halving({ left, right, fleft, fright, fmid, kept }) {
  const mid = (left + right) / 2;
  const width = Math.abs(left - right);
  const k = kept === 'low' ? [left, mid] : [mid, right];
  const v = { left, right, mid, fmid, width, half: width / 2, fleft, fright, keptLeft: k[0],
    keptRight: k[1], after: Math.abs(k[0] - k[1]) };
  return parseHalvings(fields.map((name) => bitsOf(v[name])).join(' ') + '\n')[0];
}

// [the halving, the end that takes the midpoint, the reason's key, the signs it names]
const cases = [
  [{ left: 0, right: 5, fleft: -10, fright: 2805, fmid: -89.21875, kept: 'high' }, 'left',
    'predict.why.left', ['sign.negative', 'sign.negative']],
  [{ left: 2.5, right: 5, fleft: -89.21875, fright: 2805, fmid: 367.59, kept: 'low' }, 'right',
    'predict.why.right', ['sign.positive', 'sign.negative']],
  // Reversed ends: the program's left end is the greater.
  [{ left: 5, right: 0, fleft: 2805, fright: -10, fmid: -89.21875, kept: 'low' }, 'right',
    'predict.why.right', ['sign.negative', 'sign.positive']],
  [{ left: 5, right: 2.5, fleft: 2805, fright: -89.21875, fmid: 367.59, kept: 'high' }, 'left',
    'predict.why.left', ['sign.positive', 'sign.positive']],
  // An infinite f at an end, as at -1.7e308.
  [{ left: -1.7e308, right: 1.7e308, fleft: -Infinity, fright: Infinity, fmid: -10,
    kept: 'high' }, 'left', 'predict.why.left', ['sign.negative', 'sign.negative']],
  // NaN: the program's test is false, and the left end moves.
  [{ left: NaN, right: 5, fleft: NaN, fright: 2805, fmid: NaN, kept: 'high' }, 'left',
    'predict.why.nan', null],
];

test('the verdict is the program\'s end, for either answer', () => {
  for (const [h, end, why, signs] of cases) {
    const r = halving(h);
    assert.equal(r.next, end, JSON.stringify(h));
    for (const answer of ['left', 'right']) {
      const v = verdict(r, answer);
      const want = answer === end ? 'correct' : 'wrong';
      assert.equal(v.verdict, want, `${JSON.stringify(h)}, answered ${answer}`);
      assert.equal(v.key, `predict.${want}`);
      assert.deepEqual(v.args.end, { key: `predict.end.${end}` });
      assert.equal(v.args.why.key, why);
      if (signs) {
        assert.deepEqual([v.args.why.args.smid, v.args.why.args.sleft],
          signs.map((key) => ({ key })));
      }
      for (const lang of ['en', 'ja']) {
        const said = fill(lang, v.key, v.args);
        assert.doesNotMatch(said, /[{}]/, said);
        assert.ok(said.includes(fill(lang, `predict.end.${end}`)), said);
        if (signs) {
          for (const s of signs) assert.ok(said.includes(fill(lang, s)), `${said}: ${s}`);
        }
      }
    }
  }
});

test('the reason gives the program\'s values of f', () => {
  const r = halving(cases[1][0]);
  const v = verdict(r, 'left');
  assert.equal(v.args.why.args.fmid, '+367.59');
  assert.equal(v.args.why.args.fleft, '-89.21875');
  assert.equal(fill('en', v.key, v.args), 'No: the right end takes the midpoint. ' +
    'f(midpoint) = +367.59 is positive and f(left) = -89.21875 is negative: the signs differ, ' +
    'so the root lies between the left end and the midpoint.');
  const n = halving(cases[5][0]);
  assert.equal(verdict(n, 'left').args.why.args.fmid, 'NaN');
});

test('the question names the halving, its ends, its midpoint and f there', () => {
  const r = halving(cases[0][0]);
  const [key, args] = question(r, 0, 23);
  assert.equal(key, 'predict.question');
  assert.deepEqual(args, { step: 1, count: 23, left: '0', right: '5', fleft: '-10',
    fright: '+2805', mid: '2.5', fmid: '-89.21875' });
  for (const lang of ['en', 'ja']) assert.doesNotMatch(fill(lang, key, args), /[{}]/);
  const reversed = question(halving(cases[2][0]), 4, 23)[1];
  assert.equal(reversed.step, 5);
  assert.equal(reversed.left, '5');
  assert.equal(reversed.right, '0');
});

test('the score: right answers of those given', () => {
  for (const [k, n] of [[0, 1], [1, 1], [3, 6], [23, 23]]) {
    const [key, args] = score(k, n);
    assert.equal(fill('en', key, args), `${k} of ${n} correct`);
    assert.equal(fill('ja', key, args), `${n} 問中 ${k} 問正解`);
  }
});
