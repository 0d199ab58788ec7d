/*
 * Opens the headless platform, whose clock starts at a fixed date, and checks both the text and
 * the result of date_text.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/system_menu.h"
#include "platform/platform.h"

TEST(SystemMenu, DateTextOnTheFixedClock) {
  plat_options = PlatOptions{};
  plat_options.backend = "headless";  // the virtual clock starts on 5 March 1993
  std::string error;
  ASSERT_TRUE(plat_open(error)) << error;
  char buffer[16];
  EXPECT_EQ(date_text(buffer), 19);
  EXPECT_STREQ(buffer, "03/05/93");
  plat_close();
}
