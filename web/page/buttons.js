// The buttons under the screen: each does what its key does. Pressed with the
// pointer, the keys go back to the screen; pressed from the keyboard (Tab to
// it, then Enter or Space), the focus stays on the button, so the next one is
// a Tab away. Ferma holds the right button while it is held, by the pointer or
// by Enter or Space.
/* global stopButton, call, HOST_KEYS, RIGHT, typing, resumeAudio */

// A click made by a pointer, not by a key or a screen reader.
const byPointer = (event) => event.detail > 0;

for (const button of document.querySelectorAll('#comandi button[data-tasto]')) {
  button.addEventListener('pointerdown', (event) => event.preventDefault());
  button.addEventListener('click', (event) => {
    resumeAudio();
    HOST_KEYS[button.dataset.tasto]();
    if (byPointer(event)) typing.focus();
  });
}
for (const id of ['scarica', 'apri', 'ascolta', 'dati']) {
  const button = document.getElementById(id);
  button.addEventListener('pointerdown', (event) => event.preventDefault());
  button.addEventListener('click', (event) => {
    if (byPointer(event)) typing.focus();
  });
}
let stopHeld = null;  // 'pointer' or 'key' while Ferma is held
function holdStop(how) {
  if (stopHeld) return;
  stopHeld = how;
  stopButton.setAttribute('aria-pressed', 'true');
  resumeAudio();
  call('sorgenti_button', RIGHT, 1);
}
function releaseStop(how) {
  if (stopHeld !== how) return;
  stopHeld = null;
  stopButton.setAttribute('aria-pressed', 'false');
  call('sorgenti_button', RIGHT, 0);
  if (how === 'pointer') typing.focus();
}
stopButton.addEventListener('pointerdown', (event) => {
  event.preventDefault();
  if (event.button !== 0 || stopHeld) return;
  stopButton.setPointerCapture(event.pointerId);
  holdStop('pointer');
});
for (const type of ['pointerup', 'pointercancel', 'lostpointercapture']) {
  stopButton.addEventListener(type, () => releaseStop('pointer'));
}
stopButton.addEventListener('keydown', (event) => {
  if (event.key !== 'Enter' && event.key !== ' ') return;
  event.preventDefault();
  if (!event.repeat) holdStop('key');
});
stopButton.addEventListener('keyup', (event) => {
  if (event.key === 'Enter' || event.key === ' ') releaseStop('key');
});
stopButton.addEventListener('blur', () => releaseStop('key'));
stopButton.addEventListener('contextmenu', (event) => event.preventDefault());
