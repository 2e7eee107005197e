// The plots of "The search" (#search-overview, #search-zoom and #search-widths), in the three
// engines (browsers.mjs: Chromium, Firefox ESR and WebKitGTK, each Debian's own), from file://. The
// geometry is read back from the SVGs and held against the program's own halvings and f: the
// page's own program, taken out of the page file and run under node (program.mjs). In each engine:
//   - 0 and 5, typed: the program's bytes and exit status first; then at every one of the 23
//     steps, the overview's scale and every part of it but the step's marks the same as at the
//     first step (its view the first interval), one bar with data-step="k" for each k up to the
//     step, each where its interval is on that fixed scale and within the one before, and the
//     same element from one step to the next; the zoom's frame on the interval, its
//     magnification ×2^(k-1), worked out again from the two pictures' scales and written as such;
//     in both, the shading over the half the next halving keeps (between the midpoint and the end
//     that stays), hatched within the frame, the sign of f at each mark placed, the program's, a
//     mark of zero between each two samples of opposite sign and none elsewhere, every sample of f
//     the program's; the caption saying the half is shaded, on the side of the midpoint where it
//     is; each picture naming the left end and the right end at their marks; the caption's height
//     and the step buttons' place the same at every step; the widths on a log scale: a mark
//     (data-step="k") for each halving so far and no other, at the program's width after it, in a
//     straight line down, the width typed at halving 0, the one shown ringed, the tolerance's
//     line (labelled as the reason says it) with the last width alone below it;
//   - 5 and 0 (the ends reversed): the caption says which half is kept as the shading shows it,
//     between the left end (drawn on the right) and the midpoint, right of the midpoint, in
//     English and in Japanese; the left end (5) named on the right, the right end (0) on the left;
//   - -1e100 and 1e100, and -1.7e308 and 1.7e308: the overview around the root, over the first of
//     the program's intervals within -10..10 (the first interval has f infinite at an end), which
//     holds the last interval; the bars before it clipped to it; at the first step, the zoom's +inf
//     and -inf in their own lanes, outside the frame; at steps taken through the whole run, the
//     kept half shaded in both pictures, clipped to the view (in the overview it covers the whole
//     view while the midpoint lies beyond it), and the widths marked, the first of -1.7e308 and
//     1.7e308 beyond the doubles (twice its half, as the program holds it), and again back at
//     steps 3 and 1;
//   - the contrasts a projector needs, from the colours as computed, in the light scheme and
//     again in the dark (the engine started in each): the kept half's hatching, the lanes' edges,
//     the marks in the lanes, the bar of the interval shown and the earlier bars' outlines, each
//     at least 3:1 against the background and what it is drawn on;
//   - nan and 5, 2000 halvings: nothing shaded and the caption saying that no picture can draw
//     the kept half; no width marked, and the widths' picture saying why; 2000 bars at the last
//     step, and a step back and on removes and adds one bar, the others the same elements;
//   - at 320, 360, 1280 and 1920 pixels (WebKit's window cannot be that narrow: there, in a frame
//     of that width), no text of a picture overlapping another's box or out of its picture, at
//     the first and the last step of 0 and 5 and of -1e100 and 1e100, in the three pictures; the
//     labels at the size of --plot-font (12 px by default, 24 px set), in CSS pixels on the
//     screen;
//   - the legend shown, with each kind of mark; the colours through the palette's custom
//     properties (a value set for each is the one drawn), each with a fallback in the CSS.
// Writes plots-1280.png (the figure at 1280 pixels, Chromium) in OUT_DIR.
//
// An engine that is not installed is reported as skipped (lines beginning with "skipped:"), or
// with CI=true as a failure.
// usage: node tests/page/plots.mjs PAGE.html [OUT_DIR]   (the programs: see browsers.mjs)
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { commandLine, engineRun, frames, narrowTo } from './harness.mjs';
import { bitsOf, doubleOf, loadPageFile, runModule } from './program.mjs';
import { dialogue, kRoot } from './sessions.mjs';

const line = commandLine('plots');
const { pagePath, outDir } = line;
// In English, whatever the browser's language (WebKit takes it from the locale).
const pageUrl = `${line.pageUrl}?lang=en`;
const show = (s) => JSON.stringify(s);
const byId = (id) => `document.getElementById(${show(id)})`;
// The same place, but for the engines' fractions of a pixel.
const near = (a, b) => Math.abs(a - b) < 0.05;

// ---- the page's own program, under node ------------------------------------------------------

const html = readFileSync(pagePath, 'utf8');
const program = loadPageFile(pagePath);
const programF = program.f;

const same = (a, b) => (Number.isNaN(a) ? Number.isNaN(b) : bitsOf(a) === bitsOf(b));
// The halvings of a run on `input`: left, right, midpoint and f there.
function halvings(input) {
  return runModule(program, input).halvings.map(({ bits }) => {
    const [left, right, mid, fmid, width, half] = bits.map(doubleOf);
    const after = doubleOf(bits[10]);
    return { left, right, mid, fmid, width, half, after, lo: Math.min(left, right),
      hi: Math.max(left, right) };
  });
}
const signOf = (v) => (Number.isNaN(v) ? 'NaN' : v > 0 ? '+' : v < 0 ? '\u2212' : '0');

// ---- what the page draws ----------------------------------------------------------------------

// Both pictures, read back: attributes, frame, lanes, marks, signs, shading, zero marks, samples,
// bars, texts with their boxes, and the overview's parts that no step changes, as markup.
const snapshot = `(() => {
  const n = (e, a) => (e && e.hasAttribute(a) ? Number(e.getAttribute(a)) : null);
  const box = (e) => { const r = e.getBoundingClientRect();
    return { left: r.left, right: r.right, top: r.top, bottom: r.bottom }; };
  const read = (svg) => {
    const frame = svg.querySelector('.frame');
    const lanes = {};
    for (const l of ['nan', 'pos', 'neg']) {
      const e = svg.querySelector('.lane-' + l);
      const m = svg.querySelector('.in-' + l);
      lanes[l] = e && { y: n(e, 'y'), height: n(e, 'height'),
        marks: m ? [...m.getAttribute('d').matchAll(/M[-0-9.]+,([-0-9.]+)v([-0-9.]+)/g)]
          .map((k) => [Number(k[1]), Number(k[1]) + Number(k[2])]) : [] };
    }
    const marks = {};
    for (const g of svg.querySelectorAll('.mark')) {
      marks[g.dataset.mark] = { placed: g.dataset.placed, px: Number(g.dataset.px),
        sign: g.dataset.sign };
    }
    const signs = {};
    for (const t of svg.querySelectorAll('text.sign')) signs[t.dataset.mark] = t.textContent;
    const kept = svg.querySelector('.kept');
    const hatch = svg.querySelector('.kept-hatch');
    return {
      attrs: Object.fromEntries([...svg.attributes].filter((a) => a.name.startsWith('data-') &&
        a.name !== 'data-samples').map((a) => [a.name.slice(5), a.value])),
      frame: frame && { x: n(frame, 'x'), y: n(frame, 'y'), width: n(frame, 'width'),
        height: n(frame, 'height') },
      lanes, marks, signs,
      kept: kept && { x: n(kept, 'x'), width: n(kept, 'width'), y: n(kept, 'y'),
        height: n(kept, 'height'), end: kept.dataset.end, count: svg.querySelectorAll('.kept').length,
        hatch: hatch ? [...hatch.getAttribute('d').matchAll(
          /M([-0-9.]+),([-0-9.]+)L([-0-9.]+),([-0-9.]+)/g)].map((m) => m.slice(1).map(Number)) : [] },
      crossings: [...svg.querySelectorAll('.crossing')].map((c) => ({ i: n(c, 'data-i'),
        px: n(c, 'data-px') })),
      samples: svg.dataset.samples || '',
      zero: n(svg.querySelector('.zero'), 'y1'),
      magnification: (svg.querySelector('.magnification') || {}).textContent,
      texts: [...svg.querySelectorAll('text')].map((t) => ({ text: t.textContent, box: box(t),
        size: parseFloat(getComputedStyle(t).fontSize), end: t.dataset.end })),
      box: box(svg),
      bars: [...svg.querySelectorAll('[data-step]')].map((b) => ({ k: n(b, 'data-step'),
        x: n(b, 'x'), width: n(b, 'width'), placed: b.dataset.placed, tagged: b.nibunhouTag === 1,
        inNested: b.parentNode.classList.contains('nested') })),
      fixed: [...svg.children].filter((c) => !c.matches('.layer-kept, .layer-marks, ' +
        '.layer-signs, .layer-names, .nested, .current-interval')).map((c) => c.outerHTML).join(''),
    };
  };
  const caption = ${byId('search-caption')};
  const w = ${byId('search-widths')};
  const circle = (c) => c && { cx: n(c, 'cx'), cy: n(c, 'cy') };
  const wFrame = w.querySelector('.frame');
  const widths = { attrs: Object.fromEntries([...w.attributes].filter((a) => a.name.startsWith('data-'))
      .map((a) => [a.name.slice(5), a.value])),
    frame: wFrame && { x: n(wFrame, 'x'), y: n(wFrame, 'y'), width: n(wFrame, 'width'),
      height: n(wFrame, 'height') },
    marks: [...w.querySelectorAll('[data-step]')].map((c) => ({ k: n(c, 'data-step'), ...circle(c),
      shown: c.getBoundingClientRect().width > 0 })),
    start: circle(w.querySelector('[data-start]')), current: circle(w.querySelector('.width-current')),
    tolerance: n(w.querySelector('line.tolerance'), 'y1'),
    toleranceText: (w.querySelector('.tolerance-label') || {}).textContent,
    texts: [...w.querySelectorAll('text')].map((t) => ({ text: t.textContent, box: box(t),
      size: parseFloat(getComputedStyle(t).fontSize) })), box: box(w) };
  // (The samples as text: WebDriver gives an infinity back as null.)
  return { overview: read(${byId('search-overview')}), zoom: read(${byId('search-zoom')}), widths,
    reasonArgs: ${byId('search-reason')}.getAttribute('data-i18n-args'),
    caption: caption.textContent, captionHeight: caption.getBoundingClientRect().height,
    stepsTop: ${byId('steps')}.getBoundingClientRect().top + scrollY,
    font: getComputedStyle(${byId('search-overview')}).getPropertyValue('--plot-font') };
})()`;

// The problems of a picture's samples: each the program's f.
function sampleProblems(what, samples) {
  const problems = [];
  for (const [x, fx] of samples) {
    if (!same(fx, programF(x)) && problems.length < 3) {
      problems.push(`${what}: f(${x}) drawn as ${fx}, the program's is ${programF(x)}`);
    }
  }
  return problems;
}

// Zero marks: one between each two samples of opposite sign (or at a sample where f is 0), and
// there alone, placed between their pixels.
function crossingProblems(what, view, px) {
  const s = view.samples;
  const want = [];
  for (let i = 0; i < s.length; i++) {
    const a = s[i][1];
    const b = i + 1 < s.length ? s[i + 1][1] : undefined;
    if (a === 0 || (b !== undefined && ((a < 0 && b > 0) || (a > 0 && b < 0)))) want.push(i);
  }
  const problems = [];
  const got = view.crossings.map((c) => c.i);
  if (got.join() !== want.join()) problems.push(`${what}: zero marked at samples ${got}, expected ${want}`);
  for (const c of view.crossings) {
    const a = px(s[c.i][0]);
    const b = c.i + 1 < s.length ? px(s[c.i + 1][0]) : a;
    if (!(c.px >= Math.min(a, b) - 0.01 && c.px <= Math.max(a, b) + 0.01)) {
      problems.push(`${what}: the zero mark at ${c.px} is not between ${a} and ${b}`);
    }
  }
  if (s.length && !want.length && s.some(([, f]) => f < 0) && s.some(([, f]) => f > 0)) {
    problems.push(`${what}: f changes sign, no zero marked`);
  }
  return problems;
}

// The x scale of a picture, as it says it: its frame over data-lo..data-hi.
function scaleOf(view) {
  const lo = Number(view.attrs.lo);
  const hi = Number(view.attrs.hi);
  const f = view.frame;
  return { lo, hi, px: (v) => f.x + f.width * ((v / 2 - lo / 2) / (hi / 2 - lo / 2)),
    perHalf: f.width / (hi / 2 - lo / 2) };
}

// The marks, signs and shading of row r (next: the row after it) on a picture.
function stepProblems(what, view, r, next) {
  const problems = [];
  const sc = scaleOf(view);
  const fOf = { left: programF(r.left), right: programF(r.right), mid: r.fmid };
  const xOf = { left: r.left, right: r.right, mid: r.mid };
  for (const role of ['left', 'right', 'mid']) {
    const m = view.marks[role];
    const inside = Number.isFinite(xOf[role]) && xOf[role] >= sc.lo && xOf[role] <= sc.hi;
    if (!m) { problems.push(`${what}: no mark ${role}`); continue; }
    if ((m.placed === 'yes') !== inside) problems.push(`${what}: mark ${role} placed ${m.placed}`);
    if (m.sign !== signOf(fOf[role])) problems.push(`${what}: f's sign at ${role} ${m.sign}, the program's ${signOf(fOf[role])}`);
    if (inside) {
      if (Math.abs(m.px - sc.px(xOf[role])) > 0.06) problems.push(`${what}: mark ${role} at ${m.px}, expected ${sc.px(xOf[role])}`);
      if (view.signs[role] !== signOf(fOf[role])) {
        problems.push(`${what}: the sign shown at ${role} is ${show(view.signs[role])}, f there is ${fOf[role]}`);
      }
    }
  }
  if (next) {
    // The end that stays: the one the next interval shares. The half between it and the midpoint
    // is shaded wherever it meets the view, clipped to the view: drawn, and hatched within the
    // frame, over the part that the view holds.
    const stays = next.left === r.left && next.right === r.mid ? 'left' : 'right';
    const end = r[stays];
    const lo = Math.max(Math.min(r.mid, end), sc.lo);
    const hi = Math.min(Math.max(r.mid, end), sc.hi);
    const k = view.kept;
    const f = view.frame;
    if (lo < hi) {
      const a = sc.px(lo);
      const b = sc.px(hi);
      const inBox = ([x0, y0, x1, y1]) => [x0, x1].every((x) => x >= k.x - 0.01 &&
        x <= k.x + k.width + 0.01) && [y0, y1].every((y) => y >= k.y - 0.01 &&
        y <= k.y + k.height + 0.01);
      if (!k || k.count !== 1 || k.end !== stays || Math.abs(k.x - a) > 0.01 ||
        Math.abs(k.x + k.width - b) > 0.01) {
        problems.push(`${what}: shading ${show(k && { ...k, hatch: k.hatch.length })}, expected from ${a} to ${b}, by the ${stays} end`);
      } else if (k.x < f.x - 0.01 || k.x + k.width > f.x + f.width + 0.01 || k.y !== f.y ||
        k.height !== f.height || k.hatch.length === 0 || !k.hatch.every(inBox)) {
        problems.push(`${what}: shading from ${k.x} to ${k.x + k.width}, ${k.y} to ${k.y + k.height}, ${k.hatch.length} lines (within it: ${k.hatch.filter(inBox).length}), not hatched within the frame ${show(f)}`);
      }
    } else if (k) {
      problems.push(`${what}: shading ${show({ ...k, hatch: k.hatch.length })}, where the kept half, from ${Math.min(r.mid, end)} to ${Math.max(r.mid, end)}, is not in the view`);
    }
  } else if (view.kept) {
    problems.push(`${what}: shading at the last step, where no half is kept`);
  }
  return problems;
}

// No text's box overlapping another's, none out of its picture.
function overlapProblems(what, view) {
  const problems = [];
  const t = view.texts;
  const e = 0.5;
  for (let i = 0; i < t.length; i++) {
    const a = t[i].box;
    if (a.left < view.box.left - e || a.right > view.box.right + e || a.top < view.box.top - e ||
      a.bottom > view.box.bottom + e) {
      problems.push(`${what}: ${show(t[i].text)} out of the picture`);
    }
    for (let j = i + 1; j < t.length; j++) {
      const b = t[j].box;
      if (a.left < b.right - e && b.left < a.right - e && a.top < b.bottom - e &&
        b.top < a.bottom - e) {
        problems.push(`${what}: ${show(t[i].text)} overlaps ${show(t[j].text)}`);
      }
    }
  }
  return problems.slice(0, 6);
}

// The widths' picture at step k of rows (the program's halvings): a mark for each halving from
// 1 to k and no other, each at (k, log2 of the width after it, as the program holds it) on the
// picture's scale (its frame over halvings 0..n and data-log-lo..data-log-hi), within the frame;
// the width before the first at halving 0, beyond the doubles as the program holds it (twice its
// half); the one shown ringed; the tolerance's line where its label (the reason's own tolerance)
// says, the last halving's width below it and every other above. On a log scale each halving is
// one step of the same height down: a straight line.
function widthsProblems(what, w, rows, k, tolText) {
  const problems = [];
  const n = rows.length;
  const f = w.frame;
  const lo = Number(w.attrs['log-lo']);
  const hi = Number(w.attrs['log-hi']);
  const px = (j) => f.x + f.width * j / n;
  const py = (l) => f.y + f.height - f.height * (l - lo) / (hi - lo);
  const log0 = Number.isFinite(rows[0].width) ? Math.log2(rows[0].width) : Math.log2(rows[0].half) + 1;
  if (!f || w.attrs.count !== String(n)) return [`${what}: the widths' picture ${show(w.attrs)}`];
  if (w.marks.length !== k || w.marks.some((m, i) => m.k !== i + 1 || !m.shown)) {
    problems.push(`${what}: marks ${show(w.marks.map((m) => m.k).slice(0, 12))}${w.marks.length > 12 ? '...' : ''} (${w.marks.length}), expected 1 to ${k}`);
  }
  const inFrame = (c) => c.cx >= f.x - 0.01 && c.cx <= f.x + f.width + 0.01 && c.cy >= f.y - 0.01 &&
    c.cy <= f.y + f.height + 0.01;
  for (const m of w.marks.slice(0, k)) {
    const l = Math.log2(rows[m.k - 1].after);
    if (Math.abs(m.cx - px(m.k)) > 0.01 || Math.abs(m.cy - py(l)) > 0.01 || !inFrame(m)) {
      if (problems.length < 6) problems.push(`${what}: halving ${m.k}'s mark at ${m.cx}, ${m.cy}; its width ${rows[m.k - 1].after} at ${px(m.k)}, ${py(l)}`);
    }
  }
  const steps = w.marks.slice(1, k).map((m, i) => m.cy - w.marks[i].cy);
  if (steps.length && steps.some((d) => Math.abs(d - steps[0]) > 0.01 || !(d > 0))) {
    problems.push(`${what}: the marks not in a straight line down: steps of ${[...new Set(steps.map((d) => d.toFixed(3)))].slice(0, 5)}`);
  }
  if (!w.start || Math.abs(w.start.cx - px(0)) > 0.01 || Math.abs(w.start.cy - py(log0)) > 0.01 ||
    !inFrame(w.start)) {
    problems.push(`${what}: the width before the first halving at ${show(w.start)}, expected ${px(0)}, ${py(log0)} (log2 ${log0})`);
  }
  const cur = w.marks[k - 1];
  if (!cur || !w.current || w.current.cx !== cur.cx || w.current.cy !== cur.cy) {
    problems.push(`${what}: the ring at ${show(w.current)}, halving ${k}'s mark at ${show(cur)}`);
  }
  const digits = { '\u207b': '-', '\u2070': '0', '\u00b9': '1', '\u00b2': '2', '\u00b3': '3',
    '\u2074': '4', '\u2075': '5', '\u2076': '6', '\u2077': '7', '\u2078': '8', '\u2079': '9' };
  const e = /^10([\u207b\u2070-\u2079\u00b2\u00b3\u00b9]+)$/.exec(w.toleranceText || '');
  const tol = e && Number(`1e${[...e[1]].map((c) => digits[c]).join('')}`);
  if (!e || w.toleranceText !== tolText || Math.abs(w.tolerance - py(Math.log2(tol))) > 0.01) {
    problems.push(`${what}: the tolerance's line at ${w.tolerance}, labelled ${show(w.toleranceText)}; the reason's ${show(tolText)}`);
  } else {
    const under = rows.map((r, i) => (Math.log2(r.after) < Math.log2(tol) ? i + 1 : 0)).filter(Boolean);
    if (under.join() !== String(n)) problems.push(`${what}: the widths below ${tol} at halvings ${under}, not the last alone`);
  }
  return problems;
}

// The program's left and right ends named on a picture (names: the page's texts): each label
// begins with its end's name; where `under` holds, it stands over its end's mark (the mark's x
// within its box); and the left end's label is on the side of the right end's where the left end
// is (r: the halving shown).
function endLabelProblems(what, view, names, under, r) {
  const problems = [];
  const label = {};
  for (const role of ['left', 'right']) {
    const m = view.marks[role];
    const found = view.texts.filter((t) => t.end === role);
    label[role] = found[0];
    if (found.length !== 1 || !found[0].text.startsWith(names[role])) {
      problems.push(`${what}: the ${role} end's label ${show(found.map((t) => t.text))}, not one beginning ${show(names[role])}`);
      continue;
    }
    const x = view.box.left + m.px;
    const b = found[0].box;
    if (m.placed !== 'yes') problems.push(`${what}: the ${role} end's mark not placed`);
    else if (under && !(x >= b.left - 1 && x <= b.right + 1)) {
      problems.push(`${what}: the ${role} end's label ${show(found[0].text)} from ${b.left} to ${b.right}, its mark at ${x}`);
    }
  }
  if (label.left && label.right) {
    const centre = (t) => (t.box.left + t.box.right) / 2;
    if (Math.sign(centre(label.left) - centre(label.right)) !== Math.sign(r.left - r.right)) {
      problems.push(`${what}: the left end's label at ${centre(label.left)}, the right's at ${centre(label.right)}, the marks at ${view.marks.left.px} and ${view.marks.right.px}`);
    }
  }
  return problems;
}

// The caption's words against the pictures (en: the page's English texts): at a step with a
// next, it says the half is shaded, and on the side of the midpoint where the zoom shades it,
// where a picture shades it, and else that neither can; at the last, nothing of a shading.
function captionSideProblems(what, p, en, last) {
  const says = ['left', 'right'].filter((side) => p.caption.includes(en[`caption.shaded-${side}`]));
  const none = p.caption.includes(en['caption.unshaded']);
  const shading = p.zoom.kept || p.overview.kept;
  if (last) {
    return says.length || none || /shaded/.test(p.caption) || shading || !p.caption.includes(en['caption.last'])
      ? [`${what}: the last step, caption ${show(p.caption)}, shading ${show(shading)}`] : [];
  }
  if (!shading) {
    return says.length || !none || /\(shaded/.test(p.caption) ? [`${what}: nothing shaded, caption ${show(p.caption)}`] : [];
  }
  const k = p.zoom.kept || p.overview.kept;
  const view = p.zoom.kept ? p.zoom : p.overview;
  const side = k.x + k.width / 2 < view.marks.mid.px ? 'left' : 'right';
  return says.length === 1 && says[0] === side && !none ? []
    : [`${what}: the caption says ${show(says)}${none ? ' and unshaded' : ''}, the shading is ${side} of the midpoint: ${show(p.caption)}`];
}

// The colours of the plots as drawn, from their computed styles: each part's colour and
// opacity, and what it stands on.
const drawnColours = `(() => {
  const o = ${byId('search-overview')};
  const z = ${byId('search-zoom')};
  const paint = (e, p) => {
    if (!e) return null;
    const c = getComputedStyle(e);
    const alpha = Number(c[p + 'Opacity'] === undefined ? 1 : c[p + 'Opacity']) * Number(c.opacity);
    return { colour: c[p], alpha };
  };
  const earlier = [...o.querySelectorAll('.interval[data-placed="yes"]')].slice(0, -1)[0];
  return {
    background: getComputedStyle(o).backgroundColor,
    dark: matchMedia('(prefers-color-scheme: dark)').matches,
    kept: paint(o.querySelector('.kept'), 'fill'), hatch: paint(o.querySelector('.kept-hatch'), 'stroke'),
    zoomKept: paint(z.querySelector('.kept'), 'fill'), zoomHatch: paint(z.querySelector('.kept-hatch'), 'stroke'),
    lane: paint(o.querySelector('.lane'), 'fill'), laneEdge: paint(o.querySelector('.lane'), 'stroke'),
    laneMarks: [...z.querySelectorAll('.lane-mark')].map((m) => paint(m, 'stroke')),
    strip: paint(o.querySelector('.strip'), 'fill'),
    current: paint(o.querySelector('.current-interval'), 'fill'),
    zoomCurrent: paint(z.querySelector('.current-interval'), 'fill'),
    earlier: paint(earlier, 'stroke'), earlierFill: paint(earlier, 'fill'),
  };
})()`;

// A computed colour as [r, g, b, a] (0..255, a 0..1); null for none.
function rgba(text) {
  const m = /^rgba?\(([^)]*)\)$/.exec(String(text).trim());
  if (!m) return null;
  const p = m[1].split(/[\s,/]+/).filter((v) => v !== '').map(Number);
  return [p[0], p[1], p[2], p.length > 3 ? p[3] : 1];
}
// paint ({ colour, alpha }) laid over the opaque colour under it (under itself, where there is
// no paint).
function over(paint, under) {
  const c = paint && rgba(paint.colour);
  if (!c) return under;
  const a = c[3] * paint.alpha;
  return [0, 1, 2].map((i) => c[i] * a + under[i] * (1 - a)).concat([1]);
}
// WCAG 2's contrast ratio of two opaque colours.
function ratio(p, q) {
  const lum = (c) => {
    const [r, g, b] = c.slice(0, 3).map((v) => v / 255)
      .map((v) => (v <= 0.04045 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4));
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
  };
  const [a, b] = [lum(p), lum(q)].sort((x, y) => y - x);
  return (a + 0.05) / (b + 0.05);
}
// The contrasts that a projector needs, each at least 3:1: the kept half's hatching against the
// background and the shading it is drawn on, the lanes' edges against the background and the
// lanes, the marks in the lanes against the lanes, the bar of the interval shown against the
// strip and the background, in both pictures, and the earlier bars' outlines against the strip;
// both of these also against a hundred earlier bars drawn over each other (whose fills, were
// they tinted, would add up to a band of one colour).
function contrastProblems(what, c) {
  const bg = rgba(c.background);
  const problems = [];
  if (!bg || bg[3] !== 1) return { problems: [`${what}: the plot's background ${c.background}`], seen: [] };
  const strip = over(c.strip, bg);
  const lane = over(c.lane, bg);
  // A hundred earlier bars over each other, as a wide run draws them.
  let stacked = strip;
  for (let i = 0; i < 100; i++) stacked = over(c.earlierFill, stacked);
  const pairs = [
    ['the kept half\u2019s hatching, on the background', c.hatch, bg],
    ['the kept half\u2019s hatching, on its shading', c.hatch, over(c.kept, bg)],
    ['the zoom\u2019s hatching, on its shading', c.zoomHatch, over(c.zoomKept, bg)],
    ['the lanes\u2019 edges, on the background', c.laneEdge, bg],
    ['the lanes\u2019 edges, on the lanes', c.laneEdge, lane],
    ['the bar of the interval shown, on the strip', c.current, strip],
    ['the bar of the interval shown, on the background', c.current, bg],
    ['the zoom\u2019s bar of the interval shown, on the background', c.zoomCurrent, bg],
    ['the earlier bars\u2019 outlines, on the strip', c.earlier, over(c.earlierFill, strip)],
    ['the earlier bars\u2019 outlines, on a hundred of them', c.earlier, stacked],
    ['the bar of the interval shown, on a hundred earlier bars', c.current, stacked],
    ['the earlier bars\u2019 outlines, on the background', c.earlier, bg],
    ...c.laneMarks.map((m) => ['a mark in a lane, on the lane', m, lane]),
  ];
  const seen = [];
  for (const [part, paint, under] of pairs) {
    if (!paint || !rgba(paint.colour)) {
      problems.push(`${what}: ${part}: not drawn (${show(paint)})`);
      continue;
    }
    const k = ratio(over(paint, under), under);
    seen.push(`${part} ${k.toFixed(2)}:1`);
    if (!(k >= 3)) problems.push(`${what}: ${part}: ${k.toFixed(2)}:1 (${paint.colour} at ${paint.alpha})`);
  }
  if (c.laneMarks.length < 1) problems.push(`${what}: no lane with marks in the zoom`);
  return { problems, seen };
}

// ---- the sessions -----------------------------------------------------------------------------

const { check, checkRun, each, end } = engineRun('plots');

// A run typed at the terminal, until the program has ended: its bytes and its status.
async function runOn(engine, input) {
  await engine.click('#terminal');
  await engine.type(input);
  await engine.press('Enter');
  await engine.waitFor(`/^exit status/.test(${byId('status')}.getAttribute('data-status'))`,
    20000);
  await engine.evaluate(frames);
  return { output: await engine.text('#transcript'),
    status: await engine.attribute('#status', 'data-status') };
}
// Both pictures read back (snapshot), their samples as numbers.
async function snapOf(engine) {
  const p = await engine.evaluate(snapshot);
  for (const v of [p.overview, p.zoom]) {
    v.samples = v.samples.split(';').filter((s) => s).map((s) => s.split(' ').map(Number));
  }
  return p;
}

// A wide run, at steps taken through the whole of it: at each, the kept half shaded in both
// pictures, clipped to the view, and nowhere else (stepProblems), and the widths' picture
// (widthsProblems: the first width beyond the doubles, for -1.7e308 and 1.7e308); and the colours of the second
// step, where the kept half covers the overview, against the background (contrastProblems).
// The problems, the steps taken and the contrasts seen.
async function wideRun(engine, input, what) {
  const want = halvings(`${input}\n`);
  const n = want.length;
  const k0 = want.findIndex((w) => Math.abs(w.left) <= 10 && Math.abs(w.right) <= 10);
  const steps = [...new Set([1, 2, 3, 10, 50, 100, 200, 300, 500, 700, 1000, k0 - 1, k0, k0 + 1,
    k0 + 2, n - 2, n - 1, n].filter((k) => k >= 1 && k <= n))].sort((a, b) => a - b);
  const problems = [];
  let shaded = 0;
  let colours = null;
  for (const k of steps) {
    await engine.evaluate(`(nibunhouSearch.select(${k}), true)`);
    const p = await snapOf(engine);
    if (p.zoom.attrs.step !== String(k)) problems.push(`${what}: step ${k} not shown`);
    problems.push(...stepProblems(`${what}, step ${k}, overview`, p.overview, want[k - 1], want[k]),
      ...stepProblems(`${what}, step ${k}, zoom`, p.zoom, want[k - 1], want[k]));
    if (k < n && p.overview.kept && p.zoom.kept) shaded += 1;
    problems.push(...widthsProblems(`${what}, step ${k}, widths`, p.widths, want, k,
      JSON.parse(p.reasonArgs).tolerance));
    if (k === 2) colours = await engine.evaluate(drawnColours);
  }
  // And back: the marks after the step shown taken out.
  for (const k of [3, 1]) {
    await engine.evaluate(`(nibunhouSearch.select(${k}), true)`);
    const p = await snapOf(engine);
    problems.push(...widthsProblems(`${what}, back at step ${k}, widths`, p.widths, want, k,
      JSON.parse(p.reasonArgs).tolerance));
  }
  if (shaded !== steps.length - 1) problems.push(`${what}: shaded in both pictures at ${shaded} of the ${steps.length - 1} steps before the last`);
  const c = colours ? contrastProblems(what, colours) : { problems: [`${what}: no second step`], seen: [] };
  return { problems: problems.concat(c.problems), steps, seen: c.seen, dark: colours && colours.dark };
}

const stepNext = () => `${byId('step-next')}.click(), true`;

await each({ width: 1920, height: 1080, watch: '#transcript', colorScheme: 'light' }, async (name, engine) => {
  const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
  let framed = false;
  const errors = [];
  // The script errors of the document shown, kept before it is left; then a new document's.
  async function harvest() {
    try {
      errors.push(...await engine.evaluate('window.nibunhouErrors || []'));
    } catch {
      // no document to ask
    }
  }
  async function watchErrors() {
    await engine.evaluate(`(window.nibunhouErrors = [], addEventListener('error',
      (e) => window.nibunhouErrors.push(String(e.message))), true)`);
  }
  async function open() {
    await harvest();
    await engine.open(pageUrl);
    await watchErrors();
  }
  // The page at a width, WebKit's in a frame of that width where its window cannot be as narrow.
  async function openAt(width) {
    await harvest();
    if (framed) { await engine.frame(null); framed = false; }
    framed = await narrowTo(engine, { outDir, name: `plots-${width}`, url: pageUrl, width,
      height: 1000 });
    if (!framed) {
      await open();
      return;
    }
    await engine.waitFor(`${byId('transcript')}.textContent !== ''`, 10000);
    await watchErrors();
  }
  const run = (input) => runOn(engine, input);
  const snap = () => snapOf(engine);

  try {
    // 0 and 5, every step.
    await openAt(1280);
    const seen = await run('0 5 q');
    checkRun(`${name}: 0 5 q`, seen, dialogue(kRoot, 'q'), 'exit status 0');
    const rows = halvings('0 5 q\n');
    const texts = await engine.evaluate('nibunhouTexts.texts');
    const names = { left: texts.en['plot.left'], right: texts.en['plot.right'] };
    const captionProblems = [];
    const labelProblems = [];
    const widthProblems = [];
    const problems = [];
    const zoomProblems = [];
    const shadeProblems = [];
    const zeroProblems = [];
    const placeProblems = [];
    let first = null;
    for (let k = 1; k <= rows.length; k++) {
      if (k > 1) {
        await engine.evaluate(`(${byId('search-overview')}.querySelectorAll('[data-step]')
          .forEach((b) => { b.nibunhouTag = 1; }), true)`);
        await engine.evaluate(stepNext());
      }
      const p = await snap();
      const o = p.overview;
      const z = p.zoom;
      const r = rows[k - 1];
      if (k === 1) first = p;
      const sc = scaleOf(o);
      if (o.fixed !== first.overview.fixed || o.attrs.lo !== String(rows[0].lo) ||
        o.attrs.hi !== String(rows[0].hi) || o.attrs.view !== 'first') {
        problems.push(`step ${k}: the overview's scale or fixed parts changed (view ${o.attrs.lo}..${o.attrs.hi}, ${o.attrs.view})`);
      }
      if (o.bars.length !== k || o.bars.some((b, i) => b.k !== i + 1 || !b.inNested)) {
        problems.push(`step ${k}: bars ${show(o.bars.map((b) => b.k))}`);
      }
      o.bars.forEach((b, i) => {
        const want = [sc.px(rows[i].lo), sc.px(rows[i].hi)];
        if (b.placed !== 'yes' || Math.abs(b.x - want[0]) > 0.01 ||
          Math.abs(b.x + b.width - want[1]) > 0.01) {
          problems.push(`step ${k}: bar ${i + 1} from ${b.x} to ${b.x + b.width}, its interval at ${want}`);
        }
        if (i > 0 && !(b.x >= o.bars[i - 1].x - 1e-9 &&
          b.x + b.width <= o.bars[i - 1].x + o.bars[i - 1].width + 1e-9)) {
          problems.push(`step ${k}: bar ${i + 1} not within bar ${i}`);
        }
        if (k > 1 && i < k - 1 && !b.tagged) problems.push(`step ${k}: bar ${i + 1} drawn again`);
      });
      // The zoom on the interval, its magnification against the overview.
      const zs = scaleOf(z);
      const m = Math.log2(zs.perHalf / sc.perHalf);
      const digits = String(k - 1).replace(/[0-9]/g, (d) => '\u2070\u00b9\u00b2\u00b3\u2074\u2075\u2076\u2077\u2078\u2079'[d]);
      if (z.attrs.lo !== String(r.lo) || z.attrs.hi !== String(r.hi) || z.attrs.step !== String(k) ||
        Math.abs(m - (k - 1)) > 1e-9 || z.attrs.magnification !== String(k - 1) ||
        z.magnification !== `\u00d72${digits}`) {
        zoomProblems.push(`step ${k}: zoom ${show(z.attrs)}, ${show(z.magnification)}, scales' ratio 2^${m}`);
      }
      if (z.frame.width !== o.frame.width) zoomProblems.push(`step ${k}: frames ${z.frame.width} and ${o.frame.width} wide`);
      shadeProblems.push(...stepProblems(`step ${k}, overview`, o, r, rows[k]),
        ...stepProblems(`step ${k}, zoom`, z, r, rows[k]));
      zeroProblems.push(...crossingProblems(`step ${k}, overview`, o, sc.px),
        ...crossingProblems(`step ${k}, zoom`, z, zs.px),
        ...sampleProblems(`step ${k}, overview`, o.samples),
        ...sampleProblems(`step ${k}, zoom`, z.samples));
      if (z.samples[0][0] !== r.lo || z.samples[z.samples.length - 1][0] !== r.hi) {
        zeroProblems.push(`step ${k}: the zoom's samples from ${z.samples[0][0]}`);
      }
      captionProblems.push(...captionSideProblems(`0 5, step ${k}`, p, texts.en, k === rows.length));
      widthProblems.push(...widthsProblems(`0 5, step ${k}`, p.widths, rows, k,
        JSON.parse(p.reasonArgs).tolerance));
      if (k === 1 || k === rows.length) {
        labelProblems.push(...endLabelProblems(`0 5, step ${k}, overview`, o, names, k === 1, r),
          ...endLabelProblems(`0 5, step ${k}, zoom`, z, names, true, r));
      }
      if (!near(p.captionHeight, first.captionHeight) || !near(p.stepsTop, first.stepsTop)) {
        placeProblems.push(`step ${k}: caption ${p.captionHeight} px high, the steps at ${p.stepsTop}; at the first ${first.captionHeight}, ${first.stepsTop}`);
      }
      if (k === 3 && name === 'chromium') {
        await engine.page.locator('#search-figure').screenshot({ path: join(outDir, 'plots-1280.png') });
      }
    }
    check(problems.length === 0 && first.overview.crossings.length === 1,
      `${name}: 0 and 5: the overview on one scale at all ${rows.length} steps, a bar for each step so far, nested, kept from step to step`,
      problems.slice(0, 8).join('\n  '));
    check(zoomProblems.length === 0, `${name}: 0 and 5: the zoom on the interval, magnified ×2^(k-1) as the two scales say`,
      zoomProblems.slice(0, 6).join('\n  '));
    check(shadeProblems.length === 0, `${name}: 0 and 5: the kept half shaded, the marks and f's signs the program's, in both pictures`,
      shadeProblems.slice(0, 6).join('\n  '));
    check(zeroProblems.length === 0, `${name}: 0 and 5: zero marked between samples of opposite sign, every sample the program's f`,
      zeroProblems.slice(0, 6).join('\n  '));
    check(placeProblems.length === 0, `${name}: 0 and 5: the caption's height and the steps' place the same at every step`,
      placeProblems.slice(0, 4).join('\n  '));
    check(captionProblems.length === 0, `${name}: 0 and 5: the caption says the half is shaded, on the side of the midpoint where the zoom shades it, at every step but the last`,
      captionProblems.slice(0, 4).join('\n  '));
    check(labelProblems.length === 0, `${name}: 0 and 5: each picture names the left end and the right end at their marks, at the first and the last step`,
      labelProblems.slice(0, 6).join('\n  '));
    check(widthProblems.length === 0, `${name}: 0 and 5: the widths on a log scale, a mark for each halving so far at the program's width, in a straight line down, the tolerance's line between the last two, at every step`,
      widthProblems.slice(0, 6).join('\n  '));

    // The legend, and the colours through the palette.
    const legend = await engine.evaluate(`(() => {
      const l = ${byId('search-legend')};
      const r = l.getBoundingClientRect();
      return { shown: r.width > 0 && r.height > 0, items: l.children.length,
        kinds: ['curve', 'left', 'mid', 'mark-line', 'kept', 'crossing', 'interval',
          'lane'].filter((c) => l.querySelector('svg .' + c)) };
    })()`);
    check(legend.shown && legend.items >= 8 && legend.kinds.length === 8,
      `${name}: the legend is shown, with each kind of mark`, show(legend));
    await engine.click('#step-first');
    const colours = await engine.evaluate(`(async () => {
      const root = document.documentElement.style;
      const want = { accent: 'rgb(1, 2, 3)', good: 'rgb(4, 5, 6)', warn: 'rgb(7, 8, 9)',
        bad: 'rgb(10, 11, 12)', kept: 'rgb(13, 14, 15)', fg: 'rgb(16, 17, 18)',
        grid: 'rgb(19, 20, 21)', surface: 'rgb(22, 23, 24)', border: 'rgb(25, 26, 27)',
        'kept-line': 'rgb(28, 29, 30)', 'lane-line': 'rgb(31, 32, 33)', 'bar-line': 'rgb(34, 35, 36)' };
      for (const [k, v] of Object.entries(want)) root.setProperty('--' + k, v);
      const z = ${byId('search-zoom')};
      const got = (sel, p) => { const e = z.querySelector(sel); return e && getComputedStyle(e)[p]; };
      const seen = { accent: got('.curve', 'stroke'), good: got('.mark.left', 'fill'),
        warn: got('.mark.mid', 'fill'), kept: got('.kept', 'fill'), fg: got('text', 'fill'),
        grid: got('.grid', 'stroke'), surface: got('.lane', 'fill'), border: got('.frame', 'stroke'),
        'kept-line': got('.kept-hatch', 'stroke'), 'lane-line': got('.lane', 'stroke'),
        'bar-line': getComputedStyle(${byId('search-overview')}.querySelector('.interval')).stroke };
      for (const k of Object.keys(want)) root.removeProperty('--' + k);
      return Object.entries(seen).filter(([k, v]) => v !== want[k]).map(([k, v]) => k + ': ' + v);
    })()`);
    // (The page's CSS as built: minified, without the space before a rule's brace.)
    const css = html.slice(html.search(/#search-views ?\{/), html.search(/#search-caption-room ?\{/));
    const bare = [...css.matchAll(/var\(--[a-z-]+\)|#[0-9a-f]{3,6}\b(?![^(]*\))|rgb\(/gi)].map((m) => m[0]);
    check(colours.length === 0 && bare.length === 0 && css.length > 1000,
      `${name}: the plots' colours through the palette's custom properties, each with a fallback`,
      `not the palette's: ${colours.join(', ')}; in the CSS without a fallback: ${bare.join(', ')}`);

    // 5 and 0: the caption and the shading say the same half, in both languages; the ends named
    // where they are, the left end on the right.
    await open();
    await run('5 0 q');
    const reversed = halvings('5 0 q\n');
    const r = reversed[0];
    const keyOf = reversed[1].left === r.left && reversed[1].right === r.mid ? 'caption.next-left'
      : 'caption.next-right';
    const rp = await snap();
    const rProblems = stepProblems('5 0, zoom', rp.zoom, r, reversed[1]);
    const said = `keeps the half between the left end and the midpoint${texts.en['caption.shaded-right']}`;
    if (!rp.caption.includes(said) || !/\(shaded, right of the midpoint\)/.test(said)) {
      rProblems.push(`caption ${show(rp.caption)}, not ${show(said)}`);
    }
    rProblems.push(...captionSideProblems('5 0, step 1', rp, texts.en, false));
    // The kept half is between the left end, 5, at the right of the picture, and the midpoint.
    if (!(keyOf === 'caption.next-left' && rp.zoom.marks.left.px > rp.zoom.marks.mid.px &&
      rp.zoom.kept.x >= rp.zoom.marks.mid.px - 0.1)) rProblems.push(`${keyOf}, marks ${show(rp.zoom.marks)}, shading ${show(rp.zoom.kept)}`);
    await engine.click('#lang-switch');
    await engine.waitFor("document.documentElement.lang === 'ja'");
    const ja = await engine.text('#search-caption');
    const jaSaid = `左端と中点の間の半分${texts.ja['caption.shaded-right']}`;
    if (!ja.includes(jaSaid) || !/（網掛け、中点の右側）/.test(jaSaid)) rProblems.push(`ja caption ${show(ja)}, not ${show(jaSaid)}`);
    const jaLabels = await snap();
    const jaNames = { left: texts.ja['plot.left'], right: texts.ja['plot.right'] };
    rProblems.push(...endLabelProblems('5 0 in Japanese, zoom', jaLabels.zoom, jaNames, true, r));
    await engine.click('#lang-switch');
    await engine.waitFor("document.documentElement.lang === 'en'");
    check(rProblems.length === 0, `${name}: 5 and 0: the caption says the half the shading shows, and on which side of the midpoint, in English and Japanese`,
      rProblems.join('\n  '));
    const rLabels = [...endLabelProblems('5 0, step 1, overview', rp.overview, names, true, r),
      ...endLabelProblems('5 0, step 1, zoom', rp.zoom, names, true, r)];
    if (!(rp.zoom.marks.left.px > rp.zoom.marks.right.px)) rLabels.push(`the left end's mark at ${rp.zoom.marks.left.px}, left of the right end's`);
    await engine.click('#step-last');
    const rLast = await snap();
    const rEnd = reversed[reversed.length - 1];
    rLabels.push(...endLabelProblems(`5 0, step ${reversed.length}, overview`, rLast.overview, names, false, rEnd),
      ...endLabelProblems(`5 0, step ${reversed.length}, zoom`, rLast.zoom, names, true, rEnd));
    check(rLabels.length === 0, `${name}: 5 and 0: each picture names the left end (5, on the right) and the right end (0, on the left) at their marks`,
      rLabels.slice(0, 6).join('\n  '));

    // Intervals beyond what can be drawn: the overview around the root.
    for (const [input, what] of [['-1e100 1e100 q', '-1e100 and 1e100'], ['-1.7e308 1.7e308 q', '-1.7e308 and 1.7e308']]) {
      await open();
      await run(input);
      const want = halvings(`${input}\n`);
      const p = await snap();
      const o = p.overview;
      const q = [];
      const k0 = want.findIndex((w) => Math.abs(w.left) <= 10 && Math.abs(w.right) <= 10 &&
        Number.isFinite(programF(w.lo)) && Number.isFinite(programF(w.hi)));
      const last = want[want.length - 1];
      if (Number.isFinite(programF(want[0].lo)) && Number.isFinite(programF(want[0].hi))) q.push('f is finite at the first ends');
      if (o.attrs.view !== 'root' || o.attrs['view-step'] !== String(k0 + 1) ||
        o.attrs.lo !== String(want[k0].lo) || o.attrs.hi !== String(want[k0].hi) ||
        !(last.lo >= want[k0].lo && last.hi <= want[k0].hi)) {
        q.push(`the overview ${show(o.attrs)}, expected halving ${k0 + 1}'s interval ${want[k0].lo}..${want[k0].hi}`);
      }
      q.push(...stepProblems(`${what}, first step, overview`, o, want[0], want[1]),
        ...stepProblems(`${what}, first step, zoom`, p.zoom, want[0], want[1]),
        ...sampleProblems(`${what}, overview`, o.samples), ...sampleProblems(`${what}, zoom`, p.zoom.samples),
        ...crossingProblems(`${what}, zoom`, p.zoom, scaleOf(p.zoom).px));
      // +inf and -inf in their own lanes, outside the frame.
      const z = p.zoom;
      const inLane = (l) => z.lanes[l].marks.length > 0 && z.lanes[l].marks.every(([a, b]) =>
        a >= z.lanes[l].y && b <= z.lanes[l].y + z.lanes[l].height);
      const outside = ['nan', 'pos', 'neg'].every((l) => z.lanes[l].y + z.lanes[l].height <= z.frame.y ||
        z.lanes[l].y >= z.frame.y + z.frame.height);
      if (!inLane('pos') || !inLane('neg') || z.lanes.nan.marks.length || !outside) q.push(`lanes ${show(z.lanes)}, frame ${show(z.frame)}`);
      const zs = scaleOf(z);
      const m = Math.log2(zs.perHalf / scaleOf(o).perHalf);
      if (z.attrs.magnification !== String(Math.round(m)) || Math.abs(m - Math.round(m)) > 1e-9) {
        q.push(`magnification ${z.attrs.magnification}, the scales' ratio 2^${m}`);
      }
      if (o.bars.length !== 1 || o.bars[0].placed !== 'yes') q.push(`bars ${show(o.bars)}`);
      await engine.click('#step-last');
      const e = (await snap()).overview;
      const sc = scaleOf(e);
      if (e.bars.length !== want.length) q.push(`${e.bars.length} bars at the last step`);
      e.bars.forEach((b, i) => {
        const w = [Math.max(sc.px(want[i].lo), sc.px(sc.lo)), Math.min(sc.px(want[i].hi), sc.px(sc.hi))];
        if (q.length < 12 && (Math.abs(b.x - w[0]) > 0.01 || Math.abs(b.x + b.width - w[1]) > 0.01 ||
          (i > 0 && !(b.x >= e.bars[i - 1].x - 1e-9 && b.x + b.width <= e.bars[i - 1].x + e.bars[i - 1].width + 1e-9)))) {
          q.push(`bar ${i + 1} from ${b.x} to ${b.x + b.width}, expected ${w}`);
        }
      });
      if (e.fixed !== o.fixed) q.push('the overview changed between the first and the last step');
      check(q.length === 0, `${name}: ${what}: the overview around the root (the first interval within -10..10), the bars nested, ±∞ in their lanes`,
        q.slice(0, 8).join('\n  '));
      const wide = await wideRun(engine, input, what);
      check(wide.problems.length === 0 && wide.dark === false, `${name}: ${what}: the kept half shaded within the view in both pictures, and the widths marked, at steps ${wide.steps.join(', ')} and back; in the light scheme, the kept half, the lanes and the bars at 3:1 or more`,
        [...wide.problems.slice(0, 8), `dark: ${wide.dark}`, ...wide.seen].join('\n  '));
    }

    // 2000 halvings: a step back and on removes and adds a bar, the others stay.
    await open();
    await run('nan 5 q');
    const nanFirst = await snap();
    const nanProblems = captionSideProblems('nan 5, step 1', nanFirst, texts.en, false);
    // No width to draw: no mark, and a note that says so.
    if (nanFirst.widths.marks.length || nanFirst.widths.start ||
      !nanFirst.widths.texts.some((t) => t.text === texts.en['widths.none'])) {
      nanProblems.push(`the widths: ${nanFirst.widths.marks.length} marks, start ${show(nanFirst.widths.start)}, texts ${show(nanFirst.widths.texts.map((t) => t.text))}`);
    }
    await engine.click('#step-last');
    nanProblems.push(...captionSideProblems('nan 5, step 2000', await snap(), texts.en, true));
    check(nanProblems.length === 0 && !nanFirst.overview.kept && !nanFirst.zoom.kept,
      `${name}: nan and 5: nothing shaded, and the caption says that no picture can draw the kept half; no width marked, and the widths' picture says why`,
      nanProblems.join('\n  '));
    const count = async () => engine.evaluate(`(() => { const b = ${byId('search-overview')}
      .querySelectorAll('[data-step]'); return { n: b.length, last: b.length &&
      Number(b[b.length - 1].dataset.step), tagged: [...b].filter((e) => e.nibunhouTag === 1).length,
      distinct: new Set([...b].map((e) => e.dataset.step)).size }; })()`);
    const atLast = await count();
    await engine.evaluate(`(${byId('search-overview')}.querySelectorAll('[data-step]')
      .forEach((b) => { b.nibunhouTag = 1; }), true)`);
    await engine.click('#step-prev');
    const back = await count();
    await engine.click('#step-next');
    const on = await count();
    check(atLast.n === 2000 && atLast.last === 2000 && atLast.distinct === 2000 &&
      back.n === 1999 && back.tagged === 1999 && on.n === 2000 && on.tagged === 1999,
      `${name}: nan and 5: 2000 bars at the last step; a step back removes one and a step on adds one, the rest the same elements`,
      show({ atLast, back, on }));

    // Widths: no label over another, none out of its picture; the labels' size.
    const wProblems = [];
    for (const width of [320, 360, 1280, 1920]) {
      for (const input of ['0 5 q', '-1e100 1e100 q']) {
        await openAt(width);
        await run(input);
        let first = null;
        for (const at of ['first', 'last']) {
          if (at === 'last') await engine.click('#step-last');
          const p = await snap();
          first = first || p;
          if (!near(p.captionHeight, first.captionHeight) || !near(p.stepsTop, first.stepsTop)) {
            wProblems.push(`${width} px, ${input}: the caption ${first.captionHeight} px high at the first step, ${p.captionHeight} at the last; the steps at ${first.stepsTop}, ${p.stepsTop}`);
          }
          for (const v of ['overview', 'zoom', 'widths']) {
            wProblems.push(...overlapProblems(`${width} px, ${input}, ${at} step, ${v}`, p[v]));
            const sizes = [...new Set(p[v].texts.map((t) => t.size))];
            if (sizes.join() !== '12') wProblems.push(`${width} px, ${v}: labels of ${sizes} px`);
          }
          const wide = await engine.evaluate('document.documentElement.scrollWidth');
          if (wide > width) wProblems.push(`${width} px: the page is ${wide} px wide`);
        }
      }
    }
    check(wProblems.length === 0, `${name}: at 320, 360, 1280 and 1920 pixels no label over another or out of its picture, labels of 12 px, the caption's height the same at the first and last step`,
      wProblems.slice(0, 8).join('\n  '));
    // --plot-font at 24 px, as presentation mode sets it (no resize): the labels 24 px on the
    // screen.
    await engine.evaluate(`(document.documentElement.style.setProperty('--plot-font', '24px'),
      document.documentElement.setAttribute('data-view', 'present'), true)`);
    await sleep(300);
    await engine.evaluate(frames);
    const big = await snap();
    const bProblems = [];
    for (const v of ['overview', 'zoom', 'widths']) {
      bProblems.push(...overlapProblems(`24 px, ${v}`, big[v]));
      const sizes = [...new Set(big[v].texts.map((t) => t.size))];
      const tall = Math.min(...big[v].texts.map((t) => t.box.bottom - t.box.top));
      if (sizes.join() !== '24' || !(tall >= 20)) bProblems.push(`${v}: labels of ${sizes} px, the least ${tall} px high`);
    }
    check(bProblems.length === 0, `${name}: --plot-font 24px at 1920 pixels: labels 24 px on the screen, none over another`,
      bProblems.slice(0, 8).join('\n  '));
    await harvest();
    if (framed) await engine.frame(null);
    check(errors.length === 0, `${name}: no script errors`, errors.join('\n  '));
  } catch (e) {
    if (framed) await engine.frame(null).catch(() => {});
    check(false, `${name}: the plots`, e.stack);
  }
});
// The dark scheme: a wide run's kept half and the colours again.
await each({ width: 1280, height: 900, watch: '#transcript', colorScheme: 'dark' }, async (name, engine) => {
  try {
    await engine.open(pageUrl);
    const seen = await runOn(engine, '-1e100 1e100 q');
    const wide = await wideRun(engine, '-1e100 1e100 q', 'dark, -1e100 and 1e100');
    check(seen.status === 'exit status 0' && wide.problems.length === 0 && wide.dark === true,
      `${name}: the dark scheme, -1e100 and 1e100: the kept half shaded within the view, and the widths marked, at steps ${wide.steps.join(', ')} and back; the kept half, the lanes and the bars at 3:1 or more`,
      [seen.status, ...wide.problems.slice(0, 8), `dark: ${wide.dark}`, ...wide.seen].join('\n  '));
  } catch (e) {
    check(false, `${name}: the dark scheme`, e.stack);
  }
});
end();
