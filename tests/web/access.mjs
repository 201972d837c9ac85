// The page from the keyboard and for screen readers, in headless Chromium:
// Tab reaches every control, each with an Italian name and a visible focus;
// Enter and Space work them (Pausa, Ferma held, Ascolta, a lesson's link, the
// observer); the status line and the readout are live regions; and axe-core
// finds no serious or critical fault in the page's main states (start, reading
// a value, animating, an observer on).
//
// Usage: node access.mjs SERVED_URL
import { createRequire } from 'node:module';

import { NUOVA_ONDA } from './buttons.mjs';
import { checker, launchChromium, openProgram } from './pages.mjs';

const [served] = process.argv.slice(2);
if (!served) {
  console.error('usage: node access.mjs SERVED_URL');
  process.exit(2);
}
const axeScript = createRequire(import.meta.url).resolve('axe-core/axe.min.js');

const browser = await launchChromium();
const { check, failed } = checker();

async function open(url) {
  const context = await browser.newContext({ viewport: { width: 1500, height: 1150 } });
  const page = await openProgram(context, url);
  await page.waitForTimeout(300);
  return { page, close: () => context.close() };
}

// What the focused element is, how it is named and whether its focus shows:
// an outline, or a ring of shadow (the screen's) at least 2 px wide.
const focused = (page) => page.evaluate(() => {
  const ringShadow = (shadow) => shadow !== 'none' &&
    Math.max(...[...shadow.matchAll(/(-?[\d.]+)px (-?[\d.]+)px (-?[\d.]+)px (-?[\d.]+)px/g)]
      .map((m) => Number(m[4]))) >= 2;
  const e = document.activeElement;
  if (!e || e === document.body) return null;
  const labelled = e.getAttribute('aria-labelledby');
  const name = (e.getAttribute('aria-label') ||
                (labelled && document.getElementById(labelled).textContent) ||
                (e.labels && e.labels[0] && e.labels[0].textContent) || e.textContent || '')
    .replace(/\s+/g, ' ').trim();
  const style = getComputedStyle(e);
  return { id: e.id, tag: e.tagName.toLowerCase(), name, href: e.getAttribute('href'),
           inList: Boolean(e.closest('#lezioni')),
           visible: e.matches(':focus-visible') &&
                    ((style.outlineStyle !== 'none' && parseFloat(style.outlineWidth) >= 2) ||
                     ringShadow(style.boxShadow)) };
});

// Tabs from the top of the page until the focus comes round again.
async function tabRound(page) {
  await page.evaluate(() => document.activeElement && document.activeElement.blur());
  const seen = [];
  for (let i = 0; i < 80; ++i) {
    await page.keyboard.press('Tab');
    const f = await focused(page);
    if (!f) continue;
    const key = `${f.tag}#${f.id} ${f.name} ${f.href || ''}`;
    if (seen.some((s) => s.key === key)) break;
    seen.push({ key, ...f });
  }
  return seen;
}

async function tabTo(page, id) {
  await page.evaluate(() => document.activeElement && document.activeElement.blur());
  for (let i = 0; i < 80; ++i) {
    await page.keyboard.press('Tab');
    if ((await focused(page))?.id === id) return true;
  }
  return false;
}

// axe-core's serious and critical faults of the page as it is.
async function axeFaults(page, state) {
  await page.addScriptTag({ path: axeScript });
  const result = await page.evaluate(() => window.axe.run(document, { resultTypes: ['violations'] }));
  for (const v of result.violations) {
    console.log(`     ${state}: axe ${v.impact} ${v.id} (${v.nodes.length}): ${v.help}`);
  }
  const grave = result.violations.filter((v) => ['serious', 'critical'].includes(v.impact));
  check(grave.length === 0, `${state}: axe-core finds no serious or critical fault ` +
        `(${grave.map((v) => v.id).join(' ') || 'none'})`);
}

const canvasPoint = async (page, x, y) => {
  const b = await page.locator('#video').boundingBox();
  return [b.x + (x + 0.5) * b.width / 640, b.y + (y + 0.5) * b.height / 480];
};
const screen = (page) => page.evaluate(() => {
  const c = document.getElementById('video');
  return Array.from(c.getContext('2d').getImageData(24, 124, 593, 333).data).join();
});

try {
  // ---- Every control a Tab away, named, its focus shown.
  {
    const t = await open(served);
    const round = await tabRound(t.page);
    const ids = round.map((f) => f.id);
    const wanted = ['video', 'pausa', 'velocita', 'registra', 'apri', 'ferma', 'osservatore',
                    'ascolta', 'indirizzo'];
    check(wanted.every((id) => ids.includes(id)),
          `Tab reaches the screen, the buttons and the link field (${ids.filter(Boolean).join(' ')})`);
    const buttons = round.filter((f) => f.tag === 'button');
    check(buttons.length >= 9, `every button that can be used is reached (${buttons.length})`);
    const listed = await t.page.$$eval('#lezioni ul a', (as) => as.length);
    const lessons = round.filter((f) => f.inList && (f.href || '').startsWith('?lezione='));
    check(listed >= 5 && lessons.length === listed,
          `and every lesson of the list (${lessons.length} of ${listed})`);
    check(round.every((f) => f.name !== ''), 'each has a name');
    check(['Pausa F9', 'Più lenta F7', 'Schermo intero F11', 'Osservatore', 'Ascolta', 'Ferma']
      .every((name) => round.some((f) => f.name === name)) &&
          round.find((f) => f.id === 'indirizzo').name === 'Collegamento a questa situazione:',
          'in Italian (Pausa F9, Più lenta F7, … Osservatore, Ascolta)');
    const hidden = round.filter((f) => !f.visible).map((f) => f.key);
    check(hidden.length === 0, `each shows where the focus is (${hidden.join(' ') || 'all'})`);
    check(!ids.includes('tastiera'), 'the touch screens\' hidden field is not a stop of its own');
    check(await t.page.getAttribute('#stato', 'role') === 'status' &&
          await t.page.getAttribute('#lettura', 'aria-live') === 'polite',
          'the status line and the readout are announced');
    await axeFaults(t.page, 'start');
    await t.page.mouse.click(...await canvasPoint(t.page, ...NUOVA_ONDA));
    await t.page.waitForFunction(() => document.getElementById('video').style.cursor === 'none');
    await axeFaults(t.page, 'reading a value');
    await t.close();
  }

  // ---- Used from the keyboard: a lesson's link, Pausa, Ferma held, Ascolta,
  // the observer.
  {
    const t = await open(served);
    await t.page.evaluate(() => document.activeElement && document.activeElement.blur());
    let reached = false;
    for (let i = 0; i < 40 && !reached; ++i) {
      await t.page.keyboard.press('Tab');
      reached = (await focused(t.page))?.href === '?lezione=sorgente_ferma';
    }
    await Promise.all([t.page.waitForURL(/\?lezione=sorgente_ferma$/), t.page.keyboard.press('Enter')]);
    check(reached, 'Enter on a lesson of the list opens it');
    await t.close();
  }
  {
    const t = await open(`${served}?valori=3;0;1;2`);
    await t.page.waitForTimeout(1500);
    await axeFaults(t.page, 'animating');
    check(await tabTo(t.page, 'pausa'), 'Tab to Pausa');
    await t.page.keyboard.press('Enter');
    await t.page.waitForTimeout(300);
    check(await t.page.getAttribute('#pausa', 'aria-pressed') === 'true' &&
          (await focused(t.page)).id === 'pausa',
          'Enter pauses, and the focus stays on the button');
    await t.page.keyboard.press('Space');
    await t.page.waitForTimeout(300);
    check(await t.page.getAttribute('#pausa', 'aria-pressed') === 'false', 'Space resumes');
    await t.page.keyboard.press('Tab');
    check((await focused(t.page)).id !== 'pausa', 'the next Tab goes on along the buttons');
    check(await tabTo(t.page, 'ferma'), 'Tab to Ferma');
    await t.page.keyboard.down('Space');
    await t.page.waitForTimeout(400);
    await t.page.keyboard.up('Space');
    await t.page.waitForTimeout(300);
    const a = await screen(t.page);
    await t.page.waitForTimeout(800);
    check(await screen(t.page) === a && await t.page.getAttribute('#ferma', 'aria-pressed') === 'false',
          'Space held on Ferma stops the run, as the right button held does');
    check(await tabTo(t.page, 'ascolta'), 'Tab to Ascolta');
    await t.page.keyboard.press('Space');
    check(await t.page.getAttribute('#ascolta', 'aria-pressed') === 'true', 'Space turns it on');
    check(await tabTo(t.page, 'osservatore'), 'Tab to Osservatore');
    await t.page.keyboard.press('Enter');
    await t.page.keyboard.press('ArrowDown');
    await t.page.keyboard.press('Enter');
    await t.page.waitForTimeout(300);
    const readout = await t.page.textContent('#lettura');
    check(readout.startsWith('Osservatore A in (320, 298)'), `and places an observer (${readout})`);
    await axeFaults(t.page, 'an observer on');
    // Held a second from the keyboard, it removes them.
    await t.page.focus('#osservatore');
    await t.page.keyboard.down('Space');
    await t.page.waitForTimeout(1300);
    await t.page.keyboard.up('Space');
    await t.page.waitForTimeout(300);
    check((await t.page.textContent('#lettura')).startsWith('Nessun osservatore') &&
          await t.page.getAttribute('#osservatore', 'aria-pressed') === 'false',
          'Space held on Osservatore removes them');
    await t.close();
  }
} finally {
  await browser.close();
}
console.log(failed() === 0 ? 'access passed' : `${failed()} checks failed`);
process.exit(failed() === 0 ? 0 : 1);
