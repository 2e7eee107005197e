// The dialogue's outcome runs, from the tests' one table of them (tests/outcomes.txt: NAME "INPUT"
// OUTCOME VALUE WORD STATUS HALVINGS, apart by white space, with \n and \\ the escapes of INPUT,
// and - for a VALUE the outcome has not). A line that is not a run, or a name given twice, throws
// when the module is loaded.
import { readFileSync } from 'node:fs';

const file = new URL('../outcomes.txt', import.meta.url);
const row =
  /^(\w+)\s+"((?:[^"\\]|\\[n\\])*)"\s+(root|range_error|not_converged)\s+(\S+)\s+(\S+)\s+(\d+)\s+(\d+)$/;

// Each run: { name, input, outcome, value, word, status, halvings }, value null where the table
// has -, status and halvings numbers.
export const outcomes = [];
readFileSync(file, 'utf8').split('\n').forEach((line, index) => {
  if (line.trim() === '' || line.startsWith('#')) return;
  const where = `${file.pathname}:${index + 1}`;
  const run = row.exec(line.trim());
  if (!run) throw new Error(`${where}: not NAME "INPUT" OUTCOME VALUE WORD STATUS HALVINGS`);
  const [, name, input, outcome, value, word, status, halvings] = run;
  if ((outcome === 'root') !== (value !== '-')) {
    throw new Error(`${where}: a root has its value, another outcome -`);
  }
  if (outcomes.some((o) => o.name === name)) throw new Error(`${where}: ${name} is there twice`);
  outcomes.push({
    name,
    input: input.replace(/\\(.)/g, (_, c) => (c === 'n' ? '\n' : c)),
    outcome,
    value: value === '-' ? null : value,
    word,
    status: Number(status),
    halvings: Number(halvings),
  });
});
if (outcomes.length === 0) throw new Error(`${file.pathname} has no runs`);

// The run named NAME.
export function outcomeNamed(name) {
  const found = outcomes.find((o) => o.name === name);
  if (!found) throw new Error(`tests/outcomes.txt has no run ${name}`);
  return found;
}
