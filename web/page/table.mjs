// The search's table (#search): a row a halving, each double in decimal, a bounded number of
// significant digits in one notation per column for the whole run (columns.mjs), or, with the
// exact switch, as C's %a writes it; the digits that the two ends share marked, the values'
// points in line; and the row of the halving shown marked and scrolled into view in the table's
// box. Each value in full is the detail line's (detail.mjs) and the CSV's (csv.mjs).
import { L } from './i18n.mjs';
import { cellTexts, columnFormats, sharedDigits, valueColumns } from './columns.mjs';
import { splitLengths } from './numbers.mjs';

// The rows in groups of kGroupRows, each group after the first laid out only when it is
// scrolled into view (its height until then that of its rows, page.html). The engines watch
// each such element for that every frame, and two thousand of them cost more than the step; the
// rows of a group come into view together, and a jump lays out each group that it shows: at
// fifty rows a group, that was the largest part of a jump in WebKit.
export const kGroupRows = 20;

const table = document.getElementById('search');
const scroller = document.getElementById('search-scroll');
// The columns' widths, in a style sheet of the page's own (sheets.mjs).
const columnStyle = document.head.appendChild(document.createElement('style'));
let rowElements = [];  // the table's rows, in order
// Whether the table is wider than its box, which then scrolls sideways (its sticky columns,
// page.html): told after each layout that changes either's size, not measured in a step.
if (window.ResizeObserver) {
  // (At the next frame, not within the observer's own delivery, which the class's change
  // would make an observer's loop.)
  const sideways = () => requestAnimationFrame(() => scroller.classList.toggle('sideways',
    table.offsetWidth > scroller.clientWidth));
  const watch = new ResizeObserver(sideways);
  watch.observe(table);
  watch.observe(scroller);
} else {
  scroller.classList.add('sideways');
}

// A value (as HTML) with its first `shared` characters marked.
function marked(text, shared) {
  return shared ? '<mark>' + text.slice(0, shared) + '</mark>' + text.slice(shared) : text;
}

// The table of rows (parseHalvings, halvings.mjs), in %a where hex.
export function fillTable(rows, hex) {
  const html = [];
  const formats = columnFormats(rows);
  const widths = valueColumns.map(() => [1, 0]);
  const moves = { left: L.t('moves.left'), right: L.t('moves.right') };
  rows.forEach((r, i) => {
    const t = cellTexts(r, formats, hex);
    const shared = sharedDigits(r, t, formats, hex);
    // Right-aligned in a monospace font, each value padded on its right by what its part after
    // the point lacks of the column's longest (a style of the cell, not text): the points in
    // line, with no element more a value.
    const lengths = valueColumns.map((c, k) => {
      const l = splitLengths(t[c]);
      widths[k][0] = Math.max(widths[k][0], l[0]);
      widths[k][1] = Math.max(widths[k][1], l[1]);
      return l[1];
    });
    const cells = valueColumns.map((c, k) => '<td style="--a:' + lengths[k] + '">' +
      marked(t[c], c === 'left' || c === 'right' ? shared : 0) + '</td>');
    cells.splice(6, 0, '<td class="moves">' + moves[r.next] + '</td>');
    html.push('<tr data-step="' + i + '" data-next="' + r.next + '" data-left="' +
      r.hex.left + '" data-right="' + r.hex.right + '" data-mid="' + r.hex.mid +
      '" data-fmid="' + r.hex.fmid + '" data-width="' + r.hex.width + '" data-fleft="' +
      r.hex.fleft + '" data-fright="' + r.hex.fright + '" data-after="' + r.hex.after +
      '"><th scope="row">' + (i + 1) + '</th>' + cells.join('') + '</tr>');
  });
  // Each column as wide as its longest value and its heading's longest word (a wide character
  // two), the points in line.
  let css = '';
  const column = [2, 3, 4, 5, 6, 7, 9];
  const heads = table.tHead.rows[0].cells;
  widths.forEach((w, k) => {
    const sel = '#search tr > :nth-child(' + column[k] + ')';
    const head = Math.max(...heads[column[k] - 1].textContent.split(/\s+/)
      .map((t) => t.replace(/[^\x00-\xff]/g, '  ').length));
    css += sel + '{width:calc(' + Math.max(w[0] + w[1], head) + 'ch + 0.8rem);--f:' + w[1] + '}';
  });
  css += '#search tbody.later{--rows:' + kGroupRows + '}';
  columnStyle.textContent = css;
  const groups = [];
  for (let g = 0; g < html.length; g += kGroupRows) {
    groups.push('<tbody' + (g ? ' class="later"' : '') + '>' +
      html.slice(g, g + kGroupRows).join('') + '</tbody>');
  }
  emptyTable();
  table.insertAdjacentHTML('beforeend', groups.join(''));
  rowElements = Array.from(table.querySelectorAll('tbody tr'));
}

export function emptyTable() {
  for (const b of Array.from(table.tBodies)) b.remove();
  rowElements = [];
}

// Row k (from 0) marked as the one shown, and scrolled into view within the table's own box,
// not the page's (not at the first showing of a run, which starts at the top anyway and need
// not wait for the table's layout).
export function markRow(k, first) {
  const row = rowElements[k];
  // Its place is its group's and its row's in the group (the rows are one line high each): the
  // row's own would lay out a group not yet in view, in the middle of the step. Measured before
  // anything of the step is written, while the layout of the frame before still holds.
  let scrollTo = null;
  if (!first) {
    const high = rowElements[0].offsetHeight;
    const top = row.parentNode.offsetTop + (k % kGroupRows) * high;
    const scrolled = scroller.scrollTop;
    if (top < scrolled + high || top + 2 * high > scrolled + scroller.clientHeight) {
      scrollTo = Math.max(0, top - scroller.clientHeight / 2);
    }
  }
  const old = table.querySelector('tr.current');
  if (old) {
    old.classList.remove('current');
    old.removeAttribute('aria-current');
  }
  row.classList.add('current');
  row.setAttribute('aria-current', 'step');
  if (scrollTo !== null) scroller.scrollTop = scrollTo;
}

// The halving (from 0) of a click on the table, or null.
export function rowClicked(e) {
  const tr = e.target.closest('tbody tr');
  return tr ? Number(tr.getAttribute('data-step')) : null;
}
