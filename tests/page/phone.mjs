// web.phone: the browser page on a phone, in Debian's chromium alone (browsers.mjs's
// chromiumAlone), emulating a Pixel 7 (its viewport, pixel ratio, touch screen and mobile
// layout). On-screen keyboards do not press keys: they deliver text and Enter in many ways, and
// each way is typed here as the events that such a keyboard makes the browser fire at the
// focused element (and, where the page does not prevent it, the editing that the browser does in
// it), in one task or in several:
//   text       insertText a character at a time, or a word at once; composition, a word a
//              composition; keydowns of keyCode 229 with the text in the same task, or in a later
//              one; a paste from the keyboard's clipboard; and Chromium's own IME, committed text
//              and composition (Input.insertText and Input.imeSetComposition of the DevTools
//              protocol), whose events and editing the browser makes itself;
//   Enter      a keydown 13; an input of its own: insertLineBreak, insertParagraph, or an
//              insertLineBreak that cannot be cancelled, as during a composition; Chromium's own
//              Enter key;
//   Backspace  deleteContentBackward, after a keydown 229 where the way of text has one; with
//              Chromium's IME, Chromium's own Backspace key.
// Every way of text is typed with every session of sessions.mjs' softKeyboardSessions under the
// screen-reader switch off and on, Enter coming in each of its ways in turn. The program's bytes
// (the element transcript) and its exit status are each session's first assertion, then the
// prompts before each answer where the session checks them, and what the terminal shows where it
// gives it (the echo: each character once). A tap
// on the terminal gives the keyboard to where the typing goes, and Tab goes on from there to the
// buttons. The page is opened once; "Run it again" starts each session. Then, on a desktop's
// screen with the screen-reader switch on, every way of text again (a session each), and keys as
// a keyboard presses them: there too the typing goes to the line field, and Shift+Page Up from it
// scrolls the terminal back. Every request that would leave the page is refused and fails the
// test. Writes phone.png.
// usage: node tests/page/phone.mjs PAGE.html [OUT_DIR]
import { join } from 'node:path';
import { devices } from 'playwright-core';
import { chromiumAlone } from './browsers.mjs';
import {
  blankless, checkNoneLeft, checks, commandLine, rowsAt, screenRows, terminalColumns,
} from './harness.mjs';
import { BACKSPACE, ENTER, dialogue, echo, kClosing, kLeft, kRight, kRoot, softKeyboardSessions }
  from './sessions.mjs';

const { pageUrl, outDir } = commandLine('phone');
const { check, end } = checks('web phone');
const show = (s) => JSON.stringify(s);
// The sessions: text (typed in the way under test), Enter, Backspace, and checks of the output so
// far.
const sessions = softKeyboardSessions;

// What an on-screen keyboard makes the browser fire, made in the page: at the focused element,
// and where nothing prevented it, the editing that the browser does in a text field. Each call
// resolves when its events are all fired; "later" is a later task.
const keyboard = () => {
  const later = () => new Promise((done) => setTimeout(done, 0));
  const at = () => document.activeElement;
  const field = (e) => e instanceof HTMLTextAreaElement || e instanceof HTMLInputElement;
  function key(type, keyCode) {
    const e = new KeyboardEvent(type, {
      key: keyCode === 13 ? 'Enter' : 'Unidentified', code: keyCode === 13 ? 'Enter' : '',
      keyCode, which: keyCode, bubbles: true, cancelable: true, composed: true,
    });
    at().dispatchEvent(e);
    return !e.defaultPrevented;
  }
  // beforeinput, then the edit (replace the characters from..to, the selection by default, with
  // what), then input; false where the page prevented it.
  function edit(inputType, data, what, { cancelable = true, isComposing = false, from, to } = {}) {
    const e = at();
    const init = { inputType, data, bubbles: true, composed: true, isComposing };
    const before = new InputEvent('beforeinput', { ...init, cancelable });
    e.dispatchEvent(before);
    if (before.defaultPrevented && cancelable) return false;
    if (field(e)) {
      const start = from ?? e.selectionStart;
      e.setRangeText(what, start, to ?? e.selectionEnd, 'end');
    }
    e.dispatchEvent(new InputEvent('input', init));
    return true;
  }
  function composition(type, data) {
    at().dispatchEvent(new CompositionEvent(type, { data, bubbles: true, composed: true }));
  }
  function backspace() {
    const e = at();
    const start = field(e) ? e.selectionStart : 0;
    const end = field(e) ? e.selectionEnd : 0;
    const from = start === end ? Math.max(0, start - 1) : start;
    edit('deleteContentBackward', null, '', { from, to: end });
  }
  // Each way of text: a function of the text, resolving when it is typed.
  const text = {
    'insertText, a character at a time': async (t) => {
      for (const c of t) edit('insertText', c, c);
    },
    'insertText, a word at once': async (t) => { edit('insertText', t, t); },
    // Gboard's way: each word a composition, a keydown 229 for each letter, the word's text as it
    // grows, the space that ends it committed as text.
    composition: async (t) => {
      t.split(/( )/).forEach((word) => {
        if (word === '') return;
        if (word === ' ') {
          key('keydown', 229);
          edit('insertText', ' ', ' ');
          key('keyup', 229);
          return;
        }
        const e = at();
        const from = field(e) ? e.selectionStart : 0;
        let typed = '';
        composition('compositionstart', '');
        for (const c of word) {
          key('keydown', 229);
          const before = typed;
          typed += c;
          composition('compositionupdate', typed);
          edit('insertCompositionText', typed, typed,
            { cancelable: false, isComposing: true, from, to: from + before.length });
          key('keyup', 229);
        }
        composition('compositionend', typed);
      });
    },
    'keydown 229, the text in the same task': async (t) => {
      for (const c of t) {
        key('keydown', 229);
        edit('insertText', c, c);
        key('keyup', 229);
      }
    },
    'insertFromPaste, a piece at a time': async (t) => { edit('insertFromPaste', null, t); },
    'keydown 229, the text in a later task': async (t) => {
      for (const c of t) {
        key('keydown', 229);
        await later();
        edit('insertText', c, c);
        await later();
        key('keyup', 229);
      }
    },
  };
  const enter = {
    'keydown 13': async () => {
      if (key('keydown', 13) && key('keypress', 13)) edit('insertLineBreak', null, '\n');
      key('keyup', 13);
    },
    insertLineBreak: async () => { edit('insertLineBreak', null, '\n'); },
    insertParagraph: async () => { edit('insertParagraph', null, '\n'); },
    'insertLineBreak, keydown 229 and not cancelable': async () => {
      key('keydown', 229);
      await later();
      edit('insertLineBreak', null, '\n', { cancelable: false });
      key('keyup', 229);
    },
  };
  // Backspace as each way of text brings it: after a keydown 229 where its text comes after one.
  const keyFirst = { 'keydown 229, the text in the same task': false,
    'keydown 229, the text in a later task': true, composition: false };
  window.softKeyboard = {
    text: (way, t) => text[way](t),
    enter: (way) => enter[way](),
    backspace: async (way) => {
      if (way in keyFirst) key('keydown', 229);
      if (keyFirst[way]) await later();
      backspace();
      if (way in keyFirst) key('keyup', 229);
    },
    textWays: Object.keys(text),
    enterWays: Object.keys(enter),
  };
};

const alone = await chromiumAlone();
alone.pages.add(pageUrl);
const phone = devices['Pixel 7'];
const errors = [];
// A tab of its own for a device (the options of a browser context), with the page's keyboard in
// it; page and cdp are then that tab's.
let page;
let cdp;
async function device(options) {
  const context = await alone.newContext(options);
  await context.addInitScript(keyboard);
  page = await context.newPage();
  page.on('pageerror', (e) => errors.push(String(e)));
  cdp = await context.newCDPSession(page);
}
await device({
  viewport: phone.viewport, screen: phone.screen, deviceScaleFactor: phone.deviceScaleFactor,
  isMobile: phone.isMobile, hasTouch: phone.hasTouch, userAgent: phone.userAgent,
});

// Chromium's own IME: the browser makes the events, and does the editing, as for a keyboard's.
const chromiumText = {
  "Chromium's IME, committed text": async (t) => {
    for (const c of t) await cdp.send('Input.insertText', { text: c });
  },
  "Chromium's IME, a composition a word": async (t) => {
    for (const word of t.split(/( )/)) {
      if (word === ' ') await cdp.send('Input.insertText', { text: ' ' });
      if (word === ' ' || word === '') continue;
      let typed = '';
      for (const c of word) {
        typed += c;
        await cdp.send('Input.imeSetComposition',
          { text: typed, selectionStart: typed.length, selectionEnd: typed.length });
      }
      await cdp.send('Input.insertText', { text: typed });
    }
  },
};
const chromiumEnter = { "Chromium's Enter key": () => page.keyboard.press('Enter') };

const read = (id) => page.evaluate((i) => document.getElementById(i).textContent, id);
async function becomes(what, get, want) {
  for (let waited = 0; ; waited += 20) {
    const got = await get();
    if (got === want) return;
    if (waited >= 2000) throw new Error(`${what} ${show(got)}, expected ${show(want)}`);
    await page.waitForTimeout(20);
  }
}
const screen = () => page.evaluate(screenRows).then(blankless);
// The terminal's columns, where a line longer than them wraps (harness.mjs).
const columns = () => page.evaluate(terminalColumns);
const typingTarget = () => page.evaluate(() => {
  const e = document.activeElement;
  return e ? e.id || e.className : '';
});

await page.goto(pageUrl);
try {
  await becomes('transcript', () => read('transcript'), kLeft);
  check(true, 'the first prompt appears before anything is typed');
} catch (e) {
  check(false, 'the first prompt appears before anything is typed', e.message);
}
const { textWays, enterWays } = await page.evaluate(() =>
  ({ textWays: window.softKeyboard.textWays, enterWays: window.softKeyboard.enterWays }));
const typers = [
  ...textWays.map((way) => [way, (t) => page.evaluate(([w, s]) => window.softKeyboard.text(w, s),
    [way, t]), () => page.evaluate((w) => window.softKeyboard.backspace(w), way)]),
  ...Object.entries(chromiumText).map(([way, type]) =>
    [way, type, () => page.keyboard.press('Backspace')]),
];
const enters = [
  ...enterWays.map((way) => [way, () => page.evaluate((w) => window.softKeyboard.enter(w), way)]),
  ...Object.entries(chromiumEnter),
];

// A tap on the terminal, with the focus elsewhere, gives the keyboard to where the typing goes:
// the page's line field, where text comes to the program.
async function tapToFocus(reader) {
  const name = `a tap on the terminal gives the keyboard to the line field, screen reader ${reader}`;
  await page.evaluate(() => document.activeElement && document.activeElement.blur());
  await page.tap('#terminal', { position: { x: 30, y: 30 } });
  const target = await typingTarget();
  check(target === 'line-field', name, `the focus is on ${show(target)}`);
}
await tapToFocus('off');

// Every session typed in every way of text, Enter and Backspace in each of their ways in turn,
// with the screen-reader switch in each of the states given; where is the device's name in the
// checks (a phone's none), and press(selector) a tap or a click.
async function typeEverything(where, readers, press) {
  let fresh = true;
  for (const reader of readers) {
    if (reader === 'on') {
      await press('#reader');
      check(await page.evaluate(() => document.getElementById('reader').checked),
        `${where}the screen-reader switch is on`);
      if (where === '') await tapToFocus('on');
    }
    await typeSessions(where, reader, fresh, press);
    fresh = false;
  }
}
// (each: every session in every way; else each way one session, the sessions in turn)
async function typeSessions(where, reader, fresh, press, each = true) {
  for (const [t, [way, type, backspace]] of typers.entries()) {
    for (const [s, session] of sessions.entries()) {
      if (!each && s !== t % sessions.length) continue;
      // Enter and Backspace in each of their ways in turn, from one way of text to the next.
      const [enterWay, enter] = enters[(t + s) % enters.length];
      const name = `${where}${way}, Enter as ${enterWay}, screen reader ${reader}: ` +
        session.name;
      let focus = '';
      try {
        if (!fresh) {
          if (await page.isVisible('#again')) await press('#again');
          else await page.evaluate(() => document.getElementById('again').click());
          await becomes('transcript', () => read('transcript'), kLeft);
        }
        fresh = false;
        // Typed at whatever has the focus, as a keyboard types, even where it is not the field.
        const target = await typingTarget();
        if (target !== 'line-field') focus = `; the focus was on ${show(target)}`;
        for (const k of session.keys) {
          if (typeof k === 'string') await type(k);
          else if (k === ENTER) await enter();
          else if (k === BACKSPACE) await backspace();
          else if (k.output !== undefined) {
            await becomes('output so far', () => read('transcript'), k.output);
          } else throw new Error(`no way to type ${show(k)} on a phone`);
        }
        await becomes('transcript', () => read('transcript'), session.output);
        await becomes('status', () => read('status'), `exit status ${session.status}`);
        if (session.screen) {
          await becomes('terminal', screen, blankless(rowsAt(session.screen, await columns())));
        }
        check(focus === '', name, focus.slice(2));
      } catch (e) {
        check(false, name, e.message + focus);
      }
    }
  }
}
await typeEverything('', ['off', 'on'], (selector) => page.tap(selector));

// Lines pasted ahead of the program: echoed at once, each sent, none lost; then Tab from the field
// goes on to the buttons.
{
  const name = 'lines pasted ahead of the program, then a word and Enter';
  const want = dialogue(kRoot, 'q');
  try {
    await page.tap('#again');
    await becomes('transcript', () => read('transcript'), kLeft);
    await page.evaluate(() => window.softKeyboard.text('insertFromPaste, a piece at a time',
      '0\n5\n'));
    await page.evaluate(() => window.softKeyboard.text('insertText, a word at once', 'q'));
    await page.evaluate(() => window.softKeyboard.enter('keydown 13'));
    await becomes('transcript', () => read('transcript'), want);
    await becomes('status', () => read('status'), 'exit status 0');
    await becomes('terminal', screen, blankless(rowsAt(
      `${kLeft}0\n5\n${kRight}${kRoot}${kClosing}q\n${echo('q')}`, await columns())));
    check(true, name);
  } catch (e) {
    check(false, name, e.message);
  }
  await page.screenshot({ path: join(outDir, 'phone.png') });
  await page.keyboard.press('Tab');
  const next = await typingTarget();
  check(next === 'again', 'Tab from the line field goes on to the buttons', `it reached ${show(next)}`);
}

// A desktop's screen, its pointer a mouse: with the screen-reader switch on, the typing goes to the
// line field there too, and whatever way the text comes, it reaches the program (xterm.js's
// textarea, in its screen reader mode, drops text that comes as input alone). Keys as a keyboard
// presses them go there too. The field's line discipline is the phone's, typed in full above:
// here each way types one session, the sessions in turn.
await device({ viewport: { width: 1280, height: 900 } });
await page.goto(pageUrl);
try {
  await becomes('transcript', () => read('transcript'), kLeft);
  await page.click('#reader');
  await page.click('#terminal', { position: { x: 30, y: 30 } });
  const target = await typingTarget();
  check(target === 'line-field', 'desktop, screen reader on: a click on the terminal gives the ' +
    'keyboard to the line field', `the focus is on ${show(target)}`);
} catch (e) {
  check(false, 'desktop, screen reader on: the page opens', e.message);
}
typers.push(['keys', (t) => page.keyboard.type(t), () => page.keyboard.press('Backspace')]);
await typeSessions('desktop: ', 'on', true, (selector) => page.click(selector), false);
await page.keyboard.press('Tab');
{
  const next = await typingTarget();
  check(next === 'again', 'desktop, screen reader on: Tab from the line field goes on to the ' +
    'buttons', `it reached ${show(next)}`);
}
// Shift+Page Up from the field scrolls the terminal back, as from xterm.js's own textarea: more
// lines than rows, then the first line is on the screen again.
{
  const name = 'desktop, screen reader on: Shift+Page Up from the line field scrolls back';
  const firstRow = async () => (await screen()).split('\n')[0];
  try {
    await page.click('#again');
    await becomes('transcript', () => read('transcript'), kLeft);
    await page.click('#terminal', { position: { x: 30, y: 30 } });
    const rows = await page.$$eval('.xterm-rows > div', (r) => r.length);
    for (let i = 0; i < rows + 4; i++) await page.keyboard.press('Enter');
    await page.waitForFunction((left) => document.querySelector('.xterm-rows > div')
      .textContent.replace(/\u00a0/g, ' ').trimEnd() !== left, kLeft.trimEnd());
    await page.keyboard.press('Shift+PageUp');
    await becomes('the first row', firstRow, kLeft.trimEnd());
    check(true, name);
  } catch (e) {
    check(false, name, e.message);
  }
}

check(errors.length === 0, 'no script errors', errors.join('; '));
checkNoneLeft(check, '', alone);
await alone.browser.close();
end();
