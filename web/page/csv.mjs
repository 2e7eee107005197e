// The search's table as CSV (RFC 4180, CRLF line ends): a header in stable English, for tools,
// and a row a halving, with the table's columns in the table's order: the halving's number, the
// ends, f at them, the midpoint and f there, the end that moves (left or right) and the width
// after the halving. Each value is written in full, as the program holds it (the fewest decimal
// digits that read back as the double; inf, -inf and nan as C reads them), and beside it in %a.
// A width beyond the double range is the infinity that the program holds. Nothing here reads the
// document.
import { csvValue } from './numbers.mjs';

// The table's columns: the row's field, the header's name; a value's %a follows it.
const columns = [['left', 'left'], ['right', 'right'], ['fleft', 'f(left)'],
  ['fright', 'f(right)'], ['mid', 'midpoint'], ['fmid', 'f(midpoint)'], ['next', 'moves'],
  ['after', 'width after']];

// A field, quoted where it holds a quote, a comma or a line break.
export function quoted(v) {
  return /[",\r\n]/.test(v) ? '"' + v.replace(/"/g, '""') + '"' : v;
}

// The header's fields.
export function csvHeader() {
  const header = ['n'];
  for (const [field, name] of columns) {
    header.push(name);
    if (field !== 'next') header.push(name + ' %a');
  }
  return header;
}

// The rows of parseHalvings (halvings.mjs) as the text of a CSV file.
export function csv(rows) {
  const lines = [csvHeader().map(quoted).join(',')];
  rows.forEach((r, i) => {
    const line = [String(i + 1)];
    for (const [field] of columns) {
      if (field === 'next') line.push(r.next);
      else line.push(csvValue(r[field]), r.hex[field]);
    }
    lines.push(line.map(quoted).join(','));
  });
  return lines.join('\r\n') + '\r\n';
}
