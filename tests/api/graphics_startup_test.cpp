// Starting and closing the device on hosts that open, refuse, or are missing.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/api/graphics.h"
#include "platform/device/screen.h"
#include "platform/host.h"
#include "platform/machine/power.h"

namespace {

// A host that counts opens and closes, and refuses to open when told why.
class CountingHost final : public platform::Host {
 public:
  explicit CountingHost(std::string refusal = "") : refusal_(std::move(refusal)) {}
  const char* name() const override { return "counting"; }
  bool open(std::string& error) override {
    ++opens;
    error = refusal_;
    return refusal_.empty();
  }
  void close() override { ++closes; }
  uint64_t now_ns() override { return now_; }
  void wait_until(uint64_t ns) override { now_ = ns; }
  void present(const platform::Screen&) override {}
  bool next_event(platform::InputEvent&) override { return false; }
  void set_pointer_visible(bool) override {}
  void tone(unsigned) override {}

  int opens = 0, closes = 0;

 private:
  std::string refusal_;
  uint64_t now_ = 0;
};

CountingHost* power_on(std::string refusal = "") {
  auto host = std::make_unique<CountingHost>(std::move(refusal));
  CountingHost* raw = host.get();
  platform::power_on(std::move(host));
  return raw;
}

TEST(GraphicsStartup, DetectStartsTheVgaModeWithStartUpDefaults) {
  CountingHost* host = power_on();
  int driver = GRAPHICS_DETECT, mode = -7;
  initgraph(&driver, &mode, "");
  EXPECT_EQ(graphresult(), GRAPHICS_OK);
  EXPECT_EQ(driver, GRAPHICS_VGA);
  EXPECT_EQ(mode, GRAPHICS_VGA_HIGH);
  EXPECT_EQ(host->opens, 1);

  // A used device starts afresh.
  setviewport(10, 10, 20, 20, 0);
  setcolor(3);
  setfillstyle(FILL_SOLID, 4);
  bar(0, 0, 5, 5);
  setrgbpalette(0, 63, 0, 0);
  closegraph();
  EXPECT_EQ(host->closes, 1);
  platform::screen().clear_dirty();
  initgraph(&driver, &mode, "");
  EXPECT_EQ(graphresult(), GRAPHICS_OK);
  EXPECT_EQ(host->opens, 2);

  const platform::Viewport v = platform::current_viewport();
  EXPECT_EQ(v.left, 0);
  EXPECT_EQ(v.top, 0);
  EXPECT_EQ(v.right, 639);
  EXPECT_EQ(v.bottom, 479);
  EXPECT_TRUE(v.clip);
  EXPECT_EQ(getcolor(), 15);
  EXPECT_EQ(getpixel(15, 15), 0u);  // the screen is black again
  for (int y = 0; y < platform::kScreenHeight; ++y)
    EXPECT_TRUE(platform::screen().row_dirty(y)) << y;
  EXPECT_TRUE(platform::screen().palette_changed());
  EXPECT_EQ(platform::screen().colour_of_index(0).r, 0);  // power-on palette
  bar(0, 0, 0, 0);
  EXPECT_EQ(getpixel(0, 0), 15u);  // solid fill in 15
  closegraph();
}

TEST(GraphicsStartup, ARefusingHostGivesItsReasonOnOneLine) {
  CountingHost* host = power_on("no display\nat :0");
  int driver = GRAPHICS_DETECT, mode = 0;
  initgraph(&driver, &mode, "");
  const int code = graphresult();
  EXPECT_EQ(code, GRAPHICS_NO_HOST);
  EXPECT_LT(code, 0);
  EXPECT_STREQ(grapherrormsg(code), "counting host: no display at :0");
  EXPECT_EQ(graphresult(), GRAPHICS_OK);  // read once, then reset
  // Nothing is drawn, and closing does not close a host that never opened.
  bar(0, 0, 639, 479);
  EXPECT_EQ(graphresult(), GRAPHICS_NOT_STARTED);
  closegraph();
  EXPECT_EQ(host->closes, 0);
}

TEST(GraphicsStartup, NoHostAtAll) {
  platform::power_on(nullptr);
  int driver = GRAPHICS_DETECT, mode = 0;
  initgraph(&driver, &mode, "");
  const int code = graphresult();
  EXPECT_EQ(code, GRAPHICS_NO_HOST);
  const std::string message = grapherrormsg(code);
  EXPECT_FALSE(message.empty());
  EXPECT_EQ(message.find('\n'), std::string::npos);
}

TEST(GraphicsStartup, DrawingBeforeStartChangesNothing) {
  power_on();
  const uint64_t before = platform::screen().pixels_written();
  setfillstyle(FILL_SOLID, 9);
  bar(0, 0, 639, 479);
  putpixel(1, 1, 9);
  circle(100, 100, 10);
  outtextxy(0, 0, "x");
  setrgbpalette(1, 1, 1, 1);
  EXPECT_EQ(platform::screen().pixels_written(), before);
  EXPECT_EQ(getpixel(1, 1), 0u);
  EXPECT_EQ(graphresult(), GRAPHICS_NOT_STARTED);
  EXPECT_EQ(platform::screen().colour_of_index(1).b, 42);
}

// A circle whose ring lies wholly outside the viewport is dropped unseen while
// the device runs, but reported like any drawing while it is stopped: before
// the start and after closegraph.
TEST(GraphicsStartup, CirclesPastTheViewportAreReportedWhileStopped) {
  power_on();
  circle(100, 100, 30000);
  EXPECT_EQ(graphresult(), GRAPHICS_NOT_STARTED);
  int driver = GRAPHICS_DETECT, mode = 0;
  initgraph(&driver, &mode, "");
  ASSERT_EQ(graphresult(), GRAPHICS_OK);
  const uint64_t before = platform::screen().pixels_written();
  circle(100, 100, 30000);
  EXPECT_EQ(graphresult(), GRAPHICS_OK);
  EXPECT_EQ(platform::screen().pixels_written(), before);
  closegraph();
  circle(100, 100, 30000);
  EXPECT_EQ(graphresult(), GRAPHICS_NOT_STARTED);
}

}  // namespace
