// The search's model: the halvings of a run as the program wrote them, and why its search
// stopped. The page's program is the build that observes its search (web/port/observer.cpp): it
// writes each halving, one line, to file descriptor 3, with the bits of the interval's ends, its
// midpoint, f at the midpoint, the interval's width and half of it, f at the two ends, the
// interval it keeps and that interval's width. No value of the search is worked out here: what
// the page says of the outcome comes from the exit status and the halvings, with the program's
// own tolerance and limit, never from the program's texts. Nothing here reads the document.
import { decimal, doubleOf, hexFloat, powerOfTen, signKey, widthText } from './numbers.mjs';

// The fields of one line of the observer, in its order.
export const fields = ['left', 'right', 'mid', 'fmid', 'width', 'half', 'fleft', 'fright',
  'keptLeft', 'keptRight', 'after'];

// The observer's lines (text) as rows: each field as a double (r.left, ...) and as C's %a
// writes it (r.hex.left, ...), and r.next, the end that takes the midpoint ('left' or 'right').
export function parseHalvings(text) {
  const rows = [];
  for (const line of text.split('\n')) {
    if (line === '') continue;
    const w = line.split(' ');
    if (w.length !== fields.length || !w.every((b) => /^[0-9a-f]{16}$/.test(b))) {
      throw new Error('not a halving: ' + line);
    }
    const r = { hex: {} };
    fields.forEach((name, k) => {
      r[name] = doubleOf(w[k]);
      r.hex[name] = hexFloat(w[k]);
    });
    // The interval kept is [left, midpoint]: the right end moves; else the left one does.
    r.next = w[8] === w[0] && w[9] === w[2] ? 'right' : 'left';
    rows.push(r);
  }
  return rows;
}

// log2 of the width of rows (parseHalvings') before the first halving (k 0: twice its half where
// the width is beyond the doubles) and after each halving k, as the program holds them: the
// widths' pictures (plots.mjs, runlist.mjs); none where the run halved nothing.
export function widthLogs(rows) {
  if (rows.length === 0) return [];
  const r0 = rows[0];
  const logs = [isFinite(r0.width) ? Math.log2(r0.width) : Math.log2(r0.half) + 1];
  for (const r of rows) logs.push(Math.log2(r.after));
  return logs;
}

// The halvings that a width w0 (beyond the double range: twice its half, half0) takes to fall
// below the tolerance: ceil(log2(w0 / tolerance)).
export function predictedHalvings(w0, half0, tolerance) {
  const log = isFinite(w0) ? Math.log2(w0 / tolerance)
    : Math.log2(half0) + 1 - Math.log2(tolerance);
  return Math.ceil(log);
}

// Why the search stopped: [the key of the reason, its values] (texts.mjs), from
//   status     the exit status (of the run, or of the same input ended there, for a run that
//              waits at the closing prompt);
//   rows       its halvings (parseHalvings);
//   typed      the text it was given;
//   tolerance  and limit, the program's own;
//   ends()     where nothing was halved and the ends were read, { left, right, fl, fr }: the
//              two ends as the program reads them and f at them, the program's own f.
export function outcome({ status, rows, typed, tolerance, limit, ends }) {
  if (status === 1) {
    return ['reason.limit', { n: rows.length, limit, tolerance: powerOfTen(tolerance),
      left: decimal(rows[0].left), right: decimal(rows[0].right) }];
  }
  if (status === 2 && !rows.length) {
    let shown = typed.replace(/\s+/g, ' ').trim();
    if (shown === '') return ['reason.ended'];
    if (shown.length > 60) shown = shown.slice(0, 60) + '\u2026';
    return ['reason.unreadable', { typed: shown }];
  }
  if (!rows.length) {
    // (Status 0 with no halving: f has the same sign at both ends; no double is a root of f,
    // so the dialogue's exact roots at an end do not come.)
    const e = ends();
    return ['reason.range', { left: decimal(e.left), right: decimal(e.right),
      fl: decimal(e.fl), fr: decimal(e.fr), sl: signKey(e.fl), sr: signKey(e.fr) }];
  }
  // Converged: the width w0 typed predicts ceil(log2(w0 / tolerance)) halvings.
  const first = rows[0];
  const last = rows[rows.length - 1];
  return ['reason.converged', { n: rows.length,
    predicted: predictedHalvings(first.width, first.half, tolerance),
    tolerance: powerOfTen(tolerance), w0: widthText(first.width, first.half),
    left: decimal(last.left), right: decimal(last.right), mid: decimal(last.mid),
    kleft: decimal(Math.min(last.keptLeft, last.keptRight)),
    kright: decimal(Math.max(last.keptLeft, last.keptRight)),
    width: decimal(last.after), half: decimal(last.half), root: last.mid.toFixed(6) }];
}
