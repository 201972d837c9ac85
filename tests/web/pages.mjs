// What the browser tests share: Debian's Chromium, the ok/FAIL lines with their
// count, a page of the program opened and running, and, for a page opened from
// disk, every request that would leave the file.
import { execFileSync } from 'node:child_process';
import { chromium } from 'playwright-core';

export async function launchChromium() {
  const path = execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
  return chromium.launch({ executablePath: path, args: ['--no-sandbox'] });
}

// check(ok, what) prints one line; failed() says how many checks failed.
export function checker() {
  let failures = 0;
  return {
    check(ok, what) {
      console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
      if (!ok) ++failures;
    },
    failed: () => failures,
  };
}

// Aborts every request of the context that is not the file itself or a data
// URL; returns the list that gathers them.
export async function blockNetwork(context) {
  const leaked = [];
  await context.route('**/*', (route) => {
    const asked = route.request().url();
    if (asked.startsWith('file:') || asked.startsWith('data:')) return route.continue();
    leaked.push(asked);
    return route.abort();
  });
  return leaked;
}

// A new page of the context at url, its errors said, once the program has
// shown its first frame. A server just started may refuse the first tries.
export async function openProgram(context, url) {
  const page = await context.newPage();
  page.on('pageerror', (e) => console.log(`page error: ${e}`));
  for (let attempt = 0; ; ++attempt) {
    try {
      await page.goto(url);
      break;
    } catch (e) {
      if (attempt >= 20) throw e;
      await page.waitForTimeout(250);
    }
  }
  await page.waitForFunction(() => window.sorgenti && window.sorgenti.presents > 0);
  return page;
}
