// Kitty and sixel pictures: sent whole once, then only what changed.
#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include <zlib.h>

#include "platform/raster.h"
#include "platform/term/term_images.h"

namespace {
void palette_rgb(uint32_t* rgb) {
  for (int i = 0; i < 16; ++i) rgb[i] = raster_index_rgb(i);
}

// Each segment starts where the one before it ended, so the curve is unbroken. Its height follows
// x % 90 and falls back at each wrap: the segment from x = 88 runs from y = 328 to y = 242 at x =
// 92.
void draw_frame() {
  gr_init();
  gr_set_fill_style(GR_SOLID_FILL, 1);
  gr_bar(80, 40, 480, 440);
  gr_set_color(14);
  for (int x = 80; x < 480; x += 4) gr_line(x, 240 + (x % 90), x + 4, 240 + ((x + 4) % 90));
}

// The pause mark's blink: the word drawn, then its box cleared.
void blink(bool on) {
  // The box is filled in both states, so blink(false) after blink(true) changes only the pixels
  // the word had set.
  gr_set_fill_style(GR_SOLID_FILL, 15);
  gr_bar(566, 1, 638, 18);
  if (on) {
    gr_set_color(0);
    gr_out_text_xy(580, 5, "PAUSE");
  }
}

// Collects six bits a character and gives out a byte once eight are there. "QUI=" adds 16, 20 and
// 8: after twelve bits comes 65 ('A') with four left over, then 66 ('B'). Padding and any other
// character outside the alphabet is skipped.
std::string b64_decode(const std::string& s) {
  std::string out;
  int bits = 0, n = 0;
  for (char c : s) {
    int v = c >= 'A' && c <= 'Z' ? c - 'A' : c >= 'a' && c <= 'z' ? c - 'a' + 26
          : c >= '0' && c <= '9' ? c - '0' + 52 : c == '+' ? 62 : c == '/' ? 63 : -1;
    if (v < 0) continue;
    bits = bits << 6 | v, n += 6;
    // The cast keeps the low eight bits, so bits already given out need no masking.
    if (n >= 8) out += char(bits >> (n - 8)), n -= 8;
  }
  return out;
}

// The payload of a chunked kitty command, and the size of its largest chunk.
std::string kitty_payload(const std::string& bytes, std::size_t& largest) {
  // Group 1 is the keys up to the first semicolon, group 2 the base64 text up to the closing ESC
  // backslash.
  std::regex chunk("\x1b_G([^;]*);([^\x1b]*)\x1b\\\\");
  std::string data;
  largest = 0;
  for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), chunk);
       it != std::sregex_iterator(); ++it) {
    // Joined first and decoded once at the end, so a byte may straddle two chunks.
    data += (*it)[2].str();
    largest = std::max<std::size_t>(largest, (*it)[2].length());
  }
  return b64_decode(data);
}
}  // namespace

TEST(TermImages, ChangesAreTheRectangleThatDiffers) {
  draw_frame();
  uint32_t rgb[16];
  palette_rgb(rgb);
  SentPicture sent;
  // Nothing is recorded as sent yet, so the whole picture counts as changed.
  PixelRect all = picture_changes(sent, raster_pixels(), rgb);
  EXPECT_EQ(all.x1, 0);
  EXPECT_EQ(all.y2, GR_HEIGHT - 1);
  // Filled in by hand to stand for a picture already sent; pixels and palette are both compared.
  sent.pixels.assign(raster_pixels(), raster_pixels() + GR_WIDTH * GR_HEIGHT);
  std::memcpy(sent.rgb, rgb, sizeof rgb);
  EXPECT_TRUE(picture_changes(sent, raster_pixels(), rgb).empty());
  gr_put_pixel(600, 300, 4);
  gr_put_pixel(610, 305, 4);
  // Two lone pixels give one rectangle around both, with its corners included.
  PixelRect r = picture_changes(sent, raster_pixels(), rgb);
  EXPECT_EQ(r.x1, 600);
  EXPECT_EQ(r.y1, 300);
  EXPECT_EQ(r.x2, 610);
  EXPECT_EQ(r.y2, 305);
  rgb[3] ^= 1;  // a palette change repaints everything
  // The two pixels alone would end at x = 610, so reaching the right edge shows that the palette
  // counted.
  EXPECT_EQ(picture_changes(sent, raster_pixels(), rgb).x2, GR_WIDTH - 1);
}

TEST(TermImages, KittyPictureIsTheFramebufferCompressedWithAnId) {
  draw_frame();
  uint32_t rgb[16];
  palette_rgb(rgb);
  std::string out = kitty_picture(raster_pixels(), rgb, 7, 80, 25);
  EXPECT_NE(out.find("a=T"), std::string::npos);
  EXPECT_NE(out.find("i=7"), std::string::npos);
  EXPECT_NE(out.find("o=z"), std::string::npos);
  std::size_t largest = 0;
  std::string z = kitty_payload(out, largest);
  EXPECT_LE(largest, 4096u);
  std::vector<unsigned char> raw(640 * 480 * 3);
  // uncompress takes the room available in size and leaves the number of bytes written there,
  // hence the second check.
  uLongf size = uLongf(raw.size());
  ASSERT_EQ(uncompress(raw.data(), &size, reinterpret_cast<const Bytef*>(z.data()), uLong(z.size())),
            Z_OK);
  ASSERT_EQ(size, raw.size());
  // The first pixel, one inside the panel and the last one.
  for (int p : {0, 240 * 640 + 100, 479 * 640 + 639}) {
    uint32_t want = rgb[raster_pixels()[p]];
    uint32_t got = uint32_t(raw[p * 3]) << 16 | uint32_t(raw[p * 3 + 1]) << 8 | raw[p * 3 + 2];
    EXPECT_EQ(got, want) << p;
  }
  EXPECT_LT(out.size(), 60000u);  // far below the 900 KB of the raw picture
}

TEST(TermImages, ABlinkCostsUnderFourKilobytes) {
  draw_frame();
  blink(true);
  uint32_t rgb[16];
  palette_rgb(rgb);
  SentPicture sent;
  // Taken while the word is showing, so the next blink is the only difference.
  sent.pixels.assign(raster_pixels(), raster_pixels() + GR_WIDTH * GR_HEIGHT);
  std::memcpy(sent.rgb, rgb, sizeof rgb);
  blink(false);
  PixelRect r = picture_changes(sent, raster_pixels(), rgb);
  ASSERT_FALSE(r.empty());
  std::string kitty = kitty_patch(raster_pixels(), rgb, 1, r);
  EXPECT_NE(kitty.find("a=f,r=1"), std::string::npos);
  EXPECT_LT(kitty.size(), 4096u);
  std::string sixel = sixel_picture(raster_pixels(), rgb, 80, 24, 10, 20, r);
  EXPECT_LT(sixel.size(), 4096u);
  // It starts at the cell holding the change's corner.
  const std::string at = "\x1b[" + std::to_string(r.y1 * 24 / 480 + 1) + ";" +
                         std::to_string(r.x1 * 80 / 640 + 1) + "H\x1bP";
  // rfind from position 0 matches only at the start. A change from x = 584 would begin in column
  // 584 * 80 / 640 + 1 = 74.
  EXPECT_EQ(sixel.rfind(at, 0), 0u);
  EXPECT_GT(r.x1, 566);  // only the word's pixels changed
}

TEST(TermImages, SixelPictureHasEveryBandAndEndsItsString) {
  draw_frame();
  uint32_t rgb[16];
  palette_rgb(rgb);
  std::string out = sixel_picture(raster_pixels(), rgb, 80, 24, 8, 16, {0, 0, 639, 479});
  // 80 columns of 8 pixels and 24 rows of 16 make the 640 by 384 in the header.
  ASSERT_EQ(out.rfind("\x1b[1;1H\x1bP0;1;0q\"1;1;640;384", 0), 0u);
  EXPECT_EQ(out.substr(out.size() - 2), "\x1b\\");
  // A '-' stands between bands of six pixel rows, so 64 bands have 63 of them.
  int bands = 1;
  for (char c : out) bands += c == '-';
  EXPECT_EQ(bands, 384 / 6);
  // Sixel data characters stay in their range: no stray control bytes.
  for (std::size_t i = out.find('q') + 1; i + 2 < out.size(); ++i)
    ASSERT_TRUE(out[i] >= '!' && out[i] <= '~') << int(out[i]) << " at " << i;
}

namespace {
// The name must follow the start or a comma, so it matches a whole key. A key that is absent or
// has no number gives -1.
int key_of(const std::string& keys, const std::string& name) {
  std::smatch m;
  std::regex re("(^|,)" + name + "=(-?[0-9]+)");
  return std::regex_search(keys, m, re) ? std::stoi(m[2].str()) : -1;
}
}  // namespace

// kitty 0.26.5 places a frame edit by the keys of its first chunk for that
// chunk only and puts later chunks at 0,0: every edit must be one chunk.
TEST(TermImages, LargeKittyEditsAreBandsOfOneChunkEach) {
  draw_frame();
  uint32_t rgb[16];
  palette_rgb(rgb);
  // A copy, because the drawing below changes the live pixels.
  std::vector<uint8_t> before(raster_pixels(), raster_pixels() + GR_WIDTH * GR_HEIGHT);
  // A change over most of the picture that compresses badly (dotted curves).
  for (int y = 5; y < 475; ++y)
    for (int x = 17; x < 635; ++x)
      if ((x * 7 + y * 13) % 5 == 0 || (x ^ y) % 11 == 0) gr_put_pixel(x, y, (x * y) % 16);
  PixelRect r{17, 5, 634, 474};
  std::string out = kitty_patch(raster_pixels(), rgb, 1, r);
  std::regex command("\x1b_G([^;]*);([^\x1b]*)\x1b\\\\");
  std::vector<uint32_t> shown(std::size_t(GR_WIDTH) * GR_HEIGHT);
  // Plays the terminal's side: it starts from the old picture and takes each edit as it comes.
  for (int i = 0; i < GR_WIDTH * GR_HEIGHT; ++i) shown[i] = rgb[before[i]];
  int commands = 0;
  for (auto it = std::sregex_iterator(out.begin(), out.end(), command);
       it != std::sregex_iterator(); ++it, ++commands) {
    std::string keys = (*it)[1].str();
    SCOPED_TRACE(keys);
    // m=1 announces a further chunk; a missing m reads as -1 and passes too.
    EXPECT_NE(key_of(keys, "m"), 1) << "an edit continued in a second chunk";
    EXPECT_LE((*it)[2].length(), 4096u);
    ASSERT_NE(keys.find("a=f"), std::string::npos);
    int x = key_of(keys, "x"), y = key_of(keys, "y"), w = key_of(keys, "s"), h = key_of(keys, "v");
    // Also keeps the writes into shown below within its bounds.
    ASSERT_TRUE(x >= 0 && y >= 0 && w > 0 && h > 0 && x + w <= GR_WIDTH && y + h <= GR_HEIGHT);
    std::string z = b64_decode((*it)[2].str());
    std::vector<unsigned char> raw(std::size_t(w) * h * 3);
    uLongf size = uLongf(raw.size());
    ASSERT_EQ(uncompress(raw.data(), &size, reinterpret_cast<const Bytef*>(z.data()), uLong(z.size())),
              Z_OK);
    ASSERT_EQ(size, raw.size());
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i) {
        const unsigned char* p = &raw[(std::size_t(j) * w + i) * 3];
        shown[std::size_t(y + j) * GR_WIDTH + x + i] = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
      }
  }
  // A single command would leave the splitting into bands untested.
  EXPECT_GT(commands, 1);
  int wrong = 0;
  // Compares the whole picture, so a gap between bands shows up as well as an edit put in the
  // wrong place.
  for (int i = 0; i < GR_WIDTH * GR_HEIGHT; ++i) wrong += shown[i] != rgb[raster_pixels()[i]];
  EXPECT_EQ(wrong, 0) << "pixels the edits left wrong";
}
