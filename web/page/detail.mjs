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

// Row k (from 0) of rows in the detail line.
export function writeDetail(rows, k) {
  const r = rows[k];
  const items = values.map(([field, key]) => {
    const value = field === 'next'
      ? '<span class="full">' + escaped(L.t('moves.' + r.next)) + '</span>'
      : '<span class="full">' + escaped(decimal(r[field])) + '</span> <code class="exact">' +
        r.hex[field] + '</code>';
    return '<div><dt>' + escaped(L.t(key)) + '</dt><dd data-field="' + field + '">' + value +
      '</dd></div>';
  });
  detail.innerHTML = '<p>' + escaped(L.t('detail', { step: k + 1 })) + '</p><dl>' +
    items.join('') + '</dl>';
  detail.setAttribute('data-step', String(k + 1));
}

export function clearDetail() {
  detail.replaceChildren();
  detail.removeAttribute('data-step');
}
