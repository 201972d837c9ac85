// On a touch screen the program's line readings get the device's keyboard: a
// text field takes the focus while the program reads, and what is typed into
// it goes to the program as keys. The field always holds one blank, so that a
// Backspace has something to delete.
/* exported typing */
/* global canvas, field, call, namedKey */

const touchScreen = navigator.maxTouchPoints > 0 ||
  (window.matchMedia && window.matchMedia('(pointer: coarse)').matches);
const typing = {
  active: false,
  reading(reading) {
    this.active = reading && touchScreen;
    if (this.active) {
      this.focus();
    } else if (document.activeElement === field) {
      canvas.focus();
    }
  },
  // Where the keys go now: the field while the program reads on a touch
  // screen, else the canvas.
  focus() {
    if (!this.active) {
      canvas.focus();
      return;
    }
    field.value = ' ';
    field.focus();
    field.setSelectionRange(1, 1);
  },
};
field.addEventListener('input', (event) => {
  if (event.inputType === 'deleteContentBackward') {
    namedKey('Backspace');
  } else if (event.inputType === 'insertLineBreak') {
    namedKey('Enter');
  } else if (event.data) {
    for (const ch of event.data) {
      if (ch === '\n') namedKey('Enter');
      else call('sorgenti_text', ch.codePointAt(0));
    }
  }
  field.value = ' ';
  field.setSelectionRange(1, 1);
});
