// web.guide: the page's first screen as a guide, in the three engines (browsers.mjs: Chromium,
// Firefox ESR and WebKitGTK, each Debian's own), from file://, at 1280x800, in English and in
// Japanese; in every session the program's bytes and exit status first:
//   - #examples, in the first screen: the line that says the ends need f of opposite signs, and a
//     button for each of 0 and 5, 0 and 1, 5 and 0, -1e100 and 1e100, nan and 5, whose label
//     shows its ends. Each types exactly those ends at the prompts as typed input: the program's
//     bytes as for those lines typed (tests/outcomes.txt's run of them), the terminal's echo of
//     each end after its prompt, the run's link (#search-link) with them, and the run's halvings
//     as many as the outcome table says. A button works wherever the program is: at a fresh first
//     prompt, after the run has ended, at the closing prompt, at the second prompt and with a line
//     half typed at the first (the program run again first where it is past its first prompt; a
//     half-typed line rubbed out);
//   - the gloss (#gloss): each program text as tests/program_texts.txt has it (x for its %f, w
//     for its %s), none marked before a run, and the text of the outcome reached marked (the one
//     entry with class reached and aria-current, the words #gloss-reached shown in it, in the
//     page's language): kai for a root, the range error, not syusoku, and the unreadable number;
//     an end typed as "kai" and the closing word "syusoku" do not move the mark, which comes from
//     the exit status and the halvings, not from the program's output;
//   - the cue (#search-cue) shown once the run's search is, and hidden on a new run; the search's
//     heading scrolled into view when a run ends; a link's &step=N: row N marked aria-current,
//     in view in the window and in the table's box;
//   - #method, in #search-section, in both languages within 300 words (Intl.Segmenter's words of
//     the language), saying the program's own numbers: the halvings of 0 to 5 and of -1e100 to
//     1e100 (each ceil(log2(w0 / 1e-6))), their first widths, the last width of 0 to 5, the
//     last midpoints to eight decimals, their seventh decimals and the roots printed;
//   - the reason (#search-reason) short: its halvings first, under 80 words, a link to #method.
// The program's values come from the x87 unit's observing build (NIBUNHOU_OBSERVED_BIN) or the
// page's module under node (program.mjs).
//
// An engine that is not installed is reported as skipped (lines beginning with "skipped:"), or
// with CI=true as a failure.
// usage: node tests/page/guide.mjs PAGE.html [OUT_DIR]
import { commandLine, engineRun, frames, screenLines, settler } from './harness.mjs';
import { outcomes } from './outcomes.mjs';
import { comparedProgram, doubleOf, halvingFields } from './program.mjs';
import { fill } from '../../web/page/texts.mjs';
import { text } from './program_texts.mjs';
import { dialogue, kClosing, kLeft, kRight } from './sessions.mjs';

const { pagePath, pageUrl } = commandLine('guide');
// The page in English, whatever the browser's language (WebKit's is the locale's).
const english = `${pageUrl}?lang=en`;
const { check, checkRun, each, end } = engineRun('guide');
const show = (s) => JSON.stringify(s);
const byId = (id) => `document.getElementById(${show(id)})`;
const spaced = (s) => String(s).replace(/\s+/g, ' ').trim();

// ---- what is expected ---------------------------------------------------------------------------

// The intervals a student is offered, each with the run of the outcome table that its two ends
// and the word q make.
const wanted = [['0', '5'], ['0', '1'], ['5', '0'], ['-1e100', '1e100'], ['nan', '5']]
  .map(([left, right]) => {
    const run = outcomes.find((o) => o.input === `${left}\n${right}\nq\n`);
    if (!run) throw new Error(`tests/outcomes.txt has no run of ${left} and ${right}`);
    return { left, right, run };
  });
// What the program writes for an outcome, up to its closing prompt.
const said = (run) => (run.outcome === 'root' ? text('root', run.value) : text(run.outcome));
const upToClosing = (run) => kLeft + kRight + said(run) + kClosing;

// The texts of the gloss, as the page shows them: the program's, without its newlines, x for the
// number it prints and w for the word it echoes.
const glossed = ['left_prompt', 'right_prompt', 'root', 'range_error', 'not_converged',
  'not_a_number', 'closing_prompt', 'echo'];
const glossText = (name) => text(name).replace(/\n/g, '').replace('%f', 'x').replace('%s', 'w');

// The program's own numbers, which #method explains: for 0 to 5 and -1e100 to 1e100, the
// halvings, ceil(log2(w0 / 1e-6)), the first width, the last width, the last midpoint and the
// root printed.
const program = comparedProgram(pagePath);
console.log(`# ${program.source}`);
function runOf(input) {
  const ref = program.reference(input);
  const value = (h, name) => doubleOf(h.bits[halvingFields.indexOf(name)]);
  const first = ref.halvings[0];
  const last = ref.halvings[ref.halvings.length - 1];
  const printed = new RegExp(text('root', '(\\S+)').replace(/\n/g, '\\n')).exec(ref.output);
  return { n: ref.halvings.length, w0: value(first, 'width'), after: value(last, 'after'),
    mid: value(last, 'mid'), printed: printed && printed[1] };
}
const typical = runOf('0\n5\nq\n');
const wide = runOf('-1e100\n1e100\nq\n');
// A number as the method writes a power of ten: m × 10 and the exponent (a superscript, whose
// text follows), the minus sign U+2212.
const powerText = (x, digits) => {
  const [m, e] = x.toExponential(digits).split('e');
  return `${m.replace(/\.?0+$/, '')} \u00d7 10${e.replace('+', '').replace('-', '\u2212')}`;
};
// The words of a text, as Intl.Segmenter counts them in its language.
const words = (s, lang) => [...new Intl.Segmenter(lang, { granularity: 'word' }).segment(s)]
  .filter((w) => w.isWordLike).length;
// A number as a whole token of a text (not part of a longer number).
const hasNumber = (s, n) => new RegExp(`(^|[^0-9.])${String(n).replace(/\./g, '\\.')}` +
  '([^0-9]|$)').test(s);

// ---- what the page shows ------------------------------------------------------------------------

// The status (in English, data-status) while the program waits at its closing prompt.
const kWaiting = fill('en', 'status.word');

const state = `({
  output: ${byId('transcript')}.textContent,
  status: ${byId('status')}.getAttribute('data-status'),
  rows: ${screenLines},
  halvings: ${byId('search-section')}.getAttribute('data-halvings'),
  link: ${byId('search-link')}.href,
  cue: !${byId('search-cue')}.hidden && ${byId('search-cue')}.getClientRects().length > 0,
  reached: [...document.querySelectorAll('#gloss [data-said]')].filter((e) =>
    e.classList.contains('reached') || e.hasAttribute('aria-current')).map((e) => ({
      said: e.dataset.said, current: e.getAttribute('aria-current'),
      tag: !!e.querySelector('#gloss-reached') && !${byId('gloss-reached')}.hidden &&
        ${byId('gloss-reached')}.getClientRects().length > 0,
      background: getComputedStyle(e).backgroundColor })),
  tag: ${byId('gloss-reached')}.textContent,
  unmarked: getComputedStyle(document.querySelector('#gloss [data-said]:not(.reached)'))
    .backgroundColor,
  scrolled: scrollY,
  heading: (() => { const r = ${byId('search-heading')}.getBoundingClientRect();
    return r.top >= -1 && r.bottom <= innerHeight + 1; })(),
})`;

// The page once the transcript and the status are as expected (or ten seconds on), and the
// terminal has drawn the output's last line.
const settle = settler(state, { wait: 10000, drawn: true });

// The terminal's rows up to the last that is not blank.
const drawn = (rows) => {
  const r = rows.slice();
  while (r.length && r[r.length - 1] === '') r.pop();
  return r;
};
// What the terminal shows of a run typed up to its closing prompt: each end after its prompt.
const echoed = (w) => drawn(`${kLeft}${w.left}\n${kRight}${w.right}\n${said(w.run)}${kClosing}`
  .split('\n').map((r) => r.trimEnd()));

// The mark of the gloss: on the outcome's text alone, with its words, in the page's language.
function checkMark(name, what, seen, want, tagText) {
  const r = seen.reached;
  check(r.length === 1 && r[0].said === want && r[0].current === 'true' && r[0].tag &&
    seen.tag === tagText && r[0].background !== seen.unmarked,
  `${name}: ${what}: the gloss marks ${want} alone, with the words ${show(tagText)}`,
  `marked ${show(r)}, words ${show(seen.tag)}, others' background ${seen.unmarked}`);
}

// An example clicked: its ends typed at the prompts, its outcome reached; before is what the
// program was doing when it was clicked.
async function tryExample(name, engine, w, before, tagText) {
  const what = `${w.left} and ${w.right} clicked ${before}`;
  await engine.click(`.example[data-left="${w.left}"][data-right="${w.right}"]`);
  const seen = await settle(engine, upToClosing(w.run), kWaiting);
  checkRun(`${name}: ${what}`, seen, upToClosing(w.run), kWaiting);
  const link = new URL(seen.link).searchParams;
  check(show(drawn(seen.rows)) === show(echoed(w)) && link.get('left') === w.left &&
    link.get('right') === w.right && seen.halvings === String(w.run.halvings),
  `${name}: ${what}: it typed ${w.left}, Enter, ${w.right}, Enter at the prompts ` +
    `(the terminal's echo, the run's link) and the run made ${w.run.halvings} halvings`,
  `rows ${show(drawn(seen.rows))}, expected ${show(echoed(w))}; link ${seen.link}; ` +
    `halvings ${seen.halvings}`);
  check(seen.cue, `${name}: ${what}: the cue to the search is shown`, show(seen.cue));
  const mark = { root: 'root', range_error: 'range_error', not_converged: 'not_converged' };
  checkMark(name, what, seen, mark[w.run.outcome], tagText);
  return seen;
}

// A word typed at the closing prompt: the run's end, and the search in view.
async function closeWith(name, engine, what, word, outcome, status, want, tagText) {
  await engine.click('#terminal');
  await engine.type(word);
  await engine.press('Enter');
  const output = dialogue(outcome, word);
  let seen = await settle(engine, output, `exit status ${status}`);
  // (The page scrolls once the terminal has drawn the run's end.)
  try {
    await engine.waitFor(`(() => { const r = ${byId('search-heading')}.getBoundingClientRect();
      return r.top >= -1 && r.bottom <= innerHeight + 1; })()`, 3000);
  } catch {
    // said below
  }
  seen = await engine.evaluate(state);
  checkRun(`${name}: ${what}, then ${word} at the closing prompt`, seen, output,
    `exit status ${status}`);
  check(seen.heading, `${name}: ${what}: once the run has ended, the search's heading is in view`,
    `scrolled to ${seen.scrolled}`);
  checkMark(name, `${what}, then ${word}`, seen, want, tagText);
  return seen;
}

// Run it again (the page opened again where the program has not ended, which "Run it again"
// waits for), and what the program is given before an example is clicked.
async function again(engine, keys) {
  if (await engine.evaluate(`${byId('again')}.hidden`)) await engine.open(english);
  else await engine.click('#again');
  await engine.waitFor(`${byId('transcript')}.textContent === ${show(kLeft)} && ` +
    `${byId('status')}.getAttribute('data-status') === 'running'`);
  if (!keys.length) return;
  await engine.click('#terminal');
  for (const k of keys) {
    if (k === 'Enter') await engine.press('Enter');
    else await engine.type(k);
  }
}

// The first screen: the line and the buttons, their labels.
async function firstScreen(name, engine, lang, texts) {
  const seen = await engine.evaluate(`(() => {
    const inView = (e) => { const r = e.getBoundingClientRect();
      return r.width > 0 && r.top >= 0 && r.bottom <= innerHeight && r.left >= 0 &&
        r.right <= innerWidth; };
    const hint = ${byId('examples-hint')};
    return { hint: hint.textContent, hintInView: inView(hint),
      buttons: [...document.querySelectorAll('#examples .example')].map((b) => ({
        left: b.dataset.left, right: b.dataset.right,
        ends: [...b.querySelectorAll('.example-ends code')].map((c) => c.textContent),
        label: b.textContent, inView: inView(b), disabled: b.getAttribute('aria-disabled') })) };
  })()`);
  const problems = [];
  for (const w of wanted) {
    const b = seen.buttons.find((x) => x.left === w.left && x.right === w.right);
    if (!b) problems.push(`no button for ${w.left} and ${w.right}`);
    else if (show(b.ends) !== show([w.left, w.right]) || !b.inView || b.disabled !== null) {
      problems.push(`${w.left} and ${w.right}: ${show(b)}`);
    }
  }
  for (const b of seen.buttons) {
    if (show(b.ends) !== show([b.left, b.right])) problems.push(`a label not its ends: ${show(b)}`);
  }
  const line = texts[lang].examples;
  const says = lang === 'ja' ? /符号は逆/ : /opposite signs/;
  check(problems.length === 0 && spaced(seen.hint) === spaced(line) && says.test(seen.hint) &&
    seen.hintInView,
  `${name}: ${lang}: the first screen shows the line that the ends need f of opposite signs, and ` +
    `a button for each of ${wanted.map((w) => `${w.left} and ${w.right}`).join(', ')}, ` +
    'labelled with its ends', `${problems.join('; ')}; the line ${show(seen.hint)}`);
}

// The gloss as the page writes it: each text the program's, and none marked before a run.
async function glossTexts(name, engine, lang, texts) {
  const seen = await engine.evaluate(`[...document.querySelectorAll('#gloss [data-said]')]
    .map((e) => ({ said: e.dataset.said, code: e.querySelector('dt code').textContent,
      meaning: e.querySelector('dd > [data-i18n]').textContent }))`);
  const problems = [];
  for (const n of glossed) {
    const e = seen.find((x) => x.said === n);
    if (!e) {
      problems.push(`no ${n}`);
    } else if (e.code !== glossText(n)) {
      problems.push(`${n}: ${show(e.code)}, the program writes ${show(glossText(n))}`);
    } else if (spaced(e.meaning) !== spaced(texts[lang][`gloss.${n}`].replace(/<[^>]*>/g, ''))) {
      problems.push(`${n}: ${show(e.meaning)}`);
    }
  }
  check(problems.length === 0, `${name}: ${lang}: the gloss has each of the program's texts as ` +
    'it writes it, beside its meaning in the page\'s language', problems.join('\n  '));
}

// #method: in the search's section, within 300 words, with the program's own numbers.
async function method(name, engine, lang) {
  const m = await engine.evaluate(`(() => { const e = ${byId('method')};
    return { text: e.textContent, shown: e.getClientRects().length > 0,
      inSearch: !!e.closest('#search-section') }; })()`);
  const t = spaced(m.text);
  const count = words(t, lang);
  const seventh = (x) => x.toFixed(7).slice(-1);
  const wants = [
    [typical.n, 'the halvings of 0 to 5'], [wide.n, 'the halvings of -1e100 to 1e100'],
    [typical.mid.toFixed(8), 'the last midpoint of 0 to 5'],
    [wide.mid.toFixed(8), 'the last midpoint of -1e100 to 1e100'],
    [typical.printed, 'the root that 0 to 5 prints'],
    [wide.printed, 'the root that -1e100 to 1e100 prints'],
  ];
  const lacking = wants.filter(([n]) => !hasNumber(t, n)).map(([n, what]) => `${what}, ${n}`);
  const phrases = [
    [`5 / 2${typical.n} \u2248 ${powerText(typical.after, 2)}`, 'the last width of 0 to 5'],
    [powerText(wide.w0, 0), 'the first width of -1e100 to 1e100'],
    ...[typical, wide].map((r) => [lang === 'ja' ? `第 7 位の ${seventh(r.mid)}`
      : `seventh decimal, ${seventh(r.mid)}`, `the seventh decimal of ${r.mid}`]),
  ];
  for (const [p, what] of phrases) if (!t.includes(p)) lacking.push(`${what}, ${show(p)}`);
  const predicted = [typical, wide].map((r) => Math.ceil(Math.log2(r.w0 / 1e-6)));
  check(m.shown && m.inSearch && count <= 300 && count > 100 && lacking.length === 0 &&
    predicted[0] === typical.n && predicted[1] === wide.n && t.includes('log2'),
  `${name}: ${lang}: #method, in the search's section, explains the method within 300 words ` +
    `(${count}), with the program's own numbers`,
  `shown ${m.shown}, in the section ${m.inSearch}, ${count} words, ceil(log2(w0 / 1e-6)) ` +
    `${show(predicted)}; lacks ${show(lacking)}; ${show(t)}`);
}

// The reason: its numbers first, short, and a link to the method.
async function reason(name, engine, lang, n) {
  const r = await engine.evaluate(`(() => { const e = ${byId('search-reason')};
    return { text: e.textContent, link: !!e.querySelector('a[href="#method"]') }; })()`);
  const count = words(r.text, lang);
  check(r.text.startsWith(`${n} `) && count < 80 && r.link,
    `${name}: ${lang}: the reason starts with its ${n} halvings, is short (${count} words) and ` +
    'links to #method', show(r));
}

// A link's &step=N: the row in view, in the window and in the table's box, aria-current.
async function stepLink(name, engine, w, step) {
  await engine.open(`${english}&left=${encodeURIComponent(w.left)}&right=` +
    `${encodeURIComponent(w.right)}&step=${step}`);
  const seen = await settle(engine, upToClosing(w.run), kWaiting);
  checkRun(`${name}: ?left=${w.left}&right=${w.right}&step=${step}`, seen, upToClosing(w.run),
    kWaiting);
  // (The page scrolls once the terminal has drawn the run.)
  try {
    await engine.waitFor(`nibunhouSearch.step() === ${step} && (() => {
      const row = document.querySelector('#search tbody tr[aria-current]');
      const box = row && row.getBoundingClientRect();
      return !!box && box.top >= 0 && box.bottom <= innerHeight; })()`, 3000);
  } catch {
    // said below
  }
  await engine.evaluate(frames);
  const r = await engine.evaluate(`(() => {
    const row = document.querySelector('#search tbody tr[aria-current]');
    if (!row) return null;
    const box = row.getBoundingClientRect();
    const scroller = ${byId('search-scroll')}.getBoundingClientRect();
    const head = document.querySelector('#search thead').getBoundingClientRect();
    return { step: Number(row.dataset.step) + 1, current: row.getAttribute('aria-current'),
      marked: document.querySelectorAll('#search tbody tr[aria-current]').length,
      inWindow: box.top >= 0 && box.bottom <= innerHeight,
      inBox: box.top >= Math.max(scroller.top, head.bottom) - 0.5 &&
        box.bottom <= scroller.bottom + 0.5, shown: nibunhouSearch.step() };
  })()`);
  check(r && r.step === step && r.shown === step && r.current === 'step' && r.marked === 1 &&
    r.inWindow && r.inBox, `${name}: &step=${step} of ${w.left} to ${w.right}: row ${step} ` +
    'marked aria-current and in view, in the window and in the table\'s box', show(r));
}

await each({ width: 1280, height: 800, watch: '#transcript' }, async (name, engine) => {
  try {
    await engine.open(english);
    await engine.waitFor(`${byId('status')}.getAttribute('data-status') === 'running'`);
    const texts = await engine.evaluate('nibunhouTexts.texts');
    const tagEn = texts.en['gloss.reached'];
    await firstScreen(name, engine, 'en', texts);
    await glossTexts(name, engine, 'en', texts);
    await method(name, engine, 'en');
    let seen = await engine.evaluate(state);
    check(seen.reached.length === 0 && !seen.cue && seen.scrolled === 0,
      `${name}: before a run the gloss marks nothing, the cue is hidden and the page is at its top`,
      show({ reached: seen.reached, cue: seen.cue, scrolled: seen.scrolled }));

    const [w05, w01, w50, wWide, wNan] = wanted;
    // At a fresh first prompt; then q ends it, and the search comes into view.
    seen = await tryExample(name, engine, w05, 'at the first prompt', tagEn);
    check(seen.scrolled === 0 && !seen.heading, `${name}: while the program waits at its closing ` +
      'prompt, the page stays where it was', `scrolled to ${seen.scrolled}`);
    await reason(name, engine, 'en', w05.run.halvings);
    await closeWith(name, engine, '0 and 5', 'q', said(w05.run), 0, 'root', tagEn);
    // After the run has ended.
    await tryExample(name, engine, w01, 'after the run had ended', tagEn);
    // At the closing prompt; the closing word is one of the program's words.
    await tryExample(name, engine, w50, 'at the closing prompt', tagEn);
    await closeWith(name, engine, '5 and 0', 'syusoku', said(w50.run), 0, 'root', tagEn);
    // At the second prompt.
    await again(engine, ['3', 'Enter']);
    seen = await engine.evaluate(state);
    check(!seen.cue && seen.reached.length === 0, `${name}: a new run hides the cue and the mark`,
      show({ cue: seen.cue, reached: seen.reached }));
    await tryExample(name, engine, wWide, 'at the second prompt', tagEn);
    // With a line half typed at the first prompt (the page opened again).
    await again(engine, ['7']);
    await tryExample(name, engine, wNan, 'with 7 half typed at the first prompt', tagEn);
    await closeWith(name, engine, 'nan and 5', 'q', said(wNan.run), 1, 'not_converged', tagEn);
    // An end that is a word of the program's.
    await again(engine, []);
    await closeWith(name, engine, 'the end kai', 'kai', text('not_a_number'), 2,
      'not_a_number', tagEn);

    // A link's halving, in the first group of rows and in a later one.
    await stepLink(name, engine, w05, 20);
    await stepLink(name, engine, wWide, 300);

    // Japanese.
    await engine.open(`${pageUrl}?lang=ja`);
    await engine.waitFor(`${byId('status')}.getAttribute('data-status') === 'running'`);
    const tagJa = texts.ja['gloss.reached'];
    await firstScreen(name, engine, 'ja', texts);
    await glossTexts(name, engine, 'ja', texts);
    await method(name, engine, 'ja');
    const notes = await engine.evaluate(`[...document.querySelectorAll('#examples [data-i18n]')]
      .map((e) => [e.getAttribute('data-i18n'), e.textContent])`);
    const untranslated = notes.filter(([k, t]) => t !== texts.ja[k] || t === texts.en[k]);
    check(notes.length >= 2 * wanted.length && untranslated.length === 0,
      `${name}: ja: the buttons' words in Japanese`, show(untranslated));
    await tryExample(name, engine, w05, 'in Japanese', tagJa);
    await reason(name, engine, 'ja', w05.run.halvings);
    await closeWith(name, engine, '0 and 5 in Japanese', 'q', said(w05.run), 0, 'root', tagJa);
    await again(engine, []);
    await closeWith(name, engine, 'the end kai in Japanese', 'kai', text('not_a_number'), 2,
      'not_a_number', tagJa);
  } catch (e) {
    check(false, `${name}: the first screen as a guide`, e.stack || e.message);
  }
});
end();
