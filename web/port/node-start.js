// Appended outside a WebAssembly build's factory (--extern-post-js). Under node, the build starts
// as the program itself does: `node nibunhou.js` reads standard input, writes standard output
// and exits with the program's status. In the page, the factory runs only when the page calls it.
if (typeof require === 'function' && typeof module === 'object' && require.main === module) {
  nibunhouProgram();
}
