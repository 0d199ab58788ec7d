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

// A change sends only the cell rows over it (a blink of the pause mark).
TEST(TermChafa, ABandOfRowsIsDrawnAtItsPlaceAlone) {
  std::vector<uint32_t> rgb(640 * 480, 0x0000AA);
  const TermPictureArea area = term_picture_fit(80, 25, 0, 0);
  int first = -1, last = -1;
  term_picture_rows(area, 200, 215, first, last);
  EXPECT_LE(first * 480 / area.rows, 200);
  EXPECT_GT((first + 1) * 480 / area.rows, 200);
  EXPECT_LE(last * 480 / area.rows, 215);
  EXPECT_GT((last + 1) * 480 / area.rows, 215);
  const std::string band =
      term_picture_frame(TermPicture::blocks, rgb.data(), area, 0, 0, 80, 25, first, last);
  for (int r = 0; r < area.rows; ++r) {
    bool sent = band.find("\x1b[" + std::to_string(r + 1) + ";1H") != std::string::npos;
    EXPECT_EQ(sent, r >= first && r <= last) << "row " << r;
  }
  const std::string whole = term_picture_frame(TermPicture::blocks, rgb.data(), area, 0, 0, 80, 25);
  EXPECT_LT(band.size() * 4, whole.size());
}
