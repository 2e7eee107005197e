// Puts the browser page together: web/page.html with everything it needs inlined, so that it is
// one file that works from the disk or any static server with no network:
//   the terminal, xterm.js and its fit addon as installed from the lockfile (web/node_modules);
//   the program, emscripten's JavaScript and the .wasm as base64;
//   gnuplot's SVG of the plot pipe's command, and the command itself for the caption;
//   web/run.js, which makes each run of the program, web/terminal.js, which carries the bytes
//   between it and the terminal, and web/search.js, which lays out the halvings it made.
// usage: node web/page.mjs PROGRAM.js PROGRAM.wasm PLOT.svg PLOT_COMMAND OUT.html
import { readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const [programJs, programWasm, plotSvg, plotCommand, out] = process.argv.slice(2);
if (!out) {
  console.error('usage: node web/page.mjs PROGRAM.js PROGRAM.wasm PLOT.svg PLOT_COMMAND OUT.html');
  process.exit(2);
}
const here = dirname(fileURLToPath(import.meta.url));
const require = createRequire(join(here, 'package.json'));
const text = (path) => readFileSync(path, 'utf8');

// Inside a <script> element, "</script" would end it and "<!--" would change how it ends; in
// the JavaScript that may carry them (strings, regular expressions, comments) "<\/" and "<\!"
// mean the same.
function script(source) {
  return source.replace(/<\/(script)/gi, '<\\/$1').replace(/<!--/g, '<\\!--');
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
  RUN_JS: script(text(join(here, 'run.js'))),
  SEARCH_JS: script(text(join(here, 'search.js'))),
  TERMINAL_JS: script(text(join(here, 'terminal.js'))),
};

let page = text(join(here, 'page.html'));
for (const [name, value] of Object.entries(parts)) {
  const marker = `@@${name}@@`;
  if (page.split(marker).length !== 2) throw new Error(`page.html must hold ${marker} once`);
  page = page.split(marker).join(value);
}
// Source maps would be requests for files that are not there.
page = page.replace(/^\/\/# sourceMappingURL=.*$/gm, '');
writeFileSync(out, page);
console.log(`web: wrote ${out}, ${Buffer.byteLength(page)} bytes`);
