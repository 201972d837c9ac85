// The screen. In full screen it fills the screen as far as 4:3 allows (the
// browser's nearest-neighbour scaling spreads the pixels), or at a whole scale
// with ?scala=intera. On the page, the same: the largest 4:3 picture that fits
// the window beside the controls and the lessons, or above them where that
// gives a larger one (a narrow or portrait window), on whole device pixels so
// that each of the program's pixels spreads over n or n + 1 of them; at a
// whole scale with ?scala=intera, and scaled down when even scale 1 is too
// wide. And the controls, the lessons and the teachers' guide, which come
// into the page after the first frame.
/* exported fit, showGuide */
/* global WIDTH, HEIGHT, canvas, box, query */

const wholeOnly = query.get('scala') === 'intera';
const bench = document.getElementById('banco');
const controls = document.getElementById('comandi');
// The narrowest column beside the picture that holds the controls and the
// lessons' names; the gaps of #banco and the page's padding.
const SIDE_WIDTH = 230;
const GAP = 16;
const PADDING = 8;

// The largest picture within width × height: CSS pixels on whole device pixels.
function largest(width, height) {
  const ratio = window.devicePixelRatio || 1;
  if (wholeOnly) {
    const k = Math.floor(Math.min(width / WIDTH, height / HEIGHT));
    return { w: WIDTH * k, h: HEIGHT * k };
  }
  const h = Math.max(0, Math.floor(Math.min(height, width * 3 / 4) * ratio));
  return { w: Math.floor(h * 4 / 3) / ratio, h: h / ratio };
}

// The picture's size on the page, and whether the controls go under it.
function onPage() {
  const width = document.documentElement.clientWidth - 2 * PADDING;
  // The title above, the status line below, the page's gaps and padding.
  const around = ['h1', '#stato'].reduce(
    (sum, q) => sum + document.querySelector(q).offsetHeight, 0) + 2 * 8 + 2 * PADDING;
  const height = window.innerHeight - around;
  bench.classList.add('sotto');
  const under = largest(width, height - controls.offsetHeight - 8);
  const beside = largest(width - SIDE_WIDTH - GAP, height);
  // Beside, the controls and the observers' readout stay in sight; under them
  // only where beside would leave the picture small (a phone held upright).
  const isUnder = under.h > beside.h && beside.h < 0.75 * height;
  bench.classList.toggle('sotto', isUnder);
  const chosen = isUnder ? under : beside;
  if (chosen.h > 0) return chosen;
  // Not even scale 1 fits a whole scale: 640 wide, or scaled down to the width.
  if (width >= WIDTH) return { w: WIDTH, h: HEIGHT };
  const w = Math.max(1, Math.floor(width));
  return { w, h: Math.floor(w * 3 / 4) };
}

function fit() {
  let w, h;
  if (document.fullscreenElement === box) {
    const width = window.innerWidth, height = window.innerHeight;
    if (wholeOnly) {
      const k = Math.max(1, Math.floor(Math.min(width / WIDTH, height / HEIGHT)));
      w = WIDTH * k;
      h = HEIGHT * k;
    } else {
      h = Math.floor(Math.min(height, width * 3 / 4));
      w = Math.floor(h * 4 / 3);
    }
  } else {
    ({ w, h } = onPage());
  }
  canvas.style.width = `${w}px`;
  canvas.style.height = `${h}px`;
  // On whole device pixels: centred between them, the picture is resampled by
  // the compositor at every frame, and smeared.
  canvas.style.left = canvas.style.top = '0px';
  const r = canvas.getBoundingClientRect();
  const ratio = window.devicePixelRatio || 1;
  const snap = (v) => (Math.round(v * ratio) - v * ratio) / ratio;
  canvas.style.left = `${snap(r.left)}px`;
  canvas.style.top = `${snap(r.top)}px`;
}
window.addEventListener('resize', fit);
document.addEventListener('fullscreenchange', fit);

// The controls, the lessons and the guide come into the page once the first
// frame is shown (or the program failed): laying them out before would hold
// up that frame.
function showGuide() {
  const text = document.getElementById('testo-guida');
  if (!text) return;
  document.getElementById('avvio').remove();
  document.getElementById('guida').append(text.content);
  text.remove();
  fit();  // the page may now scroll, and be narrower by its scroll bar
}
