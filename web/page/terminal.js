// The page's part: carries bytes between the program (src/*.cpp built for WebAssembly, the
// factory nibunhouProgram) and the terminal (xterm.js), and does what a terminal's line
// discipline does in its usual mode: echo, Backspace, Enter, Ctrl-D.
//
// A read cannot wait inside a page, so the program is run again from the start, on all the input
// sent so far, each time a line is sent. The program is deterministic: every run repeats the
// output of the one before and goes on from there, up to the read that needs input not yet
// typed, where the page ends that run (run.js makes each run). The terminal gets what is new.
(function () {
  'use strict';

  var statusElement = document.getElementById('status');
  var transcript = document.getElementById('transcript');
  var again = document.getElementById('again');
  var save = document.getElementById('save');
  var reader = document.getElementById('reader');
  var container = document.getElementById('terminal');
  var spoken = document.getElementById('spoken');
  var L = nibunhouTexts;  // the page's texts (i18n.js)

  // The address: ?left=A&right=B types A and B at the program's prompts (see followLink), &step=N
  // shows halving N of the search, &view=present is presentation mode, &lang= the language.
  var asked = new URLSearchParams(location.search);
  var presenting = asked.get('view') === 'present';
  if (presenting) document.documentElement.setAttribute('data-view', 'present');

  function unavailable(reason) {
    var sentence = document.getElementById('no-wasm');
    if (reason) nibunhouTexts.set(sentence, 'no-wasm.because', { reason: reason });
    sentence.hidden = false;
    document.getElementById('program').hidden = true;
    document.getElementById('search-section').hidden = true;
  }
  if (typeof WebAssembly !== 'object' || typeof WebAssembly.Instance !== 'function') {
    unavailable('');
    return;
  }

  // The system's monospace font, the same in every engine: xterm.js's own choice, Courier, is
  // Nimbus Mono PS on Linux, whose "ff" ligature WebKit measures as one cell for two letters.
  // Liberation Mono first, where it is (Linux): each family before the one there is costs
  // WebKitGTK a search of the system's fonts, and the others are those of macOS and Windows.
  var kFont = '"Liberation Mono", ui-monospace, Menlo, Consolas, "DejaVu Sans Mono", monospace';
  var kLargest = 15;   // px, the font's size where there is room
  var kPresented = 28; // px, the same in presentation mode
  var kSmallest = 12;  // px, the smallest it is made (a phone's)
  // The program's longest line, its closing prompt, is 51 characters: the terminal has at least
  // as many columns, so that no line of the program is broken in the middle of a word.
  var kColumns = 51;
  // The font's advance per pixel of its size, as xterm.js measures it (on a canvas).
  var measuring = document.createElement('canvas').getContext('2d');
  measuring.font = '100px ' + kFont;
  var advance = measuring.measureText('W').width / 100 || 0.6;
  // The cell's width in pixels that fitTerminal (below) tries first for the terminal's width, and
  // the font's size for a cell of px pixels.
  function firstPx(width) {
    var most = Math.max(1, Math.floor((presenting ? kPresented : kLargest) * advance + 1e-6));
    var least = Math.min(most, Math.ceil(kSmallest * advance - 1e-6));
    return { px: Math.min(most, Math.max(least, Math.floor(width / kColumns) || most)),
      least: least };
  }
  // (A hair over the cell: an engine that lays text out in steps of 1/64 pixel, as Chromium
  // does, rounds the advance down, and xterm.js measures its cell so.)
  function sizeOf(px) { return (px + 0.004) / advance; }
  // The whole columns of cell pixels in a width (a hair's rounding error taken as a whole one).
  function columnsIn(width, cell) { return Math.floor(width / cell + 1e-6) || 0; }
  // The terminal made at the size that fitTerminal tries first, and with the columns and rows
  // that it then gives, so that it is not measured and drawn at one size and then again at
  // another before the first prompt. The rows are the fit addon's: the box's height over the
  // cell's, which xterm.js takes from the same canvas measure, its font's height rounded up to
  // device pixels. (Where this guess is wrong, fitTerminal resizes it, as it does any terminal.)
  var made = (function () {
    var box = getComputedStyle(container);
    var width = parseFloat(box.width);
    var px = firstPx(width).px;
    var size = sizeOf(px);
    measuring.font = size + 'px ' + kFont;
    var metrics = measuring.measureText('W');
    var ratio = window.devicePixelRatio || 1;
    var cell = Math.ceil((metrics.fontBoundingBoxAscent + metrics.fontBoundingBoxDescent) *
      ratio) / ratio;
    return { fontSize: size, cols: Math.max(kColumns, columnsIn(width, px)),
      rows: Math.max(1, Math.floor(parseInt(box.height, 10) / cell) || 16) };
  })();
  var term = new Terminal({
    convertEol: true,  // the program writes \n; a terminal's output processing starts a line
    cursorBlink: false,
    fontFamily: kFont,
    fontSize: made.fontSize,
    letterSpacing: 0,
    cols: made.cols,
    rows: made.rows,
    scrollback: 1000
  });
  var fit = new FitAddon.FitAddon();
  term.loadAddon(fit);
  term.open(container);
  // xterm.js names its textarea in English: in the page's language.
  L.set(term.textarea, 'terminal.input', null, 'aria-label');
  // The font as large as it can be, up to 15 px (28 in presentation mode), with kColumns columns
  // in the terminal's width, and the terminal fitted to its box; where even 12 px is too large,
  // the terminal keeps kColumns columns and scrolls sideways. Its size is one whose cell is a
  // whole number of pixels: at others an engine lays a row's characters out at its own rounding
  // of their advance, and they drift from the cells xterm.js gives them.
  function fitTerminal() {
    var width = parseFloat(getComputedStyle(container).width);
    var first = firstPx(width);
    var px = first.px, least = first.least;
    // The columns of the whole width, at the cell's width as drawn (an engine may round a small
    // font's advance up to a whole pixel: then a pixel smaller), as the fit addon would leave
    // room for a scroll bar, which is hidden (page.html).
    var cols;
    for (;;) {
      var size = sizeOf(px);
      if (term.options.fontSize !== size) term.options.fontSize = size;
      var cell = container.querySelector('.xterm-screen').getBoundingClientRect().width / term.cols;
      cols = columnsIn(width, cell);
      if (cols >= kColumns || px <= least) break;
      px -= 1;
    }
    cols = Math.max(kColumns, cols);
    // The rows as the fit addon makes them.
    var fitted = fit.proposeDimensions();
    if (!fitted) return;
    if (cols !== term.cols || fitted.rows !== term.rows) term.resize(cols, fitted.rows);
    // Scrolled sideways, the box has a scroll bar along its foot, where scroll bars take room:
    // the rows above it.
    var foot = container.offsetHeight - container.clientHeight;
    if (foot > 0) {
      var row = container.querySelector('.xterm-screen').getBoundingClientRect().height / term.rows;
      var rows = Math.max(1, fitted.rows - Math.ceil(foot / row));
      if (rows !== term.rows) term.resize(cols, rows);
    }
  }
  fitTerminal();
  window.addEventListener('resize', fitTerminal);
  container.addEventListener('click', function () { focusTyping(); });
  // Tab moves the keyboard on to the next control, as everywhere else on the page.
  term.attachCustomKeyEventHandler(function (e) { return e.key !== 'Tab'; });

  var encoder = new TextEncoder();
  var decoder = new TextDecoder();

  var compiled = null;  // the program's WebAssembly.Module, compiled once
  var input;            // the bytes sent so far: the program's standard input
  var inputLength;
  var inputEnded;       // Ctrl-D at the start of a line: the end of the input
  var line;             // the line being typed, as an array of characters
  var output;           // the program's standard output so far (none before the first run)
  var exitStatus;       // null while the program runs
  var sentLines = [];   // the lines sent in this run, without their newlines (for its link)

  function append(bytes) {
    if (inputLength + bytes.length > input.length) {
      var bigger = new Uint8Array(Math.max(2 * input.length, inputLength + bytes.length));
      bigger.set(input.subarray(0, inputLength));
      input = bigger;
    }
    input.set(bytes, inputLength);
    inputLength += bytes.length;
  }

  // One run of the program on the input sent so far (run.js): its output up to the end, or up
  // to the read that needs more, and its exit status (null when it waits for input).
  function runOnce() {
    return nibunhouRun(nibunhouProgram, compiled, input.subarray(0, inputLength), inputEnded);
  }

  function run() {
    var result;
    try {
      result = runOnce();
    } catch (e) {
      finish(null, String(e));
      return;
    }
    // The output so far is the start of the new one: only what follows it is new.
    term.write(result.output.subarray(output.length));
    announce(result.output.subarray(output.length));
    output = result.output;
    transcript.textContent = decoder.decode(output);
    // The search, once the run is past it (at the closing prompt, or at its end), laid out
    // before the status says that the run has ended.
    performance.mark('nibunhou-run-end');
    nibunhouSearch.show(result.halvings, transcript.textContent, result.status, compiled,
      input.subarray(0, inputLength));
    performance.mark('nibunhou-search-ready');
    if (result.status !== null) finish(result.status, '');
  }

  // The program's output is announced as it comes: each new piece of it, as text, is added to
  // a polite live region (a log), which says what is added and not again what it holds. What
  // was typed is not in it: the screen reader says the keys as they are typed.
  var speech;  // decodes the pieces, a character split between two of them included
  function announce(bytes) {
    var piece = speech.decode(bytes, { stream: true });
    if (piece.trim() === '') return;
    var line = document.createElement('div');
    line.textContent = piece;
    spoken.appendChild(line);
  }

  // The status in the page's language, and in English in data-status, for machines.
  function say(key, args) {
    nibunhouTexts.set(statusElement, key, args);
    statusElement.setAttribute('data-status', nibunhouTexts.english(key, args));
  }

  function finish(status, problem) {
    exitStatus = status === null ? -1 : status;
    if (problem) say('status.stopped', { error: problem });
    else say('status.exit', { status: status });
    again.hidden = false;
  }

  function start() {
    // (The terminal reset where a run has been in it: a new one is as reset, and a reset would
    // cost the first run some milliseconds before its first prompt.)
    if (output !== undefined) term.reset();
    input = new Uint8Array(256);
    inputLength = 0;
    inputEnded = false;
    line = [];
    output = new Uint8Array(0);
    exitStatus = null;
    speech = new TextDecoder();
    spoken.replaceChildren();
    sentLines = [];
    hintWidth('');
    field.value = '';
    fieldLine = '';
    say('status.running');
    again.hidden = true;
    nibunhouSearch.clear();
    run();
  }

  // Columns a character takes: two for the wide characters of East Asian scripts, none for
  // combining marks, one otherwise (what Backspace has to rub out).
  function columns(c) {
    var p = c.codePointAt(0);
    if (/\p{M}/u.test(c)) return 0;
    if ((p >= 0x1100 && p <= 0x115f) || (p >= 0x2e80 && p <= 0xa4cf) ||
        (p >= 0xac00 && p <= 0xd7a3) || (p >= 0xf900 && p <= 0xfaff) ||
        (p >= 0xfe30 && p <= 0xfe4f) || (p >= 0xff00 && p <= 0xff60) ||
        (p >= 0xffe0 && p <= 0xffe6) || (p >= 0x1f300 && p <= 0x1faff) ||
        (p >= 0x20000 && p <= 0x3fffd)) {
      return 2;
    }
    return 1;
  }

  function send(text) {
    append(encoder.encode(text));
    sentLines.push(text.replace(/\n$/, ''));
    line = [];
    hintWidth(text);
  }

  // A line with full-width digits, signs or points (a Japanese keyboard in full-width mode): the
  // program cannot read them as a number, and the page says how to type them. The line is sent
  // as typed all the same.
  var wideHint = document.getElementById('wide-hint');
  function hintWidth(text) {
    if (!/[\uff0b-\uff0e\uff10-\uff19\u2212]/.test(text)) {
      wideHint.removeAttribute('data-i18n');
      wideHint.textContent = '';
      return;
    }
    var typedText = text.replace(/\n$/, '');
    var half = typedText.replace(/[\uff01-\uff5e]/g, function (c) {
      return String.fromCharCode(c.charCodeAt(0) - 0xfee0);
    }).replace(/\u2212/g, '-').replace(/\u3000/g, ' ');
    L.set(wideHint, 'wide-hint', { typed: typedText, half: half });
  }

  // The line discipline. Keys come one event at a time, and a run is synchronous, so a key
  // pressed during one waits in the browser's queue and is handled after it. Text pasted in one
  // piece is echoed as typed ahead, and the program runs once on all the lines it sends.
  function typed(data) {
    if (exitStatus !== null) return;
    var chars = Array.from(data);
    var sent = false;
    for (var i = 0; i < chars.length; i++) {
      var c = chars[i];
      if (c === '\r' || c === '\n') {
        if (c === '\n' && i > 0 && chars[i - 1] === '\r') continue;  // pasted CR LF
        term.write('\r\n');
        send(line.join('') + '\n');
        sent = true;
      } else if (c === '\x7f' || c === '\b') {
        if (line.length > 0) {
          var w = columns(line.pop());
          term.write('\b'.repeat(w) + ' '.repeat(w) + '\b'.repeat(w));
        }
      } else if (c === '\x04') {
        // Ctrl-D sends the line as it is; on an empty line that is the end of the input.
        if (line.length === 0) inputEnded = true;
        send(line.join(''));
        sent = true;
        if (inputEnded) break;
      } else if (c === '\x15') {
        // Ctrl-U: the whole line is rubbed out.
        while (line.length > 0) {
          var n = columns(line.pop());
          term.write('\b'.repeat(n) + ' '.repeat(n) + '\b'.repeat(n));
        }
      } else if (c === '\x1b') {
        // A cursor key or another escape sequence: not part of the line.
        break;
      } else if (c >= ' ' || c === '\t') {
        line.push(c);
        term.write(c);
      }
    }
    if (sent) run();
  }
  term.onData(typed);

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
  var field = document.getElementById('line-field');
  var touch = window.matchMedia('(pointer: coarse)');
  function fieldWanted() { return touch.matches || reader.checked; }
  var fieldLine = '';  // the part of the field's value that the line discipline has been given

  // What the line discipline is given to turn the line it was given into this one: as many
  // Backspaces as characters after the common start, then the rest of the new line.
  function edit(from, to) {
    var a = Array.from(from);
    var b = Array.from(to);
    var n = 0;
    while (n < a.length && n < b.length && a[n] === b[n]) n++;
    return '\x7f'.repeat(a.length - n) + b.slice(n).join('');
  }
  // The field's value as it is now: every line in it but the last is sent, and the last stays.
  function fromField() {
    var lines = field.value.split(/\r\n|\r|\n/).map(function (l) {
      return l.replace(/[\x00-\x08\x0b-\x1f\x7f]/g, '');  // control characters are not text
    });
    var data = edit(fieldLine, lines[0]);
    for (var i = 1; i < lines.length; i++) data += '\r' + lines[i];
    fieldLine = lines[lines.length - 1];
    if (lines.length > 1) field.value = fieldLine;
    if (data !== '') typed(data);
  }
  // Enter, or Ctrl-D: the field's line is ended (with key '\r' or '\x04').
  function endField(key) {
    fromField();
    field.value = '';
    fieldLine = '';
    typed(key);
  }
  field.addEventListener('keydown', function (e) {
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
  field.addEventListener('beforeinput', function (e) {
    if (e.inputType !== 'insertLineBreak' && e.inputType !== 'insertParagraph') return;
    e.preventDefault();
    if (e.defaultPrevented) endField('\r');
  });
  // Whatever else changed the value: fromField only gives what is new, however often it is called.
  field.addEventListener('input', fromField);
  field.addEventListener('compositionend', fromField);
  field.addEventListener('keyup', fromField);
  // xterm.js draws its cursor hollow while its own textarea is not focused.
  field.addEventListener('focus', function () { term.options.cursorInactiveStyle = 'block'; });
  field.addEventListener('blur', function () { term.options.cursorInactiveStyle = 'outline'; });
  // Where the typing goes: the field or xterm.js's textarea, never both. xterm.js focuses its
  // textarea on a tap, so that focus is handed on.
  term.textarea.addEventListener('focus', function () { if (fieldWanted()) field.focus(); });
  function useField() {
    var wanted = fieldWanted();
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
  // say the output a second time: the log above says it.
  reader.addEventListener('change', function () {
    term.options.screenReaderMode = reader.checked;
    var own = container.querySelector('.live-region');
    if (own) own.setAttribute('aria-live', 'off');
    useField();
  });
  save.addEventListener('click', function () {
    nibunhouSearch.download(output, 'text/plain', 'nibunhou-output.txt');
  });
  again.addEventListener('click', function () {
    start();
    focusTyping();
  });

  // ---- links, presentation mode, print -------------------------------------------------------

  // ?left=A&right=B: A, Enter, B, Enter typed at the program's prompts as a person types them,
  // each once the program waits at its prompt, and shown in the terminal; the closing prompt is
  // then left waiting. &step=N then shows halving N. A value that is not one line of text (a
  // control character or a line break) or longer than 200 bytes is not typed at all, and the
  // page says why.
  var kLinkBytes = 200;
  var refused = document.getElementById('link-refused');
  function followLink() {
    var ends = [['left', asked.get('left')], ['right', asked.get('right')]];
    if (ends[0][1] === null) return;
    if (ends[1][1] === null) ends.pop();
    for (var i = 0; i < ends.length; i++) {
      var v = ends[i][1];
      var bytes = encoder.encode(v).length;
      var why = /[\x00-\x1f\x7f-\x9f\u2028\u2029]/.test(v) ? 'link.control'
        : bytes > kLinkBytes ? 'link.long' : '';
      if (why) {
        L.set(refused, why, { end: { key: 'link.' + ends[i][0] }, bytes: bytes });
        return;
      }
    }
    var wanted = asked.get('step');
    (function next() {
      if (ends.length && exitStatus === null) {
        typed(ends.shift()[1] + '\r');
        setTimeout(next, 0);
      } else if (wanted !== null && nibunhouSearch.step() > 0) {
        nibunhouSearch.select(Number(wanted));
      }
    })();
  }

  // #search-link: the link of this run (its first two lines, as they were typed) and of the
  // halving shown, in presentation mode if the page is, in the address's language if it has one.
  var shareLink = document.getElementById('search-link');
  var copied = document.getElementById('link-copied');
  function address() {
    var now = new URLSearchParams(location.search);
    var made = new URLSearchParams();
    if (sentLines.length > 0) made.set('left', sentLines[0]);
    if (sentLines.length > 1) made.set('right', sentLines[1]);
    if (nibunhouSearch.step() > 0) made.set('step', String(nibunhouSearch.step()));
    if (now.get('lang')) made.set('lang', now.get('lang'));
    if (presenting) made.set('view', 'present');
    return location.href.replace(/[?#].*$/, '') + '?' + made.toString();
  }
  function updateLink() {
    shareLink.href = address();
    copied.textContent = '';
  }
  document.addEventListener('nibunhou-step', updateLink);
  L.listen(updateLink);
  document.getElementById('link-copy').addEventListener('click', function () {
    var link = address();
    function done(ok) { L.set(copied, ok ? 'link.copied' : 'link.not-copied'); }
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(link).then(function () { done(true); },
        function () { done(false); });
    } else {
      done(false);
    }
  });

  // Presentation mode: a switch, kept in the address (&view=present) as the language is.
  var presentButton = document.getElementById('present');
  presentButton.setAttribute('aria-pressed', String(presenting));
  presentButton.addEventListener('click', function () {
    presenting = !presenting;
    presentButton.setAttribute('aria-pressed', String(presenting));
    if (presenting) document.documentElement.setAttribute('data-view', 'present');
    else document.documentElement.removeAttribute('data-view');
    try {
      var a = new URL(location.href);
      if (presenting) a.searchParams.set('view', 'present');
      else a.searchParams.delete('view');
      history.replaceState(history.state, '', a.href);
    } catch (problem) {
      // An address that cannot be changed (a sandboxed document): the mode changed anyway.
    }
    // The terminal, the plot and the link, for the new sizes.
    window.dispatchEvent(new Event('resize'));
    updateLink();
  });

  // A print holds the program's output: its details are open while it is printed (where the
  // engine does not show them by the print's style alone).
  var details = transcript.closest('details');
  var wasOpen = false;
  window.addEventListener('beforeprint', function () {
    wasOpen = details.open;
    details.open = true;
  });
  window.addEventListener('afterprint', function () { details.open = wasOpen; });

  // The program inlined as base64, compiled once; each run instantiates it afresh. It is
  // compiled here and now: the result of WebAssembly.compile comes in a task of its own, which
  // the engines put after the rest of the document and a frame (up to 20 ms later in WebKitGTK,
  // here), and the module is small. An engine that will not compile it so on its main thread (an
  // older Chromium, over 4 kB) gets it compiled the other way.
  //
  // The keyboard is given to the terminal, and a link's ends typed, once the first prompt has been
  // drawn: focusing the terminal costs the engines 4 to 17 ms here, which would otherwise hold
  // back the frame that shows the prompt. (A tab opened in the background draws no frames: there,
  // in the next task.)
  function begin(module) {
    compiled = module;
    start();
    var then = function () {
      focusTyping();
      followLink();
    };
    if (document.hidden) setTimeout(then, 0);
    else requestAnimationFrame(function () { setTimeout(then, 0); });
  }
  // (Uint8Array.fromBase64 passes over the line breaks, and is some milliseconds faster than
  // atob and a loop, which an engine without it still takes.)
  var base64 = document.getElementById('program-wasm').textContent;
  var bytes;
  if (typeof Uint8Array.fromBase64 === 'function') {
    bytes = Uint8Array.fromBase64(base64);
  } else {
    var binary = atob(base64.replace(/\s+/g, ''));
    bytes = new Uint8Array(binary.length);
    for (var k = 0; k < binary.length; k++) bytes[k] = binary.charCodeAt(k);
  }
  var module = null;
  try {
    module = new WebAssembly.Module(bytes);
  } catch (refused) {
    WebAssembly.compile(bytes).then(begin, function (e) { unavailable(String(e)); });
  }
  if (module) begin(module);
})();
