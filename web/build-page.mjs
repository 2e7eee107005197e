// Puts the browser page together: web/page/page.html with everything it needs inlined, so that it
// is one file that works from the disk or any static server with no network:
//   the program, emscripten's JavaScript and the .wasm as base64;
//   gnuplot's SVG of the plot pipe's command, and the command itself for the caption;
//   the page's own script: web/page/main.mjs and the modules it imports (web/page/*.mjs, the
//   port's web/port/run.js, which makes each run of the program, and the terminal, xterm.js and
//   its fit addon as installed from the lockfile, node_modules/), bundled into one classic
//   script and minified by esbuild (pinned by the lockfile);
//   the terminal's CSS;
// and checks that the page's texts (web/page/texts.mjs) have both languages, and that
// page.html's own English is what they say where it has a key.
// Its CSS goes in without comments or indentation.
// usage: node web/build-page.mjs PROGRAM.js PROGRAM.wasm PLOT.svg PLOT_COMMAND OUT.html
import { readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { build } from 'esbuild';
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

// The control characters that a minifier writes as they are in a script's strings (the
// terminal's escape sequences, the line discipline's keys), written as escapes: an HTML document
// may not hold them. In a minified script they stand in strings and regular expressions alone,
// where \xHH means the same character.
function escaped(source) {
  return source.replace(/[\x00-\x08\x0b\x0c\x0e-\x1f\x7f-\x9f]/g,
    (c) => '\\x' + c.charCodeAt(0).toString(16).padStart(2, '0'));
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
  return script(escaped(result.outputFiles[0].text.trim()));
}

// The CSS of page.html's own <style> elements without its /* */ comments and indentation (a comment holds no
// "*/", and none of page.html's CSS strings holds "/*").
function uncommented(page) {
  return page.replace(/<style>[\s\S]*?<\/style>/g, (css) => css.replace(/\/\*[\s\S]*?\*\//g, '')
    .replace(/^[ \t]*\r?\n/gm, '').replace(/^[ \t]+/gm, ''));
}

function html(s) {
  return s.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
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

const parts = {
  XTERM_CSS: text(require.resolve('@xterm/xterm/css/xterm.css')),
  PROGRAM_JS: script(text(programJs)),
  PROGRAM_WASM: readFileSync(programWasm).toString('base64').replace(/.{1,100}/g, '$&\n').trim(),
  PLOT_SVG: svg.slice(root).trim(),
  PLOT_COMMAND: html(command.toString('latin1').trim()),
  PAGE_JS: await own(),
};

let page = uncommented(text(join(pageDir, 'page.html')));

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
writeFileSync(out, page);
console.log(`web: wrote ${out}, ${Buffer.byteLength(page)} bytes`);
