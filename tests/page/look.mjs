// web.look: how the page looks and how it is read, in the three engines (browsers.mjs: Chromium,
// Firefox ESR and WebKitGTK, each Debian's own), from file://. Each engine is started once and
// the page opened once (in WebKit, whose window cannot be made 360 pixels wide, a second time,
// in a frame of that width). In each, in this order:
//   - a session typed line by line: the program's bytes (the transcript) and its exit status are
//     the first assertion;
//   - axe-core (pinned by package-lock.json, its script put into the page by the test) finds
//     no violation and nothing left to review for WCAG 2.1 A and AA before the run, at its second
//     prompt and after it;
//   - the program's output was announced as it came: each new piece of it, once, in the page's
//     polite live region;
//   - every control is reached with Tab, in the page's order, and used with its key;
//   - at 1280 pixels each line of the program is one row of the terminal (at least 51 columns,
//     the closing prompt's length); at 360 and at 300 pixels, where 51 columns do not fit, the
//     terminal has the columns that its box holds and its longer lines wrap onto the next rows,
//     as on a terminal of that width, nothing of them cut or to scroll sideways; at each width
//     every character of a row is one cell wide, with no gap (letter-spacing) between two, and
//     the terminal's scrolling box has no scroll bar; axe again at 360 pixels;
//   - the terminal scrolls back by keyboard (Shift+Page Up) and by the wheel.
// Writes web-NAME-1280.png and web-NAME-360.png of each engine (docs/pictures/ holds copies).
//
// An engine that is not installed is reported as skipped (lines beginning with "skipped:"), or
// with CI=true as a failure.
// usage: node tests/page/look.mjs PAGE.html [OUT_DIR]
import { join } from 'node:path';
import { axeDetail, axeFindings } from './axe.mjs';
import {
  blankless, commandLine, engineRun, frames, narrowTo, rowsAt, screenLines, screenRows,
  terminalColumns,
} from './harness.mjs';
import { dialogue, echo, kClosing, kLeft, kRight, kRoot, kUpToRoot } from './sessions.mjs';

const { pageUrl, outDir } = commandLine('look');

const { check, checkRun, each, end } = engineRun('look');
const show = (s) => JSON.stringify(s);
const byId = (id) => `document.getElementById(${show(id)})`;
const kWidest = Math.max(...[kLeft, kRight, kRoot, kClosing].map((t) => t.trimEnd().length));

function checkAudit(name, when, found) {
  check(found.length === 0, `${name}: axe finds nothing for WCAG 2.1 A and AA ${when}`,
    axeDetail(found));
}

// What can be measured of the terminal: its rows, the place and the width of every character
// of them (a Range's rectangle each), its columns, whether it scrolls sideways, and the scroll
// bar of its scrolling box (offsetWidth - clientWidth).
const measure = `(() => {
  const terminal = document.getElementById('terminal');
  const screen = terminal.querySelector('.xterm-screen');
  const viewport = terminal.querySelector('.xterm-viewport');
  const range = document.createRange();
  const chars = [];
  for (const [r, row] of [...terminal.querySelectorAll('.xterm-rows > div')].entries()) {
    const walker = document.createTreeWalker(row, NodeFilter.SHOW_TEXT);
    let i = 0;
    let start = null;
    for (let n = walker.nextNode(); n; n = walker.nextNode()) {
      for (let k = 0; k < n.length; k++, i++) {
        range.setStart(n, k);
        range.setEnd(n, k + 1);
        const box = range.getBoundingClientRect();
        if (start === null) start = box.left;
        chars.push([r, i, n.data[k], box.left - start, box.width]);
      }
    }
  }
  // The cell: the screen's width over its columns (as many as characters of the median width).
  const widths = chars.map((c) => c[4]).sort((a, b) => a - b);
  const columns = Math.round(screen.getBoundingClientRect().width / widths[widths.length >> 1]);
  const cell = screen.getBoundingClientRect().width / columns;
  const box = terminal.getBoundingClientRect();
  const style = getComputedStyle(terminal);
  return {
    cell,
    columns,
    fontSize: getComputedStyle(terminal.querySelector('.xterm-rows')).fontSize,
    // characters not where a cell of that width puts them, or not that wide: within 0.3 px, and
    // the share of its column in the half pixel by which xterm.js may round the screen's width
    // (its rows' letter-spacing makes up for that, in steps that Firefox rounds to sixtieths of
    // a pixel)
    uneven: chars.filter((c) => Math.abs(c[3] - c[1] * cell) > 0.3 + 0.5 * c[1] / columns ||
      Math.abs(c[4] - cell) > 0.3)
      .slice(0, 5).map((c) => 'row ' + c[0] + ' column ' + c[1] + ' ' + JSON.stringify(c[2]) +
        ' at ' + c[3].toFixed(2) + ', ' + c[4].toFixed(2) + ' wide'),
    characters: chars.length,
    sideways: terminal.scrollWidth > terminal.clientWidth,
    inside: screen.getBoundingClientRect().right <=
      box.right - parseFloat(style.paddingRight) + 0.5,
    // the scrolling box's bar, and one of the terminal's own box but for a sideways scroll
    bar: viewport.offsetWidth - viewport.clientWidth +
      terminal.offsetWidth - terminal.clientWidth,
    width: innerWidth,
  };
})()`;

// The terminal at one width, after a session whose lines are text: every line one row, or
// where wraps, the longer lines wrapped onto the next rows at the terminal's columns, fewer
// than the longest line's; every character one cell, nothing wider than the box, no scroll bar.
async function look(name, engine, width, text, wraps = false) {
  const want = async () => blankless(rowsAt(text, await engine.evaluate(terminalColumns)));
  // The terminal draws what it is written at its next frame.
  try {
    await engine.waitFor(`${show(await want())} === (${blankless})(${screenRows})`, 2000);
  } catch {
    // the check says what is there
  }
  const m = await engine.evaluate(measure);
  const rows = blankless(await engine.evaluate(screenRows));
  const wanted = blankless(rowsAt(text, m.columns));
  const at = `at ${width} pixels`;
  check(m.width === width, `${name}: ${at}, the viewport is ${width} pixels wide`,
    `it is ${m.width}`);
  check(rows === wanted && (m.columns < kWidest) === wraps && (wraps || rows === blankless(text)),
    `${name}: ${at}, ${wraps ? 'the longer lines of the program wrapped onto the next rows'
      : 'every line of the program one row'} of the terminal (${m.columns} columns of ` +
    `${m.cell.toFixed(2)} px, the font ${m.fontSize})`,
    `rows ${show(rows)}, expected ${show(wanted)}`);
  check(m.inside && !m.sideways,
    `${name}: ${at}, the terminal's rows within its box, nothing to scroll sideways`, show(m));
  check(m.uneven.length === 0 && m.characters > 0,
    `${name}: ${at}, each of the ${m.characters} characters on the screen is one cell wide, ` +
    'with no gap between two', m.uneven.join('; '));
  check(m.bar === 0, `${name}: ${at}, the terminal has no scroll bar`,
    `its boxes have one of ${m.bar} pixels`);
}

// The page's live region of the program's output: the pieces it holds.
const spoken = `${byId('spoken')} && [...${byId('spoken')}.children].map((e) => e.textContent)`;

// Opens the page (or the frame's page) to its first prompt, the program running.
async function firstPrompt(engine) {
  await engine.waitFor(`${byId('transcript')} && ${byId('transcript')}.textContent === ` +
    `${show(kLeft)} && ${byId('status')}.textContent === 'running'`, 10000);
}
async function waitForOutput(engine, output) {
  await engine.waitFor(`${byId('transcript')}.textContent === ${show(output)}`);
}
async function ended(engine) {
  try {
    await engine.waitFor(`/^exit status/.test(${byId('status')}.textContent)`);
  } catch {
    // the checks say what is there
  }
  return { output: await engine.text('#transcript'), status: await engine.text('#status') };
}

// The element that has the keyboard's focus, as the checks name it.
const describe = `(e) => !e || e === document.body ? 'nothing'
  : e.closest('#terminal') ? 'the terminal'
  : e.id ? '#' + e.id
  : e.tagName.toLowerCase() +
    (e.getAttribute('class') ? '.' + e.getAttribute('class').split(' ')[0] : '') +
    ' "' + e.textContent.replace(/\\s+/g, ' ').trim().slice(0, 24) + '"'`;
// Every control that Tab should reach after the terminal, in the page's order (those before it,
// the language switch, come before the terminal in the same order).
const controls = `[...document.querySelectorAll('a[href], button, input, select, textarea, ` +
  `summary, [tabindex]')].filter((e) => !e.closest('#terminal') && e.tabIndex >= 0 && !e.disabled &&
    (document.getElementById('terminal').compareDocumentPosition(e) &
      Node.DOCUMENT_POSITION_FOLLOWING) &&
    e.getClientRects().length > 0 && getComputedStyle(e).visibility === 'visible' &&
    !e.closest('[inert]')).map(${describe})`;

async function keyboard(name, engine) {
  // Reached: from the terminal, Tab goes to each control in turn.
  const want = await engine.evaluate(controls);
  await engine.click('#terminal');
  const seen = [];
  for (let i = 0; i < want.length; i++) {
    await engine.press('Tab');
    seen.push(await engine.evaluate(`(${describe})(document.activeElement)`));
  }
  check(show(seen) === show(want), `${name}: Tab reaches every control, in order: ` +
    want.join(', '), `Tab went to ${seen.join(', ')}`);

  // Used: each with its key, once it has the focus.
  const uses = [
    // (xterm.js's own live region silent: the page's says the output)
    ['#reader', ' ', 'the screen-reader switch on',
      `${byId('reader')}.checked && !!document.querySelector('#terminal .xterm-accessibility') ` +
      "&& document.querySelector('#terminal .live-region').getAttribute('aria-live') === 'off'"],
    ['#reader', ' ', 'and off', `!${byId('reader')}.checked`],
    ['details > summary', 'Enter', "the program's output shown",
      "document.querySelector('details').open"],
    ['#step-slider', 'Home', 'the first halving', `${byId('step-slider')}.value === '1'`],
    ['#step-slider', 'End', 'the last halving',
      `${byId('step-slider')}.value === ${byId('step-slider')}.max`],
    ['#step-first', 'Enter', 'First', `${byId('step-slider')}.value === '1'`],
    ['#step-last', 'Enter', 'Last', `${byId('step-slider')}.value === ${byId('step-slider')}.max`],
    ['#again', 'Enter', 'the program run again, the terminal given the focus',
      `${byId('status')}.textContent === 'running' && ` +
      `${byId('transcript')}.textContent === ${show(kLeft)} && ` +
      "!!document.activeElement.closest('#terminal')"],
  ];
  const failed = [];
  for (const [selector, key, what, done] of uses) {
    await engine.evaluate(`document.querySelector(${show(selector)}).focus(), true`);
    await engine.press(key);
    try {
      await engine.waitFor(done, 2000);
    } catch {
      failed.push(`${key === ' ' ? 'Space' : key} on ${selector}: not ${what}`);
    }
  }
  check(failed.length === 0, `${name}: each control does its work by keyboard: ` +
    uses.map(([s, k, w]) => `${k === ' ' ? 'Space' : k} on ${s} (${w})`).join(', '),
  failed.join('; '));
}

// Scrolling back: more lines than rows, then Shift+Page Up shows the first line again, and the
// wheel goes down from there.
async function scrollBack(name, engine) {
  await engine.click('#again');
  await firstPrompt(engine);
  await engine.click('#terminal');
  const rows = (await engine.evaluate(screenLines)).length;
  for (let i = 0; i < rows + 4; i++) await engine.press('Enter');
  // The terminal writes what it is given a task later: an x typed after the lines, echoed on the
  // last of them, says that it has written them all.
  await engine.type('x');
  const top = `(${screenLines})[0] === ${show(kLeft.trimEnd())}`;
  const first = async () => (await engine.evaluate(screenLines))[0];
  let scrolledOut = false;
  try {
    await engine.waitFor(`(${blankless})(${screenRows}).split('\\n').pop() === 'x' && !(${top})`,
      2000);
    scrolledOut = true;
  } catch {
    // said below
  }
  let up = false;
  let down = false;
  // As a person looks at the screen before scrolling back: the box under the rows at the foot,
  // and two frames since. (Its move there and a move back to the top in the frame before its
  // scroll event would leave xterm.js waiting for a scroll event of its own that never comes, and
  // ignoring the wheel's.)
  const box = "document.querySelector('#terminal .xterm-viewport')";
  if (scrolledOut) {
    try {
      await engine.waitFor(`${box}.scrollTop > 0 && ` +
        `${box}.scrollTop + ${box}.clientHeight >= ${box}.scrollHeight - 1`, 2000);
    } catch {
      // said below, as the wheel's
    }
    await engine.evaluate(frames);
    await engine.press('Shift+PageUp');
    try {
      // The rows show the first line again. (The scrolling box under them follows at a frame of
      // its own, which can come later than this: the rows are what a person sees.)
      await engine.waitFor(top, 2000);
      up = true;
    } catch {
      // said below
    }
    // A person's wheel comes later than the same frame: xterm.js ignores the scroll event that
    // its own move of the box makes. The box is at the top, and two frames have passed since
    // (its scroll event is fired at the first), however busy the machine is.
    try {
      await engine.waitFor(`${box}.scrollTop === 0`, 2000);
    } catch {
      // said below, as the wheel's
    }
    await engine.evaluate(frames);
    await engine.evaluate("document.querySelector('#terminal .xterm-screen').dispatchEvent(" +
      "new WheelEvent('wheel', { deltaY: 1000, deltaMode: 0, bubbles: true, cancelable: true }))," +
      ' true');
    try {
      await engine.waitFor(`!(${top})`, 2000);
      down = true;
    } catch {
      // said below
    }
  }
  check(scrolledOut && up && down, `${name}: with its scroll bar hidden, the terminal scrolls ` +
    'back with Shift+Page Up and forth with the wheel',
    `${rows + 4} lines in ${rows} rows: the first line ${scrolledOut ? 'went' : 'stayed'} out; ` +
    `Shift+Page Up ${up ? 'showed' : 'did not show'} it, the wheel ` +
    `${down ? 'went' : 'did not go'} down (the first row is now ${show(await first())}, the ` +
    `scrolling box at ${await engine.evaluate(`${box}.scrollTop`)} pixels)`);
}

async function test(name, engine) {
  // Before, at the first prompt.
  await engine.open(pageUrl);
  await firstPrompt(engine);
  const before = await axeFindings(engine);
  const heard = [await engine.evaluate(spoken)];
  // During: at the second prompt.
  await engine.click('#terminal');
  await engine.type('0');
  await engine.press('Enter');
  await waitForOutput(engine, kLeft + kRight);
  heard.push(await engine.evaluate(spoken));
  const during = await axeFindings(engine);
  await engine.type('5');
  await engine.press('Enter');
  await waitForOutput(engine, kUpToRoot);
  await engine.type('q');
  await engine.press('Enter');
  checkRun(`${name}: a session typed line by line`, await ended(engine), dialogue(kRoot, 'q'),
    'exit status 0');
  checkAudit(name, 'at the first prompt', before);
  checkAudit(name, 'at the second prompt', during);
  checkAudit(name, 'after the run', await axeFindings(engine));

  // Announced as it came: the first prompt, the second, then the outcome and the closing
  // prompt, then the echo; each piece once.
  heard.push(await engine.evaluate(spoken));
  const region = await engine.evaluate(`${byId('spoken')} && ` +
    `[${byId('spoken')}.getAttribute('aria-live'), ${byId('spoken')}.getAttribute('role'), ` +
    `${byId('spoken')}.closest('[aria-hidden="true"]')]`) || [];
  const pieces = [kLeft, kRight, kRoot + kClosing, echo('q')];
  check(show(heard) === show([pieces.slice(0, 1), pieces.slice(0, 2), pieces]) &&
    region[0] === 'polite' && region[1] === 'log' && region[2] === null,
  `${name}: the output is announced as it comes, each piece once (a polite log)`,
  `heard ${show(heard)}, region ${show(region)}`);

  await look(name, engine, 1280,
    blankless(`${kLeft}0\n${kRight}5\n${kRoot}${kClosing}q\n${echo('q')}`));
  await engine.evaluate('scrollTo(0, 0), true');
  await engine.screenshot(join(outDir, `web-${name}-1280.png`));
  await keyboard(name, engine);

  // At 360 pixels: in WebKit, whose window is wider than that at its narrowest, in a frame of
  // that width.
  const framed = await narrowTo(engine, { outDir, name: 'look-360', url: pageUrl, width: 360,
    height: 740 });
  if (framed) {
    await firstPrompt(engine);
  } else {
    await engine.evaluate(frames);  // the page's resize event
  }
  await engine.click('#terminal');
  await engine.type('0 5 q');
  await engine.press('Enter');
  checkRun(`${name}: at 360 pixels, a session on one line`, await ended(engine),
    dialogue(kRoot, 'q'), 'exit status 0');
  const at360 = blankless(`${kLeft}0 5 q\n${kRight}${kRoot}${kClosing}${echo('q')}`);
  // (12px at the least: 51 columns do not fit at 360 pixels, and the closing prompt wraps)
  await look(name, engine, 360, at360, true);
  await engine.evaluate('scrollTo(0, 0), true');
  if (framed) {
    await engine.frame(null);
    await engine.screenshot(join(outDir, `web-${name}-360.png`), 'iframe');
    await engine.frame('iframe');
  } else {
    await engine.screenshot(join(outDir, `web-${name}-360.png`));
  }
  // The table of halvings at its top, as a run leaves it: where it is scrolled, its header,
  // which stays at the top, covers a row, and axe cannot tell what that row's text stands on.
  await engine.evaluate(`${byId('search-scroll')}.scrollTop = 0`);
  checkAudit(name, 'after the run, at 360 pixels', await axeFindings(engine));

  // At 300 pixels: fewer columns again, the same lines wrapped at them.
  if (framed) {
    await engine.frame(null);
    await engine.evaluate("document.querySelector('iframe').style.width = '300px', true");
    await engine.frame('iframe');
  } else {
    await engine.resize(300, 740);
  }
  await engine.evaluate(frames);  // the page's resize event
  await look(name, engine, 300, at360, true);
  await scrollBack(name, engine);
  if (framed) await engine.frame(null);
}

await each({ width: 1280, height: 900, watch: '#transcript' }, async (name, engine) => {
  try {
    await test(name, engine);
  } catch (e) {
    check(false, `${name}: the page's look and reading`, e.stack || e.message);
  }
});
end();
