// Numbers as the page writes them: a double from the bits the program wrote, in decimal with the
// fewest digits that read back as the same double, as C's printf writes it with %a (the GNU C
// library's form), in a CSV, and a power of ten with its exponent raised; rounded to a bounded
// number of significant digits in either notation, with the notation a column of values takes and
// the digits that tell them apart; and the digits that two ends share. Nothing here reads the
// document.

const word = new DataView(new ArrayBuffer(8));

// The double whose bits are hex, 16 hexadecimal digits.
export function doubleOf(hex) {
  word.setUint32(0, parseInt(hex.slice(0, 8), 16));
  word.setUint32(4, parseInt(hex.slice(8, 16), 16));
  return word.getFloat64(0);
}

// A double's bits as 16 hexadecimal digits.
export function bitsOf(x) {
  word.setFloat64(0, x);
  return word.getUint32(0).toString(16).padStart(8, '0') +
    word.getUint32(4).toString(16).padStart(8, '0');
}

// A double's bits (16 hexadecimal digits) as C's printf writes them with %a: a normal number as
// 0x1.<fraction>p<exponent>, a subnormal as 0x0.<fraction>p-1022, without trailing zeros; inf
// and nan with their sign.
export function hexFloat(hex) {
  const top = parseInt(hex.slice(0, 3), 16);
  const sign = top >= 0x800 ? '-' : '';
  const field = top & 0x7ff;
  const fraction = hex.slice(3).replace(/0+$/, '');
  if (field === 0x7ff) return sign + (fraction === '' ? 'inf' : 'nan');
  if (field === 0) return sign + (fraction === '' ? '0x0p+0' : '0x0.' + fraction + 'p-1022');
  const exponent = field - 1023;
  return sign + '0x1' + (fraction === '' ? '' : '.' + fraction) + 'p' +
    (exponent >= 0 ? '+' : '') + exponent;
}

// A double in decimal with the fewest digits that read back as the same double (what
// JavaScript's own conversion to text gives), a negative zero with its sign, the infinities as
// +∞ and −∞.
export function decimal(x) {
  if (x !== x) return 'NaN';
  if (x === Infinity) return '+\u221e';
  if (x === -Infinity) return '\u2212\u221e';
  if (x === 0 && 1 / x < 0) return '-0';
  return String(x);
}

// The sign of x by name: negative, positive, zero (either zero) or nan; and the key of its word
// in the page's texts (sign.NAME), as an argument of a text.
export function signName(x) {
  return x < 0 ? 'negative' : x > 0 ? 'positive' : x === 0 ? 'zero' : 'nan';
}
export function signKey(x) { return { key: 'sign.' + signName(x) }; }

// A value of f: as decimal() writes it, a positive finite one with its sign.
export function signed(x) { return x > 0 && x !== Infinity ? '+' + decimal(x) : decimal(x); }

// A double as a CSV holds it: as decimal() writes it, but inf, -inf and nan as C reads them.
export function csvValue(x) {
  if (x !== x) return 'nan';
  if (!isFinite(x)) return x > 0 ? 'inf' : '-inf';
  return decimal(x);
}

// A width in decimal: beyond the double range (an infinity) as twice its half, which is a double.
export function widthText(width, half) {
  if (width === Infinity && isFinite(half)) return '2 \u00d7 ' + decimal(half);
  return decimal(width);
}

// 10 with its exponent raised (10⁻⁶) where x is the double nearest a power of ten, else
// decimal(x).
const raised = { '-': '\u207b', 0: '\u2070', 1: '\u00b9', 2: '\u00b2', 3: '\u00b3', 4: '\u2074',
  5: '\u2075', 6: '\u2076', 7: '\u2077', 8: '\u2078', 9: '\u2079' };
export function powerOfTen(x) {
  const k = /^1e([-+]?\d+)$/.exec(x.toExponential());
  if (!k) return decimal(x);
  return '10' + String(Number(k[1])).split('').map((c) => raised[c]).join('');
}

// Where a value's point (or its exponent, or its ×) is: [characters before it, characters from it].
export function splitLengths(text) {
  let p = text.search(/[.ep\u00d7]/);
  if (p < 0) p = text.length;
  return [p, text.length - p];
}

// The leading characters that two values a and b share, where they stand for the same powers of
// ten (or of two): the same length before the point and the same exponent; 0 where that is
// nothing but a sign or 0x, or holds no digit (NaN, the infinities).
export function sharedStart(a, b) {
  const ea = /[ep].*$/.exec(a);
  const eb = /[ep].*$/.exec(b);
  if ((ea ? ea[0] : '') !== (eb ? eb[0] : '') || splitLengths(a)[0] !== splitLengths(b)[0]) {
    return 0;
  }
  let n = 0;
  const end = Math.min(a.length, b.length) - (ea ? ea[0].length : 0);
  while (n < end && a[n] === b[n]) n++;
  // (hexadecimal digits after 0x alone: the a of NaN is none)
  const digit = /^-?0x/.test(a) ? /[0-9a-f]/ : /[0-9]/;
  return digit.test(a.slice(0, n).replace(/^-?(0x)?/, '')) ? n : 0;
}

// A double rounded to `digits` significant digits: in fixed notation with its trailing zeros
// dropped (as printf's %g writes it), or in scientific notation with all of them kept (as %e
// does: a column's mantissas one length, its exponents in line), e and the exponent's sign as
// JavaScript writes them; 0, the infinities and NaN as decimal() writes them.
export function bounded(x, digits, scientific) {
  if (!isFinite(x) || x === 0) return decimal(x);
  if (scientific) return x.toExponential(digits - 1);
  return String(Number(x.toPrecision(digits)));
}

// Whether a column of values takes scientific notation: where a finite value other than 0 is
// 10⁶ or more in magnitude, or less than 10⁻³, as printf's %g would write it (its digits would
// run far from the point).
export function needsScientific(values) {
  return values.some((v) => isFinite(v) && v !== 0 && (Math.abs(v) >= 1e6 || Math.abs(v) < 1e-3));
}

// A double in full in a notation: decimal() in fixed notation, the shortest mantissa that reads
// back as the double in scientific.
export function full(x, scientific) {
  return scientific && isFinite(x) && x !== 0 ? x.toExponential() : decimal(x);
}

// The fewest significant digits, from `least` up to 17 (where every double reads back), that
// keep apart the values of each group (each a list of doubles) that are apart, in the notation
// given.
export function digitsToTell(groups, least, scientific) {
  for (let d = least; d < 17; d++) {
    const told = groups.every((g) => g.every((a, i) => g.every((b, j) => j <= i ||
      Object.is(a, b) || a !== a || b !== b || bounded(a, d, scientific) !== bounded(b, d,
        scientific))));
    if (told) return d;
  }
  return 17;
}
