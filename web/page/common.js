// The page around the program, in classic scripts that share one global scope
// (so that the page also works opened from a file: the single-file page
// carries the program's WebAssembly inside it, base64, and these
// scripts inline). This one comes first: the screen's size, the page's
// elements, what the tests and figures read, and the page's calls into the
// machine. The machine's side is platform/hosts/web/web_host.cpp.
/* exported WIDTH, HEIGHT, canvas, box, status, field, pauseButton, stepButton, speedLabel,
   stopButton, context, query, stats, call */

const WIDTH = 640;
const HEIGHT = 480;

const canvas = document.getElementById('video');
const box = document.getElementById('schermo');
const status = document.getElementById('stato');
const field = document.getElementById('tastiera');
const pauseButton = document.getElementById('pausa');
const stepButton = document.getElementById('avanti');
const speedLabel = document.querySelector('#velocita span');
const stopButton = document.getElementById('ferma');
// Desynchronized: where the browser honours it, the canvas hands its frames to
// the display compositor itself, without a commit through the page's
// compositor for every present (a third less of the browser's CPU while
// animating, in headless Chromium).
const context = canvas.getContext('2d', { alpha: false, desynchronized: true });
const query = new URLSearchParams(location.search);

// What the page has shown, for the tests and the figures: the pictures put on
// the canvas (presents) and the machine's presents that changed it (frames),
// when the program's screen opened and its first frame came, the calls made.
const stats = { presents: 0, frames: 0, openMs: null, firstPresentMs: null, firstFrameMs: null,
                lastPresentMs: null, exitStatus: null, calls: {} };
window.sorgenti = stats;

let machine = null;  // the module object, once it is running
// While the program idles it sleeps until the page's next event.
let wakeIdle = null;

function call(name, ...args) {
  stats.calls[name] = (stats.calls[name] || 0) + 1;
  const exported = machine && machine['_' + name];
  if (exported) exported(...args);
  if (wakeIdle) wakeIdle();
}
