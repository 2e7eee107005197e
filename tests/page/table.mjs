// web.table: the search's table whole on a screen, in the three engines (browsers.mjs: Chromium,
// Firefox ESR and WebKitGTK, each Debian's own), from file://. Every run of the outcome table
// (tests/outcomes.txt) that halves something is opened by its link (?left=&right=), and its
// program's bytes are the first assertion; then, for each run:
//   - at 1280x800 (the widest run in Japanese as well), and in presentation mode (&view=present)
//     at 1920x1080, every row whole: the table's box does not scroll sideways, no cell's content
//     is cut (scrollWidth <= clientWidth, every group of rows laid out as it is in view) and
//     every cell is within the box; nothing ends in an ellipsis;
//   - bounded digits in one notation per column for the whole run: each cell is the program's
//     value (the row's data-*, its %a) rounded to the digits the cell shows; f and the width with
//     at most six significant digits, the width in scientific notation in every row; the ends
//     and the midpoint of a row told apart wherever they differ; the digits that the two ends
//     share marked, and no digit more than their values share;
//   - #search-detail, for halvings 1, the middle one and the last: every value of the row in
//     full (its shortest decimal, which reads back as the double) beside its %a, and the end that
//     moves;
//   - the CSV (#search-csv) read back (RFC 4180, CRLF) is the table: its columns in the table's
//     order, each value in full, which rounded as its cell is the cell, and its %a the row's
//     data-*; the end that moves the row's data-next;
// and at 360 and 320 pixels (WebKit: in a frame of that width; 320 in Japanese as well), where the
// table may scroll sideways, # and the moving end's column stay in view (sticky), uncovered, at
// either end of its scroll and between, and no cell is cut.
// usage: node tests/page/table.mjs PAGE.html [OUT_DIR]
import { commandLine, engineRun, narrowTo, savedCsv } from './harness.mjs';
import { outcomes } from './outcomes.mjs';
import {
  bitsOf, comparedProgram, csvNames, doubleOf, hexFloatBits, holdsBits, isNanBits, readDecimal,
  roundsBits, sharedDigits, significantDigits, tableNames,
} from './program.mjs';
import { kClosing } from './sessions.mjs';

const { pagePath, pageUrl, outDir } = commandLine('table');
const { check, checkRun, each, end } = engineRun('table');
const show = (s) => JSON.stringify(s);
const program = comparedProgram(pagePath);
console.log(`# ${program.source}`);

// The runs that halve something, with their ends as the link gives them.
const runs = outcomes.filter((o) => o.halvings > 0).map((o) => {
  const [left, right, word] = o.input.split('\n');
  return { ...o, left, right, word, query: `left=${encodeURIComponent(left)}&right=` +
    `${encodeURIComponent(right)}` };
});

// ---- reading the page's numbers back --------------------------------------------------------

// The notation of a cell: 'scientific' (a mantissa and an exponent), 'fixed', or 'either' where
// the value has no digits to say it (0, the infinities, NaN).
function notation(text) {
  if (/^[+-]?0$/.test(text) || Object.hasOwn(tableNames, text)) return 'either';
  return /e[+-][0-9]+$/.test(text) ? 'scientific' : 'fixed';
}
// A double from its %a (the rows' data-*).
const fromHex = (hex) => doubleOf(hexFloatBits(hex));
// RFC 4180: records of fields, quoted fields with "" for a quote, CRLF between records.
function records(text) {
  const out = [];
  let row = [];
  let field = '';
  let quoted = false;
  for (let i = 0; i < text.length; i++) {
    const c = text[i];
    if (quoted) {
      if (c === '"' && text[i + 1] === '"') {
        field += '"';
        i++;
      } else if (c === '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c === '"') {
      quoted = true;
    } else if (c === ',') {
      row.push(field);
      field = '';
    } else if (c === '\r' && text[i + 1] === '\n') {
      row.push(field);
      out.push(row);
      row = [];
      field = '';
      i++;
    } else {
      field += c;
    }
  }
  if (field !== '' || row.length) out.push([...row, field]);
  return out;
}

// ---- what the page shows --------------------------------------------------------------------

// The table's columns of values: the cell's index in its row, the row's data-* of its value.
const kColumns = [[1, 'left'], [2, 'right'], [3, 'fleft'], [4, 'fright'], [5, 'mid'],
  [6, 'fmid'], [8, 'after']];

// Every row of the table, every group of rows laid out as it is when scrolled into view (one out
// of view is not: content-visibility), the page's own laziness put back after: the cells' texts
// and marks, the row's data-*, and what of each cell is cut or outside the box.
const measureRows = `(async () => {
  const box = document.getElementById('search-scroll');
  const frame = () => new Promise((done) => requestAnimationFrame(() => done()));
  const outer = box.getBoundingClientRect();
  const inside = { left: outer.left + box.clientLeft, right: outer.left + box.clientLeft +
    box.clientWidth };
  const rows = [];
  const cut = [];
  const outside = [];
  const ellipsis = [];
  const head = document.querySelector('#search thead tr');
  const look = (r, where) => {
    [...r.cells].forEach((c, k) => {
      if (c.scrollWidth > c.clientWidth) cut.push(where + ':' + k + ' ' + c.scrollWidth + '>' +
        c.clientWidth + ' ' + JSON.stringify(c.textContent));
      const b = c.getBoundingClientRect();
      if (b.left < inside.left - 0.5 || b.right > inside.right + 0.5) {
        outside.push(where + ':' + k + ' ' + Math.round(b.left) + '..' + Math.round(b.right));
      }
      if (c.textContent.includes('\\u2026') ||
        getComputedStyle(c).textOverflow === 'ellipsis') ellipsis.push(where + ':' + k);
    });
  };
  box.scrollLeft = 0;
  box.scrollTop = 0;
  await frame();
  look(head, 'head');
  // Every group laid out at once, as each would be in view; then as the page had them.
  const groups = [...document.querySelectorAll('#search tbody')];
  for (const g of groups) g.style.contentVisibility = 'visible';
  await frame();
  for (const group of groups) {
    for (const r of group.rows) {
      look(r, r.cells[0].textContent);
      rows.push({ cells: [...r.cells].map((c) => c.textContent),
        marks: [1, 2].map((k) => [...r.cells[k].querySelectorAll('mark')]
          .map((m) => m.textContent).join('')),
        data: Object.assign({}, r.dataset) });
    }
  }
  const widest = Math.max(...[...document.querySelectorAll('#search tr')].map((r) =>
    r.lastElementChild.getBoundingClientRect().right - r.firstElementChild.getBoundingClientRect()
      .left));
  for (const g of groups) g.style.contentVisibility = '';
  return { rows, cut, outside, ellipsis, widest: Math.round(widest), scrollWidth: box.scrollWidth,
    clientWidth: box.clientWidth };
})()`;

async function openRun(engine, run, extra = '') {
  await engine.open(`${pageUrl}?${run.query}${extra}`);
  await engine.waitFor("document.getElementById('search-section').getAttribute('data-halvings')" +
    ` === ${show(String(run.halvings))}`, 20000);
}

// The first assertion: the program's bytes, up to its closing prompt, where the link leaves it.
async function checkBytes(name, engine, run, ref) {
  const prompt = ref.output.slice(0, ref.output.lastIndexOf(kClosing) + kClosing.length);
  await engine.waitFor(`document.getElementById('transcript').textContent === ${show(prompt)}`,
    10000).catch(() => {});
  const seen = await engine.evaluate("({ output: document.getElementById('transcript')" +
    ".textContent, status: document.getElementById('status').textContent })");
  checkRun(`${name}: ${run.name} (?${run.query})`, seen, prompt, seen.status);
}

// The rows fit: nothing cut, nothing outside the box, no sideways scrolling.
function checkFit(name, where, m, run) {
  console.log(`# ${name}: ${run.name}: ${where}: the table's box ${m.scrollWidth} wide in ` +
    `${m.clientWidth}, its widest row ${m.widest}`);
  const wide = m.scrollWidth > m.clientWidth;
  check(!wide && m.cut.length === 0 && m.outside.length === 0 && m.ellipsis.length === 0 &&
    m.rows.length === run.halvings,
  `${name}: ${run.name}: ${where}, every row of the ${run.halvings} is whole in the table's ` +
    'box, without sideways scrolling, nothing cut and no ellipsis',
  `box ${m.scrollWidth} wide in ${m.clientWidth}; rows ${m.rows.length}; cut ` +
    `${show(m.cut.slice(0, 4))}; outside ${show(m.outside.slice(0, 4))}; ellipsis ` +
    `${show(m.ellipsis.slice(0, 4))}`);
}

// Each cell the program's value, rounded; one notation a column; bounded digits; the shared
// digits marked.
function checkCells(name, m, run, want) {
  const problems = [];
  const notations = new Map();
  m.rows.forEach((r, i) => {
    const w = want[i];
    const at = `row ${i + 1}`;
    if (r.cells[0] !== String(i + 1)) problems.push(`${at} numbered ${show(r.cells[0])}`);
    const values = {};
    for (const [k, field] of kColumns) {
      const text = r.cells[k];
      const x = fromHex(r.data[field]);
      values[field] = x;
      // The row's %a is the program's double (web.lesson holds every field to the program).
      if (!w || !(isNanBits(w.bits[field]) ? Number.isNaN(x) : hexFloatBits(r.data[field]) ===
        w.bits[field])) {
        problems.push(`${at}: data-${field} ${r.data[field]}, the program's ${w && w.line}`);
      }
      if (!roundsBits(text, hexFloatBits(r.data[field]))) {
        problems.push(`${at}: ${field} ${show(text)} is not ${r.data[field]} rounded`);
      }
      const n = notation(text);
      if (n !== 'either') {
        const group = field === 'after' ? 'after' : field.startsWith('f') ? 'f' : 'x';
        if (!notations.has(group)) notations.set(group, [n, i + 1]);
        if (notations.get(group)[0] !== n) {
          problems.push(`${at}: ${field} ${show(text)} ${n}, row ${notations.get(group)[1]} ` +
            `${notations.get(group)[0]}`);
        }
        if (field === 'after' && n !== 'scientific') {
          problems.push(`${at}: the width after ${show(text)} is not in scientific notation`);
        }
        if ((field === 'after' || field.startsWith('f')) && significantDigits(text) > 6) {
          problems.push(`${at}: ${field} ${show(text)} has more than 6 significant digits`);
        }
      }
    }
    // The ends and the midpoint told apart wherever they differ.
    for (const [a, b] of [['left', 'right'], ['left', 'mid'], ['right', 'mid']]) {
      const ka = kColumns.find(([, f]) => f === a)[0];
      const kb = kColumns.find(([, f]) => f === b)[0];
      if (!Object.is(values[a], values[b]) && !(Number.isNaN(values[a]) &&
        Number.isNaN(values[b])) && r.cells[ka] === r.cells[kb]) {
        problems.push(`${at}: ${a} and ${b} differ, both shown ${show(r.cells[ka])}`);
      }
    }
    // The marks: the same leading digits of both ends.
    const shared = sharedDigits(r.cells[1], r.cells[2], values.left, values.right);
    if (r.marks[0] !== shared || r.marks[1] !== shared) {
      problems.push(`${at}: marked ${show(r.marks)} in ${show(r.cells.slice(1, 3))}, the ends ` +
        `share ${show(shared)}`);
    }
  });
  check(problems.length === 0, `${name}: ${run.name}: each cell is the program's value rounded, ` +
    'one notation a column for the whole run (the width scientific), f and the width to at most ' +
    '6 digits, the ends and the midpoint told apart, the digits the ends share marked',
  problems.slice(0, 8).join('\n  '));
}

// The detail line of halving n: every value in full beside its %a.
async function checkDetail(name, engine, run, want) {
  const problems = [];
  for (const n of [...new Set([1, Math.ceil(run.halvings / 2), run.halvings])]) {
    await engine.evaluate(`nibunhouSearch.select(${n}), true`);
    const d = await engine.evaluate(`(() => {
      const e = document.getElementById('search-detail');
      const row = document.querySelectorAll('#search tbody tr')[${n - 1}];
      return { step: e.getAttribute('data-step'), shown: e.getClientRects().length > 0,
        next: row.dataset.next, moves: row.cells[7].textContent,
        items: [...e.querySelectorAll('dd')].map((dd) => ({ field: dd.dataset.field,
          full: (dd.querySelector('.full') || {}).textContent,
          exact: (dd.querySelector('.exact') || {}).textContent })) };
    })()`);
    const w = want[n - 1];
    if (d.step !== String(n) || !d.shown) {
      problems.push(`halving ${n}: ${show(d.step)} shown ${d.shown}`);
    }
    const fields = d.items.map((i) => i.field);
    const order = ['left', 'right', 'fleft', 'fright', 'mid', 'fmid', 'next', 'after'];
    if (show(fields) !== show(order)) problems.push(`halving ${n}: the values ${show(fields)}`);
    for (const item of d.items) {
      if (item.field === 'next') {
        if (item.full !== d.moves) {
          problems.push(`halving ${n}: moves ${show(item.full)}, the row ${d.moves}`);
        }
        continue;
      }
      const bits = w.bits[item.field];
      if (!holdsBits(item.full, bits) || !(isNanBits(bits) ? isNanBits(hexFloatBits(item.exact))
        : hexFloatBits(item.exact) === bits)) {
        problems.push(`halving ${n}: ${item.field} ${show(item.full)} ${show(item.exact)}, the ` +
          `program's ${w.line}`);
      }
    }
  }
  check(problems.length === 0, `${name}: ${run.name}: #search-detail gives the selected ` +
    'halving\'s every value in full, its shortest decimal beside its %a, and the end that moves',
  problems.slice(0, 6).join('\n  '));
}

// The CSV, caught at the link that saves it, read back against the table.
async function checkCsv(name, engine, run, m) {
  const [, text] = await savedCsv(engine);
  const problems = [];
  if (!text.endsWith('\r\n') || /[^\r]\n|\r[^\n]/.test(text)) problems.push('not CRLF line ends');
  const [header, ...lines] = records(text);
  // The table's columns in its order, from its own headings: a value and its %a, the end that
  // moves alone.
  const names = ['left', 'right', 'f(left)', 'f(right)', 'midpoint', 'f(midpoint)', 'moves',
    'width after'];
  const wantHeader = ['n', ...names.flatMap((c) => (c === 'moves' ? [c] : [c, `${c} %a`]))];
  if (show(header) !== show(wantHeader)) problems.push(`header ${show(header)}`);
  if (lines.length !== m.rows.length) {
    problems.push(`${lines.length} rows, the table ${m.rows.length}`);
  }
  const byTable = [[1, 'left'], [2, 'right'], [3, 'f(left)'], [4, 'f(right)'], [5, 'midpoint'],
    [6, 'f(midpoint)'], [8, 'width after']];
  const fieldOf = Object.fromEntries(kColumns);
  lines.forEach((line, i) => {
    const r = m.rows[i];
    if (!r || problems.length > 8) return;
    const at = (c) => line[header.indexOf(c)];
    if (line.length !== wantHeader.length) problems.push(`row ${i + 1}: ${line.length} fields`);
    if (at('n') !== r.cells[0]) problems.push(`row ${i + 1}: n ${show(at('n'))}`);
    if (at('moves') !== r.data.next) problems.push(`row ${i + 1}: moves ${show(at('moves'))}`);
    for (const [k, c] of byTable) {
      const full = at(c);
      const exact = at(`${c} %a`);
      const x = readDecimal(full, csvNames);
      const bits = hexFloatBits(r.data[fieldOf[k]]);
      // In full: it reads back as the double of the row's %a; rounded as its cell, it is the cell.
      if (x === undefined || !holdsBits(full, bits, csvNames) || exact !== r.data[fieldOf[k]] ||
        !roundsBits(r.cells[k], bitsOf(x))) {
        problems.push(`row ${i + 1}: ${c} ${show(full)} ${show(exact)}, the table's ` +
          `${show(r.cells[k])} ${r.data[fieldOf[k]]}`);
      }
    }
  });
  check(problems.length === 0, `${name}: ${run.name}: the CSV read back is the table: its ` +
    'columns in the table\'s order, each value in full, rounded as its cell is the cell, its %a ' +
    'the row\'s, RFC 4180 with CRLF', problems.slice(0, 8).join('\n  '));
}

// At a phone's width: # and the moving end's column in view at either end of the sideways
// scroll, in every row the box shows.
async function checkSticky(name, engine, width, lang = 'en') {
  const url = `${pageUrl}?left=-1e100&right=1e100&lang=${lang}`;
  const framed = await narrowTo(engine, { outDir, name: `table-${width}`, url, width,
    height: 700, back: { width: 1280, height: 800 } });
  if (!framed) await engine.open(url);
  await engine.waitFor("document.getElementById('search-section').getAttribute('data-halvings')" +
    " === '354'", 20000);
  const m = await engine.evaluate(`(async () => {
    const box = document.getElementById('search-scroll');
    const frame = () => new Promise((done) => requestAnimationFrame(() => done()));
    box.scrollIntoView();
    const seen = [];
    for (const to of [0, 0.5, 1]) {
      box.scrollLeft = (box.scrollWidth - box.clientWidth) * to;
      await frame();
      const outer = box.getBoundingClientRect();
      const left = outer.left + box.clientLeft;
      const right = left + box.clientWidth;
      // The heading, and the rows wholly in the box, below it.
      const head = document.querySelector('#search thead tr');
      const under = head.getBoundingClientRect().bottom;
      const rows = [head, ...[...document.querySelectorAll('#search tbody tr')].filter((r) => {
        const b = r.getBoundingClientRect();
        return b.top >= under - 0.5 && b.bottom <= outer.top + box.clientTop + box.clientHeight;
      })];
      const away = [];
      for (const r of rows) {
        for (const [k, c] of [...r.cells].entries()) {
          if (c.scrollWidth > c.clientWidth) {
            away.push((r.dataset.step || 'head') + ':' + k + ' cut');
          }
        }
        for (const k of [0, 7]) {
          const b = r.cells[k].getBoundingClientRect();
          // In view, and not under another cell: what is drawn at its middle is the cell (or the
          // box's own scroll bar, where WebKit lays it over the last row).
          const on = document.elementFromPoint((b.left + b.right) / 2, (b.top + b.bottom) / 2);
          const covered = !on || (on.closest('#search') && !r.cells[k].contains(on));
          if (b.left < left - 0.5 || b.right > right + 0.5 || covered) {
            away.push((r.dataset.step || 'head') + ':' + k);
          }
        }
      }
      seen.push({ at: Math.round(box.scrollLeft), rows: rows.length, away: away.slice(0, 4) });
    }
    return { seen, wide: box.scrollWidth > box.clientWidth,
      page: document.documentElement.scrollWidth, view: innerWidth };
  })()`);
  check(m.seen.every((s) => s.rows > 2 && s.away.length === 0) && m.page <= m.view,
    `${name}: at ${width} pixels${framed ? ' (a frame)' : ''}, in ${lang}, # and the moving end ` +
    'stay in view as the table scrolls sideways, nothing cut, and the page itself does not scroll',
    show(m));
  if (framed) await engine.frame(null);
}

await each({ width: 1280, height: 800, watch: '#transcript' }, async (name, engine) => {
  for (const run of runs) {
    const ref = program.reference(run.input);
    const want = ref.halvings.map((h) => {
      const bits = {};
      ['left', 'right', 'mid', 'fmid', 'width', 'half', 'fleft', 'fright', 'keptLeft',
        'keptRight', 'after'].forEach((f, k) => { bits[f] = h.bits[k]; });
      return { line: h.line, bits };
    });
    await engine.resize(1280, 800);
    await openRun(engine, run);
    await checkBytes(name, engine, run, ref);
    const m = await engine.evaluate(measureRows);
    checkFit(name, 'at 1280 pixels', m, run);
    checkCells(name, m, run, want);
    await checkDetail(name, engine, run, want);
    await checkCsv(name, engine, run, m);
    await engine.resize(1920, 1080);
    await openRun(engine, run, '&view=present');
    checkFit(name, 'in presentation mode at 1920x1080', await engine.evaluate(measureRows), run);
    // The widest run in Japanese too, whose headings are of wide characters.
    if (run.name === 'NearlyTheWholeDoubleRange') {
      await engine.resize(1280, 800);
      await openRun(engine, run, '&lang=ja');
      checkFit(name, 'in Japanese at 1280 pixels', await engine.evaluate(measureRows), run);
    }
  }
  for (const [width, lang] of [[360, 'en'], [320, 'en'], [320, 'ja']]) {
    await checkSticky(name, engine, width, lang);
  }
});
end();
