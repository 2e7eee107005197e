// The runs of the visit (#runs), in the three engines (browsers.mjs: Chromium, Firefox ESR and
// WebKitGTK, each Debian's own), from file://, the program's bytes and its status first in each
// run: 0 and 5 typed at the prompts, then "Run it again" and -1e100 and 1e100, then again and
// nan and 5, each ended by a word at the closing prompt:
//   - #runs lists the three, each with its ends as typed, its halvings and its outcome (the
//     reason the search said while it was the run in the terminal) or root (the program's own
//     last midpoint, to six places), as the dictionary words them, and its link, the run's;
//   - the first selected, by the keyboard (Enter on its button): the search shows its halvings
//     again, every row's data-* as they were when it was first shown, its reason, and
//     #search-link its own link; the program is not run again (emscripten's factory of it,
//     window.nibunhouProgram, which the page calls once for each run, is counted) and the
//     terminal still holds the last run;
//   - the second chosen in #runs-compare: the first and the second side by side, each with its
//     reason and its widths' plot, one point for each halving;
//   - axe-core's audit of #runs (axe.mjs) finds nothing (in Chromium, in both schemes); in
//     Japanese, the list and the reasons side by side in the dictionary's words;
//   - an interval to try (5 to 0, its button) runs the program again, and is kept as a fourth
//     run, the one shown, the three before it as they were;
//   - at 320 px wide, nothing of #runs is wider than the page; at 1920, the two runs compared
//     side by side.
// The halvings are the page's own program's, taken out of the page file and run under node
// (program.mjs); the texts are the page's dictionary (web/page/texts.mjs).
//
// An engine that is not installed is reported as skipped (lines beginning with "skipped:"), or
// with CI=true as a failure.
// Writes runs.png (Chromium: #runs, 0..5 beside -1e100..1e100, at 1280x900) into OUT_DIR.
// usage: node tests/page/runs.mjs PAGE.html [OUT_DIR]   (the programs: see browsers.mjs)
import { join } from 'node:path';
import { fill } from '../../web/page/texts.mjs';
import { runAddress } from '../../web/page/links.mjs';
import { axeDetail, axeFindings } from './axe.mjs';
import { commandLine, engineRun, frames, typeKeys } from './harness.mjs';
import { doubleOf, loadPageFile, runModule } from './program.mjs';
import { ENTER, echo, kLeft } from './sessions.mjs';

const { pagePath, pageUrl, outDir } = commandLine('runs');
const { check, checkRun, each, end } = engineRun('runs');
const show = (s) => JSON.stringify(s);
const byId = (id) => `document.getElementById(${show(id)})`;
const english = (key, args) => fill('en', key, args);

// The three runs: the ends typed, and what the program itself made of them.
const program = loadPageFile(pagePath);
const word = 'q';
const kRuns = [['0', '5'], ['-1e100', '1e100'], ['nan', '5']].map(([left, right]) => {
  const r = runModule(program, `${left}\n${right}\n${word}\n`);
  const last = r.halvings[r.halvings.length - 1];
  return { left, right, output: r.output, status: r.status, halvings: r.halvings.length,
    root: last ? doubleOf(last.bits[2]).toFixed(6) : null,
    waiting: r.output.slice(0, r.output.length - echo(word).length) };
});

const state = `(() => ({
  output: ${byId('transcript')}.textContent,
  status: ${byId('status')}.getAttribute('data-status'),
  halvings: ${byId('search-section')}.getAttribute('data-halvings'),
  rows: [...document.querySelectorAll('#search tbody tr')].map((tr) =>
    [...tr.attributes].filter((a) => a.name.startsWith('data-'))
      .map((a) => a.name + '=' + a.value).join(' ')),
  outcome: ${byId('search-reason')}.getAttribute('data-outcome'),
  reason: ${byId('search-reason')}.textContent,
  reasonArgs: ${byId('search-reason')}.getAttribute('data-i18n-args'),
  link: ${byId('search-link')}.getAttribute('href'),
  made: window.programsMade,
  entries: [...document.querySelectorAll('#runs-list li')].map((li) => ({
    left: li.getAttribute('data-left'), right: li.getAttribute('data-right'),
    halvings: li.getAttribute('data-halvings'), outcome: li.getAttribute('data-outcome'),
    root: li.getAttribute('data-root'), text: li.querySelector('button').textContent,
    pressed: li.querySelector('button').getAttribute('aria-pressed'),
    link: li.querySelector('a').getAttribute('href') })),
  sides: [...document.querySelectorAll('#runs-sides:not([hidden]) .runs-side')].map((s) => ({
    reason: s.querySelector('.runs-reason').textContent,
    outcome: s.querySelector('.runs-reason').getAttribute('data-outcome'),
    plot: s.querySelector('svg.runs-widths') ? s.querySelector('svg.runs-widths')
      .getAttribute('data-halvings') : null,
    points: s.querySelector('svg polyline') ? s.querySelector('svg polyline')
      .getAttribute('points').trim().split(/\\s+/).length : 0 })),
}))()`;

async function waitFor(engine, expression, what) {
  try {
    await engine.waitFor(expression, 20000);
  } catch {
    check(false, what, JSON.stringify(await engine.evaluate(state)).slice(0, 600));
    return false;
  }
  return true;
}

// The ends of a run typed at the terminal, and the state once its search is shown.
async function typeRun(engine, run) {
  await engine.click('#terminal');
  await typeKeys(engine, [run.left, ENTER, run.right, ENTER, { output: run.waiting }]);
  await waitFor(engine, `${byId('search-section')}.getAttribute('data-halvings') === ` +
    `${show(String(run.halvings))}`, `the search of ${run.left} and ${run.right} is shown`);
  await engine.evaluate(frames);
  return engine.evaluate(state);
}
async function endRun(engine, run) {
  await typeKeys(engine, [word, ENTER, { output: run.output }]);
  await waitFor(engine, `!${byId('again')}.hidden`, 'the run ends');
}

// The entry's text the dictionary gives a run, with the reason it was shown with.
function entryText(run, outcome) {
  const short = 'runs.outcome.' + outcome.replace(/^reason\./, '');
  return english('runs.entry', { left: run.left, right: run.right, n: run.halvings,
    outcome: { key: short, args: outcome === 'reason.converged' ? { root: run.root } : null } });
}

await each({ width: 1280, height: 900, watch: '#transcript' }, async (name, engine) => {
  await engine.open(`${pageUrl}?lang=en`);
  // Each run of the program is a call of its factory: counted from here on.
  await engine.evaluate(`(() => { const made = window.nibunhouProgram;
    window.programsMade = 0;
    window.nibunhouProgram = function (...a) { window.programsMade++; return made(...a); };
    return true; })()`);
  const seen = [];
  for (let k = 0; k < kRuns.length; k++) {
    if (k > 0) {
      // (by the keyboard: the page may still be scrolling the search into view)
      await engine.evaluate(`${byId('again')}.focus()`);
      await engine.press('Enter');
      await waitFor(engine, `${byId('transcript')}.textContent === ${show(kLeft)}`,
        `${name}: the program runs again`);
    }
    const s = await typeRun(engine, kRuns[k]);
    check(s.rows.length === kRuns[k].halvings, `${name}: run ${k + 1} (${kRuns[k].left}, ` +
      `${kRuns[k].right}) shows the program's ${kRuns[k].halvings} halvings`, s.rows.length);
    seen.push(s);
    await endRun(engine, kRuns[k]);
    checkRun(`${name}: run ${k + 1} (${kRuns[k].left}, ${kRuns[k].right})`,
      await engine.evaluate(state), kRuns[k].output, `exit status ${kRuns[k].status}`);
  }
  let s = await engine.evaluate(state);
  check(s.entries.length === 3, `${name}: #runs lists the three runs`, show(s.entries));
  kRuns.forEach((run, k) => {
    const e = s.entries[k] || {};
    check(e.left === run.left && e.right === run.right, `${name}: run ${k + 1}'s ends are ` +
      `${run.left} and ${run.right}`, show(e));
    check(e.halvings === String(run.halvings), `${name}: run ${k + 1}'s halvings are ` +
      `${run.halvings}`, e.halvings);
    check(e.outcome === seen[k].outcome, `${name}: run ${k + 1}'s outcome is the reason ` +
      `${seen[k].outcome} its search said`, e.outcome);
    check(e.root === (seen[k].outcome === 'reason.converged' ? run.root : null),
      `${name}: run ${k + 1}'s root is ` + (seen[k].outcome === 'reason.converged'
        ? `${run.root}, the program's last midpoint` : 'none: it did not converge'), e.root);
    check(e.text === entryText(run, seen[k].outcome), `${name}: run ${k + 1}'s entry reads ` +
      `as the dictionary's`, `${show(e.text)} for ${show(entryText(run, seen[k].outcome))}`);
    const own = runAddress({ base: e.link || '', sent: [run.left, run.right], step: 0,
      lang: 'en' });
    check(e.link && e.link === own && new URL(e.link).searchParams.get('left') === run.left,
      `${name}: run ${k + 1}'s link is its own`, e.link);
  });
  check(seen[0].outcome === 'reason.converged' && seen[2].outcome === 'reason.limit',
    `${name}: 0..5 converged and nan..5 reached the limit`, seen.map((x) => x.outcome).join());

  // The first run shown again, by the keyboard.
  const made = s.made;
  await engine.evaluate(`document.querySelector('#runs-list li button').focus()`);
  await engine.press('Enter');
  await waitFor(engine, `${byId('search-section')}.getAttribute('data-halvings') === ` +
    `${show(String(kRuns[0].halvings))}`, `${name}: the first run's search is shown again`);
  await engine.evaluate(frames);
  s = await engine.evaluate(state);
  check(s.rows.length === seen[0].rows.length && s.rows.every((r, i) => r === seen[0].rows[i]),
    `${name}: its ${kRuns[0].halvings} rows are those it showed when it ran`,
    `${s.rows.length} rows; first ${s.rows[0]}`);
  check(s.outcome === seen[0].outcome && s.reason === seen[0].reason,
    `${name}: its reason is the one it had`, s.reason);
  check(s.made === made, `${name}: the program was not run again to show it`,
    `${s.made - made} runs made`);
  check(s.output === kRuns[2].output, `${name}: the terminal still holds the last run`,
    show(s.output.slice(-80)));
  const link = s.link ? new URL(s.link).searchParams : new URLSearchParams();
  check(link.get('left') === '0' && link.get('right') === '5',
    `${name}: #search-link is the first run's link`, s.link);
  check(s.entries[0] && s.entries[0].pressed === 'true' && s.entries[2].pressed === 'false',
    `${name}: its button is the one pressed`, s.entries.map((e) => e.pressed).join());

  // The second beside it.
  await engine.evaluate(`(() => { const c = ${byId('runs-compare')};
    c.value = c.options[2].value; c.dispatchEvent(new Event('change')); return true; })()`);
  await engine.evaluate(frames);
  s = await engine.evaluate(state);
  check(s.sides.length === 2, `${name}: two runs side by side`, show(s.sides));
  [0, 1].forEach((k) => {
    const side = s.sides[k] || {};
    check(side.outcome === seen[k].outcome && side.reason === seen[k].reason,
      `${name}: side ${k + 1} has run ${k + 1}'s reason (${kRuns[k].halvings} halvings)`,
      side.reason);
    check(side.plot === String(kRuns[k].halvings) && side.points === kRuns[k].halvings,
      `${name}: side ${k + 1} has its widths' plot, a point for each halving`, show(side));
  });
  check(s.made === made, `${name}: nor to compare it`, `${s.made - made} runs made`);
  if (name === 'chromium' && outDir) {
    await engine.evaluate(`${byId('runs')}.scrollIntoView()`);
    await engine.evaluate(frames);
    await engine.screenshot(join(outDir, 'runs.png'));
  }
  // (in both schemes, where the engine can be asked for one: Chromium)
  for (const scheme of name === 'chromium' ? ['light', 'dark'] : [null]) {
    if (scheme) {
      await engine.page.emulateMedia({ colorScheme: scheme });
      await new Promise((done) => setTimeout(done, 500));
    }
    const found = await axeFindings(engine, '#runs');
    check(found.length === 0, `${name}: axe finds no violation and nothing to review in #runs` +
      (scheme ? ` (${scheme})` : ''), axeDetail(found));
  }
  if (name === 'chromium') await engine.page.emulateMedia({ colorScheme: null });

  // In Japanese, the list and the sides in its words.
  await engine.click('#lang-switch');
  await engine.evaluate(frames);
  const ja = await engine.evaluate(`[...document.querySelectorAll('#runs-list li button, ` +
    `#runs-sides .runs-reason')].map((e) => e.textContent)`);
  const jaWanted = [...kRuns.map((run, k) => {
    const outcome = seen[k].outcome;
    return fill('ja', 'runs.entry', { left: run.left, right: run.right, n: run.halvings,
      outcome: { key: 'runs.outcome.' + outcome.replace(/^reason\./, ''),
        args: outcome === 'reason.converged' ? { root: run.root } : null } });
  }), ...[0, 1].map((k) => seen[k].reasonArgs && fill('ja', seen[k].outcome,
    JSON.parse(seen[k].reasonArgs)))];
  check(show(ja) === show(jaWanted), `${name}: in Japanese, the runs and the reasons beside ` +
    `each other in the dictionary's words`, `${show(ja)}\n  for ${show(jaWanted)}`);
  await engine.click('#lang-switch');

  // An interval to try, whose button runs the program again: a fourth run kept, and shown.
  const tried = { left: '5', right: '0' };
  const r = runModule(program, `${tried.left}\n${tried.right}\n`);
  await engine.click(`.example[data-left="${tried.left}"][data-right="${tried.right}"]`);
  await waitFor(engine, `document.querySelectorAll('#runs-list li').length === 4 && ` +
    `${byId('search-section')}.getAttribute('data-halvings') === ` +
    `${show(String(r.halvings.length))}`,
    `${name}: the interval to try, ${tried.left} to ${tried.right}, is run and kept`);
  s = await engine.evaluate(state);
  const fourth = s.entries[3] || {};
  check(fourth.left === tried.left && fourth.right === tried.right &&
    fourth.halvings === String(r.halvings.length) && fourth.outcome === s.outcome &&
    fourth.pressed === 'true' && s.entries.slice(0, 3).every((e) => e.pressed === 'false'),
    `${name}: the interval to try is kept as the fourth run, ${r.halvings.length} halvings, ` +
    'and is the one shown', show(fourth));
  check(s.entries.slice(0, 3).every((e, k) => e.halvings === String(kRuns[k].halvings)),
    `${name}: the three runs before it are kept as they were`, show(s.entries));

  // A run that halved nothing (0 and 1: f of one sign at both ends) kept, and shown beside the
  // first: its side has its reason and a widths' plot with no point.
  await engine.click('.example[data-left="0"][data-right="1"]');
  await waitFor(engine, "document.querySelectorAll('#runs-list li').length === 5 && " +
    "document.querySelectorAll('#runs-list li')[4].getAttribute('data-halvings') === '0'",
    `${name}: the interval to try, 0 to 1, is run and kept`);
  await engine.evaluate(`(() => { const c = ${byId('runs-compare')};
    c.value = c.options[1].value; c.dispatchEvent(new Event('change')); return true; })()`);
  await engine.evaluate(frames);
  s = await engine.evaluate(state);
  check(s.sides.length === 2 && s.sides[0].plot === '0' && s.sides[0].points === 0 &&
    s.sides[0].outcome === s.outcome && s.sides[1].plot === String(kRuns[0].halvings) &&
    s.sides[1].points === kRuns[0].halvings,
    `${name}: the run of 0 to 1, which halved nothing, beside the first: its reason, and its ` +
    'widths\' plot with no point', show(s.sides));

  // At 320 px, nothing of it is wider than the page.
  await engine.resize(320, 700);
  await engine.evaluate(frames);
  const wide = await engine.evaluate(`[...document.querySelectorAll('#runs, #runs *')]
    .filter((e) => e.getBoundingClientRect().right > document.documentElement.clientWidth + 1)
    .map((e) => e.id || e.className.baseVal || e.className || e.tagName).slice(0, 5)`);
  check(wide.length === 0, `${name}: at 320 px #runs fits the page`, show(wide));
  // At 1920 px, the two runs compared are beside each other.
  await engine.resize(1920, 1080);
  await engine.evaluate(frames);
  const boxes = await engine.evaluate(`[...document.querySelectorAll('#runs-sides .runs-side')]
    .map((e) => { const r = e.getBoundingClientRect(); return [r.left, r.right, r.top]; })`);
  check(boxes.length === 2 && boxes[0][2] === boxes[1][2] && boxes[1][0] >= boxes[0][1],
    `${name}: at 1920 px the two runs compared are side by side`, show(boxes));
});
end();
