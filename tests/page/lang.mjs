// web.lang: the page in Japanese and in English, in the three engines (browsers.mjs: Chromium,
// Firefox ESR and WebKitGTK, each Debian's own), from file://. In each, the page opened with
// ?lang=ja: <html lang="ja">; a whole session typed (0 5 q): the program's bytes and exit status
// first, as in every language, then the status in Japanese; every element with a key of the
// page's dictionary (web/page/texts.mjs, read from the page) shows the Japanese text of its key
// with its values, the search's caption and reason made here from the table the page shows, and no
// word of the English side is left anywhere in the page's own texts (its aria labels and the
// plot's texts included). Then the switch: English without a new load, the address ?lang=en, no
// Japanese left, and the program run again in English, its bytes, status and caption. In
// Chromium, the browser's language alone (ja-JP, no query) chooses Japanese, and ?lang=en English
// against it. No script errors.
// Each engine is started once, and the page opened once in it (in Chromium twice more). Writes
// lang-ja.png: the whole page in Chromium, 1280 pixels wide, after the session in Japanese.
//
// An engine that is not installed is reported as skipped (lines beginning with "skipped:"), or
// with CI=true as a failure.
// usage: node tests/page/lang.mjs PAGE.html [OUT_DIR]
import { join } from 'node:path';
import { commandLine, engineRun } from './harness.mjs';
import { doubleOf, hexFloatBits } from './program.mjs';
import { text } from './program_texts.mjs';
import { dialogue, kLeft, kRoot } from './sessions.mjs';

const { pageUrl, outDir } = commandLine('lang');

const { check, checkRun, each, end } = engineRun('lang');
const show = (s) => JSON.stringify(s);
const byId = (id) => `document.getElementById(${show(id)})`;
const spaced = (s) => String(s).replace(/\s+/g, ' ').trim();

// A text of the dictionary, filled in as the page says it fills them: {name} is args.name (an
// object { key, args } the text of that key), KEY.one where args.n is 1 and the language has it;
// as text, without the markup of <kbd> and <code>.
function fill(texts, lang, key, args) {
  const table = texts[lang];
  if (args && args.n === 1 && table[`${key}.one`] !== undefined) key = `${key}.one`;
  if (table[key] === undefined) throw new Error(`the dictionary has no ${lang} text ${key}`);
  return table[key].replace(/<[^>]*>/g, '').replace(/\{(\w+)\}/g, (_, name) => {
    const v = args ? args[name] : undefined;
    if (v === undefined || v === null) return '';
    return typeof v === 'object' ? fill(texts, lang, v.key, v.args) : String(v);
  });
}

// Every element with a key: its key, its values, its text and its keyed attributes.
const keyedElements = `[...document.querySelectorAll(
    '[data-i18n], [data-i18n-aria-label], [data-i18n-aria-valuetext]')].map((e) => ({
  where: e.id ? '#' + e.id : e.localName,
  key: e.getAttribute('data-i18n'),
  args: JSON.parse(e.getAttribute('data-i18n-args') || 'null'),
  text: e.textContent,
  attributes: ['aria-label', 'aria-valuetext'].filter((a) => e.hasAttribute('data-i18n-' + a))
    .map((a) => [a, e.getAttribute('data-i18n-' + a), e.getAttribute(a)]),
}))`;

// The page's own texts, all of them, shown or not: the text of every element but the program's
// (the terminal, the transcript, the session as the print shows it, the log that announces the
// output), gnuplot's picture, the plot command and the scripts, with the
// attributes that are read out (aria-label, aria-valuetext, title) and the document's title.
// The switch names the other language in itself, and is left out.
const ownTexts = `(() => {
  const skip = (e) => e.closest('script, style, noscript, code, #terminal, #transcript, ' +
    '#print-session, #spoken, #plot svg, #lang-switch');
  const all = [document.title];
  const walk = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  for (let n = walk.nextNode(); n; n = walk.nextNode()) {
    if (!skip(n.parentElement)) all.push(n.data);
  }
  for (const e of document.body.querySelectorAll('[aria-label], [aria-valuetext], [title]')) {
    if (skip(e)) continue;
    for (const a of ['aria-label', 'aria-valuetext', 'title']) {
      if (e.hasAttribute(a)) all.push(e.getAttribute(a));
    }
  }
  return all.join('\\n');
})()`;

// What the table of the search holds: each row's exact ends, midpoint and f there.
const searchTable = `[...document.querySelectorAll('#search tbody tr')].map((r) => ({
  left: r.getAttribute('data-left'), right: r.getAttribute('data-right'),
  mid: r.getAttribute('data-mid'), fmid: r.getAttribute('data-fmid'),
}))`;
// A row's value, from its %a; and as the caption writes it: the fewest digits that read back.
const valueOf = (hex) => doubleOf(hexFloatBits(hex));
const full = (hex) => String(valueOf(hex));

// The problems with the keyed elements: each must show the text of its key in lang, and where
// the other language says something else, not that.
function keyedProblems(texts, lang, elements) {
  const other = lang === 'ja' ? 'en' : 'ja';
  const problems = [];
  for (const e of elements) {
    const shown = [];
    if (e.key !== null) shown.push(['text', e.key, e.text]);
    for (const [a, key, value] of e.attributes) shown.push([a, key, value]);
    for (const [what, key, value] of shown) {
      const want = fill(texts, lang, key, e.args);
      const not = fill(texts, other, key, e.args);
      if (spaced(value) !== spaced(want)) {
        problems.push(`${e.where} ${what} (${key}): ${show(spaced(value))}, expected ${show(want)}`);
      } else if (spaced(want) === spaced(not)) {
        problems.push(`${e.where} ${what} (${key}): the same in both languages, ${show(want)}`);
      }
    }
  }
  return problems;
}

// The English words of the dictionary that no Japanese text has (what would be left untranslated:
// "halving", "midpoint", "running"...), four letters or more.
function englishOnlyWords(texts) {
  const words = (s) => s.replace(/<[^>]*>/g, '').replace(/\{\w+\}/g, ' ').match(/[A-Za-z]{4,}/g)
    || [];
  const japanese = new Set(Object.values(texts.ja).flatMap(words));
  return [...new Set(Object.values(texts.en).flatMap(words))].filter((w) => !japanese.has(w));
}
const cjk = /[\u3000-\u30ff\u3400-\u9fff\uff00-\uffef]/;

// The search's caption and its reason for stopping, made from the table the page shows: the
// half kept, shaded on the side of the midpoint where the end that stays is.
function searchTexts(texts, lang, rows, reason) {
  const [r, next] = rows;
  const half = next.left === r.left && next.right === r.mid ? 'caption.next-left'
    : 'caption.next-right';
  const stays = valueOf(half === 'caption.next-left' ? r.left : r.right);
  const side = stays < valueOf(r.mid) ? 'left' : 'right';
  return {
    caption: fill(texts, lang, 'caption', { step: 1, count: rows.length, left: full(r.left),
      right: full(r.right), mid: full(r.mid), fmid: full(r.fmid),
      next: { key: half, args: { shaded: { key: `caption.shaded-${side}` } } } }),
    // The reason's values are the run's (web.lesson checks each): here its halvings and root.
    stop: reason && reason.n === rows.length && text('root', reason.root) === kRoot
      ? fill(texts, lang, 'reason.converged', reason) : `a reason for ${rows.length} halvings`,
    label: fill(texts, lang, 'step.label', { step: 1, count: rows.length }),
  };
}

// The page's program and what it says of its end: its bytes, its exit status (as the status says
// it in English for machines, data-status), the status's text.
async function session(engine) {
  await engine.click('#terminal');
  await engine.type('0 5 q');
  await engine.press('Enter');
  try {
    await engine.waitFor(`/^exit status/.test(${byId('status')}.getAttribute('data-status'))`);
  } catch {
    // as seen below
  }
  return {
    output: await engine.text('#transcript'),
    status: await engine.attribute('#status', 'data-status'),
    text: await engine.text('#status'),
    rows: await engine.evaluate(searchTable),
    caption: await engine.text('#search-caption'),
    stop: await engine.text('#search-reason'),
    reason: JSON.parse(await engine.attribute('#search-reason', 'data-i18n-args')),
    label: await engine.text('#step-label'),
  };
}

// The checks of a session in lang: the program's bytes and its exit status first.
function checkSession(name, texts, lang, seen) {
  checkRun(`${name}: ${lang}: 0 5 q`, seen, dialogue(kRoot, 'q'), 'exit status 0');
  const status = fill(texts, lang, 'status.exit', { status: 0 });
  check(seen.text === status, `${name}: ${lang}: the status says ${show(status)}`,
    `it says ${show(seen.text)}`);
  const problems = [];
  if (seen.rows.length < 2) {
    problems.push(`${seen.rows.length} rows`);
  } else {
    const made = searchTexts(texts, lang, seen.rows, seen.reason);
    for (const part of ['caption', 'stop', 'label']) {
      if (spaced(seen[part]) !== spaced(made[part])) {
        problems.push(`${part} ${show(seen[part])}, expected ${show(made[part])}`);
      }
    }
  }
  check(problems.length === 0,
    `${name}: ${lang}: the search's caption, reason and step in ${lang === 'ja' ? 'Japanese' : 'English'}`,
    problems.join('\n  '));
}

await each({ width: 1280, height: 900, watch: '#transcript' }, async (name, engine) => {
  try {
  // Japanese, from the address.
  const ja = `${pageUrl}?lang=ja`;
  await engine.open(ja);
  const first = await engine.text('#transcript');
  check(first === kLeft, `${name}: ja: the first prompt before anything is typed`,
    `transcript ${show(first)}`);
  await engine.waitFor(`${byId('status')}.getAttribute('data-status') === 'running'`);
  // Script errors from here on; and a mark that the switch does not load the page again.
  await engine.evaluate(`(() => {
    window.nibunhouErrors = [];
    addEventListener('error', (e) => window.nibunhouErrors.push(String(e.message)));
    window.nibunhouLoaded = 'once';
    return true;
  })()`);
  const texts = await engine.evaluate('nibunhouTexts.texts');
  const leftover = englishOnlyWords(texts);
  const lang = await engine.evaluate('document.documentElement.lang');
  const running = await engine.text('#status');
  check(lang === 'ja' && running === fill(texts, 'ja', 'status.running'),
    `${name}: ja: <html lang="ja">, and the status says ${show(running)}`,
    `lang ${show(lang)}, status ${show(running)}`);

  const seen = await session(engine);
  checkSession(name, texts, 'ja', seen);
  const elements = await engine.evaluate(keyedElements);
  const problems = keyedProblems(texts, 'ja', elements);
  check(problems.length === 0 && elements.length >= 30,
    `${name}: ja: every keyed text in Japanese (${elements.length} elements)`,
    problems.join('\n  '));
  const own = await engine.evaluate(ownTexts);
  const english = leftover.filter((w) => new RegExp(`\\b${w}\\b`).test(own));
  check(english.length === 0 && cjk.test(own),
    `${name}: ja: none of the dictionary's ${leftover.length} English words left in the page's texts`,
    `left: ${english.join(', ')}`);
  // The whole page in Japanese, as docs/pictures/web-ja.png shows it.
  if (name === 'chromium') {
    await engine.page.screenshot({ path: join(outDir, 'lang-ja.png'), fullPage: true });
  }

  // The switch: English, in place, and the address keeps it.
  await engine.click('#lang-switch');
  await engine.waitFor("document.documentElement.lang === 'en'").catch(() => {});
  const after = await engine.evaluate(`({ href: location.href, lang: document.documentElement.lang,
    loaded: window.nibunhouLoaded, status: ${byId('status')}.textContent,
    link: ${byId('lang-switch')}.textContent })`);
  check(after.lang === 'en' && after.href === `${pageUrl}?lang=en` && after.loaded === 'once' &&
    after.link === '日本語',
    `${name}: the switch changes to English in place, and the address to ?lang=en`,
    show(after));
  const enElements = await engine.evaluate(keyedElements);
  const enProblems = keyedProblems(texts, 'en', enElements);
  const enOwn = await engine.evaluate(ownTexts);
  if (cjk.test(enOwn)) enProblems.push(`Japanese left: ${show(enOwn.match(/.*[\u3000-\u9fff].*/)[0])}`);
  if (after.status !== 'exit status 0') enProblems.push(`status ${show(after.status)}`);
  check(enProblems.length === 0, `${name}: en: every keyed text in English, no Japanese left`,
    enProblems.join('\n  '));

  // The program again, in English.
  await engine.click('#again');
  await engine.waitFor(`${byId('transcript')}.textContent === ${show(kLeft)} && ` +
    `${byId('status')}.textContent === 'running'`);
  checkSession(name, texts, 'en', await session(engine));
  const errors = await engine.evaluate('window.nibunhouErrors');
  check(errors.length === 0, `${name}: no script errors`, errors.join('\n  '));

  if (name === 'chromium') {
    // The browser's language alone, with no query; and ?lang=en against it.
    await engine.newTabInLocale('ja-JP');
    await engine.open(pageUrl);
    const chosen = await engine.evaluate(`({ languages: navigator.languages,
      lang: document.documentElement.lang, heading: ${byId('search-heading')}.textContent,
      status: ${byId('status')}.textContent })`);
    check(chosen.languages[0] === 'ja-JP' && chosen.lang === 'ja' &&
      chosen.heading === fill(texts, 'ja', 'search-heading') &&
      chosen.status === fill(texts, 'ja', 'status.running'),
      `${name}: the browser's language ja-JP, no query: Japanese`, show(chosen));
    await engine.open(`${pageUrl}?lang=en`);
    const asked = await engine.evaluate(`({ lang: document.documentElement.lang,
      heading: ${byId('search-heading')}.textContent })`);
    check(asked.lang === 'en' && asked.heading === fill(texts, 'en', 'search-heading'),
      `${name}: the browser's language ja-JP, ?lang=en: English`, show(asked));
  }
  } catch (e) {
    check(false, `${name}: the page in both languages`, e.stack);
  }
});
end();
