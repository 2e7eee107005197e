// The runs: the program's input as it is typed, each run of the program on it, and what the page
// shows of a run: its output in the terminal, in the transcript (#transcript, the program's bytes
// alone) and in the screen reader's log (#spoken), its status (#status: running, waiting for a
// word at the closing prompt, or the exit status), and the search it made (search.mjs). The
// JavaScript only carries bytes between the program and the terminal.
//
// A read cannot wait inside a page, so the program is run again from the start, on all the input
// sent so far, each time a line is sent. The program is deterministic: every run repeats the
// output of the one before and goes on from there, up to the read that needs input not yet
// typed, where the page ends that run (web/port/run.js makes each run). The terminal gets what is
// new.
import nibunhouRun from '../port/run.js';
import { download } from './download.mjs';
import { runEnded, useTerminal } from './guide.mjs';
import { L } from './i18n.mjs';
import { halfWidth, hasWide, lineDiscipline } from './line.mjs';
import { followLink, setUpShareLink, spaceFollowsLinks } from './links.mjs';
import { presenting } from './presentation.mjs';
import { keepRun, runStarted, shownSent } from './runlist.mjs';
import { factory, programBytes, useModule } from './program.mjs';
import { search } from './search.mjs';
import { openTerminal } from './terminal.mjs';

// The page without WebAssembly: a sentence says why, in place of the program and its search.
function unavailable(reason) {
  const sentence = document.getElementById('no-wasm');
  if (reason) L.set(sentence, 'no-wasm.because', { reason });
  sentence.hidden = false;
  document.getElementById('program').hidden = true;
  document.getElementById('search-section').hidden = true;
}

// The page's program started: the terminal made, the module compiled, and the first run made.
// Returns what the page's other controls may do with the runs (examples.mjs, pick.mjs), or null
// where the page cannot run the program:
//   ready(), whenReady(fn)  whether the program has been compiled and its first run made; fn is
//                           called once it has
//   typeEnds(left, right)   two ends typed at the prompts as a person types them: the left end
//                           and Enter at the first prompt, then the right end and Enter once the
//                           program waits at the second (the closing prompt is left waiting);
//                           where the program is past its first prompt (an end sent, the run at
//                           its closing prompt or ended), it is run again first, and a line half
//                           typed at the first prompt is rubbed out first. A later call stops an
//                           earlier one's typing. Returns whether the program was run again.
export function startRuns() {
  if (typeof WebAssembly !== 'object' || typeof WebAssembly.Instance !== 'function') {
    unavailable('');
    return null;
  }
  const statusElement = document.getElementById('status');
  const transcript = document.getElementById('transcript');
  const again = document.getElementById('again');
  const spoken = document.getElementById('spoken');
  const wideHint = document.getElementById('wide-hint');

  const encoder = new TextEncoder();
  const decoder = new TextDecoder();
  const discipline = lineDiscipline();

  let compiled = null;  // the program's WebAssembly.Module, compiled once
  let input;            // the bytes sent so far: the program's standard input
  let inputLength;
  let inputEnded;       // Ctrl-D at the start of a line: the end of the input
  let output;           // the program's standard output so far (none before the first run)
  let exitStatus;       // null while the program runs
  let sentLines = [];   // the lines sent in this run, without their newlines (for its link)
  let runNumber = 0;    // the runs of the visit, counted (runlist.mjs keeps them)
  let speech;           // decodes the log's pieces, a character split between two included

  function append(bytes) {
    if (inputLength + bytes.length > input.length) {
      const bigger = new Uint8Array(Math.max(2 * input.length, inputLength + bytes.length));
      bigger.set(input.subarray(0, inputLength));
      input = bigger;
    }
    input.set(bytes, inputLength);
    inputLength += bytes.length;
  }

  // The program's output is announced as it comes: each new piece of it, as text, is added to
  // a polite live region (a log), which says what is added and not again what it holds. What
  // was typed is not in it: the screen reader says the keys as they are typed.
  function announce(bytes) {
    const piece = speech.decode(bytes, { stream: true });
    if (piece.trim() === '') return;
    const line = document.createElement('div');
    line.textContent = piece;
    spoken.appendChild(line);
  }

  // The status in the page's language, and in English in data-status, for machines.
  function say(key, args) {
    L.set(statusElement, key, args);
    statusElement.setAttribute('data-status', L.english(key, args));
  }

  function finish(status, problem) {
    exitStatus = status === null ? -1 : status;
    if (problem) say('status.stopped', { error: problem });
    else say('status.exit', { status });
    again.hidden = false;
    // The search brought into view (once the terminal has drawn the run's end: guide.mjs),
    // unless another run has started by then.
    runEnded(() => exitStatus !== null);
  }

  // Whether the program, waiting for input (result, its run), waits at its closing prompt for a
  // word: it has halved, so it is past its reads of the ends; or one more word, a number, would
  // end it, where at a read of an end it would be read and the program would wait again.
  function waitsForWord(result) {
    if (result.halvings.length) return true;
    if (!inputLength) return false;
    const more = new Uint8Array(inputLength + 2);
    more.set(input.subarray(0, inputLength));
    more.set(encoder.encode('0\n'), inputLength);
    return nibunhouRun(factory(), compiled, more, false).status !== null;
  }

  // One run of the program on the input sent so far: its output up to the end, or up to the
  // read that needs more, and its exit status (null when it waits for input).
  function run() {
    let result;
    try {
      result = nibunhouRun(factory(), compiled, input.subarray(0, inputLength), inputEnded);
    } catch (e) {
      finish(null, String(e));
      return;
    }
    // The output so far is the start of the new one: only what follows it is new.
    terminal.write(result.output.subarray(output.length));
    announce(result.output.subarray(output.length));
    output = result.output;
    transcript.textContent = decoder.decode(output);
    // The search, once the run is past it (at the closing prompt, or at its end), laid out
    // before the status says that the run has ended.
    performance.mark('nibunhou-run-end');
    const shown = search.show(result.halvings, transcript.textContent, result.status, compiled,
      input.subarray(0, inputLength));
    keepRun({ id: runNumber, sent: sentLines, input: input.subarray(0, inputLength), output,
      halvings: result.halvings, shown });
    performance.mark('nibunhou-search-ready');
    if (result.status !== null) finish(result.status, '');
    else if (waitsForWord(result)) say('status.word');
  }

  // A line with full-width digits, signs or points (a Japanese keyboard in full-width mode): the
  // program cannot read them as a number, and the page says how to type them. The line is sent
  // as typed all the same.
  function hintWidth(text) {
    if (!hasWide(text)) {
      wideHint.removeAttribute('data-i18n');
      wideHint.textContent = '';
      return;
    }
    const typed = text.replace(/\n$/, '');
    L.set(wideHint, 'wide-hint', { typed, half: halfWidth(typed) });
  }

  // The keys typed, through the line discipline. Keys come one event at a time, and a run is
  // synchronous, so a key pressed during one waits in the browser's queue and is handled after
  // it. Text pasted in one piece is echoed as typed ahead, and the program runs once on all the
  // lines it sends.
  function keys(data) {
    if (exitStatus !== null) return;
    const taken = discipline.take(data);
    if (taken.echo) terminal.write(taken.echo);
    for (const text of taken.sent) {
      append(encoder.encode(text));
      sentLines.push(text.replace(/\n$/, ''));
      hintWidth(text);
    }
    if (taken.ended) inputEnded = true;
    if (taken.sent.length) run();
  }

  function start() {
    // (The terminal reset where a run has been in it: a new one is as reset, and a reset would
    // cost the first run some milliseconds before its first prompt.)
    if (output !== undefined) terminal.reset();
    input = new Uint8Array(256);
    inputLength = 0;
    inputEnded = false;
    discipline.clear();
    output = new Uint8Array(0);
    exitStatus = null;
    speech = new TextDecoder();
    spoken.replaceChildren();
    sentLines = [];
    hintWidth('');
    terminal.clearField();
    say('status.running');
    again.hidden = true;
    search.clear();
    runStarted(++runNumber);
    run();
  }

  const terminal = openTerminal({ keys, presenting });
  useTerminal(terminal);
  document.getElementById('save').addEventListener('click', () => {
    download(output, 'text/plain', 'nibunhou-output.txt');
  });
  again.addEventListener('click', () => {
    start();
    terminal.focusTyping();
  });
  setUpShareLink({ sentLines: () => shownSent() || sentLines, search });
  spaceFollowsLinks();

  // The program inlined as base64, compiled once; each run instantiates it afresh. It is
  // compiled as soon as it is inflated (program.mjs: in the microtasks that follow the page's
  // script, before a frame), at once: the result of WebAssembly.compile comes in a task of its
  // own, which the engines put after the rest of the document and a frame (in WebKitGTK, a
  // frame's time later or more), and the module is small. An engine that will not compile it so
  // on its main thread (an older Chromium, over 4 kB) gets it compiled the other way.
  //
  // The keyboard is given to the terminal, and a link's ends typed, once the first prompt has been
  // drawn: focusing the terminal costs the engines some milliseconds, which would otherwise hold
  // back the frame that shows the prompt. (A tab opened in the background draws no frames: there,
  // in the next task.)
  const readied = [];
  let typing = 0;  // the ends being typed (typeEnds): a later call stops an earlier one's
  function begin(module) {
    compiled = module;
    useModule(module);
    start();
    for (const fn of readied.splice(0)) fn();
    const then = () => {
      terminal.focusTyping();
      followLink({ type: keys, waiting: () => exitStatus === null, search });
    };
    if (document.hidden) setTimeout(then, 0);
    else requestAnimationFrame(() => setTimeout(then, 0));
  }
  programBytes().then((bytes) => {
    let module;
    try {
      module = new WebAssembly.Module(bytes);
    } catch (refused) {
      WebAssembly.compile(bytes).then(begin, (e) => unavailable(String(e)));
      return;
    }
    begin(module);
  }, (e) => unavailable(String(e)));

  return {
    ready: () => compiled !== null,
    whenReady(fn) {
      if (compiled !== null) fn();
      else readied.push(fn);
    },
    typeEnds(left, right) {
      const mine = ++typing;
      const fresh = exitStatus === null && sentLines.length === 0;
      if (fresh) {
        terminal.clearField();
        keys('\x15');
      } else {
        start();
      }
      const lines = [left, right];
      (function next() {
        if (mine !== typing || !lines.length || exitStatus !== null) return;
        keys(lines.shift() + '\r');
        setTimeout(next, 0);
      })();
      return !fresh;
    },
  };
}
