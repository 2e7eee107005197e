// web.policy: the page's promise that it makes no requests, kept by the page itself, in the three
// engines (browsers.mjs), from file://. The page holds a Content-Security-Policy in a <meta>, the
// first thing after its charset: nothing fetched, framed or sent (default-src 'none', form-action
// 'none', base-uri 'none'), its own scripts alone, each by its hash, and the program's compile
// ('wasm-unsafe-eval'), its own style elements by their hashes, and images from data: and blob:
// alone; no script is let in by 'unsafe-inline' or 'unsafe-eval', no origin by name.
// In each engine, on the page once it is open:
//   - every style element of the page applies (none refused by the policy: the sheets that the
//     scripts write, xterm.js's and the table's, go through web/page/sheets.mjs);
//   - what a script that got into the page would do is each refused by the browser, the policy
//     named as why (a securitypolicyviolation event of the directive that refuses it), and none
//     reaches the server of this test (on 127.0.0.1, which the harness lets through, so that the
//     policy alone stands in the way): a fetch, an image, a beacon, a frame, an inline script,
//     inline handlers (<img onload>, <svg onload>) and a string made code (setTimeout);
//   - after that, every session of sessions.mjs runs byte for byte, as web.engines types them:
//     the program's bytes (the element transcript) and its exit status, each run after the first
//     started with "Run it again"; and the page itself meets no refusal while they run;
//   - HTML typed at the prompts (<img/src/onerror=...> at the left one, <svg/onload=...> at the
//     right one) and given as a link's ends is the program's input and output as text: the
//     program's bytes as for any word, the terminal showing the text, no element of it made and
//     nothing of it run.
// Every request that would leave the page is refused by the harness too, and none may be
// attempted.
// usage: node tests/page/policy.mjs PAGE.html [OUT_DIR]
import { readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import {
  blankless, commandLine, engineRun, readUntil, screenRows, typeKeys,
} from './harness.mjs';
import { cases, dialogue, ENTER } from './sessions.mjs';
import { text } from './program_texts.mjs';

const { pagePath, pageUrl } = commandLine('policy');
const { check, each, end } = engineRun('policy');
const show = (s) => JSON.stringify(s);
const byId = (id) => `document.getElementById(${show(id)})`;

// The policy as the file says it: its place, and its directives.
const html = readFileSync(pagePath, 'utf8');
const meta = html.match(/^<!DOCTYPE html>\n<html[^>]*>\n<head>\n<meta charset="utf-8">\n<meta http-equiv="Content-Security-Policy" content="([^"]*)">\n/);
check(meta !== null, 'the policy is in a <meta> right after the charset, before any script or style');
const directives = new Map((meta ? meta[1] : '').split(';').map((d) => d.trim().split(/\s+/))
  .filter((d) => d[0]).map(([name, ...values]) => [name, values]));
const hashed = (values) => values.length > 0 && values.every((v) => /^'sha256-[A-Za-z0-9+/]{43}='$/.test(v));
{
  const scriptSrc = directives.get('script-src') || [];
  const styleSrc = directives.get('style-src') || [];
  const problems = [];
  const want = { 'default-src': ["'none'"], 'base-uri': ["'none'"], 'form-action': ["'none'"],
    'img-src': ['data:', 'blob:'] };
  for (const [name, values] of Object.entries(want)) {
    if (show(directives.get(name)) !== show(values)) {
      problems.push(`${name} is ${show(directives.get(name))}, expected ${show(values)}`);
    }
  }
  if (!scriptSrc.includes("'wasm-unsafe-eval'")) problems.push("script-src lacks 'wasm-unsafe-eval'");
  if (!hashed(scriptSrc.filter((v) => v !== "'wasm-unsafe-eval'"))) {
    problems.push(`script-src holds more than hashes: ${scriptSrc.join(' ')}`);
  }
  if (!hashed(styleSrc)) problems.push(`style-src holds more than hashes: ${styleSrc.join(' ')}`);
  const others = [...directives.keys()].filter((k) => !['script-src', 'style-src',
    'style-src-attr', ...Object.keys(want)].includes(k));
  if (others.length) problems.push(`directives that widen or are not known here: ${others.join(', ')}`);
  // Style attributes (xterm.js's cells, the table's) are let in, and only they.
  if (directives.has('style-src-attr') &&
    show(directives.get('style-src-attr')) !== show(["'unsafe-inline'"])) {
    problems.push(`style-src-attr is ${show(directives.get('style-src-attr'))}`);
  }
  check(problems.length === 0, 'the policy lets in nothing from anywhere, and the page\'s own ' +
    'scripts and style elements by their hashes alone', problems.join('\n  '));
}

// The server that what the policy refuses would reach: every request it gets is kept.
const reached = [];
const server = createServer((req, res) => {
  reached.push(req.url);
  if (req.url.startsWith('/image')) {
    // A 1x1 PNG, which an image that got here would load.
    res.writeHead(200, { 'Content-Type': 'image/png' });
    res.end(Buffer.from('iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg==', 'base64'));
  } else {
    res.writeHead(200, { 'Content-Type': 'text/html', 'Access-Control-Allow-Origin': '*' });
    res.end('<!DOCTYPE html><title>elsewhere</title>');
  }
});
await new Promise((done) => server.listen(0, '127.0.0.1', done));
const elsewhere = `http://127.0.0.1:${server.address().port}`;
const targets = ['/fetch', '/image.png', '/beacon', '/frame'].map((p) => `${elsewhere}${p}`);

// A 1x1 GIF in a data: URL, which images may show: its onload would run, if handlers ran.
const kGif = 'data:image/gif;base64,R0lGODlhAQABAAAAACw=';

// Each attempt, what it is, and the directive that must refuse it (a prefix: the engines name
// script-src-elem, script-src-attr or script-src).
const attempts = [
  ['a fetch from elsewhere', 'connect-src', `fetch(${show(targets[0])}).then(
    () => ran.push('fetch'), () => {})`],
  ['an image from elsewhere', 'img-src', `(() => { const i = new Image();
    i.onload = () => ran.push('image'); i.src = ${show(targets[1])}; document.body.append(i); })()`],
  ['a beacon sent elsewhere', 'connect-src', `navigator.sendBeacon(${show(targets[2])}, 'x')`],
  ['a frame from elsewhere', 'frame-src', `(() => { const f = document.createElement('iframe');
    f.src = ${show(targets[3])}; document.body.append(f); })()`],
  ['an inline script', 'script-src', `(() => { const s = document.createElement('script');
    s.textContent = "nibunhouPolicy.ran.push('script')"; document.body.append(s); })()`],
  ['an inline handler (<img onload>)', 'script-src', `(() => { const d = document.createElement('div');
    d.innerHTML = '<img src="${kGif}" onload="nibunhouPolicy.ran.push(\\'img handler\\')">';
    document.body.append(d); })()`],
  ['an inline handler (<svg onload>)', 'script-src', `(() => { const d = document.createElement('div');
    d.innerHTML = '<svg onload="nibunhouPolicy.ran.push(\\'svg handler\\')"></svg>';
    document.body.append(d); d.firstChild.dispatchEvent(new Event('load')); })()`],
  ['a string made code (setTimeout)', 'script-src',
    "setTimeout(\"nibunhouPolicy.ran.push('timeout')\", 0)"],
];

// Listens for the policy's refusals from now on: window.nibunhouPolicy.violations, each
// [directive, blocked URI]; and keeps every element put into the document from now on that has
// an inline handler (an attribute on...): nibunhouPolicy.made, the start of each one's HTML.
const listen = `(() => {
  if (window.nibunhouPolicy) return true;
  window.nibunhouPolicy = { violations: [], ran: [], made: [] };
  document.addEventListener('securitypolicyviolation', (e) => nibunhouPolicy.violations.push(
    [e.effectiveDirective || e.violatedDirective, String(e.blockedURI)]));
  const handled = (e) => [...e.attributes].some((a) => /^on/i.test(a.name));
  new MutationObserver((records) => {
    for (const r of records) {
      for (const n of r.addedNodes) {
        if (n.nodeType !== 1) continue;
        for (const e of [n, ...n.querySelectorAll('*')]) {
          if (handled(e)) nibunhouPolicy.made.push(e.outerHTML.slice(0, 80));
        }
      }
    }
  }).observe(document, { childList: true, subtree: true });
  return true;
})()`;

// The style elements that do not apply: each one's first characters.
const refusedStyles = "[...document.querySelectorAll('style')].filter((s) => s.sheet === null)" +
  '.map((s) => s.textContent.slice(0, 60))';

// One session as web.engines plays it: the program's bytes and its exit status.
async function play(engine, c) {
  await engine.click('#terminal');
  await typeKeys(engine, c.keys);
  try {
    await engine.waitFor(`/^exit status/.test(${byId('status')}.textContent)`);
  } catch {
    // said below
  }
  const problems = [];
  const out = await engine.text('#transcript');
  if (out !== c.output) problems.push(`transcript ${show(out)}, expected ${show(c.output)}`);
  const status = await engine.text('#status');
  if (status !== `exit status ${c.status}`) {
    problems.push(`status ${show(status)}, expected ${show(`exit status ${c.status}`)}`);
  }
  return problems;
}
async function again(engine) {
  await engine.click('#again');
  await engine.waitFor(`${byId('transcript')}.textContent === ${show(text('left_prompt'))} && ` +
    `${byId('status')}.textContent === 'running'`);
}

// HTML as the ends: words without spaces, so that the program reads each whole (and echoes it).
const kImg = '<img/src/onerror=document.body.dataset.ran=1>';
const kSvg = '<svg/onload=document.body.dataset.ran=2>';
const notANumber = text('not_a_number');
const htmlCases = [
  { name: `HTML typed at the left prompt (${kImg})`, keys: [kImg, ENTER],
    output: dialogue(notANumber, kImg), status: 2, shown: kImg },
  { name: `HTML typed at the right prompt (${kSvg})`, keys: ['0', ENTER, kSvg, ENTER],
    output: dialogue(notANumber, kSvg), status: 2, shown: kSvg },
];
// What HTML made of the text would leave: its elements, its handlers, what they set.
const madeOfHtml = `[...document.querySelectorAll('[onerror], [onload], img:not([id]), svg:not([id]):not([class])')
  .values()].filter((e) => !e.closest('#plot, #search-figure')).map((e) => e.outerHTML.slice(0, 80))
  .concat(document.body.dataset.ran === undefined ? [] : ['ran ' + document.body.dataset.ran])`;

// The terminal's screen once it shows text (the terminal draws at its frames, which a loaded
// machine spaces out: read until it does, for up to five seconds).
function screenShowing(engine, text) {
  return readUntil(engine, screenRows, (screen) => screen.includes(text));
}

async function htmlShownAsText(engine, c) {
  const before = await engine.evaluate('(nibunhouPolicy.made = [], nibunhouPolicy.violations.length)');
  const problems = await play(engine, c);
  const want = blankless(c.shownScreen || '');
  const screen = await screenShowing(engine, c.shown);
  if (!screen.includes(c.shown)) problems.push(`the terminal does not show ${show(c.shown)}: ${show(blankless(screen))}`);
  if (want && blankless(screen) !== want) problems.push(`terminal ${show(blankless(screen))}`);
  const made = await engine.evaluate(`${madeOfHtml}.concat(nibunhouPolicy.made)`);
  if (made.length) problems.push(`made of the text: ${made.join(', ')}`);
  const refused = (await engine.evaluate('nibunhouPolicy.violations')).slice(before)
    .filter(([d]) => /^(script|img)-src/.test(d));
  if (refused.length) problems.push(`the policy refused what the text made: ${show(refused)}`);
  return problems;
}

await each({ width: 1280, height: 900, watch: '#transcript' }, async (name, engine) => {
  for (const t of targets) engine.pages.add(t);
  await engine.open(pageUrl);
  await engine.waitFor(`${byId('transcript')}.textContent === ${show(text('left_prompt'))}`);
  await engine.evaluate(listen);
  const refused = await engine.evaluate(refusedStyles);
  check(refused.length === 0, `${name}: every style element of the page applies`,
    `refused: ${refused.map(show).join(', ')}`);

  // What a script that got in would do, one attempt after the other.
  for (const [what, directive, code] of attempts) {
    const before = await engine.evaluate('nibunhouPolicy.violations.length');
    await engine.evaluate(`((ran) => { ${code}; return true; })(nibunhouPolicy.ran)`);
    let seen = [];
    try {
      await engine.waitFor(`nibunhouPolicy.violations.length > ${before}`, 3000);
    } catch {
      // none: said below
    }
    // What got through, given time to.
    await new Promise((done) => setTimeout(done, 300));
    seen = (await engine.evaluate('nibunhouPolicy.violations')).slice(before);
    const ran = await engine.evaluate('nibunhouPolicy.ran');
    const problems = [];
    if (!seen.some(([d]) => d.startsWith(directive))) {
      problems.push(`no refusal by ${directive}: ${show(seen)}`);
    }
    if (ran.length) problems.push(`it ran: ${ran.join(', ')}`);
    if (reached.length) problems.push(`the server was reached: ${reached.join(', ')}`);
    check(problems.length === 0, `${name}: ${what} is refused by the policy`, problems.join('\n  '));
  }
  await engine.evaluate(`(() => { document.querySelectorAll('body > div:not([id]), body > img, ' +
    'body > iframe').forEach((e) => e.remove()); nibunhouPolicy.violations = []; nibunhouPolicy.made = []; return true; })()`);

  // Every session, byte for byte, after all that; and the page meets no refusal of its own.
  let first = true;
  for (const c of cases) {
    try {
      if (!first) await again(engine);
      first = false;
      const problems = await play(engine, c);
      check(problems.length === 0, `${name}: ${c.name}, under the policy`, problems.join('\n  '));
    } catch (e) {
      check(false, `${name}: ${c.name}, under the policy`, e.message);
      await engine.open(pageUrl);
      await engine.evaluate(listen);
      first = true;
    }
  }
  for (const c of htmlCases) {
    try {
      await again(engine);
      const problems = await htmlShownAsText(engine, c);
      check(problems.length === 0, `${name}: ${c.name} is the program's input, shown as text; ` +
        'nothing made of it, nothing run', problems.join('\n  '));
    } catch (e) {
      check(false, `${name}: ${c.name}`, e.message);
      await engine.open(pageUrl);
      await engine.evaluate(listen);
    }
  }
  const own = await engine.evaluate('nibunhouPolicy.violations');
  check(own.length === 0, `${name}: the page's own runs meet no refusal of the policy`, show(own));

  // HTML as a link's ends: typed at the prompts as text (the left end is read first, and is the
  // word the closing prompt echoes).
  const link = `${pageUrl}?left=${encodeURIComponent(kImg)}&right=${encodeURIComponent(kSvg)}`;
  try {
    await engine.open(link);
    await engine.waitFor(`/^exit status/.test(${byId('status')}.textContent)`);
    const problems = [];
    const out = await engine.text('#transcript');
    const want = dialogue(notANumber, kImg);
    if (out !== want) problems.push(`transcript ${show(out)}, expected ${show(want)}`);
    const screen = await screenShowing(engine, kImg);
    if (!screen.includes(kImg)) problems.push(`the terminal does not show ${show(kImg)}: ${show(blankless(screen))}`);
    const made = await engine.evaluate(madeOfHtml);
    if (made.length) problems.push(`made of the text: ${made.join(', ')}`);
    check(problems.length === 0, `${name}: HTML as a link's ends is typed as text; nothing made ` +
      'of it, nothing run', problems.join('\n  '));
  } catch (e) {
    check(false, `${name}: HTML as a link's ends`, e.message);
  }
  check(reached.length === 0, `${name}: nothing reached the server elsewhere`, reached.join(', '));
});
server.close();
end();
