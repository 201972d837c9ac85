// The controls when the free store cannot supply a block: they draw without a
// saved image, the dialog stays shut and answers "stay", the menu works without
// its highlight. The allocations that may fail are the toolkit's nothrow ones.
#include <cstddef>
#include <new>
#include <string>

#include "platform/device/mouse_driver.h"
#include "tests/toolkit/toolkit_screen.h"
#include "toolkit/fines.h"

namespace {

// 0: every nothrow allocation succeeds; n: the n-th one from now fails.
int failing = 0;

// Forwards to the ordinary form, so that the ordinary delete matches.
void* allocate(std::size_t size, bool array) noexcept {
  if (failing > 0 && --failing == 0) return nullptr;
  try {
    return array ? ::operator new[](size) : ::operator new(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // namespace

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return allocate(size, false);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return allocate(size, true);
}

namespace {

class MemoriaTest : public ToolkitTest {
 protected:
  void TearDown() override {
    failing = 0;
    ToolkitTest::TearDown();
  }
};

TEST_F(MemoriaTest, AButtonWithoutABlockIsDrawnAndPutsNothingBack) {
  pattern();
  opzione reference(20, 40, 0, 0, "NUOVA ONDA");
  reference.draw(1);
  const auto drawn = copy();
  reference.hide(1);

  opzione o(20, 40, 0, 0, "NUOVA ONDA");
  failing = 1;
  o.draw(1);
  EXPECT_EQ(o.sotto, nullptr);
  EXPECT_EQ(differences(*drawn), "");
  o.hide(1);
  EXPECT_EQ(differences(*drawn), "");
  EXPECT_TRUE(platform::mouse_driver_pointer_visible());
}

TEST_F(MemoriaTest, APanelWithoutABlockIsDrawnAndPutsNothingBack) {
  pattern();
  sub_finestra p(25, 45, 150, 100);
  failing = 1;
  p.draw();
  EXPECT_EQ(p.sotto, nullptr);
  EXPECT_EQ(pixel(100, 80), 9);
  const auto drawn = copy();
  p.hide(1);
  EXPECT_EQ(differences(*drawn), "");
}

TEST_F(MemoriaTest, WithoutItsObjectsTheDialogAnswersStayAndDrawsNothing) {
  pattern();
  finestra f(0, 0, 639, 479);
  f.draw();
  const auto before = copy();
  // The panel, then each button: a "yes" that never reaches the dialog.
  for (const int which : {1, 2, 3}) {
    SCOPED_TRACE(which);
    failing = which;
    script("type s\nwait 100\n");
    int16_t answer = -1;
    ASSERT_TRUE(run([&] { answer = f.get_exit(0); }));
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(differences(*before), "");
    failing = 0;
  }
}

TEST_F(MemoriaTest, WithoutTheirImagesTheDialogStillAnswers) {
  for (const int which : {4, 5, 6}) {  // the panel's image, then each button's
    SCOPED_TRACE(which);
    finestra f(0, 0, 639, 479);
    f.draw();
    failing = which;
    script("type s\nwait 100\n");
    int16_t answer = -1;
    ASSERT_TRUE(run([&] { answer = f.get_exit(0); }));
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(pixel(320, 240), 0);
    failing = 0;
  }
}

TEST_F(MemoriaTest, AMenuWithoutItsBlocksWorksWithoutAHighlight) {
  for (const int which : {1, 2}) {  // the borrowed corner's block, then the bar's
    SCOPED_TRACE(which);
    pattern();
    const auto before = copy();
    failing = which;
    menu m(100, 50, 300, 0, "SCEGLI", 16);
    failing = 0;
    EXPECT_EQ(m.barra, nullptr);
    EXPECT_EQ(differences(*before), "");  // the corner is as it was
    m.input("Uno");
    m.input("Due");
    m.draw();
    const auto drawn = copy();
    script("key down\nkey enter\nwait 100\n");
    int chosen = -1;
    ASSERT_TRUE(run([&] { chosen = m.choice(); }));
    EXPECT_EQ(chosen, 2);
    EXPECT_EQ(differences(*drawn), "");
  }
}

}  // namespace
