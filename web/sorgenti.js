// The page around the program: starts the machine, hands it the canvas, the
// mouse, touches, the keyboard and the speaker, and keeps the host keys for
// itself (and gives them buttons); recording.js records and replays. The
// machine's side is platform/hosts/web/web_host.cpp. A classic script, like the
// glue and recording.js before it, so that the page also works opened from a
// file: the single-file page carries the program's WebAssembly in
// SORGENTI_WASM (base64).
/* global createMachine, pageRecording */

const WIDTH = 640;
const HEIGHT = 480;
const TITLE = 'SORGENTI E FRONTI';

const canvas = document.getElementById('video');
const box = document.getElementById('schermo');
const status = document.getElementById('stato');
const field = document.getElementById('tastiera');
const pauseButton = document.getElementById('pausa');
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

// Frames: the machine converts its screen into RGBA in its own memory; the page
// copies the changed rows onto the canvas at once, or at the next animation
// frame when it did so less than a display refresh ago (the machine presents
// at most once a refresh, but its timers are late or early), and does nothing
// while nothing changed.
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
  if (stats.firstFrameMs === null) stats.firstFrameMs = stats.lastPresentMs;
}

// The tone: a square wave, quiet, through Web Audio. Browsers start audio only
// after a gesture, so the context is made at the first press; it runs only
// while a tone sounds, since a running context costs the browser CPU even
// when silent.
const audio = { context: null, oscillator: null };

function settleAudio() {
  const context = audio.context;
  if (!context) return;
  if (audio.oscillator && context.state === 'suspended') context.resume();
  if (!audio.oscillator && context.state === 'running') context.suspend();
}

function resumeAudio() {
  if (!audio.context && window.AudioContext) audio.context = new AudioContext();
  settleAudio();
}

function tone(hz) {
  if (audio.oscillator) {
    audio.oscillator.stop();
    audio.oscillator.disconnect();
    audio.oscillator = null;
  }
  if (hz !== 0 && !audio.context && window.AudioContext) audio.context = new AudioContext();
  if (hz !== 0 && audio.context) {
    const gain = audio.context.createGain();
    gain.gain.value = 0.05;
    gain.connect(audio.context.destination);
    audio.oscillator = new OscillatorNode(audio.context, { type: 'square', frequency: hz });
    audio.oscillator.connect(gain);
    audio.oscillator.start();
  }
  settleAudio();
}

let titleTimer = 0;
function flashTitle(text) {
  document.title = `${TITLE} — ${text}`;
  clearTimeout(titleTimer);
  titleTimer = setTimeout(() => { document.title = recording.title(); }, 2000);
}

const speedText = (s) => s === 0 ? 'velocità massima'
  : s >= 1 ? `velocità ×${s}` : `velocità ×1/${Math.round(1 / s)}`;

// The teachers' guide comes into the page once the program has started (or
// failed to): laying out its text before would hold up the program's start.
function showGuide() {
  const text = document.getElementById('testo-guida');
  if (!text) return;
  document.getElementById('guida').append(text.content);
  text.remove();
  fit();  // the page may now scroll, and be narrower by its scroll bar
}

// What the machine calls (through Module.page).
const page = {
  open() {
    stats.openMs = performance.now();
    showGuide();
    return context !== null;
  },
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
    stats.frames += 1;
    if (stats.firstPresentMs === null) stats.firstPresentMs = performance.now();
    frame.pointer = pointer;
    frame.top = Math.min(frame.top, top);
    frame.bottom = Math.max(frame.bottom, bottom);
    if (frame.requested) return;
    if (stats.lastPresentMs === null || performance.now() - stats.lastPresentMs >= REFRESH_MS) {
      draw();
    } else {
      frame.requested = requestAnimationFrame(draw);
    }
  },
  pointerVisible(visible) { canvas.style.cursor = visible ? 'default' : 'none'; },
  tone,
  paused(paused) {
    pauseButton.setAttribute('aria-pressed', String(paused));
    pauseButton.firstChild.textContent = paused ? 'Riprendi ' : 'Pausa ';
    clearTimeout(titleTimer);
    recording.paused(paused);
  },
  speed(s) {
    flashTitle(speedText(s));
    speedLabel.textContent = s === 0 ? 'max' : s >= 1 ? `×${s}` : `×1/${Math.round(1 / s)}`;
  },
  lineReading(reading) { typing.reading(reading); },
  // Resolves after ms, never when ms < 0, and at once at the next event.
  idle(ms) {
    return new Promise((resolve) => {
      const timer = ms >= 0 ? setTimeout(() => wakeIdle(), ms) : 0;
      wakeIdle = () => {
        clearTimeout(timer);
        wakeIdle = null;
        resolve();
      };
    });
  },
};

const recording = pageRecording.attachRecording({
  page, machine: () => machine, status, title: TITLE,
  buttons: { record: document.getElementById('registra'),
             script: document.getElementById('scarica'),
             open: document.getElementById('apri') },
  chooser: document.getElementById('scelta'),
});

// The screen. In full screen it fills the screen as far as 4:3 allows (the
// browser's nearest-neighbour scaling spreads the pixels), or at a whole scale
// with ?scala=intera; on the page, the largest whole scale that fits beside
// the lessons, and scaled down when even scale 1 is too wide.
const wholeOnly = query.get('scala') === 'intera';
const lessonsPanel = document.getElementById('lezioni');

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
    const beside = width - lessonsPanel.offsetWidth - 16;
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
const LEFT = 0, RIGHT = 1;
// The mouse events a browser makes up after a touch are not the user's.
let lastTouchMs = -Infinity;
const madeUp = () => performance.now() - lastTouchMs < 1000;
box.addEventListener('mousedown', (event) => {
  event.preventDefault();
  if (madeUp()) return;
  typing.focus();
  resumeAudio();
  pointerAt(event);
  if (event.button <= 2) call('sorgenti_button', BUTTONS[event.button], 1);
});
window.addEventListener('mouseup', (event) => {
  if (madeUp()) return;
  pointerAt(event);
  if (event.button <= 2) call('sorgenti_button', BUTTONS[event.button], 0);
});
window.addEventListener('mousemove', (event) => {
  if (!madeUp()) pointerAt(event);
});

// Touches: a short one is a click where it was; one held still for half a
// second holds the right button until it is lifted; one that moves farther
// first drags with the left button held.
const LONG_PRESS_MS = 500;
const STILL_PX = 10;
const touch = { id: null, start: null, timer: 0, mode: null };

function touchOf(event) {
  return [...event.changedTouches].find((t) => t.identifier === touch.id);
}

canvas.addEventListener('touchstart', (event) => {
  event.preventDefault();
  lastTouchMs = performance.now();
  if (touch.id !== null) return;
  const t = event.changedTouches[0];
  resumeAudio();
  typing.focus();
  Object.assign(touch, { id: t.identifier, start: { clientX: t.clientX, clientY: t.clientY },
                         mode: null });
  pointerAt(t);
  touch.timer = setTimeout(() => {
    if (touch.mode !== null) return;
    touch.mode = 'right';
    call('sorgenti_button', RIGHT, 1);
  }, LONG_PRESS_MS);
}, { passive: false });

canvas.addEventListener('touchmove', (event) => {
  event.preventDefault();
  lastTouchMs = performance.now();
  const t = touchOf(event);
  if (!t) return;
  if (touch.mode === null &&
      Math.hypot(t.clientX - touch.start.clientX, t.clientY - touch.start.clientY) > STILL_PX) {
    clearTimeout(touch.timer);
    touch.mode = 'drag';
    pointerAt(touch.start);
    call('sorgenti_button', LEFT, 1);
  }
  if (touch.mode !== null) pointerAt(t);
}, { passive: false });

function touchEnded(event) {
  event.preventDefault();
  lastTouchMs = performance.now();
  const t = touchOf(event);
  if (!t) return;
  clearTimeout(touch.timer);
  if (touch.mode === null) {
    pointerAt(touch.start);
    call('sorgenti_button', LEFT, 1);
    call('sorgenti_button', LEFT, 0);
  } else if (touch.mode === 'drag') {
    pointerAt(t);
    call('sorgenti_button', LEFT, 0);
  } else {
    call('sorgenti_button', RIGHT, 0);
  }
  touch.id = null;
  touch.mode = null;
}
canvas.addEventListener('touchend', touchEnded, { passive: false });
canvas.addEventListener('touchcancel', touchEnded, { passive: false });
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
  canvas.toBlob((blob) => pageRecording.download(blob, name), 'image/png');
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

function keyDown(event) {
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
}
canvas.addEventListener('keydown', keyDown);
field.addEventListener('keydown', keyDown);

// On a touch screen the program's line readings get the device's keyboard: a
// text field takes the focus while the program reads, and what is typed into
// it goes to the program as keys. The field always holds one blank, so that a
// Backspace has something to delete.
const touchScreen = navigator.maxTouchPoints > 0 ||
  (window.matchMedia && window.matchMedia('(pointer: coarse)').matches);
const typing = {
  active: false,
  reading(reading) {
    this.active = reading && touchScreen;
    if (this.active) {
      this.focus();
    } else if (document.activeElement === field) {
      canvas.focus();
    }
  },
  // Where the keys go now: the field while the program reads on a touch
  // screen, else the canvas.
  focus() {
    if (!this.active) {
      canvas.focus();
      return;
    }
    field.value = ' ';
    field.focus();
    field.setSelectionRange(1, 1);
  },
};
field.addEventListener('input', (event) => {
  if (event.inputType === 'deleteContentBackward') {
    call('sorgenti_control', CONTROL.Backspace);
  } else if (event.inputType === 'insertLineBreak') {
    call('sorgenti_control', CONTROL.Enter);
  } else if (event.data) {
    for (const ch of event.data) {
      if (ch === '\n') call('sorgenti_control', CONTROL.Enter);
      else call('sorgenti_text', ch.codePointAt(0));
    }
  }
  field.value = ' ';
  field.setSelectionRange(1, 1);
});
// The buttons under the screen: each does what its key does, and the keys
// stay with the screen. Ferma holds the right button while it is held.
for (const button of document.querySelectorAll('#comandi button[data-tasto]')) {
  button.addEventListener('pointerdown', (event) => event.preventDefault());
  button.addEventListener('click', () => {
    resumeAudio();
    HOST_KEYS[button.dataset.tasto]();
    typing.focus();
  });
}
for (const button of [document.getElementById('scarica'), document.getElementById('apri')]) {
  button.addEventListener('pointerdown', (event) => event.preventDefault());
  button.addEventListener('click', () => typing.focus());
}
let stopHeld = false;
function releaseStop() {
  if (!stopHeld) return;
  stopHeld = false;
  stopButton.setAttribute('aria-pressed', 'false');
  call('sorgenti_button', RIGHT, 0);
  typing.focus();
}
stopButton.addEventListener('pointerdown', (event) => {
  event.preventDefault();
  if (event.button !== 0 || stopHeld) return;
  stopButton.setPointerCapture(event.pointerId);
  stopHeld = true;
  stopButton.setAttribute('aria-pressed', 'true');
  resumeAudio();
  call('sorgenti_button', RIGHT, 1);
});
stopButton.addEventListener('pointerup', releaseStop);
stopButton.addEventListener('pointercancel', releaseStop);
stopButton.addEventListener('lostpointercapture', releaseStop);
stopButton.addEventListener('contextmenu', (event) => event.preventDefault());

let lastError = '';

function ended(code) {
  showGuide();
  stats.exitStatus = code;
  tone(0);
  canvas.style.cursor = 'default';
  recording.ended();
  recording.note(code === 0
    ? 'Il programma è terminato. Ricaricare la pagina per ricominciare.'
    : `Il programma è terminato con stato ${code}. ${lastError}`);
}

// What the address asks for: ?lezione=NAME plays a lesson, ?valori=V;A;T;O
// enters four values and starts the animation; anything else is said on the
// page and the program starts as usual. ?speed=N sets the device's speed as
// SORGENTI_SPEED does.
const LESSONS = ['at_rest', 'slower_than_wave', 'faster_than_wave', 'accelerating'];
const NUMBER = /^-?[0-9]+([.,][0-9]+)?$/;
const asked = {};
const problems = [];
if (query.has('lezione')) {
  const name = query.get('lezione');
  if (LESSONS.includes(name)) asked.SORGENTI_LESSON = name;
  else problems.push(`Nessuna lezione si chiama «${name}» (${LESSONS.join(', ')}).`);
}
if (query.has('valori')) {
  const values = query.get('valori');
  const parts = values.split(';');
  if (asked.SORGENTI_LESSON) {
    problems.push('Una lezione o dei valori, non entrambi: si gioca la lezione.');
  } else if (parts.length === 4 && parts.every((v) => NUMBER.test(v))) {
    asked.SORGENTI_VALUES = values;
  } else {
    problems.push(`«${values}» non sono quattro valori: servono quattro numeri separati da ` +
                  'punto e virgola, per esempio ?valori=1;0;1;2 oppure ?valori=0,5;0;1;2.');
  }
}
const address = document.getElementById('indirizzo');
address.value = location.href;
address.addEventListener('focus', () => address.select());
// A lesson opened on the page (recording.js) comes before them all.
const startMessage = recording.lesson
  ? `Lezione «${recording.lesson}» in corso: mouse e tastiera restano vostri in ogni momento.`
  : problems.length ? `${problems.join(' ')} Il programma parte come al solito.`
  : asked.SORGENTI_LESSON ? 'Lezione in corso: mouse e tastiera restano vostri in ogni momento.'
  : '';

// The run.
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
    if (!recording.prepare(m)) Object.assign(m.ENV, asked);
  }],
};
// The served page compiles the program while it loads (index.html); the
// single file carries it.
if (window.SORGENTI_COMPILED) {
  config.instantiateWasm = (imports, receive) => {
    // Instantiated at once: a task more would let the page's first layout
    // come before the program starts.
    window.SORGENTI_COMPILED
      .then((module) => receive(new WebAssembly.Instance(module, imports), module))
      .catch((error) => {
        showGuide();
        recording.ended();
        recording.note(`Il programma non si è caricato: ${error}`);
      });
    return {};
  };
} else if (window.SORGENTI_WASM) {
  const text = atob(window.SORGENTI_WASM);
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
  config.wasmBinary = bytes;
}
// The module object is config itself: the machine calls the page while it
// starts, before the promise settles.
machine = config;
fit();
recording.note(startMessage);
stats.startProblems = problems;
canvas.focus();
// main runs asynchronously, sleeping whenever it waits; the promise settles
// when it returns, or when it calls exit.
createMachine(config)
  .then(() => machine.ccall('main', 'number', ['number', 'number'], [0, 0], { async: true }))
  .then(ended, (error) => {
    if (error && error.name === 'ExitStatus') {
      ended(error.status);
    } else {
      showGuide();
      recording.ended();
      recording.note(`Il programma si è fermato: ${error}`);
    }
  });
