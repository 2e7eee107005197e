// "The search": every halving of a run, as the program itself made it. The page's program is the
// build that observes its search (web/observer.cpp): it writes each halving, one line, to file
// descriptor 3, with the bits of the interval's ends, its midpoint, f there and the interval's
// width. This script only lays those values out: the table (#search), with each double in
// decimal and as C's %a writes it (the GNU C library's form), and a plot of f over the interval
// of the chosen halving, drawn from the program's own f (the module's export nibunhou_f, in an
// instance of its own that never runs main). No value of the search is worked out here.
var nibunhouSearch = (function () {
  'use strict';

  var kSamples = 240;  // points of f a plot draws, at most
  var SVG = 'http://www.w3.org/2000/svg';
  var L = nibunhouTexts;  // the page's texts (web/i18n.js)

  var section = document.getElementById('search-section');
  var summary = document.getElementById('search-summary');
  var view = document.getElementById('search-view');
  var table = document.getElementById('search');
  var body = table.tBodies[0];
  var stop = document.getElementById('search-stop');
  var plot = document.getElementById('search-plot');
  var caption = document.getElementById('search-caption');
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
  var plotWidth = 600; // the plot's width in CSS pixels, measured before the table is filled
  function measure() { plotWidth = Math.max(280, Math.round(plot.clientWidth || 600)); }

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

  // ---- the plot ---------------------------------------------------------------------------

  function el(name, attributes, text) {
    var e = document.createElementNS(SVG, name);
    for (var k in attributes) e.setAttribute(k, attributes[k]);
    if (text !== undefined) e.textContent = text;
    return e;
  }

  // Ticks at round numbers between lo and hi, about `count` of them.
  function ticks(lo, hi, count) {
    var span = hi / 2 - lo / 2;
    if (!(span > 0) || !isFinite(span)) return [lo, hi];
    var raw = 2 * span / count;
    var power = Math.pow(10, Math.floor(Math.log10(raw)));
    var unit = [1, 2, 5, 10].map(function (m) { return m * power; })
      .filter(function (u) { return u >= raw; })[0] || 10 * power;
    var out = [];
    for (var t = Math.ceil(lo / unit) * unit; t <= hi && out.length < 20; t += unit) {
      out.push(Math.abs(t) < unit * 1e-9 ? 0 : t);
    }
    return out;
  }
  function tickText(v) {
    if (v === 0) return '0';
    var a = Math.abs(v);
    var s = (a >= 1e5 || a < 1e-3) ? v.toExponential(1) : String(Number(v.toPrecision(4)));
    return s.replace('-', '\u2212').replace('e+', 'e');
  }

  function drawPlot() {
    var r = rows[step];
    var width = plotWidth;
    var height = Math.round(Math.min(380, Math.max(240, width * 0.55)));
    var m = { left: 58, right: 14, top: 30, bottom: 64 };
    var x0 = m.left, x1 = width - m.right, y0 = m.top, y1 = height - m.bottom;
    var svg = el('svg', {
      width: width, height: height, viewBox: '0 0 ' + width + ' ' + height, role: 'img',
      'class': 'search-plot', 'data-step': step
    });
    var lo = Math.min(r.left, r.right);
    var hi = Math.max(r.left, r.right);
    var description;

    // The bands where f is +inf (top) and -inf (bottom), and NaN (a row of grey marks).
    svg.appendChild(el('rect', { x: x0, y: y0 - 14, width: x1 - x0, height: 8, 'class': 'band' }));
    svg.appendChild(el('rect', { x: x0, y: y1 + 6, width: x1 - x0, height: 8, 'class': 'band' }));
    svg.appendChild(el('text', { x: x0 - 6, y: y0 - 6, 'class': 'tick end' }, '+\u221e'));
    svg.appendChild(el('text', { x: x0 - 6, y: y1 + 15, 'class': 'tick end' }, '\u2212\u221e'));
    svg.appendChild(el('rect', { x: x0, y: y0, width: x1 - x0, height: y1 - y0, 'class': 'frame' }));

    var marks = [
      { role: 'left', x: r.left, hex: r.hex.left, name: L.t('plot.left') },
      { role: 'right', x: r.right, hex: r.hex.right, name: L.t('plot.right') },
      { role: 'mid', x: r.mid, hex: r.hex.mid, name: L.t('plot.mid') }
    ];
    var fAt = moduleF();

    if (!isFinite(lo) || !isFinite(hi) || !(lo < hi)) {
      // No stretch of the number line to draw f over: an end is infinite or not a number.
      description = L.t('plot.undrawable', { left: decimal(r.left), right: decimal(r.right),
        mid: decimal(r.mid), fmid: decimal(r.fmid) });
      var lines = [L.t('plot.no-interval'), L.t('plot.left') + ' ' + decimal(r.left),
        L.t('plot.right') + ' ' + decimal(r.right), L.t('plot.mid') + ' ' + decimal(r.mid),
        L.t('column.fmid') + ' ' + decimal(r.fmid)];
      lines.forEach(function (t, i) {
        svg.appendChild(el('text', { x: x0 + 10, y: y0 + 22 + 18 * i, 'class': 'note' }, t));
      });
      marks.forEach(function (k) {
        var g = el('g', { 'class': 'mark ' + k.role, 'data-mark': k.role, 'data-x': k.hex,
          'data-placed': 'no' });
        g.appendChild(el('title', {}, k.name + ' ' + decimal(k.x)));
        svg.appendChild(g);
      });
    } else {
      var n = Math.min(kSamples, Math.max(60, Math.round((x1 - x0) / 2)));
      var xs = [];
      var fs = [];
      for (var i = 0; i <= n; i++) {
        var t = i / n;
        var x = i === 0 ? lo : i === n ? hi : lo * (1 - t) + hi * t;
        xs.push(x);
        fs.push(fAt(x));
      }
      var markF = marks.map(function (k) { return k.role === 'mid' ? r.fmid : fAt(k.x); });
      var finite = fs.concat(markF).filter(isFinite);
      var ylo = Math.min.apply(null, finite.concat([0]));
      var yhi = Math.max.apply(null, finite.concat([0]));
      if (!(ylo < yhi)) { ylo -= 1; yhi += 1; }
      var px = function (v) { return x0 + (x1 - x0) * ((v / 2 - lo / 2) / (hi / 2 - lo / 2)); };
      var py = function (v) {
        if (v === Infinity) return y0 - 10;
        if (v === -Infinity) return y1 + 10;
        return y1 - (y1 - y0) * ((v / 2 - ylo / 2) / (yhi / 2 - ylo / 2));
      };

      // The y axis: round numbers, the zero line, f(x).
      ticks(ylo, yhi, 4).forEach(function (v) {
        var y = py(v).toFixed(1);
        svg.appendChild(el('line', { x1: x0 - 4, x2: x1, y1: y, y2: y,
          'class': v === 0 ? 'zero' : 'grid' }));
        svg.appendChild(el('text', { x: x0 - 6, y: +y + 4, 'class': 'tick end' }, tickText(v)));
      });
      svg.appendChild(el('text', { x: 4, y: 14, 'class': 'axis' }, 'f(x)'));

      // The curve where f is finite; +inf, -inf and NaN along the bands.
      var path = [];
      var inBand = { pos: [], neg: [], nan: [] };
      var drawing = false;
      for (var j = 0; j <= n; j++) {
        var v = fs[j];
        var cx = px(xs[j]).toFixed(1);
        if (isFinite(v)) {
          path.push((drawing ? 'L' : 'M') + cx + ',' + py(v).toFixed(1));
          drawing = true;
        } else {
          drawing = false;
          inBand[v === Infinity ? 'pos' : v === -Infinity ? 'neg' : 'nan'].push(cx);
        }
      }
      if (path.length) svg.appendChild(el('path', { d: path.join(''), 'class': 'curve' }));
      [['pos', y0 - 14, 'inf-pos'], ['neg', y1 + 6, 'inf-neg'], ['nan', y0 - 14, 'nan']]
        .forEach(function (b) {
          if (!inBand[b[0]].length) return;
          var d = inBand[b[0]].map(function (cx) {
            return 'M' + cx + ',' + b[1] + 'v8';
          }).join('');
          svg.appendChild(el('path', { d: d, 'class': 'band-mark ' + b[2],
            'data-count': inBand[b[0]].length }));
        });
      svg.setAttribute('data-samples', xs.map(function (x, k) {
        return String(x) + ' ' + String(fs[k]);
      }).join(';'));

      // The two ends and the midpoint: a line down to the axis, and a dot at f.
      marks.forEach(function (k, idx) {
        var cx = px(k.x);
        var fy = py(markF[idx]);
        var g = el('g', { 'class': 'mark ' + k.role, 'data-mark': k.role, 'data-x': k.hex,
          'data-placed': 'yes', 'data-px': cx.toFixed(1) });
        g.appendChild(el('title', {}, L.t('plot.mark', { name: k.name, x: decimal(k.x),
          f: decimal(markF[idx]) })));
        g.appendChild(el('line', { x1: cx.toFixed(1), x2: cx.toFixed(1), y1: y0,
          y2: y1 + 6, 'class': 'mark-line' }));
        g.appendChild(el(k.role === 'mid' ? 'rect' : 'circle', k.role === 'mid'
          ? { x: (cx - 5).toFixed(1), y: (fy - 5).toFixed(1), width: 10, height: 10 }
          : { cx: cx.toFixed(1), cy: fy.toFixed(1), r: 5 }));
        svg.appendChild(g);
      });

      // The x axis: the ends below it, at their places, and the midpoint on a line below them.
      svg.appendChild(el('text', { x: x0, y: y1 + 32, 'class': 'tick start' }, decimal(lo)));
      svg.appendChild(el('text', { x: x1, y: y1 + 32, 'class': 'tick end' }, decimal(hi)));
      svg.appendChild(el('text', {
        x: Math.min(x1, Math.max(x0, px(r.mid))), y: y1 + 50,
        'class': 'tick ' + (px(r.mid) < x0 + 60 ? 'start' : px(r.mid) > x1 - 60 ? 'end' : 'middle')
      }, L.t('plot.mid') + ' ' + decimal(r.mid)));
      svg.appendChild(el('text', { x: x1, y: y1 + 50 + 14, 'class': 'axis end' }, 'x'));
      description = L.t('plot.description', { lo: decimal(lo), hi: decimal(hi), mid: decimal(r.mid),
        fmid: decimal(r.fmid) });
    }
    svg.setAttribute('aria-label', description);
    plot.replaceChildren(svg);

    var next = rows[step + 1];
    L.set(caption, 'caption', { step: step + 1, count: rows.length, left: decimal(r.left),
      right: decimal(r.right), mid: decimal(r.mid), fmid: decimal(r.fmid), next: { key: next
        ? (next.hex.left === r.hex.left && next.hex.right === r.hex.mid ? 'caption.next-left'
          : 'caption.next-right')
        : 'caption.last' } });
  }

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
    stepShown();
  }

  // ---- the halving shown, for the page's links (terminal.js) ------------------------------
  // A stand-in of three members, step(), select(n) and the event 'nibunhou-step': the search's
  // own stepping replaces it.
  function stepShown() {
    document.dispatchEvent(new CustomEvent('nibunhou-step',
      { detail: { step: rows.length ? step + 1 : 0, count: rows.length } }));
  }
  // ---- (end of the stand-in) ----------------------------------------------------------------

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
    // The stand-in's (above): the halving shown, from 1 (0 when none), and halving n shown.
    step: function () { return rows.length ? step + 1 : 0; },
    select: function (n) { if (rows.length) show((Math.round(Number(n)) || 1) - 1); },
    // Before a run has ended.
    clear: function () {
      rows = [];
      step = 0;
      body.innerHTML = '';
      plot.replaceChildren();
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
      else stepShown();
      // For the page's test: when the frame after this one has been drawn.
      requestAnimationFrame(function () {
        setTimeout(function () { performance.mark('nibunhou-search-drawn'); }, 0);
      });
    }
  };
})();
