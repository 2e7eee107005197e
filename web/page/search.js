// "The search": every halving of a run, as the program itself made it. The page's program is the
// build that observes its search (web/observer.cpp): it writes each halving, one line, to file
// descriptor 3, with the bits of the interval's ends, its midpoint, f at the three, the interval's
// width, the half it keeps and that half's width. This script only lays those values out: why the
// search stopped (#search-reason), the table (#search), with each double in decimal and as C's
// %a writes it (the GNU C library's form), a CSV of it, and the plots of the chosen halving
// (web/page/plot.js), drawn from the program's own f (the module's export nibunhou_f, in an
// instance of its own that never runs main). No value of the search is worked out here: what the page
// says of the outcome comes from the exit status and the halvings, never from the program's texts.
var nibunhouSearch = (function () {
  'use strict';

  var L = nibunhouTexts;  // the page's texts (web/i18n.js)

  var section = document.getElementById('search-section');
  var summary = document.getElementById('search-summary');
  var view = document.getElementById('search-view');
  var table = document.getElementById('search');
  var rowElements = [];  // the table's rows, in order
  var reason = document.getElementById('search-reason');
  var keysHelp = document.getElementById('search-keys');
  var tools = document.getElementById('search-tools');
  var exact = document.getElementById('search-exact');
  var csvButton = document.getElementById('search-csv');
  var play = document.getElementById('step-play');
  var pace = document.getElementById('step-pace');
  // The columns' widths, in a style sheet of the page's own (web/page/sheets.js).
  var columnStyle = document.head.appendChild(document.createElement('style'));
  var steps = document.getElementById('steps');
  var slider = document.getElementById('step-slider');
  var label = document.getElementById('step-label');
  var scroller = document.getElementById('search-scroll');
  var buttons = {
    first: document.getElementById('step-first'),
    prev: document.getElementById('step-prev'),
    next: document.getElementById('step-next'),
    last: document.getElementById('step-last')
  };

  var rows = [];      // the halvings of the last run, in order
  var outcome = null; // why the search stopped: [key of the reason, its values]
  var playing = null; // the timer of play, while it plays
  var step = 0;       // the one shown, from 0
  var f = null;       // the module's f, once an instance is made
  var compiledModule = null;
  var shown = null;    // the halvings shown, as the program wrote them
  function measure() { nibunhouPlot.measure(); }

  // ---- the values, as the program wrote them ----------------------------------------------

  var word = new DataView(new ArrayBuffer(8));
  function doubleOf(hex) {
    word.setUint32(0, parseInt(hex.slice(0, 8), 16));
    word.setUint32(4, parseInt(hex.slice(8, 16), 16));
    return word.getFloat64(0);
  }

  // A double's bits (16 hexadecimal digits) as C's printf writes them with %a: a normal number
  // as 0x1.<fraction>p<exponent>, a subnormal as 0x0.<fraction>p-1022, without trailing zeros.
  function hexFloat(hex) {
    var top = parseInt(hex.slice(0, 3), 16);
    var sign = top >= 0x800 ? '-' : '';
    var field = top & 0x7ff;
    var fraction = hex.slice(3).replace(/0+$/, '');
    if (field === 0x7ff) return sign + (fraction === '' ? 'inf' : 'nan');
    if (field === 0) return sign + (fraction === '' ? '0x0p+0' : '0x0.' + fraction + 'p-1022');
    var exponent = field - 1023;
    return sign + '0x1' + (fraction === '' ? '' : '.' + fraction) + 'p' +
      (exponent >= 0 ? '+' : '') + exponent;
  }

  // One line of the observer: eleven bit patterns (web/port/observer.cpp).
  var names = ['left', 'right', 'mid', 'fmid', 'width', 'half', 'fleft', 'fright', 'keptLeft',
    'keptRight', 'after'];
  function parse(text) {
    var all = [];
    var lines = text.split('\n');
    for (var i = 0; i < lines.length; i++) {
      if (lines[i] === '') continue;
      var w = lines[i].split(' ');
      if (w.length !== names.length) throw new Error('not a halving: ' + lines[i]);
      var r = { hex: {} };
      for (var k = 0; k < w.length; k++) {
        r[names[k]] = doubleOf(w[k]);
        r.hex[names[k]] = hexFloat(w[k]);
      }
      // The end that takes the midpoint.
      r.next = w[8] === w[0] && w[9] === w[2] ? 'right' : 'left';
      all.push(r);
    }
    return all;
  }

  // A double in decimal with the fewest digits that read back as the same double (what
  // JavaScript's own conversion to text gives), a negative zero with its sign.
  function decimal(x) {
    if (x !== x) return 'NaN';
    if (x === Infinity) return '+\u221e';
    if (x === -Infinity) return '\u2212\u221e';
    if (x === 0 && 1 / x < 0) return '-0';
    return String(x);
  }
  function widthText(r) {
    // Beyond the double range the width is shown as twice its half, which is a double.
    if (r.width === Infinity && isFinite(r.half)) return '2 \u00d7 ' + decimal(r.half);
    return decimal(r.width);
  }

  // ---- the module's f, and its reading of numbers -----------------------------------------

  var program = null;  // the instance of the module that never runs main
  function moduleF() {
    if (f) return f;
    var instance = {
      noInitialRun: true,
      stdio: { read: function () { return new Uint8Array(0); }, write: function () {} },
      instantiateWasm: function (imports, receive) {
        var made = new WebAssembly.Instance(compiledModule, imports);
        receive(made, compiledModule);
        return made.exports;
      },
      print: function () {},
      printErr: function () {}
    };
    nibunhouProgram(instance);
    program = instance;
    f = instance._nibunhou_f;
    return f;
  }

  // The two ends that the program's own "%lf" reads from the input (observer.cpp), or null.
  function endsRead(input) {
    moduleF();
    if (!program._nibunhou_yomu) return null;
    var at = program._nibunhou_yomu_basho();
    var n = Math.min(input.length, 255);
    program.HEAPU8.set(input.subarray(0, n), at);
    program.HEAPU8[at + n] = 0;
    if (program._nibunhou_yomu() !== 2) return null;
    return [program._nibunhou_yomu_end(0), program._nibunhou_yomu_end(1)];
  }

  // ---- why the search stopped -------------------------------------------------------------

  var kTolerance = 1e-6;
  function sign(x) {
    return L.t(x < 0 ? 'sign.negative' : x > 0 ? 'sign.positive' : x === 0 ? 'sign.zero'
      : 'sign.nan');
  }
  // The key of the reason and its values, from the exit status (of the run, or of the same input
  // ended there, for a run that waits at the closing prompt) and the halvings.
  function why(status, input) {
    var last = rows[rows.length - 1];
    if (status === 1) {
      return ['reason.limit', { n: rows.length, left: decimal(rows[0].left),
        right: decimal(rows[0].right) }];
    }
    if (status === 2 && !rows.length) {
      var typed = new TextDecoder().decode(input).replace(/\s+/g, ' ').trim();
      if (typed === '') return ['reason.ended'];
      if (typed.length > 60) typed = typed.slice(0, 60) + '\u2026';
      return ['reason.unreadable', { typed: typed }];
    }
    if (!rows.length) {
      // (Status 0 with no halving: f has the same sign at both ends; no double is a root of f,
      // so the dialogue's exact roots at an end do not come.)
      var ends = endsRead(input) || [NaN, NaN];
      var fl = moduleF()(ends[0]);
      var fr = f(ends[1]);
      return ['reason.range', { left: decimal(ends[0]), right: decimal(ends[1]), fl: decimal(fl),
        fr: decimal(fr), sl: sign(fl), sr: sign(fr) }];
    }
    // Converged: the width w0 typed predicts ceil(log2(w0 / 1e-6)) halvings (w0 beyond the double
    // range is twice its half).
    var w0 = rows[0].width;
    var log = isFinite(w0) ? Math.log2(w0 / kTolerance)
      : Math.log2(rows[0].half) + 1 - Math.log2(kTolerance);
    return ['reason.converged', { n: rows.length, predicted: Math.ceil(log),
      w0: isFinite(w0) ? decimal(w0) : '2 \u00d7 ' + decimal(rows[0].half),
      left: decimal(last.left), right: decimal(last.right), mid: decimal(last.mid),
      kleft: decimal(Math.min(last.keptLeft, last.keptRight)),
      kright: decimal(Math.max(last.keptLeft, last.keptRight)),
      width: decimal(last.after), half: decimal(last.half), root: last.mid.toFixed(6) }];
  }

  // ---- the table --------------------------------------------------------------------------

  var kGroupRows = 20;

  // A value with its first `shared` characters marked.
  function marked(text, shared) {
    return shared ? '<mark>' + text.slice(0, shared) + '</mark>' + text.slice(shared) : text;
  }
  function splitLengths(text) {
    var p = text.search(/[.ep\u00d7]/);
    if (p < 0) p = text.length;
    return [p, text.length - p];
  }
  // The leading characters that a and b share, where they stand for the same powers of ten (or
  // of two): the same length before the point and the same exponent.
  function sharedStart(a, b) {
    var ea = /[ep].*$/.exec(a);
    var eb = /[ep].*$/.exec(b);
    if ((ea ? ea[0] : '') !== (eb ? eb[0] : '') || splitLengths(a)[0] !== splitLengths(b)[0]) {
      return 0;
    }
    var n = 0;
    var end = Math.min(a.length, b.length) - (ea ? ea[0].length : 0);
    while (n < end && a[n] === b[n]) n++;
    return /[0-9a-f]/.test(a.slice(0, n).replace(/^-?(0x)?/, '')) ? n : 0;
  }
  function fText(x) { return x > 0 && x !== Infinity ? '+' + decimal(x) : decimal(x); }

  var valueColumns = ['left', 'right', 'fleft', 'fright', 'mid', 'fmid', 'after'];
  function texts(r, hex) {
    var out = {};
    valueColumns.forEach(function (c) {
      out[c] = hex ? r.hex[c] : c.charAt(0) === 'f' ? fText(r[c]) : decimal(r[c]);
    });
    return out;
  }

  function fillTable() {
    var html = [];
    var hex = exact.checked;
    var widths = valueColumns.map(function () { return [1, 0]; });
    var moves = { left: L.t('moves.left'), right: L.t('moves.right') };
    for (var i = 0; i < rows.length; i++) {
      var r = rows[i];
      var t = texts(r, hex);
      var shared = sharedStart(t.left, t.right);
      // Right-aligned in a monospace font, each value padded on its right by what its part after
      // the point lacks of the column's longest (a style of the cell, not text): the points in
      // line, with no element more a value.
      var lengths = valueColumns.map(function (c, k) {
        var l = splitLengths(t[c]);
        widths[k][0] = Math.max(widths[k][0], l[0]);
        widths[k][1] = Math.max(widths[k][1], l[1]);
        return l[1];
      });
      var cells = valueColumns.map(function (c, k) {
        return '<td style="--a:' + lengths[k] + '">' +
          marked(t[c], c === 'left' || c === 'right' ? shared : 0) + '</td>';
      });
      cells.splice(6, 0, '<td class="moves">' + moves[r.next] + '</td>');
      html.push('<tr data-step="' + i + '" data-next="' + r.next + '" data-left="' +
        r.hex.left + '" data-right="' + r.hex.right + '" data-mid="' + r.hex.mid +
        '" data-fmid="' + r.hex.fmid + '" data-width="' + r.hex.width + '" data-fleft="' +
        r.hex.fleft + '" data-fright="' + r.hex.fright + '" data-after="' + r.hex.after +
        '"><th scope="row">' + (i + 1) + '</th>' +
        cells.join('') + '</tr>');
    }
    // Each column as wide as its longest value and its heading's longest word (a wide character
    // two), the points in line.
    var css = '';
    var column = [2, 3, 4, 5, 6, 7, 9];
    var heads = table.tHead.rows[0].cells;
    widths.forEach(function (w, k) {
      var sel = '#search tr > :nth-child(' + column[k] + ')';
      var head = Math.max.apply(null, heads[column[k] - 1].textContent.split(/\s+/)
        .map(function (t) { return t.replace(/[^\x00-\xff]/g, '  ').length; }));
      css += sel + '{width:calc(' + Math.max(w[0] + w[1], head) + 'ch + 0.8rem);--f:' + w[1] + '}';
    });
    // In groups of kGroupRows rows, each group after the first laid out only when it is scrolled
    // into view (its height until then that of its rows, page.html). The engines watch each such
    // element for that every frame, and two thousand of them cost more than the step; the rows of
    // a group come into view together, and a jump lays out each group that it shows: at fifty rows
    // a group, that was the largest part of a jump in WebKit.
    css += '#search tbody.later{--rows:' + kGroupRows + '}';
    columnStyle.textContent = css;
    var groups = [];
    for (var g = 0; g < html.length; g += kGroupRows) {
      groups.push('<tbody' + (g ? ' class="later"' : '') + '>' +
        html.slice(g, g + kGroupRows).join('') + '</tbody>');
    }
    emptyTable();
    table.insertAdjacentHTML('beforeend', groups.join(''));
    rowElements = Array.prototype.slice.call(table.querySelectorAll('tbody tr'));
  }
  function emptyTable() {
    Array.prototype.slice.call(table.tBodies).forEach(function (b) { b.remove(); });
    rowElements = [];
  }

  // The table as CSV (RFC 4180): a header, and a row a halving, each value in decimal (the
  // fewest digits that read back as the double; inf, -inf and nan as C reads them) and in %a.
  function csvValue(x) {
    if (x !== x) return 'nan';
    if (!isFinite(x)) return x > 0 ? 'inf' : '-inf';
    return x === 0 && 1 / x < 0 ? '-0' : String(x);
  }
  function csv() {
    var columns = [['left', 'left'], ['right', 'right'], ['mid', 'midpoint'],
      ['fmid', 'f(midpoint)'], ['width', 'width']];
    var quote = function (v) { return /[",\r\n]/.test(v) ? '"' + v.replace(/"/g, '""') + '"' : v; };
    var lines = [['n'].concat(columns.reduce(function (all, c) {
      return all.concat([c[1], c[1] + ' %a']);
    }, [])).map(quote).join(',')];
    rows.forEach(function (r, i) {
      lines.push([String(i + 1)].concat(columns.reduce(function (all, c) {
        return all.concat([csvValue(r[c[0]]), r.hex[c[0]]]);
      }, [])).map(quote).join(','));
    });
    return lines.join('\r\n') + '\r\n';
  }
  // Text saved as a file called name, of the media type given, as the browser saves a download
  // (the page's Save of the program's output takes it too: nibunhouSearch.download).
  function download(text, type, name) {
    var link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([text], { type: type }));
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 0);
  }
  csvButton.addEventListener('click', function () {
    download(csv(), 'text/csv', 'nibunhou-search.csv');
  });
  exact.addEventListener('change', function () {
    if (!rows.length) return;
    fillTable();
    mark(step, true);
  });

  // ---- the plots: web/page/plot.js -------------------------------------------------

  function drawPlot() { nibunhouPlot.draw(rows, step, moduleF, decimal); }

  // ---- moving through the halvings --------------------------------------------------------

  function mark(k, first) {
    var row = rowElements[k];
    // The row into view within the table's own scrolling box, not the page's (not at the first
    // showing of a run, which starts at the top anyway and need not wait for the table's layout).
    // Its place is its group's and its row's in the group (the rows are one line high each):
    // the row's own would lay out a group not yet in view, in the middle of the step. Measured
    // before anything of the step is written, while the layout of the frame before still holds.
    var scrollTo = null;
    if (!first) {
      var high = rowElements[0].offsetHeight;
      var top = row.parentNode.offsetTop + (k % kGroupRows) * high;
      var scrolled = scroller.scrollTop;
      if (top < scrolled + high || top + 2 * high > scrolled + scroller.clientHeight) {
        scrollTo = Math.max(0, top - scroller.clientHeight / 2);
      }
    }
    var old = table.querySelector('tr.current');
    if (old) { old.classList.remove('current'); old.removeAttribute('aria-current'); }
    row.classList.add('current');
    row.setAttribute('aria-current', 'step');
    if (scrollTo !== null) scroller.scrollTop = scrollTo;
  }

  function show(k, first) {
    if (!rows.length) return;
    k = Math.max(0, Math.min(rows.length - 1, k));
    var changed = k !== step || first;
    step = k;
    mark(step, first);
    slider.value = String(step + 1);
    L.set(label, 'step.label', { step: step + 1, count: rows.length });
    L.set(slider, 'step.label', { step: step + 1, count: rows.length }, 'aria-valuetext');
    var focused = document.activeElement;
    buttons.first.disabled = buttons.prev.disabled = step === 0;
    buttons.next.disabled = buttons.last.disabled = step === rows.length - 1;
    // A button that the step has disabled hands the keyboard on to the slider, which is always
    // there, so that the keys go on working.
    if (focused && focused.disabled) slider.focus();
    if (step === rows.length - 1 && playing) pause();
    drawPlot();
    if (changed) announce();
  }
  function announce() {
    document.dispatchEvent(new CustomEvent('nibunhou-step',
      { detail: { step: rows.length ? step + 1 : 0, count: rows.length } }));
  }

  // Play: a halving on at the chosen pace, up to the last; from the first where it is there.
  function pause() {
    clearTimeout(playing);
    playing = null;
    L.set(play, 'step.play');
    play.setAttribute('aria-pressed', 'false');
  }
  function tick() {
    playing = setTimeout(function () {
      show(step + 1);
      if (playing) tick();
    }, Number(pace.value));
  }
  function toggle() {
    if (!rows.length) return;
    if (playing) { pause(); return; }
    if (step === rows.length - 1) show(0);
    L.set(play, 'step.pause');
    play.setAttribute('aria-pressed', 'true');
    tick();
  }
  play.addEventListener('click', toggle);

  // A click on a button keeps the keyboard there (WebKit gives a clicked button none), or where
  // the step has disabled it, on the slider.
  function clicked(button, to) {
    button.addEventListener('click', function () {
      show(to());
      if (document.activeElement === document.body || !document.activeElement) {
        (button.disabled ? slider : button).focus();
      }
    });
  }
  clicked(buttons.first, function () { return 0; });
  clicked(buttons.prev, function () { return step - 1; });
  clicked(buttons.next, function () { return step + 1; });
  clicked(buttons.last, function () { return rows.length - 1; });
  slider.addEventListener('input', function () { show(Number(slider.value) - 1); });
  table.addEventListener('click', function (e) {
    var tr = e.target.closest('tbody tr');
    if (tr) show(Number(tr.getAttribute('data-step')));
  });
  // The keyboard, anywhere in the section but on the slider (which has these keys itself):
  // the arrow keys a halving back or on, Page Up and Page Down ten, Home and End the first and
  // the last, Space plays or pauses (but on a button or a switch, which Space works).
  view.addEventListener('keydown', function (e) {
    if (e.altKey || e.ctrlKey || e.metaKey || !rows.length) return;
    if (e.key === ' ') {
      if (/^(BUTTON|SELECT|SUMMARY|TEXTAREA)$/.test(e.target.tagName) ||
        (e.target.tagName === 'INPUT' && e.target !== slider)) return;
      e.preventDefault();
      toggle();
      return;
    }
    if (e.target === slider || e.target === pace) return;
    var to = {
      ArrowLeft: step - 1, ArrowUp: step - 1, ArrowRight: step + 1, ArrowDown: step + 1,
      PageUp: step - 10, PageDown: step + 10, Home: 0, End: rows.length - 1
    }[e.key];
    if (to === undefined) return;
    e.preventDefault();
    show(to);
  });
  var resized = null;
  window.addEventListener('resize', function () {
    if (!rows.length) return;
    clearTimeout(resized);
    resized = setTimeout(function () { measure(); drawPlot(); }, 100);
  });
  // In another language, the table and the plot are written again with its texts.
  L.listen(function () {
    if (rows.length && !view.hidden) { fillTable(); mark(step, true); drawPlot(); }
  });

  // Shown only where the run halved something.
  function parts(halved) {
    [steps, keysHelp, tools, scroller, document.getElementById('search-figure')]
      .forEach(function (e) { e.hidden = !halved; });
  }

  return {
    download: download,
    // Before a run has ended.
    clear: function () {
      if (playing) pause();
      var had = rows.length || step;
      rows = [];
      step = 0;
      emptyTable();
      nibunhouPlot.clear();
      view.hidden = true;
      shown = null;
      outcome = null;
      section.removeAttribute('data-halvings');
      L.set(summary, 'summary.idle');
      if (had) announce();
    },
    // A run: the halvings it wrote (bytes), its standard output (text) and its exit status, or
    // null when it stopped at a read that needs more input; compiled is the program's
    // WebAssembly.Module, input the bytes it was given. The search is shown once the run is past
    // its reads of the ends: where it waits, the same input ended there tells (an exit status of
    // 2 is a read of an end that failed), and again only when the halvings are others.
    show: function (halvings, output, status, compiled, input) {
      input = input || new Uint8Array(0);
      compiledModule = compiled;
      // The same halvings shown already: the ends were read, and what follows them in the input
      // (the closing prompt's word) changes nothing of the search.
      var text = new TextDecoder().decode(halvings);
      if (text === shown && !view.hidden) return;
      var ended = status;
      if (ended === null) {
        if (halvings.length === 0 && new TextDecoder().decode(input).trim() === '') return;
        ended = nibunhouRun(nibunhouProgram, compiled, input, true).status;
        if (ended === 2 && halvings.length === 0) return;
      }
      shown = text;
      if (playing) pause();
      rows = parse(text);
      step = 0;
      // The plot's width is measured while the table is still empty, which takes no layout of
      // its rows; the page lays them out after this, with the rest of the frame.
      view.hidden = false;
      parts(rows.length > 0);
      emptyTable();
      if (rows.length) measure();
      fillTable();
      outcome = why(ended, input);
      L.set(reason, outcome[0], outcome[1]);
      reason.setAttribute('data-outcome', outcome[0]);
      slider.max = String(Math.max(1, rows.length));
      section.setAttribute('data-halvings', String(rows.length));
      if (rows.length) L.set(summary, 'summary.halved', { n: rows.length });
      else L.set(summary, 'summary.none');
      if (rows.length) show(0, true);
      else announce();
      // For the page's test: when the frame after this one has been drawn.
      requestAnimationFrame(function () {
        setTimeout(function () { performance.mark('nibunhou-search-drawn'); }, 0);
      });
    },
    // The halving shown, from 1 (0 when none), and the way to show halving n.
    step: function () { return rows.length ? step + 1 : 0; },
    select: function (n) { show(Math.round(Number(n) || 1) - 1); }
  };
})();
