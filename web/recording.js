// The page's recordings and replays. F10 (or the "Registra" button) starts and
// stops a recording: the GIF of what was shown, timed by the machine's clock by
// the same rules as the native recorder, downloads at the stop, and "Scarica lo
// script" downloads the input script that replays the run. "Apri lezione", or
// a .script dropped on the page, starts the program afresh replaying it.
// The machine's side is in platform/hosts/web/web_host.cpp. A classic script:
// it needs the encoder's script (window.gifenc) before it, and leaves
// window.pageRecording for the page's scripts (web/page/) after it.
/* global gifenc */
(() => {
  const WIDTH = 640;
  const HEIGHT = 480;
  const PIXELS = WIDTH * HEIGHT;
  const CENTISECOND_NS = 10_000_000;
  // A frame replaced before it was held this long gives its place to the next:
  // viewers hold shorter frames for far longer than asked.
  const LEAST_HOLD_CS = 2;
  const LESSON_KEY = 'sorgenti-lezione';

  // STEM-YYYYMMDD-HHMMSS.EXT, in local time, as the window names its files.
  function stampedName(stem, extension) {
    const t = new Date();
    const two = (n) => String(n).padStart(2, '0');
    return `${stem}-${t.getFullYear()}${two(t.getMonth() + 1)}${two(t.getDate())}-` +
      `${two(t.getHours())}${two(t.getMinutes())}${two(t.getSeconds())}${extension}`;
  }

  function download(blob, name) {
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
  // The 16 colours, and 16 unused after them: index 16 is the pixel a frame
  // leaves as the frame before it showed.
  const KEEP = 16;
  const triples = (palette) => Array.from({ length: 32 },
    (_, i) => (i < 16 ? [palette[3 * i], palette[3 * i + 1], palette[3 * i + 2]] : [0, 0, 0]));

  // Frames held for their emulated time in whole centiseconds, the remainder
  // carried on, so the recording never drifts from the run. The encoder writes
  // whole screens only, so a frame after the first gives only the pixels that
  // changed and leaves the rest (KEEP, transparent, laid over the frame before):
  // the same screens, a fraction of the bytes. A frame whose colours changed is
  // written whole.
  class GifTimeline {
    constructor(pixels, palette, atNs) {
      this.encoder = gifenc.GIFEncoder();
      this.startNs = atNs;
      this.written = 0;  // centiseconds
      this.first = true;
      this.globalPalette = palette;
      this.pending = pixels;
      this.pendingPalette = palette;
      this.shown = null;  // the frame last written, and its colours
      this.shownPalette = null;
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
      const whole = this.first || !samePixels(this.pendingPalette, this.shownPalette);
      let indices = this.pending;
      if (!whole) {
        indices = new Uint8Array(PIXELS);
        for (let i = 0; i < PIXELS; ++i) {
          indices[i] = this.pending[i] === this.shown[i] ? KEEP : this.pending[i];
        }
      }
      this.encoder.writeFrame(indices, WIDTH, HEIGHT, {
        palette: this.first || local ? triples(this.pendingPalette) : null,
        delay: delay * 10,
        colorDepth: 5,
        transparent: !whole,
        transparentIndex: KEEP,
        dispose: 1,  // left in place under the next frame
        repeat: 0,
      });
      this.first = false;
      this.shown = this.pending;
      this.shownPalette = this.pendingPalette;
    }
  }

  // A lesson opened on the page waits here while the page starts afresh.
  function takeOpenedLesson() {
    const stored = sessionStorage.getItem(LESSON_KEY);
    if (!stored) return null;
    sessionStorage.removeItem(LESSON_KEY);
    return JSON.parse(stored);
  }

  // Hooks the recording into the page. page gets the machine's calls; machine()
  // is the running module; status is the status line, where the lasting state
  // (paused, recording and for how long) goes, else the page's last note;
  // words are the program's (title, stem, paused, recording), which the page
  // fills in when the machine opens its screen; the buttons are Registra,
  // Scarica lo script and Apri lezione, chooser the file field behind the last.
  function attachRecording({ page, machine, status, words, buttons, chooser }) {
    const state = { paused: false, timeline: null, gif: null, gifName: '', script: null, ticker: 0,
                    note: '', over: false };
    const lesson = takeOpenedLesson();

    function elapsed() {
      const s = Math.floor(machine()._sorgenti_record_seconds());
      return `${Math.floor(s / 60)}:${String(s % 60).padStart(2, '0')}`;
    }
    const lastingTitle = () => (state.paused ? `${words.title} ${words.paused}` : words.title);
    function show() {
      const parts = [];
      if (state.paused) parts.push(words.paused);
      if (state.timeline) parts.push(`(${words.recording} ${elapsed()})`);
      status.textContent = parts.length ? parts.join(' ') : state.note;
    }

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

    const shown = (recording) => {
      buttons.record.firstChild.textContent = recording ? 'Ferma la registrazione ' : 'Registra ';
      buttons.record.setAttribute('aria-pressed', String(recording));
    };
    function toggle() {
      const m = machine();
      if (state.over || !m || !m._sorgenti_record_start) return;
      if (!state.timeline) {
        state.gifName = stampedName(words.stem, '.gif');
        m._sorgenti_record_start();
        if (!state.timeline) return;  // the machine is not showing anything yet
        shown(true);
        state.ticker = setInterval(show, 250);
        show();
        return;
      }
      // The GIF's name goes into the machine's buffer for it, the script comes back.
      const name = new TextEncoder().encode(state.gifName);
      const buffer = m._sorgenti_name_buffer();
      m.HEAPU8.set(name.subarray(0, 255), buffer);
      m.HEAPU8[buffer + Math.min(name.length, 255)] = 0;
      const text = m.textAt(m._sorgenti_record_stop());
      clearInterval(state.ticker);
      shown(false);
      show();
      download(state.gif, state.gifName);
      state.script = new Blob([text], { type: 'text/plain' });
      buttons.script.disabled = false;
    }
    buttons.script.disabled = true;
    buttons.script.addEventListener('click', () => {
      if (state.script) download(state.script, state.gifName.replace(/\.gif$/, '.script'));
    });

    // A lesson replays from the start: the page starts afresh with it, without
    // the lesson or values its address may ask for.
    function open(file) {
      if (!file) return;
      file.text().then((text) => {
        sessionStorage.setItem(LESSON_KEY, JSON.stringify({ name: file.name, text }));
        const address = new URL(location.href);
        address.searchParams.delete('lezione');
        address.searchParams.delete('valori');
        address.hash = '';
        if (address.href === location.href) location.reload();
        else location.assign(address.href);
      });
    }
    chooser.addEventListener('change', () => open(chooser.files[0]));
    buttons.open.addEventListener('click', () => chooser.click());
    document.addEventListener('dragover', (event) => event.preventDefault());
    document.addEventListener('drop', (event) => {
      event.preventDefault();
      open(event.dataTransfer.files[0]);
    });

    return {
      toggle,
      lesson: lesson ? lesson.name : '',
      title: lastingTitle,
      fileName: (extension) => stampedName(words.stem, extension),
      paused(paused) {
        state.paused = paused;
        document.title = lastingTitle();
        show();
      },
      // What the status line says while nothing lasting is to be said.
      note(text) {
        state.note = text;
        show();
      },
      // The program has ended: a recording still going ends with it, unsaved.
      ended() {
        state.over = true;
        state.timeline = null;
        state.paused = false;
        clearInterval(state.ticker);
        shown(false);
        buttons.record.disabled = true;
      },
      // Before the run: a lesson opened last time becomes the program's script,
      // replayed in the page (which writes no files) and then left to the user.
      prepare(m) {
        if (!lesson) return false;
        const path = `/${lesson.name.replace(/[^\w.-]/g, '_')}`;
        m.giveScript(path, lesson.text);
        m.ENV.SORGENTI_SCRIPT = path;
        m.ENV.SORGENTI_HOST = 'desktop';
        return true;
      },
    };
  }

  window.pageRecording = { attachRecording, download, stampedName };
})();
