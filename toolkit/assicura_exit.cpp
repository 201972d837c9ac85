// The exit confirmation of the application window: a pop-up panel with the
// question and the buttons " Si" and " No", answered with the left button or
// the keys s and n.
#include <new>

#include "mouse/mouse.h"
#include "platform/api/console.h"
#include "toolkit/finestra.h"
#include "toolkit/limiti.h"
#include "toolkit/opzione.h"
#include "toolkit/sub_finestra.h"

namespace {

constexpr int kKeyYes = 115;  // s
constexpr int kKeyNo = 110;   // n

// The dialog's three objects on the free store. Whatever is still held when the
// dialog is left, also by the machine switching off while it waits, is released
// without drawing.
struct Dialogo {
  sub_finestra* esci = new (std::nothrow) sub_finestra(0, 0, 50, 20);
  opzione* si = new (std::nothrow) opzione(0, 0, 0, 0);
  opzione* no = new (std::nothrow) opzione(0, 0, 0, 0);

  Dialogo() = default;
  Dialogo(const Dialogo&) = delete;
  Dialogo& operator=(const Dialogo&) = delete;

  bool complete() const { return esci != nullptr && si != nullptr && no != nullptr; }

  ~Dialogo() {
    if (no != nullptr) no->hide(0);
    if (si != nullptr) si->hide(0);
    if (esci != nullptr) esci->hide(0);
    delete no;
    delete si;
    delete esci;
  }
};

}  // namespace

int16_t finestra::assicura_exit() {
  int16_t uscita = 0;
  int16_t assicurato = 0;

  Dialogo d;
  // Without its objects the dialog answers "stay", having drawn nothing.
  if (!d.complete()) return 0;

  d.esci->init(static_cast<int16_t>(minx + 25), static_cast<int16_t>(miny + 45),
               static_cast<int16_t>(minx + 150), static_cast<int16_t>(miny + 100), " Sei sicuro ?");
  d.esci->mcy = static_cast<int16_t>(d.esci->mminy + 10);
  d.esci->draw();
  d.si->init(minx + 35, miny + 70, minx + 80, miny + 90, " Si");
  d.si->draw(1);
  d.no->init(minx + 90, miny + 70, minx + 135, miny + 90, " No");
  d.no->draw(1);

  while (assicurato == 0) {
    if (mousespremuto() != 0) {
      if (d.si->test() != 0) {
        uscita = 1;
        assicurato = 1;
      }
      if (d.no->test() != 0) {
        uscita = 0;
        assicurato = 1;
      }
    }
    // The key is looked at last, so it decides a pass that also had a press.
    if (kbhit() != 0) {
      const int ch = getch();
      if (ch == kKeyYes) {
        uscita = 1;
        assicurato = 1;
      } else if (ch == kKeyNo) {
        uscita = 0;
        assicurato = 1;
      }
    }
  }

  // The buttons go without putting back: the panel's image, taken before them,
  // covers them. It is put back only when the user stays.
  d.no->hide(0);
  d.si->hide(0);
  d.esci->hide(uscita == 0 ? 1 : 0);
  return uscita;
}
