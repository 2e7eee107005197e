// The program's words glossed (#gloss): each text the program writes (kSaid, as it writes it, x
// for the number it prints and w for the word it echoes; data-said names it as the tests' table
// of the program's texts does), beside what it means in the page's language; the text of the
// outcome that a run reached is marked (the class reached, aria-current and the words
// #gloss-reached). Which one it is comes from the outcome that the search worked out from the
// exit status and the halvings (halvings.mjs: outcome), never from the program's output.
import { made } from './i18n.mjs';

const kSaid = [['left_prompt', 'left number'], ['right_prompt', 'right number'],
  ['root', 'kai ', 'x'], ['range_error', 'error ,han-i wo minaosite kudasai '],
  ['not_converged', 'not syusoku'], ['not_a_number', 'error ,suuji wo nyuuryoku site kudasai'],
  ['closing_prompt', 'end, input moji-key and enter-key, wo osite kudasai'],
  ['echo', 'syuuryou simasu, input key ', 'w']];

// The text of each outcome (the key of its reason).
const kReached = {
  'reason.converged': 'root',
  'reason.range': 'range_error',
  'reason.limit': 'not_converged',
  'reason.unreadable': 'not_a_number',
  'reason.ended': 'not_a_number',
};

const gloss = document.getElementById('gloss');
let tag = null;

// The gloss written, none marked.
export function startGloss() {
  const heading = made('p', 'gloss.heading');
  heading.id = 'gloss-heading';
  const list = made('dl');
  for (const [name, said, value] of kSaid) {
    const entry = list.appendChild(made('div'));
    entry.setAttribute('data-said', name);
    const code = entry.appendChild(made('dt'))
      .appendChild(made('code', null, { textContent: said }));
    if (value) code.appendChild(made('var', null, { textContent: value }));
    entry.appendChild(made('dd')).appendChild(made('span', 'gloss.' + name));
  }
  tag = made('strong', 'gloss.reached');
  tag.id = 'gloss-reached';
  tag.hidden = true;
  gloss.append(heading, list, tag);
}

// The outcome reached (the key of its reason), or null for none. (The first run's is none, before
// the gloss is written.)
export function markOutcome(reason) {
  if (!tag) return;
  const old = gloss.querySelector('.reached');
  if (old) {
    old.classList.remove('reached');
    old.removeAttribute('aria-current');
  }
  const entry = reason && kReached[reason] ?
    gloss.querySelector('[data-said="' + kReached[reason] + '"]') : null;
  tag.hidden = !entry;
  if (!entry) {
    gloss.appendChild(tag);
    return;
  }
  entry.classList.add('reached');
  entry.setAttribute('aria-current', 'true');
  entry.querySelector('dd').appendChild(tag);
}
