// The ends picked on a graph (#pick): f over −10..10, drawn from the program's own f (nibunhou_f,
// program.mjs), on which two clicks (the left end, then the right), a drag from one end to the
// other, or a drag of an end's handle choose the two ends, by mouse, pen or finger; each handle
// (.pick-thumb, role slider) moves by the keys too. Each end's reading says its value and the sign
// of the program's f there, as they change; #pick-verdict says whether the signs are opposite,
// the same (a pair of the same sign) or whether f is zero at an end. #pick-run types the two ends
// at the program's prompts as a person types them, through the terminal's own line discipline
// (runs.mjs): the left end and Enter at the first prompt, the right end and Enter at the second.
// Where the program is past its first prompt (an end sent, the run at its closing prompt or
// ended), it is run again first, as "Run it again" does; where a line is half typed at the first
// prompt, it is rubbed out first (Ctrl-U). While the program is still loading, the button is
// aria-disabled and says why.
//
// An end is held as a whole number of thousandths, k: its double is k / 1000, the double nearest
// that decimal (one division, correctly rounded), and the text typed is that double's shortest
// decimal that reads back as it (numbers.mjs), which is the decimal itself. A point of the graph
// is the decimal with the fewest digits within half a pixel of it, so that the value picked is
// as short as the graph can tell apart.
import { L } from './i18n.mjs';
import { decimal } from './numbers.mjs';
import { programF } from './program.mjs';

const SVG = 'http://www.w3.org/2000/svg';
const kLo = -10000;  // the graph's x, in thousandths: gnuplot's default view, −10 to 10
const kHi = 10000;
// What the keys move an end by, in thousandths.
const kStep = 100;
const kFine = 10;
const kPage = 1000;
// A press that moves farther than this (CSS pixels) is a drag.
const kDrag = 4;

const area = document.getElementById('pick-area');
const graph = document.getElementById('pick-graph');
const thumbs = { left: document.getElementById('pick-left'),
  right: document.getElementById('pick-right') };
const readings = { left: document.getElementById('pick-left-reading'),
  right: document.getElementById('pick-right-reading') };
const verdictElement = document.getElementById('pick-verdict');
const nextElement = document.getElementById('pick-next');
const runButton = document.getElementById('pick-run');
const said = document.getElementById('pick-said');
const spoken = document.getElementById('pick-spoken');

// The ends, in thousandths; the end that the next click sets.
const ends = { left: 0, right: 5000 };
let next = 'left';
let f = null;       // the program's f, once it is there
let layout = null;  // the graph as last drawn: its frame, in the SVG's pixels

const other = (end) => (end === 'left' ? 'right' : 'left');
// An end's double, and the text typed for it.
export function valueOf(k) { return (k || 0) / 1000; }
export function typedOf(k) { return decimal(valueOf(k)); }

// The thousandths of x (a value of the graph's x) with the fewest decimals within half of
// x's pixel (half, in x's units): a whole number where one is, else one decimal, two or three.
export function shortestWithin(x, half) {
  for (let d = 0; d < 3; d++) {
    const p = 10 ** d;
    const k = Math.round(x * p);
    if (Math.abs(k / p - x) <= half) return clamp(k * 10 ** (3 - d));
  }
  return clamp(Math.round(x * 1000));
}
function clamp(k) { return Math.min(kHi, Math.max(kLo, k)) || 0; }

// The sign of a value of f, as the page's texts name it.
function signKey(v) {
  return v !== v ? 'sign.nan' : v > 0 ? 'sign.positive' : v < 0 ? 'sign.negative' : 'sign.zero';
}
const signName = (v) => signKey(v).replace('sign.', '');
// A value of f in four significant digits, with − for its minus, and whether that is exact.
function fText(v) {
  if (v === 0 || !isFinite(v)) return { text: decimal(v), exact: true };
  const short = Number(v.toPrecision(4));
  const text = (Math.abs(short) >= 1e6 || Math.abs(short) < 1e-4 ? short.toExponential()
    : String(short)).replace('-', '\u2212').replace('e+', 'e');
  return { text, exact: short === v };
}

// What the two ends make: 'opposite', 'same' or 'zero' (f is 0 at an end).
function verdictOf(fl, fr) {
  if (fl === 0 || fr === 0) return 'zero';
  return (fl > 0) === (fr > 0) ? 'same' : 'opposite';
}

function el(name, attributes, text) {
  const e = document.createElementNS(SVG, name);
  for (const k in attributes) e.setAttribute(k, attributes[k]);
  if (text !== undefined) e.textContent = text;
  return e;
}
const fixed = (v) => String(Math.round(v * 100) / 100);
const minus = (s) => s.replace('-', '\u2212');
const raised = { '-': '\u207b', 0: '\u2070', 1: '\u00b9', 2: '\u00b2', 3: '\u00b3', 4: '\u2074',
  5: '\u2075', 6: '\u2076', 7: '\u2077', 8: '\u2078', 9: '\u2079' };

// The height of f on the graph: asinh, which keeps the sign and shows the size in powers of
// ten (f is −127890 at −10 and −10 at 0).
const height = (v) => Math.asinh(v);

// The graph drawn at its box's size: frame, ticks, the curve, the interval between the ends
// and the ends' lines and dots.
function drawGraph() {
  if (!f) return;
  const width = Math.max(200, Math.floor(graph.clientWidth || area.clientWidth || 600));
  const tall = Math.max(140, Math.floor(graph.clientHeight || 240));
  const fs = parseFloat(getComputedStyle(graph).fontSize) || 12;
  const thumbHeight = thumbs.left.offsetHeight || Math.round(fs * 1.8);
  const lay = {
    width, tall, fs,
    x0: Math.round(fs * 3.6), x1: width - Math.round(fs * 1.2),
    y0: thumbHeight + Math.round(fs * 0.6), y1: tall - Math.round(fs * 1.8),
  };
  // f sampled every two pixels or so, at the thousandths nearest, and at the ends.
  const n = Math.max(100, Math.min(1000, Math.round((lay.x1 - lay.x0) / 2)));
  const xs = [];
  for (let i = 0; i <= n; i++) xs.push(valueOf(Math.round(kLo + (kHi - kLo) * i / n)));
  const values = xs.map((x) => f(x));
  const top = Math.max(...values.filter(isFinite).map((v) => Math.abs(height(v)))) * 1.04 || 1;
  lay.px = (x) => lay.x0 + (lay.x1 - lay.x0) * (x - kLo / 1000) / ((kHi - kLo) / 1000);
  lay.py = (v) => (lay.y0 + lay.y1) / 2 - (lay.y1 - lay.y0) / 2 * (height(v) / top);
  layout = lay;

  graph.setAttribute('viewBox', `0 0 ${width} ${tall}`);
  const parts = [];
  parts.push(el('rect', { x: lay.x0, y: lay.y0, width: lay.x1 - lay.x0, height: lay.y1 - lay.y0,
    class: 'pick-frame' }));
  // The between of the two ends.
  const a = lay.px(valueOf(Math.min(ends.left, ends.right)));
  const b = lay.px(valueOf(Math.max(ends.left, ends.right)));
  parts.push(el('rect', { x: fixed(a), y: lay.y0, width: fixed(Math.max(1, b - a)),
    height: lay.y1 - lay.y0, class: 'pick-between' }));
  // x: each whole number a grid line, every fifth labelled (every tenth where narrow).
  const every = (lay.x1 - lay.x0) / 20 < fs * 1.3 ? 10 : 5;
  for (let x = -10; x <= 10; x++) {
    const px = fixed(lay.px(x));
    parts.push(el('line', { x1: px, x2: px, y1: lay.y0, y2: lay.y1 + (x % every ? 0 : 4),
      class: x === 0 ? 'pick-axis' : 'pick-grid' }));
    if (x % every === 0) {
      parts.push(el('text', { x: px, y: fixed(lay.y1 + fs * 1.3), class: 'pick-tick middle' },
        minus(String(x))));
    }
  }
  // f: 0, and ±10, ±10³, ±10⁵ where they fit.
  const ys = [[0, '0']];
  for (let p = 1; height(10 ** p) < top; p += 2) {
    const power = '10' + (p === 1 ? '' : String(p).split('').map((c) => raised[c]).join(''));
    ys.push([10 ** p, power], [-(10 ** p), '\u2212' + power]);
  }
  const room = (lay.y1 - lay.y0) / 2;
  for (const [v, text] of ys) {
    const py = lay.py(v);
    parts.push(el('line', { x1: lay.x0 - 4, x2: lay.x1, y1: fixed(py), y2: fixed(py),
      class: v === 0 ? 'pick-axis' : 'pick-grid' }));
    // Labels of the powers only where they stand apart from 0's and from the frame's edges.
    if (v === 0 || Math.abs(py - lay.py(0)) > fs * 1.1 && room > fs * 2.5 &&
      py > lay.y0 + fs * 0.6 && py < lay.y1 - fs * 0.6) {
      parts.push(el('text', { x: lay.x0 - 6, y: fixed(py + fs * 0.35), class: 'pick-tick end' },
        text));
    }
  }
  // Which side of 0 is which, at the right of the frame, where f is far from 0.
  parts.push(el('text', { x: lay.x1 - 4, y: fixed(lay.py(0) - fs * 0.4), class: 'pick-tick end' },
    'f > 0'));
  parts.push(el('text', { x: lay.x1 - 4, y: fixed(lay.py(0) + fs * 1.1), class: 'pick-tick end' },
    'f < 0'));
  // The curve, in two colours: where f is positive and where it is negative.
  const zero = lay.py(0);
  for (const [cls, keep] of [['pick-curve positive', (v) => v > 0], ['pick-curve negative',
    (v) => v < 0]]) {
    let d = '';
    let drawing = false;
    for (let i = 0; i < xs.length; i++) {
      const v = values[i];
      const y = keep(v) ? lay.py(v) : null;
      if (y === null) {
        // The curve is drawn up to the zero line between two samples of opposite sign.
        if (drawing) d += 'L' + fixed(lay.px(xs[i])) + ',' + fixed(zero);
        drawing = false;
        continue;
      }
      d += (drawing ? 'L' : (i > 0 ? 'M' + fixed(lay.px(xs[i - 1])) + ',' + fixed(zero) + 'L'
        : 'M')) + fixed(lay.px(xs[i])) + ',' + fixed(y);
      drawing = true;
    }
    if (d) parts.push(el('path', { d, class: cls }));
  }
  // The ends: a line and a dot on f, coloured by its sign, with the sign beside it.
  for (const end of ['left', 'right']) {
    const x = valueOf(ends[end]);
    const v = f(x);
    const px = fixed(lay.px(x));
    const py = fixed(lay.py(v));
    const sign = signName(v);
    parts.push(el('line', { x1: px, x2: px, y1: lay.y0, y2: lay.y1,
      class: `pick-end-line ${end}`, 'data-end': end }));
    parts.push(el('circle', { cx: px, cy: py, r: fixed(fs * 0.4),
      class: `pick-end-dot ${sign}`, 'data-end': end, 'data-sign': sign }));
    const right = lay.px(x) < (lay.x0 + lay.x1) / 2;
    parts.push(el('text', { x: fixed(lay.px(x) + (right ? 1 : -1) * fs * 0.7),
      y: fixed(Math.min(lay.y1 - fs * 0.3, Math.max(lay.y0 + fs, lay.py(v) + fs * 0.35))),
      class: `pick-sign ${sign} ${right ? '' : 'end'}`, 'data-end': end },
      v > 0 ? '+' : v < 0 ? '\u2212' : '0'));
  }
  graph.setAttribute('data-samples', xs.map((x, i) => `${x} ${values[i]}`).join(';'));
  graph.replaceChildren(...parts);
  placeThumbs();
}

// The handles above the ends' lines, within the graph's box.
function placeThumbs() {
  if (!layout) return;
  const box = area.clientWidth;
  const scale = (graph.getBoundingClientRect().width || box) / layout.width;
  for (const end of ['left', 'right']) {
    const t = thumbs[end];
    const half = t.offsetWidth / 2;
    const at = layout.px(valueOf(ends[end])) * scale;
    t.style.left = fixed(Math.min(box - half, Math.max(half, at))) + 'px';
  }
}

// Everything that says the ends: the readings, the verdict, the handles' values, the graph's
// text alternative, and the graph itself.
function show() {
  const x = { left: typedOf(ends.left), right: typedOf(ends.right) };
  const v = { left: f ? f(valueOf(ends.left)) : NaN, right: f ? f(valueOf(ends.right)) : NaN };
  const verdict = f ? verdictOf(v.left, v.right) : '';
  for (const end of ['left', 'right']) {
    const t = thumbs[end];
    t.setAttribute('aria-valuenow', String(valueOf(ends[end])));
    t.setAttribute('data-value', x[end]);
    if (!f) continue;
    const shown = fText(v[end]);
    const sign = { key: signKey(v[end]) };
    L.set(readings[end], shown.exact ? 'pick.reading' : 'pick.reading.about',
      { name: { key: 'pick.' + end }, x: x[end], f: shown.text, sign });
    readings[end].setAttribute('data-value', x[end]);
    readings[end].setAttribute('data-sign', signName(v[end]));
    L.set(t, verdict === 'same' ? 'pick.valuetext.same' : 'pick.valuetext',
      { x: x[end], sign }, 'aria-valuetext');
  }
  if (f) {
    const args = { sign: { key: signKey(v.left) },
      end: { key: 'pick.' + (v.left === 0 ? 'left' : 'right') } };
    L.set(verdictElement, 'pick.verdict.' + verdict, args);
    verdictElement.setAttribute('data-verdict', verdict);
    L.set(graph, 'pick.graph', { left: x.left, right: x.right }, 'aria-label');
  }
  L.set(nextElement, 'pick.next.' + next);
  drawGraph();
}

// The ends said once, for a screen reader, after a pick by pointer (the keys' are said by the
// handles' own values).
function announce() {
  if (!f) return;
  const vl = f(valueOf(ends.left));
  const vr = f(valueOf(ends.right));
  L.set(spoken, 'pick.said', { left: typedOf(ends.left), right: typedOf(ends.right),
    sl: { key: signKey(vl) }, sr: { key: signKey(vr) },
    verdict: { key: 'pick.short.' + verdictOf(vl, vr) } });
}

// The thousandths at a point of the page (clientX), from the frame as drawn.
function pointAt(clientX) {
  const frame = graph.querySelector('.pick-frame');
  const r = frame.getBoundingClientRect();
  const x = (kLo + (kHi - kLo) * (clientX - r.left) / r.width) / 1000;
  return shortestWithin(x, (kHi - kLo) / 1000 / r.width / 2);
}

function set(end, k) {
  if (ends[end] === k) return false;
  ends[end] = k;
  return true;
}

// Presses on the graph: on a handle, a drag of its end; elsewhere a click (the next end) or a
// drag from the left end to the right.
function startPointer() {
  let press = null;
  area.addEventListener('pointerdown', (e) => {
    if (!f || press || (e.pointerType === 'mouse' && e.button !== 0)) return;
    const thumb = e.target.closest('.pick-thumb');
    press = { id: e.pointerId, x: e.clientX, thumb: thumb ? thumb.getAttribute('data-end') : null,
      from: pointAt(e.clientX), dragged: false };
    if (thumb) thumb.focus({ preventScroll: true });
    // No text selected, no focus moved by the press itself.
    e.preventDefault();
    try {
      area.setPointerCapture(e.pointerId);
    } catch (lost) {
      // A pointer that is no longer down.
    }
  });
  area.addEventListener('pointermove', (e) => {
    if (!press || e.pointerId !== press.id) return;
    if (press.thumb) {
      // (A handle pressed and let go where it was moves nothing.)
      if (e.clientX === press.x && !press.dragged) return;
      press.dragged = true;
      if (set(press.thumb, pointAt(e.clientX))) show();
      return;
    }
    if (!press.dragged && Math.abs(e.clientX - press.x) <= kDrag) return;
    press.dragged = true;
    const a = set('left', press.from);
    const b = set('right', pointAt(e.clientX));
    if (a || b) show();
  });
  function end(e, done) {
    if (!press || e.pointerId !== press.id) return;
    const p = press;
    press = null;
    if (!done) return;
    if (p.thumb) {
      if (!p.dragged) return;
      if (set(p.thumb, pointAt(e.clientX))) show();
    } else if (p.dragged) {
      set('left', p.from);
      set('right', pointAt(e.clientX));
      next = 'left';
      show();
      thumbs.right.focus({ preventScroll: true });
    } else {
      const end = next;
      set(end, pointAt(e.clientX));
      next = other(end);
      show();
      thumbs[end].focus({ preventScroll: true });
    }
    announce();
  }
  area.addEventListener('pointerup', (e) => end(e, true));
  area.addEventListener('pointercancel', (e) => end(e, false));
}

// The handles' keys: ← ↓ and → ↑ by 0.1 (with Shift by 0.01), Page Down and Page Up by 1, Home
// and End to −10 and 10.
function startKeys() {
  const ways = { ArrowLeft: -1, ArrowDown: -1, ArrowRight: 1, ArrowUp: 1, PageDown: -1,
    PageUp: 1 };
  for (const end of ['left', 'right']) {
    thumbs[end].addEventListener('keydown', (e) => {
      if (!f || e.altKey || e.ctrlKey || e.metaKey) return;
      const k = ends[end];
      let to;
      if (e.key === 'Home' || e.key === 'End') {
        to = e.key === 'Home' ? kLo : kHi;
      } else if (e.key in ways) {
        to = k + ways[e.key] * (e.key.startsWith('Page') ? kPage : e.shiftKey ? kFine : kStep);
      } else {
        return;
      }
      e.preventDefault();
      if (set(end, clamp(to))) show();
    });
  }
}

// #pick-run: the ends typed at the prompts as a person types them.
function startRun(runs) {
  const wait = document.getElementById('pick-wait');
  function usable() {
    const ready = runs.ready();
    if (ready) {
      runButton.removeAttribute('aria-disabled');
      runButton.removeAttribute('aria-describedby');
    } else {
      runButton.setAttribute('aria-disabled', 'true');
      runButton.setAttribute('aria-describedby', 'pick-wait');
    }
    wait.hidden = ready;
  }
  usable();
  runs.whenReady(usable);

  let typing = 0;  // the click whose ends are being typed: a later click stops an earlier one's
  runButton.addEventListener('click', () => {
    if (!runs.ready()) {
      L.set(wait, 'pick.loading');
      return;
    }
    const mine = ++typing;
    const lines = [typedOf(ends.left), typedOf(ends.right)];
    const fresh = runs.fresh();
    if (fresh) runs.clearLine();
    else runs.again();
    L.set(said, fresh ? 'pick.typed' : 'pick.typed.again', { left: lines[0], right: lines[1] });
    // The terminal in view, where the ends are seen typed.
    const still = window.matchMedia('(prefers-reduced-motion: reduce)').matches;
    document.getElementById('terminal').scrollIntoView({ block: 'nearest',
      behavior: still ? 'auto' : 'smooth' });
    (function type() {
      if (mine !== typing || !lines.length || !runs.waiting()) return;
      runs.type(lines.shift() + '\r');
      setTimeout(type, 0);
    })();
  });
}

// The pick made to work; runs is what startRuns gave (runs.mjs), or null where the page cannot
// run the program, when the section is hidden.
export function startPick(runs) {
  const section = document.getElementById('pick');
  if (!runs) {
    section.hidden = true;
    return;
  }
  startPointer();
  startKeys();
  startRun(runs);
  show();
  // The program's f once the module is there, and the graph drawn after the first prompt's
  // frame, which it would otherwise hold back.
  runs.whenReady(() => {
    const draw = () => {
      f = programF();
      section.setAttribute('data-ready', 'true');
      show();
    };
    if (document.hidden) setTimeout(draw, 0);
    else requestAnimationFrame(() => setTimeout(draw, 0));
  });
  let resized = null;
  const again = () => {
    clearTimeout(resized);
    resized = setTimeout(() => { if (f) drawGraph(); }, 50);
  };
  if (window.ResizeObserver) new ResizeObserver(again).observe(area);
  else window.addEventListener('resize', again);
  new MutationObserver(again).observe(document.documentElement,
    { attributes: true, attributeFilter: ['data-view'] });
  L.listen(() => { if (f) drawGraph(); });
}
