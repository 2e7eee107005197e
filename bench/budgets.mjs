// The budgets, read from budgets.json beside this file, the one place they are written, and the
// one list of their names: the browser page's tests and the benchmark take them from here
// (tests/packages/check.sh, a shell script, reads pageBytes from the JSON itself). What each
// means, and its unit, is docs/cost.md's table of the budgets, which tree.budgets holds to the
// file. Every budget must be a positive number, and asking for one that the file does not give
// is an error here, not a budget that every figure meets.
// usage: node bench/budgets.mjs NAME   (prints the budget NAME)
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';

const file = new URL('./budgets.json', import.meta.url);
const read = JSON.parse(readFileSync(file, 'utf8'));
if (read === null || typeof read !== 'object' || Array.isArray(read) ||
  Object.keys(read).length === 0) {
  throw new Error(`${fileURLToPath(file)}: not an object of budgets`);
}
const names = Object.keys(read);
for (const name of names) {
  if (typeof read[name] !== 'number' || !(read[name] > 0)) {
    throw new Error(`${fileURLToPath(file)}: ${name} is not a positive number`);
  }
}
export const budgets = new Proxy(Object.freeze(read), {
  get(target, name) {
    // (then: so that the object is not taken for a promise where it is handed on.)
    if (typeof name === 'string' && name !== 'then' && !Object.hasOwn(target, name)) {
      throw new Error(`${fileURLToPath(file)} gives no budget ${name}`);
    }
    return target[name];
  },
});

if (process.argv[1] && fileURLToPath(import.meta.url) === process.argv[1]) {
  const name = process.argv[2];
  if (process.argv.length !== 3 || !names.includes(name)) {
    console.error(`usage: node bench/budgets.mjs NAME   (NAME: ${names.join(', ')})`);
    process.exit(2);
  }
  console.log(budgets[name]);
}
