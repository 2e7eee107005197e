// web/page/links.mjs under node's test runner: what an address asks the page to type (the ends,
// refused with the reason where one cannot be typed, the halving asked for), and the link of a
// run and halving, which reads back as the same run.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { kLinkBytes, linkOf, runAddress } from '../../../web/page/links.mjs';

test('what a link asks to be typed', () => {
  const long = 'a'.repeat(kLinkBytes + 1);
  const longest = 'a'.repeat(kLinkBytes);
  // [address, ends typed, refused: [the reason's key, the end, its bytes in UTF-8], step]
  const cases = [
    ['?left=0&right=5', [['left', '0'], ['right', '5']], null, null],
    ['?left=-1e100&right=1e100&step=5', [['left', '-1e100'], ['right', '1e100']], null, '5'],
    ['?left=0', [['left', '0']], null, null],
    ['?right=5', [], null, null],
    ['?step=3', [], null, '3'],
    ['', [], null, null],
    ['?left=&right=5', [['left', ''], ['right', '5']], null, null],
    ['?left=%EF%BC%90&right=5', [['left', '\uff10'], ['right', '5']], null, null],
    ['?left=1+2&right=%2B3', [['left', '1 2'], ['right', '+3']], null, null],
    ['?left=0%0A5&right=5', [], ['link.control', 'left', 3], null],
    ['?left=0&right=5%0D', [], ['link.control', 'right', 2], null],
    ['?left=%C2%9F&right=5', [], ['link.control', 'left', 2], null],
    ['?left=0&right=5%E2%80%A8', [], ['link.control', 'right', 4], null],
    ['?left=%1B&right=5', [], ['link.control', 'left', 1], null],
    [`?left=${long}&right=5&step=2`, [], ['link.long', 'left', kLinkBytes + 1], '2'],
    [`?left=${longest}&right=5`, [['left', longest], ['right', '5']], null, null],
    [`?left=0&right=${'\u65e5'.repeat(67)}`, [], ['link.long', 'right', 201], null],
    [`?left=0&right=${'\u65e5'.repeat(66)}`, [['left', '0'], ['right', '\u65e5'.repeat(66)]],
      null, null],
  ];
  for (const [query, ends, refused, step] of cases) {
    const got = linkOf(new URLSearchParams(query));
    const want = { ends, step, refused: refused &&
      [refused[0], { end: { key: `link.${refused[1]}` }, bytes: refused[2] }] };
    assert.deepEqual(got, want, query);
  }
});

test('the link of a run and halving', () => {
  const base = 'file:///srv/nibunhou.html';
  const cases = [
    [{ sent: ['0', '5', 'q'], step: 23 }, '?left=0&right=5&step=23'],
    [{ sent: ['0', '5'], step: 1, lang: 'ja' }, '?left=0&right=5&step=1&lang=ja'],
    [{ sent: ['-1e100', '1e100'], step: 0, presenting: true },
      '?left=-1e100&right=1e100&view=present'],
    [{ sent: ['abc'], step: 0 }, '?left=abc'],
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

test('a run\'s link asks for the run again', () => {
  for (const sent of [['0', '5'], ['-1.7e308', '1.7e308'], ['\uff10', '5'], ['1 2', '&=?#%']]) {
    const address = runAddress({ base: 'http://localhost/p.html', sent, step: 7, lang: 'en',
      presenting: true });
    const asked = linkOf(new URL(address).searchParams);
    assert.deepEqual(asked, { ends: [['left', sent[0]], ['right', sent[1]]], refused: null,
      step: '7' });
  }
});
