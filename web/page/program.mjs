// The program, as the page holds it: its WebAssembly module, compressed by deflate and inlined as
// base64 (#program-wasm), and emscripten's factory of it, nibunhouProgram (the script before the
// page's own); and an instance of the module of its own, which never runs main, for what the
// program itself says beyond a run: its f (the export nibunhou_f, for the plots), its reading of
// two ends with "%lf" (nibunhou_yomu, for a run that halved nothing), and its tolerance and limit
// of halvings.

// emscripten's factory of the program: each call makes an instance and, but where asked not to,
// runs main in it.
export function factory() { return globalThis.nibunhouProgram; }

// The module's bytes, decoded from #program-wasm and inflated, as a promise. The engine's own
// DecompressionStream inflates them, natively, some milliseconds sooner than a JavaScript inflate,
// still cold as the page starts. Its stream is read through a reader, whose promises the engines
// settle in the microtasks that follow the page's script, before the document is read on and
// before a frame (read through a Response, it would answer in a task of its own, after a frame,
// which would hold back the first prompt). An engine without it, or without its raw deflate,
// gets fflate's inflateSync (inflate.mjs), imported only then: bundled into the page's script as
// a module of its own, whose tables are built when it is first imported, and not as the page
// starts. (Uint8Array.fromBase64 passes over the line breaks, and is some milliseconds faster
// than atob and a loop, which an engine without it still takes.)
export function programBytes() {
  const base64 = document.getElementById('program-wasm').textContent;
  let deflated;
  if (typeof Uint8Array.fromBase64 === 'function') {
    deflated = Uint8Array.fromBase64(base64);
  } else {
    const binary = atob(base64.replace(/\s+/g, ''));
    deflated = new Uint8Array(binary.length);
    for (let k = 0; k < binary.length; k++) deflated[k] = binary.charCodeAt(k);
  }
  let stream;
  try {
    stream = new DecompressionStream('deflate-raw');
  } catch {
    return import('./inflate.mjs').then(({ inflateSync }) => inflateSync(deflated));
  }
  // (Where the bytes do not inflate, the reader's promise says why; the writer's say it again.)
  const writer = stream.writable.getWriter();
  writer.write(deflated).catch(() => {});
  writer.close().catch(() => {});
  const reader = stream.readable.getReader();
  const pieces = [];
  let length = 0;
  return (async () => {
    for (let piece; !(piece = await reader.read()).done; length += piece.value.length) {
      pieces.push(piece.value);
    }
    const bytes = new Uint8Array(length);
    let at = 0;
    for (const piece of pieces) {
      bytes.set(piece, at);
      at += piece.length;
    }
    return bytes;
  })();
}

// The instance that never runs main, made once from the compiled module.
let compiledModule = null;
let instance = null;
export function useModule(compiled) {
  if (compiled !== compiledModule) instance = null;
  compiledModule = compiled;
}
function own() {
  if (instance) return instance;
  const made = {
    noInitialRun: true,
    stdio: { read: () => new Uint8Array(0), write() {} },
    instantiateWasm(imports, receive) {
      const wasm = new WebAssembly.Instance(compiledModule, imports);
      receive(wasm, compiledModule);
      return wasm.exports;
    },
    print() {},
    printErr() {},
  };
  factory()(made);
  instance = made;
  return instance;
}

// The program's f.
export function programF() { return own()._nibunhou_f; }

// The search's tolerance and its limit of halvings, the dialogue's own.
export function tolerance() { return own()._nibunhou_tolerance(); }
export function iterationLimit() { return own()._nibunhou_iteration_limit(); }

// The two ends that the program's own "%lf" reads from the input (bytes), or null.
export function endsRead(input) {
  const program = own();
  const at = program._nibunhou_yomu_basho();
  const n = Math.min(input.length, 255);
  program.HEAPU8.set(input.subarray(0, n), at);
  program.HEAPU8[at + n] = 0;
  if (program._nibunhou_yomu() !== 2) return null;
  return [program._nibunhou_yomu_end(0), program._nibunhou_yomu_end(1)];
}
