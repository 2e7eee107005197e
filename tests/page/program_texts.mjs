// The program's texts, from the tests' one table of them (tests/program_texts.txt: NAME "TEXT",
// the text ending at the last " of the line, with \n and \\ the escapes, and %f or %s where a
// value goes).
import { readFileSync } from 'node:fs';

const texts = new Map();
for (const line of readFileSync(new URL('../program_texts.txt', import.meta.url), 'utf8')
  .split('\n')) {
  const entry = /^([a-z_]+) "(.*)"$/.exec(line);
  if (entry) texts.set(entry[1], entry[2].replace(/\\(.)/g, (_, c) => (c === 'n' ? '\n' : c)));
}

// The text NAME, with VALUE in place of its %f or %s where given.
export function text(name, value) {
  if (!texts.has(name)) throw new Error(`tests/program_texts.txt has no text ${name}`);
  return value === undefined ? texts.get(name) : texts.get(name).replace(/%[fs]/, () => value);
}
