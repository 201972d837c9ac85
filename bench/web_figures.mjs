// Figures of the browser page: the size of what a browser loads (raw and
// gzipped), the time from navigation to the first frame on the canvas, served
// and from disk, by turns with a page that draws its first frame as it loads
// (and when the program's screen opened and its first present came), and the
// CPU that headless Chromium uses per second of wall time while the program waits in
// its main loop, while it animates and while it animates recorded (F10), and
// while a plain JavaScript drawer (bench/web_peer) animates the same scene, by
// arc and by midpoint, its canvas shown as large as the page shows its picture;
// and the size of each recording's GIF beside the one the native program
// writes replaying the recording's script, the same run. The waiting is taken
// in rounds by turns with an empty page, each round's figure the difference;
// the animating, the recording and the drawer in rounds by turns, after a
// warm-up, each round's figures the program's ratio to the faster of the
// drawer's two ways (beside it, the same taken after one second) and the
// recording's to the animating. Each CPU line says how many timers the page
// set a second: the program's sleeps and wake-ups. Then,
// under CPU throttling ×4: the first frame, how far the presents of a whole
// 500-wave run fall behind the machine's emulated clock, and the recording's
// CPU.
//
// Usage: node web_figures.mjs URL SITE_FOLDER PEER_URL SINGLE_FILE NATIVE_BINARY
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { gzipSync } from 'node:zlib';

import { DISEGNA_ONDA, NUOVA_ONDA } from '../tests/web/buttons.mjs';
import { chromium } from '../tests/web/node_modules/playwright-core/index.mjs';

const [url, site, peerUrl, single, binary] = process.argv.slice(2);
const LOADS = 7;
const SECONDS = 5;
// Animating: the warm-up before the figure, and the rounds by turns.
const WARM_SECONDS = 3;
const ROUNDS = 5;
// Waiting, by turns with an empty page.
const IDLE_ROUNDS = 5;
const IDLE_SECONDS = 10;
// A cheap laptop's pace, and how long its whole 500-wave run may take.
const THROTTLE = 4;
const WHOLE_RUN_LIMIT_MS = 240_000;

// ---- Sizes.
for (const file of readdirSync(site).sort()) {
  const bytes = readFileSync(join(site, file));
  const gz = gzipSync(bytes, { level: 9 }).length;
  console.log(`size ${file}: ${bytes.length} bytes, ${gz} gzipped`);
}
// Beside them, the page as one file, which carries everything inside it.
{
  const bytes = readFileSync(single);
  console.log(`single file: ${bytes.length} bytes, ${gzipSync(bytes, { level: 9 }).length} gzipped`);
}

// ---- CPU of the whole browser: every process under this one.
const TICKS = Number(execFileSync('getconf', ['CLK_TCK'], { encoding: 'utf8' }));
function processTree(root) {
  const parent = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parent.set(Number(entry), Number(fields[1]));
    } catch { /* gone meanwhile */ }
  }
  const tree = new Set([root]);
  for (let grew = true; grew;) {
    grew = false;
    for (const [pid, ppid] of parent) {
      if (tree.has(ppid) && !tree.has(pid)) { tree.add(pid); grew = true; }
    }
  }
  return tree;
}
// By the scheduler's own accounting of every thread (nanoseconds, not 10 ms
// ticks): a page at rest costs tenths of a per cent.
function cpuSeconds(root) {
  let ns = 0;
  for (const pid of processTree(root)) {
    if (pid === root) continue;
    try {
      for (const task of readdirSync(`/proc/${pid}/task`)) {
        ns += Number(readFileSync(`/proc/${pid}/task/${task}/schedstat`, 'utf8').split(' ')[0]);
      }
    } catch { /* gone meanwhile */ }
  }
  return ns / 1e9;
}

// The median of numbers, then the least and the greatest.
function spread(list) {
  const v = [...list].sort((a, b) => a - b);
  const m = v.length % 2 ? v[v.length >> 1] : (v[v.length / 2 - 1] + v[v.length / 2]) / 2;
  return [m, v[0], v[v.length - 1]];
}

// The peer of the first frame, opened from disk beside the single file.
const PEER_FILE = new URL('web_peer/first.html', import.meta.url).href;

// Times to the first frame of the pages [[name, address]], a fresh page each,
// by turns in LOADS rounds (with throttle, under that CPU throttling): for
// each name, one { first, open, present } a round (ms after navigation).
async function firstFrames(pages, throttle = 1) {
  const loads = Object.fromEntries(pages.map(([name]) => [name, []]));
  for (let i = 0; i < LOADS; ++i) {
    for (const [name, address] of pages) {
      const page = await browser.newPage();
      if (throttle > 1) await throttled(page, throttle);
      await page.goto(address);
      await page.waitForFunction(() => window.sorgenti && window.sorgenti.firstFrameMs !== null);
      loads[name].push(await page.evaluate(() => {
        const s = window.sorgenti;
        return { first: s.firstFrameMs, open: s.openMs, present: s.firstPresentMs };
      }));
      await page.close();
    }
  }
  return loads;
}

// Each round's first frame against its peer's: the median ratio, least and
// greatest, with both sides' medians beside it.
function printFirstRatio(what, ours, peer) {
  const [m, lo, hi] = spread(ours.map((l, i) => l.first / peer[i].first));
  const [a, alo, ahi] = spread(ours.map((l) => l.first));
  const [b, blo, bhi] = spread(peer.map((l) => l.first));
  console.log(`first frame ${what} / peer: ${m.toFixed(3)} ${lo.toFixed(3)} ${hi.toFixed(3)}; ` +
              `the page ${a.toFixed(0)} ms (${alo.toFixed(0)}-${ahi.toFixed(0)}), the peer ` +
              `${b.toFixed(0)} ms (${blo.toFixed(0)}-${bhi.toFixed(0)}), ${LOADS} rounds by turns`);
}

// Chromium's CPU throttling: the renderer runs rate times slower.
async function throttled(page, rate) {
  const session = await page.context().newCDPSession(page);
  await session.send('Emulation.setCPUThrottlingRate', { rate });
  return session;
}

// A click on the program's screen at one of its pixels.
async function clickAt(page, x, y) {
  const box = await page.locator('#video').boundingBox();
  await page.mouse.move(box.x + (x + 0.5) * box.width / 640, box.y + (y + 0.5) * box.height / 480);
  await page.mouse.down();
  await page.waitForTimeout(50);
  await page.mouse.up();
}

// NUOVA ONDA and the four values typed, as a user enters them.
async function typeValues(page, values) {
  await clickAt(page, ...NUOVA_ONDA);
  for (const value of values) {
    await page.keyboard.type(value);
    await page.keyboard.press('Enter');
  }
  await page.waitForTimeout(500);
}

const chromiumPath = execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
const browser = await chromium.launch({ executablePath: chromiumPath, args: ['--no-sandbox'] });
const root = process.pid;  // chromium runs under this script; its own CPU is left out

// A page whose timers are counted (window.timersSet).
async function newPage() {
  const page = await browser.newPage();
  await page.addInitScript(() => {
    window.timersSet = 0;
    const set = window.setTimeout;
    window.setTimeout = function (...args) {
      window.timersSet += 1;
      return set.apply(this, args);
    };
  });
  return page;
}

// What a page has cost since the last look: the whole browser's CPU, the page's
// main thread and script, its presents and timers.
async function watch(page) {
  const session = await page.context().newCDPSession(page);
  await session.send('Performance.enable');
  const look = async () => {
    const { metrics } = await session.send('Performance.getMetrics');
    const m = Object.fromEntries(metrics.map((x) => [x.name, x.value]));
    const n = await page.evaluate(() => [window.sorgenti ? window.sorgenti.presents : 0,
                                         window.sorgenti ? window.sorgenti.frames || 0 : 0,
                                         window.timersSet]);
    return { m, n, cpu: cpuSeconds(root), at: Date.now() };
  };
  return { look, detach: () => session.detach() };
}

function between(a, b) {
  const wall = (b.at - a.at) / 1000;
  const rate = (i) => ((b.n[i] - a.n[i]) / wall).toFixed(1);
  const browser = 100 * (b.cpu - a.cpu) / wall;
  return {
    browser,
    text: `browser ${browser.toFixed(1)} % of one core, page main thread ` +
          `${(100 * (b.m.TaskDuration - a.m.TaskDuration) / wall).toFixed(1)} % (script ` +
          `${(100 * (b.m.ScriptDuration - a.m.ScriptDuration) / wall).toFixed(1)} %), ` +
          `${rate(0)} presents/s (${rate(1)} of the machine's), ${rate(2)} timers/s`,
  };
}

async function measure(page, what, seconds = SECONDS, prefix = 'cpu') {
  const w = await watch(page);
  const a = await w.look();
  await page.waitForTimeout(seconds * 1000);
  console.log(`${prefix} ${what}: ${between(a, await w.look()).text}`);
  await w.detach();
}

try {
  // ---- Time to the first frame, from the start of navigation, served and
  // from disk, each by turns with a plain JavaScript page that draws its
  // first frame as it loads (bench/web_peer/first.html) in LOADS rounds; each
  // round's figure is the ratio of the two.
  const loads = await firstFrames([['page', url], ['peer', `${peerUrl}first.html`],
                                   ['single', pathToFileURL(single).href],
                                   ['peer from disk', PEER_FILE]]);
  const firsts = loads.page.map((l) => l.first).sort((a, b) => a - b);
  console.log(`first frame: median ${firsts[LOADS >> 1].toFixed(0)} ms after navigation ` +
              `(${firsts.map((t) => t.toFixed(0)).join(', ')} ms in ${LOADS} loads)`);
  printFirstRatio('served', loads.page, loads.peer);
  printFirstRatio('from disk', loads.single, loads['peer from disk']);
  const median = (key) => spread(loads.page.map((l) => l[key]))[0];
  const spans = loads.page.map((l) => l.present - l.open);
  console.log(`first frame's course: the program's screen opens at ${median('open').toFixed(0)} ` +
              `ms, its first present at ${median('present').toFixed(0)} ms (the start-up's ` +
              `drawing, ${spread(spans)[0].toFixed(0)} ms), on the canvas at ` +
              `${firsts[LOADS >> 1].toFixed(0)} ms (medians)`);

  // ---- Waiting: the program's page and an empty one by turns, a fresh page
  // each, in IDLE_ROUNDS rounds; each round's figure is the difference
  // between the two, what the page costs beyond the browser's own.
  const idleRounds = [];
  for (let round = 0; round < IDLE_ROUNDS; ++round) {
    const sides = {};
    for (const [what, address] of [['empty', 'about:blank'], ['page', url]]) {
      const p = await newPage();
      await p.goto(address);
      if (what === 'page') {
        await p.waitForFunction(() => window.sorgenti && window.sorgenti.presents > 0);
      }
      await p.waitForTimeout(1000);
      const w = await watch(p);
      const a = await w.look();
      await p.waitForTimeout(IDLE_SECONDS * 1000);
      sides[what] = between(a, await w.look());
      await w.detach();
      await p.close();
    }
    idleRounds.push(sides);
  }
  {
    const [m, lo, hi] = spread(idleRounds.map((r) => r.page.browser - r.empty.browser));
    const [page] = spread(idleRounds.map((r) => r.page.browser));
    const [empty] = spread(idleRounds.map((r) => r.empty.browser));
    console.log(`waiting beyond an empty page: ${m.toFixed(2)} ${lo.toFixed(2)} ${hi.toFixed(2)} ` +
                `points; the page ${page.toFixed(2)} %, an empty page ${empty.toFixed(2)} % ` +
                `(medians of ${IDLE_ROUNDS} rounds of ${IDLE_SECONDS} s by turns)`);
    const middle = [...idleRounds].sort((x, y) => x.page.browser - y.page.browser)[IDLE_ROUNDS >> 1];
    console.log(`cpu idle in the main loop: ${middle.page.text}`);
  }

  // ---- Animating: the program and the drawer by turns, a fresh page each, in
  // ROUNDS rounds; the median round of each is its figure. Each is watched
  // over SECONDS after a warm-up of WARM_SECONDS (the browser is still
  // compiling the program's wasm at its top tier a second in), and, as this
  // bench measured before, over SECONDS after one second.
  let shown = null;  // the page's picture on the page, CSS pixels
  const animated = async (page) => {
    await page.goto(url);
    await page.waitForFunction(() => window.sorgenti && window.sorgenti.presents > 0);
    await page.waitForTimeout(1000);
    shown = shown || await page.locator('#video').boundingBox();
    await typeValues(page, ['2', '0', '0.5', '3']);
    await clickAt(page, ...DISEGNA_ONDA);
  };
  // Recorded from the animation's start, so that its figure is taken over the
  // same part of the animation as the animating's.
  const recorded = async (page) => {
    await animated(page);
    await page.keyboard.press('F10');
  };
  const drawn = (mode) => async (page) => {
    const size = shown ? `&size=${shown.width}x${shown.height}` : '';
    await page.goto(`${peerUrl}?mode=${mode}${size}`);
    await page.waitForFunction(() => window.sorgenti && window.sorgenti.presents > 0);
  };
  // The recording stopped: its GIF and script, the script replayed headless by
  // the native program, and the two GIFs' sizes.
  const gifs = [];
  const recordingEnds = async (page) => {
    const [gifDownload] = await Promise.all([page.waitForEvent('download'),
                                             page.keyboard.press('F10')]);
    const gif = readFileSync(await gifDownload.path());
    const [scriptDownload] = await Promise.all([
      page.waitForEvent('download'),
      page.getByRole('button', { name: 'Scarica lo script' }).click()]);
    const script = readFileSync(await scriptDownload.path(), 'utf8');
    const folder = mkdtempSync(join(tmpdir(), 'sorgenti-bench-'));
    try {
      writeFileSync(join(folder, 'run.script'), script);
      const run = spawnSync(binary, [], {
        env: { ...process.env, SORGENTI_HOST: 'headless', SORGENTI_SPEED: '',
               SORGENTI_OUTPUT: folder, SORGENTI_SCRIPT: join(folder, 'run.script') },
        stdio: 'ignore', timeout: 120000 });
      if (run.status !== 0) throw new Error(`the recording's script did not replay (${run.status})`);
      const replayed = readFileSync(join(folder, gifDownload.suggestedFilename()));
      gifs.push({ page: gif.length, replayed: replayed.length });
    } finally {
      rmSync(folder, { recursive: true, force: true });
    }
  };
  const runs = [['animating', animated], ['animating while recording', recorded, recordingEnds],
                ['JavaScript drawer, arc', drawn('arc')],
                ['JavaScript drawer, midpoint', drawn('midpoint')]];
  const rounds = new Map(runs.map(([what]) => [what, []]));
  for (let round = 0; round < ROUNDS; ++round) {
    for (const [what, start, end] of runs) {
      const p = await newPage();
      await start(p);
      const w = await watch(p);
      // Looks at 1 s, WARM_SECONDS, 1 + SECONDS and WARM_SECONDS + SECONDS.
      const times = [1, WARM_SECONDS, 1 + SECONDS, WARM_SECONDS + SECONDS].sort((x, y) => x - y);
      const t0 = Date.now(), looks = {};
      for (const s of times) {
        await p.waitForTimeout(Math.max(0, t0 + s * 1000 - Date.now()));
        looks[s] = await w.look();
      }
      rounds.get(what).push({ now: between(looks[WARM_SECONDS], looks[WARM_SECONDS + SECONDS]),
                              before: between(looks[1], looks[1 + SECONDS]) });
      await w.detach();
      if (end) await end(p);
      await p.close();
    }
  }
  const middle = (list, key) => [...list].sort((x, y) => x[key].browser - y[key].browser)[list.length >> 1][key];
  for (const [what] of runs) {
    const list = rounds.get(what);
    const each = list.map((r) => r.now.browser.toFixed(1)).join(', ');
    console.log(`cpu ${what}: ${middle(list, 'now').text} (the median of ${ROUNDS} rounds of ` +
                `${SECONDS} s after ${WARM_SECONDS} s: ${each} %)`);
  }
  // Each round's program against the faster of the drawer's two ways in the
  // same round; beside it, the same taken after one second.
  for (const key of ['now', 'before']) {
    const ratios = rounds.get('animating').map((r, i) => r[key].browser /
      Math.min(rounds.get('JavaScript drawer, arc')[i][key].browser,
               rounds.get('JavaScript drawer, midpoint')[i][key].browser));
    const [m, lo, hi] = spread(ratios);
    console.log(`animating / drawer${key === 'now' ? '' : ' after 1 s'}: ${m.toFixed(3)} ` +
                `${lo.toFixed(3)} ${hi.toFixed(3)}`);
  }

  console.log(`the drawer's canvas shown at ${shown.width} x ${shown.height}, as the page's picture`);
  {
    const ratios = rounds.get('animating while recording').map((r, i) =>
      r.now.browser / rounds.get('animating')[i].now.browser);
    const [m, lo, hi] = spread(ratios);
    console.log(`recording / animating: ${m.toFixed(3)} ${lo.toFixed(3)} ${hi.toFixed(3)}`);
  }
  {
    const [m, lo, hi] = spread(gifs.map((g) => g.page / g.replayed));
    const [bytes] = spread(gifs.map((g) => g.page));
    const [again] = spread(gifs.map((g) => g.replayed));
    console.log(`recording's GIF / the replay's: ${m.toFixed(3)} ${lo.toFixed(3)} ${hi.toFixed(3)}`);
    console.log(`recording of ${WARM_SECONDS + SECONDS} s on the page: ${bytes} bytes, the same ` +
                `run replayed by the program ${again} bytes (medians of ${gifs.length} rounds)`);
  }

  // ---- Under Chromium's CPU throttling ×THROTTLE, a cheap laptop's pace: the
  // first frame by turns with the peer, served and from disk; a whole
  // 500-wave run (the values 0 0 1 2, as bench/run's headless run) watched
  // present by present; the recording's CPU.
  {
    const loads = await firstFrames([['page', url], ['peer', `${peerUrl}first.html`],
                                     ['single', pathToFileURL(single).href],
                                     ['peer from disk', PEER_FILE]], THROTTLE);
    printFirstRatio(`served, throttled ×${THROTTLE}`, loads.page, loads.peer);
    printFirstRatio(`from disk, throttled ×${THROTTLE}`, loads.single, loads['peer from disk']);
  }
  {
    const page = await newPage();
    await throttled(page, THROTTLE);
    await page.goto(url);
    await page.waitForFunction(() => window.sorgenti && window.sorgenti.presents > 0);
    await page.waitForTimeout(1000);
    await typeValues(page, ['0', '0', '1', '2']);
    // Each present: the page's clock and the machine's time. The machine waits
    // for the page's clock before it presents, so their difference grows only
    // by the lateness the machine has taken up since the run's first present.
    await page.evaluate(() => {
      window.presentTimes = [];
      const present = page.present;
      page.present = function (...args) {
        window.presentTimes.push([performance.now(), machine._sorgenti_machine_ms()]);
        return present.apply(this, args);
      };
    });
    await clickAt(page, ...DISEGNA_ONDA);
    // The run ends by itself after its 500th front: no present for 2 s.
    for (let last = -1, still = 0; still < 2 && (await page.evaluate(() => performance.now())) <
         WHOLE_RUN_LIMIT_MS;) {
      await page.waitForTimeout(1000);
      const n = await page.evaluate(() => window.presentTimes.length);
      still = n === last ? still + 1 : 0;
      last = n;
    }
    const times = await page.evaluate(() => window.presentTimes);
    await page.close();
    const lag0 = times[0][0] - times[0][1];
    const behind = times.map(([now, at]) => now - at - lag0);
    const steps = behind.slice(1).map((b, i) => b - behind[i]);
    const wall = (times[times.length - 1][0] - times[0][0]) / 1000;
    const emulated = (times[times.length - 1][1] - times[0][1]) / 1000;
    const [m] = spread(behind);
    console.log(`throttled ×${THROTTLE} whole run: latest present ${Math.max(...behind).toFixed(1)} ` +
                `ms behind the emulated clock (median ${m.toFixed(1)} ms; the largest step ` +
                `${Math.max(0, ...steps).toFixed(1)} ms), ${times.length} presents over ` +
                `${emulated.toFixed(1)} s emulated in ${wall.toFixed(1)} s`);
  }
  {
    const page = await newPage();
    await throttled(page, THROTTLE);
    await animated(page);
    await page.waitForTimeout(1000);
    await page.keyboard.press('F10');
    await measure(page, `animating while recording, throttled ×${THROTTLE}`, 10);
    await Promise.all([page.waitForEvent('download'), page.keyboard.press('F10')]);
    await page.close();
  }
} finally {
  await browser.close();
}
