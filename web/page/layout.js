// The screen. In full screen it fills the screen as far as 4:3 allows (the
// browser's nearest-neighbour scaling spreads the pixels), or at a whole scale
// with ?scala=intera; on the page, the largest whole scale that fits beside
// the lessons and the observers, and scaled down when even scale 1 is too wide. And the
// teachers' guide, which comes into the page once the program has started.
/* exported fit, showGuide */
/* global WIDTH, HEIGHT, canvas, box, query */

const wholeOnly = query.get('scala') === 'intera';
// Beside the picture: the lessons and the observers, at least this wide, and
// wider into what the picture leaves of the row, for the readout's lines.
const sidePanel = document.getElementById('lato');
const column = document.getElementById('colonna');
const SIDE_LEAST = 180;
const SIDE_MOST = 340;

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
    const width = document.documentElement.clientWidth - 16;
    const around = ['h1', '#comandi', '#stato']
      .reduce((sum, q) => sum + document.querySelector(q).offsetHeight, 0) + 16 + 3 * 8 + 6;
    const height = window.innerHeight - around;
    const beside = width - SIDE_LEAST - 16;
    const k = Math.floor(Math.min(beside / WIDTH, height / HEIGHT));
    if (k >= 1) {
      w = WIDTH * k;
      h = HEIGHT * k;
    } else if (width >= WIDTH) {
      w = WIDTH;
      h = HEIGHT;
    } else {
      w = Math.max(1, Math.floor(width));
      h = Math.floor(w * 3 / 4);
    }
  }
  canvas.style.width = `${w}px`;
  canvas.style.height = `${h}px`;
  if (document.fullscreenElement !== box) {
    sidePanel.style.width = `${SIDE_LEAST}px`;
    const left = document.documentElement.clientWidth - 16 - column.offsetWidth - 16;
    sidePanel.style.width = `${Math.min(Math.max(left, SIDE_LEAST), SIDE_MOST)}px`;
  }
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

// The guide comes into the page once the program has started (or failed to):
// laying out its text before would hold up the program's start.
function showGuide() {
  const text = document.getElementById('testo-guida');
  if (!text) return;
  document.getElementById('guida').append(text.content);
  text.remove();
  fit();  // the page may now scroll, and be narrower by its scroll bar
}
