// The picture's share of the page outside full screen, in headless Chromium:
// at 1920 × 1080 and 1366 × 768 at least three quarters of the viewport's
// height, with the controls and the lessons beside it; on a phone, landscape
// (844 × 390) and portrait (390 × 844), the picture and the controls within
// the viewport's height and width. The picture keeps 4:3, on whole device
// pixels (the n / n + 1 spreading), and a click lands where it is shown;
// ?scala=intera keeps whole scales. Prints each size's share of the height
// and of the area.
//
// Usage: node shares.mjs SERVED_URL
import { NUOVA_ONDA } from './buttons.mjs';
import { checker, launchChromium, openProgram } from './pages.mjs';

const [served] = process.argv.slice(2);
if (!served) {
  console.error('usage: node shares.mjs SERVED_URL');
  process.exit(2);
}
const WIDTH = 640;
const HEIGHT = 480;

// The share each size must reach: of the viewport's height, and where the
// controls must be (beside the picture, or anywhere within the viewport).
const SIZES = [
  { w: 1920, h: 1080, height: 0.75, beside: true },
  { w: 1366, h: 768, height: 0.75, beside: true },
  { w: 844, h: 390, height: 0.7, beside: true, phone: true },
  { w: 390, h: 844, width: 0.9, phone: true },
];

const browser = await launchChromium();
const { check, failed } = checker();

async function open(url, size, phone) {
  const context = await browser.newContext({
    viewport: { width: size.w, height: size.h },
    ...(phone ? { deviceScaleFactor: 3, isMobile: true, hasTouch: true } : {}),
  });
  const page = await openProgram(context, url);
  await page.waitForTimeout(300);
  return { page, context };
}

const rect = (page, selector) => page.$eval(selector, (e) => {
  const r = e.getBoundingClientRect();
  return { x: r.x, y: r.y, right: r.right, bottom: r.bottom, width: r.width, height: r.height };
});

try {
  for (const size of SIZES) {
    const name = `${size.w} x ${size.h}`;
    const { page, context } = await open(served, size, size.phone);
    const picture = await rect(page, '#video');
    const buttons = await rect(page, '#comandi');
    const lessons = await rect(page, '#lezioni');
    const dpr = await page.evaluate(() => window.devicePixelRatio);
    const heightShare = picture.height / size.h;
    const areaShare = picture.width * picture.height / (size.w * size.h);
    console.log(`     ${name}: picture ${picture.width.toFixed(1)} x ${picture.height.toFixed(1)}, ` +
                `${(100 * heightShare).toFixed(1)} % of the height, ` +
                `${(100 * areaShare).toFixed(1)} % of the area`);
    if (size.height) {
      check(heightShare >= size.height,
            `${name}: the picture is at least ${100 * size.height} % of the height`);
    }
    if (size.width) {
      check(picture.width / size.w >= size.width,
            `${name}: the picture is at least ${100 * size.width} % of the width`);
    }
    check(Math.abs(picture.width / picture.height - 4 / 3) < 0.005 &&
          Math.abs(picture.height * dpr - Math.round(picture.height * dpr)) < 0.06 &&
          Math.abs(picture.width * dpr - Math.round(picture.width * dpr)) < 0.06,
          `${name}: 4:3 on whole device pixels`);
    check(picture.x >= 0 && picture.right <= size.w && picture.bottom <= size.h &&
          buttons.x >= 0 && buttons.right <= size.w && buttons.bottom <= size.h,
          `${name}: the picture and the controls fit the viewport ` +
          `(controls to ${buttons.right.toFixed(0)} x ${buttons.bottom.toFixed(0)})`);
    if (size.beside) {
      check(buttons.x >= picture.right && lessons.x >= picture.right,
            `${name}: the controls and the lessons are beside the picture`);
    }
    const scroll = await page.evaluate(() => document.documentElement.scrollWidth);
    check(scroll <= size.w, `${name}: nothing is cut off at the side (${scroll})`);
    // A click where NUOVA ONDA is shown lands on it: the entry hides the pointer.
    const [x, y] = NUOVA_ONDA;
    await page.mouse.click(picture.x + (x + 0.5) * picture.width / WIDTH,
                           picture.y + (y + 0.5) * picture.height / HEIGHT);
    check(await page.waitForFunction(() => document.getElementById('video').style.cursor === 'none',
                                     null, { timeout: 5000 }).then(() => true, () => false),
          `${name}: a click on NUOVA ONDA lands on it`);
    await context.close();
  }
  {
    const { page, context } = await open(`${served}?scala=intera`, { w: 1920, h: 1080 });
    const picture = await rect(page, '#video');
    check(picture.width === 1280 && picture.height === 960,
          `?scala=intera at 1920 x 1080: scale 2 (${picture.width} x ${picture.height})`);
    await context.close();
  }
} finally {
  await browser.close();
}
console.log(failed() === 0 ? 'shares passed' : `${failed()} checks failed`);
process.exit(failed() === 0 ? 0 : 1);
