// The intervals to try (#examples): each button (.example, its ends in data-left and data-right)
// types its two ends at the program's prompts as a person types them, through the terminal's own
// line discipline (runs.mjs): the left end and Enter at the first prompt, then the right end and
// Enter once the program waits at the second. Where the program is past its first prompt (an end
// sent, the run at the closing prompt or ended), it is run again first, as "Run it again" does;
// where a line is half typed at the first prompt, it is rubbed out first (Ctrl-U). The closing
// prompt is left waiting, as a link leaves it. While the program is still loading, the buttons
// are aria-disabled and #examples-wait says why.
import { L } from './i18n.mjs';

// runs: what startRuns gives (runs.mjs), or null where the page cannot run the program.
export function startExamples(runs) {
  const box = document.getElementById('examples');
  const wait = document.getElementById('examples-wait');
  const buttons = Array.from(box.querySelectorAll('.example'));
  if (!runs) {
    box.hidden = true;
    return;
  }
  function usable() {
    const ready = runs.ready();
    for (const b of buttons) {
      if (ready) {
        b.removeAttribute('aria-disabled');
        b.removeAttribute('aria-describedby');
      } else {
        b.setAttribute('aria-disabled', 'true');
        b.setAttribute('aria-describedby', 'examples-wait');
      }
    }
    wait.hidden = ready;
  }
  usable();
  runs.whenReady(usable);

  let typing = 0;  // the click whose ends are being typed: a later click stops an earlier one's
  function tryEnds(left, right) {
    const mine = ++typing;
    if (runs.fresh()) runs.clearLine();
    else runs.again();
    const lines = [left, right];
    (function next() {
      if (mine !== typing || !lines.length || !runs.waiting()) return;
      runs.type(lines.shift() + '\r');
      setTimeout(next, 0);
    })();
  }
  for (const b of buttons) {
    b.addEventListener('click', () => {
      if (!runs.ready()) {
        // Said where the keyboard is, too.
        L.set(wait, 'example.loading');
        return;
      }
      tryEnds(b.getAttribute('data-left'), b.getAttribute('data-right'));
    });
  }
}
