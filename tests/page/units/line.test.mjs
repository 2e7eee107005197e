// web/page/line.mjs under node's test runner: the line discipline (echo, Backspace over wide
// characters and combining marks, Ctrl-U, Enter as CR, LF or a pasted CR LF, Ctrl-D, escape
// sequences dropped), the edits that the touch screens' line field gives it, and the half-width
// form of a full-width line.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { columns, edit, halfWidth, hasWide, lineDiscipline } from '../../../web/page/line.mjs';

const rub = (n) => '\b'.repeat(n) + ' '.repeat(n) + '\b'.repeat(n);

test('the line discipline', () => {
  // [the keys, given in pieces; what the terminal echoes; the input sent; whether it ended]
  const cases = [
    [['0\r'], '0\r\n', ['0\n'], false],
    [['0\n'], '0\r\n', ['0\n'], false],
    [['0\r\n5\r\n'], '0\r\n5\r\n', ['0\n', '5\n'], false],
    [['0\r\r'], '0\r\n\r\n', ['0\n', '\n'], false],
    [['ab', 'c\r'], 'abc\r\n', ['abc\n'], false],
    [['ab\x7fc\r'], `ab${rub(1)}c\r\n`, ['ac\n'], false],
    [['a\b\b\b\r'], `a${rub(1)}\r\n`, ['\n'], false],
    [['\u65e5\u672c\x7f\r'], `\u65e5\u672c${rub(2)}\r\n`, ['\u65e5\n'], false],
    [['\uff10\x7f'], `\uff10${rub(2)}`, [], false],
    [['e\u0301\x7f\x7f\r'], `e\u0301${rub(0)}${rub(1)}\r\n`, ['\n'], false],
    [['\u{1f600}\x7f1\r'], `\u{1f600}${rub(2)}1\r\n`, ['1\n'], false],
    [['ab\x15c\r'], `ab${rub(1)}${rub(1)}c\r\n`, ['c\n'], false],
    [['\x04'], '', [''], true],
    [['ab\x04'], 'ab', ['ab'], false],
    [['ab\x04\x04x\r'], 'ab', ['ab', ''], true],
    [['5\r\x04q'], '5\r\n', ['5\n', ''], true],
    [['a\x1b[Db\r'], 'a', [], false],
    [['a\x07\x00\tb\r'], 'a\tb\r\n', ['a\tb\n'], false],
  ];
  for (const [pieces, echo, sent, ended] of cases) {
    const discipline = lineDiscipline();
    const got = { echo: '', sent: [], ended: false };
    for (const piece of pieces) {
      const t = discipline.take(piece);
      got.echo += t.echo;
      got.sent.push(...t.sent);
      got.ended = got.ended || t.ended;
    }
    assert.deepEqual(got, { echo, sent, ended }, JSON.stringify(pieces));
  }
});

test('a new run drops the line being typed', () => {
  const discipline = lineDiscipline();
  discipline.take('12');
  discipline.clear();
  assert.deepEqual(discipline.take('3\r'), { echo: '3\r\n', sent: ['3\n'], ended: false });
});

test('the columns a character takes', () => {
  for (const [c, n] of [['a', 1], ['\t', 1], ['\u65e5', 2], ['\uff10', 2], ['\uac00', 2],
    ['\u0301', 0], ['\u309a', 0], ['\u{1f600}', 2], ['\u{20000}', 2], ['\u00e9', 1],
    ['\uff61', 1]]) {
    assert.equal(columns(c), n, `U+${c.codePointAt(0).toString(16)}`);
  }
});

test('the line field\'s edits', () => {
  for (const [from, to, want] of [['', 'abc', 'abc'], ['abc', 'abd', '\x7fd'],
    ['abc', '', '\x7f\x7f\x7f'], ['\u65e5\u672c', '\u65e5', '\x7f'], ['ab', 'ab', ''],
    ['\u{1f600}a', '\u{1f600}b', '\x7fb'], ['abc', 'xbc', '\x7f\x7f\x7fxbc']]) {
    assert.equal(edit(from, to), want, `${from} -> ${to}`);
    // Given to a line discipline that holds `from`, it leaves `to`.
    const discipline = lineDiscipline();
    discipline.take(from);
    discipline.take(want);
    assert.deepEqual(discipline.take('\r').sent, [`${to}\n`]);
  }
});

test('full-width lines, and their half-width form', () => {
  for (const [text, wide, half] of [['\uff10\u3000\uff15', true, '0 5'],
    ['\u22121\uff0e5', true, '-1.5'], ['\uff0b\uff11\uff45\uff13', true, '+1e3'],
    ['0 5', false, '0 5'], ['\u65e5', false, '\u65e5'], ['\uff41\uff42\uff43', false, 'abc']]) {
    assert.equal(hasWide(text), wide, text);
    assert.equal(halfWidth(text), half, text);
  }
});
