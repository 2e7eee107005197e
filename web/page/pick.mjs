// The ends picked on a graph (#pick): f over −10..10, drawn from the program's own f (nibunhou_f,
// program.mjs), on which two clicks (the left end, then the right), a drag from one end to the
// other, or a drag of an end's handle choose the two ends, by mouse, pen or finger; each handle
// (.pick-thumb, role slider) moves by the keys too. Each end's reading says its value and the sign
// of the program's f there, as they change; #pick-verdict says whether the signs are opposite,
// the same (a pair of the same sign) or whether f is zero at an end. #pick-run types the two ends
// at the program's prompts as a person types them, through the terminal's own line discipline
// (runs.mjs' typeEnds, as the intervals to try type theirs): the left end and Enter at the first
// prompt, the right end and Enter at the second.
// Where the program is past its first prompt (an end sent, the run at its closing prompt or
// ended), it is run again first, as "Run it again" does; where a line is half typed at the first
// prompt, it is rubbed out first (Ctrl-U). While the program is still loading, the button is
// aria-disabled and says why. The section's texts are written here (page.html holds its heading
// alone, and keeps the section hidden without a script).
//
// An end is held as a whole number of thousandths, k: its double is k / 1000, the double nearest
// that decimal (one division, correctly rounded), and the text typed is that double's shortest
// decimal that reads back as it (numbers.mjs), which is the decimal itself. A point of the graph
// is the decimal with the fewest digits within half a pixel of it, so that the value picked is
// as short as the graph can tell apart.
import { L } from './i18n.mjs';
import { decimal, signKey, signName } from './numbers.mjs';
import { programF } from './program.mjs';
import { el } from './svg.mjs';

const kEnds = ['left', 'right'];
const kLo = -10000;  // the graph's x, in thousandths: gnuplot's default view, −10 to 10
const kHi = 10000;
// A press that moves farther than this (CSS pixels) is a drag.
const kDrag = 4;
// f's lines and labels on the graph, where they fit.
const kPowers = [[0, '0'], [10, '10'], [1e3, '10\u00b3'], [1e5, '10\u2075']];

const $ = (id) => document.getElementById(id);
const area = $('pick-area');
const graph = $('pick-graph');
const thumb = (end) => $('pick-' + end);

// The ends, in thousandths; the end that the next click sets.
const ends = { left: 0, right: 5000 };
let next = 'left';
let f = null;       // the program's f, once it is there
let layout = null;  // the graph as last drawn: its frame, in the SVG's pixels

// An end's double, and the text typed for it.
const valueOf = (k) => k / 1000;
const typedOf = (k) => decimal(valueOf(k));
const clamp = (k) => Math.min(kHi, Math.max(kLo, k)) || 0;

// The thousandths of x (a value of the graph's x) with the fewest decimals within half of
// x's pixel (half, in x's units): a whole number where one is, else one decimal, two or three.
function shortestWithin(x, half) {
  let d = 0;
  while (d < 3 && Math.abs(Math.round(x * 10 ** d) / 10 ** d - x) > half) d++;
  return clamp(Math.round(x * 10 ** d) * 10 ** (3 - d));
}

// The sign of a value of f, as the page's texts name it (sign.positive...).
// What the two ends make: 'opposite', 'same' or 'zero' (f is 0 at an end), and what that says:
// the sign at both ends, or the end where f is 0.
const verdictOf = (fl, fr) => (fl === 0 || fr === 0 ? 'zero'
  : (fl > 0) === (fr > 0) ? 'same' : 'opposite');
const verdictArgs = (fl) => ({ sign: signKey(fl),
  end: { key: 'pick.' + (fl ? 'right' : 'left') } });

const fixed = (v) => String(Math.round(v * 100) / 100);
const minus = (s) => s.replace('-', '\u2212');

// The graph drawn at its box's size: frame, grid and labels, f in the colour of its sign (its
// height asinh f, which keeps the sign and shows the size in powers of ten: f is −127890 at −10
// and −10 at 0), the interval between the ends, and each end's line and dot with its sign. The
// labels come after every shape, so that none is drawn over them.
function drawGraph() {
  if (!f) return;
  const width = Math.max(200, Math.floor(graph.clientWidth));
  const tall = Math.max(140, Math.floor(graph.clientHeight));
  const fs = parseFloat(getComputedStyle(graph).fontSize) || 12;
  const x0 = Math.round(fs * 3.6);
  const x1 = width - Math.round(fs * 1.2);
  const y0 = thumb('left').offsetHeight + Math.round(fs * 0.6);
  const y1 = tall - Math.round(fs * 1.8);
  // f sampled every two pixels or so, at the thousandths nearest.
  const n = Math.max(100, Math.min(1000, Math.round((x1 - x0) / 2)));
  const xs = [];
  for (let i = 0; i <= n; i++) xs.push(valueOf(Math.round(kLo + (kHi - kLo) * i / n)));
  const values = xs.map((x) => f(x));
  const top = Math.max(...values.map((v) => Math.abs(Math.asinh(v)))) * 1.04 || 1;
  const px = (x) => x0 + (x1 - x0) * (x * 1000 - kLo) / (kHi - kLo);
  const py = (v) => (y0 + y1) / 2 - (y1 - y0) / 2 * Math.asinh(v) / top;
  layout = { width, px };

  graph.setAttribute('viewBox', `0 0 ${width} ${tall}`);
  const parts = [el('rect', { x: x0, y: y0, width: x1 - x0, height: y1 - y0,
    class: 'pick-frame' })];
  const labels = [];
  const a = px(valueOf(Math.min(ends.left, ends.right)));
  parts.push(el('rect', { x: fixed(a), y: y0, height: y1 - y0,
    width: fixed(Math.max(1, px(valueOf(Math.max(ends.left, ends.right))) - a)),
    class: 'pick-between' }));
  // x: each whole number a grid line, every fifth labelled (every tenth where narrow).
  const every = (x1 - x0) / 20 < fs * 1.3 ? 10 : 5;
  for (let x = -10; x <= 10; x++) {
    const at = fixed(px(x));
    parts.push(el('line', { x1: at, x2: at, y1: y0, y2: y1 + (x % every ? 0 : 4),
      class: x ? '' : 'pick-axis' }));
    if (x % every === 0) {
      labels.push(el('text', { x: at, y: fixed(y1 + fs * 1.3), class: 'middle' },
        minus(String(x))));
    }
  }
  // f: 0, and ±10, ±10³, ±10⁵ where they fit, labelled where they stand apart from 0 and the
  // frame's edges.
  for (const [p, text] of kPowers) {
    for (const v of p ? [p, -p] : [0]) {
      const y = py(v);
      if (Math.asinh(p) >= top) continue;
      parts.push(el('line', { x1: x0 - 4, x2: x1, y1: fixed(y), y2: fixed(y),
        class: v ? '' : 'pick-axis' }));
      if (!v || Math.abs(y - py(0)) > fs * 1.1 && y > y0 + fs * 0.6 && y < y1 - fs * 0.6) {
        labels.push(el('text', { x: x0 - 6, y: fixed(y + fs * 0.35), class: 'end' },
          (v < 0 ? '\u2212' : '') + text));
      }
    }
  }
  // Which side of 0 is which, at the right of the frame, where f is far from 0.
  labels.push(el('text', { x: x1 - 4, y: fixed(py(0) - fs * 0.4), class: 'end' }, 'f > 0'),
    el('text', { x: x1 - 4, y: fixed(py(0) + fs * 1.1), class: 'end' }, 'f < 0'));
  // Each part of f where it has one sign, up to where it crosses 0 between two samples.
  const cross = (i) => fixed(px(xs[i - 1] + (xs[i] - xs[i - 1]) * values[i - 1] /
    (values[i - 1] - values[i]))) + ',' + fixed(py(0));
  for (const s of ['positive', 'negative']) {
    let d = '';
    values.forEach((v, i) => {
      if (signName(v) !== s) return;
      d += i && signName(values[i - 1]) === s ? 'L' : i && values[i - 1] * v < 0
        ? 'M' + cross(i) + 'L' : 'M';
      d += fixed(px(xs[i])) + ',' + fixed(py(v));
      if (values[i + 1] * v < 0) d += 'L' + cross(i + 1);
    });
    if (d) parts.push(el('path', { d, class: s }));
  }
  for (const end of kEnds) {
    const x = valueOf(ends[end]);
    const v = f(x);
    const s = signName(v);
    const at = fixed(px(x));
    const onRight = px(x) < (x0 + x1) / 2;
    parts.push(el('line', { x1: at, x2: at, y1: y0, y2: y1, class: 'pick-end-line' }),
      el('circle', { cx: at, cy: fixed(py(v)), r: fixed(fs * 0.4), class: s, 'data-end': end,
        'data-sign': s }));
    labels.push(el('text', { x: fixed(px(x) + (onRight ? 0.7 : -0.7) * fs),
      y: fixed(Math.min(y1 - fs * 0.3, Math.max(y0 + fs, py(v) + fs * 0.35))),
      class: s + (onRight ? '' : ' end') }, v > 0 ? '+' : v < 0 ? '\u2212' : '0'));
  }
  graph.setAttribute('data-samples', xs.map((x, i) => `${x} ${values[i]}`).join(';'));
  graph.replaceChildren(...parts, ...labels);
  placeThumbs();
}

// The handles above the ends' lines, within the graph's box.
function placeThumbs() {
  if (!layout) return;
  const box = area.clientWidth;
  const scale = graph.getBoundingClientRect().width / layout.width;
  for (const end of kEnds) {
    const half = thumb(end).offsetWidth / 2;
    const at = layout.px(valueOf(ends[end])) * scale;
    thumb(end).style.left = fixed(Math.min(box - half, Math.max(half, at))) + 'px';
  }
}

// Everything that says the ends: the handles' values, the readings, the verdict, the graph's
// text alternative, and the graph itself.
function show() {
  const x = { left: typedOf(ends.left), right: typedOf(ends.right) };
  L.set(graph, 'pick.graph', x, 'aria-label');
  L.set($('pick-next'), 'pick.next.' + next);
  for (const end of kEnds) {
    thumb(end).setAttribute('aria-valuenow', String(valueOf(ends[end])));
    thumb(end).setAttribute('data-value', x[end]);
  }
  if (!f) return;
  const v = { left: f(valueOf(ends.left)), right: f(valueOf(ends.right)) };
  const verdict = verdictOf(v.left, v.right);
  for (const end of kEnds) {
    // f in four significant digits.
    const short = v[end] && Number(v[end].toPrecision(4));
    const reading = $(`pick-${end}-reading`);
    L.set(reading, 'pick.reading', { name: { key: 'pick.' + end }, x: x[end],
      eq: short === v[end] ? '=' : '\u2248', f: minus(String(short)), sign: signKey(v[end]) });
    reading.setAttribute('data-value', x[end]);
    reading.setAttribute('data-sign', signName(v[end]));
    L.set(thumb(end), 'pick.valuetext', { x: x[end], sign: signKey(v[end]),
      same: verdict === 'same' ? { key: 'pick.same' } : '' }, 'aria-valuetext');
  }
  L.set($('pick-verdict'), 'pick.verdict.' + verdict, verdictArgs(v.left));
  $('pick-verdict').setAttribute('data-verdict', verdict);
  drawGraph();
}

// The ends said once, for a screen reader, after a pick by pointer (the keys' are said by the
// handles' own values).
function announce() {
  const vl = f(valueOf(ends.left));
  const vr = f(valueOf(ends.right));
  L.set($('pick-spoken'), 'pick.said', { left: typedOf(ends.left), right: typedOf(ends.right),
    sl: signKey(vl), sr: signKey(vr),
    verdict: { key: 'pick.verdict.' + verdictOf(vl, vr), args: verdictArgs(vl) } });
}

// The thousandths at a point of the page (clientX), from the frame as drawn.
function pointAt(clientX) {
  const r = graph.querySelector('.pick-frame').getBoundingClientRect();
  return shortestWithin((kLo + (kHi - kLo) * (clientX - r.left) / r.width) / 1000,
    (kHi - kLo) / 2000 / r.width);
}

// The end set to k; whether that changed it.
function set(end, k) {
  const changed = ends[end] !== k;
  ends[end] = k;
  return changed;
}

// Presses on the graph: on a handle, a drag of its end (a press let go where it was moves
// nothing); elsewhere a click (the next end) or a drag from the left end to the right.
function startPointer() {
  let press = null;
  area.addEventListener('pointerdown', (e) => {
    if (!f || press || (e.pointerType === 'mouse' && e.button !== 0)) return;
    const handle = e.target.closest('.pick-thumb');
    press = { id: e.pointerId, x: e.clientX, end: handle && handle.getAttribute('data-end'),
      from: pointAt(e.clientX), dragged: false };
    if (handle) handle.focus({ preventScroll: true });
    // No text selected, no focus moved by the press itself.
    e.preventDefault();
    try {
      area.setPointerCapture(e.pointerId);
    } catch (lost) {
      // A pointer that is no longer down.
    }
  });
  // The ends where the pointer is, if it has been dragged.
  function moved(e) {
    if (!press.dragged && Math.abs(e.clientX - press.x) <= (press.end ? 0 : kDrag)) return false;
    press.dragged = true;
    const a = press.end ? false : set('left', press.from);
    const b = set(press.end || 'right', pointAt(e.clientX));
    return a || b;
  }
  area.addEventListener('pointermove', (e) => {
    if (press && e.pointerId === press.id && moved(e)) show();
  });
  function up(e, done) {
    if (!press || e.pointerId !== press.id) return;
    const dragged = done && moved(e);
    const p = press;
    press = null;
    if (!done || (p.end && !p.dragged)) return;
    let end = p.end || 'right';
    if (!p.dragged) {
      end = next;
      set(end, pointAt(e.clientX));
      next = end === 'left' ? 'right' : 'left';
    } else if (!p.end) {
      next = 'left';
    }
    if (dragged || !p.dragged || !p.end) show();
    thumb(end).focus({ preventScroll: true });
    announce();
  }
  area.addEventListener('pointerup', (e) => up(e, true));
  area.addEventListener('pointercancel', (e) => up(e, false));
}

// The handles' keys: ← ↓ and → ↑ by 0.1 (with Shift by 0.01), Page Down and Page Up by 1, Home
// and End to −10 and 10.
function startKeys() {
  const ways = { ArrowLeft: -100, ArrowDown: -100, ArrowRight: 100, ArrowUp: 100,
    PageDown: -1000, PageUp: 1000 };
  for (const end of kEnds) {
    thumb(end).addEventListener('keydown', (e) => {
      if (!f || e.altKey || e.ctrlKey || e.metaKey) return;
      const to = e.key === 'Home' ? kLo : e.key === 'End' ? kHi : !ways[e.key] ? null
        : ends[end] + ways[e.key] / (e.shiftKey && e.key.startsWith('Arrow') ? 10 : 1);
      if (to === null) return;
      e.preventDefault();
      if (set(end, clamp(to))) show();
    });
  }
}

// #pick-run: the ends typed at the prompts as a person types them.
function startRun(runs) {
  const button = $('pick-run');
  function usable() {
    const ready = runs.ready();
    for (const [name, value] of [['aria-disabled', 'true'], ['aria-describedby', 'pick-wait']]) {
      if (ready) button.removeAttribute(name);
      else button.setAttribute(name, value);
    }
    $('pick-wait').hidden = ready;
  }
  usable();
  runs.whenReady(usable);

  button.addEventListener('click', () => {
    if (!runs.ready()) return;
    const typed = { left: typedOf(ends.left), right: typedOf(ends.right) };
    const again = runs.typeEnds(typed.left, typed.right);
    L.set($('pick-said'), again ? 'pick.typed.again' : 'pick.typed', typed);
    // The terminal in view, where the ends are seen typed: at once, as the page scrolls (a
    // scroll still under way would move what a click aims at).
    $('terminal').scrollIntoView({ block: 'nearest' });
  });
}

// The pick made to work, and shown; runs is what startRuns gave (runs.mjs), or null where the
// page cannot run the program, when the section stays hidden.
export function startPick(runs) {
  if (!runs) return;
  for (const id of ['hint', 'scale', 'keys', 'run', 'wait']) {
    L.set($('pick-' + id), id === 'wait' ? 'pick.loading' : 'pick.' + id);
  }
  for (const end of kEnds) {
    L.set(thumb(end), 'pick.' + end, null, 'aria-label');
    L.set(thumb(end).firstElementChild, `pick.${end}.short`);
  }
  $('pick').hidden = false;
  startPointer();
  startKeys();
  startRun(runs);
  show();
  // The program's f once the module is there, and the graph drawn after the first prompt's
  // frame, which it would otherwise hold back.
  runs.whenReady(() => {
    const draw = () => {
      f = programF();
      $('pick').setAttribute('data-ready', 'true');
      show();
    };
    if (document.hidden) setTimeout(draw, 0);
    else requestAnimationFrame(() => setTimeout(draw, 0));
  });
  // Drawn again at a new size (presentation mode, a turned phone) and in another language.
  let resized = null;
  const again = () => {
    clearTimeout(resized);
    resized = setTimeout(drawGraph, 50);
  };
  new ResizeObserver(again).observe(area);
  L.listen(drawGraph);
}
