// Links to a run: what an address asks for, and the link of the run and halving shown.
//
// ?left=A&right=B types A, Enter, B, Enter at the program's prompts as a person types them,
// each once the program waits at its prompt, and shown in the terminal; the closing prompt is
// then left waiting. &step=N then shows halving N, scrolled into view (guide.mjs); &view=present
// is presentation mode and &lang= the language (i18n.mjs). A link that gives one end and not the
// other, an end that is empty, whose percent-encoding is not UTF-8, that is not one line of text
// (a control character or a line break), or that is longer than 200 bytes, is not typed at all,
// and the page says which end and why (#link-refused); so it does of an end that was not typed
// because the program had ended before it (a word for the left end ends it at once). What is
// typed is typed as given: full-width digits too, of which the terminal's hint speaks (runs.mjs).
//
// linkOf and runAddress read no document; followLink, spaceFollowsLinks and the link's own
// controls (#search-link, #link-copy) are the page's.
import { stepIntoView } from './guide.mjs';
import { L } from './i18n.mjs';
import { presenting, whenChanged } from './presentation.mjs';

export const kLinkBytes = 200;

// Text percent-encoded as a query writes it (+ a space), decoded as UTF-8; null where its bytes
// are not UTF-8. A % that does not begin an escape stands for itself, as in URLSearchParams.
const strict = new TextDecoder('utf-8', { fatal: true, ignoreBOM: true });
const encoder = new TextEncoder();
export function queryText(raw) {
  const bytes = [];
  const s = raw.replace(/\+/g, ' ');
  for (let i = 0; i < s.length;) {
    if (s[i] === '%' && /^[0-9a-fA-F]{2}$/.test(s.slice(i + 1, i + 3))) {
      bytes.push(parseInt(s.slice(i + 1, i + 3), 16));
      i += 3;
    } else {
      const c = String.fromCodePoint(s.codePointAt(i));
      for (const b of encoder.encode(c)) bytes.push(b);
      i += c.length;
    }
  }
  try {
    return strict.decode(new Uint8Array(bytes));
  } catch {
    return null;
  }
}

// What an address's query (location.search, with or without its ?) asks to be typed:
//   { ends, refused, step }: ends, the lines to type, each [its end's name, its text], none
//   where the address gives no end; refused, where the ends cannot be typed, [the key of the
//   reason, its values: the end ({ key }) and, for one too long, its bytes], and then no ends;
//   step, the halving asked for (text), or null. Of a name given more than once, the first.
export function linkOf(query) {
  const given = new Map();  // each name, decoded, with its value as written
  for (const part of query.replace(/^\?/, '').split('&')) {
    if (part === '') continue;
    const eq = part.indexOf('=');
    const name = queryText(eq < 0 ? part : part.slice(0, eq));
    if (name !== null && !given.has(name)) given.set(name, eq < 0 ? '' : part.slice(eq + 1));
  }
  const step = given.has('step') ? queryText(given.get('step')) : null;
  if (!given.has('left') && !given.has('right')) return { ends: [], refused: null, step };
  const ends = [];
  for (const end of ['left', 'right']) {
    const refuse = (why, more) => ({ ends: [], refused: [why, { end: { key: 'link.' + end },
      ...more }], step });
    if (!given.has(end)) return refuse('link.missing');
    const v = queryText(given.get(end));
    if (v === null) return refuse('link.encoding');
    if (/^ *$/.test(v)) return refuse('link.empty');
    if (/[\x00-\x1f\x7f-\x9f\u2028\u2029]/.test(v)) return refuse('link.control');
    const bytes = encoder.encode(v).length;
    if (bytes > kLinkBytes) return refuse('link.long', { bytes });
    ends.push([end, v]);
  }
  return { ends, refused: null, step };
}

// The link of a run: the page at base (an address, whose query and fragment are dropped) with
// the run's first two lines that are not blank, as they were typed (sent), the halving shown
// (step, from 1; 0 for none), the language where the address has one (lang) and presentation
// mode (presenting). The program reads words, across lines: where one line held them all (0 5 q),
// the left end is its first word and the right end the rest, which the program reads the same.
export function runAddress({ base, sent, step, lang, presenting }) {
  const made = new URLSearchParams();
  const lines = sent.filter((line) => !/^\s*$/.test(line));
  const words = lines.length === 1 ? /^(\s*\S+)\s+(\S.*)$/s.exec(lines[0]) : null;
  const [left, right] = words ? words.slice(1) : lines;
  if (left !== undefined) made.set('left', left);
  if (right !== undefined) made.set('right', right);
  if (step > 0) made.set('step', String(step));
  if (lang) made.set('lang', lang);
  if (presenting) made.set('view', 'present');
  return base.replace(/[?#].*$/, '') + '?' + made.toString();
}

// The ends of the page's own address typed, through type(line), while waiting() says that the
// program waits for a line; then the halving asked for shown, through search. An end left
// untyped because the program had ended before it is said, with its text.
export function followLink({ type, waiting, search }) {
  const told = document.getElementById('link-refused');
  const asked = linkOf(location.search);
  if (asked.refused) {
    L.set(told, asked.refused[0], asked.refused[1]);
    return;
  }
  if (!asked.ends.length) return;
  const ends = asked.ends.slice();
  (function next() {
    if (ends.length && waiting()) {
      type(ends.shift()[1] + '\r');
      setTimeout(next, 0);
      return;
    }
    if (ends.length) {
      L.set(told, 'link.unused', { end: { key: 'link.' + ends[0][0] }, typed: ends[0][1] });
    }
    if (asked.step !== null && search.step() > 0) {
      search.select(Number(asked.step));
      stepIntoView();
    }
  })();
}

// Space on a link follows it, as Enter does (and does not scroll the page, nor play the search).
export function spaceFollowsLinks() {
  document.addEventListener('keydown', (e) => {
    if (e.key !== ' ' || e.altKey || e.ctrlKey || e.metaKey || e.shiftKey) return;
    const link = e.target.closest ? e.target.closest('a[href]') : null;
    if (!link) return;
    e.preventDefault();
    if (!e.repeat) link.click();
  });
}

// #search-link: the link of this run (sentLines(), its lines as typed) and of the halving shown
// (search.step()), in presentation mode if the page is, in the address's language if it has
// one; #link-copy copies it.
export function setUpShareLink({ sentLines, search }) {
  const shareLink = document.getElementById('search-link');
  const copied = document.getElementById('link-copied');
  const address = () => runAddress({ base: location.href, sent: sentLines(), step: search.step(),
    lang: new URLSearchParams(location.search).get('lang'), presenting: presenting() });
  function update() {
    shareLink.href = address();
    copied.textContent = '';
  }
  document.addEventListener('nibunhou-step', update);
  L.listen(update);
  whenChanged(update);
  document.getElementById('link-copy').addEventListener('click', () => {
    const link = address();
    const done = (ok) => L.set(copied, ok ? 'link.copied' : 'link.not-copied');
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(link).then(() => done(true), () => done(false));
    } else {
      done(false);
    }
  });
}
