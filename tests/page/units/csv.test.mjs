// web/page/csv.mjs under node's test runner: the halvings as RFC 4180 CSV, CRLF line ends, a
// stable header, and each value in decimal and in %a, read back by a parser of RFC 4180 as the
// doubles the program held; and the quoting of a field.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { csv, quoted } from '../../../web/page/csv.mjs';
import { fields, parseHalvings } from '../../../web/page/halvings.mjs';
import { bitsOf, hexFloat } from '../../../web/page/numbers.mjs';

// RFC 4180's records: fields split at commas, quoted fields with doubled quotes, records ended
// by CRLF (and only by it).
function records(text) {
  const out = [];
  let record = [];
  let i = 0;
  for (;;) {
    let field = '';
    if (text[i] === '"') {
      i += 1;
      for (;;) {
        const q = text.indexOf('"', i);
        assert.ok(q >= 0, 'an unended quote');
        field += text.slice(i, q);
        i = q + 1;
        if (text[i] !== '"') break;
        field += '"';
        i += 1;
      }
    } else {
      const m = /^[^,"\r\n]*/.exec(text.slice(i))[0];
      field = m;
      i += m.length;
    }
    record.push(field);
    if (text[i] === ',') {
      i += 1;
    } else {
      assert.equal(text.slice(i, i + 2), '\r\n', `a record ends in CRLF at ${i}`);
      i += 2;
      out.push(record);
      record = [];
      if (i === text.length) return out;
    }
  }
}

const values = [
  { left: 0, right: 5, mid: 2.5, fmid: 7.8125, width: 5, half: 2.5, fleft: -10, fright: 2805,
    keptLeft: 0, keptRight: 2.5, after: 2.5 },
  { left: NaN, right: Infinity, mid: -0, fmid: -Infinity, width: Infinity, half: 1.7e308,
    fleft: NaN, fright: Infinity, keptLeft: -0, keptRight: 5e-324, after: 5e-324 },
];
const rows = parseHalvings(values.map((v) => fields.map((n) => bitsOf(v[n])).join(' '))
  .join('\n'));

test('the CSV: a header, then a row a halving, each value in decimal and in %a', () => {
  const text = csv(rows);
  assert.ok(!/[^\r]\n/.test(text), 'every line ends in CRLF');
  const [header, ...lines] = records(text);
  const columns = [['left', 'left'], ['right', 'right'], ['mid', 'midpoint'],
    ['fmid', 'f(midpoint)'], ['width', 'width']];
  assert.deepEqual(header, ['n', ...columns.flatMap(([, name]) => [name, `${name} %a`])]);
  assert.equal(lines.length, rows.length);
  lines.forEach((line, i) => {
    assert.equal(line.length, header.length);
    assert.equal(line[0], String(i + 1));
    columns.forEach(([field], k) => {
      const [decimal, hex] = line.slice(1 + 2 * k, 3 + 2 * k);
      const x = values[i][field];
      // inf, -inf and nan as C's strtod reads them; every other value reads back exactly.
      const read = { inf: Infinity, '-inf': -Infinity, nan: NaN }[decimal] ?? Number(decimal);
      assert.ok(Object.is(read, x), `${field} ${decimal}`);
      assert.equal(hex, hexFloat(bitsOf(x)), field);
    });
  });
  assert.deepEqual(lines[1].slice(1), ['nan', 'nan', 'inf', 'inf', '-0', '-0x0p+0', '-inf',
    '-inf', 'inf', 'inf']);
});

test('a field is quoted where it must be', () => {
  for (const [v, want] of [['plain', 'plain'], ['a,b', '"a,b"'], ['say "x"', '"say ""x"""'],
    ['a\r\nb', '"a\r\nb"'], ['a\nb', '"a\nb"'], ['', ''], ['f(midpoint) %a', 'f(midpoint) %a']]) {
    assert.equal(quoted(v), want, JSON.stringify(v));
    if (v !== '') assert.deepEqual(records(`${quoted(v)},x\r\n`), [[v, 'x']]);
  }
});

test('no halvings: the header alone', () => {
  assert.equal(csv([]).split('\r\n').length, 2);
  assert.ok(csv([]).endsWith('\r\n'));
});
