// What the machine calls (through Module.page): its screen opened and closed,
// its frames, the pointer, the tone, the front panel, line readings, its words
// and its idle waits; recording.js adds the recording's calls.
/* exported page, recording */
/* global pageRecording, canvas, status, pauseButton, stepButton, speedLabel, stats, frame, draw,
   REFRESH_MS, tone, flashTitle, speedText, typing, takeWords, words, titleTimer,
   wakeIdle:writable, context, machine */

const page = {
  open() {
    stats.openMs = performance.now();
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
    stepButton.disabled = !paused;
    clearTimeout(titleTimer);
    recording.paused(paused);
  },
  speed(s) {
    flashTitle(speedText(s));
    speedLabel.textContent = s === 0 ? 'max' : s >= 1 ? `×${s}` : `×1/${Math.round(1 / s)}`;
  },
  lineReading(reading) { typing.reading(reading); },
  // The program's words, when its screen opens.
  words(title, stem, paused, recordingWord, speed, fastest) {
    takeWords({ title, stem, paused, recording: recordingWord, speed, fastest });
  },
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
  page, machine: () => machine, status, words,
  buttons: { record: document.getElementById('registra'),
             script: document.getElementById('scarica'),
             open: document.getElementById('apri') },
  chooser: document.getElementById('scelta'),
});
