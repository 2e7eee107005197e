// The student who predicts, and the worksheet, in the three engines (browsers.mjs: Chromium,
// Firefox ESR and WebKitGTK, each Debian's own), from file://, the program's bytes and its status
// first in each run:
//   - #predict, a switch, worked by the keyboard alone: while it is on, each step on past the
//     halvings seen (the right arrow, Enter and Space on Next, End) first asks which end takes
//     the midpoint, with the question's values the program's own halving, and shows nothing of
//     it (the step shown, the table's rows after the last seen) until it is answered; the two
//     answers, [data-predict=left] and [data-predict=right], taken by the keyboard (the arrow
//     keys between them); on 0 and 5 in English and on 5 and 0 in Japanese, right and wrong
//     answers at several steps: #predict-verdict's data-verdict is what the row's data-next (the
//     program's end, from the interval it kept) says of the answer, its sentence the
//     dictionary's with the sign of f at the midpoint and at the left end, the score counts
//     them (k of n), the polite live region #predict-said says the question and then the
//     verdict with the score, and the keyboard is back where it was; steps back and on to the
//     last seen ask nothing; off, every row is shown again and Next asks nothing;
//   - in presentation mode at 1920x1080, the question, its answers, the verdict and the score
//     at least 24px, and an answer by the keyboard;
//   - #worksheet, by the keyboard, on 0 and 5 and on 5 and 0: the worksheet written from the
//     table, the midpoint, f(midpoint) and the end that moves blank after the first two rows and
//     every other cell the table's, the answers the whole table, and the page's print dialog
//     asked for once, with the document's class worksheet-printing until the print has ended;
//     in Chromium its print (the PDF, pdftotext, poppler-utils): the worksheet alone, the first
//     two rows whole and the later ones without their blanks' values, the answers, every row
//     whole, from a page of their own on, the last; a print of the page without the button holds
//     no worksheet.
// The halvings are the page's own program's, taken out of the page file and run under node
// (program.mjs); the texts are the page's dictionary (web/page/texts.mjs). A browser's print
// dialog is none that a driver can work: the test gives the page's window.print() a stand-in
// that counts its calls, and prints to a PDF, where Chromium can, instead.
// Writes predict.png (Chromium, a question on 0 and 5 at 1280x900) and worksheet-1.png (the
// worksheet's first page, pdftoppm -r 60) into OUT_DIR.
//
// An engine that is not installed is reported as skipped (lines beginning with "skipped:"), or
// with CI=true as a failure; so is Chromium's print without poppler-utils.
// usage: node tests/page/predict.mjs PAGE.html [OUT_DIR]   (the programs: see browsers.mjs)
import { execFileSync } from 'node:child_process';
import { renameSync } from 'node:fs';
import { join } from 'node:path';
import { fill } from '../../web/page/texts.mjs';
import { axeDetail, axeFindings } from './axe.mjs';
import { commandLine, engineRun, frames, settler } from './harness.mjs';
import { doubleOf, loadPageFile, runModule } from './program.mjs';
import { echo } from './sessions.mjs';

const { pagePath, pageUrl, outDir } = commandLine('predict');
const { check, checkRun, each, end } = engineRun('predict');
const show = (s) => JSON.stringify(s);
const byId = (id) => `document.getElementById(${show(id)})`;
const at = (query) => `${pageUrl}?${query}`;
const english = (key, args) => fill('en', key, args);

// ---- the program's own halvings, and what the page is to say of them ---------------------------

const program = loadPageFile(pagePath);
const decimal = (x) => x !== x ? 'NaN' : x === Infinity ? '+\u221e' : x === -Infinity
  ? '\u2212\u221e' : Object.is(x, -0) ? '-0' : String(x);
const signed = (x) => x > 0 && x !== Infinity ? `+${decimal(x)}` : decimal(x);
const signKey = (x) => ({ key: x < 0 ? 'sign.negative' : x > 0 ? 'sign.positive'
  : x === 0 ? 'sign.zero' : 'sign.nan' });

// A run of the ends typed: its output while the closing prompt waits, and its halvings, each
// with the end that takes the midpoint (the one the program did not keep) and the texts of the
// question before it and of the verdicts on either answer, in a language.
function runOf(left, right) {
  const word = 'q';
  const r = runModule(program, `${left}\n${right}\n${word}\n`);
  const waiting = r.output.slice(0, r.output.length - echo(word).length);
  const rows = r.halvings.map(({ bits }, i, all) => {
    const [l, rt, mid, fmid, , , fl, fr] = bits.slice(0, 8).map(doubleOf);
    const next = bits[8] === bits[0] && bits[9] === bits[2] ? 'right' : 'left';
    const why = { key: fmid !== fmid || fl !== fl ? 'predict.why.nan' : `predict.why.${next}`,
      args: { fmid: signed(fmid), smid: signKey(fmid), fleft: signed(fl), sleft: signKey(fl) } };
    return {
      next,
      question: (lang) => fill(lang, 'predict.question', { step: i + 1, count: all.length,
        left: decimal(l), right: decimal(rt), fleft: signed(fl), fright: signed(fr),
        mid: decimal(mid), fmid: signed(fmid) }),
      verdict: (lang, answer) => fill(lang, answer === next ? 'predict.correct' : 'predict.wrong',
        { end: { key: `predict.end.${next}` }, why }),
    };
  });
  return { waiting, rows, status: r.status };
}

// ---- the page's state ---------------------------------------------------------------------------

const state = `(() => {
  const shown = (e) => !!e && !e.closest('[hidden]') && getComputedStyle(e).display !== 'none';
  const rows = [...document.querySelectorAll('#search tbody tr[data-step]')];
  const f = document.activeElement;
  const v = ${byId('predict-verdict')};
  return {
    output: ${byId('transcript')}.textContent,
    status: ${byId('status')}.getAttribute('data-status'),
    step: nibunhouSearch.step(),
    on: ${byId('predict')}.getAttribute('aria-checked'),
    asking: shown(${byId('predict-choices')}) ? ${byId('predict-ask')}.textContent : null,
    verdict: v.getAttribute('data-verdict'),
    verdictText: shown(v) ? v.textContent : null,
    score: shown(${byId('predict-score')}) ? ${byId('predict-score')}.textContent : null,
    said: ${byId('predict-said')}.textContent,
    focus: !f || f === document.body ? 'nothing'
      : f.getAttribute('data-predict') ? 'predict=' + f.getAttribute('data-predict') : f.id ||
        f.tagName.toLowerCase(),
    rowsShown: rows.filter((r) => shown(r) && shown(r.parentNode)).map((r) => Number(r.dataset.step) + 1),
    current: (() => { const c = document.querySelector('#search tr.current');
      return c ? Number(c.dataset.step) + 1 : 0; })(),
    nexts: rows.map((r) => r.getAttribute('data-next')),
    caption: ${byId('search-caption')}.textContent,
  };
})()`;
// The page's state once its transcript and status are these and it shows the first halving (or
// after ten seconds).
const settle = settler(state, { wait: 10000, also: 'nibunhouSearch.step() === 1' });
const focusOn = (engine, id) => engine.evaluate(`(${byId(id)}.focus(), document.activeElement.id)`);
const range = (from, to) => Array.from({ length: to - from + 1 }, (_, i) => from + i);
// axe-core's audit (axe.mjs) of the page as it stands, in the scheme asked for where the engine
// can be asked (Chromium).
async function audit(name, engine, when) {
  const schemes = name === 'chromium' ? ['light', 'dark'] : [null];
  for (const scheme of schemes) {
    if (scheme) {
      await engine.page.emulateMedia({ colorScheme: scheme });
      // (the rows' colours change in a transition of their own)
      await new Promise((done) => setTimeout(done, 500));
    }
    const found = await axeFindings(engine);
    check(found.length === 0, `${name}: axe finds no violation and nothing to review ${when}` +
      (scheme ? ` (${scheme})` : ''), axeDetail(found));
  }
  if (name === 'chromium') await engine.page.emulateMedia({ colorScheme: null });
}

// ---- the student who predicts -------------------------------------------------------------------

// The ways of stepping on that ask, each from the keyboard: [what, where the keyboard is put
// first (null: where it was left), the key].
const kAsks = [
  ['the right arrow on the switch', 'predict', 'ArrowRight'],
  ['the right arrow again, where the keyboard was left', null, 'ArrowRight'],
  ['Enter on Next', 'step-next', 'Enter'],
  ['Space on Next', null, ' '],
  ['End on the table', 'search-scroll', 'End'],
  ['the right arrow on Next', 'step-next', 'ArrowRight'],
];
// Whether each answer is the program's end (true) or the other.
const kRightAnswers = [true, false, false, true, true, false];

async function predicting(name, engine, left, rightEnd, lang) {
  const run = runOf(left, rightEnd);
  const word = english('status.word');
  await engine.open(at(`lang=${lang}&left=${left}&right=${rightEnd}`));
  let seen = await settle(engine, run.waiting, word);
  checkRun(`${name}: ?lang=${lang}&left=${left}&right=${rightEnd}`, seen, run.waiting, word);
  const what = `${name}: ${left} and ${rightEnd} in ${lang}`;
  check(show(seen.nexts) === show(run.rows.map((r) => r.next)), `${what}: the rows' data-next ` +
    'is the end that the program moved', `${show(seen.nexts)}`);

  // The switch, by Space.
  await focusOn(engine, 'predict');
  await engine.press(' ');
  seen = await engine.evaluate(state);
  check(seen.on === 'true' && show(seen.rowsShown) === show([1]) && seen.asking === null &&
    seen.step === 1, `${what}: Space on #predict turns it on; only the halving shown is in the ` +
    'table', show(seen));

  let right = 0;
  const problems = [];
  for (const [i, [how, from, key]] of kAsks.entries()) {
    const k = i + 2;
    const row = run.rows[k - 1];
    const before = seen;
    if (from) await focusOn(engine, from);
    const asker = (await engine.evaluate(state)).focus;
    await engine.press(key);
    await engine.evaluate(frames);
    seen = await engine.evaluate(state);
    const question = row.question(lang);
    if (seen.asking !== question || seen.said !== question) {
      problems.push(`${how}: asked ${show(seen.asking)}, said ${show(seen.said)}; expected ` +
        show(question));
    }
    if (seen.step !== k - 1 || seen.current !== k - 1 || seen.rowsShown.includes(k) ||
      show(seen.rowsShown) !== show(range(1, k - 1)) || seen.caption !== before.caption) {
      problems.push(`${how}: before the answer, halving ${seen.step} shown, row ${seen.current} ` +
        `current, rows ${show(seen.rowsShown)} in the table; expected halving ${k - 1} and ` +
        'nothing of it');
    }
    if (seen.focus !== 'predict=left') problems.push(`${how}: the keyboard on ${seen.focus}`);
    if (i === 0) await audit(name, engine, `with a question (${lang})`);
    if (i === 2 && name === 'chromium' && lang === 'en') {
      await engine.evaluate(`(${byId('steps')}.scrollIntoView(), true)`);
      await engine.screenshot(join(outDir, 'predict.png'));
    }
    // The answer, by the keyboard: Enter on the left end, or the arrow to the right one first.
    const answer = kRightAnswers[i] ? row.next : row.next === 'left' ? 'right' : 'left';
    if (answer === 'right') {
      await engine.press('ArrowRight');
      const moved = await engine.evaluate(state);
      if (moved.focus !== 'predict=right' || moved.step !== k - 1) {
        problems.push(`${how}: the right arrow on the answers: the keyboard on ${moved.focus}, ` +
          `halving ${moved.step}`);
      }
    }
    await engine.press('Enter');
    await engine.evaluate(frames);
    seen = await engine.evaluate(state);
    const correct = answer === row.next;
    if (correct) right++;
    const verdict = row.verdict(lang, answer);
    const score = fill(lang, 'predict.score', { k: right, n: i + 1 });
    if (seen.verdict !== (correct ? 'correct' : 'wrong') || seen.verdictText !== verdict ||
      seen.nexts[k - 1] !== row.next) {
      problems.push(`${how}: answered ${answer} at halving ${k}, whose data-next is ` +
        `${seen.nexts[k - 1]}: data-verdict ${seen.verdict}, ${show(seen.verdictText)}; ` +
        `expected ${correct ? 'correct' : 'wrong'}, ${show(verdict)}`);
    }
    if (seen.score !== score || seen.said !== `${verdict} ${score}`) {
      problems.push(`${how}: the score ${show(seen.score)}, said ${show(seen.said)}; expected ` +
        show(score));
    }
    if (seen.step !== k || seen.current !== k || show(seen.rowsShown) !== show(range(1, k)) ||
      seen.asking !== null) {
      problems.push(`${how}: after the answer, halving ${seen.step}, row ${seen.current} ` +
        `current, rows ${show(seen.rowsShown)}; expected halving ${k} shown`);
    }
    if (seen.focus !== asker) {
      problems.push(`${how}: the keyboard on ${seen.focus} after the answer, not back on ${asker}`);
    }
    if (i < 2) await audit(name, engine, `with a verdict, ${seen.verdict} (${lang})`);
  }
  check(problems.length === 0, `${what}: by the keyboard alone, each step on asks first, shows ` +
    'nothing of the halving before the answer, and the verdict is what data-next says, with ' +
    'the sign of f at the midpoint, the score counting', problems.join('\n  '));
  check(right === kRightAnswers.filter(Boolean).length && seen.score === fill(lang,
    'predict.score', { k: right, n: kAsks.length }), `${what}: the score is ${right} of ` +
    `${kAsks.length}`, show(seen.score));

  // Back and on again to the last seen ask nothing; beyond it, the next question.
  const last = kAsks.length + 1;
  await focusOn(engine, 'search-scroll');
  const walked = [];
  for (const key of ['ArrowLeft', 'ArrowLeft', 'Home', 'ArrowRight', 'PageDown']) {
    await engine.press(key);
    const s = await engine.evaluate(state);
    walked.push([key, s.step, s.asking === null]);
  }
  check(show(walked) === show([['ArrowLeft', last - 1, true], ['ArrowLeft', last - 2, true],
    ['Home', 1, true], ['ArrowRight', 2, true], ['PageDown', last, true]]),
  `${what}: steps back, and on up to the last halving seen, ask nothing`, show(walked));
  await engine.press('ArrowRight');
  seen = await engine.evaluate(state);
  check(seen.asking === run.rows[last].question(lang) && seen.step === last,
    `${what}: a step past the last seen asks of the next`, show(seen.asking));

  // Off: the question gone, every row shown, and Next asks nothing.
  await focusOn(engine, 'predict');
  await engine.press(' ');
  await focusOn(engine, 'step-next');
  await engine.press('Enter');
  seen = await engine.evaluate(state);
  check(seen.on === 'false' && seen.asking === null && seen.step === last + 1 &&
    show(seen.rowsShown) === show(range(1, run.rows.length)), `${what}: off, the question is ` +
    'gone, every row is in the table and Next steps on', show([seen.on, seen.asking, seen.step,
    seen.rowsShown.length]));
}

async function presenting(name, engine) {
  const run = runOf('0', '5');
  const word = english('status.word');
  const got = await engine.resize(1920, 1080);
  try {
    await engine.open(at('lang=en&view=present&left=0&right=5'));
    const seen = await settle(engine, run.waiting, word);
    checkRun(`${name}: ?view=present&left=0&right=5`, seen, run.waiting, word);
    await focusOn(engine, 'predict');
    await engine.press(' ');
    await focusOn(engine, 'step-next');
    await engine.press('Enter');
    await engine.evaluate(frames);
    const sizes = await engine.evaluate(`(() => {
      const px = (e) => parseFloat(getComputedStyle(e).fontSize);
      return Object.fromEntries(['#predict', '#predict-ask', '[data-predict="left"]',
        '[data-predict="right"]'].map((s) => [s, px(document.querySelector(s))]));
    })()`);
    await engine.press('Enter');
    await engine.evaluate(frames);
    const after = await engine.evaluate(`(() => {
      const px = (e) => parseFloat(getComputedStyle(e).fontSize);
      return { verdict: px(${byId('predict-verdict')}), score: px(${byId('predict-score')}),
        step: nibunhouSearch.step(), said: ${byId('predict-verdict')}.getAttribute('data-verdict') };
    })()`);
    const small = Object.entries({ ...sizes, verdict: after.verdict, score: after.score })
      .filter(([, v]) => !(v >= 24));
    const want = run.rows[1].next === 'left' ? 'correct' : 'wrong';
    check(got.width === 1920 && small.length === 0 && after.step === 2 && after.said === want,
      `${name}: in presentation mode at ${got.width} pixels, the switch, the question, its ` +
      'answers, the verdict and the score at least 24px, and an answer by the keyboard',
      show({ small, after }));
  } finally {
    await engine.resize(1280, 900);
  }
}

// ---- the worksheet ------------------------------------------------------------------------------

const kBlank = ['column.mid', 'column.fmid', 'column.moves'];
const sheet = `(() => {
  const cells = (tr) => [...tr.cells].map((c) => c.textContent.trim());
  const t = (s) => [...document.querySelectorAll(s)];
  return {
    printing: document.documentElement.classList.contains('worksheet-printing'),
    printed: window.nibunhouPrinted,
    keys: t('#search thead th').map((c) => c.getAttribute('data-i18n')),
    table: t('#search tbody tr[data-step]').map(cells),
    heads: t('#search thead th').map((c) => c.textContent.trim()),
    tables: t('#worksheet-sheet table').map((x) => ({
      heads: [...x.tHead.rows[0].cells].map((c) => c.textContent.trim()),
      rows: [...x.querySelectorAll('tbody tr')].map(cells),
      blank: [...x.querySelectorAll('tbody tr')].map((r) => [...r.cells]
        .map((c) => c.classList.contains('blank'))),
      answers: !!x.closest('#worksheet-answers') })),
    title: (document.querySelector('#worksheet-sheet h2') || {}).textContent,
  };
})()`;
// A print dialog stands for none here: window.print() counts its calls.
const kStandIn = '(window.nibunhouPrinted = 0, window.print = () => { window.nibunhouPrinted++; }, true)';

function pdfPages(pdf, layout) {
  return execFileSync('pdftotext', [...(layout ? ['-layout'] : []), pdf, '-'],
    { encoding: 'utf8' }).split('\f').filter((p) => p.trim() !== '');
}
const flat = (s) => s.replace(/\s+/g, '');

async function worksheet(name, engine, left, right) {
  const run = runOf(left, right);
  const word = english('status.word');
  await engine.open(at(`lang=en&left=${left}&right=${right}`));
  let seen = await settle(engine, run.waiting, word);
  checkRun(`${name}: ?left=${left}&right=${right}, the worksheet`, seen, run.waiting, word);
  const what = `${name}: the worksheet of ${left} and ${right}`;
  let pdftotext = name === 'chromium';
  if (pdftotext) {
    try {
      execFileSync('pdftotext', ['-v'], { stdio: 'ignore' });
    } catch {
      pdftotext = false;
      const why = 'the worksheet\'s PDF needs pdftotext (the Debian package poppler-utils)';
      if (process.env.CI === 'true') check(false, `${name}: ${why}, and with CI=true it must run`);
      else console.log(`skipped: ${why}`);
    }
  }
  // The page's own print first, without the button: no worksheet in it.
  if (pdftotext) {
    const plain = join(outDir, `predict-page-${left}-${right}.pdf`);
    await engine.page.pdf({ path: plain, format: 'A4', preferCSSPageSize: true });
    const text = flat(pdfPages(plain, false).join(''));
    check(!text.includes(flat(english('worksheet.title', { left, right }))) &&
      !text.includes(flat(english('worksheet.task'))), `${what}: a print of the page holds no ` +
      'worksheet');
  }
  await engine.evaluate(kStandIn);
  await focusOn(engine, 'worksheet');
  await engine.press('Enter');
  const s = await engine.evaluate(sheet);
  const [task, answers] = s.tables;
  const cols = s.keys.map((k) => kBlank.includes(k));
  const problems = [];
  if (s.tables.length !== 2 || task.answers || !answers.answers) {
    problems.push(`the tables: ${show(s.tables.map((x) => x.answers))}`);
  } else {
    for (const x of s.tables) {
      if (show(x.heads) !== show(s.heads)) problems.push(`headings ${show(x.heads)}`);
      if (x.rows.length !== run.rows.length) problems.push(`${x.rows.length} rows`);
    }
    s.table.forEach((cells, i) => {
      const blanks = cols.map((b) => b && i >= 2);
      const want = cells.map((c, k) => blanks[k] ? '' : c);
      if (show(task.rows[i]) !== show(want) || show(task.blank[i]) !== show(blanks)) {
        problems.push(`row ${i + 1}: ${show(task.rows[i])}, expected ${show(want)}`);
      }
      if (show(answers.rows[i]) !== show(cells)) {
        problems.push(`answer ${i + 1}: ${show(answers.rows[i])}, expected ${show(cells)}`);
      }
    });
  }
  check(s.printing && s.printed === 1 && problems.length === 0 && s.title ===
    english('worksheet.title', { left, right }), `${what}: Enter on #worksheet writes it from ` +
    'the table, the midpoint, f(midpoint) and the end that moves blank after row 2, the ' +
    'answers whole, and asks for the print', `${show([s.printing, s.printed, s.title])}\n  ` +
    problems.join('\n  '));

  if (pdftotext) {
    const pdf = join(outDir, `predict-worksheet-${left}-${right}.pdf`);
    await engine.page.pdf({ path: pdf, format: 'A4', preferCSSPageSize: true });
    if (left === '0') {
      const prefix = join(outDir, 'predict-worksheet');
      execFileSync('pdftoppm', ['-png', '-r', '60', '-f', '1', '-l', '1', pdf, prefix]);
      renameSync(`${prefix}-1.png`, join(outDir, 'worksheet-1.png'));
    }
    // Each row's cells in order, as the text of a page in its layout (a row a line) or in
    // pdftotext's own reading order.
    const [pages, raw] = [true, false].map((layout) => pdfPages(pdf, layout).map(flat));
    const answersAt = pages.findIndex((p) => p.startsWith(flat(english('worksheet.answers'))));
    const part = (from, to) => [pages, raw].map((x) => x.slice(from, to).join(''));
    const [sheetText, lastText] = [part(0, Math.max(0, answersAt)), part(answersAt)];
    const holds = (texts, cells) => texts.some((t) => t.includes(flat(cells.join(''))));
    const lost = [];
    s.table.forEach((cells, i) => {
      if (!holds(sheetText, cells.filter((_, k) => i < 2 || !cols[k]))) {
        lost.push(`row ${i + 1} of the worksheet`);
      }
      if (!holds(lastText, cells)) lost.push(`answer ${i + 1}`);
    });
    const page = (await engine.evaluate(`${byId('transcript')}.textContent`)).split('\n')[0];
    check(answersAt > 0 && answersAt === pages.length - 1 && lost.length === 0 &&
      pages[0].includes(flat(english('worksheet.task'))) && !sheetText[0].includes(flat(page)) &&
      !sheetText[0].includes(flat(english('search-heading') + english('summary.halved',
        { n: run.rows.length }))), `${what}: its print (${pages.length} pages) is the worksheet ` +
      'alone, rows 1 and 2 whole, the later rows without the values of their blanks, and the ' +
      'answers, every row whole, on the last page', `answers from page ${answersAt + 1}; lost ` +
      show(lost.slice(0, 4)));
  } else {
    await engine.evaluate("(window.dispatchEvent(new Event('afterprint')), true)");
  }
  const ended = await engine.evaluate(sheet);
  check(!ended.printing, `${what}: once the print has ended, the page prints as itself again`);
}

await each({ width: 1280, height: 900, watch: '#transcript' }, async (name, engine) => {
  const parts = [
    ['0 and 5 in English', () => predicting(name, engine, '0', '5', 'en')],
    ['5 and 0 in Japanese', () => predicting(name, engine, '5', '0', 'ja')],
    ['presentation mode', () => presenting(name, engine)],
    ['the worksheet of 0 and 5', () => worksheet(name, engine, '0', '5')],
    ['the worksheet of 5 and 0', () => worksheet(name, engine, '5', '0')],
  ];
  for (const [part, run] of parts) {
    try {
      await run();
    } catch (e) {
      check(false, `${name}: ${part}`, e.stack || e.message);
    }
  }
});
end();
