// The page around the program: starts the machine, hands it the canvas, the
// mouse, the keyboard and the speaker, and keeps the host keys for itself.
// The machine's side is platform/web/web_host.cpp.
import createMachine from './sorgenti-e-fronti.js';
import { attachRecording, download } from './recording.js';

const WIDTH = 640;
const HEIGHT = 480;
const TITLE = 'SORGENTI E FRONTI';

const canvas = document.getElementById('video');
const box = document.getElementById('schermo');
const status = document.getElementById('stato');
const context = canvas.getContext('2d', { alpha: false });
const query = new URLSearchParams(location.search);

// What the page has shown, for the tests and the figures.
const stats = { presents: 0, firstFrameMs: null, lastPresentMs: null, exitStatus: null };
window.sorgenti = stats;

let machine = null;  // the module object, once it is running
// While the program idles it sleeps until the page's next event.
let wakeIdle = null;

function call(name, ...args) {
  const exported = machine && machine['_' + name];
  if (exported) exported(...args);
  if (wakeIdle) wakeIdle();
}

// Frames: the machine converts its screen into RGBA in its own memory; the page
// copies the changed rows onto the canvas at the next animation frame, and
// does nothing while nothing changed.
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
  if (stats.firstFrameMs === null) stats.firstFrameMs = stats.lastPresentMs;
}

// The tone: a square wave, quiet, through Web Audio. Browsers start audio only
// after a gesture, so the context is resumed at the first press.
const audio = { context: null, oscillator: null };

function resumeAudio() {
  if (!audio.context && window.AudioContext) audio.context = new AudioContext();
  if (audio.context && audio.context.state === 'suspended') audio.context.resume();
}

function tone(hz) {
  if (audio.oscillator) {
    audio.oscillator.stop();
    audio.oscillator.disconnect();
    audio.oscillator = null;
  }
  if (hz === 0) return;
  resumeAudio();
  if (!audio.context) return;
  const gain = audio.context.createGain();
  gain.gain.value = 0.05;
  gain.connect(audio.context.destination);
  audio.oscillator = new OscillatorNode(audio.context, { type: 'square', frequency: hz });
  audio.oscillator.connect(gain);
  audio.oscillator.start();
}

let titleTimer = 0;
function flashTitle(text) {
  document.title = `${TITLE} — ${text}`;
  clearTimeout(titleTimer);
  titleTimer = setTimeout(() => { document.title = TITLE; }, 2000);
}

const speedText = (s) => s === 0 ? 'velocità massima'
  : s >= 1 ? `velocità ×${s}` : `velocità ×1/${Math.round(1 / s)}`;

// What the machine calls (through Module.page).
const page = {
  open() { return context !== null; },
  // The machine's buffer goes with the host: a frame still waiting is put on
  // the canvas now.
  close() {
    tone(0);
    if (frame.requested) {
      cancelAnimationFrame(frame.requested);
      draw();
    }
    frame.image = null;
  },
  present(pointer, top, bottom) {
    frame.pointer = pointer;
    frame.top = Math.min(frame.top, top);
    frame.bottom = Math.max(frame.bottom, bottom);
    if (!frame.requested) frame.requested = requestAnimationFrame(draw);
  },
  pointerVisible(visible) { canvas.style.cursor = visible ? 'default' : 'none'; },
  tone,
  paused(paused) {
    clearTimeout(titleTimer);
    recording.paused(paused);
  },
  speed(s) { flashTitle(speedText(s)); },
  idle(ms) {
    return new Promise((resolve) => {
      const timer = setTimeout(() => wakeIdle(), ms);
      wakeIdle = () => {
        clearTimeout(timer);
        wakeIdle = null;
        resolve();
      };
    });
  },
};

const recording = attachRecording({
  page, machine: () => machine, status, title: TITLE, row: document.getElementById('pulsanti'),
});

// The screen: the largest whole scale that fits, at least 1, nearest
// neighbour; in full screen the rest is black.
function fit() {
  let width, height;
  if (document.fullscreenElement === box) {
    width = window.innerWidth;
    height = window.innerHeight;
  } else {
    const other = document.body.offsetHeight - box.offsetHeight;
    width = document.documentElement.clientWidth - 16;
    height = window.innerHeight - other;
  }
  const scale = Math.max(1, Math.floor(Math.min(width / WIDTH, height / HEIGHT)));
  canvas.style.width = `${WIDTH * scale}px`;
  canvas.style.height = `${HEIGHT * scale}px`;
}
window.addEventListener('resize', fit);
document.addEventListener('fullscreenchange', fit);

// The mouse, in screen pixels. Presses count only on the screen; moves and
// releases anywhere, so a button released outside is never left down.
function pointerAt(event) {
  const r = canvas.getBoundingClientRect();
  const x = Math.floor((event.clientX - r.left) * WIDTH / r.width);
  const y = Math.floor((event.clientY - r.top) * HEIGHT / r.height);
  call('sorgenti_pointer', Math.min(Math.max(x, 0), WIDTH - 1),
       Math.min(Math.max(y, 0), HEIGHT - 1));
}
const BUTTONS = [0, 2, 1];  // the browser's left, middle, right → left, middle, right
box.addEventListener('mousedown', (event) => {
  event.preventDefault();
  canvas.focus();
  resumeAudio();
  pointerAt(event);
  if (event.button <= 2) call('sorgenti_button', BUTTONS[event.button], 1);
});
window.addEventListener('mouseup', (event) => {
  pointerAt(event);
  if (event.button <= 2) call('sorgenti_button', BUTTONS[event.button], 0);
});
window.addEventListener('mousemove', pointerAt);
box.addEventListener('contextmenu', (event) => event.preventDefault());

// The keyboard: characters as typed, a few control keys as their codes, keys
// without a character as their scan codes; the host keys stay on the page.
const CONTROL = { Enter: 13, Backspace: 8, Tab: 9, Escape: 27 };
const SCAN = {
  ArrowUp: 72, ArrowDown: 80, ArrowLeft: 75, ArrowRight: 77,
  Home: 71, End: 79, PageUp: 73, PageDown: 81, Insert: 82, Delete: 83,
  F1: 59, F2: 60, F3: 61, F4: 62, F5: 63, F6: 64,
};

function screenshot() {
  const name = recording.fileName('.png');
  canvas.toBlob((blob) => download(blob, name), 'image/png');
}

const HOST_KEYS = {
  F7: () => call('sorgenti_speed_step', -1),
  F8: () => call('sorgenti_speed_step', 1),
  F9: () => call('sorgenti_toggle_pause'),
  F10: () => recording.toggle(),
  Pause: () => call('sorgenti_toggle_pause'),
  F11: () => (document.fullscreenElement ? document.exitFullscreen() : box.requestFullscreen()),
  F12: screenshot,
};

canvas.addEventListener('keydown', (event) => {
  resumeAudio();
  const key = event.key;
  if (HOST_KEYS[key]) {
    event.preventDefault();
    if (!event.repeat) HOST_KEYS[key]();
  } else if (CONTROL[key] !== undefined) {
    event.preventDefault();
    call('sorgenti_control', CONTROL[key]);
  } else if (SCAN[key] !== undefined) {
    event.preventDefault();
    call('sorgenti_special', SCAN[key]);
  } else if ([...key].length === 1 && !event.metaKey &&
             (!event.ctrlKey || event.getModifierState('AltGraph'))) {
    event.preventDefault();
    call('sorgenti_text', key.codePointAt(0));
  }
});

let lastError = '';

function ended(code) {
  stats.exitStatus = code;
  tone(0);
  canvas.style.cursor = 'default';
  status.textContent = code === 0
    ? 'Il programma è terminato. Ricaricare la pagina per ricominciare.'
    : `Il programma è terminato con stato ${code}. ${lastError}`;
}

// The run. ?speed=N sets the device's speed as SORGENTI_SPEED does.
const config = {
  page,
  canvas,
  noInitialRun: true,
  stdin: () => null,
  print: (text) => console.log(text),
  printErr: (text) => {
    lastError = text;
    console.error(text);
  },
  preRun: [(m) => {
    if (query.has('speed')) m.ENV.SORGENTI_SPEED = query.get('speed');
    const lesson = recording.prepare(m);
    if (lesson) console.log(`lezione: ${lesson}`);
  }],
};
// The module object is config itself: the machine calls the page while it
// starts, before the promise settles.
machine = config;
fit();
status.textContent = '';
canvas.focus();
// main runs asynchronously, sleeping whenever it waits; the promise settles
// when it returns, or when it calls exit.
createMachine(config)
  .then(() => machine.ccall('main', 'number', ['number', 'number'], [0, 0], { async: true }))
  .then(ended, (error) => {
    if (error && error.name === 'ExitStatus') ended(error.status);
    else status.textContent = `Il programma si è fermato: ${error}`;
  });
