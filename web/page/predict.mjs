// The student who predicts (#predict-box): a switch, #predict; while it is on, a step on past the
// halvings seen so far (Next, the arrow keys, Play, Last, the slider) first asks which end takes
// the next halving's midpoint, with two buttons, [data-predict=left] and [data-predict=right],
// named as the table's rows name the end that moves (data-next). The halvings not seen yet are
// not shown in the table. An answer shows the halving, and #predict-verdict says whether it was
// right (data-verdict="correct" or "wrong") and why, with the sign of f at the midpoint; the
// score of the run (#predict-score) counts the answers. The question and the verdict are said in
// the polite live region #predict-said. What is asked and told is verdict.mjs's, from the
// program's own halvings; the steps are stepping.mjs's, which asks here before it shows one.
import { L } from './i18n.mjs';
import { gateSteps, pause, showStep, stepShown } from './stepping.mjs';
import { question, score, verdict } from './verdict.mjs';

const byId = (id) => document.getElementById(id);
const box = byId('predict-box');
const toggle = byId('predict');
const panel = byId('predict-panel');
const asking = byId('predict-ask');
const choices = byId('predict-choices');
const told = byId('predict-verdict');
const tally = byId('predict-score');
const said = byId('predict-said');
const table = byId('search');
const slider = byId('step-slider');
const answers = [...choices.querySelectorAll('[data-predict]')];

let on = false;
let count = 0;             // the halvings of the run shown
let row = () => null;      // its halving k (from 0), as halvings.mjs reads it
let seen = 0;              // the last halving seen (from 0): those after it are not shown
let asked = null;          // the halving asked about (from 0), while the question waits
let right = 0;             // the run's right answers,
let answered = 0;          // of all those given
let back = null;           // where the keyboard was when the question was asked

// The table's rows after the last seen, and its groups of rows that hold only such rows, not
// shown while the switch is on (page.html: .unseen).
const unseen = (tr) => on && !!tr && Number(tr.getAttribute('data-step')) > seen;
function conceal() {
  for (const tr of table.querySelectorAll('tr[data-step]')) {
    tr.classList.toggle('unseen', unseen(tr));
  }
  for (const group of table.tBodies) group.classList.toggle('unseen', unseen(group.rows[0]));
}
// Halving k seen: its row, and its group, shown.
function unveil(k) {
  seen = Math.max(seen, k);
  const tr = table.querySelector('tr[data-step="' + k + '"]');
  if (!tr) return;
  tr.classList.remove('unseen');
  tr.parentNode.classList.remove('unseen');
}
// An element's text, and its key, gone.
function blank(e) {
  e.textContent = '';
  e.removeAttribute('data-i18n');
  e.removeAttribute('data-verdict');
}

function showScore() {
  tally.hidden = answered === 0;
  if (answered) L.set(tally, ...score(right, answered));
}

// The question before halving k is shown; the keyboard on its first answer.
function ask(k) {
  pause();
  if (asked !== k) {
    asked = k;
    const q = question(row(k), k, count);
    L.set(asking, ...q);
    blank(told);
    choices.hidden = false;
    said.textContent = L.t(...q);
  }
  const at = document.activeElement;
  if (at && at !== document.body && !choices.contains(at)) back = at;
  answers[0].focus();
}

// The answer given: the verdict, the score, and the halving shown; the keyboard back where it
// was, or on the slider where that cannot act now.
function answer(end) {
  if (asked === null) return;
  const k = asked;
  const v = verdict(row(k), end);
  answered++;
  if (v.verdict === 'correct') right++;
  asked = null;
  choices.hidden = true;
  L.set(told, v.key, v.args);
  told.setAttribute('data-verdict', v.verdict);
  showScore();
  said.textContent = L.t(v.key, v.args) + ' ' + L.t(...score(right, answered));
  unveil(k);
  showStep(k);
  const to = back && back.isConnected && !back.disabled && !back.closest('[hidden]') &&
    back.getAttribute('aria-disabled') !== 'true' ? back : slider;
  back = null;
  to.focus();
}

function cancel() {
  asked = null;
  choices.hidden = true;
  blank(asking);
  blank(told);
}

function switched(to) {
  on = to;
  toggle.setAttribute('aria-checked', String(on));
  panel.hidden = !on;
  // From the halving shown: those after it are to be predicted.
  if (on) seen = Math.max(0, stepShown() - 1);
  else cancel();
  conceal();
}

export function startPredict() {
  gateSteps({
    pass(k) {
      if (!on || k <= seen) {
        seen = Math.max(seen, k);
        return true;
      }
      // A jump past the last seen from before it goes as far as that; from there, it asks.
      if (stepShown() - 1 < seen) showStep(seen);
      else ask(seen + 1);
      return false;
    },
    run(n, rowOf) {
      count = n;
      row = rowOf;
      seen = 0;
      right = answered = 0;
      back = null;
      cancel();
      showScore();
      box.hidden = n === 0;
    },
  });
  toggle.addEventListener('click', () => switched(!on));
  choices.addEventListener('click', (e) => {
    const end = e.target.getAttribute('data-predict');
    if (end) answer(end);
  });
  // Within the two answers the arrow keys go from one to the other (left, then right), and step
  // nothing.
  choices.addEventListener('keydown', (e) => {
    const to = { ArrowLeft: 0, ArrowUp: 0, Home: 0, ArrowRight: 1, ArrowDown: 1, End: 1 }[e.key];
    if (to === undefined || e.altKey || e.ctrlKey || e.metaKey) return;
    e.preventDefault();
    e.stopPropagation();
    answers[to].focus();
  });
  // The table written again (another language, the exact switch, a new run): its rows not seen
  // hidden again.
  new MutationObserver(() => {
    if (on) conceal();
  }).observe(table, { childList: true });
}
