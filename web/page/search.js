// "The search": every halving of a run, as the program itself made it. The page's program is the
// build that observes its search (web/observer.cpp): it writes each halving, one line, to file
// descriptor 3, with the bits of the interval's ends, its midpoint, f there and the interval's
// width. This script only lays those values out: the table (#search), with each double in
// decimal and as C's %a writes it (the GNU C library's form), and the plots of the chosen halving
// (web/page/plot.js), drawn from the program's own f (the module's export nibunhou_f, in an
// instance of its own that never runs main). No value of the search is worked out here.
var nibunhouSearch = (function () {
  'use strict';

  var L = nibunhouTexts;  // the page's texts (web/i18n.js)

  var section = document.getElementById('search-section');
  var summary = document.getElementById('search-summary');
  var view = document.getElementById('search-view');
  var table = document.getElementById('search');
  var body = table.tBodies[0];
  var stop = document.getElementById('search-stop');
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

  // One line of the observer: six bit patterns.
  function parse(text) {
    var all = [];
    var lines = text.split('\n');
    for (var i = 0; i < lines.length; i++) {
      if (lines[i] === '') continue;
      var w = lines[i].split(' ');
      if (w.length !== 6) throw new Error('not a halving: ' + lines[i]);
      all.push({
        left: doubleOf(w[0]), right: doubleOf(w[1]), mid: doubleOf(w[2]), fmid: doubleOf(w[3]),
        width: doubleOf(w[4]), half: doubleOf(w[5]),
        hex: {
          left: hexFloat(w[0]), right: hexFloat(w[1]), mid: hexFloat(w[2]), fmid: hexFloat(w[3]),
          width: hexFloat(w[4])
        }
      });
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

  // ---- the module's f ---------------------------------------------------------------------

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
    f = instance._nibunhou_f;
    return f;
  }

  // ---- the table --------------------------------------------------------------------------

  // Why the search stopped: the key of the page's text, and its values.
  function why(output, status, count) {
    if (/\nkai ha left number desu\n/.test(output)) return ['stop.left'];
    if (/\nkai ha riget number desu\n/.test(output)) return ['stop.right'];
    if (/\nkai ha ireta atai no hanbun desu\n/.test(output)) return ['stop.mid'];
    var root = /\n(kai [^\n]*)\n/.exec(output);
    if (root && count > 0) return ['stop.narrow', { n: count, root: root[1] }];
    if (/\nnot syusoku\n/.test(output)) return ['stop.limit', { n: count }];
    if (/\nerror ,suuji wo nyuuryoku site kudasai\n/.test(output)) return ['stop.unreadable'];
    if (/han-i wo minaosite/.test(output)) return ['stop.same-sign'];
    return ['stop.before', { status: status }];
  }

  function cell(text) {
    return '<td role="cell">' + text.replace(/&/g, '&amp;').replace(/</g, '&lt;') + '</td>';
  }

  function fillTable() {
    var html = [];
    for (var i = 0; i < rows.length; i++) {
      var r = rows[i];
      html.push('<tr role="row" data-step="' + i + '" data-left="' + r.hex.left + '" data-right="' +
        r.hex.right + '" data-mid="' + r.hex.mid + '" data-fmid="' + r.hex.fmid +
        '" data-width="' + r.hex.width + '"><th scope="row" role="rowheader">' + (i + 1) + '</th>' +
        cell(decimal(r.left)) + cell(decimal(r.right)) + cell(decimal(r.mid)) +
        cell(decimal(r.fmid)) + cell(widthText(r)) + '</tr>');
    }
    body.innerHTML = html.join('');
  }

  // ---- the plot: web/page/plot.js

  function drawPlot() { nibunhouPlot.draw(rows, step, moduleF, decimal); }

  // ---- moving through the halvings --------------------------------------------------------

  function show(k, first) {
    if (!rows.length) return;
    k = Math.max(0, Math.min(rows.length - 1, k));
    var old = body.rows[step];
    if (old) { old.classList.remove('current'); old.removeAttribute('aria-current'); }
    step = k;
    var row = body.rows[step];
    row.classList.add('current');
    row.setAttribute('aria-current', 'step');
    // The row into view within the table's own scrolling box, not the page's (not at the first
    // showing of a run, which starts at the top anyway and need not wait for the table's layout).
    if (!first) scroller.scrollTop = Math.max(0, row.offsetTop - scroller.clientHeight / 2);
    slider.value = String(step + 1);
    L.set(label, 'step.label', { step: step + 1, count: rows.length });
    L.set(slider, 'step.label', { step: step + 1, count: rows.length }, 'aria-valuetext');
    buttons.first.disabled = buttons.prev.disabled = step === 0;
    buttons.next.disabled = buttons.last.disabled = step === rows.length - 1;
    drawPlot();
  }

  buttons.first.addEventListener('click', function () { show(0); });
  buttons.prev.addEventListener('click', function () { show(step - 1); });
  buttons.next.addEventListener('click', function () { show(step + 1); });
  buttons.last.addEventListener('click', function () { show(rows.length - 1); });
  slider.addEventListener('input', function () { show(Number(slider.value) - 1); });
  body.addEventListener('click', function (e) {
    var tr = e.target.closest('tr');
    if (tr) show(Number(tr.getAttribute('data-step')));
  });
  // The keyboard, anywhere in the section but on the slider (which has these keys itself):
  // the arrow keys a halving back or on, Page Up and Page Down ten, Home and End the first and
  // the last.
  view.addEventListener('keydown', function (e) {
    if (e.target === slider || e.altKey || e.ctrlKey || e.metaKey) return;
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
  // In another language, the plot is drawn again with its texts.
  L.listen(function () { if (rows.length && !view.hidden) drawPlot(); });

  return {
    // Before a run has ended.
    clear: function () {
      rows = [];
      step = 0;
      body.innerHTML = '';
      nibunhouPlot.clear();
      view.hidden = true;
      shown = null;
      section.removeAttribute('data-halvings');
      L.set(summary, 'summary.idle');
    },
    // A run: the halvings it wrote (bytes), its standard output (text) and its exit status, or
    // null when it stopped at a read that needs more input; compiled is the program's
    // WebAssembly.Module. The search is shown once the run is past it, and again only when
    // the halvings are others.
    show: function (halvings, output, status, compiled) {
      var past = status !== null || halvings.length > 0 || /\nend, input moji-key/.test(output);
      if (!past) return;
      var text = new TextDecoder().decode(halvings);
      if (text === shown && !view.hidden) return;
      shown = text;
      compiledModule = compiled;
      rows = parse(text);
      step = 0;
      // The plot's width is measured while the table is still empty, which takes no layout of
      // its rows; the page lays them out after this, with the rest of the frame.
      view.hidden = false;
      steps.hidden = rows.length === 0;
      document.getElementById('search-figure').hidden = rows.length === 0;
      body.innerHTML = '';
      if (rows.length) measure();
      fillTable();
      var reason = why(output, status, rows.length);
      L.set(stop, reason[0], reason[1]);
      slider.max = String(Math.max(1, rows.length));
      section.setAttribute('data-halvings', String(rows.length));
      if (rows.length) L.set(summary, 'summary.halved', { n: rows.length });
      else L.set(summary, 'summary.none');
      if (rows.length) show(0, true);
      // For the page's test: when the frame after this one has been drawn.
      requestAnimationFrame(function () {
        setTimeout(function () { performance.mark('nibunhou-search-drawn'); }, 0);
      });
    }
  };
})();
