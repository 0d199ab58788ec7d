/*
 * Saves the graphics screen to a file with screen_image(1, name), reads it back with
 * screen_image(0, name) and compares pixels. The round trips share one pattern: draw_pattern
 * paints it, a save stores it, gr_init blanks the screen so that old pixels cannot pass for
 * restored ones, and the restore must bring the pattern back. Other tests cut the file short, stop
 * the save half way or use names that cannot be created. The last ones pick the image through the
 * file browser with queued keys. Standard output is captured where the I/O messages are checked or
 * would clutter the log.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "files_fixture.h"
#include "graphics/plot.h"
#include "graphics/screen_image.h"
#include "platform/keycodes.h"
#include "platform/raster.h"

namespace {
// The header is two 16-bit numbers and each pixel takes one byte, so a block is 4 + 640 = 644
// bytes, the n_siz that the short-file test expects in the read message.
constexpr unsigned BLOCK = 4 + GR_WIDTH;  // header of width and height, then one row

class ScreenImageTest : public FilesTest {
 protected:
  // The raster as drawn, copied because gr_init wipes the screen before a restore.
  std::vector<uint8_t> picture;

  // plot_ctx must point at the fresh record before the layout is computed, since in_message_panel
  // later reads the panel bounds through it.
  void SetUp() override {
    FilesTest::SetUp();
    plot_ctx = &plot_record;
    plot_record = PlotContext{};
    gr_init();
    plot_params();
    plot_layout();
  }

  // The colour changes by 7 (mod 16) from one column to the next and by 3 from one row to the
  // next, so an image shifted by a single pixel or row does not match. Pixel (5, 2) gets (35 + 6)
  // % 16 = 9.
  void draw_pattern() {
    for (int y = 0; y < GR_HEIGHT; ++y)
      for (int x = 0; x < GR_WIDTH; ++x) gr_put_pixel(x, y, (x * 7 + y * 3) % 16);
    picture.assign(raster_pixels(), raster_pixels() + GR_WIDTH * GR_HEIGHT);
  }

  static int pixel(int x, int y) { return raster_pixels()[y * GR_WIDTH + x]; }

  // Panel 6 carries the operation's closing message; a long file name runs
  // on past the panel's right edge, so its whole band is left out.
  static bool in_message_panel(int, int y) {
    const PlotPanel& p = plot_ctx->panels[PANEL_STATUS];
    return y >= p.top && y <= p.bottom;
  }
};

TEST_F(ScreenImageTest, FileHoldsMaxyRowBlocksAndRestoresThem) {
  draw_pattern();
  const std::string name = (dir / "pic.scr").string();
  testing::internal::CaptureStdout();
  EXPECT_EQ(screen_image(1, name.c_str()), 0);
  const std::string data = read_file(name);
  // The bottom row of the screen is not stored, so the last block belongs to row GR_HEIGHT - 2.
  ASSERT_EQ(data.size(), std::size_t(GR_HEIGHT - 1) * BLOCK);
  for (int y : {0, 1, 200, GR_HEIGHT - 2}) {
    const char* block = data.data() + std::size_t(y) * BLOCK;
    uint16_t w, h;
    std::memcpy(&w, block, 2);
    std::memcpy(&h, block + 2, 2);
    EXPECT_EQ(w, GR_WIDTH);
    EXPECT_EQ(h, 1);
    for (int x = 0; x < GR_WIDTH; x += 37) EXPECT_EQ(uint8_t(block[4 + x]), (x * 7 + y * 3) % 16);
  }
  gr_init();
  // A marker in the row that the file lacks: it must still be 9 after the restore, which shows
  // that the restore does not touch it.
  for (int x = 0; x < GR_WIDTH; ++x) gr_put_pixel(x, GR_HEIGHT - 1, 9);
  EXPECT_EQ(screen_image(0, name.c_str()), 0);
  testing::internal::GetCapturedStdout();
  // Counts every mismatch but prints only the first five, so a broken restore does not flood the
  // log.
  int wrong = 0;
  for (int y = 0; y < GR_HEIGHT - 1; ++y)
    for (int x = 0; x < GR_WIDTH; ++x)
      if (!in_message_panel(x, y) && pixel(x, y) != picture[std::size_t(y * GR_WIDTH + x)]) {
        if (wrong++ < 5) ADD_FAILURE() << "pixel " << x << "," << y;
      }
  EXPECT_EQ(wrong, 0);
  for (int x = 0; x < GR_WIDTH; ++x) ASSERT_EQ(pixel(x, GR_HEIGHT - 1), 9) << x;
}

TEST_F(ScreenImageTest, ShortFileRestoresWhatItHas) {
  draw_pattern();
  const std::string name = (dir / "short.scr").string();
  testing::internal::CaptureStdout();
  ASSERT_EQ(screen_image(1, name.c_str()), 0);
  fs::resize_file(name, 10 * BLOCK + 300);  // ten rows and 296 pixels of the eleventh
  gr_init();
  EXPECT_EQ(screen_image(0, name.c_str()), 0);
  const std::string out = testing::internal::GetCapturedStdout();
  // The read asks for the whole 644-byte block and gets 300. The failure leaves unit 0, which the
  // close then reports.
  EXPECT_NE(out.find("?IOB-W-READ Error. lun = "), std::string::npos) << out;
  EXPECT_NE(out.find(" n_siz = 644.\n"), std::string::npos) << out;
  EXPECT_NE(out.find("?IOB-W-Error CLOSE LUN = 0.\n"), std::string::npos) << out;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < GR_WIDTH; ++x) ASSERT_EQ(pixel(x, y), (x * 7 + y * 3) % 16) << x << "," << y;
  // The part that was read is still drawn. Row 10 adds 10 * 3 = 30: pixel 295 is (2065 + 30) % 16
  // = 15, while pixel 296 would be 6 in the full picture and stays 0 here.
  for (int x = 0; x < GR_WIDTH; ++x) ASSERT_EQ(pixel(x, 10), x < 296 ? (x * 7 + 30) % 16 : 0) << x;
  for (int y = 11; y < 400; ++y)
    for (int x = 0; x < GR_WIDTH; ++x) ASSERT_EQ(pixel(x, y), 0) << x << "," << y;
}

TEST_F(ScreenImageTest, SaveThatRunsOutOfSpaceKeepsTheOldFile) {
  draw_pattern();
  const std::string name = (dir / "keep.scr").string();
  write_file(name, "OLD PICTURE");
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit small = old;
  // 77 blocks take 49588 bytes, so the 78th has only 412 left. Only the soft limit is lowered,
  // which lets the test raise it again afterwards.
  small.rlim_cur = 50000;  // the disk fills up after 77 rows
  // By default this signal would end the test program when the limit is hit; ignored, the write
  // fails with an error instead.
  auto previous = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  testing::internal::CaptureStdout();
  const int result = screen_image(1, name.c_str());
  const std::string out = testing::internal::GetCapturedStdout();
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, previous);
  // A failed save also returns 0, so the caller learns of it from the message alone. Of the calls
  // tested here only the bad direction gives -1.
  EXPECT_EQ(result, 0);
  EXPECT_NE(out.find("?IOB-W-WRITE Error."), std::string::npos) << out;
  EXPECT_EQ(read_file(name), "OLD PICTURE");
  // A temporary file left behind would be a second entry.
  int entries = 0;
  for (const auto& e : fs::directory_iterator(dir)) ++entries, (void)e;
  EXPECT_EQ(entries, 1);
}

TEST_F(ScreenImageTest, BadDirectionAndUnusableNames) {
  EXPECT_EQ(screen_image(2, "x.scr"), -1);
  testing::internal::CaptureStdout();
  EXPECT_EQ(screen_image(1, (dir / "no" / "such.scr").string().c_str()), 0);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("?IOB-W-CREATE File <"), std::string::npos) << out;
  EXPECT_FALSE(fs::exists(dir / "no"));
}

TEST_F(ScreenImageTest, RestoreItemCancelledSaysFileNotFound) {
  // Escape leaves the file dialog without a name, SNAP records the message that follows, and Enter
  // dismisses it.
  stuff_keys({key::esc, SNAP, key::enter});
  EXPECT_EQ(screen_image_restore_item(nullptr), 0);
  bool found = false;
  for (const std::string& row : snaps.at(0).rows) found |= row.find("File Not Found.") != std::string::npos;
  EXPECT_TRUE(found);
  EXPECT_EQ(open_count, 1);
}

TEST_F(ScreenImageTest, RestoreItemShowsTheChosenImage) {
  draw_pattern();
  const std::string name = (dir / "shown.scr").string();
  testing::internal::CaptureStdout();
  ASSERT_EQ(screen_image(1, name.c_str()), 0);
  gr_init();
  // files_output_dir is a bare pointer, so the string needs a name that outlives the calls; a
  // temporary's text would be gone by then.
  const std::string out_dir = dir.string();
  files_output_dir = out_dir.c_str();
  // Enter on the pattern opens the browser: "..", then the image; a key ends the pause.
  stuff_keys({key::enter, key::down, key::enter, 'x'});
  EXPECT_EQ(screen_image_restore_item(nullptr), 0);
  testing::internal::GetCapturedStdout();
  for (int y = 100; y < 300; y += 7)
    for (int x = 200; x < 400; x += 5) ASSERT_EQ(pixel(x, y), (x * 7 + y * 3) % 16) << x << "," << y;
  // The item has to leave graphics mode and have no context open when it returns.
  EXPECT_FALSE(plat_in_graphics());
  EXPECT_EQ(ctx_count(), 0);
}

// A directory and a file named in characters the code page lacks (café,
// 日本): the save lands on the real name, the browser finds it and the
// restore reads it.
TEST_F(ScreenImageTest, ImagesSaveAndRestoreInADirectoryOfAnyName) {
  draw_pattern();
  const fs::path odd_dir = dir / "caf\xc3\xa9";
  fs::create_directory(odd_dir);
  const fs::path sys = odd_dir / "\xe6\x97\xa5\xe6\x9c\xac.scr";
  write_file(sys, "OLD");
  testing::internal::CaptureStdout();
  // screen_image takes names in the code page form, so the real path is converted first; its raw
  // UTF-8 bytes would be read as other characters.
  ASSERT_EQ(screen_image(1, file_display_name(sys.string()).c_str()), 0);
  // The full size shows that "OLD" was replaced, and the single entry that no second file was made
  // beside it.
  EXPECT_EQ(read_file(sys).size(), std::size_t(GR_HEIGHT - 1) * BLOCK);
  EXPECT_EQ(std::distance(fs::directory_iterator(odd_dir), fs::directory_iterator()), 1);
  gr_init();
  const std::string out_dir = dir.string();
  files_output_dir = out_dir.c_str();
  // "..", "café"; inside it "..", the image; a key ends the pause.
  stuff_keys({key::enter, key::down, key::enter, key::down, key::enter, 'x'});
  EXPECT_EQ(screen_image_restore_item(nullptr), 0);
  const std::string out = testing::internal::GetCapturedStdout();
  // The capture spans both the save and the restore, so a warning from either one fails the test.
  EXPECT_EQ(out.find("?IOB-W"), std::string::npos) << out;
  for (int y = 100; y < 300; y += 7)
    for (int x = 200; x < 400; x += 5) ASSERT_EQ(pixel(x, y), (x * 7 + y * 3) % 16) << x << "," << y;
}
}  // namespace
