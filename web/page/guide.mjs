// What leads a student from the first screen to the search: the cue under the terminal
// (#search-cue, a link to the search) once a run's search is shown, the search scrolled into view
// when the run ends (where its heading is not in view already), and the halving that a link's
// &step=N shows scrolled into view, its row (marked aria-current by table.mjs) in the middle of
// the window and of the table's box. Each scroll waits until the terminal has drawn what it was
// written, as xterm.js draws nothing while the terminal is out of view; then the page scrolls at
// once, never smoothly: a scroll still under way would move what a click aims at. (The document
// is read only when these are called: links.mjs, whose link parsing is tested under node,
// imports this.)
const byId = (id) => document.getElementById(id);
let terminal = null;  // the terminal (terminal.mjs), once it is made

export function useTerminal(t) { terminal = t; }
const afterDrawn = (fn) => (terminal ? terminal.afterDrawn(fn) : fn());

function whollyInView(e) {
  const box = e.getBoundingClientRect();
  const height = window.innerHeight || document.documentElement.clientHeight;
  return box.top >= 0 && box.bottom <= height;
}

// A run's search is shown (at the closing prompt, or at the run's end), or cleared (a new run).
export function searchShown() { byId('search-cue').hidden = false; }
export function searchCleared() { byId('search-cue').hidden = true; }

// The run has ended: its search comes into view, where still() still holds by then.
export function runEnded(still) {
  afterDrawn(() => {
    if (!still() || byId('search-view').hidden || whollyInView(byId('search-heading'))) return;
    byId('search-section').scrollIntoView({ block: 'start' });
  });
}

// The halving shown, where a link asked for one.
export function stepIntoView() {
  afterDrawn(() => {
    const row = document.querySelector('#search tbody tr[aria-current]');
    if (row) row.scrollIntoView({ block: 'center' });
  });
}
