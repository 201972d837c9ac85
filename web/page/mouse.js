// The mouse, in screen pixels. Presses count only on the screen; moves and
// releases anywhere, so a button released outside is never left down.
/* exported pointerAt, LEFT, RIGHT, touchSeen */
/* global WIDTH, HEIGHT, canvas, box, call, typing, resumeAudio */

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
const touchSeen = () => { lastTouchMs = performance.now(); };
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
