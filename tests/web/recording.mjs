// A recording made on the page and replayed by the native program: F10 starts
// it, the Registra button (its label changed meanwhile) stops it, with a pause
// and a speed change inside, and downloads a GIF, "Scarica lo script" its
// script; the script replayed headless writes the same GIF, byte for byte
// (every input reaches the replay at the machine's time it reached the page).
// Two recordings in a row get two names and keep a script each. Then a
// prepared lesson, opened with "Apri lezione" (or dropped on the page, with
// --drop), replays on the page, holds at its pause (Avanti steps it, Riprendi
// resumes it), and goes on under the user's hands when its lines run out.
//
// Usage: node recording.mjs [--drop] URL NATIVE_BINARY LESSON [OUTPUT_FOLDER]
import { spawnSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { mkdtempSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { basename, join } from 'node:path';

import { DISEGNA_ONDA, NUOVA_ONDA } from './buttons.mjs';
import { readGif } from './gif.mjs';
import { checker, launchChromium, openProgram } from './pages.mjs';

const WIDTH = 640;  // the program's screen, which the canvas shows scaled

const args = process.argv.slice(2);
const dropped = args[0] === '--drop';
const [url, binary, lesson, outArg] = dropped ? args.slice(1) : args;
if (!url || !binary || !lesson) {
  console.error('usage: node recording.mjs [--drop] URL NATIVE_BINARY LESSON [OUTPUT_FOLDER]');
  process.exit(2);
}
const out = outArg || mkdtempSync(join(tmpdir(), 'sorgenti-recording-'));
mkdirSync(out, { recursive: true });

function replay(script, folder) {
  mkdirSync(folder, { recursive: true });
  writeFileSync(join(folder, 'run.script'), script);
  return spawnSync(binary, [], {
    env: { ...process.env, SORGENTI_HOST: 'headless', SORGENTI_SPEED: '',
           SORGENTI_OUTPUT: folder, SORGENTI_SCRIPT: join(folder, 'run.script') },
    stdio: ['ignore', 'ignore', 'inherit'], timeout: 120000,
  }).status;
}

const browser = await launchChromium();
const { check, failed } = checker();

try {
  const context = await browser.newContext({ acceptDownloads: true, viewport: { width: 900, height: 800 } });
  const page = await openProgram(context, url);
  const canvas = page.locator('#video');
  const box = await canvas.boundingBox();
  const scale = box.width / WIDTH;
  const at = (x, y) => [box.x + (x + 0.5) * scale, box.y + (y + 0.5) * scale];
  const cursor = () => page.evaluate(() => document.getElementById('video').style.cursor);
  const cursorBecomes = (shown) => page.waitForFunction((s) =>
    (document.getElementById('video').style.cursor !== 'none') === s, shown, { timeout: 5000 })
    .then(() => true, () => false);
  async function click(x, y, button = 'left') {
    await page.mouse.move(...at(x, y));
    await page.mouse.down({ button });
    await page.waitForTimeout(50);
    await page.mouse.up({ button });
  }
  const statusHas = (text) => page.waitForFunction((t) =>
    document.getElementById('stato').textContent.includes(t), text, { timeout: 5000 })
    .then(() => true, () => false);

  await page.mouse.move(...at(320, 300));
  await click(...NUOVA_ONDA);
  check(await cursorBecomes(false), 'the entry hides the pointer');
  for (const value of ['0', '0.4', '1', '2']) {
    await page.keyboard.type(value, { delay: 20 });
    await page.keyboard.press('Enter');
  }
  check(await cursorBecomes(true), 'the values are entered');

  const recordButton = page.locator('#registra');
  await page.keyboard.press('F10');
  check(await recordButton.getAttribute('aria-pressed') === 'true' &&
        (await recordButton.textContent()).startsWith('Ferma la registrazione'),
        'the Registra button shows the recording');
  check(await statusHas('(registrazione 0:0'), 'the status line says it records');
  check(await page.waitForFunction(() => /\(registrazione \d+:\d\d, \d+,\d MB\)/
    .test(document.getElementById('stato').textContent), null, { timeout: 5000 })
    .then(() => true, () => false), 'and how much it holds');
  await click(...DISEGNA_ONDA);
  await page.waitForTimeout(1000);
  await page.keyboard.press('F9');
  check(await statusHas('(pausa)'), 'the status line says "(pausa)"');
  check(await page.title() === 'SORGENTI E FRONTI (pausa)', `the title says "(pausa)" (${await page.title()})`);
  await page.waitForTimeout(1000);
  await page.keyboard.press('F9');
  await page.keyboard.press('F8');
  await page.waitForTimeout(1000);
  await page.mouse.down({ button: 'right' });
  await page.waitForTimeout(50);
  await page.mouse.up({ button: 'right' });
  check(await cursorBecomes(true), 'the right button ends the animation');
  await page.waitForTimeout(300);
  const [gifDownload] = await Promise.all([page.waitForEvent('download'), recordButton.click()]);
  const gifName = gifDownload.suggestedFilename();
  check(/^sorgenti-e-fronti-\d{8}-\d{6}\.gif$/.test(gifName),
        `the button stops it and downloads a dated GIF (${gifName})`);
  check(await recordButton.getAttribute('aria-pressed') === 'false', 'and is Registra again');
  await gifDownload.saveAs(join(out, gifName));
  const scriptButton = page.getByRole('button', { name: 'Scarica lo script' });
  const [scriptDownload] = await Promise.all([page.waitForEvent('download'),
                                              scriptButton.click()]);
  const scriptName = scriptDownload.suggestedFilename();
  check(scriptName === gifName.replace(/\.gif$/, '.script'), `"Scarica lo script" downloads ${scriptName}`);
  await scriptDownload.saveAs(join(out, scriptName));

  const script = readFileSync(join(out, scriptName), 'utf8');
  check(/\nspeed 2\n/.test(script), 'the script holds the speed change');
  check(replay(script, join(out, 'again')) === 0, 'the script replays headless');
  const recorded = readGif(join(out, gifName));
  const replayed = readGif(join(out, 'again', gifName));
  const total = (frames) => frames.reduce((s, f) => s + f.delay, 0);
  console.log(`the page's GIF: ${recorded.length} frames, ${total(recorded)} cs; ` +
              `the replay's: ${replayed.length} frames, ${total(replayed)} cs`);
  check(recorded.length > 20 && total(recorded) === total(replayed),
        'the replay lasts as long as the recording');
  const differing = recorded.filter((f, i) => !replayed[i] ||
                                               Buffer.compare(f.rgb, replayed[i].rgb) !== 0).length;
  check(recorded.length === replayed.length && differing === 0,
        `the replay shows every frame that was recorded (${differing} differ)`);
  check(Buffer.compare(recorded.at(-1).rgb, replayed.at(-1).rgb) === 0,
        'the last frame is the same, byte for byte');
  check(Buffer.compare(readFileSync(join(out, gifName)), readFileSync(join(out, 'again', gifName))) === 0,
        'the replay writes the same GIF, byte for byte');

  // The browser's own decoder shows the same screens: the frames after the
  // first hold only what changed, the rest transparent over the frame before.
  const decoded = await page.evaluate(async (gif64) => {
    const bytes = Uint8Array.from(atob(gif64), (c) => c.charCodeAt(0));
    const decoder = new ImageDecoder({ data: bytes, type: 'image/gif' });
    await decoder.tracks.ready;
    const count = decoder.tracks.selectedTrack.frameCount;
    const canvas = new OffscreenCanvas(640, 480);
    const context = canvas.getContext('2d');
    const screens = [];
    for (let i = 0; i < count; ++i) {
      const { image } = await decoder.decode({ frameIndex: i });
      context.drawImage(image, 0, 0);
      image.close();
      const rgba = context.getImageData(0, 0, 640, 480).data;
      const rgb = new Uint8Array(640 * 480 * 3);
      for (let p = 0; p < 640 * 480; ++p) rgb.set(rgba.subarray(4 * p, 4 * p + 3), 3 * p);
      const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', rgb));
      screens.push(Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join(''));
    }
    return screens;
  }, readFileSync(join(out, gifName)).toString('base64'));
  const ours = recorded.map((f) => createHash('sha256').update(f.rgb).digest('hex'));
  const unlike = ours.filter((s, i) => s !== decoded[i]).length;
  check(decoded.length === ours.length && unlike === 0,
        `Chromium decodes the same ${decoded.length} screens (${unlike} differ)`);

  // Two recordings within one second: two GIFs under two names, and each
  // one's script stays to be had, by its link, naming its own GIF.
  const twice = [];
  for (let n = 0; n < 2; ++n) {
    await page.keyboard.press('F10');
    const [download] = await Promise.all([page.waitForEvent('download'),
                                          page.keyboard.press('F10')]);
    twice.push(download.suggestedFilename());
  }
  check(twice[0] !== twice[1] && twice.every((n) => /^sorgenti-e-fronti-\d{8}-\d{6}(-2)?\.gif$/.test(n)),
        `two recordings in a row download under two names (${twice.join(', ')})`);
  const links = page.locator('#script-registrazioni a');
  check(await links.count() === 3, `each recording has its script's link (${await links.count()})`);
  for (const [i, gif] of [gifName, ...twice].entries()) {
    const [download] = await Promise.all([page.waitForEvent('download'), links.nth(i).click()]);
    const name = download.suggestedFilename();
    await download.saveAs(join(out, `link-${name}`));
    const text = readFileSync(join(out, `link-${name}`), 'utf8');
    check(name === gif.replace(/\.gif$/, '.script') && text.includes(`\nrecord ${gif}\n`),
          `the link ${name} gives the script that records ${gif}`);
  }
  const [latest] = await Promise.all([page.waitForEvent('download'), scriptButton.click()]);
  check(latest.suggestedFilename() === twice[1].replace(/\.gif$/, '.script'),
        `"Scarica lo script" gives the latest one's (${latest.suggestedFilename()})`);

  // Files that are not scripts it can play: refused with a message, the run
  // going on as it was.
  const drop = (name, bytes) => page.evaluate(([n, b]) => {
    const data = new DataTransfer();
    data.items.add(new File([Uint8Array.from(b)], n));
    document.body.dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true,
                                                        cancelable: true }));
  }, [name, Array.from(bytes)]);
  for (const [name, bytes, says] of [
    [gifName, readFileSync(join(out, gifName)).subarray(0, 4096), /non è UTF-8/],
    ['appunti.txt', Buffer.from('wait 100\nciao a tutti\n'), /riga 2: c'è un comando che non esiste/],
  ]) {
    await drop(name, bytes);
    check(await statusHas(`«${name}» non è uno script`) &&
          says.test(await page.textContent('#stato')) &&
          await page.evaluate(() => window.sorgenti.exitStatus) === null,
          `a dropped ${name} is refused with a message, and the program goes on ` +
          `(${await page.textContent('#stato')})`);
  }

  // A recording still running asks before the tab reloads, and when the
  // program ends it is completed and downloaded, with its script.
  await page.keyboard.press('F10');
  check(await statusHas('(registrazione 0:0'), 'a second recording runs');
  let asked = false;
  page.once('dialog', (dialog) => {
    asked = dialog.type() === 'beforeunload';
    dialog.dismiss();
  });
  await page.evaluate(() => location.reload());
  await page.waitForTimeout(500);
  check(asked && await statusHas('(registrazione 0:0'),
        'reloading the tab while it records asks first, and the recording goes on');
  await click(10, 10);  // the exit box
  await page.waitForTimeout(500);
  const [endDownload] = await Promise.all([page.waitForEvent('download', { timeout: 10000 }),
                                           page.keyboard.type('s')]);
  const ended = await page.waitForFunction(() => window.sorgenti.exitStatus === 0, null,
                                           { timeout: 5000 }).then(() => true, () => false);
  check(ended && /^sorgenti-e-fronti-\d{8}-\d{6}(-\d+)?\.gif$/.test(endDownload.suggestedFilename()),
        `the program's end completes and downloads the recording (${endDownload.suggestedFilename()})`);
  check(!(await scriptButton.isDisabled()), 'and its script can be had');

  // A prepared lesson, opened on the page: replayed, then left to the user.
  const reloaded = page.waitForEvent('load');
  if (dropped) {
    await page.evaluate(([name, text]) => {
      const data = new DataTransfer();
      data.items.add(new File([text], name, { type: 'text/plain' }));
      document.body.dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true,
                                                          cancelable: true }));
    }, [basename(lesson), readFileSync(lesson, 'utf8')]);
  } else {
    await page.locator('input[type=file]').setInputFiles(lesson);
  }
  await reloaded;
  check(await statusHas(`Lezione «${basename(lesson)}» in corso`), 'the page names the lesson');
  await page.waitForFunction(() => window.sorgenti && window.sorgenti.presents > 0);
  check(await cursorBecomes(false), 'the lesson starts its animation');
  // It holds at its pause, the screen as it is; Avanti moves it on by a frame
  // at a time, Riprendi (the Pausa button) lets the animation go on.
  check(await page.waitForFunction(() => document.getElementById('stato').textContent
    .includes('(pausa)'), null, { timeout: 10000 }).then(() => true, () => false),
        'the lesson holds at its pause');
  const pauseButton = page.locator('#pausa');
  const stepButton = page.locator('#avanti');
  check((await pauseButton.textContent()).startsWith('Riprendi') && await stepButton.isEnabled(),
        'the Pausa button says Riprendi, and Avanti is there');
  const held = await canvas.screenshot();
  await page.waitForTimeout(500);
  check(Buffer.compare(held, await canvas.screenshot()) === 0, 'the screen stays as it is');
  await stepButton.click();
  await page.waitForTimeout(300);
  const stepped = await canvas.screenshot();
  check(Buffer.compare(held, stepped) !== 0 && await statusHas('(pausa)'),
        'Avanti shows the next frame, and the lesson stays paused');
  await page.waitForTimeout(500);
  check(Buffer.compare(stepped, await canvas.screenshot()) === 0, 'nothing moves between steps');
  await pauseButton.click();
  check(await page.waitForFunction(() => !document.getElementById('stato').textContent
    .includes('(pausa)'), null, { timeout: 5000 }).then(() => true, () => false) &&
        await stepButton.isDisabled(), 'Riprendi resumes it');
  await page.waitForTimeout(500);
  check(await page.evaluate(() => window.sorgenti.exitStatus) === null && await cursor() === 'none' &&
        Buffer.compare(stepped, await canvas.screenshot()) !== 0,
        'the animation goes on after the lesson\'s lines');
  const box2 = await canvas.boundingBox();
  await page.mouse.move(box2.x + 300, box2.y + 300);
  await page.mouse.down({ button: 'right' });
  await page.waitForTimeout(50);
  await page.mouse.up({ button: 'right' });
  check(await cursorBecomes(true), 'a later click still works');
} finally {
  await browser.close();
}
console.log(failed() === 0 ? 'recording passed' : `${failed()} checks failed (files in ${out})`);
process.exit(failed() === 0 ? 0 : 1);
