// The peer the browser page's animating CPU is measured against: the program's
// animation with the values the measurement types (source speed 2, no
// acceleration, an emission every 0.5 s of six frames, fronts growing 3 pixels
// a frame), drawn by plain JavaScript once per animation frame into the same
// 640 × 480 canvas: clear the viewport, plot the source, the fronts newest
// first. ?mode=arc strokes each front with arc; ?mode=midpoint walks midpoint
// circles into an ImageData and puts the viewport's rows; ?mode=still draws the
// first frame by arc and no more, the page at rest. ?size=WxH shows the canvas
// at W × H CSS pixels, as large as the program's page shows its picture in the
// same window: the browser's scaling of the shown picture is then the same.
'use strict';

const LEFT = 24, TOP = 124, RIGHT = 616, BOTTOM = 456, CY = 170;
const FRAMES_PER_EMISSION = 6, SOURCE_STEP = 2, FRONT_STEP = 3, LIMIT = 500;
const mode = new URLSearchParams(location.search).get('mode') || 'arc';
const canvas = document.getElementById('video');
const shown = /^(\d+(?:\.\d+)?)x(\d+(?:\.\d+)?)$/.exec(new URLSearchParams(location.search).get('size') || '');
if (shown) Object.assign(canvas.style, { width: `${shown[1]}px`, height: `${shown[2]}px` });
const context = canvas.getContext('2d', { alpha: false });
const image = context.createImageData(640, 480);
const pixels = new Uint32Array(image.data.buffer);
const BLACK = 0xff000000, RED = 0xff0000aa, GREEN = 0xff55ff55;

let sx = 25, frame = 0;
const fronts = [];  // { x, r }, oldest first
window.sorgenti = { presents: 0, firstFrameMs: null };

function put(x, y, colour) {
  if (x >= LEFT && x <= RIGHT && y >= TOP && y <= BOTTOM) pixels[y * 640 + x] = colour;
}

function midpoint(cx, cy, r) {
  if (r < 0) return;
  let x = 0, y = r, d = 1 - r;
  while (x <= y) {
    put(cx + x, cy + y, GREEN); put(cx - x, cy + y, GREEN);
    put(cx + x, cy - y, GREEN); put(cx - x, cy - y, GREEN);
    put(cx + y, cy + x, GREEN); put(cx - y, cy + x, GREEN);
    put(cx + y, cy - x, GREEN); put(cx - y, cy - x, GREEN);
    if (d < 0) { d += 2 * x + 3; } else { d += 2 * (x - y) + 5; --y; }
    ++x;
  }
}

// A front whose whole box misses the viewport, or which holds it in its hole,
// is left out, as a caller of either drawing would.
function reaches(cx, cy, r) {
  if (cx + r < LEFT || cx - r > RIGHT || cy + r < TOP || cy - r > BOTTOM) return false;
  const dx = Math.max(Math.abs(LEFT - cx), Math.abs(RIGHT - cx));
  const dy = Math.max(Math.abs(TOP - cy), Math.abs(BOTTOM - cy));
  return dx * dx + dy * dy >= r * r - r;
}

function draw() {
  if (mode === 'midpoint') {
    for (let y = TOP; y <= BOTTOM; ++y) pixels.fill(BLACK, y * 640 + LEFT, y * 640 + RIGHT + 1);
    put(sx + LEFT, CY + TOP, RED);
    for (let k = fronts.length - 1; k >= 0; --k) {
      const f = fronts[k];
      if (reaches(f.x + LEFT, CY + TOP, f.r)) midpoint(f.x + LEFT, CY + TOP, f.r);
    }
    context.putImageData(image, 0, 0, LEFT, TOP, RIGHT - LEFT + 1, BOTTOM - TOP + 1);
  } else {
    context.fillStyle = '#000';
    context.fillRect(LEFT, TOP, RIGHT - LEFT + 1, BOTTOM - TOP + 1);
    context.fillStyle = '#aa0000';
    context.fillRect(sx + LEFT, CY + TOP, 1, 1);
    context.save();
    context.beginPath();
    context.rect(LEFT, TOP, RIGHT - LEFT + 1, BOTTOM - TOP + 1);
    context.clip();
    context.strokeStyle = '#55ff55';
    context.lineWidth = 1;
    for (let k = fronts.length - 1; k >= 0; --k) {
      const f = fronts[k];
      if (!reaches(f.x + LEFT, CY + TOP, f.r)) continue;
      context.beginPath();
      context.arc(f.x + LEFT + 0.5, CY + TOP + 0.5, f.r, 0, 2 * Math.PI);
      context.stroke();
    }
    context.restore();
  }
}

function step() {
  if (frame % FRAMES_PER_EMISSION === 0 && fronts.length < LIMIT) fronts.push({ x: sx, r: 0 });
  ++frame;
  sx += SOURCE_STEP;
  for (const f of fronts) f.r += FRONT_STEP;
  draw();
  ++window.sorgenti.presents;
  if (window.sorgenti.firstFrameMs === null) window.sorgenti.firstFrameMs = performance.now();
  if (mode !== 'still') requestAnimationFrame(step);
}

context.fillStyle = '#000';
context.fillRect(0, 0, 640, 480);
requestAnimationFrame(step);
