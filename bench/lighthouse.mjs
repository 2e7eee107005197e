// The browser page as Lighthouse (npm, pinned by package-lock.json) scores it, for make bench:
// mobile, as Lighthouse's default settings emulate it (a phone's screen, a slow 4G network and a
// processor four times slower, simulated), in Debian's chromium, headless, the page served by a
// static server of this script's own on 127.0.0.1, twice: as it is, and with gzip, as static hosts
// serve it. Each is scored kRuns times, a fresh browser each time, and the run of median
// performance is reported: the four categories' scores (performance, accessibility, best
// practices, SEO), the page's paint and load figures, and the audits that did not pass.
// The targets, of bench/budgets.json: accessibility, best practices and SEO at least
// lighthouseScore, performance with gzip at least lighthousePerformanceGzip; where a score is
// short of one it says "below", and the benchmark does not fail for it. The
// figures are printed, and appended as a Markdown section to build/bench/figures.md (made where
// it is not there; what it holds already is kept). Lighthouse's reports, as JSON, are written to
// OUT_DIR.
// usage: node bench/lighthouse.mjs PAGE.html [OUT_DIR]
//   (NIBUNHOU_CHROMIUM names chromium; otherwise chromium on PATH)
import { appendFileSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { locate } from '../tests/page/browsers.mjs';
import { budgets } from './budgets.mjs';

const [pageArg, outArg] = process.argv.slice(2);
if (!pageArg) {
  console.error('usage: node bench/lighthouse.mjs PAGE.html [OUT_DIR]');
  process.exit(2);
}
const top = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const pagePath = resolve(pageArg);
const outDir = resolve(outArg || dirname(pagePath));
mkdirSync(outDir, { recursive: true });
const figuresFile = join(top, 'build/bench/figures.md');

const kRuns = 3;
const kCategories = ['performance', 'accessibility', 'best-practices', 'seo'];
const kNames = { performance: 'performance', accessibility: 'accessibility',
  'best-practices': 'best practices', seo: 'SEO' };
// The least score of each category: performance's with gzip alone.
const kTargets = { performance: budgets.lighthousePerformanceGzip,
  accessibility: budgets.lighthouseScore, 'best-practices': budgets.lighthouseScore,
  seo: budgets.lighthouseScore };
const kMetrics = [['first-contentful-paint', 'first contentful paint'],
  ['largest-contentful-paint', 'largest contentful paint'], ['speed-index', 'speed index'],
  ['total-blocking-time', 'total blocking time'], ['cumulative-layout-shift', 'layout shift']];

const chromium = locate('NIBUNHOU_CHROMIUM', 'chromium');
if (!chromium) {
  console.log('lighthouse: not measured: chromium is not installed (Debian package chromium)');
  process.exit(0);
}

const page = readFileSync(pagePath);
const gzipped = gzipSync(page);

// The static server: the page at /, as it is or gzipped (where the browser accepts gzip);
// anything else a 404, which is kept (a favicon asked for, a robots.txt).
function serve(compress) {
  const asked = [];
  const server = createServer((req, res) => {
    if (req.url !== '/') {
      asked.push(req.url);
      res.writeHead(404, { 'Content-Type': 'text/plain' });
      res.end('not found\n');
      return;
    }
    const gzip = compress && /\bgzip\b/.test(req.headers['accept-encoding'] || '');
    res.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8',
      'Content-Length': (gzip ? gzipped : page).length, 'Cache-Control': 'no-cache',
      ...(gzip ? { 'Content-Encoding': 'gzip', Vary: 'Accept-Encoding' } : {}) });
    res.end(gzip ? gzipped : page);
  });
  return new Promise((done) => server.listen(0, '127.0.0.1', () => done({ server, asked })));
}

const { default: lighthouse } = await import('lighthouse');
const chromeLauncher = await import('chrome-launcher');
const root = typeof process.getuid === 'function' && process.getuid() === 0;

async function score(url) {
  const chrome = await chromeLauncher.launch({ chromePath: chromium,
    chromeFlags: ['--headless=new', '--disable-gpu', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      ...(root ? ['--no-sandbox'] : [])] });
  try {
    const result = await lighthouse(url, { port: chrome.port, output: 'json', logLevel: 'error',
      onlyCategories: kCategories });
    return result.lhr;
  } finally {
    await chrome.kill();
  }
}

const two = (x) => (x === null || x === undefined ? 'none' : x.toFixed(2));
const reports = {};
for (const [mode, compress] of [['plain', false], ['gzip', true]]) {
  const { server, asked } = await serve(compress);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const runs = [];
  for (let i = 0; i < kRuns; i++) runs.push(await score(url));
  server.close();
  runs.sort((a, b) => a.categories.performance.score - b.categories.performance.score);
  const lhr = runs[Math.floor(runs.length / 2)];
  writeFileSync(join(outDir, `lighthouse-${mode}.json`), JSON.stringify(lhr));
  reports[mode] = { lhr, asked: [...new Set(asked)],
    performances: runs.map((r) => r.categories.performance.score) };
}

const lighthouseVersion = reports.gzip.lhr.lighthouseVersion;
const browser = reports.gzip.lhr.environment.hostUserAgent.match(/Chrome\/[\d.]+/)?.[0] || 'chromium';
const lines = [];
lines.push(`Lighthouse ${lighthouseVersion}, mobile (its default emulation and simulated ` +
  `throttling), ${browser.replace('Chrome/', 'Chromium ')} headless; the page (${page.length} ` +
  `bytes, ${gzipped.length} gzipped) from a static server on 127.0.0.1; the run of median ` +
  `performance of ${kRuns}:`);
lines.push('');
lines.push('| served | ' + kCategories.map((c) => kNames[c]).join(' | ') + ' | ' +
  kMetrics.map(([, n]) => n).join(' | ') + ' |');
lines.push('|---|' + kCategories.map(() => '---:').join('|') + '|' +
  kMetrics.map(() => '---:').join('|') + '|');
const verdicts = [];
for (const [mode, label] of [['plain', 'without compression'], ['gzip', 'with gzip']]) {
  const { lhr, asked, performances } = reports[mode];
  const cells = kCategories.map((c) => two(lhr.categories[c].score));
  const metrics = kMetrics.map(([id]) => lhr.audits[id]?.displayValue ?? 'none');
  lines.push(`| ${label} | ${cells.join(' | ')} | ${metrics.join(' | ')} |`);
  for (const c of kCategories) {
    // Performance's target is the page's served with gzip; without, it is reported beside it.
    if (c === 'performance' && mode !== 'gzip') continue;
    const s = lhr.categories[c].score;
    verdicts.push(`${kNames[c]} ${label} ${two(s)}: ${s >= kTargets[c] ? 'at or above' : 'below'} ` +
      `${two(kTargets[c])}`);
  }
  verdicts.push(`performance ${label}, each run: ${performances.map(two).join(', ')}`);
  const failing = Object.values(lhr.categories).flatMap((cat) => cat.auditRefs
    .filter((r) => r.weight > 0 && lhr.audits[r.id].score !== null && lhr.audits[r.id].score < 1)
    .map((r) => `${kNames[cat.id]}: ${r.id} (${two(lhr.audits[r.id].score)}` +
      `${lhr.audits[r.id].displayValue ? `, ${lhr.audits[r.id].displayValue}` : ''})`));
  verdicts.push(`audits not passed ${label}: ${failing.length ? failing.join('; ') : 'none'}`);
  // Lighthouse downloads robots.txt from the page's own frame, where the page's policy refuses
  // every fetch (default-src 'none'): the server is never asked, and the audit says it could not
  // download one. A 404 would pass it.
  if (lhr.audits['robots-txt']?.score === 0 && !asked.includes('/robots.txt')) {
    verdicts.push(`robots-txt ${label}: Lighthouse's download of it was refused by the page's ` +
      'Content-Security-Policy (nothing fetched), and never reached the server');
  }
  if (asked.length) verdicts.push(`asked of the server ${label}, beside the page: ${asked.join(', ')}`);
}
lines.push('');
for (const v of verdicts) lines.push(`- ${v}`);

console.log(lines.join('\n'));
mkdirSync(dirname(figuresFile), { recursive: true });
appendFileSync(figuresFile, `\n## The page in Lighthouse\n\n${lines.join('\n')}\n`);
console.log(`(appended to ${figuresFile})`);
