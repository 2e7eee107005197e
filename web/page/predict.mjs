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
const answers = { left: choices.querySelector('[data-predict="left"]'),
  right: choices.querySelector('[data-predict="right"]') };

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
function conceal() {
  for (const tr of table.querySelectorAll('tbody tr[data-step]')) {
    tr.classList.toggle('unseen', on && Number(tr.getAttribute('data-step')) > seen);
  }
  for (const group of table.tBodies) {
    const first = group.rows[0];
    group.classList.toggle('unseen', on && !!first &&
      Number(first.getAttribute('data-step')) > seen);
  }
}
// Halving k seen: its row, and its group, shown.
function unveil(k) {
  seen = Math.max(seen, k);
  const tr = table.querySelector('tbody tr[data-step="' + k + '"]');
  if (!tr) return;
  tr.classList.remove('unseen');
  tr.parentNode.classList.remove('unseen');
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
    L.set(asking, ...question(row(k), k, count));
    told.textContent = '';
    told.removeAttribute('data-i18n');
    told.removeAttribute('data-verdict');
    choices.hidden = false;
    said.textContent = L.t(...question(row(k), k, count));
  }
  const at = document.activeElement;
  if (at && at !== document.body && !choices.contains(at)) back = at;
  answers.left.focus();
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
  asking.textContent = '';
  asking.removeAttribute('data-i18n');
  told.textContent = '';
  told.removeAttribute('data-i18n');
  told.removeAttribute('data-verdict');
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
  for (const [end, button] of Object.entries(answers)) {
    button.addEventListener('click', () => answer(end));
  }
  // Within the two answers the arrow keys go from one to the other, and step nothing.
  choices.addEventListener('keydown', (e) => {
    const to = { ArrowLeft: 'left', ArrowUp: 'left', ArrowRight: 'right', ArrowDown: 'right',
      Home: 'left', End: 'right' }[e.key];
    if (!to || e.altKey || e.ctrlKey || e.metaKey) return;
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
