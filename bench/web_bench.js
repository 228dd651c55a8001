// The page's benchmarks in Chromium (headless, SwiftShader's WebGL, as the
// web stage runs it). Beside the program's page, two floors: the
// clear-and-swap page, built as the program's is, for the time from the
// navigation to the first frame; and the minimal loop, the same lit,
// textured strips in plain WebGL, for a frame's cost, whose picture must be
// the program's. Loads and runs alternate between the pages, so that
// whatever else loads the machine falls on all alike. Chromium's sampling
// profiler says where the program's calls spend a frame. Then the first
// frame over a throttled link, with nothing cached, from two servers:
// Python's plain http.server and scripts/web's. Last, the download's size.
// Prints Markdown tables; with --into FILE, also puts them between FILE's
// markers.
//
// Usage: node bench/web_bench.js PAGE CLEAR_AND_SWAP MINIMAL_LOOP WORK REPETITIONS [--into FILE]
//        with NODE_PATH naming the driver's node_modules (web_driver in scripts/lib/web.sh)
'use strict';

const {execFileSync, spawn} = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const readline = require('node:readline');

const {Browser, HOLD_FRAMES, difference} = require('../tools/page/browser.js');

const SERVE_PAGE = path.join(__dirname, '..', 'tools', 'page', 'serve_page.py');
const START_MARK = '<!-- tables written by scripts/web-bench -->';
const END_MARK = '<!-- end of tables -->';

// window.drawn() waits until everything drawn so far is drawn, on either
// page's context (the runtime's and the minimal loop's are both the
// canvas's "webgl" one): reading a pixel back waits for the GPU, where
// Chromium's finish() only flushes.
const DRAWN = `
window.drawn = () => {
  const gl = document.getElementById('canvas').getContext('webgl');
  gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array(4));
};
`;

// The end of the loop's first pass, its drawing finished: the page's rAF
// wrapped so that the first callback's end is noted.
const FIRST_FRAME = `
(() => {
  const request = window.requestAnimationFrame.bind(window);
  window.firstFrameAt = null;
  window.requestAnimationFrame = (callback) => request((time) => {
    callback(time);
    if (window.firstFrameAt === null) {
      window.drawn();
      window.firstFrameAt = performance.now();
    }
  });
})();
`;

const FRAMES_PER_RUN = 200;
// The minimal loop's pose, 30 degrees about x and 45 about y, is the
// program's after this many idle passes.
const POSE_PASSES = 15;
// As the page tests hold the program's frames to the frame renderer's.
const MEAN_TOLERANCE = 0.5;
const FAR_PIXELS_TOLERANCE = 0.01;

// A slow mobile link: 1.6 Mbit/s down, 750 kbit/s up, 150 ms round trips.
const THROTTLED = {offline: false, latency: 150, downloadThroughput: 1.6e6 / 8,
                   uploadThroughput: 750e3 / 8};
const THROTTLED_TEXT = '1.6 Mbit/s down, 750 kbit/s up, 150 ms round trips';

// The time from the navigation to the first frame, in ms. From a blank
// page, so that it holds no unloading of the page before.
async function firstFrame(browser, address, setUp = async () => {}) {
  await browser.open('about:blank', {before: [DRAWN, FIRST_FRAME]});
  await setUp();
  await browser.navigate(address);
  return browser.waitFor(() => window.firstFrameAt);
}

async function openHeld(browser, address) {
  await browser.open(address, {before: [HOLD_FRAMES, DRAWN]});
  await browser.waitForLoop();
}

// The calls' own time on the page's thread, then the time until the frames
// are drawn; each the mean a frame, in ms.
async function frameCost(browser, address) {
  await openHeld(browser, address);
  await browser.script(() => {
    window.heldFrames.step(20);
    window.drawn();
  });
  return browser.script((frames) => {
    const start = performance.now();
    window.heldFrames.step(frames);
    const called = performance.now();
    window.drawn();
    return [(called - start) / frames, (performance.now() - start) / frames];
  }, FRAMES_PER_RUN);
}

// Where the page's own calls spend a frame: Chromium's sampling profiler
// over held frames, the functions with the most samples, each with its
// share of them.
async function callsProfile(browser, address, frames = 3000, shown = 5) {
  await openHeld(browser, address);
  await browser.script(() => window.heldFrames.step(50));
  await browser.cdp('Profiler.enable');
  await browser.cdp('Profiler.setSamplingInterval', {interval: 50});
  await browser.cdp('Profiler.start');
  await browser.script((count) => window.heldFrames.step(count), frames);
  const {profile} = await browser.cdp('Profiler.stop');
  await browser.cdp('Profiler.disable');
  const samples = new Map();
  for (const node of profile.nodes) {
    const name = node.callFrame.functionName || '(anonymous)';
    // The thread waiting, between the script's tasks, is no call's.
    if (name !== '(idle)')
      samples.set(name, (samples.get(name) || 0) + (node.hitCount || 0));
  }
  const total = [...samples.values()].reduce((sum, count) => sum + count, 0);
  return [...samples].sort((a, b) => b[1] - a[1]).slice(0, shown)
    .map(([name, count]) => [name, count / total]);
}

// Stops the benchmark unless the minimal loop draws the program's frame at
// its pose: else the floor would not be the same work.
async function checkSamePicture(browser, program, minimal) {
  const frames = [];
  for (const address of [program, minimal]) {
    await openHeld(browser, address);
    frames.push(await browser.frame(POSE_PASSES));
  }
  const {mean, far} = difference(frames[1], frames[0]);
  if (mean >= MEAN_TOLERANCE || far >= FAR_PIXELS_TOLERANCE)
    throw new Error(`the minimal loop's picture is not the program's: mean difference ` +
                    `${mean.toFixed(3)}, ${(100 * far).toFixed(2)} % of pixels more than 8 apart`);
  return {mean, far};
}

// A server of a folder, started as a process: Python's http.server
// (HTTP/1.0, no compression, as any folder can be served) or scripts/web's.
// Resolves to {address, stop}.
function serve(folder, kind) {
  const command = {
    'plain': ['-u', '-m', 'http.server', '--bind', '127.0.0.1', '--directory', folder, '0'],
    'scripts/web': ['-u', SERVE_PAGE, folder, '0'],
  }[kind];
  const server = spawn('/usr/bin/python3', command, {stdio: ['ignore', 'pipe', 'ignore']});
  const lines = readline.createInterface({input: server.stdout});
  const ended = new Promise((resolve) => server.on('exit', resolve));
  const stop = async () => {
    server.kill();
    await ended;
  };
  return new Promise((resolve, reject) => {
    server.on('error', reject);
    // Each names its address, the port the system chose, in its first line.
    lines.once('line', (line) => {
      const found = /http:\/\/[^ )]+\//.exec(line);
      if (found)
        resolve({address: found[0] + 'index.html', stop});
      else
        stop().then(() => reject(new Error(`${kind}'s server said "${line}"`)));
    });
  });
}

// The first frame of a first visit, nothing cached, over the slow link, and
// the bytes that came over it. The link's settings are the tab's, and go
// with it when the next page opens in a tab of its own.
async function throttledFirstFrame(browser, address) {
  const time = await firstFrame(browser, address, async () => {
    await browser.cdp('Network.enable');
    await browser.cdp('Network.clearBrowserCache');
    await browser.cdp('Network.setCacheDisabled', {cacheDisabled: true});
    await browser.cdp('Network.emulateNetworkConditions', THROTTLED);
  });
  const received = await browser.script(() => performance.getEntriesByType('resource')
    .concat(performance.getEntriesByType('navigation'))
    .reduce((sum, entry) => sum + entry.transferSize, 0));
  return {time, received};
}

// The median and the quartiles, the quartiles as Python's
// statistics.quantiles gives them by default (its exclusive method).
function quartiles(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const median = sorted.length % 2 ? sorted[(sorted.length - 1) / 2]
    : (sorted[sorted.length / 2 - 1] + sorted[sorted.length / 2]) / 2;
  if (sorted.length < 2)
    return [median, median, median];
  const m = sorted.length + 1;
  const [low, high] = [1, 3].map((i) => {
    const j = Math.min(Math.max(Math.floor(i * m / 4), 1), sorted.length - 1);
    const delta = i * m - j * 4;
    return (sorted[j - 1] * (4 - delta) + sorted[j] * delta) / 4;
  });
  return [median, low, high];
}

// Three significant figures, or whole ones from 100 up.
function figure(value) {
  return value >= 100 ? value.toFixed(0) : String(Number(value.toPrecision(3)));
}

function shown(values, unit) {
  const [median, low, high] = quartiles(values);
  return `${figure(median)} ${unit} (${figure(low)}–${figure(high)})`;
}

// A file's bytes, and those scripts/web sends for it: its gzip copy's,
// where the build kept one.
function size(folder, name) {
  const file = path.join(folder, name);
  const raw = fs.statSync(file).size;
  return [raw, fs.existsSync(file + '.gz') ? fs.statSync(file + '.gz').size : raw];
}

function browserVersion() {
  try {
    return execFileSync('chromium', ['--version'], {encoding: 'utf8', timeout: 30000,
                                                    stdio: ['ignore', 'pipe', 'ignore']}).trim() ||
      'Chromium';
  } catch (e) {
    return 'Chromium';
  }
}

async function main() {
  let args = process.argv.slice(2);
  let into = null;
  if (args.length === 7 && args[5] === '--into') {
    into = args[6];
    args = args.slice(0, 5);
  }
  if (args.length !== 5)
    throw new Error('usage: web_bench.js PAGE CLEAR_AND_SWAP MINIMAL_LOOP WORK REPETITIONS ' +
                    '[--into FILE]');
  const [page, clearAndSwap, minimal, work] = args;
  const repetitions = Number(args[4]);
  const folders = {program: page, clear: clearAndSwap, minimal};
  const times = {};
  const servers = {};
  const throttled = {'plain': [], 'scripts/web': []};
  const received = {};
  const load = os.loadavg()[0];
  let picture;
  let profile;
  const browser = await Browser.launch('chromium', fs.mkdtempSync(path.join(work, 'chromium-')));
  try {
    // Each page from scripts/web's server, as a person would open it.
    for (const [name, folder] of Object.entries(folders)) {
      servers[name] = await serve(folder, 'scripts/web');
      times[name] = {first: [], calls: [], frame: []};
    }
    picture = await checkSamePicture(browser, servers.program.address, servers.minimal.address);
    profile = await callsProfile(browser, servers.program.address);
    for (let i = 0; i < repetitions; ++i)
      for (const [name, served] of Object.entries(servers)) {
        times[name].first.push(await firstFrame(browser, served.address));
        const [calls, frame] = await frameCost(browser, served.address);
        times[name].calls.push(calls);
        times[name].frame.push(frame);
      }
    // Each a few seconds over the slow link: a third of the repetitions.
    for (let i = 0; i < Math.max(3, Math.floor(repetitions / 3)); ++i)
      for (const kind of Object.keys(throttled)) {
        const served = await serve(page, kind);
        try {
          const {time, received: bytes} = await throttledFirstFrame(browser, served.address);
          throttled[kind].push(time);
          received[kind] = bytes;
        } finally {
          await served.stop();
        }
      }
  } finally {
    await browser.quit();
    for (const served of Object.values(servers))
      await served.stop();
  }

  // The ratio of each repetition's run to the floor's beside it, as the
  // median of them with its quartiles: the runs alternate, so a pair shares
  // whatever else loaded the machine then.
  const ratio = (name, measure, floor) => {
    const [median, low, high] = quartiles(times[name][measure].map(
      (value, i) => value / times[floor][measure][i]));
    return `${median.toFixed(2)} (${low.toFixed(2)}–${high.toFixed(2)})`;
  };
  const micro = (values) => values.map((value) => 1000 * value);
  const command = ['scripts/web-bench', '--repetitions', String(repetitions)]
    .concat(into ? ['--update-doc'] : []).join(' ');
  const lines = [
    `Measured by \`${command}\` on ${new Date().toISOString().slice(0, 10)}: ` +
      `${os.cpus().length} cores, load average ${load.toFixed(1)} as the loads began, ` +
      `${browserVersion()}.`, '',
    '| page | first frame | first frame ÷ clear and swap\'s | a frame\'s calls ' +
      '| a frame, drawn | a frame ÷ minimal loop\'s |',
    '|---|---:|---:|---:|---:|---:|'];
  for (const [name, label] of [['clear', 'floor: clear and swap, through the emulation'],
                               ['minimal', 'floor: the minimal loop, plain WebGL'],
                               ['program', 'texture-mapping']]) {
    const row = times[name];
    lines.push(`| ${label} | ${shown(row.first, 'ms')} | ${ratio(name, 'first', 'clear')} | ` +
               `${shown(micro(row.calls), 'µs')} | ${shown(micro(row.frame), 'µs')} | ` +
               `${ratio(name, 'frame', 'minimal')} |`);
  }
  lines.push('', 'The minimal loop\'s picture against the program\'s at its pose: a mean ' +
             `difference of ${picture.mean.toFixed(3)} per channel, ` +
             `${(100 * picture.far).toFixed(2)} % of pixels more than 8 apart.`, '',
             'The program\'s calls, sampled by Chromium\'s profiler over 3000 frames: ' +
             profile.map(([name, share]) => `\`${name}\` ${(100 * share).toFixed(0)} %`)
               .join(', ') + '.', '',
             `First visit, nothing cached, over ${THROTTLED_TEXT}:`, '',
             '| server | first frame | bytes received |', '|---|---:|---:|');
  for (const [kind, label] of [['plain', '`python3 -m http.server`: HTTP/1.0, uncompressed'],
                               ['scripts/web', '`scripts/web`: HTTP/1.1, gzip copies']])
    lines.push(`| ${label} | ${shown(throttled[kind], 'ms')} | ${received[kind]} |`);
  lines.push('', '| file | bytes | sent by `scripts/web` |', '|---|---:|---:|');
  const total = [0, 0];
  for (const name of fs.readdirSync(page).sort()) {
    if (name.endsWith('.gz') || !fs.statSync(path.join(page, name)).isFile())
      continue;
    const [raw, packed] = size(page, name);
    total[0] += raw;
    total[1] += packed;
    lines.push(`| \`${name}\` | ${raw} | ${packed} |`);
  }
  lines.push(`| all | ${total[0]} | ${total[1]} |`);
  const table = lines.join('\n');
  console.log(table);
  if (into) {
    const text = fs.readFileSync(into, 'utf8');
    const start = text.indexOf(START_MARK) + START_MARK.length;
    const end = text.indexOf(END_MARK);
    if (start < START_MARK.length || end < start)
      throw new Error(`${into} lacks the tables' markers`);
    fs.writeFileSync(into, text.slice(0, start) + '\n' + table + '\n' + text.slice(end));
  }
}

main().catch((error) => {
  console.error(error.message || error);
  process.exit(1);
});
