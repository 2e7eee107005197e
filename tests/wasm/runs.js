// Many runs of the program's WebAssembly build in one node process, each made as the page makes
// it (web/port/run.js: a fresh instance of the module compiled once), for the tests that run the program
// on thousands of inputs. Each input comes on standard input as its length in decimal, a newline
// and its bytes. For each, standard output gets the line "STATUS OUTPUT-LENGTH ERROR-LENGTH",
// then the bytes the run wrote to its standard output, then those it wrote to its standard error.
// A run that fails otherwise has the status -1 and what it threw as its errors. With --halvings,
// the line has a fourth number, the length of what the run wrote to file descriptor 3 (the
// halvings of the build that observes its search, web/port/observer.cpp), and those bytes follow.
// usage: node tests/wasm/runs.js PROGRAM.js [--halvings]   (PROGRAM.wasm beside it)
'use strict';
const fs = require('fs');
const path = require('path');
const nibunhouRun = require('../../web/port/run.js');

const program = process.argv[2];
const halvings = process.argv[3] === '--halvings';
if (!program || process.argv.length > (halvings ? 4 : 3)) {
  process.stderr.write('usage: node tests/wasm/runs.js PROGRAM.js [--halvings]\n');
  process.exit(2);
}
const factory = require(path.resolve(program));
const compiled = new WebAssembly.Module(fs.readFileSync(program.replace(/\.js$/, '.wasm')));

let pending = Buffer.alloc(0);
const chunk = Buffer.alloc(65536);
const pause = new Int32Array(new SharedArrayBuffer(4));
// Reads more of standard input into `pending`; false at its end.
function more() {
  for (;;) {
    let n;
    try {
      n = fs.readSync(0, chunk, 0, chunk.length, null);
    } catch (e) {
      if (e.code === 'EOF') return false;
      if (e.code !== 'EAGAIN') throw e;
      Atomics.wait(pause, 0, 0, 1);
      continue;
    }
    if (n === 0) return false;
    pending = Buffer.concat([pending, chunk.subarray(0, n)]);
    return true;
  }
}

function writeAll(bytes) {
  for (let done = 0; done < bytes.length;) done += fs.writeSync(1, bytes, done);
}

for (;;) {
  let newline;
  while ((newline = pending.indexOf(0x0a)) < 0) {
    if (!more()) {
      if (pending.length > 0) throw new Error('the input ends inside a length');
      process.exit(0);
    }
  }
  const length = Number(pending.subarray(0, newline).toString('latin1'));
  if (!Number.isSafeInteger(length) || length < 0) throw new Error('not a length');
  while (pending.length < newline + 1 + length) {
    if (!more()) throw new Error('the input ends inside a stream');
  }
  const input = new Uint8Array(pending.subarray(newline + 1, newline + 1 + length));
  pending = pending.subarray(newline + 1 + length);

  let result;
  try {
    result = nibunhouRun(factory, compiled, input, true);
  } catch (e) {
    result = {
      output: new Uint8Array(0), errors: Buffer.from(String(e)), halvings: new Uint8Array(0),
      status: -1
    };
  }
  // Under node the build adds a handler for uncaught exceptions at every start; the runs leave
  // none behind.
  process.removeAllListeners('uncaughtException');
  process.removeAllListeners('unhandledRejection');
  const status = result.status === null ? -1 : result.status;
  const fourth = halvings ? ` ${result.halvings.length}` : '';
  writeAll(Buffer.from(`${status} ${result.output.length} ${result.errors.length}${fourth}\n`));
  writeAll(result.output);
  writeAll(result.errors);
  if (halvings) writeAll(result.halvings);
}
