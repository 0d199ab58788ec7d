// The block picture goes through libchafa, loaded on first use (the test
// executable does not link it): the picture is drawn and the library is then
// mapped. That other runs never map it is the batch end-to-end test's part.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/term/term_picture.h"

namespace {
bool mapped(const char* library) {
  std::ifstream maps("/proc/self/maps");
  std::string text((std::istreambuf_iterator<char>(maps)), std::istreambuf_iterator<char>());
  return text.find(library) != std::string::npos;
}
}  // namespace

TEST(TermChafa, LoadedOnFirstPictureAndDrawsBlocks) {
  // Left half white, right half black.
  std::vector<uint32_t> rgb(640 * 480);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) rgb[y * 640 + x] = x < 320 ? 0xFFFFFF : 0;
  const TermPictureArea area = term_picture_fit(80, 25, 0, 0);
  const std::string out = term_picture_frame(TermPicture::blocks, rgb.data(), area, 0, 0, 80, 25);
  EXPECT_EQ(out.find("no picture"), std::string::npos) << out;
  EXPECT_NE(out.find("\x1b[1;1H"), std::string::npos);
  EXPECT_GT(out.size(), std::size_t(area.rows * area.cols));  // every cell is written
  EXPECT_TRUE(mapped("libchafa"));
}
