// The ends picked on a graph (#pick), in the three engines (browsers.mjs: Chromium, Firefox ESR
// and WebKitGTK, each Debian's own), from file://, held against the program itself: f from the
// x87 unit's build of the polynomial (NIBUNHOU_VALUES_BIN) and the runs from its build of the
// dialogue and observer (NIBUNHOU_OBSERVED_BIN), or without them the page's module under node
// (program.mjs). In each engine, at 1280 pixels:
//   - the program's bytes at its first prompt first; every sample of the graph's f the program's;
//   - two clicks at known pixels of the graph's frame, over a table of pairs (opposite signs, a
//     pair of the same sign below 0 and above it, reversed ends): each end the shortest decimal
//     within half a pixel of the point clicked, reported by its handle (data-value and
//     aria-valuenow), its reading and its dot; the sign of f shown at each end, in the reading
//     and on the graph, the sign of the program's f there; #pick-verdict opposite, same or zero as
//     the program's f says; the next click's end said, and the keyboard on the end just set;
//   - a drag from one point to another, the ends read live in the middle of it and at its end, a
//     reversed drag, a handle dragged (the other end kept) and a handle pressed and let go (its
//     end kept); the ends said once to a screen reader after a pick by pointer;
//   - the same by touch, where the engine's driver touches (Chromium and Firefox; WebKitGTK's
//     driver delivers a touch pointer as a mouse, which the test says and does not count);
//   - the keys on a handle, over a table (arrows by 0.1, with Shift by 0.01, Page Up and Page
//     Down by 1, Home and End, the bounds), each step's value exactly the decimal expected, with
//     its aria-valuetext and the sign of the program's f; Tab from one handle to the other;
//   - #pick-run, at the first prompt, with a line half typed there, at the second prompt and at
//     the closing prompt: the terminal shows each end typed on its own line as the shortest
//     decimal of the double reported, and the program, as the page ran it (its transcript, from
//     a fresh run, and the halvings of its search), read exactly the doubles picked: its first
//     halving's ends are their bits, and every halving and its output are those of the compared
//     program on the same input; a pair of the same sign gives the range error; #pick-said says
//     what was typed, and whether the program was run again first;
//   - in Japanese, the readings, the verdict and the handles' names;
//   - at 320 pixels (WebKit: in a frame), in the dark scheme, and in presentation mode at 1920
//     pixels: nothing of #pick wider than the screen, no two of the graph's labels overlapping,
//     the handles inside the graph's box, and in presentation mode every text of #pick at least
//     24 pixels; axe's findings on #pick none, in both schemes.
// Writes pick-1280.png (Chromium) in OUT_DIR.
// usage: node tests/page/pick.mjs PAGE.html [OUT_DIR]   (the programs: see browsers.mjs)
import { join } from 'node:path';
import { axeDetail, axeFindings } from './axe.mjs';
import { commandLine, engineRun, frames, narrowTo, screenLines } from './harness.mjs';
import { bitsOf, comparedProgram, hexFloatBits, isNanBits } from './program.mjs';
import { kClosing, kLeft, kRight } from './sessions.mjs';
import { text } from './program_texts.mjs';

const line = commandLine('pick');
const { outDir } = line;
const pageUrl = `${line.pageUrl}?lang=en`;
const { check, checkRun, each, end } = engineRun('pick');
const show = (s) => JSON.stringify(s);
const program = comparedProgram(line.pagePath);
console.log(`# ${program.source}`);

const signOf = (v) => (v !== v ? 'nan' : v > 0 ? 'positive' : v < 0 ? 'negative' : 'zero');
const verdictOf = (a, b) => (a === 0 || b === 0 ? 'zero' : (a > 0) === (b > 0) ? 'same'
  : 'opposite');

// ---- what the page shows ------------------------------------------------------------------------

const state = `(() => {
  const t = (id) => document.getElementById(id);
  const end = (e) => { const h = t('pick-' + e); const r = t('pick-' + e + '-reading');
    const dot = document.querySelector('#pick-graph circle[data-end="' + e + '"]');
    const box = h.getBoundingClientRect();
    return { value: h.dataset.value, now: h.getAttribute('aria-valuenow'),
      valuetext: h.getAttribute('aria-valuetext'), label: h.getAttribute('aria-label'),
      reading: r.textContent, readingValue: r.dataset.value, sign: r.dataset.sign,
      dot: dot && dot.dataset.sign, x: (box.left + box.right) / 2, y: (box.top + box.bottom) / 2 };
  };
  const f = document.querySelector('#pick-graph .pick-frame').getBoundingClientRect();
  return { left: end('left'), right: end('right'), verdict: t('pick-verdict').dataset.verdict,
    verdictText: t('pick-verdict').textContent, next: t('pick-next').textContent,
    focus: document.activeElement && document.activeElement.id,
    spoken: t('pick-spoken').textContent, said: t('pick-said').textContent,
    frame: { left: f.left, right: f.right, top: f.top, bottom: f.bottom, width: f.width } };
})()`;
const read = async (engine) => engine.evaluate(state);
// Pointer steps, and the frames after them: the engines deliver some input with a frame.
async function pointer(engine, kind, steps) {
  await engine.pointer(kind, steps);
  await engine.evaluate(frames);
}

// The graph's x at a pixel of the page, and half a pixel in x, from the frame (−10 at its left
// edge, 10 at its right).
const xAt = (frame, px) => -10 + 20 * (px - frame.left) / frame.width;
// The problem with the value reported for a point clicked at px, or ''.
function pickProblem(frame, px, reported) {
  const x = xAt(frame, px);
  const half = 10 / frame.width;
  const v = Number(reported);
  if (reported === undefined || !(String(v) === reported)) {
    return `${show(reported)} is not the shortest decimal of a double`;
  }
  if (Math.abs(v - x) > half + 1e-12) return `${reported} is not within half a pixel of ${x}`;
  const decimals = (reported.split('.')[1] || '').length;
  for (let d = 0; d < decimals; d++) {
    const shorter = Math.round(x * 10 ** d) / 10 ** d;
    if (Math.abs(shorter - x) <= half) return `${shorter} is shorter and within half a pixel`;
  }
  return '';
}

// The problems of an end's reading against the program's f: its value everywhere the same, the
// sign of f there the program's, in the reading, on the dot and in aria-valuetext.
function endProblems(name, e) {
  const problems = [];
  const v = Number(e.value);
  const sign = signOf(program.fOf(v));
  if (e.now === null || Number(e.now) !== v || e.readingValue !== e.value) {
    problems.push(`${name}: aria-valuenow ${e.now}, reading's ${e.readingValue}, data-value ` +
      `${e.value}`);
  }
  if (e.sign !== sign || e.dot !== sign) {
    problems.push(`${name} ${e.value}: sign shown ${e.sign} (dot ${e.dot}); the program's f ` +
      `there is ${program.fOf(v)}`);
  }
  if (!e.reading.includes(` ${e.value}:`) || !e.reading.includes(sign)) {
    problems.push(`${name}: reading ${show(e.reading)}`);
  }
  if (!(e.valuetext || '').startsWith(`${e.value}, f ${sign}`)) {
    problems.push(`${name}: aria-valuetext ${show(e.valuetext)}`);
  }
  return problems;
}
function verdictProblems(s) {
  const want = verdictOf(program.fOf(Number(s.left.value)), program.fOf(Number(s.right.value)));
  const problems = [];
  if (s.verdict !== want) problems.push(`verdict ${s.verdict}, the program's f makes ${want}`);
  if (want === 'same' && !/pair of the same sign/i.test(s.verdictText)) {
    problems.push(`verdict text ${show(s.verdictText)}`);
  }
  if (want === 'same' && !s.left.valuetext.includes('the same sign')) {
    problems.push(`aria-valuetext ${show(s.left.valuetext)} does not say the same sign`);
  }
  return problems;
}
const allProblems = (s) => [...endProblems('left', s.left), ...endProblems('right', s.right),
  ...verdictProblems(s)];

// ---- pointer picks ------------------------------------------------------------------------------

// Two clicks (or taps) at fractions of the frame's width: the left end, then the right.
const clickCases = [
  { name: 'opposite signs', at: [0.5, 0.75] },
  { name: 'the same sign, both negative', at: [0.52, 0.571] },
  { name: 'the same sign, both positive', at: [0.9, 0.953] },
  { name: 'reversed ends', at: [0.8, 0.5537] },
  { name: 'far apart', at: [0.0123, 0.9871] },
];

async function clicks(engine, name, kind, c) {
  const s0 = await read(engine);
  const y = Math.round((s0.frame.top + s0.frame.bottom) / 2);
  const pxs = c.at.map((t) => Math.round(s0.frame.left + t * s0.frame.width));
  const problems = [];
  for (const [k, px] of pxs.entries()) {
    await pointer(engine, kind, [['down', px, y], ['up']]);
    const s = await read(engine);
    const e = k === 0 ? 'left' : 'right';
    const p = pickProblem(s.frame, px, s[e].value);
    if (p) problems.push(`${e}: ${p}`);
    if (s.focus !== `pick-${e}`) problems.push(`focus on ${s.focus} after the ${e} end's click`);
    const nextEnd = k === 0 ? 'right' : 'left';
    if (!s.next.includes(`sets the ${nextEnd} end`)) problems.push(`next: ${show(s.next)}`);
    if (k === 0 && s.right.value !== s0.right.value) problems.push('the first click moved right');
    if (k === 1) {
      problems.push(...allProblems(s));
      const wanted = `Left end ${s.left.value}, f ${s.left.sign}; right end ${s.right.value}, ` +
        `f ${s.right.sign}.`;
      if (!s.spoken.startsWith(wanted)) problems.push(`said ${show(s.spoken)}`);
    }
  }
  check(problems.length === 0, `${name}: ${kind === 'mouse' ? 'two clicks' : 'two taps'}, ` +
    `${c.name}: the ends the shortest decimals at the pixels, the signs the program's f's, the ` +
    'verdict, and said', problems.join('\n  '));
}

async function drags(engine, name, kind) {
  let s = await read(engine);
  const y = Math.round((s.frame.top + s.frame.bottom) / 2);
  const at = (t) => Math.round(s.frame.left + t * s.frame.width);
  const problems = [];
  for (const [a, m, b] of [[0.31, 0.52, 0.7093], [0.83, 0.61, 0.4477]]) {
    await pointer(engine, kind, [['down', at(a), y], ['move', at((a + m) / 2), y],
      ['move', at(m), y]]);
    const live = await read(engine);
    for (const [e, px] of [['left', at(a)], ['right', at(m)]]) {
      const p = pickProblem(live.frame, px, live[e].value);
      if (p) problems.push(`while dragging, ${e}: ${p}`);
    }
    problems.push(...endProblems('while dragging, left', live.left),
      ...endProblems('while dragging, right', live.right));
    await pointer(engine, kind, [['move', at(b), y], ['up']]);
    s = await read(engine);
    for (const [e, px] of [['left', at(a)], ['right', at(b)]]) {
      const p = pickProblem(s.frame, px, s[e].value);
      if (p) problems.push(`after the drag, ${e}: ${p}`);
    }
    problems.push(...allProblems(s));
    if (!s.spoken.startsWith(`Left end ${s.left.value}`)) problems.push(`said ${show(s.spoken)}`);
    if (!s.next.includes('sets the left end')) problems.push(`after a drag, next ${show(s.next)}`);
  }
  // A handle dragged moves its end alone; pressed and let go, nothing.
  const before = await read(engine);
  await pointer(engine, kind, [['down', before.right.x, before.right.y],
    ['move', before.right.x + 15, before.right.y], ['move', at(0.6612), before.right.y], ['up']]);
  s = await read(engine);
  const p = pickProblem(s.frame, at(0.6612), s.right.value);
  if (p) problems.push(`the right handle dragged: ${p}`);
  if (s.left.value !== before.left.value) problems.push('dragging the right handle moved left');
  problems.push(...allProblems(s));
  const still = await read(engine);
  await pointer(engine, kind, [['down', still.left.x, still.left.y], ['up']]);
  s = await read(engine);
  if (s.left.value !== still.left.value || s.right.value !== still.right.value) {
    problems.push(`a press on the left handle moved the ends: ${still.left.value} ` +
      `${still.right.value} to ${s.left.value} ${s.right.value}`);
  }
  if (s.focus !== 'pick-left') problems.push(`a press on the left handle left focus on ${s.focus}`);
  check(problems.length === 0, `${name}: ${kind === 'mouse' ? 'mouse' : 'touch'} drags, read ` +
    'live and at their end, reversed, a handle dragged, a handle pressed', problems.join('\n  '));
}

// ---- keys ---------------------------------------------------------------------------------------

// From the left handle: each key and the value it leaves.
const keyCases = [
  ['Home', '-10'], ['ArrowRight', '-9.9'], ['ArrowRight', '-9.8'], ['Shift+ArrowRight', '-9.79'],
  ['ArrowUp', '-9.69'], ['Shift+ArrowLeft', '-9.7'], ['ArrowLeft', '-9.8'], ['PageUp', '-8.8'],
  ['PageUp', '-7.8'], ['ArrowDown', '-7.9'], ['PageDown', '-8.9'], ['ArrowLeft', '-9'],
  ['Home', '-10'], ['ArrowLeft', '-10'], ['End', '10'], ['ArrowRight', '10'],
  ['PageDown', '9'], ['PageDown', '8'], ['Shift+ArrowLeft', '7.99'], ['PageDown', '6.99'],
  ['PageUp', '7.99'],
];

async function keys(engine, name) {
  const problems = [];
  const s0 = await read(engine);
  await pointer(engine, 'mouse', [['down', s0.left.x, s0.left.y], ['up']]);
  for (const [key, want] of keyCases) {
    await engine.press(key);
    const s = await read(engine);
    if (s.left.value !== want) problems.push(`${key}: left ${s.left.value}, expected ${want}`);
    if (s.right.value !== s0.right.value) problems.push(`${key} moved the right end`);
    problems.push(...endProblems(`after ${key}, left`, s.left), ...verdictProblems(s));
  }
  await engine.press('Tab');
  let s = await read(engine);
  if (s.focus !== 'pick-right') problems.push(`Tab from the left handle: focus on ${s.focus}`);
  const right = Number(s.right.value);
  await engine.press('ArrowLeft');
  s = await read(engine);
  const want = String((Math.round(right * 1000) - 100) / 1000);
  if (s.right.value !== want) problems.push(`right: ← gave ${s.right.value}, expected ${want}`);
  problems.push(...allProblems(s));
  check(problems.length === 0, `${name}: the keys on the handles, ${keyCases.length} steps and ` +
    'Tab to the other end, each value exact, with its sign and aria-valuetext',
  problems.join('\n  '));
}

// ---- #pick-run ----------------------------------------------------------------------------------

const transcript = "document.getElementById('transcript').textContent";
// Resolves once the page has not scrolled for five frames.
const settled = `new Promise((done) => { let at = scrollY; let still = 0;
  const frame = () => { still = scrollY === at ? still + 1 : 0; at = scrollY;
    if (still >= 5) done(true); else requestAnimationFrame(frame); };
  requestAnimationFrame(frame); })`;
const rowsOf = `[...document.querySelectorAll('#search tbody tr')].map((r) => ({
  left: r.dataset.left, right: r.dataset.right, mid: r.dataset.mid }))`;

// #pick-run clicked where prepare() has left the program: the ends typed, each as the shortest
// decimal of the double reported, which the program read exactly.
async function pickRun(engine, name, where, prepare, saidAgain) {
  try {
    await prepare();
  } catch (e) {
    check(false, `${name}: #pick-run ${where}: the program brought there`, `${e.message}; ` +
      `transcript ${show(await engine.evaluate(transcript))}`);
    return [];
  }
  const s = await read(engine);
  const ends = [s.left.value, s.right.value];
  await engine.click('#pick-run');
  const input = `${ends[0]}\n${ends[1]}\n`;
  const ref = program.reference(input);
  const upTo = ref.output.slice(0, ref.output.indexOf(kClosing) + kClosing.length);
  const problems = [];
  let seen = '';
  try {
    await engine.waitFor(`${transcript} === ${show(upTo)} && ` +
      `document.getElementById('search-section').getAttribute('data-halvings') === ` +
      `${show(String(ref.halvings.length))}`, 10000);
  } catch {
    // the check says what is there
  }
  seen = await engine.evaluate(transcript);
  // The page has scrolled the terminal into view; until it is still, a click would miss.
  await engine.evaluate(settled);
  check(seen === upTo, `${name}: #pick-run ${where}: the program's bytes, from a fresh run, up ` +
    'to its closing prompt', `transcript ${show(seen)}, expected ${show(upTo)}`);
  // What the terminal shows (brought into view): each end typed on its own line, after its
  // prompt.
  await engine.waitFor(`(${screenLines})[2] === ${show(kRight.trim())} && ` +
    `(${screenLines})[3] !== ''`).catch(() => {});
  const rows = await engine.evaluate(screenLines);
  const typed = [rows[1], rows[3]];
  if (rows[0] !== kLeft.trim() || rows[2] !== kRight.trim()) {
    problems.push(`the screen's rows ${show(rows.slice(0, 4))}`);
  }
  for (const [k, t] of typed.entries()) {
    const reported = Number(ends[k]);
    if (typeof t !== 'string' || String(Number(t)) !== t ||
      bitsOf(Number(t)) !== bitsOf(reported)) {
      problems.push(`typed ${show(t)} for the end reported as ${ends[k]}`);
    }
  }
  // The program's halvings, as the page's search shows them: the first halving's ends are the
  // doubles picked, and every halving the compared program's on the same input.
  const halvings = await engine.evaluate(rowsOf);
  if (halvings.length !== ref.halvings.length) {
    problems.push(`${halvings.length} halvings, the program makes ${ref.halvings.length}`);
  }
  if (halvings.length) {
    for (const [k, e] of ['left', 'right'].entries()) {
      const b = hexFloatBits(halvings[0][e]);
      if (b !== bitsOf(Number(ends[k]))) {
        problems.push(`the program's first halving has ${e} ${halvings[0][e]}; picked ${ends[k]}`);
      }
    }
  }
  for (let i = 0; i < Math.min(halvings.length, ref.halvings.length); i++) {
    const [l, r, m] = ref.halvings[i].bits;
    const h = halvings[i];
    if (hexFloatBits(h.left) !== l || hexFloatBits(h.right) !== r || hexFloatBits(h.mid) !== m) {
      problems.push(`halving ${i + 1}: ${h.left} ${h.right} ${h.mid}, ${ref.halvings[i].line}`);
      break;
    }
  }
  if (ref.halvings.length === 0 && !seen.includes(text('range_error'))) {
    problems.push('no halving and no range error');
  }
  const said = (await read(engine)).said;
  const wantSaid = saidAgain ? `Ran the program again and typed ${ends[0]} and ${ends[1]}`
    : `Typed ${ends[0]} and ${ends[1]} at the prompts.`;
  if (!said.startsWith(wantSaid)) problems.push(`said ${show(said)}`);
  check(problems.length === 0, `${name}: #pick-run ${where}: ${ends[0]} and ${ends[1]} typed on ` +
    'their lines, read by the program as the doubles picked (its halvings)', problems.join('\n  '));
  return ends;
}

// #pick scrolled into view: where a fraction t of its graph's width is, and its middle.
async function placed(engine) {
  await engine.evaluate("(document.getElementById('pick').scrollIntoView(), true)");
  await engine.evaluate(frames);
  const { frame } = await read(engine);
  return { at: (t) => Math.round(frame.left + t * frame.width),
    y: Math.round((frame.top + frame.bottom) / 2) };
}

async function pickRuns(engine, name) {
  // Picked by two clicks, the right end then refined by the keys: two decimals at least.
  const ends = await pickRun(engine, name, 'at the first prompt', async () => {
    const { at, y } = await placed(engine);
    await pointer(engine, 'mouse', [['down', at(0.5123), y], ['up'], ['down', at(0.7071), y],
      ['up']]);
    await engine.press('Shift+ArrowRight');
    await engine.press('Shift+ArrowRight');
  }, false);
  check(ends.some((e) => /\.\d\d/.test(e)), `${name}: the ends typed need two decimals or more ` +
    '(a rounded one would read back as another double)', `ends ${ends}`);
  await pickRun(engine, name, 'at the closing prompt (run again)', async () => {
    const { at, y } = await placed(engine);
    await pointer(engine, 'mouse', [['down', at(0.403), y], ['up']]);
    await engine.press('Shift+ArrowLeft');
  }, true);
  // The closing prompt's word typed, so that the run ends; then the program run again (#again)
  // and `typed` typed at its first prompt, and with `enter` Enter too, up to the second prompt.
  const runAgain = async (typed, enter) => {
    await engine.click('#terminal');
    await engine.type('q');
    await engine.press('Enter');
    await engine.waitFor("/^exit status/.test(document.getElementById('status').textContent)");
    // (The page brings the search into view once the run has ended and been drawn.)
    await engine.evaluate(settled);
    await engine.click('#again');
    await engine.waitFor(`${transcript} === ${show(kLeft)}`);
    await engine.click('#terminal');
    await engine.type(typed);
    if (enter) {
      await engine.press('Enter');
      await engine.waitFor(`${transcript} === ${show(kLeft + kRight)}`);
    }
  };
  await pickRun(engine, name, 'with a line half typed at the first prompt',
    () => runAgain('12', false), false);
  await pickRun(engine, name, 'at the second prompt (run again)', () => runAgain('3', true), true);
  await pickRun(engine, name, 'with a pair of the same sign', async () => {
    const { at, y } = await placed(engine);
    await pointer(engine, 'mouse', [['down', at(0.52), y], ['up'], ['down', at(0.5712), y],
      ['up']]);
  }, true);
}

// ---- the page's languages, sizes and schemes ----------------------------------------------------

const layout = `(() => {
  const pick = document.getElementById('pick');
  const width = document.documentElement.clientWidth;
  const wide = [...pick.querySelectorAll('*')].filter((e) => { const r = e.getBoundingClientRect();
    return r.width > 0 && (r.right > width + 0.5 || r.left < -0.5); })
    .map((e) => e.id || e.className.baseVal || e.className || e.localName);
  const labels = [...document.querySelectorAll('#pick-graph text')].map((t) => {
    const r = t.getBoundingClientRect(); return { text: t.textContent, l: r.left, r: r.right,
      t: r.top, b: r.bottom }; });
  const over = [];
  for (let i = 0; i < labels.length; i++) for (let j = i + 1; j < labels.length; j++) {
    const a = labels[i], b = labels[j];
    if (a.l < b.r - 0.5 && b.l < a.r - 0.5 && a.t < b.b - 0.5 && b.t < a.b - 0.5) {
      over.push(a.text + ' / ' + b.text);
    }
  }
  const area = document.getElementById('pick-area').getBoundingClientRect();
  const out = ['pick-left', 'pick-right'].filter((id) => { const r =
    document.getElementById(id).getBoundingClientRect();
    return r.left < area.left - 0.5 || r.right > area.right + 0.5; });
  const small = [...pick.querySelectorAll('*')].filter((e) => [...e.childNodes].some((n) =>
    n.nodeType === 3 && n.textContent.trim() !== '') && e.getClientRects().length > 0 &&
    !e.closest('.visually-hidden, [hidden]'))
    .map((e) => [e.id || e.localName, parseFloat(getComputedStyle(e).fontSize)]);
  const graph = document.getElementById('pick-graph');
  return { wide, over, out, small, drawnAt: graph.viewBox.baseVal.width,
    boxWidth: graph.clientWidth };
})()`;

async function layoutChecks(engine, name, what, present) {
  await engine.waitFor("document.getElementById('pick').hasAttribute('data-ready') && " +
    "document.getElementById('pick-graph').viewBox.baseVal.width === " +
    "Math.max(200, Math.floor(document.getElementById('pick-graph').clientWidth))", 10000)
    .catch(() => {});
  const l = await engine.evaluate(layout);
  const small = present ? l.small.filter(([, size]) => size < 24 - 0.01) : [];
  check(l.wide.length === 0 && l.over.length === 0 && l.out.length === 0 && small.length === 0,
    `${name}: ${what}: nothing of #pick wider than the screen, no label over another, the ` +
    `handles on the graph${present ? ', every text at least 24 pixels' : ''}`,
    `wider: ${show(l.wide)}; over: ${show(l.over)}; out: ${show(l.out)}; small: ${show(small)}`);
}

async function axeChecks(engine, name, what) {
  const found = await axeFindings(engine, '#pick');
  check(found.length === 0, `${name}: ${what}: axe finds nothing in #pick`, axeDetail(found));
}

async function japanese(engine, name) {
  await engine.open(`${line.pageUrl}?lang=ja`);
  await engine.waitFor("document.getElementById('pick').hasAttribute('data-ready')", 10000);
  const s = await read(engine);
  const fl = signOf(program.fOf(Number(s.left.value)));
  const ja = { negative: '負', positive: '正' };
  check(s.left.reading.startsWith(`左端 ${s.left.value}`) && s.left.reading.includes(ja[fl]) &&
    s.right.reading.startsWith(`右端 ${s.right.value}`) && s.left.label === '左端' &&
    s.right.label === '右端' && /符号/.test(s.verdictText) && /左端/.test(s.next),
  `${name}: in Japanese, the readings, the verdict, the next click and the handles' names`,
  show([s.left.reading, s.right.reading, s.verdictText, s.next, s.left.label]));
}

// ---- each engine --------------------------------------------------------------------------------

await each({ width: 1920, height: 1080, watch: '#transcript', colorScheme: 'light' },
  async (name, engine) => {
    await engine.resize(1280, 900);
    await engine.open(pageUrl);
    await engine.waitFor("document.getElementById('pick').hasAttribute('data-ready')", 10000);
    checkRun(`${name}: the first prompt`, { output: await engine.evaluate(transcript),
      status: await engine.evaluate("document.getElementById('status').textContent") }, kLeft,
    'running');
    await engine.evaluate("(document.getElementById('pick').scrollIntoView(), true)");
    await engine.evaluate(frames);
    // The curve: every sample the program's f.
    const samples = (await engine.attribute('#pick-graph', 'data-samples') || '').split(';')
      .map((p) => p.split(' ').map(Number));
    const xs = samples.map(([x]) => x);
    const fs = program.fOfEach(xs);
    const wrong = samples.filter(([x, v], i) => bitsOf(v) !== bitsOf(fs[i]) &&
      !(isNanBits(bitsOf(v)) && Number.isNaN(fs[i])));
    check(samples.length > 100 && xs[0] === -10 && xs[xs.length - 1] === 10 && wrong.length === 0,
      `${name}: the graph's ${samples.length} samples from -10 to 10 are the program's f`,
      `first samples ${show(samples.slice(0, 2))}; wrong: ${show(wrong.slice(0, 3))}`);
    const s = await read(engine);
    check(allProblems(s).length === 0, `${name}: the first ends, ${s.left.value} and ` +
      `${s.right.value}, with the signs of the program's f`, allProblems(s).join('\n  '));
    if (name === 'chromium') await engine.screenshot(join(outDir, 'pick-1280.png'));

    for (const c of clickCases) await clicks(engine, name, 'mouse', c);
    await drags(engine, name, 'mouse');
    if (name === 'webkit') {
      console.log(`# ${name}: its driver delivers a touch pointer as a mouse; touch is checked ` +
        'in Chromium and Firefox');
    } else {
      await engine.evaluate(`(window.pickPointers = [], document.getElementById('pick-area')
        .addEventListener('pointerdown', (e) => pickPointers.push(e.pointerType)), true)`);
      for (const c of clickCases.slice(0, 2)) await clicks(engine, name, 'touch', c);
      await drags(engine, name, 'touch');
      const kinds = await engine.evaluate('pickPointers');
      check(kinds.length > 0 && kinds.every((k) => k === 'touch'), `${name}: the taps and ` +
        'drags were touches', `pointer types ${show(kinds)}`);
    }
    await keys(engine, name);
    await pickRuns(engine, name);
    await layoutChecks(engine, name, '1280 pixels', false);
    await axeChecks(engine, name, '1280 pixels, light');

    await japanese(engine, name);

    await engine.resize(1920, 1080);
    await engine.open(`${pageUrl}&view=present`);
    await layoutChecks(engine, name, 'presentation mode at 1920 pixels', true);

    const framed = await narrowTo(engine, { outDir, name: `pick-320-${name}`, url: pageUrl,
      width: 320, height: 640, back: { width: 1280, height: 900 } });
    if (!framed) await engine.open(pageUrl);
    await layoutChecks(engine, name, '320 pixels', false);
    if (framed) await engine.frame(null);
  });

await each({ width: 1280, height: 900, watch: '#transcript', colorScheme: 'dark' },
  async (name, engine) => {
    await engine.open(pageUrl);
    await layoutChecks(engine, name, 'the dark scheme at 1280 pixels', false);
    await axeChecks(engine, name, '1280 pixels, dark');
  });

end();
