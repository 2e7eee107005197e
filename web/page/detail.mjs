// The detail line of the halving shown (#search-detail): every value of its row in full, its
// shortest decimal (the fewest digits that read back as the double) beside its %a, which the
// table, with its bounded digits, rounds.
import { L } from './i18n.mjs';
import { decimal } from './numbers.mjs';

const detail = document.getElementById('search-detail');

// The values, in the table's order: the row's field, the key of its column's heading.
const values = [['left', 'column.left'], ['right', 'column.right'], ['fleft', 'column.fleft'],
  ['fright', 'column.fright'], ['mid', 'column.mid'], ['fmid', 'column.fmid'],
  ['next', 'column.moves'], ['after', 'column.width']];

function escaped(s) {
  return s.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
}

// Row k (from 0) of rows in the detail line. Its elements are made once, in the language shown,
// and a step writes only the texts that change: written afresh as markup, the line was laid out
// whole at every step.
let made = null;  // the language the line's elements were made in
function write(e, text) {
  if (e.textContent !== text) e.textContent = text;
}
export function writeDetail(rows, k) {
  const r = rows[k];
  if (made !== L.language() || !detail.firstChild) {
    const items = values.map(([field, key]) => {
      const value = field === 'next' ? '<span class="full"></span>'
        : '<span class="full"></span> <code class="exact"></code>';
      return '<div><dt>' + escaped(L.t(key)) + '</dt><dd data-field="' + field + '">' + value +
        '</dd></div>';
    });
    detail.innerHTML = '<p></p><dl>' + items.join('') + '</dl>';
    made = L.language();
  }
  write(detail.firstChild, L.t('detail', { step: k + 1 }));
  for (const dd of detail.querySelectorAll('dd')) {
    const field = dd.getAttribute('data-field');
    if (field === 'next') {
      write(dd.firstChild, L.t('moves.' + r.next));
    } else {
      write(dd.firstChild, decimal(r[field]));
      write(dd.lastChild, r.hex[field]);
    }
  }
  detail.setAttribute('data-step', String(k + 1));
}

export function clearDetail() {
  detail.replaceChildren();
  detail.removeAttribute('data-step');
}
