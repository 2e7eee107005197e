// The page in a classroom, in the three engines (browsers.mjs: Chromium, Firefox ESR and WebKitGTK,
// each Debian's own), from file://, the program's bytes and exit status first in each session:
//   - a link ?left=A&right=B types A, Enter, B, Enter at the prompts, shown in the terminal, and
//     leaves the closing prompt waiting; &step=N shows halving N; #search-link gives the link of
//     the run and the halving shown, which opens the same (with &lang= and &view= kept);
//   - refused links (a line break, a control character, more than 200 bytes) type nothing, the
//     page says why in both languages, and the program waits at its first prompt;
//   - presentation mode (its switch and &view=present), at 1920x1080: the terminal's text, the
//     table's and the plots' labels at least 24px, and so every text and control seen (each
//     text's font, each control's font and box) in both languages, the search as large as the
//     screen, its heading and reason in the column of the terminal, the pictures and the table;
//   - at 200% zoom (1280x900 at twice the size: 640x450 CSS pixels) no control, column or text
//     cut off;
//   - at 320 and 360 pixels, where 51 columns do not fit, the terminal's text at least 12px and
//     its longer lines wrapped at its columns, as a terminal that narrow wraps them, a typed line
//     rubbed out across the wrap, nothing of it wider than its box or the page than the screen;
//     at 480, every line one row;
//   - xterm.js's textarea named in the page's language;
//   - full-width digits, signs and points: sent as typed, and a hint in both languages;
//   - the dark scheme (the engine started again, its system asking for dark): the page dark, and
//     axe-core finds no violation and nothing to review for WCAG 2.1 A and AA in either scheme;
//   - the print, in both schemes: laid out for print, the session as the terminal showed it
//     (what was typed included) dark on white, and neither the terminal, the transcript, the
//     status, the key help, the step bar, the link nor any control; the table under its header's
//     row group. In Chromium and Firefox its PDF (pdftotext, poppler-utils) holds the session line
//     by line, no status, key help, step's label or link, the reason, the overview, every row of
//     the table with every column, and no button, and no page ends with a heading or the table's
//     header; printed, the hundreds of rows of −1e100..1e100 have the header at the head of every
//     page that holds them. (WebKitWebDriver cannot print: WebKit's print is its print style
//     sheet laid out in the window.)
// Writes present-1920.png (Chromium, presentation mode) and print-1.png (the PDF's first page,
// pdftoppm -r 60) into OUT_DIR, with the PDFs (classroom-light.pdf, classroom-dark.pdf,
// classroom-long.pdf).
//
// An engine that is not installed is reported as skipped (lines beginning with "skipped:"), or
// with CI=true as a failure; so is the print without poppler-utils.
// usage: node tests/page/classroom.mjs PAGE.html [OUT_DIR]   (the programs: see browsers.mjs)
import { execFileSync } from 'node:child_process';
import { renameSync } from 'node:fs';
import { join } from 'node:path';
import { axeDetail, axeFindings } from './axe.mjs';
import {
  blankless, commandLine, engineRun, frames, narrowTo, readUntil, rowsAt, screenLines,
  settler, terminalColumns,
} from './harness.mjs';
import { fill } from '../../web/page/texts.mjs';
import { text } from './program_texts.mjs';
import { dialogue, echo, kClosing, kLeft, kRight, kRoot, kUpToRoot } from './sessions.mjs';

const { pageUrl, outDir } = commandLine('classroom');

const { check, checkRun, each, end } = engineRun('classroom');
const show = (s) => JSON.stringify(s);
const byId = (id) => `document.getElementById(${show(id)})`;
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
const at = (query) => `${pageUrl}?${query}`;
// The status while the program waits at its closing prompt for a word.
const kWaiting = fill('en', 'status.word');

// ---- the page's state, as the checks read it -------------------------------------------------

const state = `({
  output: ${byId('transcript')}.textContent,
  status: ${byId('status')}.getAttribute('data-status'),
  step: nibunhouSearch.step(),
  rows: ${screenLines},
})`;
// The page's state once its transcript and status are these, and the terminal has drawn the
// output's last line (or after five seconds each).
const settle = settler(state, { drawn: true });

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
  // The screen read until it shows the run.
  seen = await readUntil(engine, state, (s) => blankless(s.rows.join('\n')) === screen);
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

// Every text and control of the page that is seen (laid out, visible, not transparent, more than
// a pixel each way): each element with text of its own, its font's size times the scale of the
// picture it is drawn in; each control, its font's size and its box's height (a check box's or a
// radio button's, its box; a slider's, its height). Those under 24 px, and how many were
// measured.
const kPresented = 24;
const everySize = `(() => {
  const seen = (e) => {
    if (e.getClientRects().length === 0) return false;
    if (getComputedStyle(e).visibility !== 'visible') return false;
    for (let a = e; a; a = a.parentElement) if (getComputedStyle(a).opacity === '0') return false;
    const r = e.getBoundingClientRect();
    return r.width > 1 && r.height > 1;
  };
  const name = (e) => (e.id ? '#' + e.id : e.localName + (e.getAttribute('class')
    ? '.' + e.getAttribute('class').split(' ')[0] : '')) + ' "' +
    e.textContent.trim().slice(0, 24) + '"';
  const small = [];
  let texts = 0;
  let controls = 0;
  for (const e of document.body.querySelectorAll('*')) {
    const text = [...e.childNodes].some((n) => n.nodeType === Node.TEXT_NODE &&
      n.data.trim() !== '');
    const control = e.matches('button, select, textarea, input');
    if (!(text || control) || !seen(e)) continue;
    const m = e instanceof SVGGraphicsElement && e.getScreenCTM();
    const size = parseFloat(getComputedStyle(e).fontSize) * (m ? Math.hypot(m.a, m.b) : 1);
    const box = e.getBoundingClientRect();
    let least = size;
    if (control) {
      controls++;
      if (e.matches('[type="checkbox"], [type="radio"]')) least = Math.min(box.width, box.height);
      else if (e.matches('[type="range"]')) least = box.height;
      else least = Math.min(size, box.height);
    } else {
      texts++;
    }
    if (least < ${kPresented} - 0.05) small.push(name(e) + ' ' + least.toFixed(1) + 'px');
  }
  return { small, texts, controls };
})()`;
// The column of the page in presentation mode: the left and right edges of the program's
// heading and terminal, and of the search's heading, reason, pictures and table.
const column = `(() => Object.fromEntries(['program-heading', 'terminal', 'search-heading',
  'search-reason', 'search-figure', 'search-scroll'].map((id) => {
  const r = document.getElementById(id).getBoundingClientRect();
  return [id, [Math.round(r.left), Math.round(r.right)]];
})))()`;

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
  // Every text and control, the step bar's and the exact switch's included.
  const every = await engine.evaluate(everySize);
  check(every.small.length === 0 && every.texts > 50 && every.controls >= 10,
    `${name}: &view=present at ${got.width}x${got.height}: every one of the ${every.texts} ` +
    `texts and ${every.controls} controls seen is at least ${kPresented}px`,
    every.small.slice(0, 12).join('; '));
  const edges = await engine.evaluate(column);
  const lines = Object.values(edges);
  check(lines.every(([l, r]) => Math.abs(l - lines[0][0]) <= 1 && Math.abs(r - lines[0][1]) <= 1),
    `${name}: &view=present: the headings and the reason in the column of the terminal, the ` +
    'pictures and the table', show(edges));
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
  // In Japanese too, its texts being others.
  await engine.click('#lang-switch');
  await sleep(200);
  const ja = await engine.evaluate(`[${everySize}, document.documentElement.lang]`);
  await engine.click('#lang-switch');
  check(ja[1] === 'ja' && ja[0].small.length === 0 && ja[0].texts > 50,
    `${name}: &view=present in Japanese: every one of the ${ja[0].texts} texts and ` +
    `${ja[0].controls} controls seen is at least ${kPresented}px`,
    `${ja[1]}: ${ja[0].small.slice(0, 12).join('; ')}`);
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

// The terminal on a narrow screen: its font, its columns, and whether anything of it is wider
// than its box or the page wider than the screen.
const terminalLook = `(() => {
  const t = document.getElementById('terminal');
  const style = getComputedStyle(t);
  const screen = t.querySelector('.xterm-screen').getBoundingClientRect();
  return {
    font: parseFloat(getComputedStyle(t.querySelector('.xterm-rows')).fontSize),
    columns: ${terminalColumns},
    sideways: t.scrollWidth > t.clientWidth,
    inside: screen.right <= t.getBoundingClientRect().right - parseFloat(style.paddingRight) + 0.5,
    page: document.documentElement.scrollWidth,
    width: innerWidth,
  };
})()`;

// At 320 and 360 pixels, where 51 columns do not fit, the lines wrap as on a terminal of as many
// columns as fit, nothing cut and nothing to scroll sideways; at 480, 51 columns fit. A line
// typed across the wrap is rubbed out across it. The transcript is the program's bytes whatever
// the terminal's width.
async function phone(name, engine) {
  const lines = `${kLeft}0 5 q\n${kRight}${kRoot}${kClosing}${echo('q')}`;
  for (const [width, wraps] of [[320, true], [360, true], [480, false]]) {
    await narrow(name, engine, width, 800, '', async (framed) => {
      await settle(engine, kLeft, 'running');
      await engine.click('#terminal');
      let m = await engine.evaluate(terminalLook);
      // A line one longer than the row, rubbed out across the wrap (Ctrl-U, a character at a
      // time) and then typed again.
      await engine.type('9'.repeat(m.columns + 1));
      await engine.press('Control+u');
      await engine.type('0 5 q');
      await engine.press('Enter');
      const seen = await settle(engine, dialogue(kRoot, 'q'), 'exit status 0');
      checkRun(`${name}: at ${width} pixels`, seen, dialogue(kRoot, 'q'), 'exit status 0');
      m = await engine.evaluate(terminalLook);
      const rows = blankless(seen.rows.join('\n'));
      const want = blankless(rowsAt(lines, m.columns));
      check(m.width === width && m.font >= 12 && !m.sideways && m.inside && m.page <= width &&
        (m.columns < kClosing.trimEnd().length) === wraps && rows === want,
      `${name}: at ${width} pixels${framed ? ' (in a frame)' : ''} the terminal's text is ` +
        `${m.font}px, at least 12, in ${m.columns} columns, ` +
        `${wraps ? 'its longer lines wrapped' : 'every line one row'}, nothing wider than its ` +
        'box or the screen', `${show(m)}, rows ${show(rows)}, expected ${show(want)}`);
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

// ---- print ------------------------------------------------------------------------------------

// The print as each engine makes it. Chromium (playwright) and Firefox (puppeteer, over WebDriver
// BiDi) print a PDF, whose text pdftotext (poppler-utils) gives back. WebKitWebDriver has no
// command to print, nor a way to lay a page out for print: there the page's style sheets are
// laid out as for print in the window itself (mediaFor: the rules for print taken as for every
// medium, and those for the screen as for none), and what the print shows is read from the page,
// as it is in the other two (Chromium lays it out for print by playwright's emulateMedia).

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

// The page's style sheets (its own and those its scripts adopted) laid out as for print, or as
// they were (print false): each @media rule for print applies to every medium, each for the
// screen to none; the rest stay as they are.
const mediaFor = (print) => `(() => {
  const kept = window.nibunhouScreenMedia || (window.nibunhouScreenMedia = new Map());
  const walk = (rules) => {
    for (const r of rules) {
      if (!(r instanceof CSSMediaRule)) continue;
      if (!kept.has(r)) kept.set(r, r.media.mediaText);
      const m = kept.get(r);
      r.media.mediaText = !${print} ? m : /\\bprint\\b/.test(m) ? 'all'
        : /\\bscreen\\b/.test(m) ? 'not all' : m;
      walk(r.cssRules);
    }
  };
  for (const sheet of [...document.styleSheets, ...(document.adoptedStyleSheets || [])]) {
    walk(sheet.cssRules);
  }
  return true;
})()`;
// (Chromium's emulation ended for the screen, so that its print is a print's again.)
async function layOut(engine, media) {
  if (engine.name === 'chromium') {
    await engine.page.emulateMedia({ media: media === 'print' ? media : null });
  }
  else await engine.evaluate(mediaFor(media === 'print'));
  await engine.evaluate(frames);
}
// The print's PDF, where the engine makes one (A4 landscape, the page's own size, as a browser's
// print takes it); else null.
async function printPdf(engine, path) {
  if (engine.name === 'webkit') return null;
  await engine.page.pdf({ path, format: 'A4', printBackground: true, preferCSSPageSize: true });
  return path;
}
function pdfText(pdf, { layout = false, page } = {}) {
  return execFileSync('pdftotext', [...(layout ? ['-layout'] : []),
    ...(page ? ['-f', String(page), '-l', String(page)] : []), pdf, '-'], { encoding: 'utf8' });
}
const pdfPages = (pdf) => Number(/Pages:\s+(\d+)/.exec(execFileSync('pdfinfo', [pdf],
  { encoding: 'utf8' }))[1]);
// (A PDF's text may hold a font's ligatures, ﬀ for ff: compared as the letters they join.)
const flatten = (t) => t.normalize('NFKC').replace(/\s+/g, '');

// What the print shows, as the page is laid out for it.
const printedState = `(() => {
  const shown = (e) => !!e && e.getClientRects().length > 0 &&
    getComputedStyle(e).visibility !== 'hidden';
  const text = (e) => e ? e.textContent : '';
  const session = document.getElementById('print-session');
  return {
    session: shown(session) ? session.textContent : null,
    sessionColours: ${colours('#print-session')},
    page: ${colours('body')},
    controls: [...document.querySelectorAll('button, input, select, textarea, label, summary')]
      .filter(shown).map((e) => e.id || e.localName),
    // what only the screen needs: none of it printed
    screenOnly: ['terminal', 'transcript', 'status', 'steps', 'search-keys', 'search-share',
      'search-summary', 'search-tools'].filter((id) => shown(document.getElementById(id)))
      .concat([...document.querySelectorAll('[data-i18n="help"]')].filter(shown).map(() => 'help')),
    // their texts, which the PDF must not hold
    unprinted: [text(document.getElementById('status')),
      text(document.querySelector('[data-i18n="help"]')),
      text(document.getElementById('search-keys')),
      text(document.getElementById('search-summary')), text(document.getElementById('step-label')),
      text(document.getElementById('search-link'))].map((t) => t.trim()).filter((t) => t !== ''),
    headerGroup: getComputedStyle(document.querySelector('#search thead')).display,
    rows: [...document.querySelectorAll('#search tbody tr')].map((r) => [...r.cells]
      .map((c) => c.textContent)),
    head: [...document.querySelectorAll('#search thead th')].map((c) => c.textContent),
    headings: [...document.querySelectorAll('h1, h2, h3, h4, .search-view-title')].filter(shown)
      .map((h) => h.textContent.trim()),
    reason: shown(document.getElementById('search-reason'))
      ? document.getElementById('search-reason').textContent : null,
    overview: shown(document.getElementById('search-overview')) &&
      document.getElementById('search-overview').getBoundingClientRect().right <=
        document.documentElement.clientWidth + 0.5
      ? [...document.querySelectorAll('#search-overview [data-step]')].length : null,
    // (its labels of plain letters, digits and points, which pdftotext gives back as they are)
    overviewText: [...document.querySelectorAll('#search-overview text')].map((t) => t.textContent)
      .filter((t) => /^[\\w.+-]+$/.test(t)),
  };
})()`;

// A run opened by its link at its last halving (&step= is clamped), where the overview holds
// every interval, its root printed as root, and word typed at the closing prompt where one is
// given; the page laid out for print, what it shows, and the PDF where the engine prints one
// (OUT_DIR/classroom-TAG.pdf).
async function printRun(name, engine, { left, right, root, word, tag }) {
  await engine.resize(1280, 900);
  await engine.open(at(`left=${encodeURIComponent(left)}&right=${encodeURIComponent(right)}` +
    '&step=99999'));
  const output = kLeft + kRight + text('root', root) + kClosing;
  let seen = await settle(engine, output, kWaiting);
  let status = kWaiting;
  let end = output;
  if (word !== undefined) {
    await engine.click('#terminal');
    await engine.type(word);
    await engine.press('Enter');
    status = 'exit status 0';
    end = output + echo(word);
    seen = await settle(engine, end, status);
  }
  checkRun(`${name}: ${left} and ${right} printed (${tag})`, seen, end, status);
  await sleep(150);  // the view of the session written after the terminal's last write
  // (The pictures' labels as drawn for the screen, which a print scales and does not draw again.)
  const drawn = await engine.evaluate(printedState);
  await layOut(engine, 'print');
  const printed = { ...await engine.evaluate(printedState), overviewText: drawn.overviewText };
  await layOut(engine, 'screen');
  const pdf = await printPdf(engine, join(outDir, `classroom-${tag}.pdf`));
  return { printed, pdf };
}

// What every page of a PDF holds: its lines (trimmed, the blank ones dropped), in reading order
// and as laid out.
function pageLines(pdf) {
  const pages = [];
  for (let p = 1, n = pdfPages(pdf); p <= n; p++) {
    const lines = (t) => t.split('\n').map((l) => l.trim()).filter((l) => l !== '');
    pages.push({ lines: lines(pdfText(pdf, { page: p })),
      laid: lines(pdfText(pdf, { page: p, layout: true })) });
  }
  return pages;
}

async function print(name, engine, scheme) {
  let poppler = true;
  try {
    execFileSync('pdftotext', ['-v'], { stdio: 'ignore' });
  } catch {
    poppler = false;
  }
  const typed = `${kLeft}0\n${kRight}5\n${kRoot}${kClosing}q\n${echo('q')}`;
  const { printed, pdf } = await printRun(name, engine, { left: '0', right: '5',
    root: '4.119828', word: 'q', tag: scheme });
  const how = `printed (${scheme}${pdf ? '' : ', its print style sheet laid out in the window'})`;
  const dark = (c) => c[0] < 0.05 && c[1] > 0.9;
  const ended = (t) => t.replace(/\n+$/, '');
  check(printed.session !== null && ended(printed.session) === ended(typed),
    `${name}: ${how}, the session as the terminal showed it, what was typed included`,
    `${show(printed.session)}, expected ${show(typed)}`);
  check(dark(printed.sessionColours) && dark(printed.page) && printed.screenOnly.length === 0,
    `${name}: ${how}, the session dark on white, and neither the terminal nor the transcript, ` +
    'the status, the key help, the step bar, the link or the tools', show(printed));
  check(printed.controls.length === 0, `${name}: ${how}, no button or other control`,
    printed.controls.join(', '));
  check(printed.headerGroup === 'table-header-group' && printed.rows.length > 20,
    `${name}: ${how}, every row of the table, under its header's row group (repeated on every ` +
    'page)', show([printed.headerGroup, printed.rows.length]));
  if (!pdf) return;
  if (!poppler) {
    const why = 'the print\'s PDF needs pdftotext (the Debian package poppler-utils)';
    if (process.env.CI === 'true') check(false, `${name}: ${why}, and with CI=true it must run`);
    else console.log(`skipped: ${why}`);
    return;
  }
  const raw = pdfText(pdf);
  const flat = flatten(raw);
  const lines = raw.split('\n').map((l) => l.trim()).filter((l) => l !== '');
  // The session, line by line, in one run of lines: the typed ends, the root, the word.
  const want = typed.split('\n').map((l) => l.trim()).filter((l) => l !== '');
  const at = lines.findIndex((l, i) => want.every((w, k) => lines[i + k] === w));
  check(at >= 0,
    `${name}: the PDF (${scheme}) holds the session as the terminal showed it, line by line: ` +
    'the ends typed, "kai 4.119828", the word', `lines ${show(lines.slice(0, 24))}`);
  // None of what only the screen needs: the status, the key help, the summary's invitation to
  // step, the step's label, the link.
  const held = printed.unprinted.filter((t) => flat.includes(flatten(t).slice(0, 40)));
  check(printed.unprinted.length >= 5 && held.length === 0,
    `${name}: the PDF (${scheme}) holds no status, key help, step bar or link`, show(held));
  // Every row, every column: each row's cells, in order, in the text (wrapped cells joined).
  const layout = flatten(pdfText(pdf, { layout: true }));
  const lost = printed.rows.filter((r) => !layout.includes(flatten(r.join(''))) &&
    !flat.includes(flatten(r.join(''))));
  check(printed.rows.length > 20 && lost.length === 0 &&
    printed.head.every((h) => flat.includes(flatten(h))),
  `${name}: the PDF (${scheme}) holds every one of the ${printed.rows.length} rows of the table ` +
    `with its ${printed.head.length} columns`, `lost ${show(lost.slice(0, 3))}`);
  const buttons = ['Run it again', 'Save the output as a text file', 'Copy the link',
    'Presentation mode', 'Previous', 'Read the terminal out'];
  const printedButtons = buttons.filter((b) => raw.includes(b));
  check(printedButtons.length === 0, `${name}: the PDF (${scheme}) holds no button`,
    show(printedButtons));
  checkFeet(name, `the PDF (${scheme})`, pageLines(pdf), printed);
  // The reason and the overview: each its own check, once.
  if (scheme !== 'light') return;
  check(printed.reason !== null && printed.reason.trim() !== '' &&
    flat.includes(flatten(printed.reason)),
  `${name}: the PDF (${scheme}) holds the reason (#search-reason)`, show(printed.reason));
  check(printed.overview !== null && printed.overview === printed.rows.length &&
    printed.overviewText.length > 0 &&
    printed.overviewText.every((t) => flat.includes(flatten(t))),
  `${name}: the PDF (${scheme}) holds the overview (#search-overview), within the page, every ` +
    'interval drawn',
  show([printed.overview, printed.overviewText]));
  if (name === 'chromium') {
    const prefix = join(outDir, 'classroom-print');
    execFileSync('pdftoppm', ['-png', '-r', '60', '-f', '1', '-l', '1', pdf, prefix]);
    renameSync(`${prefix}-1.png`, join(outDir, 'print-1.png'));
  }
}

// No page ends with a heading, nor with the table's header and no row or one under it: the last
// line of each page is no heading's, and the header's line is not among its last two.
function checkFeet(name, what, pages, printed) {
  const head = flatten(printed.head.join(''));
  const feet = [];
  pages.forEach((p, i) => {
    const last = p.lines[p.lines.length - 1] || '';
    if (printed.headings.includes(last)) feet.push(`page ${i + 1} ends with "${last}"`);
    const laid = p.laid.slice(-2).map(flatten);
    if (laid.some((l) => l.startsWith(head.slice(0, 12)))) {
      feet.push(`page ${i + 1} ends with the table's header: ${show(p.laid.slice(-2))}`);
    }
  });
  check(pages.length > 1 && feet.length === 0, `${name}: ${what}: no page of the ` +
    `${pages.length} ends with a heading (${printed.headings.length} printed) or the table's ` +
    'header',
  feet.join('; '));
}

// A long table (−1e100 and 1e100, hundreds of halvings): its header heads every page that holds
// its rows.
async function printLong(name, engine) {
  const { printed, pdf } = await printRun(name, engine, { left: '-1e100', right: '1e100',
    root: '4.119829', tag: 'long' });
  check(printed.rows.length > 300 && printed.headerGroup === 'table-header-group',
    `${name}: -1e100 and 1e100 printed: its ${printed.rows.length} rows, under the header's ` +
    'row group', show([printed.rows.length, printed.headerGroup]));
  if (!pdf) return;
  try {
    execFileSync('pdftotext', ['-v'], { stdio: 'ignore' });
  } catch {
    return;  // said by print()
  }
  const pages = pageLines(pdf);
  const head = flatten(printed.head.join(''));
  const firstCells = printed.rows.map((r) => flatten(r.slice(0, 3).join('')));
  // The pages that hold rows: those whose text, laid out, holds a row's first three cells; the
  // first of them holds the header, and each after it begins with it (a line, or two where its
  // cells wrap).
  const headed = (laid, k) => flatten(laid.slice(k, k + 2).join('')).startsWith(head);
  const withRows = pages.map((p, i) => ({ page: i + 1, laid: p.laid }))
    .filter((p) => firstCells.some((c) => flatten(p.laid.join('')).includes(c)));
  const unheaded = withRows.filter((p, i) => (i === 0 ? !p.laid.some((l, k) => headed(p.laid, k))
    : !headed(p.laid, 0))).map((p) => p.page);
  check(withRows.length >= 3 && unheaded.length === 0,
    `${name}: -1e100 and 1e100 printed: the table's header heads each of the ` +
    `${withRows.length} pages that hold its rows, page ${withRows.length > 1 ? withRows[1].page
      : '?'} the second`, `pages without it: ${show(unheaded)}; ` +
    `${show(unheaded.slice(0, 2).map((n) => pages[n - 1].laid.slice(0, 3)))}`);
  checkFeet(name, 'the PDF of -1e100 and 1e100', pages, printed);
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
      await print(name, engine, 'light');
      await printLong(name, engine);
    } catch (e) {
      check(false, `${name}: the light scheme`, e.stack || e.message);
    }
  });
await each({ width: 1280, height: 900, watch: '#transcript', colorScheme: 'dark' },
  async (name, engine) => {
    try {
      await schemeRun(name, engine, 'dark');
      await print(name, engine, 'dark');
    } catch (e) {
      check(false, `${name}: the dark scheme`, e.stack || e.message);
    }
  });
end();
