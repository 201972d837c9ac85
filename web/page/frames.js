// Frames: the machine converts its screen into RGBA in its own memory; the page
// copies the changed rows onto the canvas at once, or at the next animation
// frame when it did so less than a display refresh ago (the machine presents
// at most once a refresh, but its timers are late or early), and does nothing
// while nothing changed.
/* exported REFRESH_MS, frame, draw */
/* global WIDTH, HEIGHT, context, machine, stats, showGuide */

const REFRESH_MS = 1000 / 60;
const frame = { pointer: 0, top: HEIGHT, bottom: -1, requested: 0, image: null };

function draw() {
  frame.requested = 0;
  const heap = machine.HEAPU8;
  if (!frame.image || frame.image.data.buffer !== heap.buffer ||
      frame.image.data.byteOffset !== frame.pointer) {
    const pixels = new Uint8ClampedArray(heap.buffer, frame.pointer, WIDTH * HEIGHT * 4);
    frame.image = new ImageData(pixels, WIDTH, HEIGHT);
  }
  context.putImageData(frame.image, 0, 0, 0, frame.top, WIDTH, frame.bottom - frame.top + 1);
  frame.top = HEIGHT;
  frame.bottom = -1;
  stats.presents += 1;
  stats.lastPresentMs = performance.now();
  if (stats.firstFrameMs === null) {
    stats.firstFrameMs = stats.lastPresentMs;
    // The rest of the page is laid out once this frame is painted: an
    // animation frame's callback runs before that paint, its timer after it.
    requestAnimationFrame(() => setTimeout(showGuide));
  }
}
