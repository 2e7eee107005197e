// The page's controls that stay still, and links refused and said, in the three engines
// (browsers.mjs: Chromium, Firefox ESR and WebKitGTK, each Debian's own), from file://, the
// program's bytes and its status first in each run:
//   - the status: "running" at the prompts of the ends, that the program waits for a word at the
//     closing prompt (after a search, a range error, the limit, an unreadable end), then the exit
//     status; in English and in Japanese;
//   - the step bar still: First, Previous, Play, Next, Last, the slider and Pace in the same
//     place and size at the first and the last halving, playing and paused, on runs of 1045 and
//     2000 halvings, in English and in Japanese, and in presentation mode at 1920 pixels; at 320
//     pixels (WebKit: in a frame), the bar of one height through a run, at every count of digits
//     of its label, playing or not;
//   - a step button that cannot act is aria-disabled, not disabled, and can still be focused; a
//     second click on Last or First, or Enter on it, leaves the focus on a control that acts,
//     where the arrow keys, Home and End go on working;
//   - Space on a link follows it: the language's, and the run's (which plays nothing);
//   - each step said once in the polite live region #step-spoken, its text the dictionary's with
//     the program's own halving (its ends, its midpoint, the sign of f there and the end that
//     moves): by a button, a key on a button, a key on the slider, each step of play; a drag of
//     the slider across the run said once, at its end; nothing at the run's first showing; in
//     Japanese too;
//   - links that type nothing and say which end and why: an end missing, an end empty, an end
//     whose percent-encoding is not UTF-8, in English and in Japanese; a full-width digit typed
//     as given, the hint saying so, and the right end that the program had ended before said.
// The halvings are the page's own program's, taken out of the page file and run under node
// (program.mjs); the texts are the page's dictionary (web/page/texts.mjs).
//
// An engine that is not installed is reported as skipped (lines beginning with "skipped:"), or
// with CI=true as a failure.
// usage: node tests/page/controls.mjs PAGE.html [OUT_DIR]   (the programs: see browsers.mjs)
import { fill } from '../../web/page/texts.mjs';
import {
  blankless, commandLine, engineRun, frames, narrowTo, screenLines, settler,
} from './harness.mjs';
import { doubleOf, loadPageFile, runModule } from './program.mjs';
import { text } from './program_texts.mjs';
import { dialogue, echo, kClosing, kLeft, kRight, kUpToRoot } from './sessions.mjs';

const { pagePath, pageUrl, outDir } = commandLine('controls');
const { check, checkRun, each, end } = engineRun('controls');
const show = (s) => JSON.stringify(s);
const byId = (id) => `document.getElementById(${show(id)})`;
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
const at = (query) => `${pageUrl}?${query}`;
const english = (key, args) => fill('en', key, args);

// ---- the program's own halvings ----------------------------------------------------------------

const program = loadPageFile(pagePath);
// As the page writes a double in decimal: the fewest digits, the infinities and NaN by name.
const decimal = (x) => x !== x ? 'NaN' : x === Infinity ? '+\u221e' : x === -Infinity
  ? '\u2212\u221e' : Object.is(x, -0) ? '-0' : String(x);
const signKey = (x) => x < 0 ? 'sign.negative' : x > 0 ? 'sign.positive' : x === 0 ? 'sign.zero'
  : 'sign.nan';
// What #step-spoken says of each halving of a run on input, in a language.
function spokenOf(input) {
  const rows = runModule(program, input).halvings.map(({ bits }) => bits.map(doubleOf));
  return (lang, step) => {
    const [left, right, mid, fmid, , , , , keptLeft, keptRight] = rows[step - 1];
    const next = Object.is(keptLeft, left) && Object.is(keptRight, mid) ? 'right' : 'left';
    return fill(lang, 'step.spoken', { step, count: rows.length, left: decimal(left),
      right: decimal(right), mid: decimal(mid), sign: { key: signKey(fmid) },
      end: { key: `step.spoken.${next}` } });
  };
}

// ---- the page's state ---------------------------------------------------------------------------

const state = `({
  output: ${byId('transcript')}.textContent,
  status: ${byId('status')}.getAttribute('data-status'),
  shown: ${byId('status')}.textContent,
  step: nibunhouSearch.step(),
  rows: ${screenLines},
})`;
// The page's state once its transcript and status are these (or after five seconds).
const settle = settler(state);
// A click as a person makes it, on a control that may not act (Playwright's own click waits for
// one that is not aria-disabled).
function clickAnyway(engine, selector) {
  if (engine.name === 'chromium') return engine.page.click(selector, { force: true });
  return engine.click(selector);
}
async function typed(engine, line) {
  await engine.click('#terminal');
  await engine.type(line);
  await engine.press('Enter');
}

// ---- the status at the closing prompt ---------------------------------------------------------

async function status(name, engine) {
  const word = english('status.word');
  // [what is typed, line by line; the output; the status after it]
  const table = [
    [['0'], kLeft + kRight, 'running'],
    [['0', '5'], kUpToRoot, word],
    [['0 1'], kLeft + kRight + text('range_error') + kClosing, word],
    [['nan 5'], kLeft + kRight + text('not_converged') + kClosing, word],
    [['-', '5'], kLeft + kRight + text('not_a_number') + kClosing, word],
  ];
  for (const [lines, output, want] of table) {
    await engine.open(at('lang=en'));
    await settle(engine, kLeft, 'running');
    for (const line of lines) await typed(engine, line);
    let seen = await settle(engine, output, want);
    checkRun(`${name}: ${show(lines.join('\n'))} typed`, seen, output, want);
    check(seen.shown === want, `${name}: ${show(lines.join('\n'))}: the status reads ` +
      `"${want}"`, show(seen.shown));
    if (want !== word) continue;
    // The word: the exit status, as ever.
    await typed(engine, 'q');
    const ended = output + echo('q');
    const exit = lines[0] === 'nan 5' ? 1 : lines[0] === '-' ? 2 : 0;
    seen = await settle(engine, ended, `exit status ${exit}`);
    checkRun(`${name}: ${show(lines.join('\n'))}, then the word`, seen, ended,
      `exit status ${exit}`);
  }
  // In Japanese, from a link.
  await engine.open(at('lang=ja&left=0&right=5'));
  const seen = await settle(engine, kUpToRoot, word);
  checkRun(`${name}: ?lang=ja&left=0&right=5`, seen, kUpToRoot, word);
  check(seen.shown === fill('ja', 'status.word'), `${name}: in Japanese the status at the ` +
    'closing prompt reads its Japanese', show(seen.shown));
}

// ---- the step bar stays still -------------------------------------------------------------------

const kBar = ['step-first', 'step-prev', 'step-play', 'step-next', 'step-last', 'step-slider',
  'step-pace'];
const places = `(() => {
  const r = (e) => { const b = e.getBoundingClientRect();
    return [b.left + scrollX, b.top + scrollY, b.width, b.height].map((v) => Math.round(v * 4) / 4).join(' '); };
  const o = {};
  for (const id of ${show(kBar)}) o[id] = r(document.getElementById(id));
  o.bar = Math.round(document.getElementById('steps').getBoundingClientRect().height * 4) / 4;
  return o;
})()`;
// The bar's places in the document and heights at each step asked for, playing and paused; what
// moved.
async function moves(engine, steps) {
  const seen = [];
  const play = async () => {
    await engine.click('#step-play');
    await engine.waitFor(`${byId('step-play')}.getAttribute('aria-pressed') === 'true'`, 2000);
  };
  const pause = async () => {
    await engine.click('#step-play');
    await engine.waitFor(`${byId('step-play')}.getAttribute('aria-pressed') === 'false'`, 2000);
  };
  // The slowest pace, so that play shows the step asked for long enough to be measured.
  await engine.evaluate(`(() => { const p = ${byId('step-pace')};
    p.value = p.options[p.options.length - 1].value; return true; })()`);
  for (const k of steps) {
    await engine.evaluate(`nibunhouSearch.select(${k}), true`);
    await engine.evaluate(frames);
    seen.push([`halving ${k}`, await engine.evaluate(places)]);
    if (k === steps[steps.length - 1]) break;
    await play();
    await engine.evaluate(frames);
    seen.push([`halving ${k}, playing`, await engine.evaluate(places)]);
    await pause();
  }
  const first = seen[0][1];
  const moved = [];
  for (const [when, p] of seen) {
    for (const key of Object.keys(first)) {
      if (p[key] !== first[key]) moved.push(`${key} at ${when}: ${p[key]}, was ${first[key]}`);
    }
  }
  return { first, moved };
}

async function still(name, engine) {
  await engine.resize(1280, 900);
  let bar = null;
  for (const lang of ['en', 'ja']) {
    for (const [query, input, count] of [['left=-1.7e308&right=1.7e308', '-1.7e308\n1.7e308\n',
      1045], ['left=nan&right=5', 'nan\n5\n', 2000]]) {
      await engine.open(at(`lang=${lang}&${query}`));
      const output = count === 1045 ? kUpToRoot : kLeft + kRight + text('not_converged') +
        kClosing;
      const seen = await settle(engine, output, english('status.word'));
      checkRun(`${name}: ?lang=${lang}&${query}`, seen, output, english('status.word'));
      check(runModule(program, `${input}q\n`).halvings.length === count &&
        await engine.evaluate(`${byId('step-slider')}.max`) === String(count),
      `${name}: ${query}: ${count} halvings`);
      const m = await moves(engine, [1, 9, 10, 99, 100, 999, 1000, count]);
      check(m.moved.length === 0, `${name}: at 1280 pixels in ${lang}, on ${count} halvings, ` +
        'Play and Pause and the halving shown move none of the bar\'s controls',
      m.moved.join('\n  '));
      // The same places across, on every run, and sizes (the reason above it is the run's):
      // the label's room is the limit's.
      const across = Object.fromEntries(Object.entries(m.first).map(([k, v]) =>
        [k, String(v).split(' ').filter((_, i) => i !== 1).join(' ')]));
      if (bar === null) bar = across;
      else if (count === 2000) {
        check(show(across) === show(bar), `${name}: in ${lang}, the bar of 2000 halvings is ` +
          'the bar of 1045, control for control', `${show(across)}, was ${show(bar)}`);
      }
    }
    bar = null;
  }
  // In presentation mode at 1920 pixels.
  const got = await engine.resize(1920, 1080);
  await engine.open(at('lang=en&view=present&left=-1.7e308&right=1.7e308'));
  const seen = await settle(engine, kUpToRoot, english('status.word'));
  checkRun(`${name}: ?view=present&left=-1.7e308&right=1.7e308`, seen, kUpToRoot,
    english('status.word'));
  const m = await moves(engine, [1, 9, 10, 99, 100, 999, 1000, 1045]);
  check(got.width === 1920 && m.moved.length === 0, `${name}: in presentation mode at ` +
    `${got.width} pixels, Play and Pause and the halving shown move none of the bar's controls`,
  m.moved.join('\n  '));
  await engine.resize(1280, 900);
  // At 320 pixels, its height through a run.
  for (const lang of ['en', 'ja']) {
    const query = `lang=${lang}&left=-1.7e308&right=1.7e308`;
    const framed = await narrowTo(engine, { outDir, name: `controls-320-${lang}`, url: at(query),
      width: 320, height: 640, back: { width: 1280, height: 900 } });
    try {
      if (!framed) await engine.open(at(query));
      await engine.waitFor(`${byId('status')} && ${byId('status')}.getAttribute('data-status') ` +
        `=== ${show(english('status.word'))} && nibunhouSearch.step() === 1`, 10000);
      const width = await engine.evaluate('innerWidth');
      const m = await moves(engine, [1, 2, 9, 10, 99, 100, 999, 1000, 1045]);
      check(width === 320 && m.moved.length === 0, `${name}: at ${width} pixels in ${lang} ` +
        `(${framed ? 'a frame' : 'the window'}), on 1045 halvings, the step bar keeps one ` +
        `height (${m.first.bar}px) and its controls their places, playing or not`,
      m.moved.join('\n  '));
    } finally {
      if (framed) await engine.frame(null);
      await engine.resize(1280, 900);
    }
  }
}

// ---- the keyboard kept --------------------------------------------------------------------------

// The element with the focus, as the checks name it, and whether it is a control that acts.
const focus = `(() => {
  const e = document.activeElement;
  const name = !e || e === document.body ? 'nothing' : e.id || e.tagName.toLowerCase();
  return { name, live: !!e && e !== document.body && !e.disabled &&
    e.getAttribute('aria-disabled') !== 'true' && !!e.closest('#search-view'),
    step: nibunhouSearch.step() };
})()`;

async function keyboard(name, engine) {
  await engine.open(at('lang=en&left=0&right=5'));
  const seen = await settle(engine, kUpToRoot, english('status.word'));
  checkRun(`${name}: ?left=0&right=5`, seen, kUpToRoot, english('status.word'));
  const count = 23;
  const problems = [];
  const expect = async (what, step) => {
    const f = await engine.evaluate(focus);
    if (!f.live || f.step !== step) {
      problems.push(`${what}: the focus on ${f.name} (${f.live ? '' : 'not '}a control that ` +
        `acts), halving ${f.step}, expected ${step}`);
    }
  };
  for (const [button, there, key, back] of [['#step-last', count, 'ArrowLeft', count - 1],
    ['#step-first', 1, 'ArrowRight', 2], ['#step-last', count, 'Home', 1],
    ['#step-first', 1, 'End', count]]) {
    await engine.evaluate('nibunhouSearch.select(12), true');
    await engine.click(button);
    await expect(`a click on ${button}`, there);
    const made = await engine.evaluate(`[document.querySelector(${show(button)}).disabled,
      document.querySelector(${show(button)}).getAttribute('aria-disabled')]`);
    if (made[0] !== false || made[1] !== 'true') {
      problems.push(`${button} at halving ${there}: disabled ${made[0]}, aria-disabled ${made[1]}`);
    }
    await clickAnyway(engine, button);
    await expect(`a second click on ${button}`, there);
    await engine.press(key);
    await expect(`then ${key}`, back);
    // Enter on it, now that it cannot act again: focused as Tab focuses it.
    await engine.click(button);
    const focusable = await engine.evaluate(`(() => { const b = document.querySelector(
      ${show(button)}); b.focus(); return document.activeElement === b && b.tabIndex === 0; })()`);
    if (!focusable) problems.push(`${button}, which cannot act, takes no focus`);
    await engine.press('Enter');
    await expect(`Enter on ${button}, which cannot act`, there);
    await engine.press(key);
    await expect(`then ${key}`, back);
  }
  check(problems.length === 0, `${name}: First and Last, once they cannot act, are ` +
    'aria-disabled, not disabled, and can be focused; a second click or Enter on them leaves ' +
    'the focus on a control that acts, where the arrow keys, Home and End work',
  problems.join('\n  '));

  // Space on the language's link: it follows it (in place), and back.
  const langs = [];
  for (let i = 0; i < 2; i++) {
    await engine.evaluate(`${byId('lang-switch')}.focus(), true`);
    await engine.press(' ');
    await engine.evaluate(frames);
    langs.push(await engine.evaluate('document.documentElement.lang'));
  }
  check(show(langs) === show(['ja', 'en']), `${name}: Space on #lang-switch follows it, to ` +
    'Japanese and back', show(langs));

  // Space on the link: it follows it, and plays nothing.
  await engine.evaluate('nibunhouSearch.select(4), true');
  const href = await engine.evaluate(`${byId('search-link')}.href`);
  engine.pages.add(href);
  await engine.evaluate(`(window.nibunhouBefore = true, ${byId('search-link')}.focus(), true)`);
  await engine.press(' ');
  let followed = null;
  for (const end = Date.now() + 10000; Date.now() < end;) {
    try {
      followed = await engine.evaluate(`window.nibunhouBefore ? null : { href: location.href,
        step: window.nibunhouSearch ? nibunhouSearch.step() : 0,
        playing: ${byId('step-play')}.getAttribute('aria-pressed') }`);
      if (followed && followed.step === 4) break;
    } catch {
      // the old document as it went
    }
    await sleep(50);
  }
  check(followed !== null && followed.href === href && followed.step === 4 &&
    followed.playing === 'false', `${name}: Space on #search-link follows it, to halving 4`,
  `${show(followed)}, the link ${href}`);
  const after = await settle(engine, kUpToRoot, english('status.word'));
  checkRun(`${name}: the link followed by Space`, after, kUpToRoot, english('status.word'));
}

// ---- each step said once --------------------------------------------------------------------------

// Every text put into #step-spoken from now on, kept in window.nibunhouSaid.
const listen = `(() => {
  window.nibunhouSaid = [];
  window.nibunhouSteps = [];
  new MutationObserver((records) => {
    for (const r of records) {
      for (const n of r.addedNodes) window.nibunhouSaid.push(n.textContent);
    }
  }).observe(${byId('step-spoken')}, { childList: true, characterData: true, subtree: true });
  document.addEventListener('nibunhou-step', (e) => window.nibunhouSteps.push(e.detail.step));
  return true;
})()`;
const said = async (engine) => {
  await engine.evaluate(frames);
  return engine.evaluate('window.nibunhouSaid.splice(0)');
};
const stepsShown = (engine) => engine.evaluate('window.nibunhouSteps.splice(0)');

// The slider dragged by the mouse from its left end to its right, in steps.
async function drag(engine) {
  const box = await engine.evaluate(`(() => { const s = ${byId('step-slider')};
    s.scrollIntoView({ block: 'center' }); const b = s.getBoundingClientRect();
    return { left: b.left, right: b.right, y: b.top + b.height / 2 }; })()`);
  const xs = Array.from({ length: 16 }, (_, i) => Math.round(box.left + 4 +
    (box.right - box.left - 8) * i / 15));
  const y = Math.round(box.y);
  await engine.pointer('mouse', [['down', xs[0], y]]);
  for (const x of xs.slice(1)) {
    await engine.pointer('mouse', [['move', x, y]]);
    await sleep(20);
  }
  await engine.pointer('mouse', [['up']]);
}

async function spoken(name, engine) {
  const say = spokenOf('0\n5\n');
  for (const lang of ['en', 'ja']) {
    await engine.open(at(`lang=${lang}&left=0&right=5`));
    const seen = await settle(engine, kUpToRoot, english('status.word'));
    checkRun(`${name}: ?lang=${lang}&left=0&right=5`, seen, kUpToRoot, english('status.word'));
    const first = await engine.evaluate(`${byId('step-spoken')}.textContent`);
    await engine.evaluate(listen);
    const table = [
      ['a click on Next', () => engine.click('#step-next'), [2]],
      ['the right arrow on Next', () => engine.press('ArrowRight'), [3]],
      ['Enter on Next', () => engine.press('Enter'), [4]],
      ['a click on Last', () => engine.click('#step-last'), [23]],
      ['the left arrow on the slider', async () => {
        await engine.evaluate(`${byId('step-slider')}.focus(), true`);
        await engine.press('ArrowLeft');
      }, [22]],
      ['Home on the slider', () => engine.press('Home'), [1]],
      ['a click on row 5', async () => {
        await engine.evaluate(`${byId('search-scroll')}.scrollTop = 0, true`);
        await engine.click('#search tbody tr:nth-child(5) td');
      }, [5]],
    ];
    const problems = [];
    for (const [what, act, steps] of table) {
      await act();
      const got = await said(engine);
      const want = steps.map((k) => say(lang, k));
      if (show(got) !== show(want)) {
        problems.push(`${what}: said ${show(got)}, expected ${show(want)}`);
      }
    }
    check(first === '' && problems.length === 0, `${name}: in ${lang}, each step is said once in ` +
      '#step-spoken, its halving, interval, midpoint, the sign of f there and the end that ' +
      'moves, and nothing at the run\'s first showing', `${show(first)}\n  ${problems.join('\n  ')}`);
    if (lang === 'ja') break;

    // A drag across the run: many steps shown, one said, the last.
    await engine.evaluate('nibunhouSearch.select(1), true');
    await said(engine);
    await stepsShown(engine);
    await drag(engine);
    await sleep(200);
    const dragged = await said(engine);
    const shown = await stepsShown(engine);
    const last = await engine.evaluate('nibunhouSearch.step()');
    check(shown.length >= 3 && last === shown[shown.length - 1] && last > 15 &&
      show(dragged) === show([say(lang, last)]), `${name}: a drag of the slider across the ` +
      `run shows ${shown.length} steps and says one, the last (halving ${last})`,
    `said ${show(dragged)}; shown ${show(shown)}`);

    // Play: each step shown said once, in order.
    await engine.evaluate(`(() => { const p = ${byId('step-pace')};
      p.value = p.options[0].value; nibunhouSearch.select(18); return true; })()`);
    await said(engine);
    await stepsShown(engine);
    await engine.click('#step-play');
    await engine.waitFor(`nibunhouSearch.step() === 23 && ${byId('step-play')}` +
      ".getAttribute('aria-pressed') === 'false'", 10000).catch(() => {});
    const played = await said(engine);
    const playedSteps = await stepsShown(engine);
    check(show(playedSteps) === show([19, 20, 21, 22, 23]) &&
      show(played) === show(playedSteps.map((k) => say(lang, k))), `${name}: play from ` +
      'halving 18 says each step once, in order, up to the last', `said ${show(played)}; shown ` +
      `${show(playedSteps)}`);
  }
}

// ---- links refused and said ---------------------------------------------------------------------

async function links(name, engine) {
  // [the query, the reason's key, the end]
  const refused = [
    ['right=5', 'link.missing', 'left'],
    ['left=0', 'link.missing', 'right'],
    ['left=0&step=3', 'link.missing', 'right'],
    ['left=&right=5', 'link.empty', 'left'],
    ['left=0&right=%20', 'link.empty', 'right'],
    ['left=%FF&right=5', 'link.encoding', 'left'],
    ['left=0&right=5%C3', 'link.encoding', 'right'],
    ['left=%ED%A0%80&right=5', 'link.encoding', 'left'],
    ['lang=ja&left=0', 'link.missing', 'right'],
    ['lang=ja&left=&right=5', 'link.empty', 'left'],
    ['lang=ja&left=%E3%81&right=5', 'link.encoding', 'left'],
  ];
  for (const [query, key, endName] of refused) {
    const lang = query.startsWith('lang=ja') ? 'ja' : 'en';
    await engine.open(at(lang === 'en' ? `lang=en&${query}` : query));
    await sleep(150);
    const seen = await settle(engine, kLeft, 'running');
    checkRun(`${name}: ?${query}`, seen, kLeft, 'running');
    const told = await engine.evaluate(`[${byId('link-refused')}.getAttribute('data-i18n'),
      ${byId('link-refused')}.textContent]`);
    const want = fill(lang, key, { end: { key: `link.${endName}` } });
    check(told[0] === key && told[1] === want && told[1].includes(fill(lang, `link.${endName}`)) &&
      blankless(seen.rows.join('\n')) === blankless(kLeft), `${name}: ?${query} types nothing, ` +
      `and #link-refused says the ${endName} end and why (${lang})`,
    `${show(told)}, expected ${show(want)}; the terminal ${show(seen.rows)}`);
  }

  // A full-width digit: typed as given, the hint says so; the right end, which the program had
  // ended before, is said.
  for (const lang of ['en', 'ja']) {
    await engine.open(at(`lang=${lang}&left=%EF%BC%90&right=5`));
    const output = dialogue(text('not_a_number'), '\uff10');
    const seen = await settle(engine, output, 'exit status 2');
    checkRun(`${name}: ?lang=${lang}&left=０&right=5`, seen, output, 'exit status 2');
    const told = await engine.evaluate(`[${byId('wide-hint')}.textContent,
      ${byId('link-refused')}.getAttribute('data-i18n'), ${byId('link-refused')}.textContent]`);
    const hint = fill(lang, 'wide-hint', { typed: '\uff10', half: '0' });
    const unused = fill(lang, 'link.unused', { end: { key: 'link.right' }, typed: '5' });
    check(blankless(seen.rows.join('\n')).startsWith(`${kLeft}\uff10\n`) && told[0] === hint &&
      told[1] === 'link.unused' && told[2] === unused, `${name}: ?left=０&right=5 types ０ as ` +
      `given, the hint says so, and the right end left untyped is said (${lang})`,
    `${show(told)}; the terminal ${show(seen.rows)}`);
  }
}

await each({ width: 1280, height: 900, watch: '#transcript' }, async (name, engine) => {
  for (const part of [status, still, keyboard, spoken, links]) {
    try {
      await part(name, engine);
    } catch (e) {
      check(false, `${name}: ${part.name}`, e.stack || e.message);
    }
  }
});
end();
