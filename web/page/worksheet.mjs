// A worksheet to print (#worksheet): the run's table (#search) as it shows it, each column under
// its heading, with the midpoint, f(midpoint) and the end that moves left blank after the first
// two rows, for students to fill in, and the whole table again, the answers, from a page of its
// own on (page.html's @media print). The button writes the worksheet into #worksheet-sheet and
// prints it: while the print lasts, the document's class worksheet-printing makes the print the
// worksheet alone; after it (afterprint, or the next key or click where a browser sends none),
// the page prints as itself again.
import { L } from './i18n.mjs';

const button = document.getElementById('worksheet');
const tools = document.getElementById('worksheet-tools');
const table = document.getElementById('search');
const kPrinting = 'worksheet-printing';

// The columns that the students fill in, by the keys of their headings.
const kBlank = ['column.mid', 'column.fmid', 'column.moves'];
// The rows given whole.
const kGiven = 2;

function escaped(s) {
  return s.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
}

// The table as rows of cells' texts, and its headings with their keys.
function read() {
  const heads = [...table.tHead.rows[0].cells].map((c) => ({
    key: c.getAttribute('data-i18n'), text: c.textContent.trim() }));
  const rows = [...table.querySelectorAll('tbody tr[data-step]')].map((tr) => ({
    next: tr.getAttribute('data-next'),
    cells: [...tr.cells].map((c) => c.textContent.trim()) }));
  return { heads, rows };
}

// A table of the worksheet: each row's cells, blank where blank(row, column).
function sheetTable(heads, rows, blank, label) {
  const head = '<thead><tr>' + heads.map((h) => '<th scope="col"' +
    (h.key ? ' data-column="' + h.key + '"' : '') + '>' + escaped(h.text) + '</th>').join('') +
    '</tr></thead>';
  const body = rows.map((r, i) => '<tr data-step="' + i + '" data-next="' + r.next + '">' +
    r.cells.map((c, k) => {
      const tag = k === 0 ? 'th scope="row"' : 'td';
      const empty = blank(i, heads[k].key);
      return '<' + tag + (empty ? ' class="blank"' : '') + '>' + (empty ? '' : escaped(c)) +
        '</' + tag.split(' ')[0] + '>';
    }).join('') + '</tr>').join('');
  return '<table class="worksheet-table" aria-label="' + escaped(label) + '">' + head +
    '<tbody>' + body + '</tbody></table>';
}

// The worksheet of the run shown, in the page's language.
// (#worksheet-sheet stands after the page's script, at the end of the page.)
function write() {
  const sheet = document.getElementById('worksheet-sheet');
  const { heads, rows } = read();
  const at = (name) => heads.findIndex((h) => h.key === 'column.' + name);
  const first = rows[0].cells;
  sheet.innerHTML = '<h2>' + escaped(L.t('worksheet.title', { left: first[at('left')],
    right: first[at('right')] })) + '</h2>' +
    '<p class="worksheet-name">' + escaped(L.t('worksheet.name')) + '</p>' +
    '<p>' + escaped(L.t('worksheet.task')) + '</p>' +
    sheetTable(heads, rows, (i, key) => i >= kGiven && kBlank.includes(key),
      L.t('worksheet')) +
    '<section id="worksheet-answers"><h2>' + escaped(L.t('worksheet.answers')) + '</h2>' +
    '<p>' + escaped(L.t('worksheet.answers-note')) + '</p>' +
    sheetTable(heads, rows, () => false, L.t('worksheet.answers')) + '</section>';
}

function done() { document.documentElement.classList.remove(kPrinting); }

export function startWorksheet() {
  button.addEventListener('click', () => {
    if (!table.querySelector('tbody tr[data-step]')) return;
    write();
    document.documentElement.classList.add(kPrinting);
    window.print();
  });
  window.addEventListener('afterprint', done);
  for (const e of ['pointerdown', 'keydown']) {
    window.addEventListener(e, () => {
      if (document.documentElement.classList.contains(kPrinting)) done();
    }, true);
  }
  // Shown where the run halved something.
  document.addEventListener('nibunhou-step', (e) => { tools.hidden = !e.detail.count; });
}
