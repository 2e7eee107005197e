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

  var term = new Terminal({
    convertEol: true,  // the program writes \n; a terminal's output processing starts a line
    cursorBlink: false,
    fontSize: 15,
    rows: 16,
    scrollback: 1000
  });
  var fit = new FitAddon.FitAddon();
  term.loadAddon(fit);
  term.open(container);
  fit.fit();
  window.addEventListener('resize', function () { fit.fit(); });
  container.addEventListener('click', function () { term.focus(); });
  // Tab moves the keyboard on to the next control, as everywhere else on the page.
  term.attachCustomKeyEventHandler(function (e) { return e.key !== 'Tab'; });

  var encoder = new TextEncoder();
  var decoder = new TextDecoder();

  var compiled = null;  // the program's WebAssembly.Module, compiled once
  var input;            // the bytes sent so far: the program's standard input
  var inputLength;
  var inputEnded;       // Ctrl-D at the start of a line: the end of the input
  var line;             // the line being typed, as an array of characters
  var output;           // the program's standard output so far
  var exitStatus;       // null while the program runs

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
    output = result.output;
    transcript.textContent = decoder.decode(output);
    // The search, once the run is past it (at the closing prompt, or at its end), laid out
    // before the status says that the run has ended.
    performance.mark('nibunhou-run-end');
    nibunhouSearch.show(result.halvings, transcript.textContent, result.status, compiled);
    performance.mark('nibunhou-search-ready');
    if (result.status !== null) finish(result.status, '');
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
    input = new Uint8Array(256);
    inputLength = 0;
    inputEnded = false;
    line = [];
    output = new Uint8Array(0);
    exitStatus = null;
    term.reset();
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
    line = [];
  }

  // The line discipline. Keys come one event at a time, and a run is synchronous, so a key
  // pressed during one waits in the browser's queue and is handled after it. Text pasted in one
  // piece is echoed as typed ahead, and the program runs once on all the lines it sends.
  term.onData(function (data) {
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
  });

  // xterm.js's own mode for screen readers, which reads out what the program writes; off by
  // default, as it leaves out the input events of some on-screen keyboards.
  reader.addEventListener('change', function () {
    term.options.screenReaderMode = reader.checked;
  });
  save.addEventListener('click', function () {
    var link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([output], { type: 'text/plain' }));
    link.download = 'nibunhou-output.txt';
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 0);
  });
  again.addEventListener('click', function () {
    start();
    term.focus();
  });

  // The program inlined as base64, compiled once; each run instantiates it afresh.
  var binary = atob(document.getElementById('program-wasm').textContent.replace(/\s+/g, ''));
  var bytes = new Uint8Array(binary.length);
  for (var k = 0; k < binary.length; k++) bytes[k] = binary.charCodeAt(k);
  WebAssembly.compile(bytes).then(function (module) {
    compiled = module;
    start();
    term.focus();
  }, function (e) {
    unavailable(String(e));
  });
})();
