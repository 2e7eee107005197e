// "The search" (#search-section): every halving of a run, as the program itself made it. Once a
// run is past its search, the section shows why it stopped (#search-reason), the table
// (table.mjs), the plots of the halving shown (plots.mjs) and the steps through them
// (stepping.mjs), the halving shown in full (detail.mjs), the exact switch and the CSV
// (csv.mjs); the program's words glossed, the outcome reached marked (gloss.mjs), and the cue
// that leads to the section (guide.mjs). The values are the program's: its halvings
// (halvings.mjs), and its f and its reading of the ends (program.mjs).
//
// The page's public face, window.nibunhouSearch (main.mjs), is the object search below:
// step(), the halving shown, from 1 (0 when none), and select(n), which shows halving n; each
// step shown is the event nibunhou-step (stepping.mjs).
import nibunhouRun from '../port/run.js';
import { csv } from './csv.mjs';
import { clearDetail, writeDetail } from './detail.mjs';
import { download } from './download.mjs';
import { markOutcome } from './gloss.mjs';
import { searchCleared, searchShown } from './guide.mjs';
import { outcome, parseHalvings } from './halvings.mjs';
import { L } from './i18n.mjs';
import { clearPlots, draw, measure } from './plots.mjs';
import { endsRead, factory, iterationLimit, programF, tolerance } from './program.mjs';
import { announceStep, newRun, pause, showStep, startStepping, stepShown } from './stepping.mjs';
import { emptyTable, fillTable, markRow } from './table.mjs';

const section = document.getElementById('search-section');
const summary = document.getElementById('search-summary');
const view = document.getElementById('search-view');
const reason = document.getElementById('search-reason');
const exact = document.getElementById('search-exact');

let rows = [];     // the halvings of the last run, in order
let step = 0;      // the one shown, from 0
let shown = null;  // the halvings shown, as the program wrote them

function drawPlots() { draw(rows, step, programF); }
const hooks = {
  before(k, first) {
    step = k;
    markRow(k, first);
  },
  after(k) {
    writeDetail(rows, k);
    drawPlots();
  },
  row: (k) => rows[k],
};

// Shown only where the run halved something.
function parts(halved) {
  for (const id of ['steps', 'search-keys', 'search-tools', 'search-detail', 'search-scroll',
    'search-figure']) {
    document.getElementById(id).hidden = !halved;
  }
}

// The section's controls made to work.
export function startSearch() {
  startStepping();
  document.getElementById('search-csv').addEventListener('click', () => {
    download(csv(rows), 'text/csv', 'nibunhou-search.csv');
  });
  exact.addEventListener('change', () => {
    if (!rows.length) return;
    fillTable(rows, exact.checked);
    markRow(step, true);
  });
  let resized = null;
  window.addEventListener('resize', () => {
    if (!rows.length) return;
    clearTimeout(resized);
    resized = setTimeout(() => {
      measure();
      drawPlots();
    }, 100);
  });
  // In another language, the table and the plots are written again with its texts.
  L.listen(() => {
    if (rows.length && !view.hidden) {
      fillTable(rows, exact.checked);
      markRow(step, true);
      writeDetail(rows, step);
      drawPlots();
    }
  });
}

export const search = {
  // Before a run has ended.
  clear() {
    pause();
    const had = rows.length || step;
    rows = [];
    step = 0;
    newRun(0);
    emptyTable();
    clearDetail();
    clearPlots();
    view.hidden = true;
    shown = null;
    section.removeAttribute('data-halvings');
    L.set(summary, 'summary.idle');
    markOutcome(null);
    searchCleared();
    if (had) announceStep();
  },
  // A run: the halvings it wrote (bytes), its standard output (text) and its exit status, or
  // null when it stopped at a read that needs more input; compiled is the program's
  // WebAssembly.Module, input the bytes it was given. The search is shown once the run is past
  // its reads of the ends: where it waits, the same input ended there tells (an exit status of
  // 2 is a read of an end that failed), and again only when the halvings are others. A run kept
  // (runlist.mjs) is shown again with its rows (kept) and the status its search ended with.
  // Returns, where it showed the search, { rows, ended, why, tolerance }.
  show(halvings, output, status, compiled, input = new Uint8Array(0), kept = null) {
    // The same halvings shown already: the ends were read, and what follows them in the input
    // (the closing prompt's word) changes nothing of the search.
    const text = new TextDecoder().decode(halvings);
    if (text === shown && !view.hidden) return;
    let ended = status;
    if (ended === null) {
      if (halvings.length === 0 && new TextDecoder().decode(input).trim() === '') return;
      ended = nibunhouRun(factory(), compiled, input, true).status;
      if (ended === 2 && halvings.length === 0) return;
    }
    shown = text;
    rows = kept || parseHalvings(text);
    step = 0;
    newRun(rows.length, hooks);
    // The plot's width is measured while the table is still empty, which takes no layout of
    // its rows; the page lays them out after this, with the rest of the frame.
    view.hidden = false;
    parts(rows.length > 0);
    emptyTable();
    if (rows.length) measure();
    fillTable(rows, exact.checked);
    const why = outcome({ status: ended, rows, typed: new TextDecoder().decode(input),
      tolerance: tolerance(), limit: iterationLimit(), ends: () => {
        const e = endsRead(input) || [NaN, NaN];
        const f = programF();
        return { left: e[0], right: e[1], fl: f(e[0]), fr: f(e[1]) };
      } });
    L.set(reason, why[0], why[1]);
    reason.setAttribute('data-outcome', why[0]);
    markOutcome(why[0]);
    searchShown();
    section.setAttribute('data-halvings', String(rows.length));
    if (rows.length) L.set(summary, 'summary.halved', { n: rows.length });
    else L.set(summary, 'summary.none');
    if (rows.length) showStep(0, true);
    else announceStep();
    // For the page's test: when the frame after this one has been drawn.
    requestAnimationFrame(() => {
      setTimeout(() => performance.mark('nibunhou-search-drawn'), 0);
    });
    return { rows, ended, why, tolerance: tolerance() };
  },
  // The halving shown, from 1 (0 when none), and the way to show halving n.
  step: stepShown,
  select(n) { showStep(Math.round(Number(n) || 1) - 1); },
};
