// The page's script, which web/build-page.mjs bundles with the modules it imports into the one
// script of the page: the style sheets that scripts write (sheets.mjs) before anything writes
// one, the page's language first, then presentation mode (before the terminal is
// laid out), the search (with the student who predicts and the worksheet) and the print, and
// last the program, whose first run shows its first prompt. The page's face to its tests and
// to a reader's console: window.nibunhouTexts, its texts (i18n.mjs), and window.nibunhouSearch,
// its search (search.mjs: step(), select(n)).
import './sheets.mjs';
import { L, startLanguage } from './i18n.mjs';
import { startPredict } from './predict.mjs';
import { startPresentation } from './presentation.mjs';
import { startPrint } from './print.mjs';
import { startRuns } from './runs.mjs';
import { search, startSearch } from './search.mjs';
import { startWorksheet } from './worksheet.mjs';

startLanguage();
window.nibunhouTexts = L;
startPresentation();
startSearch();
startPredict();
startWorksheet();
window.nibunhouSearch = search;
startPrint();
startRuns();
