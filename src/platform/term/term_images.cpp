#include "platform/term/term_images.h"

#include <algorithm>
#include <cstring>

#include <zlib.h>

#include "platform/raster.h"

namespace {
constexpr int W = GR_WIDTH, H = GR_HEIGHT;

std::string base64(const std::string& in) {
  static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((in.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < in.size(); i += 3) {
    // Three bytes fill 24 bits from the top and leave as four 6-bit digits; missing bytes count as
    // zero and become '='. The single byte 0x4D gives digits 19 and 16, so "TQ==".
    uint32_t v = uint32_t(uint8_t(in[i])) << 16;
    if (i + 1 < in.size()) v |= uint32_t(uint8_t(in[i + 1])) << 8;
    if (i + 2 < in.size()) v |= uint8_t(in[i + 2]);
    out += digits[v >> 18 & 63];
    out += digits[v >> 12 & 63];
    out += i + 1 < in.size() ? digits[v >> 6 & 63] : '=';
    out += i + 2 < in.size() ? digits[v & 63] : '=';
  }
  return out;
}

std::string rgb_bytes(const uint8_t* pixels, const uint32_t* rgb, const PixelRect& r) {
  std::string raw;
  raw.reserve(std::size_t(r.x2 - r.x1 + 1) * (r.y2 - r.y1 + 1) * 3);
  for (int y = r.y1; y <= r.y2; ++y)
    for (int x = r.x1; x <= r.x2; ++x) {
      uint32_t c = rgb[pixels[y * W + x] & 15];
      raw += char(c >> 16), raw += char(c >> 8), raw += char(c);
    }
  return raw;
}

std::string deflated(const std::string& raw) {
  // compressBound gives the largest possible result; compress2 then sets size to the real length,
  // and the resize cuts the unused tail.
  uLongf size = compressBound(uLong(raw.size()));
  std::string out(size, '\0');
  compress2(reinterpret_cast<Bytef*>(out.data()), &size,
            reinterpret_cast<const Bytef*>(raw.data()), uLong(raw.size()), 6);
  out.resize(size);
  return out;
}

// A kitty command whose payload goes in chunks of 4096, as the protocol asks.
std::string kitty_chunks(const std::string& keys, const std::string& payload) {
  std::string out;
  // Testing i == 0 sends one command even for an empty payload. 10000 bytes go as 4096, 4096 and
  // 1808 with m=1, m=1, m=0, and only the first carries the keys. 4096 is a multiple of 4, so no
  // base64 group is split.
  for (std::size_t i = 0; i < payload.size() || i == 0; i += 4096) {
    bool more = i + 4096 < payload.size();
    out += "\x1b_G";
    if (i == 0) out += keys + ",";
    out += more ? "m=1;" : "m=0;";
    out += payload.substr(i, 4096);
    out += "\x1b\\";
  }
  return out;
}

constexpr PixelRect whole{0, 0, W - 1, H - 1};
}  // namespace

void SentPicture::remember(const uint8_t* now, const uint32_t* now_rgb) {
  pixels.assign(now, now + std::size_t(W) * H);
  std::memcpy(rgb, now_rgb, sizeof rgb);
}

PixelRect picture_changes(const SentPicture& sent, const uint8_t* pixels, const uint32_t* rgb) {
  // The size test comes first, so an empty buffer never reaches frame_changes. A new palette
  // recolours pixels whose index stayed the same, which comparing indexes would miss.
  if (sent.pixels.size() != std::size_t(W) * H || std::memcmp(sent.rgb, rgb, sizeof sent.rgb))
    return whole;
  return frame_changes(sent.pixels.data(), pixels);
}

std::string kitty_picture(const uint8_t* pixels, const uint32_t* rgb, int id, int cols, int rows) {
  // s and v are written out as 640 and 480 and must match the W x H pixels that rgb_bytes packs.
  // q=2 silences replies, which would otherwise arrive among the typed keys.
  std::string keys = "a=T,q=2,f=24,o=z,s=640,v=480,C=1,i=" + std::to_string(id) +
                     ",c=" + std::to_string(cols) + ",r=" + std::to_string(rows);
  return "\x1b[1;1H" + kitty_chunks(keys, base64(deflated(rgb_bytes(pixels, rgb, whole))));
}

// kitty 0.26.5 places a frame edit that spans several chunks by the keys of
// its first chunk for that chunk only; the rest land at 0,0. So a change is
// sent as bands of rows, each small enough for one chunk.
std::string kitty_patch(const uint8_t* pixels, const uint32_t* rgb, int id, const PixelRect& r) {
  if (r.empty()) return {};
  constexpr std::size_t chunk = 4096;
  std::string out;
  int rows = r.y2 - r.y1 + 1;  // the band height to try next
  for (int y = r.y1; y <= r.y2;) {
    rows = std::min(rows, r.y2 - y + 1);
    PixelRect band{r.x1, y, r.x2, y + rows - 1};
    std::string payload = base64(deflated(rgb_bytes(pixels, rgb, band)));
    // One row of 640 pixels is at most 2.6 KB even uncompressed.
    if (payload.size() > chunk && rows > 1) {
      rows = std::max(1, int(rows * (chunk * 9 / 10) / payload.size()));
      continue;
    }
    // Frame 1 edited in place (r=1), the new pixels replacing the old (X=1).
    std::string keys = "a=f,r=1,X=1,q=2,f=24,o=z,i=" + std::to_string(id) +
                       ",x=" + std::to_string(band.x1) + ",y=" + std::to_string(band.y1) +
                       ",s=" + std::to_string(band.x2 - band.x1 + 1) + ",v=" + std::to_string(rows);
    out += "\x1b_G" + keys + ";" + payload + "\x1b\\";
    y += rows;
  }
  return out;
}

std::string kitty_delete(int id) { return "\x1b_Ga=d,d=I,q=2,i=" + std::to_string(id) + "\x1b\\"; }

namespace {
// The sixel of a region of output pixels [ox1, ox2) x [oy1, oy2) of a
// picture scaled to out_w x out_h, nearest pixel.
std::string sixel_body(const uint8_t* pixels, int out_w, int out_h, int ox1, int oy1, int ox2,
                       int oy2) {
  std::string out;
  std::vector<int> src_x(std::size_t(ox2 - ox1));
  // Columns count from the whole scaled picture, not the region, so a partial redraw samples the
  // same source pixels as a full one. With W = 640 and out_w = 1280, column 3 reads source column
  // 1.
  for (int x = ox1; x < ox2; ++x) src_x[std::size_t(x - ox1)] = std::min(W - 1, x * W / out_w);
  std::vector<uint8_t> band;
  for (int top = oy1; top < oy2; top += 6) {
    int rows = std::min(6, oy2 - top);
    // Colours used in this band, each drawn as one pass over the band.
    bool used[16] = {};
    int n = ox2 - ox1;
    band.assign(std::size_t(n) * 6, 255);
    for (int dy = 0; dy < rows; ++dy) {
      int sy = std::min(H - 1, (top + dy) * H / out_h);
      for (int i = 0; i < n; ++i) {
        uint8_t c = pixels[sy * W + src_x[std::size_t(i)]] & 15;
        band[std::size_t(dy) * n + i] = c;
        used[c] = true;
      }
    }
    bool first = true;
    for (int c = 0; c < 16; ++c) {
      if (!used[c]) continue;
      if (!first) out += '$';  // back to the band's start for the next colour
      first = false;
      out += '#' + std::to_string(c);
      // Run-length coded sixels: !COUNT CHAR for repeats.
      int run = 0;
      char last = 0;
      auto flush = [&] {
        // Four repeats are the first to gain: "!4D" is three bytes against "DDDD", while "!3D"
        // saves nothing over "DDD".
        if (run > 3) out += '!' + std::to_string(run) + last;
        else out.append(std::size_t(run), last);
        run = 0;
      };
      for (int i = 0; i < n; ++i) {
        int bits = 0;
        for (int dy = 0; dy < rows; ++dy)
          if (band[std::size_t(dy) * n + i] == c) bits |= 1 << dy;
        // Bit 0 is the top row of the band. A colour in rows 0 and 2 gives bits 5 and the
        // character 68, 'D'; '?' (63) leaves all six rows alone.
        char ch = char(63 + bits);
        if (run && ch != last) flush();
        last = ch;
        ++run;
      }
      flush();
    }
    if (top + 6 < oy2) out += '-';  // next band
  }
  return out;
}
}  // namespace

std::string sixel_picture(const uint8_t* pixels, const uint32_t* rgb, int cols, int rows,
                          int cell_w, int cell_h, const PixelRect& r) {
  if (r.empty() || cols <= 0 || rows <= 0) return {};
  int out_w = cols * cell_w, out_h = rows * cell_h;
  // The cells that cover the rectangle, so the sixel starts at a cell's corner.
  int c1 = r.x1 * cols / W, c2 = std::min(cols - 1, r.x2 * cols / W);
  // With 80 columns over 640 pixels, x from 100 to 110 gives cells 12 to 13. The cursor goes to
  // column 13, as terminals count from 1, and the body covers output pixels from 12 * cell_w up
  // to, not including, 14 * cell_w.
  int r1 = r.y1 * rows / H, r2 = std::min(rows - 1, r.y2 * rows / H);
  std::string out = "\x1b[" + std::to_string(r1 + 1) + ";" + std::to_string(c1 + 1) + "H";
  // P2 = 1: pixels left at 0 keep what the screen shows.
  out += "\x1bP0;1;0q\"1;1;" + std::to_string((c2 - c1 + 1) * cell_w) + ";" +
         std::to_string((r2 - r1 + 1) * cell_h);
  for (int c = 0; c < 16; ++c) {
    // Sixel colour components are percentages, so 170 becomes 170 * 100 / 255 = 66.
    uint32_t v = rgb[c];
    out += '#' + std::to_string(c) + ";2;" + std::to_string((v >> 16 & 255) * 100 / 255) + ";" +
           std::to_string((v >> 8 & 255) * 100 / 255) + ";" + std::to_string((v & 255) * 100 / 255);
  }
  out += sixel_body(pixels, out_w, out_h, c1 * cell_w, r1 * cell_h, (c2 + 1) * cell_w,
                    (r2 + 1) * cell_h);
  out += "\x1b\\";
  return out;
}
