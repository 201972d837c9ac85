// A whole lesson in the browser, compared with the headless host: the same
// inputs are played once as an input script on the native program (which writes
// its screens as PNG files) and once by hand in headless Chromium on the page;
// at every step the canvas must show exactly the pixels the headless host shows.
// While the program waits for input the page must present nothing. A file://
// URL (the single-file page) is loaded with every network request blocked,
// and any request it attempts fails the test.
//
// Usage: node lesson.mjs URL NATIVE_BINARY [OUTPUT_FOLDER]
import { spawnSync } from 'node:child_process';
import { mkdtempSync, mkdirSync, readdirSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { DISEGNA_ONDA, NUOVA_ONDA } from './buttons.mjs';
import { readPng } from './png.mjs';
import { blockNetwork, checker, launchChromium, openProgram } from './pages.mjs';

const [url, binary, outArg] = process.argv.slice(2);
if (!url || !binary) {
  console.error('usage: node lesson.mjs URL NATIVE_BINARY [OUTPUT_FOLDER]');
  process.exit(2);
}
const out = outArg || mkdtempSync(join(tmpdir(), 'sorgenti-web-'));
mkdirSync(out, { recursive: true });

const WIDTH = 640;
const HEIGHT = 480;
const VIEWPORT = { left: 24, top: 124, right: 616, bottom: 456 };  // the animation's
const FRAMES = 400;  // animation frames the headless run keeps, more than the browser shows

// The lesson. click: the left button pressed and released at a screen pixel;
// type: keys, \n Enter, \b Backspace; shot: the screen must now be the
// headless one; animate: the animation runs for that long, then the right
// button is held. The values make an accelerating source, and the first one is
// followed by an "à" that the reading echoes and drops.
const lesson = [
  { shot: 'start', pointer: true },
  { click: NUOVA_ONDA },
  { shot: 'entry', pointer: false },
  { type: '1.3à' },
  { shot: 'typed' },  // the echo, in code page 437 glyphs
  { type: '\n' },
  { type: '0.7\n' },
  { type: '0.5\n' },
  { type: '2.95\b\n' },
  { shot: 'values', pointer: true, idle: true },
  { click: DISEGNA_ONDA },
  { animate: 2500 },
  { shot: 'stopped', viewport: 'frames', pointer: true },
  { click: [10, 10] },  // the exit box
  { shot: 'dialog', viewport: 'stopped' },
  { click: [112, 80] },  // " No"
  { shot: 'declined', viewport: 'stopped', idle: true },
];

// ---- The headless side: the lesson as an input script.
function scriptOf(steps) {
  const lines = ['wait 500'];
  for (const step of steps) {
    if (step.click) {
      lines.push(`move ${step.click[0]} ${step.click[1]}`, 'press left', 'wait 50',
                 'release left', 'wait 500');
    } else if (step.type) {
      const escaped = step.type.replace(/\\/g, '\\\\').replace(/\n/g, '\\n').replace(/\x08/g, '\\b');
      lines.push(`type ${escaped}`, 'wait 300');
    } else if (step.shot) {
      lines.push(`shot ${step.shot}.png`);
    } else if (step.animate) {
      for (let i = 0; i < FRAMES; ++i) {
        lines.push('frames 1', `shot frame-${String(i).padStart(4, '0')}.png`);
      }
      lines.push('press right', 'wait 200', 'release right', 'wait 1000');
    }
  }
  lines.push('end');
  return lines.join('\n') + '\n';
}

const headless = join(out, 'headless');
mkdirSync(headless, { recursive: true });
writeFileSync(join(headless, 'lesson.script'), scriptOf(lesson));
const run = spawnSync(binary, [], {
  env: { ...process.env, SORGENTI_SCRIPT: join(headless, 'lesson.script') },
  stdio: ['ignore', 'inherit', 'inherit'],
  timeout: 120000,
});
if (run.status !== 0) {
  console.error(`the headless run ended with status ${run.status} ${run.error || ''}`);
  process.exit(1);
}
const expected = (name) => readPng(join(headless, `${name}.png`)).rgb;

// ---- Comparisons of RGB screens, whole or outside and inside the viewport.
const inViewport = (x, y) =>
  x >= VIEWPORT.left && x <= VIEWPORT.right && y >= VIEWPORT.top && y <= VIEWPORT.bottom;

function differences(actual, wanted, where = () => true) {
  let count = 0, first = null;
  for (let y = 0; y < HEIGHT; ++y) {
    for (let x = 0; x < WIDTH; ++x) {
      if (!where(x, y)) continue;
      const i = (y * WIDTH + x) * 3;
      if (actual[i] !== wanted[i] || actual[i + 1] !== wanted[i + 1] ||
          actual[i + 2] !== wanted[i + 2]) {
        if (!first) first = [x, y];
        ++count;
      }
    }
  }
  return { count, first };
}

function viewportKey(rgb) {
  const rows = [];
  for (let y = VIEWPORT.top; y <= VIEWPORT.bottom; ++y) {
    const at = (y * WIDTH + VIEWPORT.left) * 3;
    rows.push(Buffer.from(rgb.subarray(at, at + (VIEWPORT.right - VIEWPORT.left + 1) * 3)));
  }
  return Buffer.concat(rows).toString('base64');
}

function savePpm(name, rgb) {
  const header = Buffer.from(`P6\n${WIDTH} ${HEIGHT}\n255\n`, 'latin1');
  const path = join(out, `${name}.ppm`);
  writeFileSync(path, Buffer.concat([header, Buffer.from(rgb)]));
  return path;
}

// ---- The browser side.
const browser = await launchChromium();
const { check, failed } = checker();

try {
  // Large enough for the screen at more than three quarters of the window's
  // height, beside the controls and between whole scales, so the mapping of
  // the pointer through the page's scaling is part of the test.
  const context = await browser.newContext({ viewport: { width: 1500, height: 1150 } });
  const requested = url.startsWith('file:') ? await blockNetwork(context) : [];
  const page = await openProgram(context, url);
  const firstFrame = await page.evaluate(() => window.sorgenti.firstFrameMs);
  console.log(`     first frame ${firstFrame.toFixed(0)} ms after the page started loading`);

  const canvas = page.locator('#video');
  const box = await canvas.boundingBox();
  const scale = box.width / WIDTH;
  check(box.height >= 0.75 * 1150 && !Number.isInteger(scale) &&
        Math.abs(box.height - box.width * 3 / 4) <= 1,
        `the screen is shown at 4:3, over three quarters of the height, between whole scales (${scale})`);
  const at = (x, y) => [box.x + (x + 0.5) * scale, box.y + (y + 0.5) * scale];

  const screen = async () => Buffer.from(await page.evaluate(() => {
    const c = document.getElementById('video');
    const rgba = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let text = '';
    for (let i = 0; i < rgba.length; i += 4) {
      text += String.fromCharCode(rgba[i], rgba[i + 1], rgba[i + 2]);
    }
    return btoa(text);
  }), 'base64');
  async function click(x, y) {
    await page.mouse.move(...at(x, y));
    await page.mouse.down();
    await page.waitForTimeout(50);
    await page.mouse.up();
  }
  const presents = () => page.evaluate(() => window.sorgenti.presents);
  const cursor = () => page.evaluate(() => document.getElementById('video').style.cursor);

  // Waits until the canvas matches, as far as where says; the last canvas read.
  async function settle(wanted, where) {
    const until = Date.now() + 15000;
    for (;;) {
      const actual = await screen();
      const d = differences(actual, wanted, where);
      if (d.count === 0 || Date.now() > until) return { actual, d };
      await page.waitForTimeout(100);
    }
  }

  let frames = null;  // viewport of every headless animation frame
  const seen = {};    // the browser's screens by step name
  for (const step of lesson) {
    if (step.click) {
      await click(...step.click);
    } else if (step.type) {
      for (const ch of step.type) {
        if (ch === '\n') await page.keyboard.press('Enter');
        else if (ch === '\b') await page.keyboard.press('Backspace');
        else if (ch < '\x80') await page.keyboard.type(ch);
        // What a keyboard with the key sends; the test keyboard has none.
        else await canvas.evaluate((c, key) => c.dispatchEvent(new KeyboardEvent('keydown', { key })), ch);
      }
    } else if (step.animate) {
      await page.waitForTimeout(step.animate);
      await page.mouse.down({ button: 'right' });
      await page.waitForTimeout(200);
      await page.mouse.up({ button: 'right' });
    } else if (step.shot) {
      const wanted = expected(step.shot);
      const outside = step.viewport ? (x, y) => !inViewport(x, y) : () => true;
      const { actual, d } = await settle(wanted, outside);
      seen[step.shot] = actual;
      const what = step.viewport ? ' outside the animation' : '';
      check(d.count === 0, `${step.shot}: the canvas shows the headless screen${what}` +
            (d.count ? ` (${d.count} pixels differ, first at ${d.first}; ` +
                       `${savePpm(step.shot, actual)})` : ''));
      if (step.viewport === 'frames') {
        if (!frames) {
          frames = new Set(readdirSync(headless).filter((f) => f.startsWith('frame-'))
            .map((f) => viewportKey(readPng(join(headless, f)).rgb)));
        }
        check(frames.has(viewportKey(actual)),
              `${step.shot}: the animation stopped on a frame the headless host drew`);
        let fronts = 0;  // lit pixels in the viewport: the frame is not an empty one
        for (let y = VIEWPORT.top; y <= VIEWPORT.bottom; ++y) {
          for (let x = VIEWPORT.left; x <= VIEWPORT.right; ++x) {
            const i = (y * WIDTH + x) * 3;
            if (actual[i] || actual[i + 1] || actual[i + 2]) ++fronts;
          }
        }
        check(fronts > 200, `${step.shot}: the last frame shows the fronts (${fronts} pixels)`);
        savePpm(step.shot, actual);
      } else if (step.viewport) {
        const d2 = differences(actual, seen[step.viewport], inViewport);
        check(d2.count === 0, `${step.shot}: the animation's last frame is still there`);
      }
      if (step.pointer !== undefined) {
        const c = await cursor();
        check((c !== 'none') === step.pointer,
              `${step.shot}: the system pointer is ${step.pointer ? 'shown' : 'hidden'} (${c})`);
      }
      if (step.idle) {
        await page.waitForTimeout(300);
        const before = await presents();
        await page.waitForTimeout(1500);
        const after = await presents();
        check(after === before, `${step.shot}: nothing presented while idle (${after - before})`);
      }
    }
  }
  // ---- The host keys, on the same page.
  const titled = (text) => page.waitForFunction((t) => document.title === t, text,
                                                { timeout: 5000 }).then(() => true, () => false);
  await page.keyboard.press('F8');
  check(await titled('SORGENTI E FRONTI — velocità ×2'), 'F8 doubles the speed');
  await page.keyboard.press('F7');
  check(await titled('SORGENTI E FRONTI — velocità ×1'), 'F7 halves it');

  const fullScreen = () => page.evaluate(() => document.fullscreenElement !== null);
  await page.keyboard.press('F11');
  await page.waitForTimeout(300);
  const entered = await fullScreen();
  await page.keyboard.press('F11');
  await page.waitForTimeout(300);
  check(entered && !(await fullScreen()), 'F11 enters full screen and leaves it');

  const [download] = await Promise.all([page.waitForEvent('download'),
                                        page.keyboard.press('F12')]);
  const name = download.suggestedFilename();
  await download.saveAs(join(out, name));
  check(/^sorgenti-e-fronti-\d{8}-\d{6}\.png$/.test(name), `F12 saves a dated PNG (${name})`);
  check(differences(readPng(join(out, name)).rgb, await screen()).count === 0,
        'the saved PNG holds the screen as shown');

  await click(...DISEGNA_ONDA);  // again
  await page.waitForTimeout(1500);
  await page.keyboard.press('F9');
  await page.waitForFunction(() => document.getElementById('stato').textContent !== '');
  await page.waitForTimeout(300);
  const frozen = await screen(), frozenPresents = await presents();
  await page.waitForTimeout(1000);
  check(differences(await screen(), frozen).count === 0 && await presents() === frozenPresents,
        'F9 freezes the animation');
  await page.keyboard.press('F9');
  await page.waitForTimeout(700);
  check(differences(await screen(), frozen).count > 0, 'F9 again lets it run on');
  await page.mouse.down({ button: 'right' });
  await page.waitForTimeout(200);
  await page.mouse.up({ button: 'right' });

  check(await page.evaluate(() => window.sorgenti.exitStatus) === null,
        'the program is still running after the declined exit');

  // ---- A confirmed exit ends the program on the page.
  await page.waitForTimeout(500);
  await click(10, 10);
  await page.waitForTimeout(500);
  await page.keyboard.type('s');
  const ended = await page.waitForFunction(() => window.sorgenti.exitStatus !== null, null,
                                           { timeout: 5000 }).then(() => true, () => false);
  check(ended && await page.evaluate(() => window.sorgenti.exitStatus) === 0,
        'key s in the exit dialog ends the program with status 0');
  await page.waitForTimeout(300);  // the last present reaches the canvas at the next frame
  const last = await screen();
  check(last.every((v) => v === 0), 'the screen is black after the exit' +
        (last.every((v) => v === 0) ? '' : ` (${savePpm('exit', last)})`));
  if (url.startsWith('file:')) {
    check(requested.length === 0, `no request left the file (${requested.join(' ') || 'none'})`);
  }
} finally {
  await browser.close();
}
console.log(failed() === 0 ? 'lesson passed' : `${failed()} checks failed (files in ${out})`);
process.exit(failed() === 0 ? 0 : 1);
