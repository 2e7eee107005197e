// The checks of the page's section "The search", which web.page (page.mjs) runs in Chromium:
// after sessions typed at the terminal, runs of the outcome table (outcomes.mjs) and two runs that
// halve nothing, the table #search holds every halving the run made, as many as the table says,
// and each row's exact doubles are those of the x87 unit's build of the same dialogue and observer
// (the native program NIBUNHOU_OBSERVED_BIN names; without one, the page's own module under
// node), its cells those doubles rounded to the digits they show; the table is full when the status says that the run has ended, and says why the
// search stopped; the step control moves through the halvings by click and by keyboard; the plot
// marks the interval's ends and its midpoint at the first and the last step, and every value of f
// it draws is the program's own (against the native polynomial NIBUNHOU_VALUES_BIN names, or the
// module's); at phone width nothing is wider than the screen, the plot's labels are 11 px or more
// and gnuplot's picture scrolls sideways at its own size. Writes search.png, search-phone.png and
// search-step.png beside the page.
import { join } from 'node:path';
import { outcomeNamed } from './outcomes.mjs';
import {
  bitsOf, comparedProgram, doubleOf, hexFloatBits, isNanBits, roundsBits,
} from './program.mjs';

export async function testSearch({ newContext, pageUrl, pagePath, pageDir, check, show }) {
  // The halvings of a run on `input`, and f at each of xs: the x87 unit's, or the module's.
  const program = comparedProgram(pagePath);
  const reference = (input) => program.reference(input).halvings;
  const fOf = program.fOfEach;
  console.log(`# the search: ${program.source}`);

  const context = await newContext();
  await context.addInitScript(() => {
    // The number of rows at the moment the status says that the run has ended.
    new MutationObserver(() => {
      const s = document.getElementById('status');
      const t = document.getElementById('search');
      if (s && t && /^exit status/.test(s.textContent) && window.rowsAtStatus === undefined) {
        window.rowsAtStatus = t.querySelectorAll('tbody tr').length;
      }
    }).observe(document, { childList: true, subtree: true, characterData: true });
  });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));

  async function session(keys) {
    await page.goto(pageUrl);
    await page.waitForFunction(() => document.getElementById('transcript').textContent !== '');
    await page.click('#terminal');
    for (const k of keys) {
      if (k === '\n') await page.keyboard.press('Enter');
      else await page.keyboard.type(k);
    }
    await page.waitForFunction(() => /^exit status/.test(document.getElementById('status')
      .textContent), null, { timeout: 10000 });
  }

  const tableOf = () => page.$eval('#search', (t) => ({
    rows: Array.from(t.querySelectorAll('tbody tr')).map((r) => ({
      data: {
        left: r.dataset.left, right: r.dataset.right, mid: r.dataset.mid, fmid: r.dataset.fmid,
        width: r.dataset.width,
      },
      cells: Array.from(r.cells).map((c) => c.textContent),
      current: r.classList.contains('current') && r.getAttribute('aria-current') === 'step',
    })),
    stop: document.getElementById('search-reason').textContent,
    rowsAtStatus: window.rowsAtStatus,
    visible: !document.getElementById('search-view').hidden,
  }));

  // The rows against the reference halvings: the %a of each value, and each cell's decimal
  // digits the same double rounded to the digits they show.
  function compareRows(table, want) {
    const problems = [];
    if (table.rows.length !== want.length) {
      problems.push(`${table.rows.length} rows, expected ${want.length}`);
    }
    if (table.rowsAtStatus !== want.length) {
      problems.push(`${table.rowsAtStatus} rows when the status said the run had ended`);
    }
    for (let i = 0; i < Math.min(table.rows.length, want.length) && problems.length < 5; i++) {
      const row = table.rows[i];
      const w = want[i];
      ['left', 'right', 'mid', 'fmid', 'width'].forEach((name, k) => {
        const bits = hexFloatBits(row.data[name]);
        const want = isNanBits(w.bits[k]) ? w.bits[k] & 0x8000000000000000n | 0x7ff8000000000000n
          : w.bits[k];
        if (bits !== want) {
          problems.push(`row ${i + 1}: data-${name} ${row.data[name]}, expected the bits of ` +
            `${w.line.split(' ')[k]}`);
        }
      });
      const [number, left, right, fleft, fright, mid, fmid, , after] = row.cells;
      if (number !== String(i + 1)) problems.push(`row ${i + 1} is numbered ${number}`);
      [[left, 0], [right, 1], [mid, 2], [fmid, 3], [fleft, 6], [fright, 7]].forEach(([text, k]) => {
        if (!roundsBits(text, w.bits[k])) {
          problems.push(`row ${i + 1}: cell ${show(text)}, ${w.line}`);
        }
      });
      // The width after the halving: the next one's width, and the last, the one that ended it.
      if (!roundsBits(after, w.bits[10]) || (want[i + 1] && w.bits[10] !== want[i + 1].bits[4])) {
        problems.push(`row ${i + 1}: width after ${show(after)}, ${w.line}`);
      }
    }
    return problems;
  }

  const plotOf = () => page.$eval('#search-zoom', (svg) => {
    const frame = svg.querySelector('.frame');
    const marks = {};
    svg.querySelectorAll('.mark').forEach((g) => {
      marks[g.dataset.mark] = { x: g.dataset.x, placed: g.dataset.placed, px: Number(g.dataset.px) };
    });
    const count = (c) => Number((svg.querySelector(`.${c}`) || { dataset: { count: 0 } })
      .dataset.count);
    return {
      step: Number(svg.dataset.step),
      left: Number(frame.getAttribute('x')),
      right: Number(frame.getAttribute('x')) + Number(frame.getAttribute('width')),
      marks,
      samples: svg.dataset.samples || '',
      curve: svg.querySelector('.curve') !== null,
      infPos: count('in-pos'), infNeg: count('in-neg'), nan: count('in-nan'),
      fonts: Array.from(svg.querySelectorAll('text')).map((t) =>
        parseFloat(getComputedStyle(t).fontSize)),
    };
  });

  // The marks of the plot at the step shown: the ends and the midpoint of that row, where they
  // belong; every sample of f the program's own.
  async function comparePlot(want, step) {
    const p = await plotOf();
    const w = want[step];
    const problems = [];
    if (p.step !== step + 1) problems.push(`the plot shows step ${p.step}, not ${step + 1}`);
    for (const [name, k] of [['left', 0], ['right', 1], ['mid', 2]]) {
      if (!p.marks[name] || (isNanBits(w.bits[k]) ? p.marks[name].x !== 'nan' &&
        p.marks[name].x !== '-nan' : hexFloatBits(p.marks[name].x) !== w.bits[k])) {
        problems.push(`mark ${name} ${show(p.marks[name])}, expected x of ${w.line}`);
      }
    }
    if (Math.min(...p.fonts) < 11) problems.push(`a label of ${Math.min(...p.fonts)} px`);
    const finite = [0, 1].every((k) => Number.isFinite(doubleOf(w.bits[k])));
    if (finite && problems.length === 0) {
      const [lo, hi] = doubleOf(w.bits[0]) < doubleOf(w.bits[1]) ? ['left', 'right']
        : ['right', 'left'];
      const near = (a, b) => Math.abs(a - b) <= 0.6;
      if (!near(p.marks[lo].px, p.left) || !near(p.marks[hi].px, p.right) ||
        !(p.marks.mid.px > p.left && p.marks.mid.px < p.right) ||
        Object.values(p.marks).some((m) => m.placed !== 'yes')) {
        problems.push(`marks ${show(p.marks)} on a plot from ${p.left} to ${p.right}`);
      }
      const samples = p.samples.split(';').map((s) => s.split(' ').map(Number));
      const xs = samples.map((s) => s[0]);
      if (xs[0] !== Math.min(doubleOf(w.bits[0]), doubleOf(w.bits[1])) ||
        xs[xs.length - 1] !== Math.max(doubleOf(w.bits[0]), doubleOf(w.bits[1]))) {
        problems.push(`samples from ${xs[0]} to ${xs[xs.length - 1]}`);
      }
      const theirs = fOf(xs);
      samples.forEach(([x, fx], k) => {
        const same = Number.isNaN(theirs[k]) ? Number.isNaN(fx) : bitsOf(fx) === bitsOf(theirs[k]);
        if (!same && problems.length < 5) {
          problems.push(`f(${x}) is drawn as ${fx}, the program's is ${theirs[k]}`);
        }
      });
      if (!p.curve && samples.some(([, fx]) => Number.isFinite(fx))) problems.push('no curve');
    } else if (!finite && Object.values(p.marks).some((m) => m.placed !== 'no')) {
      problems.push(`marks placed on an interval with a non-finite end: ${w.line}`);
    }
    return { problems, plot: p };
  }

  const stepShown = () => page.$eval('#search', (t) =>
    Array.from(t.querySelectorAll('tbody tr')).findIndex((r) => r.classList.contains('current')));

  // Sessions: each typed, then its rows, the reason the search stopped, and the plot at the first
  // and the last step. A run of the outcome table is typed line by line, or on one line; its
  // halvings are as many as the table says.
  const typed = (run, oneLine) => (oneLine ? [run.input.trim().split('\n').join(' '), '\n']
    : run.input.trim().split('\n').flatMap((line) => [line, '\n']));
  const ofRun = (name, oneLine, what, stop) => {
    const run = outcomeNamed(name);
    return { name: `${what} (${run.name}, ${run.halvings} halvings)`, keys: typed(run, oneLine),
      input: run.input, halvings: run.halvings, stop: stop(run) };
  };
  const typical = outcomeNamed('Typical');
  const sessions = [
    ofRun('Typical', false, '0 and 5 typed line by line', (r) => new RegExp(`^${r.halvings} ` +
      `halvings \\(.*printed as ${r.value},.*below 10\u207b\u2076`)),
    ofRun('MinusToPlus1e100', true, '-1e100 and 1e100, where f is -inf and +inf',
      (r) => new RegExp(`^${r.halvings} halvings \\(.*printed as ${r.value},`)),
    ofRun('NearlyTheWholeDoubleRange', false,
      '-1.7e308 and 1.7e308, a width beyond the double range',
      (r) => new RegExp(`^${r.halvings} halvings \\(`)),
    ofRun('NaNLeftEnd', true, 'a NaN end, to the limit',
      (r) => new RegExp(`^${r.halvings} halvings, the program\u2019s limit`)),
    ofRun('SameSignAtBothEnds', true, 'the same sign at both ends',
      () => /^Nothing was halved: f\(0\) = .*, the same sign at both ends/),
    { name: 'an end that is not a number: no halving', keys: ['abc', '\n'], input: 'abc\n',
      halvings: 0, stop: /^Nothing was halved: the program could not read \u201cabc\u201d/ },
  ];
  for (const s of sessions) {
    const name = `the search, ${s.name}`;
    try {
      await session(s.keys);
      const want = reference(s.input);
      const table = await tableOf();
      const problems = compareRows(table, want);
      if (want.length !== s.halvings) {
        problems.push(`the reference made ${want.length} halvings, the outcome table says ` +
          `${s.halvings}`);
      }
      if (!s.stop.test(table.stop)) problems.push(`the table says ${show(table.stop)}`);
      if (!table.visible) problems.push('the section is hidden');
      if (want.length > 0 && problems.length === 0) {
        if (!table.rows[0].current) problems.push('the first row is not the one shown');
        problems.push(...(await comparePlot(want, 0)).problems.map((p) => `first step: ${p}`));
        await page.click('#step-last');
        const shown = await stepShown();
        if (shown !== want.length - 1) problems.push(`Last shows row ${shown + 1}`);
        problems.push(...(await comparePlot(want, want.length - 1)).problems
          .map((p) => `last step: ${p}`));
      }
      if (s === sessions[1] && problems.length === 0) {
        // Most of the first interval is where f is -inf or +inf, which the plot shows as such.
        await page.click('#step-first');
        const p = await plotOf();
        if (!(p.infPos > 0 && p.infNeg > 0 && p.nan === 0)) {
          problems.push(`first step: +inf at ${p.infPos} points, -inf at ${p.infNeg}, NaN at ` +
            `${p.nan}`);
        }
      }
      check(problems.length === 0, name, problems.join('\n  '));
    } catch (e) {
      check(false, name, e.message);
    }
  }

  // The step control on the halvings of 0 and 5: by click (the four buttons, a row) and by
  // keyboard (on the table, and on the slider, which has the arrow keys itself).
  const last = typical.halvings - 1;
  try {
    await session(typed(typical, true));
    const problems = [];
    const expect = async (what, want) => {
      const shown = await stepShown();
      const plotStep = (await plotOf()).step;
      const slider = await page.$eval('#step-slider', (e) => Number(e.value));
      const label = await page.$eval('#step-label', (e) => e.textContent);
      if (shown !== want || plotStep !== want + 1 || slider !== want + 1 ||
        label !== `halving ${want + 1} of ${typical.halvings}`) {
        problems.push(`${what}: row ${shown + 1}, plot ${plotStep}, slider ${slider}, ` +
          `${show(label)}; expected ${want + 1}`);
      }
    };
    await expect('at the start', 0);
    await page.click('#step-next');
    await page.click('#step-next');
    await expect('Next twice', 2);
    await page.click('#step-prev');
    await expect('Previous', 1);
    await page.click('#step-last');
    await expect('Last', last);
    await page.click('#step-first');
    await expect('First', 0);
    await page.click('#search tbody tr:nth-child(7) td');
    await expect('a click on row 7', 6);
    await page.focus('#search-scroll');
    await page.keyboard.press('ArrowRight');
    await expect('the right arrow', 7);
    await page.keyboard.press('ArrowLeft');
    await page.keyboard.press('ArrowLeft');
    await expect('the left arrow twice', 5);
    await page.keyboard.press('PageDown');
    await expect('Page Down', 15);
    await page.keyboard.press('End');
    await expect('End', last);
    await page.keyboard.press('ArrowRight');
    await expect('the right arrow at the last', last);
    await page.keyboard.press('Home');
    await expect('Home', 0);
    await page.focus('#step-slider');
    await page.keyboard.press('ArrowRight');
    await page.keyboard.press('ArrowRight');
    await expect('the slider, the right arrow twice', 2);
    await page.keyboard.press('End');
    await expect('the slider, End', last);
    // (aria-disabled, not disabled: a button that cannot act keeps its place for the keyboard)
    const disabled = await page.$$eval('#steps button', (b) => b.map((e) => e.disabled ? 'disabled'
      : e.getAttribute('aria-disabled') === 'true'));
    if (disabled.join() !== 'false,false,false,true,true') {
      problems.push(`at the last step, buttons aria-disabled: ${disabled}`);
    }
    // The buttons from the keyboard: Enter and Space on a focused button.
    await page.focus('#step-prev');
    await page.keyboard.press('Enter');
    await page.keyboard.press(' ');
    await expect('Enter and Space on Previous', last - 2);
    await page.screenshot({ path: join(pageDir, 'search-step.png') });
    check(problems.length === 0, 'the search: the step control by click and by keyboard',
      problems.join('\n  '));
  } catch (e) {
    check(false, 'the search: the step control by click and by keyboard', e.message);
  }
  check(errors.length === 0, 'the search: no script errors', errors.join('; '));
  await context.close();

  // The section's pictures for the README, at 1280 and at 360 pixels, and the width at 360.
  for (const [width, file] of [[1280, 'search.png'], [360, 'search-phone.png']]) {
    const shot = await newContext({ viewport: { width, height: 900 }, isMobile: width < 500 });
    const p = await shot.newPage();
    try {
      await p.goto(pageUrl);
      await p.waitForFunction(() => document.getElementById('transcript').textContent !== '');
      await p.click('#terminal');
      await p.keyboard.type('0 5 q');
      await p.keyboard.press('Enter');
      await p.waitForFunction(() => document.getElementById('search-zoom').firstChild);
      await p.click('#step-next');
      await p.click('#step-next');
      await p.$eval('#search-scroll', (e) => { e.scrollTop = 0; });
      await (await p.$('#search-section')).screenshot({ path: join(pageDir, file) });
      const wide = await p.evaluate(() => document.documentElement.scrollWidth);
      // Found and read in one go: the plot may be drawn again in between two calls (the
      // screenshot's scrolling), which leaves the elements that the first found out of the page.
      const fonts = await p.evaluate(() => [...document.querySelectorAll(
        '#search-overview text, #search-zoom text')]
        .map((e) => parseFloat(getComputedStyle(e).fontSize)));
      if (width === 360) {
        check(wide <= 360 && Math.min(...fonts) >= 11,
          'the search at phone width: nothing wider than the screen, labels of 11 px or more',
          `the page is ${wide} pixels wide, labels of ${Math.min(...fonts)} px`);
        // gnuplot's picture keeps its own size, in a box that scrolls.
        const gnuplot = await p.$eval('#plot svg', (e) => ({
          width: e.getBoundingClientRect().width,
          scrolls: e.parentElement.scrollWidth > e.parentElement.clientWidth,
        }));
        check(gnuplot.width >= 720 && gnuplot.scrolls,
          "gnuplot's picture at its own size at phone width, scrolling sideways", show(gnuplot));
      }
    } catch (e) {
      check(false, `the search at ${width} pixels`, e.message);
    }
    await shot.close();
  }
}
