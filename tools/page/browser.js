// The page's tests' and benchmark's browsers: Debian's Chromium (headless,
// WebGL through SwiftShader, driven over CDP, whose other commands are at
// hand) and Debian's Firefox ESR (with a window on the X server in DISPLAY,
// since headless it has no WebGL without a GPU, driven over WebDriver
// BiDi), both through puppeteer-core; the page's frames held until the
// caller steps them, and input as a person gives it: clicks that leave the
// pointer still, a drag, a finger's touches, keys.
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const {PNG} = require('pngjs');
const puppeteer = require('puppeteer-core');

// Chromium on a machine whose network reaches nothing: nothing fetched in
// the background, WebGL through SwiftShader whatever the GPU.
const CHROMIUM_FLAGS = [
  '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--disable-quic', '--no-first-run',
  '--disable-default-apps',
  // A fresh Debian root has no /dev/shm of any size.
  '--disable-dev-shm-usage',
];

// The page's rAF taken into the caller's hands before the page's scripts
// run, as hold-frame does on X: step(n) runs n frames at once, back to back,
// so that the pose drawn is the one n loop passes give, however fast the
// machine is.
const HOLD_FRAMES = `
(() => {
  let due = [];
  window.requestAnimationFrame = (callback) => due.push(callback);
  window.heldFrames = {
    waiting: () => due.length,
    step: (count) => {
      for (let i = 0; i < count; ++i) {
        const now = due;
        due = [];
        now.forEach((callback) => callback(performance.now()));
      }
    },
  };
})();
`;

// One browser, Chromium or Firefox, with one page open at a time.
class Browser {
  static async launch(kind, profileFolder) {
    const browser = new Browser(kind);
    const common = {defaultViewport: {width: 640, height: 480}, userDataDir: profileFolder};
    if (kind === 'chromium') {
      // Chromium refuses to start as root inside its sandbox; a user's
      // browser keeps it.
      const root = process.getuid && process.getuid() === 0;
      browser.browser = await puppeteer.launch({
        ...common, browser: 'chrome', headless: true,
        executablePath: findProgram('chromium'),
        args: CHROMIUM_FLAGS.concat(root ? ['--no-sandbox'] : []),
      });
    } else {
      if (!process.env.DISPLAY)
        throw new Error('Firefox needs an X server: DISPLAY is not set');
      browser.browser = await puppeteer.launch({
        ...common, browser: 'firefox', headless: false,
        executablePath: findProgram('firefox-esr'),
      });
    }
    return browser;
  }

  constructor(kind) {
    this.kind = kind;
    this.page = null;
    this.session = null;
    this.messages = [];
  }

  async quit() {
    await this.browser.close();
  }

  // Loads the address in a fresh tab, with the given scripts run before
  // the page's own, and the viewport given (the default one when none).
  async open(address, {before = [], viewport = null} = {}) {
    if (this.page)
      await this.page.close();
    this.page = await this.browser.newPage();
    this.session = null;
    this.messages = [];
    this.page.on('console', (message) => {
      this.messages.push({type: message.type(), text: message.text()});
    });
    this.page.on('pageerror', (error) => {
      this.messages.push({type: 'error', text: String(error.message || error)});
    });
    if (viewport)
      await this.page.setViewport(viewport);
    for (const source of before)
      await this.page.evaluateOnNewDocument(source);
    await this.page.goto(address);
  }

  // Loads another address in the same tab, which keeps the scripts and the
  // DevTools settings given it.
  async navigate(address) {
    await this.page.goto(address);
  }

  // A command of Chromium's DevTools protocol to the open tab; returns its
  // result.
  async cdp(command, parameters = {}) {
    if (!this.session)
      this.session = await this.page.createCDPSession();
    return this.session.send(command, parameters);
  }

  // The console's messages at warning level or above.
  warnings() {
    return this.messages.filter((message) => ['warn', 'warning', 'error', 'assert']
      .includes(message.type));
  }

  async reload() {
    await this.page.reload();
  }

  // Waits until fn (run in the page) returns something true, and returns it.
  async waitFor(fn, ...args) {
    const handle = await this.page.waitForFunction(fn, {timeout: 20000, polling: 50}, ...args);
    const value = await handle.jsonValue();
    await handle.dispose();
    return value;
  }

  script(fn, ...args) {
    return this.page.evaluate(fn, ...args);
  }

  status() {
    return this.script(() => document.getElementById('status').textContent);
  }

  // Waits until the program's loop asks for its first frame.
  async waitForLoop() {
    await this.waitFor(() => window.heldFrames.waiting() > 0);
  }

  // Runs frames until the last one drawn shows the pose after passes idle
  // passes (a pass draws, then idles), and reads that frame back in the same
  // task, before the browser may clear the canvas.
  async frame(passes) {
    const url = await this.script((count) => {
      window.heldFrames.step(count);
      return document.getElementById('canvas').toDataURL('image/png');
    }, passes + 1);
    return PNG.sync.read(Buffer.from(url.split(',', 2)[1], 'base64'));
  }

  // The centre of what the selector finds first, in the viewport.
  centreOf(selector) {
    return this.script((chosen) => {
      const box = document.querySelector(chosen).getBoundingClientRect();
      return {x: box.left + box.width / 2, y: box.top + box.height / 2};
    }, selector);
  }

  // A point of the canvas, dx and dy from its centre.
  async canvasPoint(dx = 0, dy = 0) {
    const centre = await this.centreOf('#canvas');
    return {x: centre.x + dx, y: centre.y + dy};
  }

  // Moves the pointer there, then presses and releases it unmoved.
  async clickAt(point) {
    await this.page.mouse.move(point.x, point.y);
    await this.page.mouse.down();
    await this.page.mouse.up();
  }

  async moveTo(point) {
    await this.page.mouse.move(point.x, point.y);
  }

  // A press at one point and, once the page has answered it, a drag over
  // the middle to where `to` (given what the press opened) says, and the
  // release there; by the mouse, or by a finger through touch events.
  async drag(from, to, {finger = false} = {}) {
    if (finger)
      await this.page.touchscreen.touchStart(from.x, from.y);
    else {
      await this.page.mouse.move(from.x, from.y);
      await this.page.mouse.down();
    }
    const end = await to();
    const middle = {x: (from.x + end.x) / 2, y: (from.y + end.y) / 2};
    if (finger) {
      await this.page.touchscreen.touchMove(middle.x, middle.y);
      await this.page.touchscreen.touchMove(end.x, end.y);
      await this.page.touchscreen.touchEnd();
    } else {
      await this.page.mouse.move(middle.x, middle.y);
      await this.page.mouse.move(end.x, end.y);
      await this.page.mouse.up();
    }
  }

  // A finger's tap, as a phone's screen reports it.
  async tap(point) {
    await this.page.touchscreen.touchStart(point.x, point.y);
    await this.page.touchscreen.touchEnd();
  }

  // A key, with Shift held if asked.
  async press(key, {shift = false} = {}) {
    if (shift)
      await this.page.keyboard.down('Shift');
    await this.page.keyboard.press(key);
    if (shift)
      await this.page.keyboard.up('Shift');
  }
}

function findProgram(name) {
  for (const folder of (process.env.PATH || '').split(':').concat(['/usr/bin'])) {
    const candidate = path.join(folder || '.', name);
    try {
      fs.accessSync(candidate, fs.constants.X_OK);
      return candidate;
    } catch (e) {
      // not in this folder
    }
  }
  throw new Error(name + ' is not installed');
}

function readPng(file) {
  return PNG.sync.read(fs.readFileSync(file));
}

// The mean difference per channel, out of 255, and the share of pixels with
// a channel more than 8 apart; colour only, opacity aside.
function difference(page, reference) {
  if (page.width !== reference.width || page.height !== reference.height)
    return {mean: 255, far: 1};
  let total = 0;
  let far = 0;
  for (let at = 0; at < page.data.length; at += 4) {
    let largest = 0;
    for (let channel = 0; channel < 3; ++channel) {
      const d = Math.abs(page.data[at + channel] - reference.data[at + channel]);
      total += d;
      largest = Math.max(largest, d);
    }
    if (largest > 8)
      ++far;
  }
  const pixels = page.data.length / 4;
  return {mean: total / (pixels * 3), far: far / pixels};
}

module.exports = {Browser, HOLD_FRAMES, difference, readPng};
