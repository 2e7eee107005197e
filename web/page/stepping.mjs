// Stepping through the halvings: First, Previous, Play (at the pace chosen, #step-pace), Next,
// Last, the slider and its label (#steps), a click on a row, and the keyboard anywhere in the
// search's view. Each step shown is said to the rest of the page by the event nibunhou-step on
// the document, whose detail is { step, count } (step from 1, 0 where there is none).
import { L } from './i18n.mjs';
import { rowClicked } from './table.mjs';

const view = document.getElementById('search-view');
const play = document.getElementById('step-play');
const pace = document.getElementById('step-pace');
const slider = document.getElementById('step-slider');
const label = document.getElementById('step-label');
const buttons = {
  first: document.getElementById('step-first'),
  prev: document.getElementById('step-prev'),
  next: document.getElementById('step-next'),
  last: document.getElementById('step-last'),
};

let count = 0;       // the halvings of the run shown
let step = 0;        // the one shown, from 0
let playing = null;  // the timer of play, while it plays
// What a step does to the rest of the search: before(k, first), before anything of the step is
// written (the table's row, which measures the layout), and after(k), once the controls show it
// (the plots).
let hooks = { before() {}, after() {} };

// The step shown, from 1 (0 where there is none).
export function stepShown() { return count ? step + 1 : 0; }

export function announceStep() {
  document.dispatchEvent(new CustomEvent('nibunhou-step',
    { detail: { step: stepShown(), count } }));
}

// Halving k (from 0, kept within the run) shown; first where it is a run's first showing.
export function showStep(k, first) {
  if (!count) return;
  k = Math.max(0, Math.min(count - 1, k));
  const changed = k !== step || first;
  step = k;
  hooks.before(step, first);
  slider.value = String(step + 1);
  L.set(label, 'step.label', { step: step + 1, count });
  L.set(slider, 'step.label', { step: step + 1, count }, 'aria-valuetext');
  const focused = document.activeElement;
  buttons.first.disabled = buttons.prev.disabled = step === 0;
  buttons.next.disabled = buttons.last.disabled = step === count - 1;
  // A button that the step has disabled hands the keyboard on to the slider, which is always
  // there, so that the keys go on working.
  if (focused && focused.disabled) slider.focus();
  if (step === count - 1 && playing) pause();
  hooks.after(step);
  if (changed) announceStep();
}

// A new run of n halvings, whose steps do what given hooks do; its first step is not shown yet.
export function newRun(n, given) {
  if (playing) pause();
  count = n;
  step = 0;
  hooks = given || hooks;
  slider.max = String(Math.max(1, n));
}

// Play: a halving on at the chosen pace, up to the last; from the first where it is there.
export function pause() {
  if (!playing) return;
  clearTimeout(playing);
  playing = null;
  L.set(play, 'step.play');
  play.setAttribute('aria-pressed', 'false');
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
  L.set(play, 'step.pause');
  play.setAttribute('aria-pressed', 'true');
  tick();
}

// The controls made to work.
export function startStepping() {
  play.addEventListener('click', toggle);
  // A click on a button keeps the keyboard there (WebKit gives a clicked button none), or where
  // the step has disabled it, on the slider.
  const clicked = (button, to) => button.addEventListener('click', () => {
    showStep(to());
    if (document.activeElement === document.body || !document.activeElement) {
      (button.disabled ? slider : button).focus();
    }
  });
  clicked(buttons.first, () => 0);
  clicked(buttons.prev, () => step - 1);
  clicked(buttons.next, () => step + 1);
  clicked(buttons.last, () => count - 1);
  slider.addEventListener('input', () => showStep(Number(slider.value) - 1));
  document.getElementById('search').addEventListener('click', (e) => {
    const k = rowClicked(e);
    if (k !== null) showStep(k);
  });
  // The keyboard, anywhere in the section but on the slider (which has these keys itself):
  // the arrow keys a halving back or on, Page Up and Page Down ten, Home and End the first and
  // the last, Space plays or pauses (but on a button or a switch, which Space works).
  view.addEventListener('keydown', (e) => {
    if (e.altKey || e.ctrlKey || e.metaKey || !count) return;
    if (e.key === ' ') {
      if (/^(BUTTON|SELECT|SUMMARY|TEXTAREA)$/.test(e.target.tagName) ||
        (e.target.tagName === 'INPUT' && e.target !== slider)) return;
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
