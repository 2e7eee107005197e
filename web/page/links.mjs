// Links to a run: what an address asks for, and the link of the run and halving shown.
//
// ?left=A&right=B types A, Enter, B, Enter at the program's prompts as a person types them,
// each once the program waits at its prompt, and shown in the terminal; the closing prompt is
// then left waiting. &step=N then shows halving N, scrolled into view (guide.mjs); &view=present
// is presentation mode and &lang= the language (i18n.mjs). A value that is not one line of text (a
// control character or a line break) or longer than 200 bytes is not typed at all, and the page
// says why (#link-refused).
//
// linkOf and runAddress read no document; followLink and the link's own controls
// (#search-link, #link-copy) are the page's.
import { stepIntoView } from './guide.mjs';
import { L } from './i18n.mjs';
import { presenting, whenChanged } from './presentation.mjs';

export const kLinkBytes = 200;

// What the address's parameters (a URLSearchParams) ask to be typed:
//   { ends, refused, step }: ends, the lines to type, each [its end's name, its text], none
//   where the address has no left end, the left alone where it has no right end; refused, where
//   an end cannot be typed, [the key of the reason, its values], and then no ends; step, the
//   halving asked for (text), or null.
export function linkOf(params) {
  const ends = [['left', params.get('left')], ['right', params.get('right')]];
  const step = params.get('step');
  if (ends[0][1] === null) return { ends: [], refused: null, step };
  if (ends[1][1] === null) ends.pop();
  for (const [end, v] of ends) {
    const bytes = new TextEncoder().encode(v).length;
    const why = /[\x00-\x1f\x7f-\x9f\u2028\u2029]/.test(v) ? 'link.control'
      : bytes > kLinkBytes ? 'link.long' : '';
    if (why) return { ends: [], refused: [why, { end: { key: 'link.' + end }, bytes }], step };
  }
  return { ends, refused: null, step };
}

// The link of a run: the page at base (an address, whose query and fragment are dropped) with
// the run's first two lines as they were typed (sent), the halving shown (step, from 1; 0 for
// none), the language where the address has one (lang) and presentation mode (presenting).
export function runAddress({ base, sent, step, lang, presenting }) {
  const made = new URLSearchParams();
  if (sent.length > 0) made.set('left', sent[0]);
  if (sent.length > 1) made.set('right', sent[1]);
  if (step > 0) made.set('step', String(step));
  if (lang) made.set('lang', lang);
  if (presenting) made.set('view', 'present');
  return base.replace(/[?#].*$/, '') + '?' + made.toString();
}

// The ends of the page's own address typed, through type(line), while waiting() says that the
// program waits for a line; then the halving asked for shown, through search.
export function followLink({ type, waiting, search }) {
  const asked = linkOf(new URLSearchParams(location.search));
  if (asked.refused) {
    L.set(document.getElementById('link-refused'), asked.refused[0], asked.refused[1]);
    return;
  }
  if (!asked.ends.length) return;
  const ends = asked.ends.slice();
  (function next() {
    if (ends.length && waiting()) {
      type(ends.shift()[1] + '\r');
      setTimeout(next, 0);
    } else if (asked.step !== null && search.step() > 0) {
      search.select(Number(asked.step));
      stepIntoView();
    }
  })();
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
