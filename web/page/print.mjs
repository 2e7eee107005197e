// The print (page.html's @media print): it shows the session as the terminal showed it, what was
// typed included (#print-session, which only a print shows), in place of the terminal and of the
// transcript, which holds the program's bytes alone. The view follows the terminal: terminal.mjs
// gives it the terminal (printFrom) and says when what it shows has changed (sessionChanged);
// it is written again once that is done, and again before a print.

let terminal = null;  // xterm.js's Terminal, once it is open
let due = false;      // a writing of the view is to come

// What the terminal shows, its scrollback included, as text: a line of the program's or of what
// was typed is a line, however many rows it wrapped onto (a row that the next continues is taken
// whole, its blanks included, but for the cell that a wide character left empty at its end), and
// the blank rows after the last are dropped.
function sessionText(term) {
  const buffer = term.buffer.active;
  const lines = [];
  for (let i = 0; i < buffer.length; i++) {
    const row = buffer.getLine(i);
    const next = i + 1 < buffer.length ? buffer.getLine(i + 1) : null;
    let text;
    if (next && next.isWrapped) {
      const last = row.getCell(term.cols - 1);
      const left = last && last.getChars() === '' && last.getWidth() === 1;
      text = row.translateToString(false, 0, left ? term.cols - 1 : term.cols);
    } else {
      text = row.translateToString(true);
    }
    if (row.isWrapped && lines.length) lines[lines.length - 1] += text;
    else lines.push(text);
  }
  while (lines.length && lines[lines.length - 1] === '') lines.pop();
  return lines.length ? lines.join('\n') + '\n' : '';
}

function write() {
  due = false;
  if (!terminal) return;
  const view = document.getElementById('print-session');
  const text = sessionText(terminal);
  if (view.textContent !== text) view.textContent = text;
}

// What the terminal shows has changed: the view is written again after the task that changed it
// (many keys or writes of one task, once).
export function sessionChanged() {
  if (due) return;
  due = true;
  setTimeout(write, 0);
}

// The terminal whose session the print shows.
export function printFrom(term) {
  terminal = term;
  sessionChanged();
}

// Before a print, the view as the terminal is now.
export function startPrint() {
  window.addEventListener('beforeprint', write);
}
