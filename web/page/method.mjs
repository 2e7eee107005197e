// The method explained (#method, its heading in the markup), beside the search: why a change of
// sign holds a root, why halving keeps it, how many halvings, and how close the printed root is;
// texts of the page's dictionary (texts.mjs: method.*).
import { L } from './i18n.mjs';

export function startMethod() {
  const method = document.getElementById('method');
  for (const part of ['sign', 'halving', 'count', 'close']) {
    L.set(method.appendChild(document.createElement('p')), 'method.' + part);
  }
}
