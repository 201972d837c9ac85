// The page's observers in headless Chromium: placed with "Osservatore" and a
// click (the second, the nearer moved, a point outside the panel refused) and
// from the keyboard, removed by holding the button; the click never reaches
// the program, whose screen a placement leaves as it is; ?osservatore= good and
// bad, and the link that carries it; the readout after an animation against
// the table; the downloads' CSV against a headless run's and their WAVs.
//
// Usage: node observer.mjs SERVED_URL SINGLE_FILE_URL NATIVE_BINARY [OUTPUT_FOLDER]
import { spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { DISEGNA_ONDA, NUOVA_ONDA } from './buttons.mjs';
import { blockNetwork, checker, launchChromium, openProgram } from './pages.mjs';

const [served, single, binary, outArg] = process.argv.slice(2);
if (!served || !single || !binary) {
  console.error('usage: node observer.mjs SERVED_URL SINGLE_FILE_URL NATIVE_BINARY [OUTPUT_FOLDER]');
  process.exit(2);
}
const out = outArg || mkdtempSync(join(tmpdir(), 'sorgenti-observer-'));
mkdirSync(out, { recursive: true });

const WIDTH = 640;
const HEIGHT = 480;
const HEADER = 'osservatore;x;y;fronte;x centro;emesso (frame);arrivato (frame);emesso;arrivato;' +
  'intervallo emissioni;intervallo arrivi;rapporto';

// ---- The worked example headless (a source at 1, a wave at 2), observed ahead
// from (400, 290) and behind from (100, 290): its table, to compare with.
function headlessTable() {
  const folder = join(out, 'headless');
  mkdirSync(folder, { recursive: true });
  writeFileSync(join(folder, 'run.script'), [
    'observer 400 290', 'observer 100 290', 'wait 300',
    `move ${NUOVA_ONDA.join(' ')}`, 'press left', 'wait 50', 'release left', 'wait 300',
    'type 1\\n0\\n1\\n2\\n', 'wait 300',
    `move ${DISEGNA_ONDA.join(' ')}`, 'press left', 'wait 50', 'release left',
    'wait 12000', 'observer save table.csv', 'end', ''].join('\n'));
  const run = spawnSync(binary, [], {
    env: { ...process.env, SORGENTI_SCRIPT: join(folder, 'run.script'), SORGENTI_HOST: '' },
    stdio: ['ignore', 'inherit', 'inherit'], timeout: 120000,
  });
  if (run.status !== 0) {
    console.error(`the headless run ended with status ${run.status}`);
    process.exit(1);
  }
  return {
    csv: readFileSync(join(folder, 'table.csv'), 'utf8'),
    wav: { A: readFileSync(join(folder, 'table-A.wav')), B: readFileSync(join(folder, 'table-B.wav')) },
  };
}
const reference = headlessTable();

const browser = await launchChromium();
const { check, failed } = checker();

async function open(url, touch = false) {
  const context = await browser.newContext({ viewport: { width: 1500, height: 1150 },
                                             acceptDownloads: true, hasTouch: touch });
  const leaked = url.startsWith('file:') ? await blockNetwork(context) : [];
  const page = await openProgram(context, url);
  await page.waitForTimeout(300);
  const canvas = page.locator('#video');
  const t = {
    page, leaked,
    async at(x, y) {
      const b = await canvas.boundingBox();
      return [b.x + (x + 0.5) * b.width / WIDTH, b.y + (y + 0.5) * b.height / HEIGHT];
    },
    async click(x, y) {
      await page.mouse.click(...await t.at(x, y));
    },
    // "Osservatore", then a click at screen pixel (x, y).
    async place(x, y) {
      await page.click('#osservatore');
      await t.click(x, y);
      await page.waitForTimeout(300);
    },
    async screen() {
      return page.evaluate(() => {
        const c = document.getElementById('video');
        return Array.from(c.getContext('2d').getImageData(0, 0, c.width, c.height).data).join();
      });
    },
    readout: () => page.$$eval('#lettura p', (ps) => ps.map((p) => p.textContent)),
    marks: () => page.$$eval('#segni .segno text', (ts) => ts.map((t) => t.textContent).join('')),
    link: () => page.inputValue('#indirizzo'),
    said: () => page.textContent('#stato'),
    buttons: () => page.evaluate(() => window.sorgenti.calls.sorgenti_button || 0),
    // The downloads one press of "Scarica i dati" gives: name → bytes.
    async data(count) {
      const files = [];
      const taken = new Promise((resolve) => {
        page.on('download', async (d) => {
          files.push([d.suggestedFilename(), readFileSync(await d.path())]);
          if (files.length === count) resolve();
        });
      });
      await page.click('#dati');
      await Promise.race([taken, page.waitForTimeout(10000)]);
      return Object.fromEntries(files);
    },
    close: () => context.close(),
  };
  return t;
}

// The WAV's header as the machine writes it: RIFF, WAVE, PCM mono 8-bit.
function wavHeader(bytes) {
  if (!bytes || bytes.length < 44) return null;
  return {
    riff: bytes.toString('latin1', 0, 4), wave: bytes.toString('latin1', 8, 12),
    format: bytes.readUInt16LE(20), channels: bytes.readUInt16LE(22),
    rate: bytes.readUInt32LE(24), bits: bytes.readUInt16LE(34),
    sized: bytes.readUInt32LE(4) === bytes.length - 8,
  };
}

try {
  // ---- Placed by the button and a click; the second; the nearer moved; one
  // outside refused; all removed by holding the button.
  {
    const t = await open(served);
    const start = await t.screen();
    const presses = await t.buttons();
    check((await t.readout()).join(' ').startsWith('Nessun osservatore'),
          'before any: the readout says there is none');
    await t.place(200, 290);
    check((await t.readout())[0] === 'Osservatore A in (200, 290): nessun fronte',
          `the first click places A: "nessun fronte" (${(await t.readout())[0]})`);
    check(await t.marks() === 'A', 'A is marked over the picture');
    check(await t.buttons() === presses, 'the placing click never reaches the program');
    check(await t.screen() === start, 'the program\'s screen is as it was');
    check((await t.link()).endsWith('/?osservatore=200,290'),
          `the link carries it (${await t.link()})`);
    await t.place(440, 290);
    check((await t.readout()).join('|') ===
          'Osservatore A in (200, 290): nessun fronte|Osservatore B in (440, 290): nessun fronte',
          'the second click places B');
    check((await t.link()).endsWith('?osservatore=200,290;440,290'), 'the link carries both');
    await t.place(420, 300);
    check((await t.readout()).join('|') ===
          'Osservatore A in (200, 290): nessun fronte|Osservatore B in (420, 300): nessun fronte',
          'a third click moves the nearer, B');
    await t.place(100, 50);
    check(/fuori dal disegno/.test(await t.said()) && await t.marks() === 'AB' &&
          await t.page.getAttribute('#osservatore', 'aria-pressed') === 'true',
          `a click outside the panel is refused, and the button stays armed (${await t.said()})`);
    await t.click(300, 200);
    await t.page.waitForTimeout(300);
    check((await t.readout())[0] === 'Osservatore A in (300, 200): nessun fronte',
          'and the next click inside places it');
    check(await t.buttons() === presses && await t.screen() === start,
          'no click of them reached the program, nor changed its screen');
    const b = await t.page.locator('#osservatore').boundingBox();
    await t.page.mouse.move(b.x + b.width / 2, b.y + b.height / 2);
    await t.page.mouse.down();
    await t.page.waitForTimeout(1300);
    await t.page.mouse.up();
    await t.page.waitForTimeout(300);
    check(await t.marks() === '' && (await t.readout()).join(' ').startsWith('Nessun osservatore'),
          'the button held for a second removes them');
    check(await t.page.getAttribute('#osservatore', 'aria-pressed') === 'false',
          'and leaves it unarmed');
    check(!(await t.link()).includes('osservatore'), 'the link lets them go');
    await t.click(...NUOVA_ONDA);
    check(await t.page.waitForFunction(() => document.getElementById('video').style.cursor === 'none',
                                       null, { timeout: 5000 }).then(() => true, () => false),
          'the next click is the program\'s again');
    await t.close();
  }

  // ---- A tap on a touch screen; a recording's script holds the placement.
  {
    const t = await open(served, true);
    const start = await t.screen();
    const presses = await t.buttons();
    await t.page.tap('#osservatore');
    await t.page.touchscreen.tap(...await t.at(250, 350));
    await t.page.waitForTimeout(300);
    check((await t.readout())[0] === 'Osservatore A in (250, 350): nessun fronte' &&
          await t.buttons() === presses && await t.screen() === start,
          'a tap places one, and never reaches the program');
    await t.page.click('#registra');
    await t.page.waitForTimeout(1000);
    await Promise.all([t.page.waitForEvent('download'), t.page.click('#registra')]);
    const [script] = await Promise.all([t.page.waitForEvent('download'), t.page.click('#scarica')]);
    const text = readFileSync(await script.path(), 'utf8');
    check(/^observer 250 350$/m.test(text), 'the recording\'s script places it as it was placed');
    await t.close();
  }

  // ---- From the keyboard: Enter on the button, the arrows, Enter.
  {
    const t = await open(served);
    await t.page.focus('#osservatore');
    await t.page.keyboard.press('Enter');
    await t.page.waitForTimeout(1300);
    check(await t.page.locator('#segni .cursore').count() === 1,
          'Enter shows the cross, and a short press is no hold');
    for (const key of ['ArrowRight', 'ArrowRight', 'ArrowUp', 'Shift+ArrowLeft']) {
      await t.page.keyboard.press(key);
    }
    await t.page.keyboard.press('Enter');
    await t.page.waitForTimeout(300);
    check((await t.readout())[0] === 'Osservatore A in (335, 282): nessun fronte',
          `the arrows move it from the panel's middle, Enter places it (${(await t.readout())[0]})`);
    await t.page.focus('#osservatore');
    await t.page.keyboard.press('Enter');
    await t.page.keyboard.press('Escape');
    check(await t.page.locator('#segni .cursore').count() === 0 && await t.marks() === 'A',
          'Escape gives up');
    await t.close();
  }

  // ---- The address.
  {
    const t = await open(`${served}?osservatore=200,290;%20440%20,%20290`);
    const readout = await t.readout();
    check(readout.join('|') ===
          'Osservatore A in (200, 290): nessun fronte|Osservatore B in (440, 290): nessun fronte',
          `?osservatore= places both at the start (${readout.join('|')})`);
    check(await t.marks() === 'AB' && await t.said() === '', 'marked, and nothing to say');
    check((await t.link()).endsWith('?osservatore=200,290;440,290'), 'the link keeps them');
    await t.close();
  }
  for (const bad of ['10,10', '200,290;300', 'abc', '1,2;3,4;5,6', '200,290;440,457']) {
    const t = await open(`${served}?osservatore=${bad}`);
    const said = await t.said();
    check(said.includes(`«osservatore=${bad}» non si usa`) &&
          said.endsWith('Il programma parte senza osservatori.'),
          `?osservatore=${bad}: the page says so (${said})`);
    check(await t.marks() === '' && await t.page.evaluate(() => window.sorgenti.exitStatus) === null,
          `?osservatore=${bad}: the program starts without them`);
    await t.close();
  }
  {
    const t = await open(`${single}?valori=1;0;1;2&osservatore=200,290`);
    await t.page.waitForFunction(() => document.getElementById('lettura').textContent
      .includes('fronte 1:'), null, { timeout: 20000 }).catch(() => {});
    check(await t.marks() === 'A' && (await t.readout())[1]?.startsWith(' fronte 1: emesso 0,0'),
          `the single file, offline, takes ?osservatore= too (${(await t.readout()).join('|')})`);
    check((await t.link()).endsWith('?valori=1;0;1;2&osservatore=200,290') && t.leaked.length === 0,
          'and its link carries it, with nothing fetched');
    await t.close();
  }
  {
    const t = await open(`${served}?lezione=at_rest&osservatore=300,290`);
    check((await t.link()).endsWith('?lezione=sorgente_ferma&osservatore=300,290'),
          `a lesson's link carries the observer (${await t.link()})`);
    await t.close();
  }

  // ---- The worked example: the readout after an animation, the table and
  // the sounds.
  {
    const t = await open(`${served}?valori=1;0;1;2&osservatore=400,290;100,290`);
    await t.page.waitForFunction(() => {
      const text = document.getElementById('lettura').textContent;
      return text.includes('rapporto 0,67') && text.includes('rapporto 2,00');
    }, null, { timeout: 30000 }).catch(() => {});
    await t.page.click('#pausa');
    await t.page.waitForTimeout(500);
    const readout = await t.readout();
    const files = await t.data(3);
    // The table, then A's sound and B's.
    const given = Object.keys(files);
    const table = given.find((n) => /^sorgenti-e-fronti-\d{8}-\d{6}\.csv$/.test(n)) || '';
    const names = [table, table.replace('.csv', '-A.wav'), table.replace('.csv', '-B.wav')];
    check(given.length === 3 && names.every((n) => given.includes(n)),
          `Scarica i dati gives the table and a sound each (${given.join(' ')})`);
    const csv = (files[names[0]] || '').toString('utf8');
    const rows = csv.split('\r\n').filter((r) => r !== '');
    check(rows[0] === HEADER, `the CSV's header (${(rows[0] || '').slice(0, 120)})`);
    check(rows.length > 10 && reference.csv.startsWith(rows.join('\r\n') + '\r\n'),
          `its ${rows.length - 1} arrivals are the headless run's first, as the machine wrote them`);
    await t.page.click('#arrivi summary');
    // The list is made at the details' toggle, which the browser fires after the click.
    await t.page.waitForFunction(() => document.querySelectorAll('#arrivi tr').length > 1,
                                 null, { timeout: 5000 }).catch(() => {});
    const listed = await t.page.$$eval('#arrivi tr', (trs) => trs.map((tr) =>
      [...tr.children].map((c) => c.textContent).join(';')));
    const picked = rows.map((r) => r.split(';')).map((c) => [0, 3, 7, 8, 11].map((i) => c[i]).join(';'));
    check(listed.length === rows.length && listed.join('|') === picked.join('|'),
          `"Tutti gli arrivi" lists every arrival of the table (${listed.length - 1}: ${listed[1]})`);
    const heard = (name) => readout.find((l) => l.startsWith(`Osservatore ${name} `));
    check(heard('A') === 'Osservatore A in (400, 290)' && heard('B') === 'Osservatore B in (100, 290)',
          'the readout names both');
    check(readout.includes(' intervallo emissioni 1,0, arrivi 0,5, rapporto 2,00') &&
          readout.includes(' intervallo emissioni 1,0, arrivi 1,5, rapporto 0,67') &&
          readout.includes('Sorgente/onda 0,50'),
          `ahead twice the emitted frequency, behind two thirds (${readout.join('|')})`);
    // The readout's last arrival of each is the table's last row of it.
    for (const name of ['A', 'B']) {
      const last = rows.filter((r) => r.startsWith(`${name};`)).pop().split(';');
      const line = ` fronte ${last[3]}: emesso ${last[7]}, arrivato ${last[8]}`;
      const lines = readout.slice(readout.indexOf(heard(name)));
      check(lines.slice(1, 5).includes(line), `${name}'s last arrival in the readout (${line})`);
    }
    for (const [i, name] of names.slice(1).entries()) {
      const h = wavHeader(files[name]);
      check(h && h.riff === 'RIFF' && h.wave === 'WAVE' && h.format === 1 && h.channels === 1 &&
            h.rate === 11025 && h.bits === 8 && h.sized,
            `${name}: a PCM WAV, mono, 8 bits at 11025 Hz (${JSON.stringify(h)})`);
      // Its clicks on the machine's clock: the headless run's sound, up to now.
      const samples = h ? files[name].subarray(44) : Buffer.alloc(0);
      const wanted = reference.wav['AB'[i]].subarray(44, 44 + samples.length);
      check(samples.length > 11025 && samples.equals(wanted),
            `${name}: its ${samples.length} samples, clicks and all, are the headless run's`);
    }
    // Ascolta: a click at each new arrival, a steady tone each; the pause silences them.
    await t.page.click('#ascolta');
    const voices = () => t.page.evaluate(() => audio.heard.filter(Boolean).length);
    check(await voices() === 0, 'Ascolta while paused: silent');
    await t.page.click('#pausa');
    await t.page.waitForTimeout(500);
    check(await voices() === 2 && await t.page.getAttribute('#ascolta', 'aria-pressed') === 'true',
          'Ascolta while it runs: a steady tone for each observer');
    const hz = await t.page.evaluate(() => audio.heard.map((o) => Math.round(o.frequency.value)));
    check(hz[0] === 880 && hz[1] === 293, `440 Hz times the ratio, 2 and 2/3 (${hz.join(', ')})`);
    await t.page.click('#pausa');
    await t.page.waitForTimeout(300);
    check(await voices() === 0, 'the pause silences them');
    // Placed while paused: shown at once, the moment the pause holds.
    await t.place(500, 290);
    check((await t.readout())[0]?.startsWith('Osservatore A in (500, 290)') &&
          await t.page.getAttribute('#pausa', 'aria-pressed') === 'true',
          `placed while paused, the nearer moves at once (${(await t.readout())[0]})`);
    await t.close();
  }

  // ---- A placement leaves the program's screen as it is: a whole run with
  // two observers ends on the screen of the run without them.
  {
    const values = '?valori=3;0;0;2&speed=0';
    const ends = async (t) => {
      for (let last = await t.screen(); ;) {
        await t.page.waitForTimeout(1500);
        const now = await t.screen();
        if (now === last) return now;
        last = now;
      }
    };
    const plain = await open(`${served}${values}`);
    const without = await ends(plain);
    await plain.close();
    const observed = await open(`${served}${values}&osservatore=300,290;500,200`);
    await observed.place(100, 400);
    const withThem = await ends(observed);
    check(withThem === without && (await observed.readout()).length > 3,
          'a run with observers ends on the very screen of the run without them');
    await observed.close();
  }
} finally {
  await browser.close();
}
console.log(failed() === 0 ? 'observers passed' : `${failed()} checks failed (files in ${out})`);
process.exit(failed() === 0 ? 0 : 1);
