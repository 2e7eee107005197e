// A worksheet to print (#worksheet): the run's table (#search) as it shows it, with the midpoint,
// f(midpoint) and the end that moves left blank after the first two rows, for students to fill
// in, and the whole table again, the answers, from a page of its own on (page.html's @media
// print). The button writes the worksheet into #worksheet-sheet and prints it: while the print
// lasts, the document's class worksheet-printing makes the print the worksheet alone; after it
// (afterprint), the page prints as itself again.
import { L } from './i18n.mjs';

const table = document.getElementById('search');
const root = document.documentElement;
const kPrinting = 'worksheet-printing';
// The columns that the students fill in, by the keys of their headings, after the rows given.
const kBlank = ['column.mid', 'column.fmid', 'column.moves'];
const kGiven = 2;

// A copy of the table, each cell its text alone (the shared digits' marks are the table's),
// with its blanks where blank.
function copy(blank) {
  const t = table.cloneNode(true);
  t.removeAttribute('id');
  t.className = 'worksheet-table';
  const keys = [...t.tHead.rows[0].cells].map((c) => c.getAttribute('data-i18n'));
  for (const [i, tr] of [...t.querySelectorAll('tbody tr')].entries()) {
    for (const [k, c] of [...tr.cells].entries()) {
      const empty = blank && i >= kGiven && kBlank.includes(keys[k]);
      c.textContent = empty ? '' : c.textContent;
      if (empty) c.className = 'blank';
    }
  }
  return [t, keys];
}

// The worksheet of the run shown, in the page's language. (#worksheet-sheet stands after the
// page's script, at the end of the page.)
function write() {
  const sheet = document.getElementById('worksheet-sheet');
  const [task, keys] = copy(true);
  const first = task.tBodies[0].rows[0].cells;
  const end = (name) => first[keys.indexOf('column.' + name)].textContent;
  const text = (tag, key, args) => {
    const e = document.createElement(tag);
    e.textContent = L.t(key, args);
    return e;
  };
  const answers = document.createElement('section');
  answers.id = 'worksheet-answers';
  answers.append(text('h2', 'worksheet.answers'), copy(false)[0]);
  sheet.replaceChildren(text('h2', 'worksheet.title', { left: end('left'), right: end('right') }),
    text('p', 'worksheet.name'), text('p', 'worksheet.task'), task, answers);
}

export function startWorksheet() {
  const button = document.getElementById('worksheet');
  button.addEventListener('click', () => {
    if (!table.querySelector('tbody tr')) return;
    write();
    root.classList.add(kPrinting);
    window.print();
  });
  window.addEventListener('afterprint', () => root.classList.remove(kPrinting));
  // Shown where the run halved something.
  document.addEventListener('nibunhou-step', (e) => {
    button.parentNode.hidden = !e.detail.count;
  });
}
