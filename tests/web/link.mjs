// The page's link to what is on the screen, in headless Chromium, served and
// from disk: after values typed by hand (each the shortest decimal that reads
// back as the same float), after CAMBIA VALORI, while a lesson plays and once
// it has run out, after a lesson opened on the page, with an observer a
// script placed; "Copia"; and the line the page says from disk, where it
// gives what to add after the address of a published copy.
//
// Usage: node link.mjs SERVED_URL SINGLE_FILE_URL
import { CAMBIA_VALORI, NUOVA_ONDA } from './buttons.mjs';
import { blockNetwork, checker, launchChromium, openProgram } from './pages.mjs';

const [served, single] = process.argv.slice(2);
if (!served || !single) {
  console.error('usage: node link.mjs SERVED_URL SINGLE_FILE_URL');
  process.exit(2);
}

const WIDTH = 640;
const HEIGHT = 480;
const browser = await launchChromium();
const { check, failed } = checker();

async function open(url, options = {}) {
  const context = await browser.newContext({ viewport: { width: 1500, height: 1000 } });
  if (url.startsWith('file:')) await blockNetwork(context);
  if (options.lesson) {
    await context.addInitScript((lesson) => {
      sessionStorage.setItem('sorgenti-lezione', JSON.stringify(lesson));
    }, options.lesson);
  }
  const page = await openProgram(context, url);
  const canvas = page.locator('#video');
  const t = {
    page, context,
    async click(x, y) {
      const b = await canvas.boundingBox();
      await page.mouse.move(b.x + (x + 0.5) * b.width / WIDTH, b.y + (y + 0.5) * b.height / HEIGHT);
      await page.mouse.down();
      await page.waitForTimeout(50);
      await page.mouse.up();
    },
    async type(values) {
      await page.waitForFunction(() => document.getElementById('video').style.cursor === 'none',
                                 null, { timeout: 5000 });
      for (const value of values) {
        await page.keyboard.type(value);
        await page.keyboard.press('Enter');
      }
    },
    link: () => page.inputValue('#indirizzo'),
    // The link once it is wanted, at most 10 s; the last one otherwise.
    async linkBecomes(wanted) {
      try {
        await page.waitForFunction((w) => document.getElementById('indirizzo').value === w,
                                   wanted, { timeout: 10000 });
      } catch (e) {
        // said by the check that follows
      }
      return t.link();
    },
    close: () => context.close(),
  };
  return t;
}

// Typed with an exponent, a comma or more digits than a float holds: the link
// writes what the program holds, as short as reads back the same.
const TYPED = ['-3.4e38', '0,1', '1e-7', '2.50000001'];
const HELD = '-340000000000000000000000000000000000000;0.1;0.0000001;2.5';

try {
  for (const [base, where, prefix] of [[served, 'served', served], [single, 'from disk', '']]) {
    {
      const t = await open(base);
      const label = await t.page.textContent('label[for="indirizzo"]');
      if (prefix) {
        check(await t.link() === served, `${where}: before any values, the page's own address ` +
              `(${await t.link()})`);
      } else {
        check(/^Aperta dal disco, la pagina non ha un indirizzo da condividere: dopo l'indirizzo di una copia pubblicata aggiungere$/.test(label) && await t.link() === '',
              `${where}: one line says there is no address, and what to add is empty (${label})`);
      }
      await t.click(...NUOVA_ONDA);
      await t.type(TYPED);
      let link = await t.linkBecomes(`${prefix}?valori=${HELD}`);
      check(link === `${prefix}?valori=${HELD}`, `${where}: values typed by hand (${link})`);
      await t.click(...CAMBIA_VALORI);
      await t.type(['', '', '0.3', '']);
      const changed = HELD.replace('0.0000001', '0.3');
      link = await t.linkBecomes(`${prefix}?valori=${changed}`);
      check(link === `${prefix}?valori=${changed}`, `${where}: after CAMBIA VALORI (${link})`);
      if (prefix) {
        await t.context.grantPermissions(['clipboard-read', 'clipboard-write'],
                                         { origin: new URL(served).origin });
        await t.page.click('#copia');
        const copied = await t.page.evaluate(() => navigator.clipboard.readText());
        check(copied === link && await t.page.textContent('#copia') === 'Copiato',
              `${where}: Copia puts the link on the clipboard (${copied})`);
      }
      await t.close();
    }
    {
      // Values given by the address: the link soon holds the program's own.
      const t = await open(`${base}?valori=-12345.6789;%200,1;0.0000001;2.50000001`);
      const held = '-12345.679;0.1;0.0000001;2.5';
      const link = await t.linkBecomes(`${prefix}?valori=${held}`);
      check(link === `${prefix}?valori=${held}`,
            `${where}: values given by the address, as the program holds them (${link})`);
      await t.close();
    }
    {
      const t = await open(`${base}?lezione=AT_REST&speed=2`);
      const playing = await t.link();
      check(playing === `${prefix}?lezione=sorgente_ferma&speed=2`,
            `${where}: while the lesson plays, the lesson by its Italian name (${playing})`);
      const after = await t.linkBecomes(`${prefix}?valori=0;0;1;2&speed=2`);
      check(after === `${prefix}?valori=0;0;1;2&speed=2`,
            `${where}: once it has run out, the values it left (${after})`);
      await t.close();
    }
    {
      // A lesson opened on the page, placing two observers and then removing
      // them: its values, and the observers while they stand.
      const text = ['wait 300', `move ${NUOVA_ONDA.join(' ')}`, 'press left', 'wait 50',
                    'release left', 'type 1.5\\n0\\n1\\n2\\n', 'observer 200 294',
                    'observer 30 294', 'wait 3000', 'observer off', 'wait 60000', ''].join('\n');
      const t = await open(base, { lesson: { name: 'mia.script', text } });
      const both = `${prefix}?valori=1.5;0;1;2&osservatore=200,294;30,294`;
      let link = await t.linkBecomes(both);
      check(link === both, `${where}: a lesson opened on the page, with its observers (${link})`);
      link = await t.linkBecomes(`${prefix}?valori=1.5;0;1;2`);
      check(link === `${prefix}?valori=1.5;0;1;2`,
            `${where}: the observers removed, the link without them (${link})`);
      await t.page.click('#copia');
      check(await t.page.waitForFunction(() => document.getElementById('copia').textContent ===
                                         'Copiato', null, { timeout: 3000 })
        .then(() => true, () => false), `${where}: Copia copies it`);
      await t.close();
    }
  }
} finally {
  await browser.close();
}
console.log(failed() === 0 ? 'link passed' : `${failed()} checks failed`);
process.exit(failed() === 0 ? 0 : 1);
