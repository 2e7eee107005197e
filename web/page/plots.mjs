// The plots of the search: #search-overview, f on one scale for the whole run with a bar
// (data-step="k") for each interval so far, and #search-zoom, f over the interval shown; their
// note (#search-view-note) and caption (#search-caption). Drawn from the program's own f
// (nibunhou_f) and halvings; nothing of the search is worked out here. And #search-widths: the
// width after each halving against the halving, on a log scale, with the program's tolerance,
// a mark (data-step="k") for each halving so far.
import { L } from './i18n.mjs';
import { widthLogs } from './halvings.mjs';
import { decimal, powerOfTen, widthText } from './numbers.mjs';
import { tolerance } from './program.mjs';
import { el } from './svg.mjs';


var kSamples = 240;
var kWindow = 10;  // gnuplot's view below: x from -10 to 10

var overview = document.getElementById('search-overview');
var zoom = document.getElementById('search-zoom');
var caption = document.getElementById('search-caption');
var room = document.getElementById('search-caption-room');
var viewNote = document.getElementById('search-view-note');
var widthsPlot = document.getElementById('search-widths');

var width = 600;  // CSS pixels, at one SVG unit each
var widthsWidth = 600;  // the widths' picture's
var font = 12;
var run = null;   // the overview of the run shown

function fixed(v) { return String(Math.round(v * 1000) / 1000); }

// A label's width, over-estimated.
function textWidth(s) {
  var w = 0;
  for (var i = 0; i < s.length; i++) {
    var c = s.charCodeAt(i);
    w += c >= 0x3000 ? 1.05 : (c === 32 || c === 46) ? 0.36 : 0.66;
  }
  return w * font;
}

// About `count` round ticks in lo..hi.
function ticks(lo, hi, count) {
  var span = hi / 2 - lo / 2;
  if (!(span > 0) || !isFinite(span)) return [];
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
  return s.replace('-', '−').replace('e+', 'e');
}
function sign(v) {
  return v !== v ? 'NaN' : v > 0 ? '+' : v < 0 ? '−' : '0';
}
var superscript = { '-': '⁻', 0: '⁰', 1: '¹', 2: '²', 3: '³', 4: '⁴', 5: '⁵', 6: '⁶', 7: '⁷',
  8: '⁸', 9: '⁹' };

// Rows of a picture from the top, the same in both.
function layout() {
  var fs = font;
  var x0 = Math.round(fs * 6.4), x1 = width - Math.round(fs * 0.9);
  var lane = Math.round(fs * 1.4), gap = Math.round(fs * 0.8);
  var y = Math.round(fs * 1.7);
  var o = { fs: fs, x0: x0, x1: x1, lane: lane };
  o.titleY = Math.round(fs * 1.15);
  o.nan = y; y += lane + 2;
  o.pos = y; y += lane + gap;
  o.y0 = y;
  y += Math.round(Math.min(22 * fs, Math.max(9 * fs, (x1 - x0) * 0.5)));
  o.y1 = y; y += gap;
  o.neg = y; y += lane + Math.round(fs * 0.3);
  o.strip = y; o.stripH = Math.round(fs * 0.9); y += o.stripH + Math.round(fs * 0.3);
  // The ends, named, on one row where two doubles of 24 characters and the names fit, else on
  // two.
  o.signY = y + fs; y += Math.round(fs * 1.5);
  o.twoRows = 2 * textWidth('0'.repeat(24)) + textWidth(L.t('plot.left') + L.t('plot.right')) +
    3 * fs > x1 - x0;
  o.endY = [y + fs, o.twoRows ? y + Math.round(fs * 2.4) : y + fs];
  y = o.endY[1] + Math.round(fs * 0.5);
  o.midY = y + fs; y += Math.round(fs * 1.5);
  o.height = y + Math.round(fs * 0.4);
  return o;
}

// f sampled over lo..hi, and the scales of a picture of it.
function scale(lay, lo, hi, fAt, fixedY) {
  var n = Math.min(kSamples, Math.max(60, Math.round((lay.x1 - lay.x0) / 2)));
  var xs = [], fs = [];
  for (var i = 0; i <= n; i++) {
    var t = i / n;
    var x = i === 0 ? lo : i === n ? hi : lo * (1 - t) + hi * t;
    xs.push(x);
    fs.push(fAt(x));
  }
  var finite = fs.concat(fixedY || []).filter(isFinite);
  var ylo = Math.min.apply(null, finite.concat([0]));
  var yhi = Math.max.apply(null, finite.concat([0]));
  if (!(ylo < yhi)) { ylo -= 1; yhi += 1; }
  var s = { lo: lo, hi: hi, ylo: ylo, yhi: yhi, xs: xs, fs: fs };
  s.px = function (v) {
    return lay.x0 + (lay.x1 - lay.x0) * ((v / 2 - lo / 2) / (hi / 2 - lo / 2));
  };
  s.py = function (v) {
    if (v === Infinity) return lay.pos + lay.lane / 2;
    if (v === -Infinity) return lay.neg + lay.lane / 2;
    if (v !== v) return lay.nan + lay.lane / 2;
    return lay.y1 - (lay.y1 - lay.y0) * ((v / 2 - ylo / 2) / (yhi / 2 - ylo / 2));
  };
  // (Half units: finite over the widest interval.)
  s.perHalf = (lay.x1 - lay.x0) / (hi / 2 - lo / 2);
  return s;
}

// Lanes, frame, ticks, f and its zeros.
function drawFrame(svg, lay, s, kind) {
  var fs = lay.fs;
  [['nan', 'NaN'], ['pos', '+∞'], ['neg', '−∞']].forEach(function (b) {
    svg.appendChild(el('rect', { x: lay.x0, y: lay[b[0]], width: lay.x1 - lay.x0,
      height: lay.lane, 'class': 'lane lane-' + b[0] }));
    svg.appendChild(el('text', { x: lay.x0 - 9, y: lay[b[0]] + lay.lane / 2 + 0.35 * fs,
      'class': 'tick end' }, b[1]));
  });
  svg.appendChild(el('rect', { x: lay.x0, y: lay.y0, width: lay.x1 - lay.x0,
    height: lay.y1 - lay.y0, 'class': 'frame' }));
  svg.appendChild(el('text', { x: 4, y: lay.titleY, 'class': 'axis' }, 'f(x)'));
  var count = Math.max(2, Math.floor((lay.y1 - lay.y0) / (2.2 * fs)));
  ticks(s.ylo, s.yhi, count).forEach(function (v) {
    var y = s.py(v);
    svg.appendChild(el('line', { x1: lay.x0 - 4, x2: lay.x1, y1: fixed(y), y2: fixed(y),
      'class': v === 0 ? 'zero' : 'grid' }));
    svg.appendChild(el('text', { x: lay.x0 - 8, y: fixed(y + 0.35 * fs), 'class': 'tick end' },
      tickText(v)));
  });
  if (kind === 'overview') {
    var widest = textWidth('−8.888e88') + fs;
    var xt = ticks(s.lo, s.hi, Math.max(2, Math.floor((lay.x1 - lay.x0) / widest)));
    xt.forEach(function (v) {
      var x = s.px(v);
      var t = tickText(v);
      var half = textWidth(t) / 2;
      svg.appendChild(el('line', { x1: fixed(x), x2: fixed(x), y1: lay.y1, y2: lay.y1 + 4,
        'class': 'zero' }));
      svg.appendChild(el('text', { x: fixed(Math.min(width - 2 - half, Math.max(2 + half, x))),
        y: lay.endY[0], 'class': 'tick middle' }, t));
    });
  }
  var path = [];
  var lanes = { pos: [], neg: [], nan: [] };
  var drawing = false;
  for (var j = 0; j < s.xs.length; j++) {
    var v = s.fs[j];
    var cx = fixed(s.px(s.xs[j]));
    if (isFinite(v)) {
      path.push((drawing ? 'L' : 'M') + cx + ',' + fixed(s.py(v)));
      drawing = true;
    } else {
      drawing = false;
      lanes[v === Infinity ? 'pos' : v === -Infinity ? 'neg' : 'nan'].push(cx);
    }
  }
  if (path.length) svg.appendChild(el('path', { d: path.join(''), 'class': 'curve' }));
  ['pos', 'neg', 'nan'].forEach(function (b) {
    if (!lanes[b].length) return;
    var top = lay[b] + 2;
    svg.appendChild(el('path', { 'class': 'lane-mark in-' + b, 'data-count': lanes[b].length,
      d: lanes[b].map(function (cx) { return 'M' + cx + ',' + top + 'v' + (lay.lane - 4); })
        .join('') }));
  });
  svg.setAttribute('data-samples', s.xs.map(function (x, k) {
    return String(x) + ' ' + String(s.fs[k]);
  }).join(';'));
  // Zeros: between samples of opposite sign, or at a sample where f is 0.
  var zeroY = fixed(isFinite(s.py(0)) ? s.py(0) : lay.y1);
  for (var i = 0; i < s.fs.length; i++) {
    var a = s.fs[i], b = s.fs[i + 1];
    var at = null;
    if (a === 0) at = s.px(s.xs[i]);
    else if (b !== undefined && b !== 0 && (a < 0 && b > 0 || a > 0 && b < 0)) {
      var pa = s.px(s.xs[i]), pb = s.px(s.xs[i + 1]);
      var t = isFinite(a) && isFinite(b) ? a / (a - b) : 0.5;
      at = pa + (pb - pa) * (isFinite(t) ? t : 0.5);
    }
    if (at === null) continue;
    var r = fs * 0.45;
    svg.appendChild(el('path', { 'class': 'crossing', 'data-i': i, 'data-px': fixed(at),
      d: 'M' + fixed(at) + ',' + fixed(+zeroY - r) + 'l' + fixed(r) + ',' + fixed(r) + 'l' +
        fixed(-r) + ',' + fixed(r) + 'l' + fixed(-r) + ',' + fixed(-r) + 'z' }));
  }
}

// Labels on one row in the order of their places x, each at .at, as near its place as the
// others leave room, with pad between them and within the picture.
function spread(chips, pad) {
  chips.sort(function (p, q) { return p.x - q.x; });
  for (var i = 0; i < chips.length; i++) {
    var c = chips[i];
    c.at = Math.max(c.x, 2 + c.w / 2);
    if (i > 0) c.at = Math.max(c.at, chips[i - 1].at + chips[i - 1].w / 2 + pad + c.w / 2);
  }
  for (var j = chips.length - 1; j >= 0; j--) {
    var limit = j === chips.length - 1 ? width - 2 - chips[j].w / 2
      : chips[j + 1].at - chips[j + 1].w / 2 - pad - chips[j].w / 2;
    chips[j].at = Math.min(chips[j].at, limit);
  }
}

// The program's left and right ends named under the overview: beneath their marks, or with an
// arrow at the side of the view beyond which they lie (an end that is not a number has none).
function drawEndNames(layer, lay, s, r) {
  var chips = [];
  [['left', r.left], ['right', r.right]].forEach(function (e) {
    var x = e[1], text = L.t('plot.' + e[0]);
    if (x !== x) return;
    if (x < s.lo) text = '← ' + text;
    if (x > s.hi) text = text + ' →';
    chips.push({ role: e[0], x: x < s.lo ? lay.x0 : x > s.hi ? lay.x1 : s.px(x), text: text,
      w: textWidth(text) });
  });
  spread(chips, lay.fs);
  chips.forEach(function (c) {
    // (Held at an edge of the picture, a label is set against it, over its mark, which is nearer
    // the edge than half the label.)
    var atEdge = c.at + c.w / 2 >= width - 2 - 1e-6 ? 'end' : c.at - c.w / 2 <= 2 + 1e-6
      ? 'start' : 'middle';
    var x = atEdge === 'end' ? width - 2 : atEdge === 'start' ? 2 : c.at;
    layer.appendChild(el('text', { x: fixed(x), y: lay.midY, 'class': 'tick end-name ' + atEdge,
      'data-end': c.role }, c.text));
  });
}

// The half the next halving keeps: its end that stays ('left' or 'right'), the side of the
// midpoint it lies on, and its ends.
function keptHalf(r, next) {
  var stays = next.hex.left === r.hex.left && next.hex.right === r.hex.mid ? 'left' : 'right';
  var end = r[stays];
  return { stays: stays, side: end < r.mid ? 'left' : 'right', lo: Math.min(r.mid, end),
    hi: Math.max(r.mid, end) };
}

// Diagonal lines every `gap` units over the box x0..x1 by y0..y1, their places fixed to the
// picture's, not to the box, so that a box that shrinks keeps the lines it still holds.
function hatch(x0, x1, y0, y1, gap) {
  var h = y1 - y0, d = [];
  for (var c = Math.floor((x0 - h) / gap) * gap; c < x1; c += gap) {
    var t0 = Math.max(0, x0 - c), t1 = Math.min(h, x1 - c);
    if (t1 > t0) d.push('M' + fixed(c + t0) + ',' + fixed(y1 - t0) + 'L' + fixed(c + t1) + ',' +
      fixed(y1 - t1));
  }
  return d.join('');
}

// Marks, f's signs and the kept half, clipped to the view, wherever it meets the view (whether
// the midpoint is in it or not). Says whether the kept half is drawn.
function drawStep(layers, lay, s, r, next, fAt, decimal) {
  var marks = [
    { role: 'left', x: r.left, hex: r.hex.left, f: fAt(r.left), name: L.t('plot.left') },
    { role: 'right', x: r.right, hex: r.hex.right, f: fAt(r.right), name: L.t('plot.right') },
    { role: 'mid', x: r.mid, hex: r.hex.mid, f: r.fmid, name: L.t('plot.mid') }
  ];
  var inside = function (x) { return x >= Math.min(s.lo, s.hi) && x <= Math.max(s.lo, s.hi); };
  var shaded = false;
  if (next) {
    var kept = keptHalf(r, next);
    var lo = Math.max(kept.lo, s.lo), hi = Math.min(kept.hi, s.hi);
    var a = s.px(lo), b = s.px(hi);
    if (lo < hi && b > a) {
      shaded = true;
      var g = el('g', { 'class': 'kept-half', 'data-end': kept.stays });
      g.appendChild(el('rect', { x: fixed(a), y: lay.y0, width: fixed(b - a),
        height: lay.y1 - lay.y0, 'class': 'kept', 'data-end': kept.stays }));
      g.appendChild(el('path', { 'class': 'kept-hatch',
        d: hatch(a, b, lay.y0, lay.y1, Math.round(lay.fs * 0.8)) }));
      layers.kept.appendChild(g);
    }
  }
  var chips = [];
  marks.forEach(function (k) {
    var placed = isFinite(k.x) && inside(k.x) && isFinite(s.px(k.x));
    var g = el('g', { 'class': 'mark ' + k.role, 'data-mark': k.role, 'data-x': k.hex,
      'data-placed': placed ? 'yes' : 'no', 'data-sign': sign(k.f) });
    g.appendChild(el('title', {}, L.t('plot.mark', { name: k.name, x: decimal(k.x),
      f: decimal(k.f) })));
    if (placed) {
      var cx = s.px(k.x), fy = s.py(k.f);
      g.setAttribute('data-px', cx.toFixed(1));
      g.appendChild(el('line', { x1: fixed(cx), x2: fixed(cx), y1: lay.y0, y2: lay.y1,
        'class': 'mark-line' }));
      g.appendChild(el(k.role === 'mid' ? 'rect' : 'circle', k.role === 'mid'
        ? { x: fixed(cx - 5), y: fixed(fy - 5), width: 10, height: 10 }
        : { cx: fixed(cx), cy: fixed(fy), r: 5 }));
      chips.push({ role: k.role, x: cx, text: sign(k.f), w: textWidth(sign(k.f)) });
    }
    layers.marks.appendChild(g);
  });
  spread(chips, lay.fs * 0.5);
  chips.forEach(function (c) {
    layers.signs.appendChild(el('text', { x: fixed(c.at), y: lay.signY,
      'class': 'tick middle sign ' + c.role, 'data-mark': c.role }, c.text));
  });
  return shaded;
}

// The overview's view: the first interval if f is finite at its ends; else the first of the
// run's such intervals within -10..10 (the root lies in it, and every later one); else -10..10.
function chooseView(rows, fAt) {
  var drawable = function (r) {
    var lo = Math.min(r.left, r.right), hi = Math.max(r.left, r.right);
    return lo < hi && isFinite(lo) && isFinite(hi) && isFinite(fAt(lo)) && isFinite(fAt(hi));
  };
  var r0 = rows[0];
  if (drawable(r0)) return { kind: 'first', step: 1, lo: Math.min(r0.left, r0.right),
    hi: Math.max(r0.left, r0.right) };
  for (var k = 1; k < rows.length; k++) {
    var r = rows[k];
    if (Math.abs(r.left) <= kWindow && Math.abs(r.right) <= kWindow && drawable(r)) {
      return { kind: 'root', step: k + 1, lo: Math.min(r.left, r.right),
        hi: Math.max(r.left, r.right) };
    }
  }
  return { kind: 'window', step: 0, lo: -kWindow, hi: kWindow };
}

// Interval k's bar, clipped to the view.
function bar(lay, s, r, k) {
  var lo = Math.min(r.left, r.right), hi = Math.max(r.left, r.right);
  var a = lay.x0, w = 0, placed = lo <= hi && lo <= s.hi && hi >= s.lo;
  if (placed) {
    a = lo <= s.lo ? lay.x0 : s.px(lo);
    w = Math.max(0, (hi >= s.hi ? lay.x1 : s.px(hi)) - a);
  }
  return '<rect data-step="' + k + '" class="interval" y="' + lay.strip + '" height="' +
    lay.stripH + '" x="' + a + '" width="' + w + '" data-placed="' + (placed ? 'yes' : 'no') +
    (placed && (lo < s.lo || hi > s.hi) ? '" data-clipped="yes' : '') + '"/>';
}

// A picture's items, one for each halving (data-step="k"), of which a step shows those of
// halvings 1 to k: the bars of the overview, the marks of the widths. They are held in groups
// (g) of kGroup, each group a child of the picture. A group is made ahead, in idle time, from its
// items' markup, and kept out of the document until a step needs it: put in or taken out whole,
// as a step of many items does (a jump across the run), a group costs the engines far less than
// its items one by one. A group taken out is kept for when a step needs it again, so that each
// is made once a run: made afresh at every jump back and on, the groups kept WebKit (which has no
// idle callbacks) busy between the frames of a drag.
//   stack({ parent, before, name, count, markup(from, to), made(g), live() }): items 0 to
//   count - 1, their markup (markup(from, to), one element an item), in groups of the class name
//   put in parent before the node before; made(g) is called on each group made; live(), where
//   given, says whether the picture is still the one shown, and groups are made ahead while it
//   is (where it is not given, each group is made when a step first needs it).
var kGroup = 50;
function stack(o) {
  o.groups = [];
  o.ahead = [];
  o.making = false;
  o.shown = 0;
  return o;
}
function makeGroup(st, c) {
  var g = el('g', { 'class': st.name });
  g.innerHTML = st.markup(c * kGroup, Math.min(st.count, (c + 1) * kGroup));
  if (st.made) st.made(g);
  return g;
}
// Group c, made ahead if it is ready, else now.
function takeGroup(st, c) {
  var g = st.ahead[c] || makeGroup(st, c);
  st.ahead[c] = null;
  if (st.live) makeAhead(st);
  return g;
}
function makeAhead(st) {
  if (st.making) return;
  st.making = true;
  // (Where the engine has no requestIdleCallback, a task of a few milliseconds at a time.)
  var idle = window.requestIdleCallback || function (f) {
    return setTimeout(function () {
      var start = performance.now();
      f({ timeRemaining: function () { return 8 - (performance.now() - start); } });
    }, 1);
  };
  var groups = Math.ceil(st.count / kGroup);
  idle(function more(deadline) {
    if (!st.live()) return;
    for (var c = 0; c < groups; c++) {
      if (st.ahead[c] || st.groups[c]) continue;
      st.ahead[c] = makeGroup(st, c);
      if (!deadline || deadline.timeRemaining() < 3) break;
    }
    if (c < groups) idle(more);
    else st.making = false;
  });
}
// The items of halvings 1 to want shown, the others taken out: whole groups where a group is,
// else item by item. Returns the last item shown.
function showFirst(st, want) {
  while (st.groups.length && (st.groups.length - 1) * kGroup >= want) {
    var out = st.groups.pop();
    out.remove();
    st.ahead[st.groups.length] = out;
    st.shown = st.groups.length * kGroup;
  }
  if (st.shown > want) {
    keepFirst(st.groups[st.groups.length - 1], want - (st.groups.length - 1) * kGroup);
    st.shown = want;
  }
  while (st.shown < want) {
    var c = Math.floor(st.shown / kGroup);
    var upTo = Math.min(want, (c + 1) * kGroup);
    if (st.shown > c * kGroup) {
      st.groups[c].insertAdjacentHTML('beforeend', st.markup(st.shown, upTo));
    } else {
      // (A group kept from before may have fewer items than this step needs.)
      var g = takeGroup(st, c);
      var had = c * kGroup + g.childNodes.length;
      if (had < upTo) g.insertAdjacentHTML('beforeend', st.markup(had, upTo));
      else keepFirst(g, upTo - c * kGroup);
      st.parent.insertBefore(g, st.before);
      st.groups.push(g);
    }
    st.shown = upTo;
  }
  return st.groups.length ? st.groups[st.groups.length - 1].lastChild : null;
}
// Removes the children of g after its first n.
function keepFirst(g, n) {
  if (g.childNodes.length <= n) return;
  var range = document.createRange();
  range.setStartAfter(g.childNodes[n - 1]);
  range.setEndAfter(g.lastChild);
  range.deleteContents();
}

// Sets an attribute where its value is another (an attribute written again with its own value
// is a change to the engines all the same).
function put(e, name, value) {
  value = String(value);
  if (e.getAttribute(name) !== value) e.setAttribute(name, value);
}
// The children of live made those of fresh (an element out of the document), where they are
// others: a step that changes nothing of a picture's part leaves it as it is, not laid out and
// drawn again (every step of the 2000 halvings of nan..5, where all the intervals are the same).
function adopt(live, fresh) {
  if (live.innerHTML === fresh.innerHTML) return;
  live.replaceChildren.apply(live, Array.prototype.slice.call(fresh.childNodes));
}

function layersOf() {
  var layers = {};
  // (The ends' names in a group of their own: a group's box spans its children, and one over the
  // ticks between them would leave accessibility checkers unable to tell what the ticks stand on.)
  ['kept', 'marks', 'signs', 'names'].forEach(function (name) {
    layers[name] = el('g', { 'class': 'layer-' + name });
  });
  return layers;
}

// Drawn once per run, width, font and language.
function drawOverview(rows, fAt, decimal) {
  var lay = layout();
  var view = chooseView(rows, fAt);
  var s = scale(lay, view.lo, view.hi, fAt);
  overview.replaceChildren();
  overview.setAttribute('width', width);
  overview.setAttribute('height', lay.height);
  overview.setAttribute('viewBox', '0 0 ' + width + ' ' + lay.height);
  overview.setAttribute('data-lo', String(view.lo));
  overview.setAttribute('data-hi', String(view.hi));
  overview.setAttribute('data-view', view.kind);
  overview.setAttribute('data-view-step', view.step);
  var layers = layersOf();
  overview.appendChild(layers.kept);
  drawFrame(overview, lay, s, 'overview');
  overview.appendChild(el('rect', { x: lay.x0, y: lay.strip, width: lay.x1 - lay.x0,
    height: lay.stripH, 'class': 'strip' }));
  var current = el('rect', { 'class': 'current-interval', y: lay.strip - 1,
    height: lay.stripH + 2 });
  overview.appendChild(current);
  overview.appendChild(layers.marks);
  overview.appendChild(layers.signs);
  overview.appendChild(layers.names);
  var r0 = rows[0];
  L.set(viewNote, 'plot.view.' + view.kind, { left: decimal(r0.left), right: decimal(r0.right),
    fl: decimal(fAt(r0.left)), fr: decimal(fAt(r0.right)), k: view.step, lo: decimal(view.lo),
    hi: decimal(view.hi) });
  var o = { rows: rows, lay: lay, s: s, view: view, layers: layers, current: current,
    key: width + ' ' + font + ' ' + L.language() };
  o.bars = stack({ parent: overview, before: current, name: 'nested', count: rows.length,
    markup: function (from, to) {
      var markup = [];
      for (var k = from; k < to; k++) markup.push(bar(lay, s, rows[k], k + 1));
      return markup.join('');
    },
    // A group of bars that all draw nothing (page.html) is not laid out either.
    made: function (g) {
      if (!g.querySelector('[data-placed="yes"]')) g.setAttribute('data-placed', 'no');
    },
    live: function () { return run === o; } });
  return o;
}

function stepOverview(o, step, fAt, decimal) {
  var last = showFirst(o.bars, step + 1);
  var placed = last.getAttribute('data-placed') === 'yes';
  put(o.current, 'x', placed ? last.getAttribute('x') : o.lay.x0);
  put(o.current, 'width', placed ? last.getAttribute('width') : 0);
  var r = o.rows[step];
  var fresh = layersOf();
  var shaded = drawStep(fresh, o.lay, o.s, r, o.rows[step + 1], fAt, decimal);
  drawEndNames(fresh.names, o.lay, o.s, r);
  Object.keys(fresh).forEach(function (name) { adopt(o.layers[name], fresh[name]); });
  put(overview, 'data-shown', step + 1);
  put(overview, 'aria-label', L.t('plot.overview-description', {
    lo: decimal(o.view.lo), hi: decimal(o.view.hi), n: step + 1, left: decimal(r.left),
    right: decimal(r.right) }));
  return shaded;
}

// The zoom, drawn out of the document and put in where it is another picture: its attributes
// are the picture's, but for those that page.html gives it.
var zoomOwn = Array.prototype.map.call(zoom.attributes, function (a) { return a.name; });
function drawZoom(rows, step, fAt, decimal) {
  var fresh = el('svg', {});
  var shaded = drawZoomIn(fresh, rows, step, fAt, decimal);
  Array.prototype.slice.call(zoom.attributes).forEach(function (a) {
    if (!fresh.hasAttribute(a.name) && zoomOwn.indexOf(a.name) < 0) zoom.removeAttribute(a.name);
  });
  Array.prototype.forEach.call(fresh.attributes, function (a) { put(zoom, a.name, a.value); });
  adopt(zoom, fresh);
  return shaded;
}
function drawZoomIn(picture, rows, step, fAt, decimal) {
  var r = rows[step];
  var lay = layout();
  picture.setAttribute('width', width);
  picture.setAttribute('height', lay.height);
  picture.setAttribute('viewBox', '0 0 ' + width + ' ' + lay.height);
  picture.setAttribute('data-step', step + 1);
  var lo = Math.min(r.left, r.right), hi = Math.max(r.left, r.right);
  var layers = layersOf();
  if (!isFinite(lo) || !isFinite(hi) || !(lo < hi)) {
    // An end is infinite or not a number.
    var none = { lo: NaN, hi: NaN, ylo: NaN, yhi: NaN, xs: [], fs: [],
      px: function () { return NaN; }, py: function () { return NaN; } };
    drawFrame(picture, lay, none, 'zoom');
    [L.t('plot.no-interval'), L.t('plot.left') + ' ' + decimal(r.left),
      L.t('plot.right') + ' ' + decimal(r.right), L.t('plot.mid') + ' ' + decimal(r.mid),
      L.t('column.fmid') + ' ' + decimal(r.fmid)].forEach(function (t, i) {
      picture.appendChild(el('text', { x: 4, y: lay.y0 + (1.5 * i + 1.3) * lay.fs,
        'class': 'note' }, t));
    });
    drawStep(layers, lay, none, r, rows[step + 1], fAt, decimal);
    picture.appendChild(layers.marks);
    picture.setAttribute('aria-label', L.t('plot.undrawable', { left: decimal(r.left),
      right: decimal(r.right), mid: decimal(r.mid), fmid: decimal(r.fmid) }));
    return false;
  }
  var s = scale(lay, lo, hi, fAt, [r.fmid]);
  picture.setAttribute('data-lo', String(lo));
  picture.setAttribute('data-hi', String(hi));
  picture.appendChild(layers.kept);
  drawFrame(picture, lay, s, 'zoom');
  picture.appendChild(el('rect', { x: lay.x0, y: lay.strip, width: lay.x1 - lay.x0,
    height: lay.stripH, 'class': 'interval current-interval' }));
  picture.appendChild(layers.marks);
  picture.appendChild(layers.signs);
  var shaded = drawStep(layers, lay, s, r, rows[step + 1], fAt, decimal);
  // Magnification: pixels per unit of x against the overview's.
  if (run && run.view.kind !== 'window') {
    var m = Math.log2(s.perHalf / run.s.perHalf);
    var whole = Math.round(m);
    var text = Math.abs(m - whole) < 1e-6
      ? '×2' + String(whole).split('').map(function (d) { return superscript[d]; }).join('')
      : '×' + Math.pow(2, m).toPrecision(3);
    picture.setAttribute('data-magnification', Math.abs(m - whole) < 1e-6 ? whole : m);
    picture.appendChild(el('text', { x: lay.x1, y: lay.titleY, 'class': 'axis end magnification' },
      text));
  }
  // Each end named as the program names it: the left end is on the right where the ends are
  // reversed.
  var atLo = r.left === lo ? 'left' : 'right', atHi = atLo === 'left' ? 'right' : 'left';
  picture.appendChild(el('text', { x: lay.x0, y: lay.endY[0], 'class': 'tick end-label',
    'data-end': atLo }, L.t('plot.' + atLo) + ' ' + decimal(lo)));
  picture.appendChild(el('text', { x: lay.x1, y: lay.endY[1], 'class': 'tick end end-label',
    'data-end': atHi }, L.t('plot.' + atHi) + ' ' + decimal(hi)));
  var midText = L.t('plot.mid') + ' ' + decimal(r.mid);
  var half = textWidth(midText) / 2;
  picture.appendChild(el('text', { x: fixed(Math.min(width - 2 - half, Math.max(2 + half,
    s.px(r.mid)))), y: lay.midY, 'class': 'tick middle' }, midText));
  picture.setAttribute('aria-label', L.t('plot.description', { lo: decimal(lo), hi: decimal(hi),
    mid: decimal(r.mid), fmid: decimal(r.fmid) }));
  return shaded;
}

// The caption says which half is kept and, where a picture shades it, that it is shaded and
// on which side of the midpoint. Unseen beside it, its longest form keeps its height.
function writeCaption(rows, step, decimal, shaded) {
  var r = rows[step];
  var next = rows[step + 1];
  var kept = next && keptHalf(r, next);
  var key = !next ? 'caption.last' : 'caption.next-' + kept.stays;
  var how = { key: shaded ? 'caption.shaded-' + kept.side : 'caption.unshaded' };
  L.set(caption, 'caption', { step: step + 1, count: rows.length, left: decimal(r.left),
    right: decimal(r.right), mid: decimal(r.mid), fmid: decimal(r.fmid),
    next: { key: key, args: { shaded: how } } });
  var longest = { key: 'caption.last' }, most = L.t('caption', { next: longest }).length;
  ['left', 'right'].forEach(function (end) {
    ['caption.shaded-left', 'caption.shaded-right', 'caption.unshaded'].forEach(function (k) {
      var next = { key: 'caption.next-' + end, args: { shaded: { key: k } } };
      var n = L.t('caption', { next: next }).length;
      if (n > most) { most = n; longest = next; }
    });
  });
  var wide = '8'.repeat(25);
  L.set(room, 'caption', { step: rows.length, count: rows.length, left: wide, right: wide,
    mid: wide, fmid: wide, next: longest });
}

// ---- #search-widths -----------------------------------------------------------------------

// Rows of the widths' picture from the top.
function widthsLayout() {
  var fs = font;
  var o = { fs: fs, x0: Math.round(fs * 4.6), x1: widthsWidth - Math.round(fs * 1.2) };
  o.titleY = Math.round(fs * 1.15);
  o.y0 = Math.round(fs * 2);
  o.y1 = o.y0 + Math.round(Math.max(8 * fs, Math.min(16 * fs, (o.x1 - o.x0) * 0.3)));
  o.tickY = o.y1 + Math.round(fs * 1.4);
  o.height = o.tickY + Math.round(fs * 0.5);
  return o;
}

// Drawn once per run, width, font and language: the frame, the decades, the tolerance's line and
// the width typed; the marks of the halvings are put in step by step (stepWidths).
function drawWidths(rows) {
  var lay = widthsLayout(), fs = lay.fs;
  var logs = widthLogs(rows);
  var tol = tolerance();
  var finite = logs.filter(isFinite);
  var o = { rows: rows, layer: el('g', { 'class': 'width-marks' }),
    current: el('circle', { 'class': 'width-current', r: fixed(fs * 0.5), cx: -99, cy: -99 }),
    key: widthsWidth + ' ' + font + ' ' + L.language() };
  widthsPlot.replaceChildren();
  widthsPlot.setAttribute('width', widthsWidth);
  widthsPlot.setAttribute('height', lay.height);
  widthsPlot.setAttribute('viewBox', '0 0 ' + widthsWidth + ' ' + lay.height);
  widthsPlot.appendChild(el('rect', { x: lay.x0, y: lay.y0, width: lay.x1 - lay.x0,
    height: lay.y1 - lay.y0, 'class': 'frame' }));
  widthsPlot.appendChild(el('text', { x: 4, y: lay.titleY, 'class': 'axis' }, L.t('widths.y')));
  widthsPlot.appendChild(el('text', { x: lay.x1, y: lay.titleY, 'class': 'axis end' },
    L.t('widths.x')));
  var n = rows.length;
  var lo = Math.min.apply(null, finite.concat([Math.log2(tol)]));
  var hi = Math.max.apply(null, finite.concat([Math.log2(tol)]));
  var pad = Math.max(1, (hi - lo) * 0.06);
  lo -= pad;
  hi += pad;
  var px = function (k) { return lay.x0 + (lay.x1 - lay.x0) * k / n; };
  var py = function (l) { return lay.y1 - (lay.y1 - lay.y0) * (l - lo) / (hi - lo); };
  widthsPlot.setAttribute('data-log-lo', String(lo));
  widthsPlot.setAttribute('data-log-hi', String(hi));
  widthsPlot.setAttribute('data-count', n);
  // Decades, as many as leave room, none on the tolerance's line.
  var ten = Math.log2(10);
  var room = Math.max(2, Math.floor((lay.y1 - lay.y0) / (2 * fs)));
  var every = Math.max(1, Math.ceil(((hi - lo) / ten) / room));
  var tolY = py(Math.log2(tol));
  for (var e = Math.ceil(lo / ten / every) * every; e * ten <= hi; e += every) {
    var y = py(e * ten);
    if (Math.abs(y - tolY) < 1.3 * fs) continue;
    widthsPlot.appendChild(el('line', { x1: lay.x0 - 4, x2: lay.x1, y1: fixed(y), y2: fixed(y),
      'class': 'grid' }));
    widthsPlot.appendChild(el('text', { x: lay.x0 - 8, y: fixed(y + 0.35 * fs),
      'class': 'tick end' }, e === 0 ? '1' : '10' + String(e).split('').map(function (d) {
      return superscript[d];
    }).join('')));
  }
  widthsPlot.appendChild(el('line', { x1: lay.x0 - 4, x2: lay.x1, y1: fixed(tolY), y2: fixed(tolY),
    'class': 'tolerance' }));
  widthsPlot.appendChild(el('text', { x: lay.x0 - 8, y: fixed(tolY + 0.35 * fs),
    'class': 'tick end tolerance-label' }, powerOfTen(tol)));
  // Halvings along x.
  var widest = textWidth(String(n)) + 2 * fs;
  ticks(0, n, Math.min(10, Math.max(2, Math.floor((lay.x1 - lay.x0) / widest))))
    .forEach(function (k) {
    if (k !== Math.round(k)) return;
    var x = px(k), t = String(k), half = textWidth(t) / 2;
    widthsPlot.appendChild(el('line', { x1: fixed(x), x2: fixed(x), y1: lay.y1, y2: lay.y1 + 4,
      'class': 'zero' }));
    widthsPlot.appendChild(el('text', { x: fixed(Math.min(widthsWidth - 2 - half,
      Math.max(2 + half, x))), y: lay.tickY, 'class': 'tick middle' }, t));
  });
  if (!finite.length) {
    widthsPlot.appendChild(el('text', { x: lay.x0 + fs, y: lay.y0 + 1.5 * fs, 'class': 'note' },
      L.t('widths.none')));
  }
  // The width typed, and the marks' markup, each made once.
  if (isFinite(logs[0])) {
    var start = el('circle', { 'class': 'width-start', 'data-start': 'yes', cx: fixed(px(0)),
      cy: fixed(py(logs[0])), r: fixed(fs * 0.3) });
    start.appendChild(el('title', {}, L.t('widths.start', { w: widthText(rows[0].width,
      rows[0].half) })));
    widthsPlot.appendChild(start);
  }
  // Halving k's mark; where its width has no logarithm (a NaN), an empty group in its place.
  var mark = function (k) {
    return isFinite(logs[k]) ? '<circle class="width-mark" data-step="' + k + '" cx="' +
      fixed(px(k)) + '" cy="' + fixed(py(logs[k])) + '" r="' + fixed(fs * 0.25) + '"/>' : '<g/>';
  };
  o.marks = stack({ parent: o.layer, before: null, name: 'width-group', count: n,
    markup: function (from, to) {
      var markup = [];
      for (var k = from; k < to; k++) markup.push(mark(k + 1));
      return markup.join('');
    } });
  widthsPlot.appendChild(o.layer);
  widthsPlot.appendChild(o.current);
  o.tolerance = powerOfTen(tol);
  return o;
}

// The marks of halvings 1 to step + 1, the others taken out; the one shown ringed.
function stepWidths(o, step) {
  var want = step + 1;
  var mark = showFirst(o.marks, want);
  var drawn = mark && mark.hasAttribute('cx');
  put(o.current, 'cx', drawn ? mark.getAttribute('cx') : -99);
  put(o.current, 'cy', drawn ? mark.getAttribute('cy') : -99);
  put(widthsPlot, 'data-shown', want);
  put(widthsPlot, 'aria-label', L.t('widths.description', { k: want, n: o.rows.length,
    w: decimal(o.rows[step].after), tol: o.tolerance }));
}
var widthsRun = null;

function measure() {
  width = Math.max(240, Math.floor(overview.parentNode.clientWidth || 600));
  widthsWidth = Math.max(240, Math.floor(widthsPlot.parentNode.clientWidth || 600));
  font = parseFloat(getComputedStyle(overview).fontSize) || 12;
}
// Drawn again when the sizes change (presentation mode).
var last = null;
function again() {
  var was = width + ' ' + widthsWidth + ' ' + font;
  if (!last || !zoom.getClientRects().length) return;
  measure();
  if (was !== width + ' ' + widthsWidth + ' ' + font) draw.apply(null, last);
}
var later = function () { requestAnimationFrame(again); };
if (window.ResizeObserver) {
  new ResizeObserver(later).observe(overview.parentNode);
  new ResizeObserver(later).observe(widthsPlot.parentNode);
}
new MutationObserver(later).observe(
  document.documentElement, { attributes: true, attributeFilter: ['data-view', 'style', 'class'] });

// Halving step (from 0) of rows; getF() gives f.
function draw(rows, step, getF) {
  last = [rows, step, getF];
  var fAt = getF();
  var key = width + ' ' + font + ' ' + L.language();
  if (!run || run.rows !== rows || run.key !== key) run = drawOverview(rows, fAt, decimal);
  var shaded = stepOverview(run, step, fAt, decimal);
  shaded = drawZoom(rows, step, fAt, decimal) || shaded;
  writeCaption(rows, step, decimal, shaded);
  if (!widthsRun || widthsRun.rows !== rows ||
    widthsRun.key !== widthsWidth + ' ' + font + ' ' + L.language()) widthsRun = drawWidths(rows);
  stepWidths(widthsRun, step);
}

export { measure, draw };

// The plots emptied, before a run has ended.
export function clearPlots() {
  run = last = widthsRun = null;
  overview.replaceChildren();
  zoom.replaceChildren();
  widthsPlot.replaceChildren();
}
