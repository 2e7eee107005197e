// The browser engines that the page's browser tests open the page in, each Debian's own, started
// and driven behind one small interface; the tests' own helpers, which take their engines from
// here, are harness.mjs'.
//   chromium  Debian's chromium, headless, driven by playwright-core;
//   firefox   Debian's firefox-esr, headless, driven by puppeteer-core over WebDriver BiDi;
//   webkit    Debian's WebKitGTK: its MiniBrowser driven by WebKitWebDriver (webkit2gtk-driver)
//             through selenium-webdriver, on an Xvfb display of its own and a free port of
//             127.0.0.1.
// The drivers are pinned by package-lock.json; no browser is ever downloaded. Every request that
// would leave the page is refused, and kept.
//
// await launch(name, { width, height, watch, colorScheme }) starts the engine called name
// (engineNames: the three, in the order the tests take them) with a viewport of that size, or says
// why it cannot ({ absent }); an engine is
//   engine.name, engine.label   the engine, and its version as it says
//   await engine.newTab()   a new tab (or window) in place of the one there was
//   await engine.newTabInLocale(locale)   (Chromium alone) a new tab in place of the one there
//                           was, in a browser context of its own whose language is locale
//                           ('ja-JP': navigator.languages, Accept-Language); later tabs too
//   await engine.open(url)  a new document of url in it; resolves when the element `watch` (a CSS
//                           selector) first holds text, with { firstText, late }: the time of that
//                           from the start of the navigation, in ms (late: the text was there
//                           already when it could first be looked at, so the time is an upper
//                           bound)
//   await engine.goto(url)                       a new document of url, as the driver loads it
//   await engine.type(text), engine.press(key)   keys as a person types them (press: 'Enter',
//                                                'Tab', 'Backspace', 'Control+d', 'Shift+PageUp')
//   await engine.click(selector)
//   await engine.pointer(kind, steps)            a mouse's left button ('mouse') or one finger
//                                                ('touch') at points of the viewport, in CSS
//                                                pixels: each step ['down', x, y], ['move', x, y]
//                                                or ['up'], in order; the pointer stays down
//                                                from one call to the next until an 'up'
//   await engine.evaluate(expression)            the value of a JavaScript expression in the page
//   await engine.text(selector), engine.attribute(selector, name)
//   await engine.waitFor(expression, timeout)    until the expression is true (it throws at the
//                                                timeout, 5 s by default, saying what for)
//   await engine.waitForFunction(expression, timeout)   the same, as the driver says its timeout
//   await engine.screenshot(path)                the viewport, as a PNG
//   await engine.resize(width, height)           the viewport's size, in CSS pixels (the page
//                                                gets its resize event); resolves with the size
//                                                it got: WebKit's window has a smallest width
//   await engine.inject(source)                  a script's source run in the page, as a script
//                                                element's would be (its globals stay)
//   await engine.visit(url)                      a new document of url, without the watch: resolves
//                                                when it has loaded (url another address than the
//                                                engine's: at the same address, the document left
//                                                behind would pass for it)
//   await engine.frame(selector)                 WebKit: what follows (evaluate, keys) goes to the
//                                                document of that iframe, or with null, to the
//                                                page again; engine.screenshot(path, selector)
//                                                takes the element alone
//   engine.outside()        every request that would have left the page (file://, data: and blob:
//                           stay); each was refused
//   engine.refusal          how they are refused
//   engine.page             (Chromium and Firefox) the driver's own page
//   await engine.close()    the browser ended, and the programs started for it
//
// The tests of Chromium alone take chromiumAlone(): the browser, contexts that refuse what would
// leave the page, and the same page object over a tab of theirs (tab(page)).
//
// Where each comes from: NIBUNHOU_CHROMIUM, NIBUNHOU_FIREFOX, NIBUNHOU_WEBKIT_DRIVER,
// NIBUNHOU_MINIBROWSER and NIBUNHOU_XVFB name the programs (set but empty: there is none);
// otherwise chromium, firefox-esr, WebKitWebDriver and Xvfb on PATH, and MiniBrowser where
// webkit2gtk-4.1 (or 4.0) installs it.
import { execFileSync, spawn } from 'node:child_process';
import { accessSync, constants, mkdirSync, readdirSync, writeFileSync } from 'node:fs';
import { createServer, get } from 'node:http';
import { createServer as createNetServer } from 'node:net';

export const engineNames = ['chromium', 'firefox', 'webkit'];

// Firefox's profile, kept from one run of a test to the next in the folder that
// keepFirefoxProfile(folder) names (one a test, as tests run side by side): a profile made afresh
// costs Firefox a second more to start, and as much to end. The page keeps nothing in it (no
// storage, no cookies). Where none is named, a new one.
let keptProfile = null;
export function keepFirefoxProfile(folder) {
  keptProfile = folder;
}

function executable(path) {
  try {
    accessSync(path, constants.X_OK);
    return true;
  } catch {
    return false;
  }
}
function onPath(command) {
  try {
    return execFileSync('sh', ['-c', 'command -v "$0"', command]).toString().trim();
  } catch {
    return '';
  }
}
// The program that the variable env names where it is set, else the first default found.
export function locate(env, ...defaults) {
  if (process.env[env] !== undefined) return executable(process.env[env]) ? process.env[env] : '';
  for (const d of defaults) {
    const path = d.startsWith('/') ? (executable(d) ? d : '') : onPath(d);
    if (path) return path;
  }
  return '';
}
// Why a program is not there: what it is and its Debian package, or what the variable says.
function missing(env, what, pkg) {
  const named = process.env[env];
  return named ? `${what}: ${env}=${named} is no program`
    : `${what} is not installed (Debian package ${pkg})`;
}
function miniBrowsers() {
  let arches = [];
  try {
    arches = readdirSync('/usr/lib');
  } catch {
    // no /usr/lib: none
  }
  return ['webkit2gtk-4.1', 'webkit2gtk-4.0'].flatMap((api) =>
    arches.map((arch) => `/usr/lib/${arch}/${api}/MiniBrowser`));
}

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
// What stays in the page: the page itself, and data: and blob: URLs.
const stays = (url, pages) =>
  pages.has(url) || url.startsWith('data:') || url.startsWith('blob:');

// Sets window.nibunhouFirstText to the time at which the element first holds text; run before
// the page's own scripts.
function watcher(selector) {
  return `(() => {
  const seen = new MutationObserver(() => {
    const e = document.querySelector(${JSON.stringify(selector)});
    if (e && e.textContent !== '') {
      window.nibunhouFirstText = performance.now();
      seen.disconnect();
    }
  });
  seen.observe(document, { childList: true, subtree: true, characterData: true });
})();`;
}

// Debian's chromium (executablePath), headless, as playwright-core's browser, as every test
// that opens the page in it starts it.
async function startChromium(executablePath) {
  const { chromium } = await import('playwright-core');
  const root = typeof process.getuid === 'function' && process.getuid() === 0;
  return chromium.launch({
    executablePath,
    headless: true,
    chromiumSandbox: !root, // --no-sandbox only as root, where chromium will not start with it
    args: ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
  });
}

// Refuses, in a playwright browser context, every request that would leave the page (the pages,
// and data: and blob: URLs, stay), and keeps each in refused, WebSockets too.
async function refuseInContext(context, pages, refused) {
  await context.route('**/*', (route) => {
    const url = route.request().url();
    if (stays(url, pages)) return route.continue();
    refused.push(url);
    return route.abort('blockedbyclient');
  });
  context.on('request', (r) => { if (!stays(r.url(), pages)) refused.push(r.url()); });
  context.on('page', (page) => page.on('websocket', (ws) => refused.push(ws.url())));
}

// For the tests in Chromium alone: Debian's chromium (from NIBUNHOU_CHROMIUM, or chromium on
// PATH) as playwright-core's browser, and around it
//   browser, executablePath, label
//   pages                  the URLs that stay (add the page's); file://, data: and blob: stay too
//   await newContext(options)   a browser context of playwright's, every request that would leave
//                          the pages refused
//   tab(page)              the page object of the engines (type, press, click, evaluate, waitFor,
//                          text...) over a playwright page
//   outside(), refusal     as an engine's
// It throws where there is no chromium.
export async function chromiumAlone() {
  const executablePath = locate('NIBUNHOU_CHROMIUM', 'chromium');
  if (!executablePath) throw new Error(missing('NIBUNHOU_CHROMIUM', 'chromium', 'chromium'));
  const browser = await startChromium(executablePath);
  const pages = new Set();
  const refused = [];
  return {
    browser,
    executablePath,
    label: `Chromium ${browser.version()}, headless`,
    pages,
    async newContext(options = {}) {
      const context = await browser.newContext(options);
      await refuseInContext(context, pages, refused);
      return context;
    },
    tab(page) {
      const t = new ChromiumTab('chromium');
      t.pages = pages;
      t.refused = refused;
      t.page = page;
      return t;
    },
    outside: () => [...new Set(refused)],
    refusal: 'refused by playwright',
  };
}

// The parts that are the same whatever drives the engine.
class Engine {
  constructor(name) {
    this.name = name;
    this.pages = new Set();
    this.refused = [];
  }

  inject(source) {
    return this.evaluate(`((0, eval)(${JSON.stringify(source)}), true)`);
  }

  text(selector) {
    return this.evaluate(`document.querySelector(${JSON.stringify(selector)}).textContent`);
  }

  attribute(selector, name) {
    return this.evaluate(
      `document.querySelector(${JSON.stringify(selector)}).getAttribute(${JSON.stringify(name)})`);
  }

  outside() {
    return [...new Set(this.refused)];
  }

  async visit(url) {
    this.pages.add(url);
    await this.goto(url);
    const loaded = `location.href === ${JSON.stringify(url)} && document.readyState === 'complete'`;
    for (const end = Date.now() + 10000; ;) {
      try {
        if (await this.evaluate(loaded)) return;
      } catch {
        // the script met the old document as it went
      }
      if (Date.now() > end) throw new Error(`${url} did not load within 10 s`);
      await sleep(10);
    }
  }

  async opened(url) {
    this.pages.add(url);
    await this.waitFor('window.nibunhouFirstText !== undefined', 10000);
    return { firstText: await this.evaluate('window.nibunhouFirstText'), late: false };
  }
}

// The engines driven through a page object of their driver's (playwright's or puppeteer's),
// this.page, which have these in common.
class PageEngine extends Engine {
  async open(url) {
    this.pages.add(url);
    await this.page.goto(url);
    return this.opened(url);
  }

  type(text) { return this.page.keyboard.type(text); }
  click(selector) { return this.page.click(selector); }
  evaluate(expression) { return this.page.evaluate(expression); }
  async waitFor(expression, timeout = 5000) {
    try {
      await this.waitForFunction(expression, timeout);
    } catch {
      throw new Error(`waited ${timeout} ms for ${expression}`);
    }
  }
  screenshot(path) { return this.page.screenshot({ path }); }
  goto(url) { return this.page.goto(url); }
  close() { return this.browser.close(); }
}

// A tab of Chromium's: a playwright page, this.page.
class ChromiumTab extends PageEngine {
  press(key) { return this.page.keyboard.press(key); }
  // The expression as a function's body, which playwright compiles through the browser's
  // protocol: given as a string, it is evaluated by eval at every poll, which the page's policy
  // refuses (it allows no eval).
  waitForFunction(expression, timeout) {
    return this.page.waitForFunction(new Function(`return (${expression});`), undefined,
      { timeout });
  }
  async resize(width, height) {
    await this.page.setViewportSize({ width, height });
    return { width, height };
  }
  // The mouse, playwright's; a finger, as the browser's protocol makes touches.
  async pointer(kind, steps) {
    if (kind === 'mouse') return pagePointer(this.page.mouse, steps);
    if (this.touches?.page !== this.page) {
      this.touches = { page: this.page, cdp: await this.page.context().newCDPSession(this.page) };
    }
    for (const [what, x, y] of steps) {
      this.touches.at = what === 'up' ? [] : [{ x, y }];
      await this.touches.cdp.send('Input.dispatchTouchEvent', {
        type: { down: 'touchStart', move: 'touchMove', up: 'touchEnd' }[what],
        touchPoints: this.touches.at });
    }
  }
}

// Pointer steps (engine.pointer) by a page's mouse, as playwright and puppeteer give it.
async function pagePointer(mouse, steps) {
  for (const [what, x, y] of steps) {
    if (what === 'down') {
      await mouse.move(x, y);
      await mouse.down();
    } else if (what === 'move') {
      await mouse.move(x, y);
    } else {
      await mouse.up();
    }
  }
}

class Chromium extends ChromiumTab {
  static async launch({ width, height, watch, colorScheme }) {
    const executablePath = locate('NIBUNHOU_CHROMIUM', 'chromium');
    if (!executablePath) return { absent: missing('NIBUNHOU_CHROMIUM', 'chromium', 'chromium') };
    const e = new Chromium('chromium');
    e.browser = await startChromium(executablePath);
    e.label = `Chromium ${e.browser.version()}, headless`;
    e.watch = watch;
    e.refusal = 'refused by playwright';
    e.colorScheme = colorScheme;
    await e.newTabInLocale(undefined, { width, height });
    return e;
  }

  async newTab() {
    const page = await this.context.newPage();
    if (this.page) await this.page.close();
    this.page = page;
  }

  // A browser context of its own, with the browser's language locale (undefined: the driver's),
  // in place of the one there was (and its tab).
  async newTabInLocale(locale, viewport = this.page.viewportSize()) {
    const context = await this.browser.newContext({ viewport, ...(locale ? { locale } : {}),
      ...(this.colorScheme ? { colorScheme: this.colorScheme } : {}) });
    await refuseInContext(context, this.pages, this.refused);
    await context.addInitScript({ content: watcher(this.watch) });
    const old = this.context;
    this.context = context;
    this.page = null;
    await this.newTab();
    if (old) await old.close();
  }
}

// Firefox without the processes that a test's page never uses, each of which it would otherwise
// start with the browser and end with it (about a second and a half of processor time a start,
// of the five it took): no content process started ahead for tabs to come, the extensions'
// process (it has none), the media decoders' process, and no search engines' or history's work.
const kFirefoxLean = {
  'dom.ipc.processPrelaunch.enabled': false,
  'extensions.webextensions.remote': false,
  'media.rdd-process.enabled': false,
  'browser.search.update': false,
  'places.history.enabled': false,
};

class Firefox extends PageEngine {
  static async launch({ width, height, watch, colorScheme }) {
    const executablePath = locate('NIBUNHOU_FIREFOX', 'firefox-esr', 'firefox');
    if (!executablePath) {
      return { absent: missing('NIBUNHOU_FIREFOX', 'firefox-esr', 'firefox-esr') };
    }
    const { default: puppeteer } = await import('puppeteer-core');
    if (keptProfile) mkdirSync(keptProfile, { recursive: true });
    const e = new Firefox('firefox');
    e.browser = await puppeteer.launch({
      browser: 'firefox',
      protocol: 'webDriverBiDi',
      executablePath,
      headless: true,
      defaultViewport: { width, height },
      ...(keptProfile ? { userDataDir: keptProfile } : {}),
      extraPrefsFirefox: {
        ...kFirefoxLean,
        // (0 dark, 1 light)
        ...(colorScheme ? {
          'layout.css.prefers-color-scheme.content-override': colorScheme === 'dark' ? 0 : 1,
        } : {}),
      },
    });
    e.label = `Firefox ${(await e.browser.version()).replace(/^firefox\//, '')}, headless`;
    e.refusal = 'refused by puppeteer (WebDriver BiDi)';
    e.watch = watch;
    await e.newTab();
    return e;
  }

  async newTab() {
    const page = await this.browser.newPage();
    await page.setRequestInterception(true);
    page.on('request', (request) => {
      const url = request.url();
      if (stays(url, this.pages)) return request.continue();
      this.refused.push(url);
      return request.abort('blockedbyclient');
    });
    await page.evaluateOnNewDocument(watcher(this.watch));
    if (this.page) await this.page.close();
    this.page = page;
  }

  async press(key) {
    const keys = key.split('+');
    for (const k of keys.slice(0, -1)) await this.page.keyboard.down(k);
    await this.page.keyboard.press(keys[keys.length - 1]);
    for (const k of keys.slice(0, -1).reverse()) await this.page.keyboard.up(k);
  }
  waitForFunction(expression, timeout) {
    return this.page.waitForFunction(expression, { timeout, polling: 10 });
  }
  async resize(width, height) {
    await this.page.setViewport({ width, height });
    return { width, height };
  }
  // The mouse and the touch screen, puppeteer's (WebDriver BiDi's input actions).
  async pointer(kind, steps) {
    if (kind === 'mouse') return pagePointer(this.page.mouse, steps);
    for (const [what, x, y] of steps) {
      if (what === 'down') this.touch = await this.page.touchscreen.touchStart(x, y);
      else if (what === 'move') await this.touch.move(x, y);
      else await this.touch.end();
    }
  }
}

// Children that must not outlive the test, whatever ends it.
const children = new Set();
process.on('exit', () => {
  for (const child of children) child.kill('SIGKILL');
});
function track(child) {
  children.add(child);
  child.on('exit', () => children.delete(child));
  return child;
}
// Ends a child of ours and waits until it has.
function stop(child) {
  if (!children.has(child)) return Promise.resolve();
  return new Promise((done) => {
    child.on('exit', done);
    child.kill();
  });
}

// An X display of its own: Xvfb chooses a free one and says which.
function startXvfb(xvfb, width, height) {
  return new Promise((resolve, reject) => {
    const screen = `${width + 120}x${height + 100}x24`;
    const x = track(spawn(xvfb, ['-displayfd', '3', '-screen', '0', screen, '-nolisten', 'tcp'],
      { stdio: ['ignore', 'ignore', 'pipe', 'pipe'] }));
    let said = '';
    let errors = '';
    x.stderr.on('data', (d) => { errors += d; });
    x.stdio[3].on('data', (d) => {
      said += d;
      if (said.includes('\n')) resolve({ x, display: `:${said.trim()}` });
    });
    x.on('exit', (code) => reject(new Error(`Xvfb ended with ${code}: ${errors.trim()}`)));
    x.on('error', reject);
  });
}

function freePort() {
  return new Promise((resolve, reject) => {
    const s = createNetServer();
    s.on('error', reject);
    s.listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => resolve(port));
    });
  });
}

function answers(url) {
  return new Promise((resolve) => {
    get(url, (res) => { res.resume(); resolve(res.statusCode === 200); })
      .on('error', () => resolve(false));
  });
}

// WebKitWebDriver on a free port: up when it answers /status.
async function startDriver(program, env) {
  for (let attempt = 0; ; attempt++) {
    const port = await freePort();
    const driver = track(spawn(program, [`--port=${port}`],
      { env, stdio: ['ignore', 'ignore', 'pipe'] }));
    let errors = '';
    driver.stderr.on('data', (d) => { errors += d; });
    let ended = false;
    driver.on('exit', () => { ended = true; });
    const url = `http://127.0.0.1:${port}`;
    for (let i = 0; i < 200 && !ended; i++) {
      if (await answers(`${url}/status`)) return { driver, url };
      await sleep(25);
    }
    driver.kill();
    if (attempt === 2) throw new Error(`WebKitWebDriver did not start: ${errors.trim()}`);
  }
}

class WebKit extends Engine {
  static async launch({ width, height, watch, colorScheme }) {
    const program = locate('NIBUNHOU_WEBKIT_DRIVER', 'WebKitWebDriver');
    const miniBrowser = locate('NIBUNHOU_MINIBROWSER', ...miniBrowsers());
    const xvfb = locate('NIBUNHOU_XVFB', 'Xvfb');
    if (!program) {
      return { absent: missing('NIBUNHOU_WEBKIT_DRIVER', 'WebKitWebDriver', 'webkit2gtk-driver') };
    }
    if (!miniBrowser) {
      const what = "WebKitGTK's MiniBrowser";
      return { absent: missing('NIBUNHOU_MINIBROWSER', what, 'webkit2gtk-driver') };
    }
    if (!xvfb) return { absent: missing('NIBUNHOU_XVFB', 'Xvfb, on which WebKit draws,', 'xvfb') };
    const { Builder, Key, By } = await import('selenium-webdriver');
    const e = new WebKit('webkit');
    e.Key = Key;
    e.By = By;
    e.watch = watch;
    // The driver cannot refuse requests, so the browser sends every one through a proxy of the
    // test's own, which refuses it and keeps its address.
    e.proxy = createServer((req, res) => {
      e.refused.push(req.url);
      res.writeHead(403);
      res.end();
    });
    e.proxy.on('connect', (req, socket) => {
      e.refused.push(`https://${req.url}`);
      socket.end('HTTP/1.1 403 Forbidden\r\n\r\n');
    });
    await new Promise((done) => e.proxy.listen(0, '127.0.0.1', done));
    e.refusal = 'refused by a proxy of the test\'s own (the driver cannot); the page\'s resource ' +
      'timing checked too';
    const { x, display } = await startXvfb(xvfb, width, height);
    e.x = x;
    // Xvfb has no GPU: without DMA-BUF, WebKit hands its frames over in shared memory, which
    // halves the processor time it takes here.
    const env = { WEBKIT_DISABLE_DMABUF_RENDERER: '1', ...process.env, DISPLAY: display,
      GDK_BACKEND: 'x11', NO_AT_BRIDGE: '1' };
    delete env.WAYLAND_DISPLAY;
    // WebKitGTK's prefers-color-scheme follows GTK's theme.
    if (colorScheme) env.GTK_THEME = colorScheme === 'dark' ? 'Adwaita:dark' : 'Adwaita';
    const { driver, url } = await startDriver(program, env);
    e.driverProcess = driver;
    e.driver = await new Builder().usingServer(url).withCapabilities({
      browserName: 'MiniBrowser',
      // open() sees the page's first text by itself, from as early as it can.
      pageLoadStrategy: 'none',
      'webkitgtk:browserOptions': {
        binary: miniBrowser,
        args: ['--automation', `--proxy=http://127.0.0.1:${e.proxy.address().port}`],
      },
    }).build();
    const caps = await e.driver.getCapabilities();
    e.label = `WebKitGTK ${caps.get('browserVersion')} (MiniBrowser), on Xvfb`;
    e.size = { x: 0, y: 0, width, height };
    await e.driver.manage().window().setRect(e.size);
    return e;
  }

  async newTab() {
    const old = await this.driver.getWindowHandle();
    await this.driver.switchTo().newWindow('tab');
    const fresh = await this.driver.getWindowHandle();
    await this.driver.switchTo().window(old);
    await this.driver.close();
    await this.driver.switchTo().window(fresh);
    await this.driver.manage().window().setRect(this.size);
  }

  // WebDriver runs no script before the page's own: the watcher is started as soon as the new
  // document has the element, and if the text is already there by then, the time is an upper
  // bound.
  async open(url) {
    this.pages.add(url);
    await this.driver.executeScript('window.nibunhouOld = true');
    await this.driver.get(url);
    const probe = `const done = arguments[arguments.length - 1];
      if (window.nibunhouOld || location.href !== arguments[0]) return done(null);
      const e = document.querySelector(arguments[1]);
      if (!e) return done(null);
      if (e.textContent !== '') return done({ firstText: performance.now(), late: true });
      new MutationObserver((_, seen) => {
        if (e.textContent === '') return;
        seen.disconnect();
        done({ firstText: performance.now(), late: false });
      }).observe(e, { childList: true, subtree: true, characterData: true });`;
    const end = Date.now() + 10000;
    while (Date.now() < end) {
      try {
        const seen = await this.driver.executeAsyncScript(probe, url, this.watch);
        if (seen) return seen;
      } catch {
        // the script met the old document as it went
      }
      await sleep(2);
    }
    throw new Error(`${url}: ${this.watch} held no text within 10 s`);
  }

  type(text) { return this.driver.actions().sendKeys(text).perform(); }
  press(key) {
    const names = { Enter: this.Key.ENTER, Tab: this.Key.TAB, Backspace: this.Key.BACK_SPACE,
      Control: this.Key.CONTROL, Shift: this.Key.SHIFT, Alt: this.Key.ALT,
      PageUp: this.Key.PAGE_UP, PageDown: this.Key.PAGE_DOWN, Home: this.Key.HOME,
      End: this.Key.END, Space: this.Key.SPACE, ArrowLeft: this.Key.ARROW_LEFT,
      ArrowRight: this.Key.ARROW_RIGHT, ArrowUp: this.Key.ARROW_UP,
      ArrowDown: this.Key.ARROW_DOWN };
    const keys = key.split('+').map((k) => names[k] || (k.length === 1 ? k : undefined));
    if (keys.includes(undefined)) throw new Error(`no key ${key}`);
    let actions = this.driver.actions();
    for (const k of keys.slice(0, -1)) actions = actions.keyDown(k);
    actions = actions.sendKeys(keys[keys.length - 1]);
    for (const k of keys.slice(0, -1).reverse()) actions = actions.keyUp(k);
    return actions.perform();
  }
  async click(selector) {
    await (await this.driver.findElement(this.By.css(selector))).click();
  }
  // WebDriver's pointer actions, of its mouse or of a touch pointer, at whole pixels of the
  // viewport; the driver keeps a pointer down from one performance to the next.
  async pointer(kind, steps) {
    const { default: input } = await import('selenium-webdriver/lib/input.js');
    const device = new input.Pointer(kind === 'mouse' ? 'mouse' : 'finger',
      kind === 'mouse' ? input.Pointer.Type.MOUSE : input.Pointer.Type.TOUCH);
    const actions = this.driver.actions({ async: true });
    for (const [what, x, y] of steps) {
      if (what === 'up') {
        actions.insert(device, device.release());
        continue;
      }
      actions.insert(device, device.move({ x: Math.round(x), y: Math.round(y), duration: 0,
        origin: input.Origin.VIEWPORT }));
      if (what === 'down') actions.insert(device, device.press());
    }
    await actions.perform();
  }
  evaluate(expression) { return this.driver.executeScript(`return (${expression});`); }
  // The source as the body of the driver's script (what it sets on window stays): WebKit refuses
  // the eval of Engine's inject on a page whose policy allows no eval, as the page's does.
  inject(source) { return this.driver.executeScript(`${source}\n;return true;`); }
  async waitFor(expression, timeout = 5000) {
    const end = Date.now() + timeout;
    for (;;) {
      if (await this.evaluate(expression)) return;
      if (Date.now() > end) throw new Error(`waited ${timeout} ms for ${expression}`);
      await sleep(10);
    }
  }
  waitForFunction(expression, timeout = 5000) { return this.waitFor(expression, timeout); }
  async screenshot(path, selector) {
    const shot = selector
      ? await (await this.driver.findElement(this.By.css(selector))).takeScreenshot()
      : await this.driver.takeScreenshot();
    writeFileSync(path, Buffer.from(shot, 'base64'));
  }
  // The window is sized, then again by what its frame and bars take from the viewport; GTK keeps
  // it at least as wide as its bar of buttons.
  async resize(width, height) {
    const window = this.driver.manage().window();
    let rect = { x: 0, y: 0, width, height };
    let inner = [];
    for (let i = 0; i < 3; i++) {
      await window.setRect(rect);
      const was = inner;
      inner = await this.evaluate('[innerWidth, innerHeight]');
      if ((inner[0] === width && inner[1] === height) ||
        (inner[0] === was[0] && inner[1] === was[1])) break;
      // The bars only take from the viewport: the window is never smaller than asked.
      rect = { x: 0, y: 0, width: Math.max(width, rect.width + width - inner[0]),
        height: Math.max(height, rect.height + height - inner[1]) };
    }
    this.size = rect;
    return { width: inner[0], height: inner[1] };
  }
  async frame(selector) {
    if (selector === null) return this.driver.switchTo().defaultContent();
    return this.driver.switchTo().frame(await this.driver.findElement(this.By.css(selector)));
  }
  goto(url) { return this.driver.get(url); }
  async close() {
    try {
      await this.driver.quit();
    } finally {
      await stop(this.driverProcess);
      await stop(this.x);
      this.proxy.close();
    }
  }
}

const engines = { chromium: Chromium, firefox: Firefox, webkit: WebKit };

// The engine called name, started; or { absent } with the reason where it cannot be.
// (colorScheme: 'dark' or 'light', the scheme the engine's system asks for; its own by default)
export async function launch(name,
  { width = 1280, height = 900, watch = 'body', colorScheme } = {}) {
  if (!engines[name]) throw new Error(`no engine ${name} (${engineNames.join(', ')})`);
  return engines[name].launch({ width, height, watch, colorScheme });
}
