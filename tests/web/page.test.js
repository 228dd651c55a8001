// The page in Debian's Chromium and Firefox ESR: its frames against the
// frame renderer's at the same pose, its menu by mouse, finger and keyboard,
// its ends and their exit codes, what it says, a quiet console, its
// manifest and its offline reload; and in Chromium at a phone's size, scale
// and touch, a sharp buffer and a menu that stays on the screen and fits a
// finger.
//
// Usage: PAGE_FOLDER=… RENDER_FRAMES=… WORK=… [BROWSERS=chromium,firefox]
//        node --test tests/web/page.test.js
// Firefox draws on the X server in DISPLAY.
'use strict';

const assert = require('node:assert/strict');
const {execFileSync} = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const {after, before, describe, it} = require('node:test');

const {Browser, HOLD_FRAMES, difference, readPng} = require('../../tools/page/browser.js');
const {PageServer, NO_WEBGL, WATCH_ATTRIBUTES, smallGpu} = require('./test_pages.js');

const PAGE_FOLDER = process.env.PAGE_FOLDER;
const RENDER_FRAMES = process.env.RENDER_FRAMES;
const WORK = process.env.WORK;
const BROWSERS = (process.env.BROWSERS || 'chromium,firefox').split(',');

// SwiftShader, Firefox's llvmpipe and the frame renderer's llvmpipe place
// the edges of the faces and of the image's marks a little differently, and
// round texture filtering each its own way; the rest of the frame agrees to
// within a level (docs/platforms.md has the figures). A face drawn from the
// wrong vertices, a light left on or a pose one pass off is tens of levels
// and percent away.
const MEAN_TOLERANCE = 0.5;
const FAR_PIXELS_TOLERANCE = 0.01;

const ENDED = (code) => `The program ended with exit code ${code}.`;
const TITLE = '17 - Texture Mapping';

const references = {};

// A 24-bit bottom-up BMP of mid grey, width x height.
function bitmap(width, height) {
  const stride = Math.floor((width * 3 + 3) / 4) * 4;
  const pixels = Buffer.alloc(stride * height, 128);
  const info = Buffer.alloc(40);
  info.writeUInt32LE(40, 0);
  info.writeInt32LE(width, 4);
  info.writeInt32LE(height, 8);
  info.writeUInt16LE(1, 12);
  info.writeUInt16LE(24, 14);
  info.writeUInt32LE(pixels.length, 20);
  info.writeInt32LE(2835, 24);
  info.writeInt32LE(2835, 28);
  const header = Buffer.alloc(14);
  header.write('BM', 0, 'latin1');
  header.writeUInt32LE(14 + 40 + pixels.length, 2);
  header.writeUInt32LE(14 + 40, 10);
  return Buffer.concat([header, info, pixels]);
}

before(() => {
  const frames = path.join(WORK, 'frames');
  fs.mkdirSync(frames, {recursive: true});
  execFileSync(RENDER_FRAMES, ['spin', frames, '1', '1']);
  execFileSync(RENDER_FRAMES, ['lighting', frames]);
  for (const name of ['frame-000', 'lit', 'unlit'])
    references[name] = readPng(path.join(frames, name + '.png'));
});

for (const kind of BROWSERS) {
  describe(kind, () => {
    let browser;
    let server;

    before(async () => {
      server = new PageServer(PAGE_FOLDER, path.join(WORK, kind, 'sites'));
      await server.start();
      browser = await Browser.launch(kind, fs.mkdtempSync(path.join(WORK, kind + '-profile-')));
    });

    after(async () => {
      if (browser)
        await browser.quit();
      if (server)
        await server.stop();
    });

    // The page as it starts, with its frames held.
    async function start(options = {}) {
      await browser.open(server.site('page'), {...options, before: [HOLD_FRAMES].concat(
        options.before || [])});
      await browser.waitForLoop();
    }

    // The canvas's CSS size, its drawing buffer's and the viewport reshape set.
    function bufferSeen() {
      return browser.script(() => {
        const canvas = document.getElementById('canvas');
        const gl = canvas.getContext('webgl');
        return {css: [canvas.clientWidth, canvas.clientHeight],
                buffer: [gl.drawingBufferWidth, gl.drawingBufferHeight],
                viewport: [...gl.getParameter(gl.VIEWPORT)]};
      });
    }

    function menuEntries() {
      return browser.script(() => [...document.querySelectorAll('.glut-menu-entry')]
        .map((entry) => entry.textContent));
    }

    // The centre of the entry with that label, once the menu shows it.
    async function entry(label) {
      const point = await browser.script((text) => {
        for (const item of document.querySelectorAll('.glut-menu-entry'))
          if (item.textContent === text) {
            const box = item.getBoundingClientRect();
            return {x: box.left + box.width / 2, y: box.top + box.height / 2};
          }
        return null;
      }, label);
      assert.ok(point, `no entry "${label}" in the menu`);
      return point;
    }

    async function expectFrame(passes, reference) {
      const {mean, far} = difference(await browser.frame(passes), references[reference]);
      // The figures docs/platforms.md quotes.
      process.stderr.write(`  ${kind}: ${reference} after ${passes} passes: mean difference ` +
                           `${mean.toFixed(3)}, ${(100 * far).toFixed(2)} % of pixels more ` +
                           'than 8 apart\n');
      assert.ok(mean < MEAN_TOLERANCE, `mean difference from ${reference}: ${mean}`);
      assert.ok(far < FAR_PIXELS_TOLERANCE, `pixels far from ${reference}: ${far}`);
    }

    async function expectEnd(code) {
      await browser.waitFor((text) => document.getElementById('status').textContent === text,
                            ENDED(code));
      assert.deepEqual(await browser.script(() => ({
        canvas: !document.getElementById('canvas').hidden,
        restart: document.getElementById('restart').hidden ? '' :
          document.getElementById('restart').textContent,
      })), {canvas: false, restart: 'Reload the page to start the program again.'});
    }

    const menuAt = () => browser.canvasPoint(-60, -60);
    const menuIsOpen = () => browser.script(() => !!document.querySelector('.glut-menu'));
    const focusedEntry = () => browser.script(() => document.activeElement.textContent);

    // How a person chooses an entry: the menu opened, the entry chosen, and
    // the menu gone after.
    const WAYS = {
      'press, drag and release': async (label) =>
        browser.drag(await menuAt(), () => entry(label)),
      'click, then click the entry': async (label) => {
        await browser.clickAt(await menuAt());
        await browser.clickAt(await entry(label));
      },
      'tap, then tap the entry': async (label) => {
        await browser.tap(await menuAt());
        await browser.tap(await entry(label));
      },
      "a finger's press, drag and release": async (label) =>
        browser.drag(await menuAt(), () => entry(label), {finger: true}),
      'Shift+F10, the arrows, then Enter': async (label) => {
        await browser.press('F10', {shift: true});
        const labels = await menuEntries();
        for (let i = 0; i < labels.indexOf(label); ++i)
          await browser.press('ArrowDown');
        await browser.press('Enter');
      },
    };

    it('is titled as the program\'s window', async () => {
      await start();
      assert.equal(await browser.script(() => document.title), TITLE);
    });

    it('matches the frame renderer\'s frames', async (t) => {
      // (toggles of lighting before the first frame, idle passes, the frame
      // renderer's picture of that pose)
      const cases = [
        [0, 0, 'frame-000'],
        [0, 15, 'lit'],
        [1, 15, 'unlit'],
        [2, 15, 'lit'],
      ];
      for (const [toggles, passes, reference] of cases)
        await t.test(`${toggles} toggles, ${passes} passes`, async () => {
          await start();
          for (let i = 0; i < toggles; ++i)
            await WAYS['press, drag and release']('Toggle Lighting');
          await expectFrame(passes, reference);
        });
    });

    it('says Loading… until the first frame, then how to use it', async () => {
      await start();
      assert.equal(await browser.status(), 'Loading…');
      await browser.frame(0);
      assert.equal(await browser.status(), '');
      const hint = await browser.script(() => document.getElementById('hint').textContent);
      for (const words of ['menu', 'Shift+F10', 'Menu key', 'Up key quits'])
        assert.ok(hint.includes(words), `the line under the canvas says nothing of ${words}`);
    });

    it('shows both entries, one above the other, on a still click or a tap', async (t) => {
      const opens = {
        'a click with the pointer left still': (at) => browser.clickAt(at),
        "a finger's tap": (at) => browser.tap(at),
      };
      for (const [name, open] of Object.entries(opens))
        await t.test(name, async () => {
          await start();
          await open(await menuAt());
          assert.deepEqual(await menuEntries(), ['Toggle Lighting', 'Quit']);
          const roles = await browser.script(() => ({
            menu: document.querySelector('.glut-menu').getAttribute('role'),
            entries: [...document.querySelectorAll('.glut-menu-entry')]
              .map((item) => item.getAttribute('role')),
            canvas: document.getElementById('canvas').getAttribute('aria-haspopup'),
          }));
          assert.deepEqual(roles, {menu: 'menu', entries: ['menuitem', 'menuitem'],
                                   canvas: 'menu'});
        });
    });

    it('toggles lighting whichever way the entry is chosen', async (t) => {
      for (const [name, choose] of Object.entries(WAYS))
        await t.test(name, async () => {
          await start();
          await choose('Toggle Lighting');
          assert.deepEqual(await menuEntries(), []);
          await expectFrame(15, 'unlit');
        });
    });

    it('quits with 0 whichever way Quit is chosen', async (t) => {
      for (const [name, choose] of Object.entries(WAYS))
        await t.test(name, async () => {
          await start();
          await choose('Quit');
          await expectEnd(0);
        });
    });

    it('calls nothing when the menu is dismissed', async (t) => {
      const dismissals = {
        'a press off the menu': async () => browser.clickAt(await browser.canvasPoint(120, 120)),
        'Escape': () => browser.press('Escape'),
        "a finger's tap off the menu": async () => browser.tap(await browser.canvasPoint(120, 120)),
      };
      for (const [name, dismiss] of Object.entries(dismissals))
        await t.test(name, async () => {
          await start();
          await browser.clickAt(await menuAt());
          await dismiss();
          assert.deepEqual(await menuEntries(), []);
          await expectFrame(15, 'lit');
          assert.equal(await browser.status(), '');
        });
    });

    it('holds the cube still while the menu is open', async () => {
      await start();
      await browser.clickAt(await menuAt());
      await browser.script(() => window.heldFrames.step(30));
      await browser.press('Escape');
      await expectFrame(15, 'lit');
    });

    it('quits with 0 on Up, ignores other keys, and starts again on a reload', async () => {
      await start();
      await browser.frame(0);
      for (const key of ['ArrowLeft', 'ArrowDown', 'F1', 'a', 'Enter'])
        await browser.press(key);
      assert.equal(await browser.status(), '');
      await browser.press('ArrowUp');
      await expectEnd(0);
      await browser.reload();
      await browser.waitForLoop();
      assert.equal(await browser.script(() => document.getElementById('canvas').hidden), false);
    });

    describe('the menu by keyboard', () => {
      it('takes focus on Tab and shows it', async () => {
        await start();
        await browser.press('Tab');
        assert.deepEqual(await browser.script(() => ({
          focused: document.activeElement.id,
          outline: getComputedStyle(document.activeElement).outlineStyle,
        })), {focused: 'canvas', outline: 'solid'});
      });

      // The Menu key has no WebDriver key, so Firefox is given Shift+F10 alone.
      const openingKeys = {'Shift+F10': () => browser.press('F10', {shift: true})};
      if (kind === 'chromium')
        openingKeys['the Menu key'] = () => browser.press('ContextMenu');

      it('opens at the canvas\'s centre, or at the pointer over it, with the first entry selected',
         async (t) => {
           // (where the pointer is, where the menu's top left must be)
           const places = {
             'pointer off the canvas': [async () => ({x: 620, y: 460}),
                                        () => browser.canvasPoint(0, 0)],
             'pointer over the canvas': [() => browser.canvasPoint(-100, 40),
                                         () => browser.canvasPoint(-100, 40)],
           };
           for (const [keyName, openMenu] of Object.entries(openingKeys))
             for (const [placeName, [pointer, expected]] of Object.entries(places))
               await t.test(`${keyName}, ${placeName}`, async () => {
                 await start();
                 await browser.moveTo(await pointer());
                 await openMenu();
                 assert.deepEqual(await menuEntries(), ['Toggle Lighting', 'Quit']);
                 assert.equal(await focusedEntry(), 'Toggle Lighting');
                 const at = await browser.script(() => {
                   const box = document.querySelector('.glut-menu').getBoundingClientRect();
                   return {x: box.left, y: box.top};
                 });
                 const want = await expected();
                 assert.ok(Math.abs(at.x - want.x) <= 1 && Math.abs(at.y - want.y) <= 1,
                           `menu at ${JSON.stringify(at)}, not ${JSON.stringify(want)}`);
               });
         });

      it('moves with the arrows, wrapping at both ends, and Up never quits', async () => {
        await start();
        await browser.frame(0);
        await browser.press('F10', {shift: true});
        // (key, the entry selected after it)
        const steps = [
          ['ArrowDown', 'Quit'], ['ArrowDown', 'Toggle Lighting'], ['ArrowUp', 'Quit'],
          ['ArrowUp', 'Toggle Lighting'], ['ArrowUp', 'Quit'],
        ];
        for (const [key, selected] of steps) {
          await browser.press(key);
          assert.equal(await focusedEntry(), selected, `after ${key}`);
        }
        assert.equal(await menuIsOpen(), true);
        assert.equal(await browser.status(), '');
      });

      it('chooses with Space, closes on Escape, and gives the focus back to the canvas',
         async (t) => {
           // (the key after Shift+F10, whether lighting is then off)
           const cases = [['Space', ' ', true], ['Escape', 'Escape', false],
                          ['Enter', 'Enter', true]];
           for (const [name, key, unlit] of cases)
             await t.test(name, async () => {
               await start();
               await browser.press('F10', {shift: true});
               await browser.press(key);
               assert.equal(await menuIsOpen(), false);
               assert.equal(await browser.script(() => document.activeElement.id), 'canvas');
               await expectFrame(15, unlit ? 'unlit' : 'lit');
             });
         });

      it('leaves Up to the program once the menu has closed', async () => {
        await start();
        await browser.press('F10', {shift: true});
        await browser.press('Escape');
        await browser.press('ArrowUp');
        await expectEnd(0);
      });
    });

    it('logs nothing at warning level or above, and names no attribute GL lacks', async () => {
      await browser.open(server.site('page'), {before: [WATCH_ATTRIBUTES]});
      await browser.waitFor(() => document.getElementById('status').textContent === '');
      // A few seconds of frames, a menu opened and closed, and lighting off.
      await WAYS['click, then click the entry']('Toggle Lighting');
      await browser.script(() => new Promise((done) => setTimeout(done, 1000)));
      assert.deepEqual(browser.warnings(), []);
      assert.deepEqual(await browser.script(() => window.badAttributes), []);
    });

    it('runs online only, saying nothing, where the browser has no service workers', async () => {
      const NO_SERVICE_WORKERS = 'delete Navigator.prototype.serviceWorker;';
      await start({before: [NO_SERVICE_WORKERS, WATCH_ATTRIBUTES]});
      await expectFrame(15, 'lit');
      assert.equal(await browser.status(), '');
      assert.deepEqual(browser.warnings(), []);
    });

    if (kind === 'chromium')
      it('follows a zoom with a buffer of the new ratio, which reshape is given', async () => {
        // Chromium's device emulation tells the page of a new ratio only as a
        // zoom comes, with the viewport's CSS size: 640 x 480 at 1 is 320 x
        // 240 at 2. The page hears of it in a media query's change, whose
        // listeners run oldest first: once the test's own has run, the
        // page's has.
        await start({viewport: {width: 640, height: 480, deviceScaleFactor: 1}});
        await browser.frame(0);
        assert.deepEqual(await bufferSeen(), {css: [300, 300], buffer: [300, 300],
                                              viewport: [0, 0, 300, 300]});
        const told = browser.script(() => new Promise((resolve) => matchMedia(
          '(resolution: 1dppx)').addEventListener('change', resolve, {once: true})));
        await browser.page.setViewport({width: 320, height: 240, deviceScaleFactor: 2});
        await told;
        await browser.frame(0);
        assert.deepEqual(await bufferSeen(), {css: [300, 300], buffer: [600, 600],
                                              viewport: [0, 0, 600, 600]});
      });

    it('follows the canvas\'s CSS size with its buffer, which reshape is given', async () => {
      await start();
      await browser.frame(0);
      // A page that holds the program may size its canvas; the resize is
      // told to the observers in the order they were made, the page's first.
      await browser.script(() => new Promise((resolve) => {
        const canvas = document.getElementById('canvas');
        new ResizeObserver(resolve).observe(canvas);
        canvas.style.width = canvas.style.height = '200px';
      }));
      await browser.frame(0);
      assert.deepEqual(await bufferSeen(), {css: [200, 200], buffer: [200, 200],
                                            viewport: [0, 0, 200, 200]});
    });

    it('draws the largest buffer the GPU holds where the screen asks for more', async () => {
      await start({before: [smallGpu(200)]});
      const frame = await browser.frame(15);
      assert.deepEqual([frame.width, frame.height], [200, 200]);
      // The cube in the middle of the smaller buffer, not a blank one.
      const middle = (100 * 200 + 100) * 4;
      assert.ok(Math.max(...frame.data.subarray(middle, middle + 3)) > 30,
                'the middle of the frame is black');
    });

    describe('installed and offline', () => {
      it('has a manifest a phone can install from, with the icons it names', async () => {
        await start();
        const manifest = await browser.script(async () => {
          const link = document.querySelector('link[rel=manifest]');
          const response = await fetch(link.href);
          const body = await response.json();
          const icons = await Promise.all(body.icons.map(async (icon) => {
            const image = new Image();
            image.src = new URL(icon.src, link.href);
            await image.decode();
            return `${icon.sizes} ${image.naturalWidth}x${image.naturalHeight}`;
          }));
          return {...body, icons};
        });
        assert.equal(manifest.name, TITLE);
        assert.equal(manifest.display, 'standalone');
        assert.ok(manifest.short_name && manifest.start_url && manifest.theme_color &&
                  manifest.background_color);
        assert.deepEqual(manifest.icons, ['192x192 192x192', '512x512 512x512']);
        const tabIcon = await browser.script(async () => {
          const image = new Image();
          image.src = document.querySelector('link[rel=icon]').href;
          await image.decode();
          return image.naturalWidth;
        });
        assert.equal(tabIcon, 32);
        if (kind === 'chromium') {
          const session = await browser.page.createCDPSession();
          const {installabilityErrors} = await session.send('Page.getInstallabilityErrors');
          assert.deepEqual(installabilityErrors, []);
        }
      });

      // A page from a server of its own, whose end is the network's
      // failure, once its service worker is active; the server is stopped
      // whatever the test finds.
      async function keptByServiceWorker(site, test) {
        const own = new PageServer(PAGE_FOLDER, path.join(WORK, kind, 'offline'));
        await own.start();
        try {
          await browser.open(own.site(site), {before: [HOLD_FRAMES]});
          await browser.waitFor(async () => {
            const registration = await navigator.serviceWorker.getRegistration();
            return !!(registration && registration.active);
          });
          await test(own);
        } finally {
          await own.stop();
        }
      }

      it('reloads offline, turning the cube', () => keptByServiceWorker('offline', async (own) => {
        await own.stop();
        await browser.reload();
        await browser.waitForLoop();
        await expectFrame(15, 'lit');
      }));

      it('reads a bitmap replaced beside the page, though it has kept the old one',
         () => keptByServiceWorker('replaced-online', async (own) => {
           own.replaceBitmap('replaced-online', bitmap(64, 64));
           await browser.reload();
           await browser.waitForLoop();
           const {mean} = difference(await browser.frame(15), references.lit);
           assert.ok(mean > 10, 'the old bitmap was shown');
         }));
    });

    describe('pages that cannot start as they should', () => {
      async function boxesThenEnd(bitmapBytes, boxes, code) {
        await browser.open(server.site('failing', bitmapBytes));
        for (const text of boxes) {
          const shown = await browser.waitFor((wanted) => {
            const box = document.getElementById('error-box');
            return box.open && document.getElementById('error-text').textContent === wanted &&
                   {caption: box.querySelector('.caption').textContent,
                    status: document.getElementById('status').textContent};
          }, text);
          // The program waits on the box: nothing more happens until OK.
          assert.deepEqual(shown, {caption: 'Error', status: ''});
          await browser.clickAt(await browser.centreOf('#error-box button'));
          await browser.waitFor((wanted) => !document.getElementById('error-box').open ||
            document.getElementById('error-text').textContent !== wanted, text);
        }
        await browser.waitFor((ended) => document.getElementById('status').textContent === ended,
                              ENDED(code));
      }

      it('shows the bad bitmap\'s boxes in order, then ends with 1', async (t) => {
        await browser.open('about:blank');
        const largest = await browser.script(() => document.createElement('canvas')
          .getContext('webgl').getParameter(WebGLRenderingContext.MAX_TEXTURE_SIZE));
        // (the file beside the page, the boxes in order)
        const cases = [
          ['missing', null, ["Can't Find Bitmap", 'Error loading textures']],
          ['not a bitmap', Buffer.concat([Buffer.from('GIF89a'), Buffer.alloc(64)]),
           ['Incorrect texture type', 'Error loading textures']],
          ['wider than GL takes', bitmap(2 * largest, 1), ['Error loading textures']],
        ];
        for (const [name, bytes, boxes] of cases)
          await t.test(name, () => boxesThenEnd(bytes, boxes, 1));
      });

      it('reads a replaced bitmap', async () => {
        // A 64 x 64 grey image: the lit frame is then nothing like the
        // program's own image's.
        await browser.open(server.site('replaced', bitmap(64, 64)), {before: [HOLD_FRAMES]});
        await browser.waitForLoop();
        const {mean} = difference(await browser.frame(15), references.lit);
        assert.ok(mean > 10);
      });

      it('says why it cannot run', async (t) => {
        const pageFile = 'file://' + path.join(path.resolve(PAGE_FOLDER), 'index.html');
        // (where the page is opened, scripts run before it, what it says)
        const cases = [
          ['opened from disk', () => pageFile, [], 'scripts/web'],
          ['no WebGL', () => server.site('page'), [NO_WEBGL], 'no WebGL'],
        ];
        for (const [name, address, before, words] of cases)
          await t.test(name, async () => {
            await browser.open(address(), {before});
            const said = await browser.waitFor(() => {
              const text = document.getElementById('status').textContent;
              return text !== 'Loading…' && text !== '' && text;
            });
            assert.ok(said.includes(words), said);
            assert.ok(!said.includes("Can't Find Bitmap"), said);
            assert.equal(await browser.script(() => document.getElementById('canvas').hidden),
                         true);
          });
      });
    });

    if (kind === 'chromium')
      describe('on a phone', () => {
        // A phone's screen, in CSS pixels, at its device scale, with touch;
        // and the same phone turned on its side.
        const PHONE = {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true,
                       hasTouch: true};
        const SIDEWAYS = {...PHONE, width: 844, height: 390};

        it('draws a buffer of a pixel for each of the screen\'s, which reshape is given',
           async () => {
          await start({viewport: PHONE});
          await browser.frame(0);
          assert.deepEqual(await bufferSeen(), {css: [300, 300], buffer: [900, 900],
                                                viewport: [0, 0, 900, 900]});
        });

        it('keeps the menu on the screen, each entry on one line', async (t) => {
          // (the screen, where the finger taps, from the canvas's top left)
          const cases = {
            'the canvas\'s right edge': [PHONE, {x: 299, y: 150}],
            'the canvas\'s bottom-right corner, sideways': [SIDEWAYS, {x: 299, y: 299}],
          };
          for (const [name, [viewport, offset]] of Object.entries(cases))
            await t.test(name, async () => {
              await start({viewport});
              const corner = await browser.script(() => {
                const box = document.getElementById('canvas').getBoundingClientRect();
                return {x: box.left, y: box.top};
              });
              await browser.tap({x: corner.x + offset.x, y: corner.y + offset.y});
              const seen = await browser.script(() => {
                const menu = document.querySelector('.glut-menu').getBoundingClientRect();
                const view = document.documentElement;
                const lines = [...document.querySelectorAll('.glut-menu-entry')].map((item) => {
                  const range = document.createRange();
                  range.selectNodeContents(item);
                  return new Set([...range.getClientRects()].map((rect) => rect.top)).size;
                });
                return {inside: menu.left >= 0 && menu.top >= 0 && menu.right <= view.clientWidth &&
                                menu.bottom <= view.clientHeight,
                        sideways: view.scrollWidth > view.clientWidth, lines};
              });
              assert.deepEqual(seen, {inside: true, sideways: false, lines: [1, 1]});
            });
        });

        it('gives a finger targets 44 CSS px tall', async () => {
          await start({viewport: PHONE});
          await browser.tap(await menuAt());
          const heights = await browser.script(() => [...document.querySelectorAll(
            '.glut-menu-entry')].map((item) => item.getBoundingClientRect().height));
          assert.ok(heights.every((height) => height >= 44), `entries ${heights}`);
          await browser.open(server.site('failing', null), {viewport: PHONE});
          const button = await browser.waitFor(() => document.getElementById('error-box').open &&
            document.querySelector('#error-box button').getBoundingClientRect().height);
          assert.ok(button >= 44, `the OK button is ${button} px tall`);
        });

        it('quits by a finger\'s press, drag and release', async () => {
          await start({viewport: PHONE});
          await WAYS["a finger's press, drag and release"]('Quit');
          await expectEnd(0);
        });
      });
  });
}
