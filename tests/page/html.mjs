// web.html: the page as the Nu HTML Checker reads it (vnu.jar, from npm's vnu-jar, pinned by
// package-lock.json, run on Debian's Java): no error, its HTML and its CSS, and no warning but the
// one kind explained here:
//   "Inline script/style violates Content Security Policy (meta tag)": the checker does not read
//   a policy's hashes, and says so of every inline script and style element of a page whose
//   policy has no 'unsafe-inline'. Each such warning is checked here against the page: its
//   element is a style element, a script, or the program's base64 (a script element of a type
//   that is no JavaScript, which the checker takes for a script and the browser never runs), and
//   the policy holds the SHA-256 of every script and style element's text. (web.policy sees them
//   all run and apply in the three engines.)
// The checker's information messages (not errors or warnings) are shown, and fail nothing.
// Where Java or the checker is not there, it is skipped (a line "skipped: ..."), never passed; with
// CI=true that is a failure.
// usage: node tests/page/html.mjs PAGE.html [OUT_DIR]
//   (NIBUNHOU_JAVA names Java; otherwise java on PATH)
import { createHash } from 'node:crypto';
import { spawnSync } from 'node:child_process';
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { locate } from './browsers.mjs';
import { checks, commandLine } from './harness.mjs';

const { pagePath, outDir } = commandLine('html');
const { check, end } = checks('html');

function skip(why) {
  if (process.env.CI === 'true') {
    check(false, 'the Nu HTML Checker runs (with CI=true it must)', why);
    end();
  }
  console.log(`skipped: ${why}`);
  process.exit(0);
}

const java = locate('NIBUNHOU_JAVA', 'java');
if (!java) skip('Java is not installed (Debian package default-jre-headless)');
let jar;
try {
  // (the package's module is the jar's path)
  jar = String(createRequire(new URL('../../package.json', import.meta.url))('vnu-jar'));
  if (!existsSync(jar)) throw new Error(jar);
} catch {
  skip("the Nu HTML Checker is not installed (npm's vnu-jar: tools/npm-ci)");
}

const run = spawnSync(java, ['-jar', jar, '--format', 'json', '--exit-zero-always', pagePath],
  { encoding: 'utf8', maxBuffer: 64 * 1024 * 1024 });
let messages;
try {
  // (the checker writes its report on standard error)
  messages = JSON.parse(run.stderr || run.stdout).messages;
} catch {
  check(false, 'the Nu HTML Checker reports on the page',
    `status ${run.status}: ${(run.stderr || run.stdout || String(run.error)).slice(0, 2000)}`);
  end();
}
writeFileSync(join(outDir, 'html-checker.json'), JSON.stringify(messages, null, 1));
const version = spawnSync(java, ['-jar', jar, '--version'], { encoding: 'utf8' }).stdout.trim();
console.log(`# the Nu HTML Checker ${version}, ${spawnSync(java, ['-version'], { encoding: 'utf8' })
  .stderr.split('\n')[0]}`);

const page = readFileSync(pagePath, 'utf8');
const lines = page.split('\n');
const said = (m) => `line ${m.lastLine}${m.firstColumn ? `:${m.firstColumn}` : ''}: ${m.message}` +
  (m.extract ? ` (${JSON.stringify(m.extract.slice(0, 80))})` : '');

const errors = messages.filter((m) => m.type === 'error' || m.type === 'non-document-error');
check(errors.length === 0, 'the checker finds no error in the page',
  `${errors.length} errors:\n  ${errors.slice(0, 20).map(said).join('\n  ')}`);

// The policy's hashes, and the element that each of the checker's warnings of it is about: the
// start tag that ends where the warning points (its last line and column).
const policy = (page.match(/<meta http-equiv="Content-Security-Policy" content="([^"]*)">/) || [])[1] || '';
const hashes = new Set(policy.match(/'sha256-[^']+'/g) || []);
const hashOf = (text) => `'sha256-${createHash('sha256').update(text, 'utf8').digest('base64')}'`;
function elementAt(m) {
  const line = lines[m.lastLine - 1] || '';
  const before = line.slice(0, m.lastColumn);
  const tag = before.match(/<(script|style)\b([^>]*)>$/);
  return tag ? { name: tag[1], attributes: tag[2] } : null;
}
const kPolicyWarning = /^Inline (script|style) violates Content Security Policy \(meta tag\)/;
const warnings = messages.filter((m) => m.type === 'info' && m.subType === 'warning');
const unexplained = [];
let policyWarnings = 0;
for (const m of warnings) {
  const what = m.message.match(kPolicyWarning);
  const element = what && elementAt(m);
  const data = element && /\stype="application\/octet-stream"/.test(element.attributes);
  if (!element || (element.name !== what[1]) ||
    (element.name === 'script' && /\stype=/.test(element.attributes) && !data)) {
    unexplained.push(said(m));
    continue;
  }
  policyWarnings++;
}
check(unexplained.length === 0, "the checker's warnings are each of an inline script or style " +
  'element that the policy lets in by its hash (explained above)',
  `${unexplained.length} others:\n  ${unexplained.slice(0, 20).join('\n  ')}`);

// Every script and style element's text has its hash in the policy (the browser's own reading
// of the text: line ends as line feeds), and the program's base64 is no script.
const elements = [...page.matchAll(/<(script|style)\b([^>]*)>([\s\S]*?)<\/\1>/g)];
const runs = elements.filter((e) => e[1] === 'style' || !/\stype=/.test(e[2]));
const own = new Set(runs.map((e) => hashOf(e[3].replace(/\r\n?/g, '\n'))));
const unhashed = runs.filter((e) => !hashes.has(hashOf(e[3].replace(/\r\n?/g, '\n'))))
  .map((e) => `<${e[1]}${e[2]}> ${JSON.stringify(e[3].slice(0, 60))}`);
const stray = [...hashes].filter((h) => !own.has(h));
check(runs.length > 0 && unhashed.length === 0 && stray.length === 0,
  `the policy holds the hash of each of the page's ${runs.length} script and style elements, ` +
  'and no other', `not in the policy: ${unhashed.join(', ')}; in it, of no element: ${stray.join(' ')}`);
const data = elements.filter((e) => e[1] === 'script' && /\stype=/.test(e[2]));
check(data.every((e) => /\stype="application\/octet-stream"/.test(e[2])),
  'the one script element with a type is the program as data (application/octet-stream)',
  data.map((e) => `<script${e[2]}>`).join(', '));
check(policyWarnings === elements.length,
  `each of the page's ${elements.length} script and style elements has its one warning of the policy`,
  `${policyWarnings} such warnings`);

for (const m of messages.filter((x) => x.type === 'info' && x.subType !== 'warning')) {
  console.log(`# information: ${said(m)}`);
}
console.log(`# ${errors.length} errors, ${warnings.length} warnings ` +
  `(${policyWarnings} of the policy, explained)`);
end();
