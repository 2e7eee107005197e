// The program's WebAssembly, compiled from the moment its bytes are parsed: the page inlines
// them as base64 (#program-wasm) just before this script, and the engine compiles them on a
// thread of its own while the terminal is loaded and set up (terminal.js, which waits for it).
// nibunhouCompiling is the promise of the WebAssembly.Module, or null where there is no
// WebAssembly to compile it with.
var nibunhouCompiling = (function () {
  'use strict';
  if (typeof WebAssembly !== 'object' || typeof WebAssembly.compile !== 'function') return null;
  var binary = atob(document.getElementById('program-wasm').textContent.replace(/\s+/g, ''));
  var bytes = new Uint8Array(binary.length);
  for (var k = 0; k < binary.length; k++) bytes[k] = binary.charCodeAt(k);
  var compiling = WebAssembly.compile(bytes);
  // Its failure is taken up by terminal.js, later than the engine looks for a handler.
  compiling.catch(function () {});
  return compiling;
})();
