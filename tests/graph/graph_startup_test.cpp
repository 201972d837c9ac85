// Graphics start-up: success returns with the device running; a device that
// does not start ends the program with status 1 after its message, and never
// waits for a key that no one can press.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>

#include "graph/graph.h"
#include "platform/api/graphics.h"
#include "platform/hosts/headless/headless_host.h"
#include "platform/machine/power.h"
#include "tests/support/machine_fixture.h"

namespace {

// A host whose screen never opens.
class NoScreenHost final : public platform::Host {
 public:
  const char* name() const override { return "test"; }
  bool open(std::string& error) override {
    error = "no screen here";
    return false;
  }
  void close() override {}
  uint64_t now_ns() override { return 0; }
  void wait_until(uint64_t) override {}
  void present(const platform::Screen&) override {}
  bool next_event(platform::InputEvent&) override { return false; }
  void set_pointer_visible(bool) override {}
  void tone(unsigned) override {}
};

enum class Input { closed, null_device, silent_pipe };

// In the dying child: standard input as asked, standard output onto standard
// error where the death test reads it (the line on what to do instead, on
// standard error, then falls between the two of standard output), then the
// failing start-up.
void start_without_screen(Input input) {
  int pipe_ends[2];
  switch (input) {
    case Input::closed:
      close(STDIN_FILENO);
      break;
    case Input::null_device:
      dup2(open("/dev/null", O_RDONLY), STDIN_FILENO);
      break;
    case Input::silent_pipe:  // open, never written to: reading would block
      if (pipe(pipe_ends) == 0) dup2(pipe_ends[0], STDIN_FILENO);
      break;
  }
  dup2(STDERR_FILENO, STDOUT_FILENO);
  platform::power_on(std::make_unique<NoScreenHost>());
  grafica();
}

TEST(GraphStartupDeathTest, FailureSaysWhyAndEndsWithStatusOne) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (Input input : {Input::closed, Input::null_device, Input::silent_pipe}) {
    EXPECT_EXIT(start_without_screen(input), testing::ExitedWithCode(1),
                "Graphics error: test host: no screen here\n"
                "sorgenti-e-fronti: no window can open here; [^\n]*SORGENTI_HOST=headless[^\n]*\n"
                "Press any key to halt:$")
        << "input " << static_cast<int>(input);
  }
}

using GraphStartup = MachineTest;

TEST_F(GraphStartup, SuccessReturnsWithTheDeviceStarted) {
  closegraph();
  grafica();
  EXPECT_EQ(graphresult(), GRAPHICS_OK);
  putpixel(3, 4, 12);
  EXPECT_EQ(getpixel(3, 4), 12u);
}

}  // namespace
