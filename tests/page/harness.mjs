// The helpers of the page's browser tests (tests/page/*.mjs): what every test does the same way,
// whichever engine it drives (the engines themselves, their starts and their drivers, are
// browsers.mjs'):
//   commandLine(name, ...)      a test's command line: the page, its file:// address, OUT_DIR
//   narrowTo(engine, ...)       the page at a width that the engine's window cannot take
//   typeKeys(engine, keys)      a session's keys typed: text, keys, a paste, checks of the output
//   screenRows, screenLines     the terminal's screen as text, and its rows' texts (expressions)
//   terminalColumns, rowsAt     the terminal's columns (an expression), and a text's rows there
//   blankless(text), frames     a screen without its blank ends; the wait for two frames
//   readUntil(engine, e, done)  an expression read again until done(its value), five seconds
//   settler(state, ...)         a test's settle(engine, output, status): the page read once the
//                               program's output and status are there, and the terminal drawn
//   savedCsv(engine)            the search's CSV as #search-csv saves it: its file's name, its text
//   checkNoneLeft(...)          the check that no request left the page
//   checks(title)               a test's checks (check, checkRun) and its ending
//   engineRun(title)            a test's run over the three engines, in turn
import { mkdirSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { engineNames, keepFirefoxProfile, launch } from './browsers.mjs';

// The page at a width that an engine's window cannot take (WebKit's is wider at its narrowest):
// a file OUT_DIR/NAME.html that holds url in a frame of width by height pixels, whose file://
// address is returned (narrowTo visits it).
function framedAt(outDir, name, url, width, height) {
  const wrapper = join(outDir, `${name}.html`);
  writeFileSync(wrapper, '<!DOCTYPE html>\n<html lang="en"><head><meta charset="utf-8">' +
    `<title>nibunhou at ${width} pixels</title></head><body style="margin: 0">` +
    `<iframe src="${url}" title="nibunhou" style="display: block; border: 0; ` +
    `width: ${width}px; height: ${height}px"></iframe></body></html>\n`);
  return pathToFileURL(wrapper).href;
}

// The page at width by height pixels: the window made that size, or, where the engine's window
// cannot be that narrow (WebKit's), url in a frame of that size (framedAt, OUT_DIR/NAME.html),
// visited and then worked in, with the window first made `back` ({ width, height }) where that is
// given. Resolves to whether the page is in a frame; in the window, the page is not opened again.
// Each visit's address is one of its own (a query that counts the visits): a visit to the address
// the engine is at already could find the document left behind still there, which would pass for
// the new one until it unloads.
let visits = 0;
export async function narrowTo(engine, { outDir, name, url, width, height, back }) {
  const got = await engine.resize(width, height);
  if (got.width === width) return false;
  if (back) await engine.resize(back.width, back.height);
  const framing = framedAt(outDir, name, url, width, height);
  visits += 1;
  await engine.visit(`${framing}?visit=${visits}`);
  await engine.frame('iframe');
  return true;
}

// A test's command line: node tests/page/NAME.mjs [FLAG...] PAGE.html [OUT_DIR [MORE...]], where
// flags are the flags it takes (--figures). It says its usage and exits where there is no page.
// { pagePath, pageUrl (file://), outDir (made; beside the page where not given), flags (a Set of
// those given), more (the arguments after OUT_DIR) }.
export function commandLine(name, { flags = [], more = '' } = {}) {
  const args = process.argv.slice(2);
  const rest = args.filter((a) => !flags.includes(a));
  if (!rest[0] || rest[0].startsWith('--')) {
    console.error(`usage: node tests/page/${name}.mjs ${flags.map((f) => `[${f}] `).join('')}` +
      `PAGE.html [OUT_DIR${more ? ` [${more}]` : ''}]   (the browsers: tests/page/browsers.mjs)`);
    process.exit(2);
  }
  const pagePath = resolve(rest[0]);
  const outDir = resolve(rest[1] || dirname(pagePath));
  mkdirSync(outDir, { recursive: true });
  keepFirefoxProfile(join(outDir, `firefox-profile-${name}`));
  return { pagePath, pageUrl: pathToFileURL(pagePath).href, outDir,
    flags: new Set(args.filter((a) => flags.includes(a))), more: rest.slice(2) };
}

// The expression that pastes text as a person pastes it: the browser's paste event at what has the
// focus, with the text. Firefox gives a paste event made by a script a clipboard of its own,
// filled from its own two members, dataType and data, in place of clipboardData; the others
// ignore them.
const paste = (text) => `(() => {
  const data = new DataTransfer();
  data.setData('text/plain', ${JSON.stringify(text)});
  document.activeElement.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data,
    dataType: 'text/plain', data: ${JSON.stringify(text)}, bubbles: true, cancelable: true }));
  return true;
})()`;

// The expression of the terminal's screen as text, row by row (no-break spaces as spaces).
export const screenRows = "[...document.querySelectorAll('#terminal .xterm-rows > div')]" +
  ".map((r) => r.textContent.replace(/\\u00a0/g, ' ')).join('\\n')";
// The same, as the rows' texts, each without the blanks after it.
export const screenLines = `(${screenRows}).split('\\n').map((r) => r.trimEnd())`;
// A screen without the blank rows and columns after its text.
export function blankless(text) {
  return text.split('\n').map((row) => row.replace(/ +$/, '')).join('\n').replace(/\n+$/, '');
}
// The expression of the terminal's columns (from the width of its rows and of a character, as
// xterm.js measures it), and the rows that a text of one-column characters fills there, each
// line longer than the columns wrapped onto the next rows, as a terminal wraps it.
export const terminalColumns = `(() => {
  const measure = document.querySelector('#terminal .xterm-char-measure-element');
  const row = document.querySelector('#terminal .xterm-rows > div');
  const cell = measure.getBoundingClientRect().width / measure.textContent.length;
  return Math.round(row.getBoundingClientRect().width / cell);
})()`;
export const rowsAt = (text, cols) => text.split('\n')
  .map((l) => l.match(new RegExp(`.{1,${cols}}`, 'g')) || ['']).flat().join('\n');
// The expression that resolves once two frames have passed: the page has had its resize event
// (fired at the first frame after the viewport's change), and xterm.js has drawn what it was
// written.
export const frames = 'new Promise((done) => requestAnimationFrame(() => ' +
  'requestAnimationFrame(() => done(true))))';

// A test's settle(engine, output, status): it waits (up to `wait` ms; the checks then say what is
// there) until the transcript is output and the status (data-status) is status, and the
// expression `also` is true where one is given; then for two frames, and resolves to the page's
// state (the expression state). With `drawn`, state is read again, every 100 ms for up to five
// seconds, until its rows (the terminal's, screenLines) hold the output's last line: the terminal
// draws at its next frame, which a loaded machine can put off for some.
// The value of expression in the page, read again every 100 ms until done(value) holds or five
// seconds have passed (the terminal draws what it is given at its frames, which a loaded machine
// spaces out): the last value read.
export async function readUntil(engine, expression, done) {
  let value = await engine.evaluate(expression);
  for (let waited = 0; !done(value) && waited < 5000; waited += 100) {
    await new Promise((later) => setTimeout(later, 100));
    value = await engine.evaluate(expression);
  }
  return value;
}

export function settler(state, { wait = 5000, also, drawn = false } = {}) {
  const byId = (id) => `document.getElementById(${JSON.stringify(id)})`;
  return async (engine, output, status) => {
    try {
      await engine.waitFor(`${byId('transcript')} && ${byId('transcript')}.textContent === ` +
        `${JSON.stringify(output)} && ${byId('status')}.getAttribute('data-status') === ` +
        `${JSON.stringify(status)}${also ? ` && ${also}` : ''}`, wait);
    } catch {
      // the checks say what is there
    }
    await engine.evaluate(frames);
    const last = output.trimEnd().split('\n').pop().trim();
    if (!drawn || !last) return engine.evaluate(state);
    return readUntil(engine, state, (seen) => seen.rows.some((r) => r.includes(last)));
  };
}

// Types a session's keys at an engine's page (or chromiumAlone's tab) as a person types them, at
// whatever has the focus: a string is text, { press } a key ('Enter', 'Control+d'), { paste } a
// paste, and { output } a check of the program's output so far (the element transcript): it waits
// for it there, and throws with what is there where it does not come.
export async function typeKeys(engine, keys) {
  const transcript = "document.getElementById('transcript').textContent";
  for (const k of keys) {
    if (typeof k === 'string') {
      await engine.type(k);
    } else if (k.press) {
      await engine.press(k.press);
    } else if (k.paste) {
      await engine.evaluate(paste(k.paste));
    } else if (k.output !== undefined) {
      try {
        await engine.waitFor(`${transcript} === ${JSON.stringify(k.output)}`);
      } catch {
        throw new Error(`before the next line, transcript ${JSON.stringify(
          await engine.evaluate(transcript))}, expected ${JSON.stringify(k.output)}`);
      }
    } else {
      throw new Error(`no key ${JSON.stringify(k)}`);
    }
  }
}

// The search's CSV as a click on #search-csv saves it, caught at the link that saves it (the
// blob's text, in place of the download): resolves to [the file's name, the text].
export async function savedCsv(engine) {
  await engine.evaluate(`(() => {
    window.nibunhouSaved = null;
    const made = URL.createObjectURL;
    URL.createObjectURL = (blob) => { window.nibunhouBlob = blob; return made.call(URL, blob); };
    const click = HTMLAnchorElement.prototype.click;
    HTMLAnchorElement.prototype.click = function () {
      if (this.download === 'nibunhou-search.csv') {
        window.nibunhouBlob.text().then((t) => { window.nibunhouSaved = [this.download, t]; });
      } else {
        click.call(this);
      }
    };
    return true;
  })()`);
  await engine.click('#search-csv');
  await engine.waitFor('window.nibunhouSaved !== null');
  return engine.evaluate('window.nibunhouSaved');
}

// The check that no request left the page, of an engine or of chromiumAlone() (what: where, as the
// check names it).
export function checkNoneLeft(check, what, source) {
  const attempted = source.outside();
  check(attempted.length === 0, `${what}no request left the page (${source.refusal})`,
    `attempted: ${attempted.join(', ')}`);
}

// A test's checks: check(ok, name, detail) prints "ok - NAME", or "not ok - NAME" and its detail;
// checkRun(what, seen, output, status) is a run's first check, the program's bytes (seen.output,
// the transcript) and its status (seen.status: 'exit status N', 'running' where the program
// waits at a prompt of the ends, or the text status.word of web/page/texts.mjs where it waits at
// the closing prompt for a word); failed() is how many have failed; end() prints the last line, "TITLE: all passed" or
// "TITLE: N failed", and exits, 1 where any failed.
export function checks(title) {
  let failures = 0;
  function check(ok, name, detail) {
    console.log(`${ok ? 'ok' : 'not ok'} - ${name}${ok || !detail ? '' : `\n  ${detail}`}`);
    if (!ok) failures++;
  }
  const show = (s) => JSON.stringify(s);
  return {
    check,
    checkRun(what, seen, output, status) {
      check(seen.output === output && seen.status === status,
        `${what}: the program's bytes and ${status === 'running' ? 'that it waits' : status}`,
        `transcript ${show(seen.output)}, status ${show(seen.status)}; expected ${show(output)}, ` +
        `${status}`);
    },
    failed: () => failures,
    end() {
      console.log(failures === 0 ? `${title}: all passed` : `${title}: ${failures} failed`);
      process.exit(failures === 0 ? 0 : 1);
    },
  };
}

// One test's run over the three engines (title: web.TITLE's own word for itself in its last
// line):
//   check(ok, name, detail)   a check's line, "ok - NAME" or "not ok - NAME" and its detail
//   checkRun(what, seen, output, status)   a run's first check (checks(), above)
//   await each(options, body, missing)
//                             each engine started in turn (browsers.mjs: launch, with these
//                             options), body(name, engine) run on it, then the check that no
//                             request left the page, and the engine closed; an engine that will
//                             not start is a failure, and missing(name, why) is told of it and
//                             of one that is absent
//   end()                     the end of the test: with CI=true an engine that is absent is a
//                             failure, as every engine must run there; elsewhere the engines that
//                             did not run are reported as skipped (lines "skipped: ...", which
//                             CTest catches), never as passed, unless something failed, when they
//                             are only named. It exits, 1 where anything failed.
export function engineRun(title) {
  const tally = checks(title);
  const { check, checkRun, failed } = tally;
  const absent = [];
  async function each(options, body, missing = () => {}) {
    for (const name of engineNames) {
      let engine;
      try {
        engine = await launch(name, options);
      } catch (e) {
        check(false, `${name}: the engine starts`, e.message);
        missing(name, 'the engine did not start');
        continue;
      }
      if (engine.absent) {
        absent.push(`${name}: ${engine.absent}`);
        missing(name, engine.absent);
        continue;
      }
      console.log(`# ${name}: ${engine.label}`);
      try {
        await body(name, engine);
        checkNoneLeft(check, `${name}: `, engine);
      } finally {
        await engine.close();
      }
    }
  }
  function end() {
    if (failed() === 0 && absent.length > 0 && process.env.CI === 'true') {
      for (const a of absent) {
        check(false, `${a.replace(/:.*/, '')}: absent, and with CI=true every engine must run`, a);
      }
    }
    if (failed() > 0) {
      for (const a of absent) console.log(`# not run: ${a}`);
    } else if (absent.length > 0) {
      for (const a of absent) console.log(`skipped: ${a}`);
      console.log(`${title}: the engines that ran passed; the others are skipped, not passed`);
      process.exit(0);
    }
    tally.end();
  }
  return { check, checkRun, each, end };
}
