// Touches: a short one is a click where it was; one held still for half a
// second holds the right button until it is lifted; one that moves farther
// first drags with the left button held.
/* global canvas, box, call, pointerAt, LEFT, RIGHT, touchSeen, typing, resumeAudio */

const LONG_PRESS_MS = 500;
const STILL_PX = 10;
const touch = { id: null, start: null, timer: 0, mode: null };

function touchOf(event) {
  return [...event.changedTouches].find((t) => t.identifier === touch.id);
}

canvas.addEventListener('touchstart', (event) => {
  event.preventDefault();
  touchSeen();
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
  touchSeen();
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
  touchSeen();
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
