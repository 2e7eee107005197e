// The browser page in a real browser: Debian's chromium, headless, driven by playwright-core
// (from the lockfile; no browser is downloaded). The page is opened from file://, every request
// that would leave it is refused, and keys are typed as a person types them. The typed sessions
// of web/typed-sessions.mjs run in every engine (web/engines-test.mjs); this test takes the
// first of them, then what Chromium alone is asked here: running again by keyboard, the saved
// file, the plot, the search (web/test-search.mjs), phone width, no WebAssembly, a static web
// server. Writes a screenshot and the page's figures (its size, and the time from opening it to
// the first prompt) beside the page.
// usage: node tests/page/page.mjs PAGE.html [OUT_DIR [PLOT.svg]]   (chromium from NIBUNHOU_CHROMIUM,
// or on PATH)
import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { dirname, join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { checks, chromiumAlone } from './harness.mjs';
import { text } from './program_texts.mjs';
import { testSearch } from './search-checks.mjs';
import { ENTER, cases, dialogue, kLeft, kRoot } from './sessions.mjs';

const pagePath = resolve(process.argv[2] || '');
if (!process.argv[2]) {
  console.error('usage: node tests/page/page.mjs PAGE.html [OUT_DIR [PLOT.svg]]');
  process.exit(2);
}
// The screenshot and the figures go to OUT_DIR where given, else beside the page; PLOT.svg is
// gnuplot's picture as the build drew it (plot/plot.svg beside the page where not given).
const outDir = resolve(process.argv[3] || dirname(pagePath));
const plotSvgPath = resolve(process.argv[4] || join(dirname(pagePath), 'plot', 'plot.svg'));
mkdirSync(outDir, { recursive: true });
const pageUrl = pathToFileURL(pagePath).href;
const { check, end } = checks('web page');
const show = (s) => JSON.stringify(s);

const { browser, executablePath } = await chromiumAlone();

// Every request is refused but the page's own (and the blob: URL of a saved file, which stays
// in the browser); any that was attempted fails the test.
const attempted = [];
const allowed = new Set([pageUrl]);
const stays = (url) => allowed.has(url) || url.startsWith('blob:') || url.startsWith('data:');
async function newContext(options = {}) {
  const context = await browser.newContext({ viewport: { width: 1000, height: 900 }, ...options });
  await context.route('**/*', (route) => {
    const url = route.request().url();
    if (stays(url)) return route.continue();
    attempted.push(url);
    return route.abort('blockedbyclient');
  });
  context.on('request', (request) => { if (!stays(request.url())) attempted.push(request.url()); });
  context.on('websocket', (ws) => attempted.push(ws.url()));
  return context;
}

const transcript = (page) => page.$eval('#transcript', (e) => e.textContent);
const statusText = (page) => page.$eval('#status', (e) => e.textContent);
// The terminal's screen, row by row, without the blank rows and columns after the text.
const screen = (page) => page.$$eval('.xterm-rows > div', (rows) =>
  rows.map((r) => r.textContent.replace(/\u00a0/g, ' ')).join('\n')).then(blankless);
function blankless(text) {
  return text.split('\n').map((row) => row.replace(/ +$/, '')).join('\n').replace(/\n+$/, '');
}

async function waitFor(page, what, read, want) {
  try {
    await page.waitForFunction(([expression, value]) => {
      // eslint-disable-next-line no-new-func
      return new Function(`return ${expression}`)() === value;
    }, [read, want], { timeout: 5000 });
  } catch (e) {
    throw new Error(`${what}: waited for ${show(want)}`);
  }
}
const transcriptIs = (page, want) =>
  waitFor(page, 'transcript', "document.getElementById('transcript').textContent", want);
const statusIs = (page, want) =>
  waitFor(page, 'status', "document.getElementById('status').textContent", want);

// Pasted as a person pastes: the browser's paste event on the terminal, with the text.
async function paste(page, text) {
  await page.evaluate((t) => {
    const data = new DataTransfer();
    data.setData('text/plain', t);
    document.activeElement.dispatchEvent(
      new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
  }, text);
}

async function play(page, c) {
  for (const k of c.keys) {
    if (typeof k === 'string') await page.keyboard.type(k);
    else if (k.press) await page.keyboard.press(k.press);
    else if (k.paste) await paste(page, k.paste);
    else await transcriptIs(page, k.output);
  }
  await statusIs(page, `exit status ${c.status}`);
}

const context = await newContext();
const page = await context.newPage();
const errors = [];
page.on('pageerror', (e) => errors.push(String(e)));

// Opening the page: the first prompt, before anything is typed; clicking the terminal gives it
// the keyboard.
await page.goto(pageUrl);
try {
  await transcriptIs(page, kLeft);
  await statusIs(page, 'running');
  check(true, 'the first prompt appears before anything is typed');
} catch (e) {
  check(false, 'the first prompt appears before anything is typed', e.message);
}
await page.click('#terminal');
check(await page.evaluate(() =>
  document.getElementById('terminal').contains(document.activeElement)),
'clicking the terminal gives it the keyboard');

// The typed sessions run in every engine, Chromium among them (web/engines-test.mjs, the test
// web.engines). Here the first of them gives the screenshot, and then the keyboard alone runs the
// program again: Tab from the terminal to the button, Enter.
let fresh = false;
{
  const c = cases[0];
  try {
    await play(page, c);
    const out = await transcript(page);
    // The terminal draws what it is written at its next frame.
    await page.waitForTimeout(100);
    const s = await screen(page);
    const problems = [];
    if (out !== c.output) problems.push(`transcript ${show(out)}, expected ${show(c.output)}`);
    if (s !== blankless(c.screen)) problems.push(`terminal ${show(s)}`);
    check(problems.length === 0, c.name, problems.join('\n  '));
  } catch (e) {
    check(false, c.name, e.message);
  }
  await page.screenshot({ path: join(outDir, 'screenshot.png'), fullPage: true });
  try {
    await page.keyboard.press('Tab');
    const focused = await page.evaluate(() => document.activeElement.id);
    if (focused !== 'again') throw new Error(`Tab from the terminal reached "${focused}"`);
    await page.keyboard.press('Enter');
    await transcriptIs(page, kLeft);
    await statusIs(page, 'running');
    check(true, 'Tab from the terminal, then Enter, runs the program again');
    fresh = true;
  } catch (e) {
    check(false, 'Tab from the terminal, then Enter, runs the program again', e.message);
  }
}

// The button saves the program's bytes as they are, the last text without a newline included.
{
  if (!fresh) await page.click('#again');
  await play(page, { keys: ['0 1 again  ', ENTER], status: 0 });
  const want = dialogue(text('range_error'), 'again');
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#save')]);
  const saved = readFileSync(await download.path()).toString('latin1');
  check(saved === want && (await transcript(page)) === want,
    'the saved text file holds the output byte for byte', `saved ${show(saved)}`);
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

// At phone width: nothing wider than the screen, and the terminal still works.
{
  const phone = await newContext({ viewport: { width: 360, height: 740 }, isMobile: true });
  const p = await phone.newPage();
  await p.goto(pageUrl);
  try {
    await transcriptIs(p, kLeft);
    await p.click('#terminal');
    await play(p, { keys: ['0 5 q', ENTER], status: 0 });
    const width = await p.evaluate(() => document.documentElement.scrollWidth);
    check(width <= 360 && (await transcript(p)) === dialogue(kRoot, 'q'),
      'readable and usable at phone width', `the page is ${width} pixels wide`);
  } catch (e) {
    check(false, 'readable and usable at phone width', e.message);
  }
  await phone.close();
}

// Without WebAssembly, a sentence says so instead of an empty terminal.
{
  const bare = await newContext();
  await bare.addInitScript(() => { delete globalThis.WebAssembly; });
  const p = await bare.newPage();
  await p.goto(pageUrl);
  const seen = await p.evaluate(() => ({
    sentence: !document.getElementById('no-wasm').hidden,
    terminal: !document.getElementById('program').hidden,
  }));
  check(seen.sentence && !seen.terminal, 'without WebAssembly a sentence says so', show(seen));
  await bare.close();
}

// From a static web server as well (one of node's own, on this machine only).
{
  const server = createServer((req, res) => {
    res.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
    res.end(readFileSync(pagePath));
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  const url = `http://127.0.0.1:${server.address().port}/nibunhou.html`;
  allowed.add(url);
  const served = await newContext();
  const p = await served.newPage();
  await p.goto(url);
  try {
    await transcriptIs(p, kLeft);
    await p.click('#terminal');
    await play(p, { keys: ['0 5 q', ENTER], status: 0 });
    check((await transcript(p)) === dialogue(kRoot, 'q'), 'from a static web server');
  } catch (e) {
    check(false, 'from a static web server', e.message);
  }
  await served.close();
  server.close();
  allowed.delete(url);
}

// The section "The search" (web/test-search.mjs).
const searchFigures = await testSearch({ newContext, pageUrl, pageDir: outDir, check, show });

check(attempted.length === 0, 'no request left the page', attempted.join(', '));

// The figures: the page's size, the time from opening it to the first prompt (from the start of
// the navigation), and the time the longest run takes, each the median of five loads.
const size = statSync(pagePath).size;
check(size <= 500 * 1000, 'the page is at most 500 KB', `${size} bytes`);
const times = [];
const runs = [];
{
  const timing = await newContext();
  await timing.addInitScript(() => {
    const seen = new MutationObserver(() => {
      const t = document.getElementById('transcript');
      if (t && t.textContent !== '') {
        window.firstPrompt = performance.now();
        seen.disconnect();
      }
    });
    seen.observe(document, { childList: true, subtree: true, characterData: true });
    // From the key that sends a line to the exit status that the run ends with.
    document.addEventListener('keydown', (e) => {
      if (e.key === 'Enter') window.sent = performance.now();
    }, true);
    const ended = new MutationObserver(() => {
      const s = document.getElementById('status');
      if (s && /^exit status/.test(s.textContent) && window.ran === undefined) {
        window.ran = performance.now() - window.sent;
      }
    });
    ended.observe(document, { childList: true, subtree: true, characterData: true });
  });
  for (let i = 0; i < 5; i++) {
    const p = await timing.newPage();
    await p.goto(pageUrl);
    await p.waitForFunction(() => window.firstPrompt !== undefined);
    times.push(await p.evaluate(() => window.firstPrompt));
    await p.click('#terminal');
    await p.keyboard.type('nan 5 q');
    await p.keyboard.press('Enter');
    await p.waitForFunction(() => window.ran !== undefined);
    runs.push(await p.evaluate(() => window.ran));
    await p.close();
  }
  await timing.close();
}
await browser.close();
times.sort((a, b) => a - b);
runs.sort((a, b) => a - b);
const version = execFileSync(executablePath, ['--version'], { stdio: ['ignore', 'pipe', 'ignore'] })
  .toString().trim();
const figures = [
  `page size                 ${size} bytes (${(size / 1000).toFixed(1)} kB)`,
  `open to first prompt      ${times[2].toFixed(0)} ms (median of 5 loads, ${times[0].toFixed(0)}` +
    `-${times[4].toFixed(0)} ms), ${version}, headless`,
  `a run of 2000 halvings    ${runs[2].toFixed(1)} ms (nan 5 q: from Enter to the exit status,` +
    ` median of 5)`,
  ...searchFigures,
].join('\n');
writeFileSync(join(outDir, 'figures.txt'), `${figures}\n`);
console.log(figures);
end();
