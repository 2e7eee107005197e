// How the search's table writes a run's values, column by column: each column in one notation
// for the whole run, with a bounded number of significant digits (columnFormats), the text of
// each cell (cellTexts) and the digits that the two ends share (sharedDigits). The values in
// full are the detail line's and the CSV's. Nothing here reads the document.
import { bounded, digitsToTell, full, needsScientific, sharedStart } from './numbers.mjs';

// The columns of values, in the table's order ("moves", which is no value, stands before the
// last).
export const valueColumns = ['left', 'right', 'fleft', 'fright', 'mid', 'fmid', 'after'];

// The least significant digits of the ends and the midpoint (those of the root as the program
// prints it), and those of f and of the width.
export const kEndDigits = 7;
export const kValueDigits = 6;

// How each column of rows (parseHalvings, halvings.mjs) is written: { digits, scientific,
// signs } a column.
//   - The ends and the midpoint share theirs: as few digits as keep each row's three apart
//     (kEndDigits at least), in scientific notation where any of them needs it (needsScientific).
//   - f at the ends and at the midpoint, kValueDigits, with their signs, in one notation.
//   - The width after the halving, kValueDigits, always in scientific notation, so that comparing
//     it with the tolerance is reading its exponent.
export function columnFormats(rows) {
  const of = (names) => rows.flatMap((r) => names.map((c) => r[c]));
  const xScientific = needsScientific(of(['left', 'right', 'mid']));
  const x = { digits: digitsToTell(rows.map((r) => [r.left, r.right, r.mid]), kEndDigits,
    xScientific), scientific: xScientific, signs: false };
  const f = { digits: kValueDigits, scientific: needsScientific(of(['fleft', 'fright', 'fmid'])),
    signs: true };
  return { left: x, right: x, mid: x, fleft: f, fright: f, fmid: f,
    after: { digits: kValueDigits, scientific: true, signs: false } };
}

// The texts of row r's values, by column, as formats (columnFormats) write them; in %a where
// hex.
export function cellTexts(r, formats, hex) {
  const out = {};
  for (const c of valueColumns) {
    const form = formats[c];
    if (hex) {
      out[c] = r.hex[c];
      continue;
    }
    const text = bounded(r[c], form.digits, form.scientific);
    out[c] = form.signs && r[c] > 0 && r[c] !== Infinity ? '+' + text : text;
  }
  return out;
}

// How many leading characters of the two ends' texts (t, cellTexts) to mark as shared: those
// that the texts share and that the ends share as well, written in full in the same notation
// (so that a rounding never marks a digit that the values do not have in common).
export function sharedDigits(r, t, formats, hex) {
  if (hex) return sharedStart(t.left, t.right);
  const scientific = formats.left.scientific;
  return Math.min(sharedStart(t.left, t.right),
    sharedStart(full(r.left, scientific), full(r.right, scientific)));
}
