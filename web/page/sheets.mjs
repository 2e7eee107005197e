// The style sheets that scripts write as the page runs, under the page's Content-Security-Policy.
// The policy (web/build-page.mjs) lets in only the <style> elements that the page was built with,
// by the hashes of their text: a <style> element made or rewritten later is refused, and the
// browser says so on its console. Two writers make one: xterm.js, whose renderer writes its
// theme and its cells' size into style elements of its own, and the search's table (table.mjs),
// whose columns are as wide as the run's values. Here every style element that a script makes
// (document.createElement('style')) is a <nibunhou-sheet> in its place: an element that holds no
// text, whose textContent, when written, replaces the rules of a constructed style sheet
// (CSSStyleSheet) that the document adopts while the element is in it. The policy does not
// govern those (they are no inline style), and what the scripts write is applied as they wrote
// it. main.mjs imports this first, before anything makes a style element.
function install() {
  if (typeof CSSStyleSheet !== 'function' || !('adoptedStyleSheets' in Document.prototype) ||
    !window.customElements) {
    return;
  }

  function adopt(sheet) {
    document.adoptedStyleSheets = document.adoptedStyleSheets.concat([sheet]);
  }
  function unadopt(sheet) {
    document.adoptedStyleSheets = document.adoptedStyleSheets.filter(function (s) {
      return s !== sheet;
    });
  }

  class Sheet extends HTMLElement {
    constructor() {
      super();
      this.rules = new CSSStyleSheet();
      this.text = '';
    }
    connectedCallback() { adopt(this.rules); }
    disconnectedCallback() { unadopt(this.rules); }
    get textContent() { return this.text; }
    set textContent(css) {
      this.text = css === null || css === undefined ? '' : String(css);
      this.rules.replaceSync(this.text);
    }
    get sheet() { return this.rules; }
  }
  customElements.define('nibunhou-sheet', Sheet);

  const create = Document.prototype.createElement;
  Document.prototype.createElement = function (name, options) {
    if (typeof name === 'string' && name.toLowerCase() === 'style') {
      return create.call(this, 'nibunhou-sheet');
    }
    return create.call(this, name, options);
  };
}

install();
