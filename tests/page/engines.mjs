// web.engines: the browser page in the three engines (browsers.mjs: Chromium, Firefox ESR and
// WebKitGTK, each Debian's own), from file://, with the same typed sessions in each, the table of
// sessions.mjs: the program's bytes (the element transcript) and its exit status are each case's
// first assertion, then what the terminal shows where a case says. The page is opened once, and
// the program run again for each case after the first: after the first by the keyboard alone (Tab
// from the terminal to "Run it again", Enter), after the others by a click. Every request that
// would leave the page is refused, and none may be attempted; the page must stay on file:// and
// its resource timing hold no request over the network. Each engine is started once. Writes a
// screenshot of each engine at 1280 pixels after the first session (engine-NAME.png; in Chromium
// also the whole page, screenshot.png).
//
// With --figures (bench/page, for make bench), the page's cost of loading in each engine, written
// to engines-figures.txt: in a new tab, the page's first prompt less that of xterm.js alone (a
// page that loads xterm.js, inlined as the page inlines it, and writes the first prompt to a
// terminal of it), the median of the differences of seven pairs of loads, the two loaded in turn,
// against its budget; in the same tab, the page's own time to its first prompt, median of seven,
// against its budget; and the page's size, against its budget (the budgets of
// bench/budgets.json, which are the benchmark's: past them it says "over", and the test does not
// fail for it).
//
// An engine that is not installed is reported as skipped (lines beginning with "skipped:"), or
// with CI=true as a failure; where anything failed, it is only named.
// usage: node tests/page/engines.mjs [--figures] PAGE.html [OUT_DIR]
import { readFileSync, statSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { budgets } from '../../bench/budgets.mjs';
import { blankless, commandLine, engineRun, screenRows, typeKeys } from './harness.mjs';
import { cases, kLeft } from './sessions.mjs';

const { pagePath, pageUrl, outDir, flags } = commandLine('engines', { flags: ['--figures'] });
const figuresWanted = flags.has('--figures');

// xterm.js alone, opened and written to: the page's terminal library, inlined as the page inlines
// it, a terminal of it opened, and the first prompt written to it and to the transcript.
const kAddedBudget = budgets.newTabAddedMs;
const kLoadBudget = budgets.sameTabMs;
const kSizeBudget = budgets.pageBytes;
const kPairs = 7;
const xtermUrl = pathToFileURL(join(outDir, 'compare-xterm.html')).href;
if (figuresWanted) {
  const require = createRequire(new URL('../../package.json', import.meta.url));
  const inline = (path) => readFileSync(require.resolve(path), 'utf8')
    .replace(/<\/(script)/gi, '<\\/$1').replace(/^\/\/# sourceMappingURL=.*$/gm, '');
  const write = `document.getElementById('transcript').textContent = ${JSON.stringify(kLeft)};`;
  const head = '<!DOCTYPE html>\n<html lang="en">\n<meta charset="utf-8">\n<title>compare</title>\n';
  writeFileSync(join(outDir, 'compare-xterm.html'),
    `${head}<style>${inline('@xterm/xterm/css/xterm.css')}</style>\n<div id="terminal"></div>\n` +
    `<pre id="transcript"></pre>\n<script>${inline('@xterm/xterm/lib/xterm.js')}</script>\n` +
    `<script>var term = new Terminal({ rows: 16 });\nterm.open(document.getElementById('terminal'));\n` +
    `term.write(${JSON.stringify(kLeft)});\n${write}</script>\n`);
}

const { check, each, end } = engineRun('engines');
const show = (s) => JSON.stringify(s);
const byId = (id) => `document.getElementById(${show(id)})`;

// Opens the page afresh: the first prompt, before anything is typed.
async function open(engine) {
  const opened = await engine.open(pageUrl);
  const first = await engine.text('#transcript');
  if (first !== kLeft) {
    throw new Error(`on opening, transcript ${show(first)}, expected ${show(kLeft)}`);
  }
  await engine.waitFor(`${byId('status')}.textContent === 'running'`);
  // Where the engine let the watch begin only after the first text was there (WebKit's driver
  // runs no script before the page's own), the page's own mark of the moment: runs.mjs marks
  // nibunhou-run-end as it has put a run's output in the transcript.
  if (opened.late) {
    const mark = await engine.evaluate("(performance.getEntriesByName('nibunhou-run-end')[0] " +
      '|| {}).startTime');
    if (typeof mark === 'number') return { firstText: mark, late: false };
  }
  return opened;
}

// Runs the program again from the start, as a person does: the button "Run it again", clicked,
// or with keyboard, reached with Tab from the terminal and pressed with Enter.
async function again(engine, keyboard) {
  if (keyboard) {
    await engine.click('#terminal');
    await engine.press('Tab');
    const focused = await engine.evaluate('document.activeElement.id');
    if (focused !== 'again') throw new Error(`Tab from the terminal reached ${show(focused)}`);
    await engine.press('Enter');
  } else {
    await engine.click('#again');
  }
  await engine.waitFor(`${byId('transcript')}.textContent === ${show(kLeft)} && ` +
    `${byId('status')}.textContent === 'running'`);
}

// The problems with one case, the program's bytes and its status first, on a page where the
// program is at its first prompt.
async function play(engine, c) {
  await engine.click('#terminal');
  try {
    await typeKeys(engine, c.keys);
  } catch (e) {
    return [e.message];
  }
  let ended = true;
  try {
    await engine.waitFor(`/^exit status/.test(${byId('status')}.textContent)`);
  } catch {
    ended = false;
  }
  const problems = [];
  const out = await engine.text('#transcript');
  if (out !== c.output) problems.push(`transcript ${show(out)}, expected ${show(c.output)}`);
  if (c.screen) {
    // The terminal draws what it is written at its next frame.
    const want = blankless(c.screen);
    try {
      await engine.waitFor(`(${blankless})(${screenRows}) === ${show(want)}`, 1000);
    } catch {
      problems.push(`terminal ${show(blankless(await engine.evaluate(screenRows)))}, expected ` +
        `${show(want)}`);
    }
  }
  const status = await engine.text('#status');
  if (status !== `exit status ${c.status}`) {
    problems.push(`status ${show(status)}${ended ? '' : ' after 5 s'}, expected ` +
      `${show(`exit status ${c.status}`)}`);
  }
  // Nothing left the page: it is the file, and it fetched nothing over the network.
  const where = await engine.evaluate('location.href');
  if (where !== pageUrl) problems.push(`the page went to ${where}`);
  const fetched = await engine.evaluate("performance.getEntriesByType('resource')" +
    '.map((e) => e.name).filter((n) => !/^(file|data|blob):/.test(n))');
  if (fetched.length) problems.push(`the page fetched ${fetched.join(', ')}`);
  return problems;
}

const figures = [];
const f = (x) => x.toFixed(0);
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const verdict = (x, budget) => `${x <= budget ? 'within' : 'over'} ${budget}`;

// A load of url in a new tab (or, with sameTab, in the tab there is), to its first text; a load
// whose first text was there before it could be looked at is made again (three times at most).
async function load(engine, url, sameTab) {
  let seen;
  for (let tries = 0; tries < 3 && !(seen && !seen.late); tries++) {
    if (!sameTab) await engine.newTab();
    seen = url === pageUrl ? await open(engine) : await engine.open(url);
  }
  return seen;
}

// The page's cost of loading (--figures): kPairs times, the page in a new tab, again in the same
// tab, and xterm.js alone in a new tab.
async function measure(name, engine) {
  const loads = { page: [], xterm: [], again: [] };
  for (let i = 0; i < kPairs; i++) {
    // (again: in the tab that the load before it opened the page in)
    for (const [kind, url, sameTab] of [['page', pageUrl, false], ['again', pageUrl, true],
      ['xterm', xtermUrl, false]]) {
      loads[kind].push(await load(engine, url, sameTab));
    }
  }
  const ms = (kind) => loads[kind].map((l) => l.firstText);
  const added = median(ms('page').map((t, i) => t - ms('xterm')[i]));
  const again = median(ms('again'));
  const late = Object.values(loads).flat().filter((l) => l.late).length;
  const pad = ''.padEnd(9);
  figures.push(`${name.padEnd(9)} ${engine.label}`);
  figures.push(`${pad} new tab:  first prompt ${f(added)} ms after xterm.js alone's (median of ` +
    `${kPairs} pairs, loaded in turn; the page ${f(median(ms('page')))} ms, xterm.js alone ` +
    `${f(median(ms('xterm')))} ms), ${verdict(added, kAddedBudget)} ms`);
  figures.push(`${pad} same tab: first prompt ${f(again)} ms (median of ${kPairs}, ` +
    `${f(Math.min(...ms('again')))}-${f(Math.max(...ms('again')))} ms), ` +
    `${verdict(again, kLoadBudget)} ms` +
    `${late ? `; ${late} of the ${3 * kPairs} loads seen only once the text was there, after ` +
      'three tries: their times are upper bounds' : ''}`);
}

await each({ width: 1280, height: 900, watch: '#transcript' }, async (name, engine) => {
  // The page is opened once, and the program run again for each case after it; a case that
  // fails leaves the next one a page opened afresh.
  let fresh = true;
  for (const [i, c] of cases.entries()) {
    try {
      if (fresh) {
        await open(engine);
      } else if (i === 1) {
        try {
          await again(engine, true);
          check(true, `${name}: Tab from the terminal, then Enter, runs the program again`);
        } catch (e) {
          check(false, `${name}: Tab from the terminal, then Enter, runs the program again`,
            e.message);
          await open(engine);
        }
      } else {
        await again(engine, false);
      }
      const problems = await play(engine, c);
      check(problems.length === 0, `${name}: ${c.name}`, problems.join('\n  '));
      fresh = problems.length > 0;
    } catch (e) {
      check(false, `${name}: ${c.name}`, e.message);
      fresh = true;
    }
    if (i === 0) {
      await engine.screenshot(join(outDir, `engine-${name}.png`));
      if (name === 'chromium') {
        await engine.page.screenshot({ path: join(outDir, 'screenshot.png'), fullPage: true });
      }
    }
  }
  if (!figuresWanted) return;
  try {
    await measure(name, engine);
  } catch (e) {
    check(false, `${name}: the page and xterm.js alone open to their first prompt`, e.message);
    figures.push(`${name.padEnd(9)} not measured: a load failed`);
  }
}, (name, why) => {
  figures.push(`${name.padEnd(9)} not measured: ${why}`);
});

if (figuresWanted) {
  const size = statSync(pagePath).size;
  figures.push(`page size ${size} bytes (${(size / 1000).toFixed(1)} kB), ` +
    `${verdict(size / 1000, kSizeBudget / 1000)} kB`);
  writeFileSync(join(outDir, 'engines-figures.txt'), `${figures.join('\n')}\n`);
  console.log(figures.join('\n'));
}
end();
