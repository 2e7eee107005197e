// web/page/links.mjs under node's test runner: what an address asks the page to type (the ends,
// refused with the end and the reason where they cannot be typed: an end missing, empty, not
// UTF-8, not one line, too long; the halving asked for), its percent-decoding, and the link of a
// run and halving, which reads back as the same run.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { kLinkBytes, linkOf, queryText, runAddress } from '../../../web/page/links.mjs';

test('what a link asks to be typed', () => {
  const long = 'a'.repeat(kLinkBytes + 1);
  const longest = 'a'.repeat(kLinkBytes);
  // [address, ends typed, refused: [the reason's key, the end, its bytes in UTF-8 (for one too
  // long)], step]
  const cases = [
    ['?left=0&right=5', [['left', '0'], ['right', '5']], null, null],
    ['left=0&right=5', [['left', '0'], ['right', '5']], null, null],
    ['?left=-1e100&right=1e100&step=5', [['left', '-1e100'], ['right', '1e100']], null, '5'],
    ['?step=3', [], null, '3'],
    ['?lang=ja&view=present', [], null, null],
    ['', [], null, null],
    // an end missing
    ['?left=0', [], ['link.missing', 'right'], null],
    ['?right=5', [], ['link.missing', 'left'], null],
    ['?right=5&step=2', [], ['link.missing', 'left'], '2'],
    ['?left=0&lang=ja', [], ['link.missing', 'right'], null],
    // an end empty, or blank
    ['?left=&right=5', [], ['link.empty', 'left'], null],
    ['?left&right=5', [], ['link.empty', 'left'], null],
    ['?left=0&right=', [], ['link.empty', 'right'], null],
    ['?left=%20%20&right=5', [], ['link.empty', 'left'], null],
    ['?left=+&right=5', [], ['link.empty', 'left'], null],
    ['?left=&right=', [], ['link.empty', 'left'], null],
    // a percent-encoding that is not UTF-8
    ['?left=%FF&right=5', [], ['link.encoding', 'left'], null],
    ['?left=0&right=%C3', [], ['link.encoding', 'right'], null],
    ['?left=0&right=5%C3%28', [], ['link.encoding', 'right'], null],
    ['?left=%ED%A0%80&right=5', [], ['link.encoding', 'left'], null],
    ['?left=%C0%B0&right=5', [], ['link.encoding', 'left'], null],
    ['?left=%E3%81&right=%FF', [], ['link.encoding', 'left'], null],
    // as written: a % that begins no escape, a byte order mark, U+FFFD itself, full-width
    ['?left=5%25&right=%zz', [['left', '5%'], ['right', '%zz']], null, null],
    ['?left=%EF%BB%BF0&right=5', [['left', '\ufeff0'], ['right', '5']], null, null],
    ['?left=%EF%BF%BD&right=5', [['left', '\ufffd'], ['right', '5']], null, null],
    ['?left=%EF%BC%90&right=5', [['left', '\uff10'], ['right', '5']], null, null],
    ['?left=\uff10&right=\uff15', [['left', '\uff10'], ['right', '\uff15']], null, null],
    ['?left=1+2&right=%2B3', [['left', '1 2'], ['right', '+3']], null, null],
    ['?%6Ceft=0&right=5', [['left', '0'], ['right', '5']], null, null],
    ['?left=0&right=5&left=9&right=', [['left', '0'], ['right', '5']], null, null],
    // not one line of text, or too long
    ['?left=0%0A5&right=5', [], ['link.control', 'left'], null],
    ['?left=0&right=5%0D', [], ['link.control', 'right'], null],
    ['?left=%C2%9F&right=5', [], ['link.control', 'left'], null],
    ['?left=0&right=5%E2%80%A8', [], ['link.control', 'right'], null],
    ['?left=%1B&right=5', [], ['link.control', 'left'], null],
    ['?left=%09&right=5', [], ['link.control', 'left'], null],
    [`?left=${long}&right=5&step=2`, [], ['link.long', 'left', kLinkBytes + 1], '2'],
    [`?left=${longest}&right=5`, [['left', longest], ['right', '5']], null, null],
    [`?left=0&right=${'\u65e5'.repeat(67)}`, [], ['link.long', 'right', 201], null],
    [`?left=0&right=${encodeURIComponent('\u65e5'.repeat(67))}`, [],
      ['link.long', 'right', 201], null],
    [`?left=0&right=${'\u65e5'.repeat(66)}`, [['left', '0'], ['right', '\u65e5'.repeat(66)]],
      null, null],
    // the left end's fault is said first
    ['?left=%FF', [], ['link.encoding', 'left'], null],
    ['?left=&right=%FF', [], ['link.empty', 'left'], null],
  ];
  for (const [query, ends, refused, step] of cases) {
    const got = linkOf(query);
    const want = { ends, step, refused: refused &&
      [refused[0], { end: { key: `link.${refused[1]}` },
        ...(refused[2] === undefined ? {} : { bytes: refused[2] }) }] };
    assert.deepEqual(got, want, query);
  }
});

test('a query\'s text, decoded as UTF-8', () => {
  const cases = [
    ['', ''], ['abc', 'abc'], ['a+b', 'a b'], ['%41%62', 'Ab'], ['%e6%97%a5', '\u65e5'],
    ['%', '%'], ['%4', '%4'], ['%%41', '%A'], ['\u65e5', '\u65e5'], ['%F0%9F%98%80', '\u{1f600}'],
    ['%FF', null], ['%80', null], ['%F0%9F%98', null], ['%F4%90%80%80', null], ['%E0%80%80', null],
  ];
  for (const [raw, want] of cases) assert.equal(queryText(raw), want, raw);
});

test('the link of a run and halving', () => {
  const base = 'file:///srv/nibunhou.html';
  const cases = [
    [{ sent: ['0', '5', 'q'], step: 23 }, '?left=0&right=5&step=23'],
    [{ sent: ['0', '5'], step: 1, lang: 'ja' }, '?left=0&right=5&step=1&lang=ja'],
    [{ sent: ['-1e100', '1e100'], step: 0, presenting: true },
      '?left=-1e100&right=1e100&view=present'],
    [{ sent: ['abc'], step: 0 }, '?left=abc'],
    [{ sent: ['0 5 q'], step: 3 }, '?left=0&right=5+q&step=3'],
    [{ sent: ['  0   5'], step: 0 }, '?left=++0&right=5'],
    [{ sent: ['', '0', ' ', '5', 'q'], step: 1 }, '?left=0&right=5&step=1'],
    [{ sent: ['', '0 5'], step: 1 }, '?left=0&right=5&step=1'],
    [{ sent: [], step: 0 }, '?'],
    [{ sent: ['1 2', '+3&x=4'], step: 2 }, '?left=1+2&right=%2B3%26x%3D4&step=2'],
  ];
  for (const [run, want] of cases) {
    for (const from of [base, `${base}?left=9&right=8&step=4#search`, `${base}#x`]) {
      assert.equal(runAddress({ base: from, lang: null, presenting: false, ...run }),
        base + want, JSON.stringify(run));
    }
  }
});

test('a run typed on one line: its link asks for the same words', () => {
  for (const [sent, ends] of [[['0 5 q'], ['0', '5 q']], [['-1e100   1e100'], ['-1e100', '1e100']],
    [['', ' 0 5', 'q'], [' 0 5', 'q']]]) {
    const address = runAddress({ base: 'http://localhost/p.html', sent, step: 0 });
    const asked = linkOf(new URL(address).search);
    assert.deepEqual(asked, { ends: [['left', ends[0]], ['right', ends[1]]], refused: null,
      step: null }, address);
  }
});

test('a run\'s link asks for the run again', () => {
  for (const sent of [['0', '5'], ['-1.7e308', '1.7e308'], ['\uff10', '5'], ['1 2', '&=?#%']]) {
    const address = runAddress({ base: 'http://localhost/p.html', sent, step: 7, lang: 'en',
      presenting: true });
    const asked = linkOf(new URL(address).search);
    assert.deepEqual(asked, { ends: [['left', sent[0]], ['right', sent[1]]], refused: null,
      step: '7' });
  }
});
