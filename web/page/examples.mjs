// The intervals to try (#examples): a line that says what the ends need, and a button for each
// interval of kExamples, its ends in data-left and data-right, which types them at the program's
// prompts as a person types them, through the terminal's own line discipline (runs.mjs'
// typeEnds, which the ends picked on a graph type through too): the left end and Enter at the
// first prompt, then the right end and Enter once the program waits at the second. Where the program is past its first prompt (an end sent, the run at the closing
// prompt or ended), it is run again first, as "Run it again" does; where a line is half typed at
// the first prompt, it is rubbed out first (Ctrl-U). The closing prompt is left waiting, as a
// link leaves it. While the program is still loading, the buttons are aria-disabled, described
// by the status, which says so.
import { made } from './i18n.mjs';

// Each interval: its two ends as typed, and the key of the note that says what it shows.
const kExamples = [['0', '5', 'example.root'], ['0', '1', 'example.same'],
  ['5', '0', 'example.reversed'], ['-1e100', '1e100', 'example.huge'], ['nan', '5', 'example.nan']];

// The buttons made, before the terminal is laid out below them; returns use(runs), which makes
// them type through runs (what startRuns gives, or null where the page cannot run the program).
export function startExamples() {
  const box = document.getElementById('examples');
  const hint = made('p', 'examples');
  hint.id = 'examples-hint';
  const list = made('ul');
  list.id = 'examples-list';
  const buttons = kExamples.map(([left, right, note]) => {
    const b = made('button', null, { className: 'example' });
    b.type = 'button';
    b.setAttribute('data-left', left);
    b.setAttribute('data-right', right);
    const ends = made('span', null, { className: 'example-ends' });
    const end = (text) => {
      const c = made('code');
      c.textContent = text;
      return c;
    };
    ends.append(end(left), ' ', made('span', 'example.and'), ' ', end(right));
    b.append(ends, ' ', made('span', note, { className: 'example-note' }));
    list.appendChild(made('li')).appendChild(b);
    return b;
  });
  box.append(hint, list);

  let runs = null;
  function usable() {
    const ready = !!runs && runs.ready();
    for (const b of buttons) {
      if (ready) {
        b.removeAttribute('aria-disabled');
        b.removeAttribute('aria-describedby');
      } else {
        b.setAttribute('aria-disabled', 'true');
        b.setAttribute('aria-describedby', 'status');
      }
    }
  }
  usable();

  for (const b of buttons) {
    b.addEventListener('click', () => {
      if (runs && runs.ready()) {
        runs.typeEnds(b.getAttribute('data-left'), b.getAttribute('data-right'));
      }
    });
  }
  return {
    use(given) {
      runs = given;
      if (!runs) {
        box.hidden = true;
        return;
      }
      usable();
      runs.whenReady(usable);
    },
  };
}
