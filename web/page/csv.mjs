// The search's halvings as CSV (RFC 4180, CRLF line ends): a header, and a row a halving, each
// value in decimal (the fewest digits that read back as the double; inf, -inf and nan as C reads
// them) and in %a. Nothing here reads the document.
import { csvValue } from './numbers.mjs';

// The columns: the row's field, the header's name.
const columns = [['left', 'left'], ['right', 'right'], ['mid', 'midpoint'],
  ['fmid', 'f(midpoint)'], ['width', 'width']];

// A field, quoted where it holds a quote, a comma or a line break.
export function quoted(v) {
  return /[",\r\n]/.test(v) ? '"' + v.replace(/"/g, '""') + '"' : v;
}

// The rows of parseHalvings (halvings.mjs) as the text of a CSV file.
export function csv(rows) {
  const header = ['n'];
  for (const [, name] of columns) header.push(name, name + ' %a');
  const lines = [header.map(quoted).join(',')];
  rows.forEach((r, i) => {
    const line = [String(i + 1)];
    for (const [field] of columns) line.push(csvValue(r[field]), r.hex[field]);
    lines.push(line.map(quoted).join(','));
  });
  return lines.join('\r\n') + '\r\n';
}
