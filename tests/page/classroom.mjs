// The page in a classroom, in the three engines (browsers.mjs: Chromium, Firefox ESR and WebKitGTK,
// each Debian's own), from file://, the program's bytes and exit status first in each session:
//   - a link ?left=A&right=B types A, Enter, B, Enter at the prompts, shown in the terminal, and
//     leaves the closing prompt waiting; &step=N shows halving N; #search-link gives the link of
//     the run and the halving shown, which opens the same (with &lang= and &view= kept);
//   - refused links (a line break, a control character, more than 200 bytes) type nothing, the
//     page says why in both languages, and the program waits at its first prompt;
//   - presentation mode (its switch and &view=present), at 1920x1080: the terminal's text, the
//     table's and the plots' labels at least 24px, the search as large as the screen;
//   - at 200% zoom (1280x900 at twice the size: 640x450 CSS pixels) no control, column or text
//     cut off;
//   - on a phone's width the terminal's text at least 12px, and sideways scrolling where 51
//     columns do not fit;
//   - xterm.js's textarea named in the page's language;
//   - full-width digits, signs and points: sent as typed, and a hint in both languages;
//   - the dark scheme (the engine started again, its system asking for dark): the page dark, and
//     axe-core finds no violation and nothing to review for WCAG 2.1 A and AA in either scheme;
//   - in Chromium, the print: its PDF (pdftotext, poppler-utils) holds the transcript as dark text
//     on white, the reason, the overview, every row of the table with every column, and no
//     button.
// Writes present-1920.png (Chromium, presentation mode) and print-1.png (the PDF's first page,
// pdftoppm -r 60) into OUT_DIR.
//
// An engine that is not installed is reported as skipped (lines beginning with "skipped:"), or
// with CI=true as a failure; so is the print without poppler-utils.
// usage: node tests/page/classroom.mjs PAGE.html [OUT_DIR]   (the programs: see browsers.mjs)
import { execFileSync } from 'node:child_process';
import { renameSync } from 'node:fs';
import { join } from 'node:path';
import { axeDetail, axeFindings } from './axe.mjs';
import { blankless, commandLine, engineRun, frames, narrowTo, screenLines } from './harness.mjs';
import { fill } from '../../web/page/texts.mjs';
import { text } from './program_texts.mjs';
import { dialogue, echo, kClosing, kLeft, kRight, kRoot } from './sessions.mjs';

const { pageUrl, outDir } = commandLine('classroom');

const { check, checkRun, each, end } = engineRun('classroom');
const show = (s) => JSON.stringify(s);
const byId = (id) => `document.getElementById(${show(id)})`;
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
const at = (query) => `${pageUrl}?${query}`;
const kUpToRoot = kLeft + kRight + kRoot + kClosing;
// The status while the program waits at its closing prompt for a word.
const kWaiting = fill('en', 'status.word');

// ---- the page's state, as the checks read it -------------------------------------------------

const state = `({
  output: ${byId('transcript')}.textContent,
  status: ${byId('status')}.getAttribute('data-status'),
  step: nibunhouSearch.step(),
  rows: ${screenLines},
})`;
async function settle(engine, output, status) {
  try {
    await engine.waitFor(`${byId('transcript')} && ${byId('transcript')}.textContent === ` +
      `${show(output)} && ${byId('status')}.getAttribute('data-status') === ${show(status)}`,
    5000);
  } catch {
    // the checks say what is there
  }
  // The terminal draws at its next frame, which a loaded machine can put off for some: its rows
  // are read until they hold the output's last line, for up to five seconds.
  await engine.evaluate(frames);
  const last = output.trimEnd().split('\n').pop().trim();
  let seen = await engine.evaluate(state);
  for (let waited = 0; last && !seen.rows.some((r) => r.includes(last)) && waited < 5000;
    waited += 100) {
    await new Promise((done) => setTimeout(done, 100));
    seen = await engine.evaluate(state);
  }
  return seen;
}

// ---- axe-core (axe.mjs) ----------------------------------------------------------------------

async function audit(name, engine, when) {
  await engine.evaluate(`${byId('search-scroll')}.scrollTop = 0, true`);
  const found = await axeFindings(engine);
  check(found.length === 0, `${name}: axe finds no violation and nothing to review ${when}`,
    axeDetail(found));
}

// ---- links ------------------------------------------------------------------------------------

async function links(name, engine) {
  // A link: both ends typed as a person types them, the closing prompt left waiting, halving 3.
  await engine.open(at('left=0&right=5&step=3'));
  let seen = await settle(engine, kUpToRoot, kWaiting);
  checkRun(`${name}: ?left=0&right=5&step=3`, seen, kUpToRoot, kWaiting);
  const screen = blankless(`${kLeft}0\n${kRight}5\n${kRoot}${kClosing}`);
  // The terminal draws what it was given at its frames, which a loaded machine spaces out: the
  // screen is read until it shows the run, for up to five seconds.
  for (let waited = 0; blankless(seen.rows.join('\n')) !== screen && waited < 5000;
    waited += 100) {
    await new Promise((done) => setTimeout(done, 100));
    seen = await engine.evaluate(state);
  }
  check(blankless(seen.rows.join('\n')) === screen, `${name}: the link's ends are typed at ` +
    'their prompts and shown in the terminal', `rows ${show(seen.rows)}`);
  check(seen.step === 3 && await engine.evaluate(`${byId('step-slider')}.value`) === '3',
    `${name}: &step=3 shows halving 3`, `halving ${seen.step}`);
  // The link of the run and the halving shown, which follows the steps.
  const href = () => engine.evaluate(`${byId('search-link')}.href`);
  const query = async () => Object.fromEntries(new URL(await href()).searchParams);
  const q3 = await query();
  await engine.click('#step-next');
  const q4 = await query();
  check(show(q3) === show({ left: '0', right: '5', step: '3' }) &&
    show(q4) === show({ left: '0', right: '5', step: '4' }) &&
    (await href()).startsWith(`${pageUrl}?`), `${name}: #search-link is the link of the run ` +
    'and the halving shown', `${show(q3)}, then after Next ${show(q4)}`);
  // The closing prompt waits for its word, as in any run.
  await engine.click('#terminal');
  await engine.type('q');
  await engine.press('Enter');
  seen = await settle(engine, dialogue(kRoot, 'q'), 'exit status 0');
  checkRun(`${name}: the word typed at the closing prompt the link left waiting`, seen,
    dialogue(kRoot, 'q'), 'exit status 0');
  // The link opens the same run at the same halving; in Japanese, and the link keeps &lang=.
  const link = await href();
  await engine.open(`${link}&lang=ja`);
  seen = await settle(engine, kUpToRoot, kWaiting);
  checkRun(`${name}: #search-link's link opened`, seen, kUpToRoot, kWaiting);
  const ja = await query();
  check(seen.step === 4 && ja.lang === 'ja' && ja.step === '4' &&
    await engine.evaluate('document.documentElement.lang') === 'ja',
  `${name}: the link opens halving 4 of the same run, and keeps &lang=ja`,
  `halving ${seen.step}, the link's ${show(ja)}`);

  // One line of two ends, and the word: the whole session from the link.
  await engine.open(at('left=0%205&right=q'));
  seen = await settle(engine, dialogue(kRoot, 'q'), 'exit status 0');
  checkRun(`${name}: ?left=0 5&right=q`, seen, dialogue(kRoot, 'q'), 'exit status 0');

  // Refused: nothing typed, the reason in the page's language, the first prompt waiting. 200
  // bytes are typed.
  const refusals = [
    ['a line break', 'left=0%0A5&right=5', 'link.control'],
    ['a carriage return', 'left=0&right=5%0D', 'link.control'],
    ['a tab', 'left=0%095&right=5', 'link.control'],
    ['201 bytes', `left=${'0'.repeat(200)}1&right=5`, 'link.long'],
    ['201 bytes of 67 characters', `left=${encodeURIComponent('あ'.repeat(67))}`, 'link.long'],
    ['a line break, in Japanese', 'lang=ja&left=0&right=5%0A', 'link.control'],
  ];
  for (const [what, q, key] of refusals) {
    await engine.open(at(q));
    await sleep(150);
    seen = await settle(engine, kLeft, 'running');
    checkRun(`${name}: a link with ${what}`, seen, kLeft, 'running');
    const told = await engine.evaluate(`[${byId('link-refused')}.getAttribute('data-i18n'),
      ${byId('link-refused')}.textContent, nibunhouTexts.t(${show(key)},
      JSON.parse(${byId('link-refused')}.getAttribute('data-i18n-args'))),
      document.documentElement.lang]`);
    const lang = q.startsWith('lang=ja') ? 'ja' : 'en';
    check(told[0] === key && told[1] === told[2] && told[1] !== '' && told[3] === lang &&
      (lang === 'ja') === /[\u3040-\u30ff]/.test(told[1]),
    `${name}: a link with ${what} is not typed, and the page says why (${lang})`, show(told));
  }
  await engine.open(at(`left=0&right=${'0'.repeat(199)}5`));
  seen = await settle(engine, kUpToRoot, kWaiting);
  checkRun(`${name}: a link of 200 bytes, typed`, seen, kUpToRoot, kWaiting);
  check(await engine.text('#link-refused') === '', `${name}: a link of 200 bytes is not refused`);
}

// ---- presentation mode -----------------------------------------------------------------------

// The sizes that the back of the room sees: the terminal's font, the table's, every label of the
// plots on the screen (its font size times the drawing's scale), and the search's box.
const sizes = `(() => {
  const px = (e) => parseFloat(getComputedStyle(e).fontSize);
  const labels = [...document.querySelectorAll('#search-section svg text')].map((t) => {
    const svg = t.ownerSVGElement;
    const box = svg.viewBox && svg.viewBox.baseVal;
    const scale = box && box.width ? svg.getBoundingClientRect().width / box.width : 1;
    return px(t) * scale;
  });
  const section = document.getElementById('search-section').getBoundingClientRect();
  return {
    view: document.documentElement.getAttribute('data-view'),
    pressed: document.getElementById('present').getAttribute('aria-pressed'),
    terminal: px(document.querySelector('#terminal .xterm-rows')),
    table: Math.min(...[...document.querySelectorAll('#search th, #search td')].map(px)),
    labels: labels.length, smallest: Math.min(...labels),
    width: section.width / innerWidth, height: section.height / innerHeight,
    address: new URLSearchParams(location.search).get('view'),
    link: new URL(document.getElementById('search-link').href).searchParams.get('view'),
  };
})()`;

async function present(name, engine) {
  const got = await engine.resize(1920, 1080);
  await engine.open(at('view=present&left=0&right=5'));
  let seen = await settle(engine, kUpToRoot, kWaiting);
  checkRun(`${name}: ?view=present&left=0&right=5`, seen, kUpToRoot, kWaiting);
  await sleep(200);  // the plot drawn again at its size
  const m = await engine.evaluate(sizes);
  check(got.width === 1920 && m.view === 'present' && m.pressed === 'true' &&
    m.terminal >= 24 && m.table >= 24 && m.labels > 0 && m.smallest >= 24 &&
    m.width >= 0.9 && m.height >= 0.9 && m.link === 'present',
  `${name}: &view=present at ${got.width}x${got.height}: the terminal's text ${m.terminal}px, ` +
    `the table's ${m.table}px, the plots' ${m.labels} labels at least ${m.smallest.toFixed(1)}px, ` +
    'the search as large as the screen, and its link keeps the view', show(m));
  if (name === 'chromium') {
    await engine.evaluate(`${byId('search-section')}.scrollIntoView(), true`);
    await engine.screenshot(join(outDir, 'present-1920.png'));
  }
  // The switch: off, then on again, the address and the link following it.
  await engine.evaluate('scrollTo(0, 0), true');
  await engine.click('#present');
  await sleep(200);
  const off = await engine.evaluate(sizes);
  await engine.click('#present');
  await sleep(200);
  const on = await engine.evaluate(sizes);
  check(off.view === null && off.pressed === 'false' && off.address === null &&
    off.link === null && off.terminal < 24 && on.view === 'present' && on.pressed === 'true' &&
    on.address === 'present' && on.link === 'present' && on.terminal >= 24,
  `${name}: the presentation switch turns the mode off and on, in the address and the link`,
  `${show(off)}, then ${show(on)}`);
  seen = await settle(engine, kUpToRoot, kWaiting);
  checkRun(`${name}: after the switch`, seen, kUpToRoot, kWaiting);
}

// ---- narrow screens: 200% zoom and a phone ------------------------------------------------------

// The page at width x height, by the window where the engine can make it so narrow, else in a
// frame of that size (WebKit's window is wider at its narrowest); what done(framed) does there.
async function narrow(name, engine, width, height, query, done) {
  if (!await narrowTo(engine, { outDir, name: `classroom-${width}`, url: at(query), width, height,
    back: { width: 1280, height: 900 } })) {
    await engine.open(at(query));
    await done(false);
    return;
  }
  try {
    await done(true);
  } finally {
    await engine.frame(null);
  }
}

// Whatever is cut off: a control or a column of the table outside the page's scrollable area or
// outside a box that clips it (one that does not scroll), and text that overflows a box that
// clips it.
const cutOff = `(() => {
  const found = [];
  const name = (e) => e.id ? '#' + e.id : e.localName + (e.className && e.className.baseVal === undefined
    ? '.' + String(e.className).split(' ')[0] : '') + ' "' + e.textContent.trim().slice(0, 20) + '"';
  const visible = (e) => e.getClientRects().length > 0 && getComputedStyle(e).visibility !== 'hidden';
  const reach = [...document.querySelectorAll('a[href], button, input, summary, select, [tabindex="0"], ' +
    '#search thead th, #search tbody tr:first-child > *')]
    .filter((e) => visible(e) && !e.closest('#terminal') && !e.closest('.visually-hidden'));
  for (const e of reach) {
    const r = e.getBoundingClientRect();
    if (r.left + scrollX < -0.5 || r.top + scrollY < -0.5) found.push(name(e) + ' is left of or above the page');
    for (let a = e.parentElement; a && a !== document.body; a = a.parentElement) {
      const s = getComputedStyle(a);
      const clips = (v) => v === 'hidden' || v === 'clip';
      const box = a.getBoundingClientRect();
      if ((clips(s.overflowX) && (r.left < box.left - 0.5 || r.right > box.right + 0.5)) ||
          (clips(s.overflowY) && (r.top < box.top - 0.5 || r.bottom > box.bottom + 0.5))) {
        found.push(name(e) + ' is cut off by ' + name(a));
        break;
      }
    }
  }
  for (const e of document.querySelectorAll('body *')) {
    if (!visible(e) || e.closest('#terminal') || e.closest('.visually-hidden') ||
        e.closest('svg') || e.localName === 'textarea' || e.localName === 'input' || e.textContent.trim() === '') continue;
    const s = getComputedStyle(e);
    const clips = (v) => v === 'hidden' || v === 'clip';
    if ((clips(s.overflowX) && e.scrollWidth > e.clientWidth + 1) ||
        (clips(s.overflowY) && e.scrollHeight > e.clientHeight + 1)) {
      found.push(name(e) + ' clips its text (' + e.scrollWidth + ' of ' + e.clientWidth + ')');
    }
  }
  return found;
})()`;

async function zoom(name, engine) {
  await narrow(name, engine, 640, 450, 'left=0&right=5&step=22', async (framed) => {
    const seen = await settle(engine, kUpToRoot, kWaiting);
    checkRun(`${name}: at 200% zoom`, seen, kUpToRoot, kWaiting);
    await sleep(200);
    const found = await engine.evaluate(cutOff);
    const columns = await engine.evaluate("document.querySelectorAll('#search thead th').length");
    check(found.length === 0 && columns > 0, `${name}: at 200% zoom (640x450 CSS pixels` +
      `${framed ? ', in a frame' : ''}) no control, none of the ${columns} columns and no text ` +
      'is cut off', found.slice(0, 8).join('; '));
  });
}

const terminalLook = `(() => {
  const t = document.getElementById('terminal');
  return {
    font: parseFloat(getComputedStyle(t.querySelector('.xterm-rows')).fontSize),
    sideways: t.scrollWidth > t.clientWidth,
    scrolls: ['auto', 'scroll'].includes(getComputedStyle(t).overflowX),
    width: innerWidth,
  };
})()`;

async function phone(name, engine) {
  const screen = blankless(`${kLeft}0 5 q\n${kRight}${kRoot}${kClosing}${echo('q')}`);
  for (const [width, sideways] of [[360, true], [480, false]]) {
    await narrow(name, engine, width, 800, '', async (framed) => {
      await settle(engine, kLeft, 'running');
      await engine.click('#terminal');
      await engine.type('0 5 q');
      await engine.press('Enter');
      const seen = await settle(engine, dialogue(kRoot, 'q'), 'exit status 0');
      checkRun(`${name}: at ${width} pixels`, seen, dialogue(kRoot, 'q'), 'exit status 0');
      const m = await engine.evaluate(terminalLook);
      const rows = blankless(seen.rows.join('\n'));
      check(m.width === width && m.font >= 12 && m.sideways === sideways &&
        (!sideways || m.scrolls) && rows === screen,
      `${name}: at ${width} pixels${framed ? ' (in a frame)' : ''} the terminal's text is ` +
        `${m.font}px, at least 12, every line one row, ` +
        `${sideways ? 'and it scrolls sideways' : 'and 51 columns fit'}`,
      `${show(m)}, rows ${show(rows)}`);
    });
  }
  await engine.resize(1920, 1080);
}

// ---- xterm.js's label, full-width input -------------------------------------------------------

async function words(name, engine) {
  const label = "document.querySelector('#terminal .xterm-helper-textarea').getAttribute('aria-label')";
  await engine.open(at('lang=ja'));
  await settle(engine, kLeft, 'running');
  const ja = await engine.evaluate(`[${label}, nibunhouTexts.texts.ja['terminal.input']]`);
  await engine.click('#lang-switch');
  const en = await engine.evaluate(label);
  check(ja[0] === ja[1] && /[\u3040-\u30ff\u4e00-\u9fff]/.test(ja[0]) && en === 'Terminal input',
    `${name}: xterm.js's textarea is named in the page's language`, show([ja[0], en]));

  // Full-width digits, signs and points: sent as typed, with a hint to type them half-width.
  const hint = `[${byId('wide-hint')}.textContent, document.documentElement.lang]`;
  // (The word the ends could not read stays for the closing prompt, which echoes it.)
  const cases = [
    ['０', [], '0'],
    ['－１．５', [], '-1.5'],
    ['＋２，５', [], '+2,5'],
    ['５', ['0'], '5'],
  ];
  for (const [wide, before, half] of cases) {
    await engine.open(pageUrl);
    await settle(engine, kLeft, 'running');
    await engine.click('#terminal');
    for (const b of before) {
      await engine.type(b);
      await engine.press('Enter');
    }
    await engine.type(wide);
    await engine.press('Enter');
    const output = dialogue(text('not_a_number'), wide);
    const status = 'exit status 2';
    const seen = await settle(engine, output, status);
    checkRun(`${name}: ${show(wide)} typed${before.length ? ' at the second prompt' : ''}`, seen,
      output, status);
    const en = await engine.evaluate(hint);
    await engine.click('#lang-switch');
    const ja = await engine.evaluate(hint);
    await engine.click('#lang-switch');
    check(en[1] === 'en' && en[0].includes(`“${wide}”`) && en[0].includes(`“${half}”`) &&
      /half-width/.test(en[0]) && ja[1] === 'ja' && ja[0].includes(`「${half}」`) &&
      ja[0].includes('半角'), `${name}: ${show(wide)} brings a hint, in both languages, to type ` +
      show(half), show([en, ja]));
  }
  // A line without them: no hint.
  await engine.open(pageUrl);
  await settle(engine, kLeft, 'running');
  await engine.click('#terminal');
  await engine.type('0');
  await engine.press('Enter');
  await settle(engine, kLeft + kRight, 'running');
  check(await engine.text('#wide-hint') === '', `${name}: a half-width line brings no hint`);
}

// ---- print (Chromium's PDF) -----------------------------------------------------------------

const luminance = `(c) => {
  const v = c.match(/[\\d.]+/g).slice(0, 3).map((x) => {
    const s = x / 255;
    return s <= 0.03928 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
  });
  return 0.2126 * v[0] + 0.7152 * v[1] + 0.0722 * v[2];
}`;
// The colours of an element: its text's and what it stands on (the first box with a background
// of its own, from it outwards), as luminances.
const colours = (selector) => `(() => {
  const e = document.querySelector(${show(selector)});
  let b = e;
  while (b && /rgba\\(.*, 0\\)|transparent/.test(getComputedStyle(b).backgroundColor)) b = b.parentElement;
  const l = ${luminance};
  return [l(getComputedStyle(e).color), l(b ? getComputedStyle(b).backgroundColor : 'rgb(255, 255, 255)')];
})()`;

function pdfText(pdf, layout) {
  return execFileSync('pdftotext', [...(layout ? ['-layout'] : []), pdf, '-'], { encoding: 'utf8' });
}

async function print(name, engine, scheme) {
  let pdftotext = true;
  try {
    execFileSync('pdftotext', ['-v'], { stdio: 'ignore' });
  } catch {
    pdftotext = false;
  }
  await engine.resize(1280, 900);
  // The search at its last halving (&step= is clamped), where the overview holds every interval.
  await engine.open(at('left=0&right=5&step=99999'));
  await engine.click('#terminal');
  await engine.type('q');
  await engine.press('Enter');
  const seen = await settle(engine, dialogue(kRoot, 'q'), 'exit status 0');
  checkRun(`${name}: the run printed (${scheme})`, seen, dialogue(kRoot, 'q'), 'exit status 0');
  await engine.page.emulateMedia({ media: 'print' });
  const printed = await engine.evaluate(`(() => {
    const shown = (e) => e.getClientRects().length > 0 && getComputedStyle(e).visibility !== 'hidden';
    return {
      transcript: ${colours('#transcript')},
      page: ${colours('body')},
      controls: [...document.querySelectorAll('button, input, select, label, summary')]
        .filter(shown).map((e) => e.id || e.localName),
      terminal: shown(document.getElementById('terminal')),
      rows: [...document.querySelectorAll('#search tbody tr')].map((r) => [...r.cells]
        .map((c) => c.textContent)),
      head: [...document.querySelectorAll('#search thead th')].map((c) => c.textContent),
      reason: document.getElementById('search-reason') && shown(document.getElementById('search-reason'))
        ? document.getElementById('search-reason').textContent : null,
      overview: document.getElementById('search-overview') &&
        shown(document.getElementById('search-overview')) &&
        document.getElementById('search-overview').getBoundingClientRect().right <=
          document.documentElement.clientWidth + 0.5
        ? [...document.querySelectorAll('#search-overview [data-step]')].length : null,
      // (its labels of plain letters, digits and points, which pdftotext gives back as they are)
      overviewText: [...document.querySelectorAll('#search-overview text')].map((t) => t.textContent)
        .filter((t) => /^[\\w.+-]+$/.test(t)),
    };
  })()`);
  const pdf = join(outDir, `classroom-${scheme}.pdf`);
  // (the page's own size, A4 landscape, as a browser's print takes it)
  await engine.page.pdf({ path: pdf, format: 'A4', printBackground: true,
    preferCSSPageSize: true });
  await engine.page.emulateMedia({ media: 'screen' });
  const dark = (c) => c[0] < 0.05 && c[1] > 0.9;
  check(dark(printed.transcript) && dark(printed.page) && !printed.terminal,
    `${name}: printed (${scheme}), the transcript is dark text on white, the terminal not printed`,
    show(printed));
  check(printed.controls.length === 0, `${name}: printed (${scheme}), no button or other control`,
    printed.controls.join(', '));
  if (!pdftotext) {
    const why = 'the print\'s PDF needs pdftotext (the Debian package poppler-utils)';
    if (process.env.CI === 'true') check(false, `${name}: ${why}, and with CI=true it must run`);
    else console.log(`skipped: ${why}`);
    return;
  }
  const raw = pdfText(pdf, false);
  const flat = raw.replace(/\s+/g, '');
  const lines = raw.split('\n').map((l) => l.trim());
  const missing = dialogue(kRoot, 'q').split('\n').filter((l) => l.trim() !== '' &&
    !lines.includes(l.trim()));
  check(missing.length === 0, `${name}: the PDF (${scheme}) holds the transcript, line by line`,
    `missing ${show(missing)}`);
  // Every row, every column: each row's cells, in order, in the text (wrapped cells joined).
  const layout = pdfText(pdf, true).replace(/\s+/g, '');
  const lost = printed.rows.filter((r) => !layout.includes(r.join('').replace(/\s+/g, '')) &&
    !flat.includes(r.join('').replace(/\s+/g, '')));
  check(printed.rows.length > 20 && lost.length === 0 &&
    printed.head.every((h) => flat.includes(h.replace(/\s+/g, ''))),
  `${name}: the PDF (${scheme}) holds every one of the ${printed.rows.length} rows of the table ` +
    `with its ${printed.head.length} columns`, `lost ${show(lost.slice(0, 3))}`);
  const buttons = ['Run it again', 'Save the output as a text file', 'Copy the link',
    'Presentation mode', 'Previous', 'Read the terminal out'];
  const printedButtons = buttons.filter((b) => raw.includes(b));
  check(printedButtons.length === 0, `${name}: the PDF (${scheme}) holds no button`,
    show(printedButtons));
  // The reason and the overview: each its own check, once.
  if (scheme !== 'light') return;
  check(printed.reason !== null && printed.reason.trim() !== '' &&
    flat.includes(printed.reason.replace(/\s+/g, '')),
  `${name}: the PDF (${scheme}) holds the reason (#search-reason)`, show(printed.reason));
  check(printed.overview !== null && printed.overview === printed.rows.length &&
    printed.overviewText.length > 0 &&
    printed.overviewText.every((t) => flat.includes(t.replace(/\s+/g, ''))),
  `${name}: the PDF (${scheme}) holds the overview (#search-overview), within the page, every ` +
    'interval drawn',
  show([printed.overview, printed.overviewText]));
  {
    const prefix = join(outDir, 'classroom-print');
    execFileSync('pdftoppm', ['-png', '-r', '60', '-f', '1', '-l', '1', pdf, prefix]);
    renameSync(`${prefix}-1.png`, join(outDir, 'print-1.png'));
  }
}

// ---- the dark scheme and axe -----------------------------------------------------------------

const scheme = `(() => ({
  dark: matchMedia('(prefers-color-scheme: dark)').matches,
  body: ${colours('body')},
  table: ${colours('#search tbody tr')},
}))()`;

async function schemeRun(name, engine, want) {
  await engine.resize(1280, 900);
  await engine.open(pageUrl);
  let seen = await settle(engine, kLeft, 'running');
  checkRun(`${name}: the first prompt (${want})`, seen, kLeft, 'running');
  await audit(name, engine, `at the first prompt, ${want}`);
  await engine.click('#terminal');
  await engine.type('0');
  await engine.press('Enter');
  await engine.type('5');
  await engine.press('Enter');
  seen = await settle(engine, kUpToRoot, kWaiting);
  checkRun(`${name}: 0 and 5 (${want})`, seen, kUpToRoot, kWaiting);
  await engine.press('End');
  await audit(name, engine, `after 0 and 5, ${want}`);
  const m = await engine.evaluate(scheme);
  const dark = want === 'dark';
  check(m.dark === dark && (dark ? m.body[0] > 0.6 && m.body[1] < 0.05
    : m.body[0] < 0.05 && m.body[1] > 0.9) && (dark ? m.table[1] < 0.1 : m.table[1] > 0.8),
  `${name}: the ${want} scheme: the page's text and background ${want === 'dark'
    ? 'light on dark' : 'dark on light'}`, show(m));
  // The notice of a refused link too.
  await engine.open(at('left=0%0A5&right=5'));
  await settle(engine, kLeft, 'running');
  await audit(name, engine, `with a link refused, ${want}`);
}

// The page speaks the browser's language, which WebKit takes from the locale: the checks of the
// English texts run in the C locale, whatever the machine's.
process.env.LC_ALL = 'C.UTF-8';
await each({ width: 1920, height: 1080, watch: '#transcript', colorScheme: 'light' },
  async (name, engine) => {
    for (const part of [links, present, zoom, phone, words]) {
      try {
        await part(name, engine);
      } catch (e) {
        check(false, `${name}: ${part.name}`, e.stack || e.message);
      }
    }
    try {
      await schemeRun(name, engine, 'light');
      if (name === 'chromium') await print(name, engine, 'light');
    } catch (e) {
      check(false, `${name}: the light scheme`, e.stack || e.message);
    }
  });
await each({ width: 1280, height: 900, watch: '#transcript', colorScheme: 'dark' },
  async (name, engine) => {
    try {
      await schemeRun(name, engine, 'dark');
      if (name === 'chromium') await print(name, engine, 'dark');
    } catch (e) {
      check(false, `${name}: the dark scheme`, e.stack || e.message);
    }
  });
end();
