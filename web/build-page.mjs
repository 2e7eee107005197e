// Puts the browser page together: web/page/page.html with everything it needs inlined, so that it
// is one file that works from the disk or any static server with no network:
//   the program, emscripten's JavaScript and the .wasm, compressed by deflate (raw, at its best
//   level: the same bytes at every build) and written as base64;
//   gnuplot's SVG of the plot pipe's command, and the command itself for the caption;
//   the page's own script: web/page/main.mjs and the modules it imports (web/page/*.mjs, the
//   port's web/port/run.js, which makes each run of the program, and the terminal, xterm.js and
//   its fit addon as installed from the lockfile, node_modules/), bundled into one classic
//   script and minified by esbuild (pinned by the lockfile);
//   the terminal's CSS;
//   the page's icon, an SVG as a data: URL;
// and checks that the page's texts (web/page/texts.mjs) have both languages, and that
// page.html's own English is what they say where it has a key.
// The page that it writes holds no character that HTML forbids (the scripts' control characters
// as escapes), and its Content-Security-Policy, in a <meta>, lets in nothing from anywhere and
// no script or style element but its own, by their hashes (contentSecurityPolicy below).
// Its CSS goes in minified by esbuild.
// usage: node web/build-page.mjs PROGRAM.js PROGRAM.wasm PLOT.svg PLOT_COMMAND OUT.html
import { createHash } from 'node:crypto';
import { readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { deflateRawSync } from 'node:zlib';
import { build, transformSync } from 'esbuild';
import { fill, texts } from './page/texts.mjs';

const [programJs, programWasm, plotSvg, plotCommand, out] = process.argv.slice(2);
if (!out) {
  console.error('usage: node web/build-page.mjs PROGRAM.js PROGRAM.wasm PLOT.svg PLOT_COMMAND OUT.html');
  process.exit(2);
}
const here = dirname(fileURLToPath(import.meta.url));
const pageDir = join(here, 'page');
const require = createRequire(join(here, '..', 'package.json'));
const text = (path) => readFileSync(path, 'utf8');

// Inside a <script> element, "</script" would end it and "<!--" would change how it ends; in
// the JavaScript that may carry them (strings, regular expressions, comments) "<\/" and "<\!"
// mean the same.
function script(source) {
  return source.replace(/<\/(script)/gi, '<\\/$1').replace(/<!--/g, '<\\!--');
}

// The page's own script: main.mjs with what it imports, bundled by esbuild into one classic
// script (an immediately invoked function, which runs where it stands in the page, as the page
// is read, as a module would not), minified: without comments and with shorter local names.
// The paths it keeps (of the CommonJS files it wraps) are relative to the top of the tree, so
// that two clones make the same page. The texts are written as UTF-8, not as escapes.
async function own() {
  const result = await build({
    entryPoints: [join(pageDir, 'main.mjs')],
    absWorkingDir: join(here, '..'),
    bundle: true,
    format: 'iife',
    minify: true,
    charset: 'utf8',
    write: false,
    logLevel: 'silent',
  });
  if (result.outputFiles.length !== 1) throw new Error('esbuild made other than one script');
  return script(result.outputFiles[0].text.trim());
}

// Every <style> element's CSS minified by esbuild (its comments, white space and what it can
// write shorter), once xterm.js's is in.
function minifiedStyles(page) {
  return page.replace(/<style>([\s\S]*?)<\/style>/g, (_, css) =>
    `<style>\n${transformSync(css, { loader: 'css', minify: true, logLevel: 'silent' })
      .code.trim()}\n</style>`);
}

function html(s) {
  return s.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
}

// The code points that HTML forbids in a document: the controls other than its white space (tab,
// line feed, form feed, carriage return), and the noncharacters.
const kForbidden = '\u0000-\u0008\u000B\u000E-\u001F\u007F-\u009F\uFDD0-\uFDEF\uFFFE\uFFFF';
const forbiddenChar = new RegExp(`[${kForbidden}]|[\uD83F\uD87F\uD8BF\uD8FF\uD93F\uD97F\uD9BF` +
  `\uD9FF\uDA3F\uDA7F\uDABF\uDAFF\uDB3F\uDB7F\uDBBF\uDBFF][\uDFFE\uDFFF]`, 'u');

// A script's forbidden characters written as escapes (\x1b for U+001B, \ufdd0 for U+FDD0). In
// JavaScript they can only stand in a string, a template, a regular expression or a comment,
// where the escape means the same character (a comment's text means nothing); a character already
// escaped by a backslash (\ and U+001B, the character itself) loses that backslash. (The raw text
// of a tagged template would differ; xterm.js and the page's own scripts write none around such a
// character.)
function escapedControls(source) {
  return source.replace(new RegExp(`(\\\\*)([${kForbidden}])`, 'g'), (_, slashes, c) => {
    const code = c.charCodeAt(0);
    const escape = code <= 0xff ? `\\x${code.toString(16).padStart(2, '0')}`
      : `\\u${code.toString(16).padStart(4, '0')}`;
    return slashes.slice(0, slashes.length - (slashes.length % 2)) + escape;
  });
}

// The page with its scripts' forbidden characters as escapes (escapedControls); it fails where any
// remain elsewhere (the text, the styles, gnuplot's picture).
function withoutForbidden(html) {
  const escaped = html.replace(/(<script\b[^>]*>)([\s\S]*?)(<\/script>)/g,
    (_, open, body, close) => open + escapedControls(body) + close);
  const left = escaped.match(forbiddenChar);
  if (left) {
    const at = escaped.indexOf(left[0]);
    throw new Error(`the page holds U+${left[0].codePointAt(0).toString(16).toUpperCase()} ` +
      `outside its scripts, near ${JSON.stringify(escaped.slice(Math.max(0, at - 40), at + 40))}`);
  }
  return escaped;
}

// The page's promise that it makes no requests, kept by the browser: a Content-Security-Policy in
// a <meta> at the head's start (before any script or style), which
//   fetches, frames, sends and connects to nothing (default-src 'none', form-action 'none',
//   base-uri 'none');
//   runs the page's own scripts alone, each by the SHA-256 of its text, and no inline handler or
//   javascript: URL; compiles the program's WebAssembly ('wasm-unsafe-eval'), and nothing else from
//   a string (no eval);
//   applies the page's own <style> elements alone, by their hashes (the style sheets that scripts
//   write go through web/page/sheets.mjs), and style attributes, which xterm.js and the table set
//   on their cells (a style can fetch nothing here, as nothing may be fetched);
//   shows images from data: and blob: URLs alone (the icon, the pictures' saves).
// A script element with a type that is no JavaScript (the program's base64) is data, never run.
// The hashes are of each element's text as the browser reads it (its line ends as line feeds).
function contentSecurityPolicy(html) {
  const hash = (text) => `'sha256-${createHash('sha256')
    .update(text.replace(/\r\n?/g, '\n'), 'utf8').digest('base64')}'`;
  const scripts = [...html.matchAll(/<script\b([^>]*)>([\s\S]*?)<\/script>/g)]
    .filter((m) => !/\stype=/.test(m[1]) || /\stype="(text\/javascript|module)"/.test(m[1]))
    .map((m) => hash(m[2]));
  const styles = [...html.matchAll(/<style\b[^>]*>([\s\S]*?)<\/style>/g)].map((m) => hash(m[1]));
  if (scripts.length === 0 || styles.length === 0) throw new Error('no script or no style found');
  const unique = (list) => [...new Set(list)].join(' ');
  const policy = ["default-src 'none'", `script-src ${unique(scripts)} 'wasm-unsafe-eval'`,
    `style-src ${unique(styles)}`, "style-src-attr 'unsafe-inline'", 'img-src data: blob:',
    "base-uri 'none'", "form-action 'none'"].join('; ');
  const charset = '<meta charset="utf-8">\n';
  if (html.split(charset).length !== 2 || html.indexOf(charset) > html.search(/<(script|style)\b/)) {
    throw new Error('page.html must begin its head with <meta charset="utf-8"> once');
  }
  return html.replace(charset,
    `${charset}<meta http-equiv="Content-Security-Policy" content="${policy}">\n`);
}

// xterm.js's style sheet with its decorations of a line above and a styled line below
// ("text-decoration: overline double underline") as the shorthand of the two lines and the style's
// own property, which mean the same: the HTML checker's CSS reads the three in one as invalid.
function decorationsInLonghand(css) {
  return css.replace(/text-decoration:\s*overline\s+(double|wavy|dotted|dashed)\s+underline\s*;/g,
    'text-decoration: overline underline; text-decoration-style: $1;');
}

// gnuplot's document as it wrote it, from its root element on (an HTML page takes no XML
// declaration).
const svg = text(plotSvg);
const root = svg.indexOf('<svg');
if (root < 0 || !svg.includes('Produced by GNUPLOT')) {
  throw new Error(`${plotSvg} is not gnuplot's SVG`);
}

const command = readFileSync(plotCommand);
if (command.length !== 46 || command[45] !== 0x0a) {
  throw new Error(`the plot command is ${command.length} bytes, not 46 ending in a newline`);
}

// The page's icon: the interval's two ends and its midpoint, in the page's blue. Given in the page,
// so that no browser asks the server for /favicon.ico.
const icon = 'data:image/svg+xml,' + encodeURIComponent('<svg xmlns="http://www.w3.org/2000/svg" ' +
  'viewBox="0 0 16 16"><rect width="16" height="16" rx="3" fill="#1a66d6"/>' +
  '<path d="M3 3v10M13 3v10M8 6v4M3 8h10" stroke="#fff" stroke-width="2"/></svg>');

const parts = {
  XTERM_CSS: decorationsInLonghand(text(require.resolve('@xterm/xterm/css/xterm.css'))),
  PROGRAM_JS: script(text(programJs)),
  PROGRAM_WASM: deflateRawSync(readFileSync(programWasm), { level: 9 }).toString('base64')
    .replace(/.{1,100}/g, '$&\n').trim(),
  PLOT_SVG: svg.slice(root).trim(),
  PLOT_COMMAND: html(command.toString('latin1').trim()),
  PAGE_JS: await own(),
  ICON: icon,
};

let page = text(join(pageDir, 'page.html'));

// The dictionary has a text for every key in both languages, and page.html's own English, which
// shows until the script has run (and without it), is the dictionary's.
const { en, ja } = texts;
for (const [a, b, name] of [[en, ja, 'Japanese'], [ja, en, 'English']]) {
  // (A singular, KEY.one, only where the language has one.)
  const lacking = Object.keys(a).filter((k) => !(k in b) && !k.endsWith('.one'));
  if (lacking.length) throw new Error(`web/page/texts.mjs: no ${name} text for ${lacking.join(', ')}`);
}
const spaced = (s) => s.replace(/\s+/g, ' ').trim();
const keyed = [
  ...[...page.matchAll(/<([a-z0-9]+)\b[^>]*\sdata-i18n="([^"]+)"[^>]*>([\s\S]*?)<\/\1>/g)]
    .map((m) => [m[2], m[3], true]),
  ...[...page.matchAll(/\sdata-i18n-([a-z-]+)="([^"]+)"[^>]*?\s\1="([^"]*)"/g)]
    .map((m) => [m[2], m[3], false]),
];
for (const [key, said, html] of keyed) {
  const want = fill('en', key, null, html);
  if (spaced(said) !== spaced(want)) {
    throw new Error(`web/page/page.html says ${JSON.stringify(spaced(said))} for ${key}, and ` +
      `web/page/texts.mjs ${JSON.stringify(want)}`);
  }
}
if (!keyed.some((k) => k[2]) || !keyed.some((k) => !k[2])) {
  throw new Error('web/page/page.html: no keyed content or no keyed attribute found');
}
for (const [name, value] of Object.entries(parts)) {
  const marker = `@@${name}@@`;
  if (page.split(marker).length !== 2) throw new Error(`page.html must hold ${marker} once`);
  page = page.split(marker).join(value);
}
// Source maps would be requests for files that are not there.
page = page.replace(/^\/\/# sourceMappingURL=.*$/gm, '');
page = contentSecurityPolicy(withoutForbidden(minifiedStyles(page)));
writeFileSync(out, page);
console.log(`web: wrote ${out}, ${Buffer.byteLength(page)} bytes`);

