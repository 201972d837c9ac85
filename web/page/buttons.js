// The buttons under the screen: each does what its key does, and the keys
// stay with the screen. Ferma holds the right button while it is held.
/* global stopButton, call, HOST_KEYS, RIGHT, typing, resumeAudio */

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
