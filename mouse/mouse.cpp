// The mouse routines: each one a call of the driver's software interrupt.
#include "mouse/mouse.h"

#include "platform/api/mouse_interrupt.h"
#include "platform/device/word16.h"

namespace {

using platform::MouseRegisters;

using platform::to_signed_word;
using platform::to_word;

MouseRegisters call(uint16_t function, int16_t bx = 0, int16_t cx = 0, int16_t dx = 0) {
  MouseRegisters regs;
  regs.ax = function;
  regs.bx = to_word(bx);
  regs.cx = to_word(cx);
  regs.dx = to_word(dx);
  platform::mouse_interrupt(regs);
  return regs;
}

constexpr int16_t kLeft = 0;
constexpr int16_t kRight = 1;
constexpr int16_t kLeftAlone = 1;
constexpr int16_t kRightAlone = 2;

int16_t pressed_alone(int16_t button, int16_t alone) {
  int16_t stato = 0, conteggio = 0;
  mouseottinfoppremuto(stato, conteggio, button);  // the count is cleared, not used
  return stato == alone ? 1 : 0;
}

int16_t released(int16_t button) {
  int16_t stato = 0, conteggio = 0;
  mouseottinfoprilasciato(stato, conteggio, button);
  return stato == 0 && conteggio > 0 ? 1 : 0;
}

}  // namespace

void mousereset() {
  call(0x21);
}

int16_t mouseinit() {
  return call(0x00).ax != 0 ? 1 : 0;
}

void mostramouse() {
  call(0x01);
}

void nascondimouse() {
  call(0x02);
}

void coordmouse(int16_t& x, int16_t& y) {
  const MouseRegisters regs = call(0x03);
  x = to_signed_word(regs.cx);
  y = to_signed_word(regs.dx);
}

void mouseimpostaposizione(int16_t x, int16_t y) {
  call(0x04, 0, x, y);
}

void mouseottinfoppremuto(int16_t& stato, int16_t& conteggio, int16_t pulsante) {
  const MouseRegisters regs = call(0x05, pulsante);
  stato = to_signed_word(regs.ax);
  conteggio = to_signed_word(regs.bx);
}

void mouseottinfoprilasciato(int16_t& stato, int16_t& conteggio, int16_t pulsante) {
  const MouseRegisters regs = call(0x06, pulsante);
  stato = to_signed_word(regs.ax);
  conteggio = to_signed_word(regs.bx);
}

void mouseimpostafinestra(int16_t minx, int16_t miny, int16_t maxx, int16_t maxy) {
  call(0x07, 0, minx, maxx);
  call(0x08, 0, miny, maxy);
}

int16_t mousespremuto() {
  return pressed_alone(kLeft, kLeftAlone);
}

int16_t mousedpremuto() {
  return pressed_alone(kRight, kRightAlone);
}

int16_t mousepremuto() {
  return mousespremuto() != 0 || mousedpremuto() != 0 ? 1 : 0;
}

int16_t mousesrilasciato() {
  return released(kLeft);
}

int16_t mousedrilasciato() {
  return released(kRight);
}

int16_t getmouse(int16_t x, int16_t y, int16_t x1, int16_t y1) {
  int16_t kx = 0, ky = 0;
  coordmouse(kx, ky);
  return x <= kx && kx <= x1 && y <= ky && ky <= y1 ? 1 : 0;
}
