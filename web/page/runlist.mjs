// The runs of the visit (#runs): each run whose search was shown, kept in memory with what it
// was given (its lines as typed and its input's bytes), its output's bytes, its halvings (the
// observer's bytes and their rows, halvings.mjs) and why its search stopped (halvings.mjs's
// outcome, as search.mjs worked it out). Each is listed with its ends, its halvings and its
// outcome or root, and its link (links.mjs's runAddress); a button shows its search again from
// what was kept, so no run is made again to show it; and #runs-compare puts another run beside
// the one shown: their reasons, and the width after each halving on one log scale for both.
import { widthLogs } from './halvings.mjs';
import { L } from './i18n.mjs';
import { runAddress } from './links.mjs';
import { presenting } from './presentation.mjs';
import { search } from './search.mjs';
import { el } from './svg.mjs';

const box = document.getElementById('runs');
const list = document.getElementById('runs-list');
const compare = document.getElementById('runs-compare');
const sides = document.getElementById('runs-sides');

const runs = [];      // the runs kept, in the order they were made
let shownId = null;   // the run whose search is shown
let liveId = null;    // the run in the terminal

const byId = (id) => runs.find((r) => r.id === id);

// The ends as the run's link gives them: its first two lines that are not blank, as typed.
function endsOf(sent) {
  const q = new URLSearchParams(runAddress({ base: '', sent, step: 0 }).replace(/^\?/, ''));
  return { left: q.get('left') || '', right: q.get('right') || '' };
}

// The link of a kept run, in the address's language and in presentation mode where the page is.
function linkOf(run, step = 0) {
  return runAddress({ base: location.href, sent: run.sent, step,
    lang: new URLSearchParams(location.search).get('lang'), presenting: presenting() });
}

// The outcome's word in the list: the root where the search converged.
function outcomeArgs(run) {
  const [key, args] = run.why;
  const short = 'runs.outcome.' + key.replace(/^reason\./, '');
  return { key: short, args: key === 'reason.converged' ? { root: args.root } : null };
}

function entryArgs(run) {
  return { ...endsOf(run.sent), n: run.rows.length, outcome: outcomeArgs(run) };
}

// A small plot of the widths of run, on the scale shared by the runs compared (xMax halvings,
// log2 widths from yMin to yMax), with the tolerance's line.
function widthsPlot(run, xMax, yMin, yMax, tolerance) {
  const w = 320;
  const h = 160;
  const pad = 8;
  const x = (k) => pad + (w - 2 * pad) * (xMax > 1 ? k / (xMax - 1) : 0.5);
  const y = (v) => pad + (h - 2 * pad) * (yMax > yMin ? (yMax - v) / (yMax - yMin) : 0.5);
  const svg = el('svg', { viewBox: `0 0 ${w} ${h}`, class: 'runs-widths', role: 'img',
    'data-halvings': run.rows.length });
  L.set(svg, 'runs.plot', { n: run.rows.length }, 'aria-label');
  svg.appendChild(el('rect', { x: 0, y: 0, width: w, height: h, class: 'runs-frame' }));
  const t = Math.log2(tolerance);
  if (t >= yMin && t <= yMax) {
    svg.appendChild(el('line', { x1: pad, x2: w - pad, y1: y(t), y2: y(t),
      class: 'runs-tolerance' }));
  }
  const points = widthLogs(run.rows).slice(1).map((v, k) => `${x(k).toFixed(1)},${y(v).toFixed(1)}`);
  if (points.length) {
    svg.appendChild(el('polyline', { points: points.join(' '), class: 'runs-line' }));
  }
  return svg;
}

// The run shown beside the one chosen in #runs-compare.
function drawSides() {
  const other = byId(Number(compare.value));
  const here = byId(shownId);
  sides.replaceChildren();
  sides.hidden = !other || !here || other === here;
  if (sides.hidden) return;
  const pair = [here, other];
  const all = pair.flatMap((r) => widthLogs(r.rows).slice(1));
  const tolerance = pair[0].tolerance;
  const yMin = Math.min(Math.log2(tolerance), ...all);
  const yMax = Math.max(Math.log2(tolerance), ...all);
  const xMax = Math.max(...pair.map((r) => r.rows.length));
  for (const run of pair) {
    const side = document.createElement('figure');
    side.className = 'runs-side';
    side.setAttribute('data-run', String(run.id));
    const caption = document.createElement('figcaption');
    L.set(caption, 'runs.entry', entryArgs(run));
    const reason = document.createElement('p');
    reason.className = 'runs-reason';
    reason.setAttribute('data-outcome', run.why[0]);
    L.set(reason, run.why[0], run.why[1]);
    side.append(caption, reason, widthsPlot(run, xMax, yMin, yMax, tolerance));
    sides.appendChild(side);
  }
}

function drawList() {
  box.hidden = runs.length === 0;
  list.replaceChildren();
  const chosen = compare.value;
  compare.replaceChildren(compare.firstElementChild || document.createElement('option'));
  for (const run of runs) {
    const item = document.createElement('li');
    item.setAttribute('data-run', String(run.id));
    const ends = endsOf(run.sent);
    item.setAttribute('data-left', ends.left);
    item.setAttribute('data-right', ends.right);
    item.setAttribute('data-halvings', String(run.rows.length));
    item.setAttribute('data-outcome', run.why[0]);
    if (run.why[0] === 'reason.converged') item.setAttribute('data-root', run.why[1].root);
    const show = document.createElement('button');
    show.type = 'button';
    show.className = 'runs-show';
    show.setAttribute('aria-pressed', String(run.id === shownId));
    L.set(show, 'runs.entry', entryArgs(run));
    show.addEventListener('click', () => showRun(run.id));
    const link = document.createElement('a');
    link.className = 'runs-link';
    link.href = linkOf(run);
    L.set(link, 'runs.link');
    item.append(show, ' ', link);
    list.appendChild(item);
    const option = document.createElement('option');
    option.value = String(run.id);
    L.set(option, 'runs.entry', entryArgs(run));
    compare.appendChild(option);
  }
  if (byId(Number(chosen)) && chosen !== '') compare.value = chosen;
  drawSides();
}

// The search of a kept run shown again from what was kept (its halvings' bytes and rows, its
// output, the exit status its search ended with, its input).
function showRun(id) {
  const run = byId(id);
  if (!run) return;
  shownId = id;
  search.show(run.halvings, run.output, run.ended, null, run.input, run.rows);
  drawList();
  const said = document.getElementById('runs-said');
  L.set(said, 'runs.shown', entryArgs(run));
}

// The lines of the run whose search is shown, for the search's link (links.mjs): null where it
// is the run in the terminal.
export function shownSent() {
  if (shownId === null || shownId === liveId) return null;
  const run = byId(shownId);
  return run ? run.sent : null;
}

// A run of the page (runs.mjs), each time it has run on more input: id, the run's own number;
// sent, its lines as typed; input and output, its bytes; halvings, the observer's bytes; shown,
// what search.show returned of it (its rows, the exit status its search ended with, why it
// stopped, the tolerance), or nothing where it did not show it again.
export function keepRun({ id, sent, input, output, halvings, shown }) {
  liveId = id;
  let run = byId(id);
  if (!run && !shown) return;
  if (!run) {
    run = { id };
    runs.push(run);
  }
  run.sent = sent.slice();
  run.input = input.slice();
  run.output = output.slice();
  if (shown) {
    run.halvings = halvings.slice();
    run.rows = shown.rows;
    run.ended = shown.ended;
    run.why = shown.why;
    run.tolerance = shown.tolerance;
    shownId = id;
  }
  drawList();
}

// A new run started in the terminal: its search, not shown yet, is no kept run's.
export function runStarted(id) {
  liveId = id;
  shownId = null;
  drawList();
}

export function startRunList() {
  compare.addEventListener('change', drawSides);
  L.listen(() => {
    for (const a of list.querySelectorAll('a.runs-link')) {
      a.href = linkOf(byId(Number(a.parentNode.getAttribute('data-run'))));
    }
  });
}
