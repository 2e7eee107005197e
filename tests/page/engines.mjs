// The browser page in the three engines (web/engines.mjs: Chromium, Firefox ESR and WebKitGTK,
// each Debian's own), from file://, with the same typed sessions in each: the program's bytes
// (the element transcript) and its exit status are each case's first assertion, then what the
// terminal shows where a case says. The sessions are the table of web/typed-sessions.mjs. Every
// request that would leave the page is refused, and none may be attempted; the page must stay on
// file:// and its resource timing hold no request over the network. Each engine is started
// once. Writes a screenshot of each engine at 1280 pixels (engine-NAME.png), and, with --figures,
// engines-figures.txt: for each engine, the median of five loads from opening the page in a new
// tab to the program's first prompt, of five more in the same tab, and of two pages to compare
// it with (below).
//
// An engine that is not installed is reported as skipped (lines beginning with "skipped:"), or
// with CI=true as a failure; where anything failed, it is only named.
// usage: node tests/page/engines.mjs [--figures] PAGE.html [OUT_DIR]   (the programs: see
// web/engines.mjs)
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { engineRun } from './harness.mjs';
import { cases, kLeft } from './sessions.mjs';

if (!process.argv.slice(2).some((a) => a !== '--figures')) {
  console.error('usage: node tests/page/engines.mjs [--figures] PAGE.html [OUT_DIR]');
  process.exit(2);
}
// With --figures (make bench), each engine's time from opening the page to the first prompt too.
const figuresWanted = process.argv.includes('--figures');
const [pageArg, outArg] = process.argv.slice(2).filter((a) => a !== '--figures');
const pagePath = resolve(pageArg);
const outDir = resolve(outArg || dirname(pagePath));
mkdirSync(outDir, { recursive: true });
const pageUrl = pathToFileURL(pagePath).href;

// Pasted as a person pastes: the browser's paste event on the terminal, with the text. Firefox
// gives a paste event made by a script a clipboard of its own, filled from its own two members,
// dataType and data, in place of clipboardData; the others ignore them.
const paste = (t) => `(() => {
  const data = new DataTransfer();
  data.setData('text/plain', ${JSON.stringify(t)});
  document.activeElement.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data,
    dataType: 'text/plain', data: ${JSON.stringify(t)}, bubbles: true, cancelable: true }));
  return true;
})()`;

// The terminal's screen, row by row, without the blank rows and columns after the text.
function blankless(t) {
  return t.split('\n').map((row) => row.replace(/ +$/, '')).join('\n').replace(/\n+$/, '');
}
const screen = "[...document.querySelectorAll('.xterm-rows > div')]" +
  ".map((r) => r.textContent.replace(/\\u00a0/g, ' ')).join('\\n')";

// What make bench sets each engine's figure beside, opened in a new tab as the page is: a page
// that writes the first prompt at once (the engine's own cost of opening a file), and one that
// loads xterm.js alone, inlined as the page inlines it, and writes the prompt to a terminal of it
// (that and the terminal library's start). The page's first prompt is to come within
// kLoadBudget ms of its opening.
const kLoadBudget = 150;
const comparisons = [
  { key: 'empty', name: 'a page that writes the prompt at once' },
  { key: 'xterm', name: 'xterm.js alone, opened and written to' },
];
const comparisonUrl = (key) => pathToFileURL(join(outDir, `compare-${key}.html`)).href;
if (figuresWanted) {
  const require = createRequire(fileURLToPath(new URL('../../package.json', import.meta.url)));
  const inline = (path) => readFileSync(require.resolve(path), 'utf8')
    .replace(/<\/(script)/gi, '<\\/$1').replace(/^\/\/# sourceMappingURL=.*$/gm, '');
  const write = `document.getElementById('transcript').textContent = ${JSON.stringify(kLeft)};`;
  const head = '<!DOCTYPE html>\n<html lang="en">\n<meta charset="utf-8">\n<title>compare</title>\n';
  writeFileSync(join(outDir, 'compare-empty.html'),
    `${head}<pre id="transcript"></pre>\n<script>${write}</script>\n`);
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
  // runs no script before the page's own), the page's own mark of the moment: terminal.js marks
  // nibunhou-run-end as it has put a run's output in the transcript.
  if (opened.late) {
    const mark = await engine.evaluate("(performance.getEntriesByName('nibunhou-run-end')[0] " +
      '|| {}).startTime');
    if (typeof mark === 'number') return { firstText: mark, late: false };
  }
  return opened;
}

// Runs the program again from the start, as a person does: the button "Run it again".
async function again(engine) {
  await engine.click('#again');
  await engine.waitFor(`${byId('transcript')}.textContent === ${show(kLeft)} && ` +
    `${byId('status')}.textContent === 'running'`);
}

// The problems with one case, the program's bytes and its status first. The page is opened
// afresh for it, or, where `fresh` is false, the program run again on the page the last case left.
async function play(engine, c, fresh) {
  if (fresh) await open(engine);
  else await again(engine);
  await engine.click('#terminal');
  for (const k of c.keys) {
    if (typeof k === 'string') {
      await engine.type(k);
    } else if (k.press) {
      await engine.press(k.press);
    } else if (k.paste) {
      await engine.evaluate(paste(k.paste));
    } else {
      try {
        await engine.waitFor(`${byId('transcript')}.textContent === ${show(k.output)}`);
      } catch {
        return [`before the next line, transcript ${show(await engine.text('#transcript'))}, ` +
          `expected ${show(k.output)}`];
      }
    }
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
    let seen = '';
    for (let i = 0; i < 20 && (seen = blankless(await engine.evaluate(screen))) !== want; i++) {
      await new Promise((done) => setTimeout(done, 25));
    }
    if (seen !== want) problems.push(`terminal ${show(seen)}, expected ${show(want)}`);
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
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
await each({ width: 1280, height: 900, watch: '#transcript' }, async (name, engine) => {
  // The page is opened once, and the program run again for each case after it; a case that
  // fails leaves the next one a page opened afresh.
  let fresh = true;
  for (const [i, c] of cases.entries()) {
    try {
      const problems = await play(engine, c, fresh);
      check(problems.length === 0, `${name}: ${c.name}`, problems.join('\n  '));
      fresh = problems.length > 0;
    } catch (e) {
      check(false, `${name}: ${c.name}`, e.message);
      fresh = true;
    }
    if (i === 0) await engine.screenshot(join(outDir, `engine-${name}.png`));
  }
  if (!figuresWanted) {
    figures.push(`${name.padEnd(9)} open to first prompt  not measured (--figures measures it)`);
  }

  // From opening the page to the first prompt (the page's own first text), five times in a
  // new tab each, as the page is opened, and five times again in the same tab; and, beside
  // it, the two pages of comparison in a new tab, five times each, the loads taken in turn so
  // that the machine's pace is the same for all.
  const loads = { tab: [], again: [], ...Object.fromEntries(comparisons.map((c) => [c.key, []])) };
  const kinds = ['tab', 'again', ...comparisons.map((c) => c.key)];
  for (let i = 0; figuresWanted && i < 5; i++) {
    for (const kind of kinds) {
      const url = kind === 'tab' || kind === 'again' ? pageUrl : comparisonUrl(kind);
      try {
        // A load whose first text was there before it could be looked at is made again.
        let load;
        for (let tries = 0; tries < 3 && !(load && !load.late); tries++) {
          // (again: in the tab that the load before it opened the page in)
          if (kind !== 'again') await engine.newTab();
          load = url === pageUrl ? await open(engine) : await engine.open(url);
        }
        loads[kind].push(load);
      } catch (e) {
        const where = kind === 'tab' ? 'in a new tab' : kind === 'again' ?
          'again in the same tab' : `the ${kind} page, in a new tab`;
        check(false, `${name}: the page opens to its first prompt (${where}, load ${i + 1} of 5)`,
          e.message);
      }
    }
  }
  if (!figuresWanted) {
    // Measured by make bench alone.
  } else if (kinds.every((k) => loads[k].length === 5)) {
    const ms = loads.tab.map((l) => l.firstText);
    const again = loads.again.map((l) => l.firstText);
    const late = kinds.flatMap((k) => loads[k]).filter((l) => l.late).length;
    const f = (x) => x.toFixed(0);
    const at = (kind) => median(loads[kind].map((l) => l.firstText));
    const verdict = (x) => (x <= kLoadBudget ? 'within' : 'over');
    figures.push(`${name.padEnd(9)} open to first prompt  ${f(median(ms))} ms (median of 5 ` +
      `loads in a new tab, ${f(Math.min(...ms))}-${f(Math.max(...ms))} ms; ` +
      `${f(median(again))} ms again in the same tab), ${engine.label}` +
      `${late ? `; ${late} of ${5 * kinds.length} seen only once there (three times), so at ` +
        'most' : ''}`);
    figures.push(`${''.padEnd(9)}   ${verdict(median(ms))} ${kLoadBudget} ms in a new tab, ` +
      `${verdict(median(again))} it in the same tab; in a new tab, ` +
      comparisons.map((c) => `${c.name} ${f(at(c.key))} ms`).join(', '));
  } else {
    figures.push(`${name.padEnd(9)} open to first prompt  not measured: a load failed`);
  }
}, (name, why) => {
  figures.push(`${name.padEnd(9)} open to first prompt  not measured: ${why}`);
});

writeFileSync(join(outDir, 'engines-figures.txt'), `${figures.join('\n')}\n`);
console.log(figures.join('\n'));
end();
