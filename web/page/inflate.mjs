// fflate's inflate alone (inflateSync, raw deflate), for an engine without DecompressionStream:
// program.mjs imports this module only there (import()), so that the bundle builds fflate's tables
// only then, and not as the page starts, and takes of fflate only what inflates.
export { inflateSync } from 'fflate';
