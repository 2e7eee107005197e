// What a student who predicts is asked and told (predict.mjs): the question before a halving is
// shown, the verdict on the answer, and the score. The end that takes the midpoint is the
// halving's own (r.next, halvings.mjs: from the interval that the program kept); the verdict's
// reason is the sign of f at the midpoint beside the sign of f at the left end, the program's own
// test (it moves the right end where f(left) × f(midpoint) < 0, else the left one), with the
// program's values. Nothing is worked out again here, and nothing here reads the document: each
// text is a key of texts.mjs with its values.
import { decimal, signed, signKey } from './numbers.mjs';

// The question before halving k (from 0) of count, r, is shown: [key, values].
export function question(r, k, count) {
  return ['predict.question', { step: k + 1, count, left: decimal(r.left),
    right: decimal(r.right), fleft: signed(r.fleft), fright: signed(r.fright),
    mid: decimal(r.mid), fmid: signed(r.fmid) }];
}

// The verdict on answer ('left' or 'right': the end that the student says takes the midpoint) of
// halving r: { verdict: 'correct' or 'wrong', key, args }, its text saying which end takes the
// midpoint and why.
export function verdict(r, answer) {
  const correct = answer === r.next;
  const why = r.fmid !== r.fmid || r.fleft !== r.fleft ? 'predict.why.nan'
    : 'predict.why.' + r.next;
  return { verdict: correct ? 'correct' : 'wrong',
    key: correct ? 'predict.correct' : 'predict.wrong',
    args: { end: { key: 'predict.end.' + r.next },
      why: { key: why, args: { fmid: signed(r.fmid), smid: signKey(r.fmid),
        fleft: signed(r.fleft), sleft: signKey(r.fleft) } } } };
}

// The score of the run: right answers of all those given, [key, values].
export function score(right, answered) {
  return ['predict.score', { k: right, n: answered }];
}
