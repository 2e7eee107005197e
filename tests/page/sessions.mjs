// The typed sessions of the page's browser tests, one table of them: what is typed (text, a key,
// a paste, or a check of the output so far, as harness.mjs's typeKeys types them), what the
// program writes (the transcript: its standard output alone), its exit status, and where given,
// what the terminal shows: the output with what was typed echoed. The texts are the program's,
// from the tests' one table of them (program_texts.mjs). engines.mjs types every session in
// Chromium, Firefox ESR and WebKitGTK; phone.mjs types those of softKeyboardSessions in every way
// an on-screen keyboard delivers text.
import { text } from './program_texts.mjs';

export const kLeft = text('left_prompt');
export const kRight = text('right_prompt');
export const kClosing = text('closing_prompt');
export const kRoot = text('root', '4.119828');
export const echo = (word) => text('echo', word);
export const dialogue = (outcome, word) => kLeft + kRight + outcome + kClosing + echo(word);
// The output of 0 and 5 typed, up to its closing prompt, where it waits for a word.
export const kUpToRoot = kLeft + kRight + kRoot + kClosing;

export const ENTER = { press: 'Enter' };
export const BACKSPACE = { press: 'Backspace' };
const CTRL_D = { press: 'Control+d' };
// A check in the middle of a case: the program's output so far, before anything more is typed.
const shown = (output) => ({ output });

const lineByLine = {
  name: 'a session typed line by line: every prompt before its answer',
  keys: ['0', ENTER, shown(kLeft + kRight), '5', ENTER, shown(kUpToRoot),
    'q', ENTER],
  output: dialogue(kRoot, 'q'), status: 0,
  screen: `${kLeft}0\n${kRight}5\n${kRoot}${kClosing}q\n${echo('q')}`,
};
const atOnce = {
  name: 'both ends and the word on one line: the whole session at once',
  keys: ['0 5 q', ENTER], output: dialogue(kRoot, 'q'), status: 0,
};
const aWord = {
  name: 'a word for an end: the error, and the word at the closing prompt',
  keys: ['abc', ENTER], output: dialogue(text('not_a_number'), 'abc'), status: 2,
};
const backspace = {
  name: 'Backspace while typing an end: the edited number is read',
  keys: ['9', BACKSPACE, '0', ENTER, '5', ENTER, 'q', ENTER], output: dialogue(kRoot, 'q'),
  status: 0,
  screen: `${kLeft}0\n${kRight}5\n${kRoot}${kClosing}q\n${echo('q')}`,
};

export const cases = [
  lineByLine,
  atOnce,
  aWord,
  {
    name: 'a NaN end: 2000 halvings, not converged',
    keys: ['nan', ENTER, '5', ENTER, 'q', ENTER], output: dialogue(text('not_converged'), 'q'),
    status: 1,
  },
  {
    name: 'the same sign at both ends: the range error',
    keys: ['0 1 q', ENTER], output: dialogue(text('range_error'), 'q'), status: 0,
  },
  {
    name: 'Ctrl-D at the first prompt: the end of the input',
    keys: [CTRL_D], output: dialogue(text('not_a_number'), ''), status: 2,
    screen: kLeft + kRight + text('not_a_number') + kClosing + echo(''),
  },
  {
    name: 'Ctrl-D after a word: the line is sent without a newline, then the end',
    keys: ['0', ENTER, '5', CTRL_D, shown(kLeft + kRight), CTRL_D],
    output: dialogue(kRoot, ''), status: 0,
  },
  {
    name: 'a 150-character word: 99 echoed',
    keys: ['0', ENTER, '5', ENTER, 'w'.repeat(150), ENTER],
    output: dialogue(kRoot, 'w'.repeat(99)), status: 0,
  },
  backspace,
  {
    name: 'lines pasted ahead of the program: echoed at once, none lost',
    keys: [{ paste: '0\n5\n' }, 'q', ENTER], output: dialogue(kRoot, 'q'), status: 0,
    screen: `${kLeft}0\n5\n${kRight}${kRoot}${kClosing}q\n${echo('q')}`,
  },
];

// The sessions typed on a phone's on-screen keyboard (phone.mjs), in each of its ways of text,
// Enter and Backspace: text, ENTER, BACKSPACE and checks of the output so far alone.
export const softKeyboardSessions = [lineByLine, atOnce, aWord, backspace];
