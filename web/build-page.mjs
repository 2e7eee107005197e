// Puts the browser page together: web/page/page.html with everything it needs inlined, so that it
// is one file that works from the disk or any static server with no network:
//   the terminal, xterm.js and its fit addon as installed from the lockfile (node_modules/);
//   the program, emscripten's JavaScript and the .wasm as base64;
//   gnuplot's SVG of the plot pipe's command, and the command itself for the caption;
//   the port's web/port/run.js, which makes each run of the program;
//   the page's own scripts (web/page/): terminal.js, which carries the bytes between the program
//   and the terminal, search.js, which lays out the halvings it made, plot.js, which draws them,
//   and i18n.js, the page's own texts in English and Japanese, whose English must be what
//   page.html says where it has a key.
// The page's own scripts go in minified (terser), its CSS without comments or indentation.
// usage: node web/build-page.mjs PROGRAM.js PROGRAM.wasm PLOT.svg PLOT_COMMAND OUT.html
import { readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';
import { runInNewContext } from 'node:vm';
import { fileURLToPath } from 'node:url';
import { minify } from 'terser';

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

// The page's own scripts minified by terser (pinned by the lockfile), which parses each and
// writes it again without its comments and with shorter local names: the same program in fewer
// bytes. The names the scripts share (nibunhouTexts, nibunhouSearch, ...) are their top-level
// ones, which terser keeps.
async function own(path) {
  const result = await minify(text(path), { compress: true, mangle: true,
    format: { comments: false } });
  return script(result.code);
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
  XTERM_JS: script(text(require.resolve('@xterm/xterm/lib/xterm.js'))),
  FIT_JS: script(text(require.resolve('@xterm/addon-fit/lib/addon-fit.js'))),
  PROGRAM_JS: script(text(programJs)),
  PROGRAM_WASM: readFileSync(programWasm).toString('base64').replace(/.{1,100}/g, '$&\n').trim(),
  PLOT_SVG: svg.slice(root).trim(),
  PLOT_COMMAND: html(command.toString('latin1').trim()),
  RUN_JS: await own(join(here, 'port', 'run.js')),
  PLOT_JS: await own(join(pageDir, 'plot.js')),
  SEARCH_JS: await own(join(pageDir, 'search.js')),
  TERMINAL_JS: await own(join(pageDir, 'terminal.js')),
  I18N_JS: await own(join(pageDir, 'i18n.js')),
};

let page = uncommented(text(join(pageDir, 'page.html')));

// The dictionary has a text for every key in both languages, and page.html's own English, which
// shows until the script has run (and without it), is the dictionary's.
const dictionary = runInNewContext(`${parts.I18N_JS}\n;nibunhouTexts`, {});
const { en, ja } = dictionary.texts;
for (const [a, b, name] of [[en, ja, 'Japanese'], [ja, en, 'English']]) {
  // (A singular, KEY.one, only where the language has one.)
  const lacking = Object.keys(a).filter((k) => !(k in b) && !k.endsWith('.one'));
  if (lacking.length) throw new Error(`web/page/i18n.js: no ${name} text for ${lacking.join(', ')}`);
}
const spaced = (s) => s.replace(/\s+/g, ' ').trim();
const keyed = [
  ...[...page.matchAll(/<([a-z0-9]+)\b[^>]*\sdata-i18n="([^"]+)"[^>]*>([\s\S]*?)<\/\1>/g)]
    .map((m) => [m[2], m[3], true]),
  ...[...page.matchAll(/\sdata-i18n-([a-z-]+)="([^"]+)"[^>]*?\s\1="([^"]*)"/g)]
    .map((m) => [m[2], m[3], false]),
];
for (const [key, said, html] of keyed) {
  const want = dictionary.fill('en', key, null, html);
  if (spaced(said) !== spaced(want)) {
    throw new Error(`web/page/page.html says ${JSON.stringify(spaced(said))} for ${key}, and ` +
      `web/page/i18n.js ${JSON.stringify(want)}`);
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
