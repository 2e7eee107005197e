// web.page: the browser page in Debian's chromium alone (browsers.mjs's chromiumAlone), from
// file://, for what the other engines are not asked (the typed sessions are web.engines'): the
// first prompt before anything is typed, and a click on the terminal giving it the keyboard; the
// button that saves the program's output as a text file, byte for byte; gnuplot's plot, inlined
// as the build drew it; no script errors; at phone width (360 pixels, mobile), nothing wider than
// the screen and a session that works; without WebAssembly, a sentence in place of the terminal,
// and no section of the search; from a static web server too; the section "The search"
// (search-checks.mjs); the page within its size budget (bench/budgets.json). Every request that
// would leave the page is refused and fails the test. Writes beside the page (or to OUT_DIR) the
// search's pictures, and with --figures (bench/page, for make bench) figures.txt: the time a run
// of 2000 halvings takes, and the search's table and plot of it after the run, each the median of
// five loads, in each of which the table has its 2000 rows.
// usage: node tests/page/page.mjs [--figures] PAGE.html [OUT_DIR [PLOT.svg]]   (PLOT.svg:
// gnuplot's picture as the build drew it, plot/plot.svg beside the page where not given)
import { readFileSync, statSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { dirname, join, resolve } from 'node:path';
import { budgets } from '../../bench/budgets.mjs';
import { chromiumAlone } from './browsers.mjs';
import { checkNoneLeft, checks, commandLine, typeKeys } from './harness.mjs';
import { outcomeNamed } from './outcomes.mjs';
import { text } from './program_texts.mjs';
import { testSearch } from './search-checks.mjs';
import { ENTER, dialogue, kLeft, kRoot } from './sessions.mjs';

const { pagePath, pageUrl, outDir, flags, more } =
  commandLine('page', { flags: ['--figures'], more: 'PLOT.svg' });
const plotSvgPath = resolve(more[0] || join(dirname(pagePath), 'plot', 'plot.svg'));
const { check, end } = checks('web page');
const show = (s) => JSON.stringify(s);

const alone = await chromiumAlone();
alone.pages.add(pageUrl);
const newContext = (options = {}) =>
  alone.newContext({ viewport: { width: 1000, height: 900 }, ...options });

const transcript = "document.getElementById('transcript').textContent";
const status = "document.getElementById('status').textContent";
// The program at its first prompt, in a tab.
const firstPrompt = (tab) =>
  tab.waitFor(`${transcript} === ${show(kLeft)} && ${status} === 'running'`);
// Keys typed at the terminal (a click gives it the keyboard), to the program's end, exit status
// status; resolves with the transcript.
async function play(tab, keys, exit) {
  await tab.click('#terminal');
  await typeKeys(tab, keys);
  await tab.waitFor(`${status} === ${show(`exit status ${exit}`)}`);
  return tab.evaluate(transcript);
}

const context = await newContext();
const page = await context.newPage();
const tab = alone.tab(page);
const errors = [];
page.on('pageerror', (e) => errors.push(String(e)));

// Opening the page: the first prompt, before anything is typed; clicking the terminal gives it
// the keyboard.
await page.goto(pageUrl);
try {
  await firstPrompt(tab);
  check(true, 'the first prompt appears before anything is typed');
} catch (e) {
  check(false, 'the first prompt appears before anything is typed', e.message);
}
// The terminal has the keyboard once the prompt is drawn, with nothing clicked.
try {
  await tab.waitFor("document.getElementById('terminal').contains(document.activeElement)", 2000);
  check(true, 'the terminal has the keyboard once the first prompt is there');
} catch (e) {
  check(false, 'the terminal has the keyboard once the first prompt is there', e.message);
}
await page.click('#terminal');
check(await page.evaluate(() =>
  document.getElementById('terminal').contains(document.activeElement)),
'clicking the terminal gives it the keyboard');

// The button saves the program's bytes as they are, the last text without a newline included.
try {
  const want = dialogue(text('range_error'), 'again');
  const out = await play(tab, ['0 1 again  ', ENTER], 0);
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#save')]);
  const saved = readFileSync(await download.path()).toString('latin1');
  check(saved === want && out === want,
    'the saved text file holds the output byte for byte', `saved ${show(saved)}`);
} catch (e) {
  check(false, 'the saved text file holds the output byte for byte', e.message);
}

// The plot is gnuplot's SVG, inlined as the build drew it; its key is the expression of the plot
// command.
{
  const plotted = text('plot_command').replace(/^plot /, '').trimEnd();
  const svg = readFileSync(plotSvgPath, 'utf8');
  const plot = await page.$eval('#plot svg', (e) => ({
    desc: e.querySelector('desc') ? e.querySelector('desc').textContent : '',
    text: e.textContent,
    paths: e.querySelectorAll('path').length,
  }));
  const paths = (svg.match(/<path\b/g) || []).length;
  check(/^Produced by GNUPLOT/.test(plot.desc) && plot.paths === paths && paths > 0 &&
    plot.text.includes(plotted),
  "the plot is gnuplot's SVG of the plot command", show(plot));
}
check(errors.length === 0, 'no script errors', errors.join('; '));
await context.close();

// A session on a page of url, in a context of these options: the transcript, or the problem.
async function sessionAt(url, options, init) {
  const c = await newContext(options);
  if (init) await c.addInitScript(init);
  const p = await c.newPage();
  try {
    await p.goto(url);
    const t = alone.tab(p);
    await t.waitFor(`${transcript} === ${show(kLeft)}`);
    return { out: await play(t, ['0 5 q', ENTER], 0),
      width: await p.evaluate(() => document.documentElement.scrollWidth) };
  } finally {
    await c.close();
  }
}

// At phone width: nothing wider than the screen, and the terminal still works.
try {
  const { out, width } = await sessionAt(pageUrl, { viewport: { width: 360, height: 740 },
    isMobile: true });
  check(width <= 360 && out === dialogue(kRoot, 'q'), 'readable and usable at phone width',
    `the page is ${width} pixels wide, transcript ${show(out)}`);
} catch (e) {
  check(false, 'readable and usable at phone width', e.message);
}

// Without WebAssembly, a sentence says so instead of an empty terminal, and there is no search
// to show, nor an empty section for it.
{
  const bare = await newContext();
  await bare.addInitScript(() => { delete globalThis.WebAssembly; });
  const p = await bare.newPage();
  await p.goto(pageUrl);
  const seen = await p.evaluate(() => ({
    sentence: !document.getElementById('no-wasm').hidden,
    terminal: !document.getElementById('program').hidden,
    search: !document.getElementById('search-section').hidden,
  }));
  check(seen.sentence && !seen.terminal, 'without WebAssembly a sentence says so', show(seen));
  check(!seen.search, 'the search: without WebAssembly, its section is hidden');
  await bare.close();
}

// In an engine without Uint8Array.fromBase64 (before 2025), the program decoded the other way.
try {
  const { out } = await sessionAt(pageUrl, {}, () => { delete Uint8Array.fromBase64; });
  check(out === dialogue(kRoot, 'q'), 'without Uint8Array.fromBase64', `transcript ${show(out)}`);
} catch (e) {
  check(false, 'without Uint8Array.fromBase64', e.message);
}

// From a static web server as well (one of node's own, on this machine only).
{
  const server = createServer((req, res) => {
    res.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
    res.end(readFileSync(pagePath));
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  const url = `http://127.0.0.1:${server.address().port}/nibunhou.html`;
  alone.pages.add(url);
  try {
    const { out } = await sessionAt(url);
    check(out === dialogue(kRoot, 'q'), 'from a static web server', `transcript ${show(out)}`);
  } catch (e) {
    check(false, 'from a static web server', e.message);
  }
  server.close();
  alone.pages.delete(url);
}

// The section "The search" (search-checks.mjs).
await testSearch({ newContext, pageUrl, pagePath, pageDir: outDir, check, show });

// The figures (--figures), each the median of five loads: the time from the key that sends a run
// of 2000 halvings (nan 5 q) to the exit status it ends with; and after it, the time from the
// run's end to the search's table and plot being in the page, and to the next frame drawn (the
// page's marks).
const limit = outcomeNamed('NaNLeftEnd');
const runs = [];
const ready = [];
const drawn = [];
if (flags.has('--figures')) {
  const timing = await newContext();
  await timing.addInitScript(() => {
    document.addEventListener('keydown', (e) => {
      if (e.key === 'Enter') window.sent = performance.now();
    }, true);
    document.addEventListener('DOMContentLoaded', () => {
      const s = document.getElementById('status');
      const ended = new MutationObserver(() => {
        if (/^exit status/.test(s.textContent) && window.ran === undefined) {
          window.ran = performance.now() - window.sent;
          ended.disconnect();
        }
      });
      ended.observe(s, { childList: true, subtree: true, characterData: true });
    });
  });
  const p = await timing.newPage();
  for (let i = 0; i < 5; i++) {
    await p.goto(pageUrl);
    await p.waitForFunction(() => document.getElementById('transcript').textContent !== '');
    await p.click('#terminal');
    await p.keyboard.type(limit.input.trim().split('\n').join(' '));
    await p.keyboard.press('Enter');
    await p.waitForFunction(() => window.ran !== undefined &&
      performance.getEntriesByName('nibunhou-search-drawn').length);
    const t = await p.evaluate(() => {
      const at = (n) => performance.getEntriesByName(n).at(-1).startTime;
      return {
        ran: window.ran,
        ready: at('nibunhou-search-ready') - at('nibunhou-run-end'),
        drawn: at('nibunhou-search-drawn') - at('nibunhou-run-end'),
        rows: document.querySelectorAll('#search tbody tr').length,
      };
    });
    if (t.rows !== limit.halvings) {
      check(false, `the search: ${limit.halvings} rows in the timed runs`, `${t.rows} rows`);
    }
    runs.push(t.ran);
    ready.push(t.ready);
    drawn.push(t.drawn);
  }
  await timing.close();
}
checkNoneLeft(check, '', alone);
const size = statSync(pagePath).size;
check(size <= budgets.pageBytes, `the page is at most ${budgets.pageBytes / 1000} KB`,
  `${size} bytes`);
await alone.browser.close();

if (flags.has('--figures')) {
  const median = (xs) => [...xs].sort((a, b) => a - b)[2];
  const figures = [
    `a run of ${limit.halvings} halvings    ${median(runs).toFixed(1)} ms (nan 5 q: from Enter ` +
      `to the exit status, median of 5 loads), ${alone.label}`,
    `the search of ${limit.halvings} rows   ${median(ready).toFixed(1)} ms from the run's end to ` +
      `the table and the plot, ${median(drawn).toFixed(1)} ms to the next frame (median of 5)`,
  ].join('\n');
  writeFileSync(join(outDir, 'figures.txt'), `${figures}\n`);
  console.log(figures);
}
end();
