// Figures of the browser page: the size of what a browser loads (raw and
// gzipped), the time from page load to the first frame on the canvas (and when
// the program's screen opened and its first present came), and the CPU that
// headless Chromium uses per second of wall time while the program waits in
// its main loop, while it animates and while it animates recorded (F10), and
// while a plain JavaScript drawer (bench/web_peer) animates the same scene, by
// arc and by midpoint; and the size of that 10-second recording's GIF. Beside
// the waiting: the browser with an empty page, and with the drawer's page at
// rest (what headless Chromium spends of its own). Each CPU line says how many
// timers the page set a second: the program's sleeps and wake-ups.
//
// Usage: node web_figures.mjs URL SITE_FOLDER PEER_URL SINGLE_FILE
import { execFileSync } from 'node:child_process';
import { readFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';

import { chromium } from '../tests/web/node_modules/playwright-core/index.mjs';

const [url, site, peerUrl, single] = process.argv.slice(2);
const LOADS = 5;
const SECONDS = 5;
// Waiting costs little: a longer span, since the scheduler counts in 10 ms ticks.
const IDLE_SECONDS = 10;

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
function cpuSeconds(root) {
  let ticks = 0;
  for (const pid of processTree(root)) {
    if (pid === root) continue;
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      ticks += Number(fields[11]) + Number(fields[12]);  // utime, stime
    } catch { /* gone meanwhile */ }
  }
  return ticks / TICKS;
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

async function measure(page, what, seconds = SECONDS, prefix = 'cpu') {
  const session = await page.context().newCDPSession(page);
  await session.send('Performance.enable');
  const metric = async () => {
    const { metrics } = await session.send('Performance.getMetrics');
    return Object.fromEntries(metrics.map((m) => [m.name, m.value]));
  };
  const counts = () => page.evaluate(() => [window.sorgenti ? window.sorgenti.presents : 0,
                                              window.sorgenti ? window.sorgenti.frames || 0 : 0,
                                              window.timersSet]);
  const m0 = await metric(), c0 = cpuSeconds(root), n0 = await counts(), t0 = Date.now();
  await page.waitForTimeout(seconds * 1000);
  const m1 = await metric(), c1 = cpuSeconds(root), n1 = await counts();
  const wall = (Date.now() - t0) / 1000;
  const pct = (x) => `${(100 * x / wall).toFixed(1)} %`;
  const rate = (i) => ((n1[i] - n0[i]) / wall).toFixed(1);
  console.log(`${prefix} ${what}: browser ${pct(c1 - c0)} of one core, page main thread ` +
              `${pct(m1.TaskDuration - m0.TaskDuration)} (script ` +
              `${pct(m1.ScriptDuration - m0.ScriptDuration)}), ` +
              `${rate(0)} presents/s (${rate(1)} of the machine's), ${rate(2)} timers/s`);
  await session.detach();
}

try {
  // ---- Time to the first frame, from the start of navigation.
  const loads = [];
  for (let i = 0; i < LOADS; ++i) {
    const page = await browser.newPage();
    await page.goto(url);
    await page.waitForFunction(() => window.sorgenti && window.sorgenti.firstFrameMs !== null);
    loads.push(await page.evaluate(() => {
      const s = window.sorgenti;
      return { first: s.firstFrameMs, open: s.openMs, present: s.firstPresentMs };
    }));
    await page.close();
  }
  const median = (key) => loads.map((l) => l[key]).sort((a, b) => a - b)[LOADS >> 1];
  const firsts = loads.map((l) => l.first).sort((a, b) => a - b);
  console.log(`first frame: median ${firsts[LOADS >> 1].toFixed(0)} ms after navigation ` +
              `(${firsts.map((t) => t.toFixed(0)).join(', ')} ms in ${LOADS} loads)`);
  const spans = loads.map((l) => l.present - l.open).sort((a, b) => a - b);
  console.log(`first frame's course: the program's screen opens at ${median('open').toFixed(0)} ` +
              `ms, its first present at ${median('present').toFixed(0)} ms (the start-up at ` +
              `the emulated PC's pace, ${spans[LOADS >> 1].toFixed(0)} ms), on the canvas at ` +
              `${firsts[LOADS >> 1].toFixed(0)} ms (medians)`);

  // ---- What headless Chromium spends of its own while a page waits.
  for (const [what, address] of [['an empty page', 'about:blank'],
                                 ['the JavaScript drawer\'s page at rest', `${peerUrl}?mode=still`]]) {
    const rest = await newPage();
    await rest.goto(address);
    await rest.waitForTimeout(1000);
    await measure(rest, what, IDLE_SECONDS, 'baseline, waiting:');
    await rest.close();
  }

  // ---- CPU, idle then animating.
  const page = await newPage();
  await page.goto(url);
  await page.waitForFunction(() => window.sorgenti && window.sorgenti.presents > 0);
  await page.waitForTimeout(1000);
  await measure(page, 'idle in the main loop', IDLE_SECONDS);

  const box = await page.locator('#video').boundingBox();
  const click = async (x, y) => {
    await page.mouse.move(box.x + (x + 0.5) * box.width / 640,
                          box.y + (y + 0.5) * box.height / 480);
    await page.mouse.down();
    await page.waitForTimeout(50);
    await page.mouse.up();
  };
  await click(60, 50);  // NUOVA ONDA
  for (const value of ['2', '0', '0.5', '3']) {
    await page.keyboard.type(value);
    await page.keyboard.press('Enter');
  }
  await page.waitForTimeout(500);
  await click(70, 90);  // DISEGNA ONDA
  await page.waitForTimeout(1000);
  await measure(page, 'animating');

  await page.keyboard.press('F10');
  await measure(page, 'animating while recording', 10);
  const [download] = await Promise.all([page.waitForEvent('download'),
                                        page.keyboard.press('F10')]);
  const gif = readFileSync(await download.path());
  console.log(`recording of 10 s on the page: ${gif.length} bytes, ` +
              `${gzipSync(gif, { level: 9 }).length} gzipped`);
  await page.close();

  // ---- The plain JavaScript drawer of the same scene, measured alike.
  for (const mode of ['arc', 'midpoint']) {
    const peer = await newPage();
    await peer.goto(`${peerUrl}?mode=${mode}`);
    await peer.waitForFunction(() => window.sorgenti && window.sorgenti.presents > 0);
    await peer.waitForTimeout(1000);
    await measure(peer, `JavaScript drawer, ${mode}`);
    await peer.close();
  }
} finally {
  await browser.close();
}
