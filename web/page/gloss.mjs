// The program's words glossed (#gloss): each text the program writes, in the markup as it writes
// it (data-said names it), beside what it means in the page's language; the text of the outcome
// that a run reached is marked (the class reached, aria-current and the words #gloss-reached).
// Which one it is comes from the outcome that the search worked out from the exit status and the
// halvings (halvings.mjs: outcome), never from the program's output.

const gloss = document.getElementById('gloss');
const tag = document.getElementById('gloss-reached');

// The text of each outcome (the key of its reason).
const said = {
  'reason.converged': 'root',
  'reason.range': 'range_error',
  'reason.limit': 'not_converged',
  'reason.unreadable': 'not_a_number',
  'reason.ended': 'not_a_number',
};

// The outcome reached (the key of its reason), or null for none.
export function markOutcome(reason) {
  const old = gloss.querySelector('.reached');
  if (old) {
    old.classList.remove('reached');
    old.removeAttribute('aria-current');
  }
  const entry = reason && said[reason] ?
    gloss.querySelector('[data-said="' + said[reason] + '"]') : null;
  tag.hidden = !entry;
  if (!entry) {
    gloss.appendChild(tag);
    return;
  }
  entry.classList.add('reached');
  entry.setAttribute('aria-current', 'true');
  entry.querySelector('dd').appendChild(tag);
}
