// The page in the classroom, in headless Chromium: full screen at four screen
// sizes, narrow viewports, lessons and values by address (in the single file,
// offline), the buttons under the screen, and touch: taps, a long press that
// stops a run, an entry typed through the device's keyboard field. Screens are
// compared with the headless host where the two must agree.
//
// Usage: node classroom.mjs SERVED_URL SINGLE_FILE_URL NATIVE_BINARY [OUTPUT_FOLDER]
import { spawnSync } from 'node:child_process';
import { mkdtempSync, mkdirSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { DISEGNA_ONDA, NUOVA_ONDA } from './buttons.mjs';
import { readPng } from './png.mjs';
import { blockNetwork, checker, launchChromium, openProgram } from './pages.mjs';

const [served, single, binary, outArg] = process.argv.slice(2);
if (!served || !single || !binary) {
  console.error('usage: node classroom.mjs SERVED_URL SINGLE_FILE_URL NATIVE_BINARY [OUTPUT_FOLDER]');
  process.exit(2);
}
const out = outArg || mkdtempSync(join(tmpdir(), 'sorgenti-classroom-'));
mkdirSync(out, { recursive: true });

const WIDTH = 640;
const HEIGHT = 480;
const VIEWPORT = { left: 24, top: 124, right: 616, bottom: 456 };  // the animation's
// The entry of lesson.mjs: an "à" the reading echoes and drops, a Backspace.
const ENTRY = ['1.3à', '0.7', '0.5', '2.95\b'];

// ---- The headless screens to compare with.
function headlessShots(name, lines) {
  const folder = join(out, name);
  mkdirSync(folder, { recursive: true });
  writeFileSync(join(folder, 'run.script'), lines.join('\n') + '\nend\n');
  const run = spawnSync(binary, [], {
    env: { ...process.env, SORGENTI_SCRIPT: join(folder, 'run.script'), SORGENTI_HOST: '' },
    stdio: ['ignore', 'inherit', 'inherit'], timeout: 60000,
  });
  if (run.status !== 0) {
    console.error(`the headless run ${name} ended with status ${run.status}`);
    process.exit(1);
  }
  return (shot) => readPng(join(folder, `${shot}.png`)).rgb;
}
const escape = (t) => t.replace(/\\/g, '\\\\').replace(/\n/g, '\\n').replace(/\x08/g, '\\b');
const reference = headlessShots('headless', [
  'wait 500', 'shot start.png',
  `move ${NUOVA_ONDA.join(' ')}`, 'press left', 'wait 50', 'release left', 'wait 500',
  ...ENTRY.map((v) => `type ${escape(v + '\n')}`), 'wait 500', 'shot values.png',
]);

// The values of the accelerating lesson, typed with a point.
const pointed = headlessShots('point', [
  'wait 500', `move ${NUOVA_ONDA.join(' ')}`, 'press left', 'wait 50', 'release left', 'wait 500',
  'type 0\\n0.4\\n1\\n2\\n', 'wait 500', 'shot point.png',
]);

function differences(actual, wanted, where = () => true) {
  let count = 0;
  for (let y = 0; y < HEIGHT; ++y) {
    for (let x = 0; x < WIDTH; ++x) {
      if (!where(x, y)) continue;
      const i = (y * WIDTH + x) * 3;
      if (actual[i] !== wanted[i] || actual[i + 1] !== wanted[i + 1] ||
          actual[i + 2] !== wanted[i + 2]) ++count;
    }
  }
  return count;
}
const inViewport = (x, y) =>
  x >= VIEWPORT.left && x <= VIEWPORT.right && y >= VIEWPORT.top && y <= VIEWPORT.bottom;
function lit(rgb) {
  let n = 0;
  for (let y = VIEWPORT.top; y <= VIEWPORT.bottom; ++y) {
    for (let x = VIEWPORT.left; x <= VIEWPORT.right; ++x) {
      const i = (y * WIDTH + x) * 3;
      if (rgb[i] || rgb[i + 1] || rgb[i + 2]) ++n;
    }
  }
  return n;
}

// ---- The browser.
const browser = await launchChromium();
const { check, failed } = checker();

// A page of its own: the file URL with every network request blocked.
async function open(url, options = {}) {
  const context = await browser.newContext({
    viewport: options.viewport || { width: 1500, height: 1150 },
    hasTouch: !!options.touch,
    acceptDownloads: true,
  });
  const leaked = url.startsWith('file:') ? await blockNetwork(context) : [];
  // A lesson opened on the page before: the page finds it where it left it.
  if (options.lesson) {
    await context.addInitScript((lesson) => {
      sessionStorage.setItem('sorgenti-lezione', JSON.stringify(lesson));
    }, options.lesson);
  }
  const page = await openProgram(context, url);
  await page.waitForTimeout(options.settle ?? 300);
  const canvas = page.locator('#video');
  const t = {
    page, context, leaked,
    async box() { return canvas.boundingBox(); },
    // The page point at the centre of screen pixel (x, y), as shown now.
    async at(x, y) {
      const b = await canvas.boundingBox();
      return [b.x + (x + 0.5) * b.width / WIDTH, b.y + (y + 0.5) * b.height / HEIGHT];
    },
    async click(x, y) {
      await page.mouse.move(...await t.at(x, y));
      await page.mouse.down();
      await page.waitForTimeout(50);
      await page.mouse.up();
    },
    async screen() {
      return Buffer.from(await page.evaluate(() => {
        const c = document.getElementById('video');
        const rgba = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
        let text = '';
        for (let i = 0; i < rgba.length; i += 4) {
          text += String.fromCharCode(rgba[i], rgba[i + 1], rgba[i + 2]);
        }
        return btoa(text);
      }), 'base64');
    },
    // Waits until the canvas matches wanted (where says), at most 10 s.
    async settle(wanted, where) {
      const until = Date.now() + 10000;
      for (;;) {
        const count = differences(await t.screen(), wanted, where);
        if (count === 0 || Date.now() > until) return count;
        await page.waitForTimeout(100);
      }
    },
    cursor: () => page.evaluate(() => document.getElementById('video').style.cursor),
    async entering() {
      // The entry hides the pointer.
      return page.waitForFunction(() => document.getElementById('video').style.cursor === 'none',
                                  null, { timeout: 5000 }).then(() => true, () => false);
    },
    presents: () => page.evaluate(() => window.sorgenti.presents),
    calls: (name) => page.evaluate((n) => window.sorgenti.calls[n] || 0, name),
    focused: () => page.evaluate(() => document.activeElement && document.activeElement.id),
    // The viewport stands still for a second: no animation runs.
    async still() {
      const a = await t.screen();
      await page.waitForTimeout(1000);
      return differences(await t.screen(), a, inViewport) === 0;
    },
    async close() { await context.close(); },
  };
  return t;
}

try {
  // ---- Full screen at four screen sizes, in the page.
  for (const [w, h] of [[1024, 768], [1280, 800], [1366, 768], [1920, 1080]]) {
    const t = await open(served, { viewport: { width: w, height: h } });
    await t.page.keyboard.press('F11');
    await t.page.waitForFunction(() => document.fullscreenElement !== null);
    await t.page.waitForTimeout(300);
    const b = await t.box();
    const ratio = b.height / h;
    console.log(`     page ${w} x ${h}: picture ${b.width} x ${b.height}, ` +
                `height ${(100 * ratio).toFixed(1)} % of the screen`);
    check(ratio >= 0.95 && Math.abs(b.width / b.height - 4 / 3) < 0.01,
          `${w} x ${h}: full screen fills 95 % of the height at 4:3`);
    check(Math.abs(b.x - (w - b.width) / 2) <= 1 && Math.abs(b.y - (h - b.height) / 2) <= 1,
          `${w} x ${h}: the picture is centred`);
    await t.click(...NUOVA_ONDA);
    check(await t.entering(), `${w} x ${h}: a click on NUOVA ONDA lands on it in full screen`);
    await t.close();
  }
  {
    const t = await open(`${served}?scala=intera`, { viewport: { width: 1024, height: 768 } });
    await t.page.keyboard.press('F11');
    await t.page.waitForFunction(() => document.fullscreenElement !== null);
    await t.page.waitForTimeout(300);
    const b = await t.box();
    check(b.width === 640 && b.height === 480, `?scala=intera keeps scale 1 at 1024 x 768 ` +
          `(${b.width} x ${b.height})`);
    await t.close();
  }

  // ---- Narrow viewports: scaled down, nothing cut off, clicks where shown.
  for (const [w, h] of [[390, 844], [768, 1024]]) {
    const t = await open(served, { viewport: { width: w, height: h } });
    const b = await t.box();
    const right = await t.page.evaluate(() => document.documentElement.scrollWidth);
    check(b.x >= 0 && b.x + b.width <= w && right <= w,
          `${w} wide: the screen fits (${b.x.toFixed(0)} to ${(b.x + b.width).toFixed(0)})`);
    check(Math.abs(b.width / b.height - 4 / 3) < 0.01, `${w} wide: the screen keeps 4:3`);
    await t.click(...NUOVA_ONDA);
    check(await t.entering(), `${w} wide: a click on NUOVA ONDA lands on it`);
    await t.close();
  }

  // ---- Lessons and values by address, in the single file, offline.
  {
    const t = await open(`${single}?lezione=at_rest`);
    const start = await t.screen();
    // While the lesson plays (page/link.js: once it has run out, its values).
    const link = await t.page.inputValue('#indirizzo');
    check(link.endsWith('?lezione=sorgente_ferma'),
          `the page shows its link, by the lesson's Italian name (${link})`);
    await t.page.waitForTimeout(2500);
    const running = await t.screen();
    check(lit(running) > 200 && differences(running, start) > 0,
          '?lezione=at_rest plays the lesson by itself');
    const listed = await t.page.$$eval('#lezioni ul a',
                                       (as) => as.map((a) => a.getAttribute('href')));
    check(listed.join(' ') === '?lezione=sorgente_ferma ?lezione=piu_lenta_dell_onda ' +
          '?lezione=piu_veloce_dell_onda ?lezione=in_accelerazione ?lezione=due_osservatori',
          `the list links the lessons by their Italian names (${listed.join(' ')})`);
    await t.page.waitForTimeout(3000);  // the lesson has run out, and holds at its pause
    check(await t.page.evaluate(() => window.sorgenti.exitStatus) === null &&
          (await t.page.textContent('#stato')).includes('(pausa)'),
          'after the lesson the program runs on, paused where the lesson ends');
    await t.page.click('#pausa');
    await t.click(...NUOVA_ONDA);
    check(await t.entering(), 'and the user has it');
    check(t.leaked.length === 0, `no request left the single file (${t.leaked.join(' ')})`);
    await t.close();
  }
  {
    // The guide inside the single file: no build paths, and its lesson links
    // open the lesson in the same page.
    const t = await open(single);
    const guide = await t.page.textContent('#guida');
    check(guide.length > 1000, 'the single file holds the guide');
    check(!/build\/|build-web|docs\/lessons|\.\/run/.test(guide),
          'the guide in the page names no build path');
    await t.page.click('#guida a[href="?lezione=piu_veloce_dell_onda"]');
    await t.page.waitForFunction(() => /\?lezione=piu_veloce_dell_onda$/.test(location.href));
    await t.page.waitForFunction(() => window.sorgenti && window.sorgenti.presents > 0);
    await t.page.waitForTimeout(2500);
    check(lit(await t.screen()) > 200, 'a lesson link in the guide opens the lesson');
    await t.close();
  }
  {
    // A press while the lesson's animation runs: the lesson would stop it with
    // the right button after 2.5 s, but it has handed over and goes no further.
    const t = await open(`${single}?lezione=faster_than_wave`);
    await t.page.waitForTimeout(1500);
    await t.click(400, 300);
    await t.page.waitForTimeout(3500);
    check(!(await t.still()), 'a press during a lesson takes over: the lesson goes no further');
    await t.close();
  }
  {
    const t = await open(`${single}?valori=3;0;1;2`);
    await t.page.waitForTimeout(2500);
    check(lit(await t.screen()) > 200 && !(await t.still()), '?valori=3;0;1;2 runs an animation');
    await t.close();
  }
  {
    // A lesson's frames N waits for N of the machine's presents, as in the
    // window and headless: each speed change comes that many frames after the
    // one before.
    const text = ['wait 300', `move ${NUOVA_ONDA.join(' ')}`, 'press left', 'wait 50',
                  'release left', 'type 0\\n0\\n1\\n2\\n', 'wait 300',
                  `move ${DISEGNA_ONDA.join(' ')}`, 'press left', 'wait 50', 'release left',
                  'frames 10', 'speed 2', 'frames 40', 'speed 4', ''].join('\n');
    const t = await open(served, { lesson: { name: 'frames.script', text } });
    // The frames counted when the machine shows each speed, taken in the call
    // itself: a look from outside may come a present late.
    await t.page.evaluate(() => {
      const shown = page.speed;
      window.framesAtSpeed = {};
      page.speed = (s) => {
        window.framesAtSpeed[s] = window.sorgenti.frames;
        shown(s);
      };
    });
    const framesAt = async (speed) => (await t.page.waitForFunction(
      (s) => window.framesAtSpeed[s], speed, { timeout: 10000 })).jsonValue();
    const first = await framesAt(2);
    const counted = await framesAt(4) - first;
    check(counted >= 40 && counted <= 43, `frames 40 on the page waits 40 frames (${counted})`);
    await t.close();
  }
  // Nothing the address holds stops the program: what cannot be used, and any
  // key the page does not know, is named, and the program starts as usual.
  const refused = [
    ['?valori=1;2', /«1;2» non sono quattro valori/], ['?valori=1;2;x;4', /«1;2;x;4»/],
    ['?lezione=nessuna', /«nessuna».*sorgente_ferma/], ['?speed=abc', /«speed=abc»/],
    ['?speed=-1', /«speed=-1»/], ['?speed=1e3', /«speed=1e3»/],
    ['?speed=0.0000001', /«speed=0.0000001»/],
    ['?lesson=at_rest', /«lesson=at_rest»/], ['?scala=metà', /«scala=metà»/],
    ['?speed=abc&lesson=at_rest&valori=x', /«lesson=at_rest».*«speed=abc».*«x»/],
  ];
  for (const [base, where] of [[single, 'the single file'], [served, 'the served page']]) {
    for (const [query, named] of refused) {
      const t = await open(`${base}${query}`);
      const said = await t.page.textContent('#stato');
      check(named.test(said) && /Il programma parte come al solito\.$/.test(said),
            `${where} ${query}: the page names it (${said})`);
      check(await t.settle(reference('start')) === 0 &&
            await t.page.evaluate(() => window.sorgenti.exitStatus) === null,
            `${where} ${query}: the program starts as usual`);
      await t.close();
    }
  }
  for (const [base, where] of [[single, 'the single file'], [served, 'the served page']]) {
    // Blanks after the semicolons; a lesson by its Italian name, in any case.
    for (const query of ['?valori=3; 0; 1; 2', '?lezione=PIU_VELOCE_DELL_ONDA',
                         '?lezione=piu_veloce_dell_onda&speed=%201%20']) {
      const t = await open(`${base}${query}`);
      await t.page.waitForTimeout(2500);
      const said = await t.page.textContent('#stato');
      check(lit(await t.screen()) > 200 && !(await t.still()) && !/non /.test(said),
            `${where} ${query} runs an animation (${said})`);
      await t.close();
    }
    const t = await open(`${base}?lezione=at_rest&valori=1;0;1;2`);
    const said = await t.page.textContent('#stato');
    check(/si gioca la lezione/.test(said) && !/come al solito/.test(said),
          `${where}: a lesson given with values says one thing (${said})`);
    await t.close();
  }

  // ---- A decimal comma typed while the program reads a value is a point.
  {
    const t = await open(served);
    await t.click(...NUOVA_ONDA);
    check(await t.entering(), 'NUOVA ONDA asks for the values');
    for (const value of ['0', '0,4', '1', '2']) {
      await t.page.keyboard.type(value);
      await t.page.keyboard.press('Enter');
    }
    check(await t.settle(pointed('point')) === 0,
          'typing 0,4 gives the screen of 0.4: "Accelerazione = 0.4"');
    await t.close();
  }

  // ---- The buttons: what their keys do, and the keys stay with the screen.
  {
    const t = await open(`${served}?valori=3;0;1;2`);
    const button = (name) => t.page.locator(`#comandi button:has-text("${name}")`);
    await t.page.waitForTimeout(1500);
    await button('Pausa').click();
    await t.page.waitForTimeout(300);
    check(await t.page.textContent('#stato') !== '' && await t.still(), 'Pausa pauses');
    check(await t.focused() === 'video', 'the keys stay with the screen after a button');
    await button('Riprendi').click();
    await t.page.waitForTimeout(300);
    check(!(await t.still()), 'Riprendi lets it run on');
    await button('Più veloce').click();
    check(await t.page.waitForFunction(() => document.title.endsWith('×2'), null,
                                       { timeout: 3000 }).then(() => true, () => false) &&
          (await t.page.textContent('#velocita span')) === '×2', 'Più veloce doubles the speed');
    await button('Più lenta').click();
    await t.page.waitForTimeout(200);
    check((await t.page.textContent('#velocita span')) === '×1', 'Più lenta halves it');
    const [download] = await Promise.all([t.page.waitForEvent('download'),
                                          button('Fotografia').click()]);
    check(/^sorgenti-e-fronti-\d{8}-\d{6}\.png$/.test(download.suggestedFilename()),
          'Fotografia saves a dated PNG');
    const stop = await button('Ferma').boundingBox();
    await t.page.mouse.move(stop.x + stop.width / 2, stop.y + stop.height / 2);
    await t.page.mouse.down();
    await t.page.waitForTimeout(300);
    await t.page.mouse.up();
    await t.page.waitForTimeout(300);
    check(await t.still(), 'Ferma held stops the run');
    check(await t.focused() === 'video', 'and the keys are still with the screen');
    await button('Schermo intero').click();
    await t.page.waitForTimeout(300);
    check(await t.page.evaluate(() => document.fullscreenElement !== null),
          'Schermo intero goes full screen');
    await t.close();
  }

  // ---- Touch.
  {
    const t = await open(served, { touch: true });
    const cdp = await t.context.newCDPSession(t.page);
    const touchAt = async (type, x, y) => cdp.send('Input.dispatchTouchEvent', {
      type, touchPoints: type === 'touchEnd' ? [] : [{ x, y }],
    });
    const buttonsBefore = await t.calls('sorgenti_button');
    await t.page.touchscreen.tap(...await t.at(...NUOVA_ONDA));
    check(await t.entering(), 'a tap on NUOVA ONDA clicks it');
    await t.page.waitForTimeout(300);
    check(await t.calls('sorgenti_button') - buttonsBefore === 2,
          'a tap is one press and one release, no made-up mouse events');
    check(await t.focused() === 'tastiera', 'the keyboard field has the focus while the program reads');
    for (const value of ENTRY) {
      for (const ch of value) {
        if (ch === '\b') await t.page.keyboard.press('Backspace');
        else await t.page.keyboard.insertText(ch);
      }
      await t.page.keyboard.press('Enter');
      await t.page.waitForTimeout(150);
    }
    check(await t.settle(reference('values')) === 0,
          'an entry through the field gives the same screen as typed keys');
    check(await t.focused() !== 'tastiera', 'the field lets go when the reading ends');

    await t.page.touchscreen.tap(...await t.at(...DISEGNA_ONDA));
    await t.page.waitForTimeout(1500);
    check(!(await t.still()), 'a tap on DISEGNA ONDA starts the animation');
    const [x, y] = await t.at(320, 300);
    await touchAt('touchStart', x, y);
    await t.page.waitForTimeout(800);
    await touchAt('touchEnd');
    await t.page.waitForTimeout(300);
    check(await t.still(), 'a long press stops the running animation');

    const downs = await t.calls('sorgenti_button');
    await touchAt('touchStart', x, y);
    await touchAt('touchMove', x + 40, y + 10);
    await touchAt('touchMove', x + 80, y + 20);
    await touchAt('touchEnd');
    await t.page.waitForTimeout(100);
    check(await t.calls('sorgenti_button') - downs === 2, 'a drag holds the left button, then lets go');
    await t.close();
  }
} finally {
  await browser.close();
}
console.log(failed() === 0 ? 'classroom passed' : `${failed()} checks failed (files in ${out})`);
process.exit(failed() === 0 ? 0 : 1);
