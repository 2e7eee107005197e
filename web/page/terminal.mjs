// The terminal (xterm.js and its fit addon, from the lockfile): made at the size that fits its
// box, its font as large as the box leaves room for, its lines wrapped where the box is narrower
// than the program's longest, and the typing on it, from a keyboard or,
// on a touch screen or with the screen-reader switch, from the page's own line field
// (#line-field). The keys go to the line discipline of runs.mjs; what the program writes comes
// back through write().
import { Terminal } from '@xterm/xterm';
import { FitAddon } from '@xterm/addon-fit';
import { L } from './i18n.mjs';
import { edit } from './line.mjs';
import { printFrom, sessionChanged } from './print.mjs';

// The system's monospace font, the same in every engine: xterm.js's own choice, Courier, is
// Nimbus Mono PS on Linux, whose "ff" ligature WebKit measures as one cell for two letters.
// Liberation Mono first, where it is (Linux): each family before the one there is costs
// WebKitGTK a search of the system's fonts, and the others are those of macOS and Windows.
const kFont = '"Liberation Mono", ui-monospace, Menlo, Consolas, "DejaVu Sans Mono", monospace';
const kLargest = 15;   // px, the font's size where there is room
const kPresented = 28; // px, the same in presentation mode
const kSmallest = 12;  // px, the smallest it is made (a phone's)
// The program's longest line, its closing prompt, is 51 characters: the font shrinks, down to
// kSmallest, for as many columns, so that no line of the program is broken in the middle of a
// word. Where even that is too large (a phone's width), the terminal has the columns that its
// box holds, and a line longer than that wraps onto the next row, as on any terminal of that
// width: nothing is cut, and nothing needs scrolling sideways.
const kColumns = 51;
// Reverse wraparound (DECSET 45): Backspace at the start of a row that a wrapped line continues
// goes back to the end of the row before, so that the line discipline's rubbing out (runs.mjs,
// line.mjs) works across a wrap, and a character written in the last column is rubbed out there.
const kReverseWrap = '\x1b[?45h';

// The terminal in #terminal, with the switch #reader; keys(data) is given what is typed, and
// presenting() says whether the page is in presentation mode. Returns
//   { term, write(data), afterDrawn(fn), reset(), focusTyping(), clearField(), fit() }.
export function openTerminal({ keys, presenting }) {
  const container = document.getElementById('terminal');
  const reader = document.getElementById('reader');
  // The font's advance per pixel of its size, as xterm.js measures it (on a canvas).
  const measuring = document.createElement('canvas').getContext('2d');
  measuring.font = '100px ' + kFont;
  const advance = measuring.measureText('W').width / 100 || 0.6;
  // The cell's width in pixels that fitTerminal (below) tries first for the terminal's width,
  // and the font's size for a cell of px pixels.
  function firstPx(width) {
    const most = Math.max(1, Math.floor((presenting() ? kPresented : kLargest) * advance + 1e-6));
    const least = Math.min(most, Math.ceil(kSmallest * advance - 1e-6));
    return { px: Math.min(most, Math.max(least, Math.floor(width / kColumns) || most)), least };
  }
  // (A hair over the cell: an engine that lays text out in steps of 1/64 pixel, as Chromium
  // does, rounds the advance down, and xterm.js measures its cell so.)
  const sizeOf = (px) => (px + 0.004) / advance;
  // The whole columns of cell pixels in a width (a hair's rounding error taken as a whole one).
  const columnsIn = (width, cell) => Math.floor(width / cell + 1e-6) || 0;
  // The terminal made at the size that fitTerminal tries first, and with the columns and rows
  // that it then gives, so that it is not measured and drawn at one size and then again at
  // another before the first prompt. The rows are the fit addon's: the box's height over the
  // cell's, which xterm.js takes from the same canvas measure, its font's height rounded up to
  // device pixels. (Where this guess is wrong, fitTerminal resizes it, as it does any terminal.)
  const made = (() => {
    const box = getComputedStyle(container);
    const width = parseFloat(box.width);
    const px = firstPx(width).px;
    const size = sizeOf(px);
    measuring.font = size + 'px ' + kFont;
    const metrics = measuring.measureText('W');
    const ratio = window.devicePixelRatio || 1;
    const cell = Math.ceil((metrics.fontBoundingBoxAscent + metrics.fontBoundingBoxDescent) *
      ratio) / ratio;
    return { fontSize: size, cols: Math.max(1, columnsIn(width, px)),
      rows: Math.max(1, Math.floor(parseInt(box.height, 10) / cell) || 16) };
  })();
  const term = new Terminal({
    convertEol: true,  // the program writes \n; a terminal's output processing starts a line
    cursorBlink: false,
    fontFamily: kFont,
    fontSize: made.fontSize,
    letterSpacing: 0,
    cols: made.cols,
    rows: made.rows,
    scrollback: 1000,
  });
  const fit = new FitAddon();
  term.loadAddon(fit);
  term.open(container);
  term.write(kReverseWrap);
  printFrom(term);
  // xterm.js names its textarea in English: in the page's language.
  L.set(term.textarea, 'terminal.input', null, 'aria-label');
  // The font as large as it can be, up to 15 px (28 in presentation mode), with kColumns columns
  // in the terminal's width, and the terminal fitted to its box; where even 12 px is too large,
  // the terminal has fewer columns, as many as fit, and its lines wrap. Its size is one whose
  // cell is a whole number of pixels: at others an engine lays a row's characters out at its own
  // rounding of their advance, and they drift from the cells xterm.js gives them.
  function fitTerminal() {
    const width = parseFloat(getComputedStyle(container).width);
    let { px, least } = firstPx(width);
    // The columns of the whole width, at the cell's width as drawn (an engine may round a small
    // font's advance up to a whole pixel: then a pixel smaller), as the fit addon would leave
    // room for a scroll bar, which is hidden (page.html).
    let cols;
    for (;;) {
      const size = sizeOf(px);
      if (term.options.fontSize !== size) term.options.fontSize = size;
      const cell = container.querySelector('.xterm-screen').getBoundingClientRect().width /
        term.cols;
      cols = columnsIn(width, cell);
      if (cols >= kColumns || px <= least) break;
      px -= 1;
    }
    cols = Math.max(1, cols);
    // The rows as the fit addon makes them.
    const fitted = fit.proposeDimensions();
    if (!fitted) return;
    if (cols !== term.cols || fitted.rows !== term.rows) term.resize(cols, fitted.rows);
    // Scrolled sideways, the box has a scroll bar along its foot, where scroll bars take room:
    // the rows above it.
    const foot = container.offsetHeight - container.clientHeight;
    if (foot > 0) {
      const row = container.querySelector('.xterm-screen').getBoundingClientRect().height /
        term.rows;
      const rows = Math.max(1, fitted.rows - Math.ceil(foot / row));
      if (rows !== term.rows) term.resize(cols, rows);
    }
  }
  fitTerminal();
  window.addEventListener('resize', fitTerminal);
  container.addEventListener('click', () => focusTyping());
  // Tab moves the keyboard on to the next control, as everywhere else on the page.
  term.attachCustomKeyEventHandler((e) => e.key !== 'Tab');
  term.onData(keys);

  // Phones and tablets. Their on-screen keyboards deliver text in many ways: insertText,
  // composition, keydowns of keyCode 229 whose text comes in the same task or a later one, and an
  // Enter as a keydown 13 or as insertLineBreak or insertParagraph alone; xterm.js's hidden
  // textarea misses some of them, and more in its screen reader mode. Where the main pointer is a
  // finger, the typing goes instead to a field of the page's own (#line-field, a textarea over
  // the terminal that is not seen), as web REPLs do. Its value is the line being typed: whatever
  // changed it, the line discipline gets the change (what was rubbed out as Backspaces, what is
  // new as typed, each line break as Enter), so nothing is lost and nothing comes twice. The
  // terminal still shows everything, and a tap on it gives the field the keyboard. With the
  // screen-reader switch on, the typing goes to the field on every screen: in its screen reader
  // mode, xterm.js's textarea drops text that comes as input alone (insertText with no key),
  // as dictation and some input methods deliver it.
  const field = document.getElementById('line-field');
  const touch = window.matchMedia('(pointer: coarse)');
  const fieldWanted = () => touch.matches || reader.checked;
  let fieldLine = '';  // the part of the field's value that the line discipline has been given

  // The field's value as it is now: every line in it but the last is sent, and the last stays.
  function fromField() {
    const lines = field.value.split(/\r\n|\r|\n/).map((l) =>
      l.replace(/[\x00-\x08\x0b-\x1f\x7f]/g, ''));  // control characters are not text
    let data = edit(fieldLine, lines[0]);
    for (let i = 1; i < lines.length; i++) data += '\r' + lines[i];
    fieldLine = lines[lines.length - 1];
    if (lines.length > 1) field.value = fieldLine;
    if (data !== '') keys(data);
  }
  // Enter, or Ctrl-D: the field's line is ended (with key '\r' or '\x04').
  function endField(key) {
    fromField();
    field.value = '';
    fieldLine = '';
    keys(key);
  }
  field.addEventListener('keydown', (e) => {
    if (e.isComposing || e.keyCode === 229) return;  // the keyboard's own: its text comes as input
    if (e.key === 'Enter' || e.keyCode === 13) {
      e.preventDefault();
      endField('\r');
    } else if (e.ctrlKey && !e.altKey && !e.metaKey && (e.key === 'd' || e.key === 'u')) {
      e.preventDefault();
      if (e.key === 'd') {
        endField('\x04');
      } else {
        field.value = '';
        fromField();
      }
    } else if (e.shiftKey && !e.ctrlKey && !e.altKey && !e.metaKey &&
               (e.key === 'PageUp' || e.key === 'PageDown')) {
      // The terminal's scrolling back, as from its own textarea.
      e.preventDefault();
      term.scrollPages(e.key === 'PageUp' ? -1 : 1);
    }
  });
  // An Enter that comes as an input of its own. Where the keyboard lets it be cancelled it is
  // the end of the line here; where not, its line break comes in the value.
  field.addEventListener('beforeinput', (e) => {
    if (e.inputType !== 'insertLineBreak' && e.inputType !== 'insertParagraph') return;
    e.preventDefault();
    if (e.defaultPrevented) endField('\r');
  });
  // Whatever else changed the value: fromField only gives what is new, however often it is called.
  field.addEventListener('input', fromField);
  field.addEventListener('compositionend', fromField);
  field.addEventListener('keyup', fromField);
  // xterm.js draws its cursor hollow while its own textarea is not focused.
  field.addEventListener('focus', () => { term.options.cursorInactiveStyle = 'block'; });
  field.addEventListener('blur', () => { term.options.cursorInactiveStyle = 'outline'; });
  // Where the typing goes: the field or xterm.js's textarea, never both. xterm.js focuses its
  // textarea on a tap, so that focus is handed on.
  term.textarea.addEventListener('focus', () => { if (fieldWanted()) field.focus(); });
  function useField() {
    const wanted = fieldWanted();
    field.hidden = !wanted;
    term.textarea.tabIndex = wanted ? -1 : 0;
    if (!wanted && document.activeElement === field) term.focus();
  }
  function focusTyping() {
    if (!fieldWanted()) {
      term.focus();
      return;
    }
    // Focused again, so that the keyboard comes up on a tap when the field had the focus.
    if (document.activeElement === field) field.blur();
    field.focus({ preventScroll: true });
  }
  if (touch.addEventListener) touch.addEventListener('change', useField);
  useField();

  // xterm.js's own mode for screen readers, which reads out what the program writes (off by
  // default); the typing then goes to the line field (above). Its live region of its own would
  // say the output a second time: the page's log (runs.mjs) says it.
  reader.addEventListener('change', () => {
    term.options.screenReaderMode = reader.checked;
    const own = container.querySelector('.live-region');
    if (own) own.setAttribute('aria-live', 'off');
    useField();
  });

  return {
    term,
    write: (data) => term.write(data, sessionChanged),
    // fn called once xterm.js has drawn all it has been written (it draws nothing while the
    // terminal is out of view: then, after a second).
    afterDrawn(fn) {
      term.write('', () => {
        let timer = null;
        const drawn = term.onRender(() => once());
        function once() {
          drawn.dispose();
          clearTimeout(timer);
          fn();
        }
        timer = setTimeout(once, 1000);
      });
    },
    reset() {
      term.reset();
      term.write(kReverseWrap, sessionChanged);
    },
    focusTyping,
    // The field emptied, for a new run.
    clearField() {
      field.value = '';
      fieldLine = '';
    },
  };
}
