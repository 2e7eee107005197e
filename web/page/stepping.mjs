// Stepping through the halvings: First, Previous, Play (at the pace chosen, #step-pace), Next,
// Last, the slider and its label (#steps), a click on a row, and the keyboard anywhere in the
// search's view. Each step shown is said to the rest of the page by the event nibunhou-step on
// the document, whose detail is { step, count } (step from 1, 0 where there is none), and to a
// screen reader in the polite live region #step-spoken: once a step, and once at the end of a
// drag of the slider.
//
// The bar stays still: Play holds both its labels, one of them unseen, and the halving's label
// holds an unseen copy as long as the longest a run can have (the program's limit of halvings),
// so that neither a label's change nor the step moves another control (page.html). A button that
// cannot act at the step shown is aria-disabled, not disabled: it keeps its place in the
// keyboard's order, and where it has the focus as it stops acting, or is clicked or pressed
// while it cannot act, the focus goes to the slider, which always acts.
import { L } from './i18n.mjs';
import { decimal, signKey } from './numbers.mjs';
import { iterationLimit } from './program.mjs';
import { rowClicked } from './table.mjs';

const view = document.getElementById('search-view');
const play = document.getElementById('step-play');
const pace = document.getElementById('step-pace');
const slider = document.getElementById('step-slider');
const label = document.getElementById('step-label');
const labelRoom = document.getElementById('step-label-room');
const spoken = document.getElementById('step-spoken');
const buttons = {
  first: document.getElementById('step-first'),
  prev: document.getElementById('step-prev'),
  next: document.getElementById('step-next'),
  last: document.getElementById('step-last'),
};
const stepButtons = Object.values(buttons);

let count = 0;       // the halvings of the run shown
let step = 0;        // the one shown, from 0
let playing = null;  // the timer of play, while it plays
// What a step does to the rest of the search: before(k, first), before anything of the step is
// written (the table's row, which measures the layout), and after(k), once the controls show it
// (the plots); row(k), the halving k (halvings.mjs: parseHalvings), for what is said of it.
let hooks = { before() {}, after() {}, row() { return null; } };
// Whether a step on to halving k may be shown now, pass(k), and each new run of n halvings with
// its halving k as row(k), run(n, row): predict.mjs's, where a student predicts each halving
// before it is shown.
let gate = { pass() { return true; }, run() {} };
export function gateSteps(given) { gate = given; }

// A button that cannot act now, and one made so or not.
const dead = (button) => button.getAttribute('aria-disabled') === 'true';
function able(button, acts) {
  if (acts) button.removeAttribute('aria-disabled');
  else button.setAttribute('aria-disabled', 'true');
}

// The step shown, from 1 (0 where there is none).
export function stepShown() { return count ? step + 1 : 0; }

export function announceStep() {
  document.dispatchEvent(new CustomEvent('nibunhou-step',
    { detail: { step: stepShown(), count } }));
}

// The step shown, said in #step-spoken: the halving, its interval, the sign of f at its midpoint
// and the end that moves there.
function speak() {
  const r = count ? hooks.row(step) : null;
  if (!r) {
    spoken.textContent = '';
    return;
  }
  // (Not kept as a keyed text: another language says the next step, not this one again.)
  spoken.textContent = L.t('step.spoken', { step: step + 1, count, left: decimal(r.left),
    right: decimal(r.right), mid: decimal(r.mid), sign: signKey(r.fmid),
    end: { key: 'step.spoken.' + r.next } });
}

// Halving k (from 0, kept within the run) shown; first where it is a run's first showing, which
// is not said (the program's own output has just been); quiet where it is a step of a drag of
// the slider, said at the drag's end.
export function showStep(k, first, quiet) {
  if (!count) return;
  k = Math.max(0, Math.min(count - 1, k));
  // A step that waits for the student's prediction: the slider back at the step shown.
  if (!first && !gate.pass(k)) {
    slider.value = String(step + 1);
    return;
  }
  const changed = k !== step || first;
  step = k;
  hooks.before(step, first);
  slider.value = String(step + 1);
  L.set(label, 'step.label', { step: step + 1, count });
  L.set(slider, 'step.label', { step: step + 1, count }, 'aria-valuetext');
  const focused = document.activeElement;
  able(buttons.first, step > 0);
  able(buttons.prev, step > 0);
  able(buttons.next, step < count - 1);
  able(buttons.last, step < count - 1);
  // A button that the step has made unable to act hands the keyboard on to the slider, which
  // always acts, so that the keys go on working.
  if (stepButtons.includes(focused) && dead(focused)) slider.focus();
  if (step === count - 1 && playing) pause();
  hooks.after(step);
  if (changed) {
    announceStep();
    if (!first && !quiet) speak();
  }
}

// A new run of n halvings, whose steps do what given hooks do; its first step is not shown yet.
export function newRun(n, given) {
  if (playing) pause();
  count = n;
  step = 0;
  hooks = given || hooks;
  gate.run(n, (k) => hooks.row(k));
  slider.max = String(Math.max(1, n));
  spoken.textContent = '';
  // The label's room: as long as the longest label of any run.
  if (n > 0) {
    let most = n;
    try {
      most = Math.max(n, iterationLimit());
    } catch {
      // (the program's own instance not there: this run's own longest)
    }
    L.set(labelRoom, 'step.label', { step: most, count: most });
  }
}

// Play: a halving on at the chosen pace, up to the last; from the first where it is there.
function pressed(on) {
  play.setAttribute('aria-pressed', on ? 'true' : 'false');
  // Both labels stay in the button, for its width; the one not shown is not read either.
  play.children[0].setAttribute('aria-hidden', on ? 'true' : 'false');
  play.children[1].setAttribute('aria-hidden', on ? 'false' : 'true');
}
export function pause() {
  if (!playing) return;
  clearTimeout(playing);
  playing = null;
  pressed(false);
}
function tick() {
  playing = setTimeout(() => {
    showStep(step + 1);
    if (playing) tick();
  }, Number(pace.value));
}
function toggle() {
  if (!count) return;
  if (playing) {
    pause();
    return;
  }
  if (step === count - 1) showStep(0);
  pressed(true);
  tick();
}

// The controls made to work.
export function startStepping() {
  pressed(false);
  L.listen(() => { spoken.textContent = ''; });
  play.addEventListener('click', toggle);
  // A click on a button, or Enter or Space on it, keeps the keyboard there (WebKit gives a
  // clicked button none), or where the button cannot act (now, or after the step), on the
  // slider.
  const clicked = (button, to) => button.addEventListener('click', () => {
    if (!dead(button)) showStep(to());
    const at = document.activeElement;
    if (dead(button) && (at === button || at === document.body || !at)) slider.focus();
    else if (at === document.body || !at) button.focus();
  });
  clicked(buttons.first, () => 0);
  clicked(buttons.prev, () => step - 1);
  clicked(buttons.next, () => step + 1);
  clicked(buttons.last, () => count - 1);
  // The slider's steps as it is dragged are shown, and the step it is left at is said (a key
  // on the slider is an input and a change at once: said once).
  slider.addEventListener('input', () => showStep(Number(slider.value) - 1, false, true));
  slider.addEventListener('change', () => {
    if (count) speak();
  });
  document.getElementById('search').addEventListener('click', (e) => {
    const k = rowClicked(e);
    if (k !== null) showStep(k);
  });
  // The keyboard, anywhere in the section but on the slider (which has these keys itself):
  // the arrow keys a halving back or on, Page Up and Page Down ten, Home and End the first and
  // the last, Space plays or pauses (but on a button, a switch or a link, which Space works).
  view.addEventListener('keydown', (e) => {
    if (e.altKey || e.ctrlKey || e.metaKey || !count) return;
    if (e.key === ' ') {
      if (/^(BUTTON|SELECT|SUMMARY|TEXTAREA)$/.test(e.target.tagName) ||
        (e.target.tagName === 'INPUT' && e.target !== slider) ||
        (e.target.closest && e.target.closest('a[href]'))) return;
      e.preventDefault();
      toggle();
      return;
    }
    if (e.target === slider || e.target === pace) return;
    const to = {
      ArrowLeft: step - 1, ArrowUp: step - 1, ArrowRight: step + 1, ArrowDown: step + 1,
      PageUp: step - 10, PageDown: step + 10, Home: 0, End: count - 1,
    }[e.key];
    if (to === undefined) return;
    e.preventDefault();
    showStep(to);
  });
}
