// Figures of the browser page: the size of what a browser loads (raw and
// gzipped), the time from page load to the first frame on the canvas, and the
// CPU that headless Chromium uses per second of wall time while the program
// waits in its main loop, while it animates and while it animates recorded
// (F10), and while a plain JavaScript drawer (bench/web_peer) animates the same
// scene, by arc and by midpoint; and the size of that 10-second recording's GIF.
//
// Usage: node web_figures.mjs URL SITE_FOLDER PEER_URL
import { execFileSync } from 'node:child_process';
import { readFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';

import { chromium } from '../tests/web/node_modules/playwright-core/index.mjs';

const [url, site, peerUrl] = process.argv.slice(2);
const LOADS = 5;
const SECONDS = 5;

// ---- Sizes.
for (const file of readdirSync(site).sort()) {
  const bytes = readFileSync(join(site, file));
  const gz = gzipSync(bytes, { level: 9 }).length;
  console.log(`size ${file}: ${bytes.length} bytes, ${gz} gzipped`);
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

async function measure(page, what, seconds = SECONDS) {
  const session = await page.context().newCDPSession(page);
  await session.send('Performance.enable');
  const metric = async () => {
    const { metrics } = await session.send('Performance.getMetrics');
    return Object.fromEntries(metrics.map((m) => [m.name, m.value]));
  };
  const presents = () => page.evaluate(() => window.sorgenti.presents);
  const m0 = await metric(), c0 = cpuSeconds(root), p0 = await presents(), t0 = Date.now();
  await page.waitForTimeout(seconds * 1000);
  const m1 = await metric(), c1 = cpuSeconds(root), p1 = await presents();
  const wall = (Date.now() - t0) / 1000;
  const pct = (x) => `${(100 * x / wall).toFixed(1)} %`;
  console.log(`cpu ${what}: browser ${pct(c1 - c0)} of one core, page main thread ` +
              `${pct(m1.TaskDuration - m0.TaskDuration)} (script ` +
              `${pct(m1.ScriptDuration - m0.ScriptDuration)}), ` +
              `${((p1 - p0) / wall).toFixed(1)} presents/s`);
  await session.detach();
}

try {
  // ---- Time to the first frame, from the start of navigation.
  const firsts = [];
  for (let i = 0; i < LOADS; ++i) {
    const page = await browser.newPage();
    await page.goto(url);
    await page.waitForFunction(() => window.sorgenti && window.sorgenti.firstFrameMs !== null);
    firsts.push(await page.evaluate(() => window.sorgenti.firstFrameMs));
    await page.close();
  }
  firsts.sort((a, b) => a - b);
  console.log(`first frame: median ${firsts[LOADS >> 1].toFixed(0)} ms after navigation ` +
              `(${firsts.map((t) => t.toFixed(0)).join(', ')} ms in ${LOADS} loads)`);

  // ---- CPU, idle then animating.
  const page = await browser.newPage();
  await page.goto(url);
  await page.waitForFunction(() => window.sorgenti && window.sorgenti.presents > 0);
  await page.waitForTimeout(1000);
  await measure(page, 'idle in the main loop');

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
    const peer = await browser.newPage();
    await peer.goto(`${peerUrl}?mode=${mode}`);
    await peer.waitForFunction(() => window.sorgenti && window.sorgenti.presents > 0);
    await peer.waitForTimeout(1000);
    await measure(peer, `JavaScript drawer, ${mode}`);
    await peer.close();
  }
} finally {
  await browser.close();
}
