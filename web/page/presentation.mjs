// Presentation mode, for the back of a room (page.html's html[data-view="present"]): a switch
// (#present), kept in the address as &view=present, as the language is.
let on = false;
const listeners = [];

// Whether the page is in presentation mode.
export function presenting() { return on; }

function show() {
  if (on) document.documentElement.setAttribute('data-view', 'present');
  else document.documentElement.removeAttribute('data-view');
}

// fn is called after each change of the mode (the link to the run keeps it).
export function whenChanged(fn) { listeners.push(fn); }

// The mode as the address asks, before anything is laid out, and the switch.
export function startPresentation() {
  on = new URLSearchParams(location.search).get('view') === 'present';
  show();
  const button = document.getElementById('present');
  button.setAttribute('aria-pressed', String(on));
  button.addEventListener('click', () => {
    on = !on;
    button.setAttribute('aria-pressed', String(on));
    show();
    try {
      const a = new URL(location.href);
      if (on) a.searchParams.set('view', 'present');
      else a.searchParams.delete('view');
      history.replaceState(history.state, '', a.href);
    } catch (problem) {
      // An address that cannot be changed (a sandboxed document): the mode changed anyway.
    }
    // The terminal, the plots and the link, for the new sizes.
    window.dispatchEvent(new Event('resize'));
    for (const fn of listeners) fn();
  });
}
