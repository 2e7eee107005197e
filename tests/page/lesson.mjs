// The search as a lesson, in the three engines (browsers.mjs: Chromium, Firefox ESR and WebKitGTK,
// each Debian's own), from file://. In each, one page and its "Run it again", run after run, so
// that what one run leaves behind shows in the next:
//   - each run's bytes and exit status first (the transcript and the status);
//   - why the search stopped, in #search-reason above the plots, with the program's numbers: for a
//     converged run the final interval, its width, the halvings beside ceil(log2(w0 / 1e-6)), the
//     root as printed and the last width, within which it is of the root; for a range error f
//     at both ends with its sign (the program's f); for the limit the ends read; for an
//     unreadable end what was typed;
//   - every row: its data-* are the halvings of the x87 unit's build of the same dialogue and
//     observer (NIBUNHOU_OBSERVED_BIN; without one, the page's module under node), and its cells
//     those values rounded to the digits they show (web.table holds their notations and digits),
//     data-next the end that the next halving shows has taken the midpoint, the width after the
//     halving the next one's width (the last, the one that ended the search); the digits that the
//     ends share marked; every digit shown and the points in line; the exact values at a switch;
//   - the steps and the key help shown only where the run halved something; the step bar in its
//     place whatever the caption says; focus on an enabled control of the section at every step,
//     the ends included; nibunhouSearch.step(), .select(n) and the 'nibunhou-step' event; play and
//     pause by button and Space, stopping at the last; no transition under reduced motion;
//   - the CSV (RFC 4180, the table's columns in its order, each value in full and in %a, the
//     rows' data-*);
//   - "The search" in the page's column at 1280 pixels, and the reason uncut at 360.
// Writes lesson-1280.png and lesson-360.png (Chromium's) into OUT_DIR. With --figures, also
// measures a step on the run of 2000 halvings (nan 5) and on that of -1.7e308 and 1.7e308 in
// each engine (the slider dragged across the whole run, jumps, keys: from the input to the next
// frame drawn) and writes the 95th percentile of each to OUT_DIR/lesson-figures.txt (bench/page
// prints it).
// usage: node tests/page/lesson.mjs [--figures] PAGE.html [OUT_DIR]
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { commandLine, engineRun, narrowTo, savedCsv } from './harness.mjs';
import {
  comparedProgram, csvNames, doubleOf, halvingFields, hexFloatBits, holdsBits, isNanBits,
  roundsBits, sharedDigits,
} from './program.mjs';
import { text } from './program_texts.mjs';

const { pagePath, pageUrl, outDir, flags } = commandLine('lesson', { flags: ['--figures'] });
const figures = flags.has('--figures');
const { check, checkRun, each, end } = engineRun('lesson');
const show = (s) => JSON.stringify(s);

// ---- the program's own values -------------------------------------------------------------

// The halvings, output and exit status of a run on input (the x87 unit's observing build, or the
// page's module under node), and f as the program computes it.
const program = comparedProgram(pagePath);
const { fOf } = program;
console.log(`# ${program.source}`);
// A run on input, each halving with its fields' bits and values by name.
function reference(input) {
  const ref = program.reference(input);
  const halvings = ref.halvings.map(({ line, bits }) => {
    const h = { line, bits: {}, value: {} };
    halvingFields.forEach((n, k) => {
      h.bits[n] = bits[k];
      h.value[n] = doubleOf(bits[k]);
    });
    return h;
  });
  return { ...ref, halvings };
}

// As the page writes a double: the fewest digits, the infinities and NaN by name.
function decimal(x) {
  if (Number.isNaN(x)) return 'NaN';
  if (x === Infinity) return '+\u221e';
  if (x === -Infinity) return '\u2212\u221e';
  return Object.is(x, -0) ? '-0' : String(x);
}
const sameBits = (a, b) => (isNanBits(b) ? a !== null && isNanBits(a) : a === b);
// ---- what the page shows --------------------------------------------------------------------

const tableOf = `[...document.querySelectorAll('#search tbody tr')].map((r) => ({
  cells: [...r.cells].map((c) => c.textContent),
  marks: [...r.cells].slice(1, 3).map((c) => [...c.querySelectorAll('mark')]
    .map((m) => m.textContent).join('')),
  data: Object.assign({}, r.dataset),
  current: r.classList.contains('current'),
}))`;
const displayed = (id) => `(() => { const e = document.getElementById(${show(id)});
  return !!e && e.getClientRects().length > 0 && getComputedStyle(e).display !== 'none'; })()`;

function checkRows(name, rows, want) {
  const problems = [];
  if (rows.length !== want.length) problems.push(`${rows.length} rows, expected ${want.length}`);
  for (let i = 0; i < Math.min(rows.length, want.length) && problems.length < 6; i++) {
    const r = rows[i];
    const w = want[i];
    const at = `row ${i + 1}`;
    for (const [data, field] of [['left', 'left'], ['right', 'right'], ['mid', 'mid'],
      ['fmid', 'fmid'], ['width', 'width'], ['fleft', 'fleft'], ['fright', 'fright'],
      ['after', 'after']]) {
      if (!sameBits(hexFloatBits(r.data[data]), w.bits[field])) {
        problems.push(`${at}: data-${data} ${r.data[data]}, expected the bits of ${w.line}`);
      }
    }
    // The end that takes the midpoint: the next halving's interval says it; the last's, the
    // interval that the program kept.
    const next = want[i + 1];
    const keptLeft = next ? next.bits.left : w.bits.keptLeft;
    const keptRight = next ? next.bits.right : w.bits.keptRight;
    const moved = keptLeft === w.bits.left && keptRight === w.bits.mid ? 'right' : 'left';
    if (next && (next.bits.left !== w.bits.keptLeft || next.bits.right !== w.bits.keptRight ||
      next.bits.width !== w.bits.after)) {
      problems.push(`${at}: the kept interval is not the next halving's: ${w.line}`);
    }
    if (r.data.next !== moved) problems.push(`${at}: data-next ${r.data.next}, expected ${moved}`);
    const [n, left, right, fleft, fright, mid, fmid, moves, after] = r.cells;
    if (n !== String(i + 1)) problems.push(`${at} is numbered ${show(n)}`);
    for (const [cell, field] of [[left, 'left'], [right, 'right'], [fleft, 'fleft'],
      [fright, 'fright'], [mid, 'mid'], [fmid, 'fmid'], [after, 'after']]) {
      if (!roundsBits(cell, w.bits[field])) {
        problems.push(`${at}: ${field} ${show(cell)}, not the program's value rounded, ` +
          w.line);
      }
    }
    for (const [cell, field] of [[fleft, 'fleft'], [fright, 'fright']]) {
      const v = w.value[field];
      const signed = Number.isNaN(v) || v === 0 ? true : v < 0 ? /^[-\u2212]/.test(cell)
        : cell.startsWith('+');
      if (!signed) problems.push(`${at}: ${field} ${show(cell)} without its sign`);
    }
    if (moves !== (moved === 'left' ? 'left' : 'right')) {
      problems.push(`${at}: the end that moves is ${show(moves)}, expected ${moved}`);
    }
    const common = sharedDigits(left, right, w.value.left, w.value.right);
    if (r.marks[0] !== common || r.marks[1] !== common) {
      problems.push(`${at}: marked ${show(r.marks)}, the ends share ${show(common)}`);
    }
  }
  check(problems.length === 0, `${name}: every row is the program's halving, with f at the ` +
    'ends, the end that takes the midpoint (data-next), the width after it and the digits the ' +
    'ends share marked', problems.join('\n  '));
}

// The reason, as the page's dictionary says it in English, made from the program's values.
function wantedReason(input, ref) {
  const h = ref.halvings;
  const last = h[h.length - 1];
  if (ref.status === 1) {
    return [`${h.length} halvings, the program\u2019s limit`,
      `ends read were ${decimal(h[0].value.left)} and ` +
      `${decimal(h[0].value.right)}`];
  }
  if (ref.status === 2) return [`could not read \u201c${input.trim()}\u201d`];
  if (h.length === 0) {
    const [l, r] = input.trim().split(/\s+/).map(Number);
    const sign = (v) => (v < 0 ? 'negative' : 'positive');
    return [`f(${decimal(l)}) = ${decimal(fOf(l))} (${sign(fOf(l))})`,
      `f(${decimal(r)}) = ${decimal(fOf(r))} (${sign(fOf(r))})`];
  }
  const printed = new RegExp(text('root', '(\\S+)').replace(/\n/g, '\\n')).exec(ref.output)[1];
  const w0 = h[0].value.width;
  const predicted = Math.ceil(Math.log2(w0 / 1e-6));
  const lo = Math.min(last.value.keptLeft, last.value.keptRight);
  const hi = Math.max(last.value.keptLeft, last.value.keptRight);
  return [`${h.length} halvings (`, `\u2309 = ${predicted} predicted`,
    `typed width ${decimal(w0)}`,
    `from ${decimal(lo)} to ${decimal(hi)}, ${decimal(last.value.after)} wide, below 10\u207b\u2076`,
    `interval from ${decimal(last.value.left)} to ${decimal(last.value.right)} at its midpoint ` +
      `${decimal(last.value.mid)}, printed as ${printed}`,
    `so ${decimal(last.value.mid)} is within ${decimal(last.value.after)} of it`];
}

// ---- a session --------------------------------------------------------------------------------

async function run(engine, input, fresh) {
  if (fresh) {
    await engine.open(pageUrl);
  } else {
    await engine.click('#again');
  }
  await engine.waitFor("document.getElementById('transcript').textContent !== '' && " +
    "document.getElementById('status').textContent === 'running'", 10000);
  await engine.click('#terminal');
  await engine.type(input);
  await engine.press('Enter');
  try {
    await engine.waitFor("/^exit status/.test(document.getElementById('status').textContent)",
      10000);
  } catch {
    // the first check says what is there
  }
}

const sessions = [
  { input: '0 5 q', full: true },
  { input: '0 1 q' },
  { input: '5 0 q' },
  { input: 'abc' },
  { input: '-1e100 1e100 q' },
  { input: 'nan 5 q', last: true },
];

async function session(name, engine, s, first) {
  const ref = reference(`${s.input}\n`);
  const want = ref.halvings;
  await run(engine, s.input, first);
  const seen = await engine.evaluate("({ output: document.getElementById('transcript')" +
    ".textContent, status: document.getElementById('status').textContent })");
  checkRun(`${name}: ${s.input}`, seen, ref.output, `exit status ${ref.status}`);

  // The reason, above the plots.
  const reason = await engine.evaluate(`(() => {
    const r = document.getElementById('search-reason');
    const figure = document.getElementById('search-figure');
    const steps = document.getElementById('steps');
    return { text: r.textContent, shown: r.getClientRects().length > 0,
      above: !!(r.compareDocumentPosition(figure) & Node.DOCUMENT_POSITION_FOLLOWING) &&
        !!(r.compareDocumentPosition(steps) & Node.DOCUMENT_POSITION_FOLLOWING) };
  })()`);
  const parts = wantedReason(s.input, ref);
  const lacking = parts.filter((p) => !reason.text.includes(p));
  check(reason.shown && reason.above && lacking.length === 0,
    `${name}: ${s.input}: #search-reason, above the steps and the plots, says why the search ` +
    'stopped with the program\'s numbers', `${show(reason)}; lacks ${show(lacking)}`);

  // What is shown only where the run halved something.
  const parts2 = await engine.evaluate(`[${['steps', 'search-keys', 'search-scroll',
    'search-csv'].map(displayed).join(', ')}]`);
  const halved = want.length > 0;
  check(parts2.every((p) => p === halved),
    `${name}: ${s.input}: the steps, the key help, the table and the CSV button are ` +
    `${halved ? '' : 'not '}displayed`, `steps, keys, table, CSV: ${show(parts2)}`);
  if (!halved) return;

  const rows = await engine.evaluate(tableOf);
  checkRows(`${name}: ${s.input}`, rows, want);
  const api = await engine.evaluate('[nibunhouSearch.step(), ' +
    "document.getElementById('step-slider').max]");
  check(api[0] === 1 && api[1] === String(want.length),
    `${name}: ${s.input}: after the run, nibunhouSearch.step() is 1 of ${want.length}`, show(api));
  if (s.full) await lesson(name, engine, want);
  if (s.full || s.last) await csv(name, engine, s.input, want);
}

// Every digit shown, the points in line, the exact values at the switch.
async function layout(name, engine) {
  const m = await engine.evaluate(`(() => {
    const rows = [document.querySelector('#search thead tr'),
      ...[...document.querySelectorAll('#search tbody tr')].slice(0, 12)];
    const cut = [];
    const points = {};
    for (const r of rows) {
      [...r.cells].forEach((c, k) => {
        if (c.scrollWidth > c.clientWidth + 1 || getComputedStyle(c).textOverflow === 'ellipsis' ||
          c.textContent.includes('\\u2026')) cut.push(r.dataset.step + ':' + k);
        // Where the value's point is (or would be): the left of that character, or the right
        // of the last.
        const t = c.textContent;
        const at = t.search(/[.ep]/);
        if (k === 0 || k === 7 || !t || r.parentNode.localName === 'thead') return;
        const walk = document.createTreeWalker(c, NodeFilter.SHOW_TEXT);
        let n = walk.nextNode();
        let i = at < 0 ? t.length : at;
        while (n && i > n.length) { i -= n.length; n = walk.nextNode(); }
        const range = document.createRange();
        const edge = i < n.length;
        range.setStart(n, edge ? i : i - 1);
        range.setEnd(n, edge ? i + 1 : i);
        const box = range.getBoundingClientRect();
        (points[k] = points[k] || []).push(edge ? box.left : box.right);
      });
    }
    const uneven = Object.entries(points).filter(([, xs]) =>
      Math.max(...xs) - Math.min(...xs) > 0.5).map(([k]) => k);
    return { cut, uneven, columns: Object.keys(points).length };
  })()`);
  check(m.cut.length === 0 && m.uneven.length === 0 && m.columns === 7,
    `${name}: every digit of the table and every heading is shown, and each of its 7 columns of values has its ` +
    'points in line', show(m));
  await engine.click('#search-exact');
  const exact = await engine.evaluate(`[...document.querySelectorAll('#search tbody tr')]
    .slice(0, 30).filter((r) => r.cells[1].textContent !== r.dataset.left ||
      r.cells[2].textContent !== r.dataset.right || r.cells[5].textContent !== r.dataset.mid ||
      r.cells[6].textContent !== r.dataset.fmid || r.cells[8].textContent !== r.dataset.after)
    .map((r) => r.dataset.step)`);
  await engine.click('#search-exact');
  const back = await engine.evaluate("document.querySelector('#search tbody tr').cells[1]" +
    '.textContent === String(Number(document.querySelector(\'#search tbody tr\').cells[1]' +
    '.textContent))');
  check(exact.length === 0 && back, `${name}: #search-exact shows every value as its %a ` +
    '(the rows\' data-*), and back in decimal', `rows that differ: ${show(exact)}, back: ${back}`);
}

async function lesson(name, engine, want) {
  const count = want.length;
  const state = `(() => ({ step: nibunhouSearch.step(),
    slider: document.getElementById('step-slider').value,
    current: [...document.querySelectorAll('#search tbody tr')]
      .findIndex((r) => r.classList.contains('current')) + 1,
    focus: document.activeElement && document.activeElement !== document.body &&
      !document.activeElement.disabled &&
      document.activeElement.getAttribute('aria-disabled') !== 'true' &&
      !!document.activeElement.closest('#search-section') ?
      (document.activeElement.id || document.activeElement.tagName) : null,
    top: Math.round(document.getElementById('steps').getBoundingClientRect().top +
      scrollY) }))()`;
  const problems = [];
  const tops = new Set();
  async function expect(what, step) {
    const st = await engine.evaluate(state);
    tops.add(st.top);
    if (st.step !== step || st.current !== step || st.slider !== String(step) || !st.focus) {
      problems.push(`${what}: ${show(st)}, expected halving ${step} with the keyboard on an ` +
        'enabled control of the section');
    }
  }
  await layout(name, engine);
  // Clicks and keys, to the ends and back.
  await engine.click('#step-next');
  await expect('Next', 2);
  await engine.click('#step-last');
  await expect('Last', count);
  await engine.press('ArrowLeft');
  await expect('then the left arrow', count - 1);
  await engine.press('ArrowRight');
  await expect('and the right arrow, to the last', count);
  await engine.press('Home');
  await expect('Home on the slider', 1);
  await engine.evaluate("document.getElementById('step-next').focus(), true");
  await engine.press('End');
  await expect('End on Next', count);
  await engine.press('Home');
  await expect('and Home', 1);
  await engine.evaluate("document.getElementById('search-scroll').focus(), true");
  await engine.press('End');
  await expect('End on the table', count);
  await engine.press('PageUp');
  await expect('Page Up', count - 10);
  await engine.evaluate("document.getElementById('step-next').focus(), true");
  for (let i = 0; i < 10; i++) await engine.press('Enter');
  await expect('Enter on Next, ten times to the last', count);
  await engine.press('ArrowLeft');
  await expect('then the left arrow', count - 1);
  // (scrolled to the top, as a person scrolls to see it: WebKit's driver leaves it under the
  // header that stays at the top, where the click would go to the header)
  await engine.evaluate("document.getElementById('search-scroll').scrollTop = 0, true");
  await engine.click('#search tbody tr:nth-child(3) td');
  await expect('a click on row 3', 3);
  check(problems.length === 0 && tops.size === 1, `${name}: stepping by clicks and keys keeps ` +
    'the keyboard on an enabled control of the section at every step, the ends included, and ' +
    'the step bar in its place', `${problems.join('\n  ')}; the bar's tops ${show([...tops])}`);

  // The interface for the rest of the page.
  const api = await engine.evaluate(`(() => {
    const seen = [];
    const listen = (e) => seen.push([e.detail.step, e.detail.count]);
    document.addEventListener('nibunhou-step', listen);
    nibunhouSearch.select(5);
    const five = nibunhouSearch.step();
    nibunhouSearch.select(${count + 50});
    const over = nibunhouSearch.step();
    nibunhouSearch.select(0);
    const under = nibunhouSearch.step();
    document.removeEventListener('nibunhou-step', listen);
    return { five, over, under, seen };
  })()`);
  check(api.five === 5 && api.over === count && api.under === 1 &&
    show(api.seen) === show([[5, count], [count, count], [1, count]]),
  `${name}: nibunhouSearch.select(n) shows halving n (clamped), step() says it, and ` +
    "'nibunhou-step' tells each change", show(api));

  // Play, at the fastest pace, and pause with Space; from near the end, play stops at the last.
  await engine.evaluate("(() => { const p = document.getElementById('step-pace'); " +
    "p.value = p.options[0].value; p.dispatchEvent(new Event('change')); return true; })()");
  await engine.evaluate('nibunhouSearch.select(1), true');
  await engine.click('#step-play');
  let played = false;
  try {
    await engine.waitFor('nibunhouSearch.step() >= 3', 5000);
    played = true;
  } catch {
    // said below
  }
  await engine.evaluate("document.getElementById('search-scroll').focus(), true");
  await engine.press(' ');
  const paused = await engine.evaluate('nibunhouSearch.step()');
  await new Promise((done) => setTimeout(done, 700));
  const still = await engine.evaluate("[nibunhouSearch.step(), document.getElementById('step-play')" +
    ".getAttribute('aria-pressed')]");
  await engine.evaluate(`nibunhouSearch.select(${count - 2}), true`);
  await engine.click('#step-play');
  let stopped = false;
  try {
    await engine.waitFor(`nibunhouSearch.step() === ${count} && ` +
      "document.getElementById('step-play').getAttribute('aria-pressed') === 'false'", 5000);
    await new Promise((done) => setTimeout(done, 400));
    stopped = await engine.evaluate(`nibunhouSearch.step() === ${count}`);
  } catch {
    // said below
  }
  check(played && still[0] === paused && still[1] === 'false' && stopped,
    `${name}: #step-play plays at the chosen pace, Space pauses it, and play stops at the last`,
    `played ${played}, paused at ${paused} and then at ${show(still)}, stopped at the last ` +
    `${stopped}`);

  // No transition where the user asks for less motion.
  const motion = await engine.evaluate("[matchMedia('(prefers-reduced-motion: reduce)').matches, " +
    "getComputedStyle(document.querySelector('#search tbody tr')).transitionDuration]");
  let reduced = null;
  if (engine.page && engine.page.emulateMedia) {
    await engine.page.emulateMedia({ reducedMotion: 'reduce' });
    reduced = await engine.evaluate("getComputedStyle(document.querySelector('#search tbody tr'))" +
      '.transitionDuration');
    await engine.page.emulateMedia({ reducedMotion: null });
  }
  check((motion[0] ? motion[1] === '0s' : true) && (reduced === null || reduced === '0s'),
    `${name}: under prefers-reduced-motion the rows step without a transition`,
    `reduce ${motion[0]}: ${motion[1]}; emulated: ${reduced}`);

  // "The search" in the page's column.
  const column = await engine.evaluate("[document.getElementById('search-heading')" +
    ".getBoundingClientRect().left, document.getElementById('program-heading')" +
    '.getBoundingClientRect().left]');
  check(Math.abs(column[0] - column[1]) <= 1, `${name}: at 1280 pixels "The search" starts ` +
    'where the page\'s column does', `at ${column[0]}, the column at ${column[1]}`);
  if (name === 'chromium') {
    await engine.evaluate("nibunhouSearch.select(3), document.getElementById('search-scroll')" +
      '.scrollTop = 0, true');
    await engine.page.locator('#search-section').screenshot({ path: join(outDir, 'lesson-1280.png') });
  }
}

// The CSV, as it would be saved: caught at the link that saves it.
async function csv(name, engine, input, want) {
  const [file, body] = await savedCsv(engine);
  // The table's columns, in its order (each value's %a beside it): the row's data-*, the
  // program's field.
  const fields = [['left', 'left'], ['right', 'right'], ['fleft', 'fleft'], ['fright', 'fright'],
    ['mid', 'mid'], ['fmid', 'fmid'], ['next', null], ['after', 'after']];
  const data = await engine.evaluate(`[...document.querySelectorAll('#search tbody tr')]
    .map((r) => ${show(fields.map(([d]) => d))}.map((d) => r.dataset[d]))`);
  const problems = [];
  const header = 'n,left,left %a,right,right %a,f(left),f(left) %a,f(right),f(right) %a,' +
    'midpoint,midpoint %a,f(midpoint),f(midpoint) %a,moves,width after,width after %a';
  if (file !== 'nibunhou-search.csv') problems.push(`saved as ${show(file)}`);
  if (!body.endsWith('\r\n') || /[^\r]\n/.test(body)) problems.push('lines not ended by CRLF');
  const lines = body.replace(/\r\n$/, '').split('\r\n');
  if (lines[0] !== header) problems.push(`header ${show(lines[0])}`);
  if (lines.length - 1 !== want.length) {
    problems.push(`${lines.length - 1} rows, the run made ${want.length} halvings`);
  }
  for (let i = 1; i < lines.length && problems.length < 6; i++) {
    const f = lines[i].split(',');
    const w = want[i - 1];
    if (f.length !== 16 || f[0] !== String(i)) problems.push(`row ${i}: ${show(lines[i])}`);
    if (!w) continue;
    let at = 1;
    fields.forEach(([d, n], k) => {
      if (n === null) {
        if (f[at] !== data[i - 1][k]) {
          problems.push(`row ${i}: moves ${show(f[at])}, the row's data-next ${data[i - 1][k]}`);
        }
        at += 1;
        return;
      }
      const dec = f[at];
      const hex = f[at + 1];
      at += 2;
      if (!holdsBits(dec, w.bits[n], csvNames) || !sameBits(hexFloatBits(hex), w.bits[n]) ||
        hex !== data[i - 1][k]) {
        problems.push(`row ${i}: ${d} ${show(dec)} ${show(hex)}, the row's ${data[i - 1][k]}, ` +
          `the program's ${w.line}`);
      }
    });
  }
  check(problems.length === 0, `${name}: ${input}: #search-csv saves nibunhou-search.csv, ` +
    'RFC 4180 with a header and a row a halving, the table\'s columns in its order (the end ' +
    'that moves, the width after), each value in full and in %a as the rows hold it',
    problems.join('\n  '));
}

// At 360 pixels: the reason whole, in view, not cut.
async function narrow(name, engine) {
  // (WebKit's window is wider than that at its narrowest: the page in a frame of that width.)
  const framed = await narrowTo(engine, { outDir, name: 'lesson-360', url: pageUrl, width: 360,
    height: 740 });
  if (framed) {
    await engine.waitFor("document.getElementById('status').textContent === 'running'", 10000);
    await engine.click('#terminal');
    await engine.type('0 5 q');
    await engine.press('Enter');
    await engine.waitFor("/^exit status/.test(document.getElementById('status').textContent)");
  }
  await new Promise((done) => setTimeout(done, 150));
  const r = await engine.evaluate(`(() => {
    const e = document.getElementById('search-reason');
    const box = e.getBoundingClientRect();
    return { left: box.left, right: box.right, wide: e.scrollWidth > e.clientWidth + 1,
      page: document.documentElement.scrollWidth };
  })()`);
  check(r.left >= 0 && r.right <= 360 && !r.wide && r.page <= 360,
    `${name}: at 360 pixels the reason is whole and within the screen${framed ? ' (a frame)' : ''}`,
    show(r));
  if (framed) await engine.frame(null);
  if (name === 'chromium') {
    await run(engine, '0 5 q', false);
    await engine.evaluate("nibunhouSearch.select(3), document.getElementById('search-scroll')" +
      '.scrollTop = 0, true');
    await engine.page.locator('#search-section').screenshot({ path: join(outDir, 'lesson-360.png') });
  }
}

// ---- a step on the run of 2000 halvings, timed --------------------------------------------

// In the page: each input dispatched at the start of a frame, as the engines deliver input, and
// the time to the end of that frame's rendering (a task queued from the frame's callback runs
// after it). Steps of a drag (the slider, by one), jumps (the slider, anywhere) and keys.
const timing = `(async () => {
  const slider = document.getElementById('step-slider');
  const scroller = document.getElementById('search-scroll');
  const count = Number(slider.max);
  const times = [];
  const frame = (act) => new Promise((done) => requestAnimationFrame(() => {
    const start = performance.now();
    act();
    setTimeout(() => { times.push(performance.now() - start); done(); }, 0);
  }));
  await frame(() => {});
  times.length = 0;
  // (the drag across the whole run, in 60 steps)
  const by = Math.max(1, Math.ceil(count / 60));
  let at = 1;
  for (let i = 0; i < 60; i++) {
    await frame(() => {
      slider.value = String(at = Math.min(count, at + by));
      slider.dispatchEvent(new Event('input', { bubbles: true }));
    });
  }
  for (let i = 0; i < 40; i++) {
    await frame(() => {
      slider.value = String(1 + Math.floor(Math.random() * count));
      slider.dispatchEvent(new Event('input', { bubbles: true }));
    });
  }
  for (let i = 0; i < 40; i++) {
    await frame(() => scroller.dispatchEvent(new KeyboardEvent('keydown',
      { key: i % 4 === 3 ? 'PageUp' : 'ArrowRight', bubbles: true, cancelable: true })));
  }
  const sorted = [...times].sort((a, b) => a - b);
  return { p95: sorted[Math.floor(0.95 * sorted.length)], max: sorted[sorted.length - 1],
    median: sorted[sorted.length >> 1], n: sorted.length };
})()`;
const figureLines = [];
const kTimedRuns = [['nan 5 q', '2000 halvings (nan 5)'],
  ['-1.7e308 1.7e308 q', '1045 halvings (-1.7e308 1.7e308)']];

await each({ width: 1280, height: 900, watch: '#transcript' }, async (name, engine) => {
  try {
    for (const [i, s] of sessions.entries()) await session(name, engine, s, i === 0);
    // The run of the most halvings (a NaN end: every interval the same), and the widest
    // (every interval different, the plots' most to draw), each on a page of its own, as a
    // student opens it for this run.
    for (const [input, what] of figures ? kTimedRuns : []) {
      await run(engine, input, true);
      await new Promise((done) => setTimeout(done, 300));
      const t = await engine.evaluate(timing);
      figureLines.push(`${name.padEnd(9)} a step on ${what}  ${t.p95.toFixed(1)} ms at ` +
        `the 95th percentile of ${t.n} (median ${t.median.toFixed(1)}, longest ` +
        `${t.max.toFixed(1)}), from the input to the next frame; ${engine.label}`);
      console.log(`# ${figureLines[figureLines.length - 1]}`);
    }
    await narrow(name, engine);
  } catch (e) {
    check(false, `${name}: the search as a lesson`, e.stack || e.message);
  }
});
if (figures) writeFileSync(join(outDir, 'lesson-figures.txt'), `${figureLines.join('\n')}\n`);
end();
