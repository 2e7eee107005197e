// The page's own texts, in English and in Japanese: one dictionary, a key a text, and fill(),
// which makes a text of a key with its values. The program's texts are not here: it writes
// romanized Japanese, and the page shows its bytes as it wrote them. No document is needed
// here: web/build-page.mjs reads the dictionary at build time, and the tests under node
// (tests/page/units/) read it too; the page shows the texts through i18n.mjs.
//
// A value {name} in a text is args.name; where args.n is 1 and the language has a key KEY.one,
// that text is taken (English singulars). An argument { key, args } is the text of that key. A
// text may hold <kbd> and <code>, which are dropped where it is wanted as plain text.

export const texts = {
  en: {
    'title': 'nibunhou: bisection in the browser',
    'intro': 'nibunhou finds the real root of the polynomial f(x) = x⁵ − 3x⁴ − 3x³ − 8x² + ' +
      '8x − 10 by bisection: give it the two ends of an interval and it halves the interval ' +
      'until it is narrower than 10⁻⁶, then waits for a word before it closes.',
    'program-heading': 'The program',
    'terminal': 'The program\'s terminal',
    'status.loading': 'loading',
    'status.running': 'running',
    'status.exit': 'exit status {status}',
    'status.stopped': 'the program stopped: {error}',
    'again': 'Run it again',
    'save': 'Save the output as a text file',
    'reader': 'Read the terminal out to a screen reader',
    'help': 'Type at the terminal: <kbd>Enter</kbd> sends a line, <kbd>Backspace</kbd> edits ' +
      'it, <kbd>Ctrl</kbd>+<kbd>D</kbd> at the start of a line ends the input, and ' +
      '<kbd>Tab</kbd> moves on to the buttons.',
    'output': 'The program\'s output, byte for byte (without what was typed)',
    'no-wasm': 'This browser cannot run WebAssembly, which the page needs to run the program; ' +
      'a recent Chrome, Edge, Firefox or Safari can.',
    'no-wasm.because': 'This browser cannot run WebAssembly, which the page needs to run the ' +
      'program; a recent Chrome, Edge, Firefox or Safari can. ({reason})',
    'search-heading': 'The search',
    'summary.idle': 'When a run has ended, every halving it made is shown here.',
    'summary.halved': 'The program halved the interval {n} times. Each row is one halving: ' +
      'the interval it split, its midpoint, f there and the interval’s width. Choose a row, ' +
      'or step through them, to see f over that interval.',
    'summary.halved.one': 'The program halved the interval {n} time. Each row is one halving: ' +
      'the interval it split, its midpoint, f there and the interval’s width. Choose a row, ' +
      'or step through them, to see f over that interval.',
    'summary.none': 'The program halved nothing in this run.',
    'steps': 'Step through the halvings',
    'step.first': 'First',
    'step.prev': 'Previous',
    'step.slider': 'Halving shown',
    'step.next': 'Next',
    'step.last': 'Last',
    'step.label': 'halving {step} of {count}',
    'search-note': 'The values are the program\'s own, from its run: the doubles it stored, ' +
      'rounded in the table to a few significant digits, each column in one notation for the ' +
      'whole run (the width in scientific notation, so that its exponent compares it with ' +
      '10⁻⁶). Below the table, the halving shown has every value in full, and beside it as C\'s ' +
      '<code>%a</code> writes it; the exact switch and the CSV give them all. The width is the ' +
      'one the program forms after the halving, in its 80-bit format, rounded to a double; the ' +
      'digits that the two ends share are marked.',
    'search-scroll': 'The halvings, one a row',
    'search-table': 'The halvings',
    'column.left': 'left',
    'column.right': 'right',
    'column.mid': 'midpoint',
    'column.fmid': 'f(midpoint)',
    'column.width': 'width after',
    'plot.left': 'left end',
    'plot.right': 'right end',
    'plot.mid': 'midpoint',
    'plot.mark': '{name} {x}, f = {f}',
    'plot.undrawable': 'f cannot be drawn over this interval: its ends are {left} and ' +
      '{right}; the midpoint is {mid}, and f there is {fmid}.',
    'plot.no-interval': 'No interval of the number line to draw:',
    'plot.description': 'f over the interval from {lo} to {hi}, with its ends and its ' +
      'midpoint {mid} marked; f at the midpoint is {fmid}.',
    'caption': 'Halving {step} of {count}: the interval from {left} to {right}, its midpoint ' +
      '{mid}, f(midpoint) = {fmid}. {next} f is the program’s own; +∞, −∞ and NaN have lanes ' +
      'of their own.',
    'caption.next-left': 'The next halving keeps the half between the left end and the ' +
      'midpoint{shaded}: the right end moves to the midpoint.',
    'caption.next-right': 'The next halving keeps the half between the midpoint and the right ' +
      'end{shaded}: the left end moves to the midpoint.',
    'caption.shaded-left': ' (shaded, left of the midpoint)',
    'caption.shaded-right': ' (shaded, right of the midpoint)',
    'caption.unshaded': ' (which neither picture can draw)',
    'caption.last': 'This is the last halving.',
    'plot-heading': 'The plot',
    'plot-caption': 'The plot command\'s own picture: what gnuplot draws from the program\'s ' +
      'plot command,',
    'plot-caption.after': ', with gnuplot\'s default view of x from −10 to 10 (on a narrow ' +
      'screen, scroll it sideways).',
    // The ends picked on a graph (pick.mjs):
    'pick.heading': 'Pick the ends on the graph',
    'pick.hint': 'Click the graph twice, for the left end then the right, or drag from one to ' +
      'the other; drag a handle to move its end. The left end is typed first, at ' +
      '<code>left number</code>.',
    'pick.graph': 'f from −10 to 10; left end {left}, right end {right}',
    'pick.left': 'left end',
    'pick.right': 'right end',
    'pick.left.short': 'left',
    'pick.right.short': 'right',
    'pick.scale': 'f from −10 to 10, the program’s own, drawn as asinh f: its sign kept, its ' +
      'size in powers of ten.',
    'pick.keys': 'Keys on a handle: <kbd>←</kbd> <kbd>→</kbd> 0.1, with <kbd>Shift</kbd> 0.01, ' +
      '<kbd>Page Up</kbd> <kbd>Page Down</kbd> 1, <kbd>Home</kbd> <kbd>End</kbd> −10 and 10; ' +
      '<kbd>Tab</kbd> to the other handle.',
    'pick.next.left': 'The next click sets the left end.',
    'pick.next.right': 'The next click sets the right end.',
    'pick.reading': '{name} <code>{x}</code>: f {eq} {f}, {sign}',
    'pick.valuetext': '{x}, f {sign}{same}',
    'pick.same': ', the same sign as at the other end',
    'pick.verdict.opposite': 'Opposite signs: a root lies between the ends, and the program ' +
      'closes in on it.',
    'pick.verdict.same': 'A pair of the same sign: f is {sign} at both ends, so the program ' +
      'halves nothing; bisection needs f negative at one end, positive at the other.',
    'pick.verdict.zero': 'f is 0 at the {end}: that end is a root, and the program says so ' +
      'without halving.',
    'pick.said': 'Left end {left}, f {sl}; right end {right}, f {sr}. {verdict}',
    'pick.run': 'Type these ends at the prompts',
    'pick.typed': 'Typed {left} and {right} at the prompts.',
    'pick.typed.again': 'Ran the program again and typed {left} and {right}.',
    'pick.loading': 'The program is still loading; then the ends can be typed.',
    // The classroom: the terminal's input, presentation mode, links, full-width input.
    'terminal.input': 'Terminal input',
    'present': 'Presentation mode',
    'link': 'Link to this run and halving',
    'link.copy': 'Copy the link',
    'link.copied': 'The link is copied.',
    'link.not-copied': 'The browser did not let the page copy the link: copy it from the ' +
      'link’s own menu.',
    'link.left': 'left end',
    'link.right': 'right end',
    'link.control': 'The link’s {end} was not typed: it holds a control character or a line ' +
      'break, which is not one line of text. The program waits at its first prompt.',
    'link.long': 'The link’s {end} was not typed: it is {bytes} bytes long, and a link may ' +
      'give at most 200. The program waits at its first prompt.',
    'wide-hint': 'The program reads numbers in half-width characters, and “{typed}” holds ' +
      'full-width ones (it was sent as typed). Type them half-width: “{half}”.',
    // The lesson:
    'reason.converged': '{n} halvings (⌈log₂({w0} / {tolerance})⌉ = {predicted} predicted ' +
      'from the typed width {w0}). The last halving split the interval from {left} to {right} ' +
      'at its midpoint {mid}, printed as {root}, and kept the half from {kleft} to {kright}, ' +
      '{width} wide, below {tolerance}. The root lies in that half, so {mid} is within {width} ' +
      'of it. <a href="#method">Why, and why the sixth decimal may differ</a>.',
    'reason.converged.one': '{n} halving (⌈log₂({w0} / {tolerance})⌉ = {predicted} predicted ' +
      'from the typed width {w0}). The last halving split the interval from {left} to {right} ' +
      'at its midpoint {mid}, printed as {root}, and kept the half from {kleft} to {kright}, ' +
      '{width} wide, below {tolerance}. The root lies in that half, so {mid} is within {width} ' +
      'of it. <a href="#method">Why, and why the sixth decimal may differ</a>.',
    'reason.limit': '{n} halvings, the program’s limit, without converging: the ends read ' +
      'were {left} and {right}. With an end that is infinite or not a number (NaN), every ' +
      'midpoint is infinite or NaN too, so the interval never becomes narrower than ' +
      '{tolerance}.',
    'reason.range': 'Nothing was halved: f({left}) = {fl} ({sl}) and f({right}) = {fr} ' +
      '({sr}), the same sign at both ends, so there is no change of sign between them to close ' +
      'in on. Choose ends where f is negative at one and positive at the other.',
    'reason.unreadable': 'Nothing was halved: the program could not read “{typed}” as two ' +
      'numbers. It reads each end with C’s %lf, which takes decimal digits with a sign, a ' +
      'point and an exponent (1e-3), hexadecimal (0x1p4), inf or nan, in half-width ' +
      'characters.',
    'reason.ended': 'Nothing was halved: the input ended before the program had read two ' +
      'numbers.',
    'sign.negative': 'negative',
    'sign.positive': 'positive',
    'sign.zero': 'zero',
    'sign.nan': 'not a number',
    // The student who predicts (predict.mjs, verdict.mjs), and the worksheet (worksheet.mjs):
    // The runs of the visit (runlist.mjs):
    'runs.heading': 'The runs of this visit',
    'runs.help': 'Each run is kept: show its search again from its own halvings, or put ' +
      'another run beside the one shown.',
    'runs.compare': 'Beside the run shown:',
    'runs.none': 'no other run',
    'runs.entry': '{left} to {right}: {n} halvings, {outcome}',
    'runs.entry.one': '{left} to {right}: {n} halving, {outcome}',
    'runs.outcome.converged': 'root {root}',
    'runs.outcome.limit': 'the limit of halvings reached',
    'runs.outcome.range': 'no change of sign',
    'runs.outcome.unreadable': 'not read as numbers',
    'runs.outcome.ended': 'the input ended',
    'runs.link': 'its link',
    'runs.plot': 'The width after each of its {n} halvings, on a log scale, with the tolerance',
    'runs.plot.one': 'The width after its one halving, on a log scale, with the tolerance',
    'runs.shown': 'Shown again: {left} to {right}, {n} halvings, {outcome}',
    'runs.shown.one': 'Shown again: {left} to {right}, {n} halving, {outcome}',
    'predict': 'Predict each halving',
    'predict.question': 'Halving {step} of {count}: the interval from {left} to {right}, ' +
      'f(left) = {fleft}, f(right) = {fright}; its midpoint {mid}, f(midpoint) = {fmid}. Which ' +
      'end takes the midpoint?',
    'predict.left': 'The left end',
    'predict.right': 'The right end',
    'predict.correct': 'Correct: the {end} takes the midpoint. {why}',
    'predict.wrong': 'No: the {end} takes the midpoint. {why}',
    'predict.end.left': 'left end',
    'predict.end.right': 'right end',
    'predict.why.right': 'f(midpoint) = {fmid} is {smid} and f(left) = {fleft} is {sleft}: the ' +
      'signs differ, so the root lies between the left end and the midpoint.',
    'predict.why.left': 'f(midpoint) = {fmid} is {smid}, as f(left) = {fleft} is: with the same ' +
      'sign at both, the root lies between the midpoint and the right end.',
    'predict.why.nan': 'f(midpoint) = {fmid}, f(left) = {fleft}: with a NaN, the program\'s ' +
      'test f(left) × f(midpoint) < 0 fails, and the left end moves.',
    'predict.score': '{k} of {n} correct',
    'worksheet': 'Print a worksheet of this run',
    'worksheet.title': 'Bisection worksheet: f(x) = x⁵ − 3x⁴ − 3x³ − 8x² + 8x − 10, from ' +
      '{left} to {right}',
    'worksheet.name': 'Name:',
    'worksheet.task': 'From the third row on, fill in the midpoint, f(midpoint) and the end ' +
      'that moves to the midpoint (left or right): the end whose f has the sign of f(midpoint).',
    'worksheet.answers': 'Answers',
    'step.play': 'Play',
    'step.pause': 'Pause',
    'step.pace': 'Pace',
    'pace.250': '4 a second',
    'pace.500': '2 a second',
    'pace.1000': '1 a second',
    'pace.2000': '1 in 2 seconds',
    'search-keys': 'Keys: <kbd>←</kbd> and <kbd>→</kbd> a halving back or on, <kbd>Page ' +
      'Up</kbd> and <kbd>Page Down</kbd> ten, <kbd>Home</kbd> and <kbd>End</kbd> the first ' +
      'and the last, <kbd>Space</kbd> plays and pauses; or click a row.',
    'exact': 'Show the exact values (C’s <code>%a</code>)',
    'csv': 'Save the table as CSV',
    'detail': 'Halving {step}, every value in full: the fewest decimal digits that read back as ' +
      'the program’s double, and C’s %a.',
    'column.fleft': 'f(left)',
    'column.fright': 'f(right)',
    'column.moves': 'moves',
    'moves.left': 'left',
    'moves.right': 'right',
    // The plots:
    'plot.overview': 'Overview, on one scale',
    'plot.zoom': 'Zoom, on the interval shown',
    'plot.overview-description': 'f from {lo} to {hi}, on one scale; beneath it the {n} ' +
      'intervals so far, each within the one before.',
    'plot.view.first': 'The overview: f over the first interval, {lo} to {hi}, on one scale ' +
      'at every step. The zoom follows the interval, its magnification at its top right.',
    'plot.view.root': 'f is {fl} and {fr} at the first interval’s ends, {left} and {right}, ' +
      'beyond drawing. The overview shows f around the root, over halving {k}’s interval, ' +
      '{lo} to {hi}: the first of the program’s intervals within −10 to 10 (the plot below), ' +
      'which holds the root and every later interval.',
    'plot.view.window': 'No interval of this run can be drawn (f is {fl} and {fr} at {left} ' +
      'and {right}): the overview shows f from −10 to 10.',
    'legend.curve': 'f, from the program’s own f',
    'legend.end': 'an end of the interval, named below as the program names it',
    'legend.mid': 'the midpoint, dashed where it stands on x',
    'legend.signs': '+, − or 0 below the frame: the sign of f at the mark above',
    'legend.kept': 'the half the next halving keeps, hatched',
    'legend.crossing': 'where f crosses zero, between two samples of opposite sign',
    'legend.intervals': 'the intervals so far, each within the one before: the one shown ' +
      'filled, the earlier outlined',
    'legend.lanes': 'the lanes of +∞, −∞ and NaN, where f is that',
    // The controls and links: the closing prompt's status, a step said, links refused.
    'status.word': 'waiting for a word (then it ends)',
    'step.spoken': 'Halving {step} of {count}: the interval from {left} to {right}, its ' +
      'midpoint {mid}, where f is {sign}; the {end} moves to the midpoint.',
    'step.spoken.left': 'left end',
    'step.spoken.right': 'right end',
    'link.missing': 'The link was not typed: it gives no {end}, and the program reads two ' +
      'ends. The program waits at its first prompt.',
    'link.empty': 'The link was not typed: its {end} is empty. The program waits at its ' +
      'first prompt.',
    'link.encoding': 'The link was not typed: its {end} is percent-encoded, and its bytes are ' +
      'not text in UTF-8. The program waits at its first prompt.',
    'link.unused': 'The link’s {end}, “{typed}”, was not typed: the program had ended before ' +
      'it read it.',
    'plot.widths': 'The width after each halving, on a log scale',
    'widths.y': 'width',
    'widths.x': 'halving',
    'widths.start': 'the width before the first halving, {w}',
    'widths.none': 'No width of this run is a number to draw.',
    'widths.description': 'The width after each halving, on a log scale, to halving {k} of ' +
      '{n}: {w}. The search stops below {tol}.',
    // The first screen's guide: the intervals to try, the cue to the search, the program's words
    // glossed, and the method.
    'examples': 'Intervals to try: each button types its two ends at the prompts, as you would ' +
      '(and runs the program again first where it is past its first prompt). The two ends need ' +
      'f of opposite signs: negative at one end, positive at the other.',
    'example.and': 'and',
    'example.root': 'f changes sign',
    'example.same': 'the same sign',
    'example.reversed': 'the ends reversed',
    'example.huge': 'a huge interval',
    'example.nan': 'not a number: the limit',
    'search-cue': 'The search, below: every halving of this run, why it stopped and what the ' +
      'program’s words mean.',
    'gloss.heading': 'What the program’s words mean',
    'gloss.left_prompt': 'the first prompt: type one end of the interval, then Enter',
    'gloss.right_prompt': 'the second prompt: type the other end',
    'gloss.root': 'kai, the solution: the root found, x, to six decimals',
    'gloss.range_error': '“please look at the interval again”: f has ' +
      'the same sign at both ends',
    'gloss.not_converged': '“not converged”: the program’s limit of halvings came ' +
      'before the interval was narrower than 10⁻⁶',
    'gloss.not_a_number': '“please type a number”: an end could not ' +
      'be read as a number',
    'gloss.closing_prompt': '“to end, press a character key and Enter”: the program waits for ' +
      'a word before it closes',
    'gloss.echo': '“ending; the key typed:” and w, the word typed at the closing ' +
      'prompt',
    'gloss.reached': 'this run’s outcome',
    'method.heading': 'How bisection finds the root',
    'method.sign': 'f is a polynomial, so it is continuous: its graph has no gaps. Where f(a) ' +
      'and f(b) have opposite signs, the graph crosses zero between a and b, so a root lies in ' +
      'between (the intermediate value theorem). Where they have the same sign there may be ' +
      'none, and the program says <code>han-i wo minaosite kudasai</code>.',
    'method.halving': 'Each halving takes the midpoint m = (a + b) / 2 and the sign of f(m). ' +
      'The end whose f has the sign of f(m) moves to m, so f still has opposite signs at the ' +
      'two ends: the root is still between them, in an interval half as wide.',
    'method.count': 'After k halvings the width is w<sub>k</sub> = w<sub>0</sub> / ' +
      '2<sup>k</sup>. The program stops at the first k where w<sub>k</sub> is below ' +
      '10<sup>−6</sup>: after k = ⌈log<sub>2</sub>(w<sub>0</sub> / 10<sup>−6</sup>)⌉ ' +
      'halvings, 23 from 0 to 5 (5 / 2<sup>23</sup> ≈ 5.96 × 10<sup>−7</sup>) and 354 from ' +
      '−1e100 to 1e100.',
    'method.close': 'The program prints the last midpoint m, an end of the last interval, ' +
      'which holds the root: m is within w<sub>k</sub>, below 10<sup>−6</sup>, of the root. ' +
      '<code>%f</code> rounds m to six decimals, moving it by 5 × 10<sup>−7</sup> at most. ' +
      'From 0 to 5 the last midpoint is 4.11982834, whose seventh decimal, 3, rounds down: ' +
      '4.119828. From −1e100 to 1e100 the halvings start from 2 × 10<sup>100</sup>, not 5, so ' +
      'the last interval falls elsewhere around the root: the last midpoint is 4.11982863, whose ' +
      'seventh decimal, 6, rounds the sixth up: 4.119829. Both are within 10<sup>−6</sup> of ' +
      'the root; the sixth decimal is not certain.'
  },
  ja: {
    'title': 'nibunhou：ブラウザで動く二分法',
    'intro': 'nibunhou は、多項式 f(x) = x⁵ − 3x⁴ − 3x³ − 8x² + 8x − 10 の実根を二分法で求める' +
      'プログラムです。区間の両端を与えると、幅が 10⁻⁶ より狭くなるまで区間を二等分し続け、' +
      '最後に何か一語入力されるのを待ってから終了します。',
    'program-heading': 'プログラム',
    'terminal': 'プログラムの端末',
    'status.loading': '読み込み中',
    'status.running': '実行中',
    'status.exit': '終了ステータス {status}',
    'status.stopped': 'プログラムが止まりました：{error}',
    'again': 'もう一度実行',
    'save': '出力をテキストファイルに保存',
    'reader': '端末の内容をスクリーンリーダーで読み上げる',
    'help': '端末に入力してください。<kbd>Enter</kbd> で一行を送り、<kbd>Backspace</kbd> で' +
      '入力中の行を直せます。行頭で <kbd>Ctrl</kbd>+<kbd>D</kbd> を押すと入力を終え、' +
      '<kbd>Tab</kbd> でボタンへ移ります。',
    'output': 'プログラムの出力（バイト単位でそのまま。入力した文字は含みません）',
    'no-wasm': 'このブラウザでは WebAssembly を実行できません。このページはプログラムを動かす' +
      'のに WebAssembly を使います。最近の Chrome、Edge、Firefox、Safari なら動きます。',
    'no-wasm.because': 'このブラウザでは WebAssembly を実行できません。このページはプログラム' +
      'を動かすのに WebAssembly を使います。最近の Chrome、Edge、Firefox、Safari なら動きま' +
      'す。（{reason}）',
    'search-heading': '探索',
    'summary.idle': '実行が終わると、その実行で行った二等分がすべてここに表示されます。',
    'summary.halved': 'プログラムは区間を {n} 回二等分しました。1 行が 1 回の二等分で、分けた' +
      '区間、その中点、中点での f の値、区間の幅を示します。行を選ぶか一つずつたどると、その' +
      '区間での f のグラフが見られます。',
    'summary.none': 'この実行では、プログラムは一度も二等分しませんでした。',
    'steps': '二等分を一つずつたどる',
    'step.first': '最初',
    'step.prev': '前へ',
    'step.slider': '表示する二等分',
    'step.next': '次へ',
    'step.last': '最後',
    'step.label': '{count} 回中 {step} 回目',
    'search-note': '値はすべて、プログラムがその実行で保持していた double そのものです。表では' +
      '有効数字数桁に丸め、各列は実行全体を通して同じ表記です（幅は指数表記なので、10⁻⁶ との' +
      '比較は指数を見れば分かります）。表の下には、表示中の二等分の値をすべて省略せずに、C の ' +
      '<code>%a</code> の書式による値と並べて示します。正確な値の切り替えと CSV でも、すべての' +
      '値が得られます。幅は、二等分の後にプログラムが 80 ビット形式で求めた値を double に丸めた' +
      'ものです。両端で共通する先頭の桁に印を付けています。',
    'search-scroll': '二等分の一覧（1 行に 1 回）',
    'search-table': '二等分の表',
    'column.left': '左端',
    'column.right': '右端',
    'column.mid': '中点',
    'column.fmid': 'f(中点)',
    'column.width': '二等分後の幅',
    'plot.left': '左端',
    'plot.right': '右端',
    'plot.mid': '中点',
    'plot.mark': '{name} {x}、f = {f}',
    'plot.undrawable': 'この区間では f を描けません。両端は {left} と {right}、中点は {mid} ' +
      'で、そこでの f の値は {fmid} です。',
    'plot.no-interval': '数直線上に描ける区間がありません：',
    'plot.description': '{lo} から {hi} までの区間での f のグラフ。両端と中点 {mid} に印を' +
      '付けています。中点での f の値は {fmid} です。',
    'caption': '{count} 回中 {step} 回目の二等分：{left} から {right} までの区間、中点 {mid}、' +
      'f(中点) = {fmid}。{next}f はプログラム自身の f です。+∞、−∞、NaN はそれぞれの帯に' +
      '示します。',
    'caption.next-left': '次の二等分では、左端と中点の間の半分{shaded}を残し、右端が中点に' +
      '移ります。',
    'caption.next-right': '次の二等分では、中点と右端の間の半分{shaded}を残し、左端が中点に' +
      '移ります。',
    'caption.shaded-left': '（網掛け、中点の左側）',
    'caption.shaded-right': '（網掛け、中点の右側）',
    'caption.unshaded': '（どちらの図にも描けません）',
    'caption.last': 'これが最後の二等分です。',
    'plot-heading': 'グラフ',
    'plot-caption': 'プロットコマンド自身の図です。プログラムのプロットコマンド',
    'plot-caption.after': ' から gnuplot が描いたもので、x の範囲は gnuplot の既定どおり −10 ' +
      'から 10 です（狭い画面では横にスクロールしてください）。',
    // The ends picked on a graph (pick.mjs):
    'pick.heading': 'グラフで両端を選ぶ',
    'pick.hint': 'グラフを 2 回クリックして左端、右端の順に選ぶか、ドラッグで選びます。' +
      'つまみをドラッグするとその端が動きます。左端は先に <code>left number</code> で入力します。',
    'pick.graph': '−10 から 10 までの f。左端 {left}、右端 {right}',
    'pick.left': '左端',
    'pick.right': '右端',
    'pick.left.short': '左',
    'pick.right.short': '右',
    'pick.scale': '−10 から 10 までのプログラム自身の f を asinh f で描いています（符号はそのまま、' +
      '大きさは 10 のべき）。',
    'pick.keys': 'つまみのキー：<kbd>←</kbd> <kbd>→</kbd> で 0.1、<kbd>Shift</kbd> と一緒なら ' +
      '0.01、<kbd>Page Up</kbd> <kbd>Page Down</kbd> で 1、<kbd>Home</kbd> <kbd>End</kbd> で ' +
      '−10 と 10。<kbd>Tab</kbd> でもう一方のつまみへ。',
    'pick.next.left': '次のクリックで左端が決まります。',
    'pick.next.right': '次のクリックで右端が決まります。',
    'pick.reading': '{name} <code>{x}</code>：f {eq} {f}（{sign}）',
    'pick.valuetext': '{x}、f は{sign}{same}',
    'pick.same': '（もう一方の端と同じ符号）',
    'pick.verdict.opposite': '両端で f の符号が異なります。間に根があり、プログラムはそこへ' +
      '区間を狭めていきます。',
    'pick.verdict.same': '同じ符号の組です。f は両端とも{sign}で、プログラムは何も二等分' +
      'しません。二分法には、一方の端で f が負、他方で正であることが必要です。',
    'pick.verdict.zero': '{end}で f が 0 です。その端が根で、プログラムは二等分せずにそう' +
      '答えます。',
    'pick.said': '左端 {left}、f は{sl}。右端 {right}、f は{sr}。{verdict}',
    'pick.run': 'この両端を入力待ちに入力',
    'pick.typed': '{left} と {right} を入力待ちに入力しました。',
    'pick.typed.again': 'プログラムをもう一度実行し、{left} と {right} を入力しました。',
    'pick.loading': 'プログラムを読み込み中です。読み込むと両端を入力できます。',
    // The classroom: the terminal's input, presentation mode, links, full-width input.
    'terminal.input': '端末への入力',
    'present': 'プレゼンテーション表示',
    'link': 'この実行とこの二等分へのリンク',
    'link.copy': 'リンクをコピー',
    'link.copied': 'リンクをコピーしました。',
    'link.not-copied': 'ブラウザがリンクのコピーを許しませんでした。リンクのメニューから' +
      'コピーしてください。',
    'link.left': '左端',
    'link.right': '右端',
    'link.control': 'リンクの{end}は入力しませんでした。制御文字か改行が含まれていて、一行の' +
      '文字列ではありません。プログラムは最初の入力待ちのままです。',
    'link.long': 'リンクの{end}は入力しませんでした。長さが {bytes} バイトあり、リンクで渡せる' +
      'のは 200 バイトまでです。プログラムは最初の入力待ちのままです。',
    'wide-hint': 'プログラムが読めるのは半角の数字と記号です。「{typed}」には全角の文字が' +
      '含まれています（入力どおりに送りました）。半角で「{half}」と入力してください。',
    // The lesson:
    'reason.converged': '{n} 回の二等分（入力した幅 {w0} から ⌈log₂({w0} / {tolerance})⌉ = ' +
      '{predicted} 回と予想）。最後は {left} から {right} を中点 {mid}（出力 {root}）で分け、' +
      '{kleft} から {kright}、幅 {width}（{tolerance} 未満）を残しました。根はこの中にあり、' +
      '{mid} との差は {width} 以内です。<a href="#method">理由と小数第 6 位のわけ</a>。',
    'reason.limit': '{n} 回の二等分（プログラムの上限）で、収束しないまま打ち切られました。' +
      '読み取った端は {left} と {right} です。端が無限大か数でない（NaN）と、中点もすべて無限大' +
      'か NaN になり、区間の幅が {tolerance} より狭くなることはありません。',
    'reason.range': '二等分は行われませんでした。f({left}) = {fl}（{sl}）、f({right}) = {fr}' +
      '（{sr}）で、両端で f の符号が同じなので、その間に追い詰めるべき符号の変わり目がありませ' +
      'ん。一方で f が負、もう一方で正になる端を選んでください。',
    'reason.unreadable': '二等分は行われませんでした。プログラムは「{typed}」を二つの数として' +
      '読み取れませんでした。各端は C の %lf で読みます。読めるのは、符号・小数点・指数の付いた' +
      '10 進数（1e-3）、16 進数（0x1p4）、inf、nan で、いずれも半角文字です。',
    'reason.ended': '二等分は行われませんでした。プログラムが二つの数を読む前に入力が終わり' +
      'ました。',
    'sign.negative': '負',
    'sign.positive': '正',
    'sign.zero': 'ゼロ',
    'sign.nan': '数でない',
    // The student who predicts (predict.mjs, verdict.mjs), and the worksheet (worksheet.mjs):
    // The runs of the visit (runlist.mjs):
    'runs.heading': 'この訪問の実行',
    'runs.help': '実行はすべて残っています。その探索を自身の二分からもう一度表示するか、' +
      '表示中の実行の横に別の実行を並べてください。',
    'runs.compare': '表示中の実行の横に：',
    'runs.none': 'ほかの実行なし',
    'runs.entry': '{left} から {right}：二分 {n} 回、{outcome}',
    'runs.outcome.converged': '根 {root}',
    'runs.outcome.limit': '二分の上限に到達',
    'runs.outcome.range': '符号の変化なし',
    'runs.outcome.unreadable': '数として読めない',
    'runs.outcome.ended': '入力が終了',
    'runs.link': 'この実行のリンク',
    'runs.plot': '{n} 回の二分それぞれの後の幅（対数目盛、許容誤差の線つき）',
    'runs.shown': 'もう一度表示：{left} から {right}、二分 {n} 回、{outcome}',
    'predict': '二等分を予想する',
    'predict.question': '{count} 回中 {step} 回目：{left} から {right} までの区間' +
      '（f(左端) = {fleft}、f(右端) = {fright}）、中点 {mid}、f(中点) = {fmid}。中点に移るのは' +
      'どちらの端？',
    'predict.left': '左端',
    'predict.right': '右端',
    'predict.correct': '正解です。中点に移るのは{end}です。{why}',
    'predict.wrong': '不正解。中点に移るのは{end}です。{why}',
    'predict.end.left': '左端',
    'predict.end.right': '右端',
    'predict.why.right': 'f(中点) = {fmid} は{smid}、f(左端) = {fleft} は{sleft}で、符号が' +
      '異なるので、根は左端と中点の間にあります。',
    'predict.why.left': 'f(中点) = {fmid} は{smid}で、f(左端) = {fleft} も{sleft}です。符号が' +
      '同じなので、根は中点と右端の間にあります。',
    'predict.why.nan': 'f(中点) = {fmid}、f(左端) = {fleft}：NaN があると f(左端) × f(中点) < 0 ' +
      'が成り立たず、左端が動きます。',
    'predict.score': '{n} 問中 {k} 問正解',
    'worksheet': 'この実行のワークシートを印刷',
    'worksheet.title': '二分法のワークシート：f(x) = x⁵ − 3x⁴ − 3x³ − 8x² + 8x − 10、{left} ' +
      'から {right} まで',
    'worksheet.name': '名前：',
    'worksheet.task': '3 行目から、中点、f(中点)、中点に移る端（左端か右端）を記入して' +
      'ください。動くのは、f の符号が f(中点) と同じ端です。',
    'worksheet.answers': '解答',
    'step.play': '再生',
    'step.pause': '一時停止',
    'step.pace': '速さ',
    'pace.250': '1 秒に 4 回',
    'pace.500': '1 秒に 2 回',
    'pace.1000': '1 秒に 1 回',
    'pace.2000': '2 秒に 1 回',
    'search-keys': 'キー操作：<kbd>←</kbd> と <kbd>→</kbd> で一つ前・一つ次の二等分へ、' +
      '<kbd>Page Up</kbd> と <kbd>Page Down</kbd> で 10 個ずつ、<kbd>Home</kbd> と ' +
      '<kbd>End</kbd> で最初と最後へ移り、<kbd>Space</kbd> で再生と一時停止を切り替えます。' +
      '行をクリックしても選べます。',
    'exact': '正確な値を表示（C の <code>%a</code>）',
    'csv': '表を CSV で保存',
    'detail': '{step} 回目の二等分の値をすべて省略せずに示します。プログラムの double に読み戻せる' +
      '最も短い 10 進数と、C の %a です。',
    'column.fleft': 'f(左端)',
    'column.fright': 'f(右端)',
    'column.moves': '動く端',
    'moves.left': '左端',
    'moves.right': '右端',
    // The plots:
    'plot.overview': '全体図（目盛りは固定）',
    'plot.zoom': '拡大図（表示中の区間）',
    'plot.overview-description': '{lo} から {hi} までの f（目盛りは固定）と、ここまでの {n} 個の区間。',
    'plot.view.first': '全体図は最初の区間（{lo} から {hi} まで）での f を同じ目盛りで示します。' +
      '拡大図は区間に合わせて動き、倍率を右上に示します。',
    'plot.view.root': '最初の区間の両端 {left}、{right} での f は {fl} と {fr} で、描けません。' +
      '全体図は根のまわり、{k} 回目の二等分の区間（{lo} から {hi} まで）での f を示します。' +
      '−10 から 10（下のグラフの範囲）に収まる最初の区間で、根もそれ以降の区間もこの中にあります。',
    'plot.view.window': 'この実行の区間はどれも描けません（最初の区間 {left}、{right} の両端での ' +
      'f は {fl} と {fr}）。全体図は −10 から 10 までの f を示します。',
    'legend.curve': 'f（プログラム自身の f）',
    'legend.end': '区間の端（名前はプログラムのとおり図の下に）',
    'legend.mid': '中点（破線はその x の位置）',
    'legend.signs': '枠の下の +、−、0：その上の印での f の符号',
    'legend.kept': '次の二等分で残す半分（斜線）',
    'legend.crossing': 'f が 0 を横切るところ（符号の異なる二つの標本の間）',
    'legend.intervals': 'ここまでの区間（それぞれ一つ前の区間の中。表示中の区間は塗りつぶし、' +
      'それより前は枠線）',
    'legend.lanes': 'f が +∞、−∞、NaN になるところの帯',
    // The controls and links: the closing prompt's status, a step said, links refused.
    'status.word': '一語の入力待ち（入力すると終了します）',
    'step.spoken': '{count} 回中 {step} 回目の二等分：{left} から {right} までの区間、中点 ' +
      '{mid}、そこでの f は{sign}。{end}が中点に移ります。',
    'step.spoken.left': '左端',
    'step.spoken.right': '右端',
    'link.missing': 'リンクは入力しませんでした。{end}がありません。プログラムは両端を読みます。' +
      'プログラムは最初の入力待ちのままです。',
    'link.empty': 'リンクは入力しませんでした。{end}が空です。プログラムは最初の入力待ちの' +
      'ままです。',
    'link.encoding': 'リンクは入力しませんでした。{end}のパーセントエンコードを UTF-8 の文字列' +
      'として読めません。プログラムは最初の入力待ちのままです。',
    'link.unused': 'リンクの{end}「{typed}」は入力しませんでした。それを読む前にプログラムが' +
      '終了していました。',
    'plot.widths': '各二等分の後の幅（対数目盛り）',
    'widths.y': '幅',
    'widths.x': '二等分の回数',
    'widths.start': '最初の二等分の前の幅 {w}',
    'widths.none': 'この実行の幅はどれも数ではないため描けません。',
    'widths.description': '各二等分の後の幅（対数目盛り）。{n} 回中 {k} 回目まで：{w}。{tol} ' +
      'を下回ると探索は止まります。',
    // 最初の画面の案内：試す区間、探索への案内、プログラムの言葉の意味、方法の説明。
    'examples': '試す区間：ボタンを押すと、その両端を入力待ちに一つずつ、手で打つのと同じように' +
      '入力します（最初の入力待ちを過ぎていれば、先にプログラムをもう一度実行します）。両端での ' +
      'f の符号は逆でなければなりません。一方で負、もう一方で正です。',
    'example.and': 'と',
    'example.root': 'f の符号が変わる',
    'example.same': '両端で同じ符号',
    'example.reversed': '左右が逆',
    'example.huge': 'とても広い区間',
    'example.nan': '数でない端：上限まで',
    'search-cue': '探索は下にあります：この実行のすべての二等分、止まった理由、プログラムの' +
      '言葉の意味。',
    'gloss.heading': 'プログラムの言葉の意味',
    'gloss.left_prompt': '最初の入力待ち：区間の一方の端を入力して Enter',
    'gloss.right_prompt': '二番目の入力待ち：もう一方の端を入力',
    'gloss.root': 'kai（解）：求めた根 x（小数第 6 位まで）',
    'gloss.range_error': '「範囲を見直してください」：両端で f の符号が同じです',
    'gloss.not_converged': '「収束しない」：区間の幅が 10⁻⁶ より狭くなる前に、二等分の回数が' +
      'プログラムの上限に達しました',
    'gloss.not_a_number': '「数字を入力してください」：端を数として読めませんでした',
    'gloss.closing_prompt': '「終わるには文字キーと Enter キーを押してください」：プログラムは' +
      '終了の前に一語の入力を待ちます',
    'gloss.echo': '「終了します。押したキー：」と w（終わりの入力待ちで入力した語）',
    'gloss.reached': 'この実行の結果',
    'method.heading': '二分法で根が見つかるわけ',
    'method.sign': 'f は多項式なので連続です。f(a) と f(b) の符号が異なれば、グラフは a と b ' +
      'の間で 0 を横切るので、その間に根があります（中間値の定理）。符号が同じなら、プログラム' +
      'は <code>han-i wo minaosite kudasai</code> と言います。',
    'method.halving': '二等分では中点 m = (a + b) / 2 の f(m) を求め、f(m) と同じ符号の端を ' +
      'm に移します。両端の符号は異なったままで、根は半分の幅の区間に残ります。',
    'method.count': 'k 回の二等分で幅は w<sub>k</sub> = w<sub>0</sub> / 2<sup>k</sup> です。' +
      'w<sub>k</sub> が 10<sup>−6</sup> 未満になったところで止まるので、回数は k = ' +
      '⌈log<sub>2</sub>(w<sub>0</sub> / 10<sup>−6</sup>)⌉ です。0 から 5 では 23 回' +
      '（5 / 2<sup>23</sup> ≈ 5.96 × 10<sup>−7</sup>）、−1e100 から 1e100 では 354 回です。',
    'method.close': '出力は最後の中点 m で、根を含む最後の区間の端なので、根との差は ' +
      'w<sub>k</sub>（10<sup>−6</sup> 未満）より小さくなります。<code>%f</code> は m を小数第 ' +
      '6 位に丸めます（ずれは最大 5 × 10<sup>−7</sup>）。0 から 5 では最後の中点は 4.11982834 ' +
      'で、第 7 位の 3 で切り捨てて 4.119828 です。−1e100 から 1e100 では 5 でなく ' +
      '2 × 10<sup>100</sup> から二等分を始めるので最後の区間の位置がずれ、中点 4.11982863 は' +
      '第 7 位の 6 で切り上がって 4.119829 です。どちらも根との差は 10<sup>−6</sup> 未満です' +
      'が、第 6 位は確かではありません。'
  }
};

// Each language's name in itself, for the switch.
export const names = { en: 'English', ja: '日本語' };

function escaped(s) {
  return s.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
}

// The text of key in language lang, with args in it; as HTML (the values escaped) or as text.
export function fill(lang, key, args, html) {
  const table = texts[lang];
  if (args && args.n === 1 && table[key + '.one'] !== undefined) key += '.one';
  let s = table[key];
  if (s === undefined) throw new Error('the page has no text ' + key);
  if (!html) s = s.replace(/<[^>]*>/g, '');
  return s.replace(/\{(\w+)\}/g, (_, name) => {
    const v = args ? args[name] : undefined;
    if (v === undefined || v === null) return '';
    if (typeof v === 'object') return fill(lang, v.key, v.args, html);
    return html ? escaped(String(v)) : String(v);
  });
}
