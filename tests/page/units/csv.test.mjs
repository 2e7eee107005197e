// web/page/csv.mjs under node's test runner: the table as RFC 4180 CSV, CRLF line ends, a
// stable header with the table's columns in its order, and each value in full and in %a, read
// back by a parser of RFC 4180 as the doubles the program held, the end that moves and the width
// after each halving; and the quoting of a field.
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
    fleft: NaN, fright: Infinity, keptLeft: -0, keptRight: Infinity, after: 5e-324 },
];
const rows = parseHalvings(values.map((v) => fields.map((n) => bitsOf(v[n])).join(' '))
  .join('\n'));

// The header, as tools read it: the table's columns in the table's order, each value's %a
// beside it.
const kHeader = 'n,left,left %a,right,right %a,f(left),f(left) %a,f(right),f(right) %a,' +
  'midpoint,midpoint %a,f(midpoint),f(midpoint) %a,moves,width after,width after %a';

test('the CSV is the table: its columns in its order, each value in full and in %a', () => {
  const text = csv(rows);
  assert.ok(!/[^\r]\n/.test(text), 'every line ends in CRLF');
  assert.ok(text.startsWith(`${kHeader}\r\n`), text.slice(0, 200));
  const [header, ...lines] = records(text);
  assert.equal(lines.length, rows.length);
  const columns = [['left', 'left'], ['right', 'right'], ['fleft', 'f(left)'],
    ['fright', 'f(right)'], ['mid', 'midpoint'], ['fmid', 'f(midpoint)'],
    ['after', 'width after']];
  lines.forEach((line, i) => {
    assert.equal(line.length, header.length);
    const at = (name) => line[header.indexOf(name)];
    assert.equal(at('n'), String(i + 1));
    assert.equal(at('moves'), rows[i].next);
    for (const [field, name] of columns) {
      const decimal = at(name);
      const x = values[i][field];
      // inf, -inf and nan as C's strtod reads them; every other value reads back exactly.
      const read = { inf: Infinity, '-inf': -Infinity, nan: NaN }[decimal] ?? Number(decimal);
      assert.ok(Object.is(read, x), `${field} ${decimal}`);
      assert.equal(at(`${name} %a`), hexFloat(bitsOf(x)), field);
    }
  });
  assert.deepEqual(lines.map((l) => l[header.indexOf('moves')]), ['right', 'left']);
  assert.deepEqual(lines[0], ['1', '0', '0x0p+0', '5', '0x1.4p+2', '-10', '-0x1.4p+3', '2805',
    '0x1.5eap+11', '2.5', '0x1.4p+1', '7.8125', '0x1.f4p+2', 'right', '2.5', '0x1.4p+1']);
  assert.deepEqual(lines[1].slice(1), ['nan', 'nan', 'inf', 'inf', 'nan', 'nan', 'inf', 'inf',
    '-0', '-0x0p+0', '-inf', '-inf', 'left', '5e-324', '0x0.0000000000001p-1022']);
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
