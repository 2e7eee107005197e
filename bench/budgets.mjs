// The budgets, read from budgets.json beside this file, the one place they are written: the
// browser page's tests and the benchmark take them from here (tests/packages/check.sh, a shell
// script, reads pageBytes from the JSON itself).
//   pageBytes           the page's size, in bytes
//   newTabAddedMs       the page's first prompt in a new tab less that of xterm.js alone, in ms
//   sameTabMs           the page's first prompt when opened again in the same tab, in ms
//   stepMs              a step through the 2000 halvings of a NaN end, input to next frame, at
//                       the 95th percentile, in ms
//   makeTestSeconds     make test on two cores of a quiet machine, wall time, in s (the bound)
//   makeTestAimSeconds  the same, the time aimed at
// Every budget must be a positive number; a missing or malformed one is an error here, not a
// budget that every figure meets.
// usage: node bench/budgets.mjs NAME   (prints the budget NAME)
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';

const kNames = ['pageBytes', 'newTabAddedMs', 'sameTabMs', 'stepMs', 'makeTestSeconds',
  'makeTestAimSeconds'];
const file = new URL('./budgets.json', import.meta.url);
const read = JSON.parse(readFileSync(file, 'utf8'));
for (const name of kNames) {
  if (typeof read[name] !== 'number' || !(read[name] > 0)) {
    throw new Error(`${fileURLToPath(file)}: ${name} is not a positive number`);
  }
}
const unknown = Object.keys(read).filter((name) => !kNames.includes(name));
if (unknown.length) {
  throw new Error(`${fileURLToPath(file)}: unknown budgets ${unknown.join(', ')}`);
}
export const budgets = Object.freeze(read);

if (process.argv[1] && fileURLToPath(import.meta.url) === process.argv[1]) {
  const name = process.argv[2];
  if (process.argv.length !== 3 || !kNames.includes(name)) {
    console.error(`usage: node bench/budgets.mjs NAME   (NAME: ${kNames.join(', ')})`);
    process.exit(2);
  }
  console.log(budgets[name]);
}
