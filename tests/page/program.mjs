// The page's own program under node, for the browser tests that compare what the page shows
// with it: the module that observes its search (web/port/), compiled once, and its exported f
// (nibunhou_f) from an instance of its own that never runs main, as the page's plots take it.
import { existsSync, readFileSync } from 'node:fs';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);

// The program's f, from a fresh instance of factory's module (compiled, a WebAssembly.Module).
export function programF(factory, compiled) {
  const evaluator = {
    noInitialRun: true,
    stdio: { read: () => new Uint8Array(0), write: () => {} },
    instantiateWasm(imports, receive) {
      const instance = new WebAssembly.Instance(compiled, imports);
      receive(instance, compiled);
      return instance.exports;
    },
    print() {}, printErr() {},
  };
  factory(evaluator);
  return evaluator._nibunhou_f;
}

// The module of modulePath (PROGRAM.js, its .wasm beside it): { factory, compiled, f }.
export function loadModule(modulePath) {
  if (!existsSync(modulePath)) throw new Error(`no ${modulePath} to compare with`);
  const factory = require(modulePath);
  const compiled = new WebAssembly.Module(readFileSync(modulePath.replace(/\.js$/, '.wasm')));
  return { factory, compiled, f: programF(factory, compiled) };
}
