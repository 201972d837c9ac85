// The keyboard: characters as typed, a few control keys as their codes, keys
// without a character as their scan codes; the host keys stay on the page.
/* exported CONTROL, HOST_KEYS */
/* global canvas, box, field, call, recording, pageRecording, resumeAudio */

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
