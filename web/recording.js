// The page's recordings and replays. F10 (or the "Registra" button) starts and
// stops a recording: the GIF of what was shown, timed by the machine's clock by
// the same rules as the native recorder, downloads at the stop, and "Scarica lo
// script" downloads the input script that replays the run. "Apri lezione", or
// a .script dropped on the page, starts the program afresh replaying it.
// The machine's side is in platform/hosts/web/web_host.cpp.
import { GIFEncoder } from './vendor/gifenc/gifenc.esm.js';

const WIDTH = 640;
const HEIGHT = 480;
const PIXELS = WIDTH * HEIGHT;
const CENTISECOND_NS = 10_000_000;
// A frame replaced before it was held this long gives its place to the next:
// viewers hold shorter frames for far longer than asked.
const LEAST_HOLD_CS = 2;
const LESSON_KEY = 'sorgenti-lezione';

// STEM-YYYYMMDD-HHMMSS.EXT, in local time, as the window names its files.
export function stampedName(stem, extension) {
  const t = new Date();
  const two = (n) => String(n).padStart(2, '0');
  return `${stem}-${t.getFullYear()}${two(t.getMonth() + 1)}${two(t.getDate())}-` +
    `${two(t.getHours())}${two(t.getMinutes())}${two(t.getSeconds())}${extension}`;
}

export function download(blob, name) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(blob);
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 1000);
}

const samePixels = (a, b) => {
  for (let i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
  return true;
};
const triples = (palette) => Array.from({ length: 16 },
  (_, i) => [palette[3 * i], palette[3 * i + 1], palette[3 * i + 2]]);

// Frames held for their emulated time in whole centiseconds, the remainder
// carried on, so the recording never drifts from the run.
class GifTimeline {
  constructor(pixels, palette, atNs) {
    this.encoder = GIFEncoder();
    this.startNs = atNs;
    this.written = 0;  // centiseconds
    this.first = true;
    this.globalPalette = palette;
    this.pending = pixels;
    this.pendingPalette = palette;
  }

  add(pixels, palette, atNs) {
    if (samePixels(pixels, this.pending) && samePixels(palette, this.pendingPalette)) return;
    if (this.centiseconds(atNs) >= this.written + LEAST_HOLD_CS) this.writePending(atNs);
    this.pending = pixels;
    this.pendingPalette = palette;
  }

  finish(atNs) {
    this.writePending(atNs);
    this.encoder.finish();
    return this.encoder.bytes();
  }

  centiseconds(atNs) {
    return atNs > this.startNs ? Math.floor((atNs - this.startNs) / CENTISECOND_NS) : 0;
  }

  writePending(untilNs) {
    const delay = Math.min(Math.max(this.centiseconds(untilNs) - this.written, 0), 65535);
    this.written += delay;
    const local = !this.first && !samePixels(this.pendingPalette, this.globalPalette);
    this.encoder.writeFrame(this.pending, WIDTH, HEIGHT, {
      palette: this.first || local ? triples(this.pendingPalette) : null,
      delay: delay * 10,
      colorDepth: 4,
      repeat: 0,
    });
    this.first = false;
  }
}

// Hooks the recording into the page: page gets the machine's calls, keys the
// F10 host key; machine() is the running module.
export function attachRecording({ page, machine, status, title, row }) {
  const words = { title, stem: 'sorgenti-e-fronti', paused: '(pausa)', recording: 'registrazione' };
  const state = { paused: false, timeline: null, gif: null, gifName: '', script: null, ticker: 0 };

  const button = (label, action) => {
    const b = document.createElement('button');
    b.type = 'button';
    b.textContent = label;
    b.addEventListener('click', action);
    row.append(b);
    return b;
  };

  function elapsed() {
    const s = Math.floor(machine()._sorgenti_record_seconds());
    return `${Math.floor(s / 60)}:${String(s % 60).padStart(2, '0')}`;
  }
  // The lasting state: paused, recording and for how long.
  function show() {
    const parts = [];
    if (state.paused) parts.push(words.paused);
    if (state.timeline) parts.push(`(${words.recording} ${elapsed()})`);
    status.textContent = parts.join(' ');
    document.title = state.paused ? `${words.title} ${words.paused}` : words.title;
  }

  page.words = (t, stem, paused, recording) => Object.assign(words, { title: t, stem, paused, recording });
  page.recordFrame = (pixelsAt, paletteAt, atNs) => {
    const heap = machine().HEAPU8;
    const pixels = heap.slice(pixelsAt, pixelsAt + PIXELS);
    const palette = heap.slice(paletteAt, paletteAt + 48);
    if (!state.timeline) state.timeline = new GifTimeline(pixels, palette, atNs);
    else state.timeline.add(pixels, palette, atNs);
  };
  page.recordStop = (atNs) => {
    state.gif = new Blob([state.timeline.finish(atNs)], { type: 'image/gif' });
    state.timeline = null;
  };

  const record = button('Registra', toggle);
  const script = button('Scarica lo script', () => {
    if (state.script) download(state.script, state.gifName.replace(/\.gif$/, '.script'));
  });
  script.disabled = true;

  function toggle() {
    const m = machine();
    if (!m || !m._sorgenti_record_start) return;
    if (!state.timeline) {
      state.gifName = stampedName(words.stem, '.gif');
      m._sorgenti_record_start();
      if (!state.timeline) return;  // the machine is not showing anything yet
      record.textContent = 'Ferma la registrazione';
      state.ticker = setInterval(show, 250);
      show();
      return;
    }
    // The GIF's name goes into the machine's buffer for it, the script comes back.
    const name = new TextEncoder().encode(state.gifName);
    const buffer = m._sorgenti_name_buffer();
    m.HEAPU8.set(name.subarray(0, 255), buffer);
    m.HEAPU8[buffer + Math.min(name.length, 255)] = 0;
    const text = m.UTF8ToString(m._sorgenti_record_stop());
    clearInterval(state.ticker);
    record.textContent = 'Registra';
    show();
    download(state.gif, state.gifName);
    state.script = new Blob([text], { type: 'text/plain' });
    script.disabled = false;
  }

  // A lesson replays from the start: the page starts afresh with it.
  function open(file) {
    if (!file) return;
    file.text().then((text) => {
      sessionStorage.setItem(LESSON_KEY, JSON.stringify({ name: file.name, text }));
      location.reload();
    });
  }
  const chooser = document.createElement('input');
  chooser.type = 'file';
  chooser.accept = '.script,text/plain';
  chooser.hidden = true;
  chooser.addEventListener('change', () => open(chooser.files[0]));
  row.append(chooser);
  button('Apri lezione', () => chooser.click());
  document.addEventListener('dragover', (event) => event.preventDefault());
  document.addEventListener('drop', (event) => {
    event.preventDefault();
    open(event.dataTransfer.files[0]);
  });

  return {
    toggle,
    fileName: (extension) => stampedName(words.stem, extension),
    paused(paused) {
      state.paused = paused;
      show();
    },
    // Before the run: a lesson opened last time becomes the program's script,
    // replayed in the page (which writes no files) and then left to the user.
    prepare(m) {
      const stored = sessionStorage.getItem(LESSON_KEY);
      if (!stored) return '';
      sessionStorage.removeItem(LESSON_KEY);
      const lesson = JSON.parse(stored);
      const path = `/${lesson.name.replace(/[^\w.-]/g, '_')}`;
      m.FS.writeFile(path, lesson.text);
      m.ENV.SORGENTI_SCRIPT = path;
      m.ENV.SORGENTI_HOST = 'desktop';
      return lesson.name;
    },
  };
}
