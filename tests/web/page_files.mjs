// Files the page is given that it cannot play, and a lesson it kept that it
// cannot read back: each gives a message in Italian in the status line, and
// the program runs on (or starts as usual). And a lesson whose script switches
// the machine off: the program ends on the page as when it ends itself.
//
// Usage: node page_files.mjs URL
import { DISEGNA_ONDA, NUOVA_ONDA } from './buttons.mjs';
import { checker, launchChromium, openProgram } from './pages.mjs';

const [url] = process.argv.slice(2);
if (!url) {
  console.error('usage: node page_files.mjs URL');
  process.exit(2);
}

const browser = await launchChromium();
const { check, failed } = checker();
const status = (page) => page.textContent('#stato');
const statusHas = (page, pattern) => page.waitForFunction(
  ([source, flags]) => new RegExp(source, flags).test(document.getElementById('stato').textContent),
  [pattern.source, pattern.flags], { timeout: 10000 }).then(() => true, () => false);
// The program at work: four values entered and the wave drawn, so that it
// animates until the right button.
async function animate(page) {
  const box = await page.locator('#video').boundingBox();
  const at = (x, y) => [box.x + (x + 0.5) * box.width / 640, box.y + (y + 0.5) * box.height / 480];
  const click = async (x, y) => {
    await page.mouse.move(...at(x, y));
    await page.mouse.down();
    await page.waitForTimeout(50);
    await page.mouse.up();
  };
  await page.mouse.move(...at(320, 300));
  await click(...NUOVA_ONDA);
  await page.waitForTimeout(300);
  for (const value of ['0', '0.4', '1', '2']) {
    await page.keyboard.type(value, { delay: 20 });
    await page.keyboard.press('Enter');
  }
  await page.waitForTimeout(300);
  await click(...DISEGNA_ONDA);
  await page.waitForTimeout(300);
}
// The program goes on: no end, and new frames.
async function goesOn(page) {
  const before = await page.evaluate(() => window.sorgenti.presents);
  await page.waitForTimeout(600);
  return page.evaluate((b) => window.sorgenti.exitStatus === null && window.sorgenti.presents > b,
                       before);
}

try {
  const context = await browser.newContext({ viewport: { width: 900, height: 800 } });
  const page = await openProgram(context, url);
  await animate(page);
  // Dropped as a user drops a file; its bytes are made inside the page.
  const drop = (name, make) => page.evaluate(([n, source]) => {
    const data = new DataTransfer();
    data.items.add(new File([(0, eval)(source)()], n));
    document.body.dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true,
                                                        cancelable: true }));
  }, [name, make.toString()]);
  const cases = [
    ['grande.script', /«grande\.script» non (è uno script|si può aprire)/,
     () => '# 20 MB of a lesson that only waits\n' + 'wait 1\n'.repeat(20 * 1000 * 1000 / 7)],
    ['latino.script', /«latino\.script» non è uno script: il suo testo non è UTF-8/,
     () => Uint8Array.from([...'# velocit', 0xe0, ...'\nwait 100\n']
       .map((c) => (typeof c === 'string' ? c.charCodeAt(0) : c)))],
  ];
  for (const [name, says, make] of cases) {
    await drop(name, make);
    check(await statusHas(page, says) && await goesOn(page),
          `a dropped ${name} is refused in Italian and the program goes on (${await status(page)})`);
  }
  // A script the page could play, with no room left to keep it while the
  // page starts afresh.
  await page.evaluate(() => {
    let i = 0;
    for (let size = 1 << 20; size >= 1; size >>= 1) {
      const chunk = 'x'.repeat(size);
      try {
        for (;; ++i) sessionStorage.setItem(`r${i}`, chunk);
      } catch (error) {
        // full at this size: smaller pieces then
      }
    }
  });
  await drop('piccola.script', () => 'wait 100\n');
  check(await statusHas(page, /«piccola\.script» non si può aprire: il browser non ha spazio/) &&
        await goesOn(page),
        `a script the browser has no room for is refused in Italian and the program goes on ` +
        `(${await status(page)})`);
  await page.evaluate(() => sessionStorage.clear());
} finally {
  await browser.close().catch(() => {});
}

// A lesson the page kept for its next start that it cannot read back.
const browser2 = await launchChromium();
try {
  for (const [what, stored] of [
    ['cut short', '{"name": "lezione.script", "text": "wait 1'],
    ['without its text', '{"name": "lezione.script", "text": 7}'],
    ['not JSON at all', '\u00ff\u0000'],
  ]) {
    const context = await browser2.newContext({ viewport: { width: 900, height: 800 } });
    await context.addInitScript((s) => {
      if (!sessionStorage.getItem('sorgenti-prova')) {
        sessionStorage.setItem('sorgenti-prova', '1');
        sessionStorage.setItem('sorgenti-lezione', s);
      }
    }, stored);
    const page = await openProgram(context, url);
    const said = await statusHas(page, /La lezione aperta prima non si può riprendere/);
    await animate(page);
    check(said && await goesOn(page),
          `a kept lesson ${what} is said in Italian and the program starts as usual ` +
          `(${await status(page)})`);
    await context.close();
  }
  // Switched off in the middle of the program's loop, by the script's end line.
  const context = await browser2.newContext({ viewport: { width: 900, height: 800 } });
  await context.addInitScript(() => {
    if (!sessionStorage.getItem('sorgenti-prova')) {
      sessionStorage.setItem('sorgenti-prova', '1');
      sessionStorage.setItem('sorgenti-lezione',
                             JSON.stringify({ name: 'fine.script', text: 'wait 500\nend\n' }));
    }
  });
  const page = await openProgram(context, url);
  const ended = await page.waitForFunction(() => window.sorgenti.exitStatus !== null, null,
                                           { timeout: 10000 }).then(() => true, () => false);
  check(ended && await page.evaluate(() => window.sorgenti.exitStatus) === 0 &&
        await statusHas(page, /^Il programma è terminato\. Ricaricare la pagina/) &&
        await page.evaluate(() => window.sorgenti.presents) > 0,
        `a lesson that ends switches the machine off: the program ends with status 0 ` +
        `(${await status(page)})`);
  await context.close();
} finally {
  await browser2.close().catch(() => {});
}
console.log(failed() === 0 ? 'page files passed' : `${failed()} checks failed`);
process.exit(failed() === 0 ? 0 : 1);
