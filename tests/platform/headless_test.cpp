// The headless backend's virtual time: every item of a key script after a
// <wait> takes effect once that time has passed, whether the program reads
// keys (waits for an event) or only polls and sleeps.
#include <gtest/gtest.h>
#include "support/temp_dir.h"
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "platform/platform.h"

namespace {
class HeadlessTime : public ::testing::Test {
 protected:
  std::string dir = vibe_test_tmp();
  std::string tag = std::to_string(::getpid());
  std::string prefix = dir + "headless_time_" + tag;

  void open_on(const std::string& script) {
    const std::string path = dir + "headless_time_" + tag + ".keys";
    std::ofstream(path) << script;
    plat_options = PlatOptions{};
    plat_options.backend = "headless";
    plat_options.keys_script = path;
    plat_options.snap_prefix = prefix;
    std::string error;
    ASSERT_TRUE(plat_open(error)) << error;
  }
  bool snapped(const char* name) {
    return std::ifstream(prefix + "-" + name + ".txt").good();
  }
  int presses() {
    int x, y;
    return plat_mouse_presses(0, x, y);
  }
  void TearDown() override {
    plat_close();
    for (const char* n : {"s", "w"}) {
      std::remove((prefix + "-" + n + ".txt").c_str());
      std::remove((prefix + "-" + n + ".png").c_str());
    }
  }
};
}  // namespace

// A program that polls and sleeps (a pause screen, an animation).
TEST_F(HeadlessTime, ItemsAfterAWaitComeWhenItsTimeHasPassedWhilePolling) {
  open_on("<wait 1000> <shift L> <snap s> <wait 500> <click 3 4> a");
  EXPECT_FALSE(plat_key_ready());
  EXPECT_EQ(plat_shift_state(), 0);
  EXPECT_FALSE(snapped("s"));
  plat_sleep_ms(999);
  EXPECT_FALSE(plat_key_ready());
  EXPECT_EQ(plat_shift_state(), 0);
  EXPECT_FALSE(snapped("s"));
  plat_sleep_ms(1);
  EXPECT_FALSE(plat_key_ready());
  EXPECT_EQ(plat_shift_state(), 0x02);
  EXPECT_TRUE(snapped("s"));
  EXPECT_EQ(presses(), 0);
  plat_sleep_ms(499);
  EXPECT_FALSE(plat_key_ready());
  EXPECT_EQ(presses(), 0);
  plat_sleep_ms(1);
  ASSERT_TRUE(plat_key_ready());
  EXPECT_EQ(presses(), 1);
  EXPECT_EQ(plat_key_read(), 'a');
  EXPECT_EQ(plat_ticks_ms(), 1500);
}

// A program that waits for an event (the key reader): the waits end at the
// time of the next item, and a click wakes one wait only.
TEST_F(HeadlessTime, ItemsAfterAWaitComeWhenItsTimeHasPassedWhileWaiting) {
  open_on("<wait 300> <snap w> <click 1 1> <wait 200> b");
  EXPECT_FALSE(plat_wait_event(100));
  EXPECT_FALSE(plat_wait_event(100));
  EXPECT_FALSE(snapped("w"));
  EXPECT_TRUE(plat_wait_event(1000));  // woken by the click at 300
  EXPECT_EQ(plat_ticks_ms(), 300);
  EXPECT_TRUE(snapped("w"));
  EXPECT_EQ(presses(), 1);
  EXPECT_FALSE(plat_key_ready());
  EXPECT_FALSE(plat_wait_event(50));  // the click is told once: time goes on
  EXPECT_EQ(plat_ticks_ms(), 350);
  EXPECT_TRUE(plat_wait_event(1000));
  EXPECT_EQ(plat_ticks_ms(), 500);
  EXPECT_EQ(plat_key_read(), 'b');
}
