// The page in its language: which one it is, the keyed elements written in it, and the switch.
// The texts themselves are texts.mjs's.
//
// An element whose text is a key carries it: data-i18n (its content, which may hold <kbd> and
// <code>), data-i18n-aria-label or data-i18n-aria-valuetext (those attributes), and the values
// that go into it as JSON in data-i18n-args. The page's modules give an element a text with
// L.set(element, key, args), and every keyed element is written again when the language
// changes; what a module draws itself (the plots) it draws again, through L.listen().
//
// The language: ?lang=en or ?lang=ja in the address; else the first of the browser's languages
// (navigator.languages) that is Japanese or English; else English. The switch #lang-switch
// changes it and keeps the choice in the address.
import { fill, names, texts } from './texts.mjs';

const attributes = ['aria-label', 'aria-valuetext'];
const keyed = '[data-i18n]' + attributes.map((a) => ', [data-i18n-' + a + ']').join('');

function chosen() {
  const asked = new URLSearchParams(location.search).get('lang');
  if (texts[asked]) return asked;
  const wanted = navigator.languages && navigator.languages.length ? navigator.languages
    : [navigator.language || ''];
  for (const w of wanted) {
    const m = /^([a-z]+)(-|$)/i.exec(String(w));
    if (m && texts[m[1].toLowerCase()]) return m[1].toLowerCase();
  }
  return 'en';
}

let lang = 'en';
const listeners = [];

function render(e) {
  const args = e.hasAttribute('data-i18n-args') ? JSON.parse(e.getAttribute('data-i18n-args'))
    : null;
  const key = e.getAttribute('data-i18n');
  if (key !== null) {
    if (e.namespaceURI === 'http://www.w3.org/1999/xhtml' && e.localName !== 'title') {
      e.innerHTML = fill(lang, key, args, true);
    } else {
      e.textContent = fill(lang, key, args, false);
    }
  }
  for (const a of attributes) {
    const k = e.getAttribute('data-i18n-' + a);
    if (k !== null) e.setAttribute(a, fill(lang, k, args, false));
  }
}

// At load, the page as written is in English, the dictionary's (web/build-page.mjs sees to it).
function apply(loading) {
  if (loading && lang === 'en') return;
  document.documentElement.lang = lang;
  for (const e of document.querySelectorAll(keyed)) render(e);
  // The switch offers the other language, named in itself.
  const link = document.getElementById('lang-switch');
  const other = lang === 'ja' ? 'en' : 'ja';
  link.textContent = names[other];
  link.lang = other;
  link.hreflang = other;
  link.href = '?lang=' + other;
  for (const fn of listeners) fn();
}

function choose(to) {
  if (!texts[to] || to === lang) return;
  lang = to;
  apply();
}

// The page's language chosen and its keyed elements written in it, and the switch made to work.
// The page's script comes before its plot and after the program's base64: Chromium and Firefox
// have not drawn the page yet (WebKit may have drawn one frame in English). What follows it (the
// plot's heading and caption) is written when the document has been read.
export function startLanguage() {
  lang = chosen();
  // A click (not one that opens a new tab or window) changes the language in place, and the
  // address keeps it; the program and what it has written stay.
  document.getElementById('lang-switch').addEventListener('click', (e) => {
    if (e.button !== 0 || e.ctrlKey || e.metaKey || e.shiftKey || e.altKey) return;
    e.preventDefault();
    choose(lang === 'ja' ? 'en' : 'ja');
    try {
      const address = new URL(location.href);
      address.searchParams.set('lang', lang);
      history.replaceState(history.state, '', address.href);
    } catch (problem) {
      // An address that cannot be changed (a sandboxed document): the language changed anyway.
    }
  });
  apply(true);
  if (document.readyState === 'loading') {
    document.addEventListener('DOMContentLoaded', () => apply(true));
  }
}

// The page's texts as its modules use them (and as the page shows them to its tests:
// window.nibunhouTexts).
export const L = {
  texts,
  fill,
  language: () => lang,
  choose,
  // The text of key in the page's language (or in English), as text.
  t: (key, args) => fill(lang, key, args, false),
  english: (key, args) => fill('en', key, args, false),
  // Gives element the text of key (its content, or the attribute named), now and in every
  // language it changes to.
  // The same key and arguments as the element has already are written again by no one: a
  // step sets the same texts of most of what it shows, and written again, each is laid out
  // again (the language's change writes every keyed element itself).
  set(element, key, args, attribute) {
    const name = attribute ? 'data-i18n-' + attribute : 'data-i18n';
    const given = args ? JSON.stringify(args) : null;
    if (element.getAttribute(name) === key && element.getAttribute('data-i18n-args') === given) {
      return;
    }
    element.setAttribute(name, key);
    if (given !== null) element.setAttribute('data-i18n-args', given);
    else element.removeAttribute('data-i18n-args');
    render(element);
  },
  // fn is called after the language has changed and every keyed element is written again.
  listen(fn) { listeners.push(fn); },
};

// An element that the page's scripts make: tag, with the text of key in the page's language
// where key is given (L.set, so that it follows a change of language), and props set on it
// (className, textContent, ...).
export function made(tag, key, props) {
  const e = document.createElement(tag);
  if (key) L.set(e, key);
  if (props) Object.assign(e, props);
  return e;
}
