// The keyboard: the host keys stay on the page; a named key (Enter, the
// arrows, F1, ...) goes to the machine by its KeyboardEvent.key, which the
// machine's table of keys turns into its code (platform/device/key_names.h);
// a character goes as typed.
/* exported namedKey, HOST_KEYS */
/* global canvas, box, field, call, machine, stats, wakeIdle, recording, pageRecording,
   resumeAudio */

// The name is written into the machine's buffer for it and handed over by a
// direct call, as every call of the page's is; true when the key was one of
// the table's.
function namedKey(name) {
  if (!machine || !machine._sorgenti_key) return false;
  stats.calls.sorgenti_key = (stats.calls.sorgenti_key || 0) + 1;
  const { buffer } = machine.putTexts(machine._sorgenti_key_buffer, name);
  const taken = machine._sorgenti_key(buffer) === 1;
  if (taken && wakeIdle) wakeIdle();
  return taken;
}

function screenshot() {
  const name = recording.fileName('.png');
  canvas.toBlob((blob) => pageRecording.download(blob, name), 'image/png');
}

const HOST_KEYS = {
  F7: () => call('sorgenti_speed_step', -1),
  F8: () => call('sorgenti_speed_step', 1),
  F6: () => call('sorgenti_step_frame'),
  F9: () => call('sorgenti_toggle_pause'),
  // The machine starts and stops it at its next point of input: it is woken.
  F10: () => {
    recording.toggle();
    if (wakeIdle) wakeIdle();
  },
  Pause: () => call('sorgenti_toggle_pause'),
  F11: () => (document.fullscreenElement ? document.exitFullscreen() : box.requestFullscreen()),
  F12: screenshot,
};

function keyDown(event) {
  resumeAudio();
  const key = event.key;
  // Tab moves the focus along the page's controls, as on any page: the
  // program has no use for it, and the screen would otherwise keep the
  // keyboard for ever.
  if (key === 'Tab') return;
  if (HOST_KEYS[key]) {
    event.preventDefault();
    if (!event.repeat) HOST_KEYS[key]();
  } else if ([...key].length > 1 && namedKey(key)) {
    event.preventDefault();
  } else if ([...key].length === 1 && !event.metaKey &&
             (!event.ctrlKey || event.getModifierState('AltGraph'))) {
    event.preventDefault();
    call('sorgenti_text', key.codePointAt(0));
  }
}
canvas.addEventListener('keydown', keyDown);
field.addEventListener('keydown', keyDown);
