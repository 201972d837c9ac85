// The page's recordings and replays. F10 (or the "Registra" button) starts and
// stops a recording: the GIF of what was shown, made by the program's own
// recorder inside the module (the window's, so the same frames give the same
// bytes), downloads at the stop, and "Scarica lo script" downloads the input
// script that replays the run; every recording's script stays to be had by a
// link of its own under the buttons. "Apri lezione", or a .script dropped on the
// page, starts the program afresh replaying it. The machine's side is in
// platform/hosts/web/web_host.cpp. A classic script: it leaves
// window.pageRecording for the page's scripts (web/page/) after it.
(() => {
  const LESSON_KEY = 'sorgenti-lezione';
  // The most a recording in the page holds: far beyond a lesson (a minute of
  // a moving source is about 50 MB), well within what a tab can keep.
  const LIMIT_BYTES = 512 * 1000 * 1000;
  const megabytes = (bytes) => `${(bytes / 1e6).toFixed(1).replace('.', ',')} MB`;

  // STEM-YYYYMMDD-HHMMSS.EXT, in local time, as the window names its files.
  function stampedName(stem, extension) {
    const t = new Date();
    const two = (n) => String(n).padStart(2, '0');
    return `${stem}-${t.getFullYear()}${two(t.getMonth() + 1)}${two(t.getDate())}-` +
      `${two(t.getHours())}${two(t.getMinutes())}${two(t.getSeconds())}${extension}`;
  }

  const scriptName = (gifName) => gifName.replace(/\.gif$/, '.script');

  function download(blob, name) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
  }

  // A lesson opened on the page waits here while the page starts afresh.
  // One that cannot be read back is dropped, and said (lost): the page starts
  // as usual.
  function takeOpenedLesson() {
    let stored = null;
    try {
      stored = sessionStorage.getItem(LESSON_KEY);
      sessionStorage.removeItem(LESSON_KEY);
      const lesson = stored ? JSON.parse(stored) : null;
      const whole = lesson && typeof lesson.name === 'string' && typeof lesson.text === 'string';
      return { lesson: whole ? lesson : null, lost: stored !== null && !whole };
    } catch (error) {
      return { lesson: null, lost: stored !== null };
    }
  }

  // Hooks the recording into the page. page gets the machine's calls; machine()
  // is the running module; status is the status line, where the lasting state
  // (paused, recording and for how long) goes, else the page's last note;
  // words are the program's (title, stem, paused, recording), which the page
  // fills in when the machine opens its screen; the buttons are Registra,
  // Scarica lo script and Apri lezione, chooser the file field behind the last.
  function attachRecording({ page, machine, status, words, buttons, chooser }) {
    // chunks: the GIF's finished parts while a recording runs, kept as Blobs
    // outside the module's memory and the script's heap.
    const state = { paused: false, chunks: null, gif: null, gifName: '', script: null,
                    scriptName: '', ticker: 0, note: '', over: false, stopping: false,
                    names: new Set(), bytes: 0 };
    // One link for each recording's script, the latest last; its Blob stays
    // for as long as the page does.
    const scripts = document.createElement('p');
    scripts.id = 'script-registrazioni';
    scripts.hidden = true;
    scripts.append('Script delle registrazioni:');
    buttons.script.parentElement.after(scripts);
    const { lesson, lost } = takeOpenedLesson();

    function elapsed() {
      const s = Math.floor(machine()._sorgenti_record_seconds());
      return `${Math.floor(s / 60)}:${String(s % 60).padStart(2, '0')}`;
    }
    const lastingTitle = () => (state.paused ? `${words.title} ${words.paused}` : words.title);
    function show() {
      const parts = [];
      if (state.paused) parts.push(words.paused);
      if (state.chunks) parts.push(`(${words.recording} ${elapsed()}, ${megabytes(state.bytes)})`);
      // Written only when it changes: each change lays out and paints the page.
      const text = parts.length ? parts.join(' ') : state.note;
      if (status.textContent !== text) status.textContent = text;
    }

    // Finished parts are kept as Blobs, outside the module's memory and the
    // script's heap; at LIMIT_BYTES the recording stops and downloads.
    page.recordChunk = (bytes) => {
      if (!state.chunks) return;
      state.chunks.push(new Blob([bytes]));
      state.bytes += bytes.length;
      if (state.bytes >= LIMIT_BYTES && !state.stopping) {
        state.note = `Registrazione fermata: ha raggiunto ${megabytes(LIMIT_BYTES)}, il massimo.`;
        toggle();
      }
    };
    page.recordStop = () => {
      state.gif = new Blob(state.chunks || [], { type: 'image/gif' });
      state.chunks = null;
    };
    // The machine stops a recording at its next point of input, where a replay
    // stops it too; then the GIF downloads and its script can be had.
    page.recordScript = (text) => {
      state.stopping = false;
      download(state.gif, state.gifName);
      state.script = new Blob([text], { type: 'text/plain' });
      state.scriptName = scriptName(state.gifName);
      const link = document.createElement('a');
      link.href = URL.createObjectURL(state.script);
      link.download = state.scriptName;
      link.textContent = link.download;
      scripts.append(' ', link);
      scripts.hidden = false;
      buttons.script.disabled = false;
      show();
    };

    const shown = (recording) => {
      buttons.record.firstChild.textContent = recording ? 'Ferma la registrazione ' : 'Registra ';
      buttons.record.setAttribute('aria-pressed', String(recording));
    };
    function toggle() {
      const m = machine();
      if (state.over || state.stopping || !m || !m._sorgenti_record_start) return;
      if (!state.chunks) {
        // Two recordings within one second get two names, as in the window.
        const stamped = stampedName(words.stem, '');
        let base = stamped;
        for (let n = 2; state.names.has(base); ++n) base = `${stamped}-${n}`;
        state.names.add(base);
        state.gifName = `${base}.gif`;
        // The GIF's name goes into the machine's buffer for it: the script
        // names it, whenever the recording ends.
        const name = new TextEncoder().encode(state.gifName);
        const buffer = m._sorgenti_name_buffer();
        m.HEAPU8.set(name.subarray(0, 255), buffer);
        m.HEAPU8[buffer + Math.min(name.length, 255)] = 0;
        state.chunks = [];
        state.bytes = 0;
        if (!m._sorgenti_record_start()) {
          state.chunks = null;  // the machine is not showing anything yet
          return;
        }
        shown(true);
        state.ticker = setInterval(show, 250);
        show();
        return;
      }
      state.stopping = true;
      m._sorgenti_record_stop();
      clearInterval(state.ticker);
      shown(false);
      show();
    }
    // Closing or reloading the tab while a recording runs asks first.
    window.addEventListener('beforeunload', (event) => {
      if (!state.chunks) return;
      event.preventDefault();
      event.returnValue = '';
    });
    buttons.script.disabled = true;
    buttons.script.addEventListener('click', () => {
      // The latest finished recording's, also while another one runs.
      if (state.script) download(state.script, state.scriptName);
    });

    // The machine's reader checks a script whole: empty when it plays, else
    // the reader's line ("NAME:LINE: what is wrong").
    function scriptProblem(name, text) {
      const m = machine();
      if (!m || !m._sorgenti_check_script) return '';
      const { lengths } = m.putTexts(m._sorgenti_check_buffer, name, text);
      return m.textAt(m._sorgenti_check_script(lengths[0]));
    }
    // The kind of fault a reader's line names, in a few words.
    function faultOf(line) {
      const what = line.replace(/^.*?:\d+: /, '');
      if (/^no command called/.test(what)) return 'c\'è un comando che non esiste';
      if (/not UTF-8/.test(what)) return 'il testo non è UTF-8';
      if (/^type/.test(what)) return 'c\'è un testo da scrivere che nessun tasto dà';
      if (/^record/.test(what)) return 'una registrazione non si apre o non si chiude';
      return 'c\'è un comando scritto male';
    }
    // What the page says, in the status line, of a file it will not play; the
    // run on the screen goes on.
    function refuse(text, line) {
      state.note = text;
      show();
      if (line) console.error(line);
    }

    // A lesson replays from the start: the page starts afresh with it, without
    // the lesson or values its address may ask for. A file that is not a
    // script it can play is refused with a message, and the run goes on.
    function open(file) {
      if (!file) return;
      file.arrayBuffer().then((bytes) => {
        let text;
        try {
          text = new TextDecoder('utf-8', { fatal: true }).decode(bytes);
        } catch (error) {
          refuse(`«${file.name}» non è uno script: il suo testo non è UTF-8.`);
          return;
        }
        const problem = scriptProblem(file.name, text);
        if (/: longer than \d+ bytes/.test(problem)) {
          refuse(`«${file.name}» non è uno script: è più lungo di quanto uno script possa essere.`,
                 problem);
          return;
        }
        if (problem) {
          const line = (/:(\d+): /.exec(problem) || [])[1];
          refuse(`«${file.name}» non è uno script che il programma sa leggere` +
                 `${line ? ` (riga ${line}: ${faultOf(problem)})` : ''}.`, problem);
          return;
        }
        try {
          sessionStorage.setItem(LESSON_KEY, JSON.stringify({ name: file.name, text }));
        } catch (error) {
          refuse(`«${file.name}» non si può aprire: il browser non ha spazio per tenerlo.`);
          return;
        }
        const address = new URL(location.href);
        address.searchParams.delete('lezione');
        address.searchParams.delete('valori');
        address.hash = '';
        if (address.href === location.href) location.reload();
        else location.assign(address.href);
      }, () => refuse(`«${file.name}» non si legge.`));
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
      // What the page says of a lesson it kept and cannot read back.
      lessonLost: lost ? 'La lezione aperta prima non si può riprendere: ' +
        'il browser ne ha conservato un testo guasto.' : '',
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
      // The program has ended; a recording that was going has been completed
      // and downloaded as the machine switched off.
      ended() {
        state.over = true;
        state.chunks = null;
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
