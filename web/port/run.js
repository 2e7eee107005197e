// One run of the program's WebAssembly build, as the page makes every run: a fresh instance of
// the module compiled once, standard input from the bytes given, standard output and error kept
// apart. The page (web/page/runs.mjs and search.mjs, which import it) and the tests' runner
// under node (tests/wasm/runs.js, which requires it) both run the program through this one
// function.
//
//   factory   the build's factory, nibunhouProgram
//   compiled  its WebAssembly.Module
//   input     a Uint8Array: the whole standard input so far
//   ended     whether the input ends there; if not, a read that needs more ends the run early
//
// The result is { output, errors, halvings, status }: the bytes written to standard output, to
// standard error and, by the build that observes its search, to file descriptor 3 (one line a
// halving, web/port/observer.cpp), and the exit status, which is null when the run stopped at a
// read that needs more input.
// A run that fails otherwise (a trap, say) throws what it threw.
function nibunhouRun(factory, compiled, input, ended) {
  'use strict';
  var NEEDS_INPUT = { reason: 'the program reads input not yet given' };
  var position = 0;
  var status = null;
  var kept = { 1: [], 2: [], 3: [] };

  function joined(chunks) {
    var length = 0;
    chunks.forEach(function (c) { length += c.length; });
    var bytes = new Uint8Array(length);
    var at = 0;
    chunks.forEach(function (c) { bytes.set(c, at); at += c.length; });
    return bytes;
  }

  var stdio = {
    read: function (max) {
      if (position < input.length) {
        var n = Math.min(max, input.length - position);
        position += n;
        return input.subarray(position - n, position);
      }
      if (ended) return new Uint8Array(0);
      throw NEEDS_INPUT;
    },
    // The bytes are a view into the program's memory: they are copied.
    write: function (fd, bytes) {
      kept[fd].push(bytes.slice());
    }
  };
  try {
    factory({
      stdio: stdio,
      instantiateWasm: function (imports, receive) {
        var instance = new WebAssembly.Instance(compiled, imports);
        receive(instance, compiled);
        return instance.exports;
      },
      onExit: function (code) { status = code; },
      // The end of a run is thrown out of it, as in a page, wherever it runs.
      quit: function (code, toThrow) { throw toThrow; },
      print: function () {},
      printErr: function () {}
    });
  } catch (e) {
    if (e !== NEEDS_INPUT) throw e;
  }
  return {
    output: joined(kept[1]), errors: joined(kept[2]), halvings: joined(kept[3]), status: status
  };
}

if (typeof module === 'object' && module.exports) module.exports = nibunhouRun;
