// The terminal's line discipline, what a terminal does in its usual mode: echo, Backspace, Ctrl-U,
// Enter and Ctrl-D; and what the touch screens' line field (terminal.mjs) gives it, and the
// half-width form of a line typed in full-width characters. Nothing here reads the document.

// Columns a character takes: two for the wide characters of East Asian scripts, none for
// combining marks, one otherwise (what Backspace has to rub out).
export function columns(c) {
  const p = c.codePointAt(0);
  if (/\p{M}/u.test(c)) return 0;
  if ((p >= 0x1100 && p <= 0x115f) || (p >= 0x2e80 && p <= 0xa4cf) ||
      (p >= 0xac00 && p <= 0xd7a3) || (p >= 0xf900 && p <= 0xfaff) ||
      (p >= 0xfe30 && p <= 0xfe4f) || (p >= 0xff00 && p <= 0xff60) ||
      (p >= 0xffe0 && p <= 0xffe6) || (p >= 0x1f300 && p <= 0x1faff) ||
      (p >= 0x20000 && p <= 0x3fffd)) {
    return 2;
  }
  return 1;
}

// What rubs out a character on the terminal.
function rubOut(c) {
  const w = columns(c);
  return '\b'.repeat(w) + ' '.repeat(w) + '\b'.repeat(w);
}

// A line discipline: take(data) handles the keys of data (a string) and returns
//   { echo, sent, ended }: what the terminal shows for them, the pieces of input they send
//   (a line with its newline; at Ctrl-D the line as it is, without one) and whether the input
//   has ended (Ctrl-D at the start of a line, after which the rest of data is not read).
// CR, LF and a pasted CR LF are each one Enter. An escape sequence (a cursor key) is not part of
// the line: it and what follows it in data are dropped.
export function lineDiscipline() {
  let line = [];
  return {
    take(data) {
      const chars = Array.from(data);
      let echo = '';
      const sent = [];
      let ended = false;
      for (let i = 0; i < chars.length; i++) {
        const c = chars[i];
        if (c === '\r' || c === '\n') {
          if (c === '\n' && i > 0 && chars[i - 1] === '\r') continue;  // pasted CR LF
          echo += '\r\n';
          sent.push(line.join('') + '\n');
          line = [];
        } else if (c === '\x7f' || c === '\b') {
          if (line.length > 0) echo += rubOut(line.pop());
        } else if (c === '\x04') {
          // Ctrl-D sends the line as it is; on an empty line that is the end of the input.
          ended = line.length === 0;
          sent.push(line.join(''));
          line = [];
          if (ended) break;
        } else if (c === '\x15') {
          // Ctrl-U: the whole line is rubbed out.
          while (line.length > 0) echo += rubOut(line.pop());
        } else if (c === '\x1b') {
          break;
        } else if (c >= ' ' || c === '\t') {
          line.push(c);
          echo += c;
        }
      }
      return { echo, sent, ended };
    },
    // The line being typed is dropped (a new run).
    clear() { line = []; },
  };
}

// What the line discipline is given to turn the line it was given (from) into this one (to): as
// many Backspaces as characters after the common start, then the rest of the new line.
export function edit(from, to) {
  const a = Array.from(from);
  const b = Array.from(to);
  let n = 0;
  while (n < a.length && n < b.length && a[n] === b[n]) n++;
  return '\x7f'.repeat(a.length - n) + b.slice(n).join('');
}

// Whether a line holds full-width digits, signs or points (a Japanese keyboard in full-width
// mode), or a minus sign, which the program cannot read as a number.
export function hasWide(text) { return /[\uff0b-\uff0e\uff10-\uff19\u2212]/.test(text); }

// The line in half-width characters: full-width ASCII as ASCII, the minus sign as a hyphen and
// an ideographic space as a space.
export function halfWidth(text) {
  return text.replace(/[\uff01-\uff5e]/g, (c) => String.fromCharCode(c.charCodeAt(0) - 0xfee0))
    .replace(/\u2212/g, '-').replace(/\u3000/g, ' ');
}
