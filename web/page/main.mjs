// The page's script, which web/build-page.mjs bundles with the modules it imports into the one
// script of the page: the style sheets that scripts write (sheets.mjs) before anything writes
// one, the page's language first, then presentation mode and the intervals to try (examples.mjs)
// before the terminal is laid out below them, the search (with the student who predicts and the
// worksheet) and the print, then the program (runs.mjs: its terminal made, and its bytes set
// inflating), which the intervals to try and the ends picked on a graph (pick.mjs) type at; and
// last what lies below the fold: the gloss of the program's words (gloss.mjs) and the method
// (method.mjs). The program's first run, which shows its first prompt, comes as its bytes do, in
// the microtasks that follow this script (program.mjs).
// The page's face to its tests and to a reader's console: window.nibunhouTexts, its texts
// (i18n.mjs), and window.nibunhouSearch, its search (search.mjs: step(), select(n)).
import './sheets.mjs';
import { startExamples } from './examples.mjs';
import { startGloss } from './gloss.mjs';
import { L, startLanguage } from './i18n.mjs';
import { startMethod } from './method.mjs';
import { startPick } from './pick.mjs';
import { startPredict } from './predict.mjs';
import { startPresentation } from './presentation.mjs';
import { startPrint } from './print.mjs';
import { startRunList } from './runlist.mjs';
import { startRuns } from './runs.mjs';
import { search, startSearch } from './search.mjs';
import { startWorksheet } from './worksheet.mjs';

startLanguage();
window.nibunhouTexts = L;
startPresentation();
const examples = startExamples();
startSearch();
startPredict();
startWorksheet();
window.nibunhouSearch = search;
startPrint();
startRunList();
const runs = startRuns();
examples.use(runs);
startPick(runs);
startGloss();
startMethod();
