/*
 * Reads a console font file into memory, unpacks its header and optional Unicode table into a
 * RawFont, then picks one glyph for each of the 256 CP866 bytes. RawFont::glyphs points into the
 * file buffer, so psf_load keeps both alive until the rows are copied out. The font_vga functions
 * try their file names on the first call and keep the outcome, null included, so psf_font_dir has
 * to be set before that.
 */
#include "platform/psf.h"

#include <zlib.h>

#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/cp866.h"

std::string psf_font_dir = "/usr/share/consolefonts";

namespace {
// Returns false so that a caller can report and leave in one statement; without an error pointer
// the reason is dropped.
bool fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

// gzread passes plain files through unchanged, so one reader serves both.
bool read_file(const std::string& path, std::vector<unsigned char>& data) {
  gzFile f = gzopen(path.c_str(), "rb");
  if (!f) return false;
  unsigned char buf[16384];
  int n;
  while ((n = gzread(f, buf, sizeof buf)) > 0) data.insert(data.end(), buf, buf + n);
  // gzread gives 0 at the end of the data and a negative number on an error, so a damaged archive
  // is refused even if part of it was read.
  bool ok = n == 0;
  gzclose(f);
  return ok;
}

uint32_t le32(const unsigned char* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

struct RawFont {
  int count = 0, height = 0, width = 8, bytes_per_row = 1;
  const unsigned char* glyphs = nullptr;
  std::unordered_map<char32_t, int> by_unicode;  // first glyph holding each code point
  bool has_table = false;
};

// emplace leaves an existing entry alone, so the lowest glyph number wins when several glyphs list
// the same code point.
void note(RawFont& raw, char32_t u, int glyph) { raw.by_unicode.emplace(u, glyph); }

// PSF1 table: 16-bit entries per glyph, 0xFFFF ends a glyph, 0xFFFE starts
// its combining sequences, which a single-cell font cannot use.
void psf1_table(RawFont& raw, const unsigned char* p, const unsigned char* end) {
  for (int g = 0; g < raw.count && p + 1 < end; ++g) {
    bool in_sequence = false;
    while (p + 1 < end) {
      // Low byte first: the bytes 0x41 0x04 make 0x0441.
      unsigned v = p[0] | p[1] << 8;
      p += 2;
      if (v == 0xFFFF) break;
      if (v == 0xFFFE) in_sequence = true;
      else if (!in_sequence) note(raw, v, g);
    }
  }
}

// PSF2 table: UTF-8 strings per glyph, 0xFF ends a glyph, 0xFE starts sequences.
void psf2_table(RawFont& raw, const unsigned char* p, const unsigned char* end) {
  for (int g = 0; g < raw.count && p < end; ++g) {
    bool in_sequence = false;
    while (p < end && *p != 0xFF) {
      if (*p == 0xFE) {
        in_sequence = true;
        ++p;
        continue;
      }
      std::size_t i = 0, n = std::size_t(end - p);
      char32_t u = cp866::utf8_next(reinterpret_cast<const char*>(p), n, i);
      // utf8_next has moved i past the bytes it decoded.
      p += i;
      if (!in_sequence) note(raw, u, g);
    }
    ++p;
  }
}

bool parse(const std::vector<unsigned char>& d, RawFont& raw, std::string* error) {
  const unsigned char* end = d.data() + d.size();
  if (d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04) {
    int mode = d[2];
    raw.count = (mode & 1) ? 512 : 256;
    raw.height = d[3];
    raw.glyphs = d.data() + 4;
    // One byte per row after a 4-byte header: 256 glyphs of 16 rows put the table at 4 + 4096 =
    // 4100.
    std::size_t table = 4 + std::size_t(raw.count) * raw.height;
    if (d.size() < table) return fail(error, "PSF1 font is truncated");
    raw.has_table = (mode & 2) != 0;
    if (raw.has_table) psf1_table(raw, d.data() + table, end);
    return true;
  }
  if (d.size() >= 32 && le32(&d[0]) == 0x864AB572) {
    uint32_t header = le32(&d[8]), flags = le32(&d[12]), count = le32(&d[16]);
    uint32_t charsize = le32(&d[20]), height = le32(&d[24]), width = le32(&d[28]);
    // Rows are padded to whole bytes, so an 8 x 16 glyph needs a charsize of 16 and a 9 x 16 one
    // 32.
    if (width == 0 || height == 0 || count == 0 || count > 65536 ||
        charsize != height * ((width + 7) / 8))
      return fail(error, "PSF2 header is inconsistent");
    raw.count = int(count);
    raw.height = int(height);
    raw.width = int(width);
    raw.bytes_per_row = int((width + 7) / 8);
    raw.glyphs = d.data() + header;
    // Computed in 64 bits, because the product of two 32-bit header fields could wrap and pass the
    // size check.
    uint64_t table = uint64_t(header) + uint64_t(count) * charsize;
    if (d.size() < table) return fail(error, "PSF2 font is truncated");
    raw.has_table = (flags & 1) != 0;
    if (raw.has_table) psf2_table(raw, d.data() + table, end);
    return true;
  }
  return fail(error, "not a PSF font");
}

// Gives the glyph number for a CP866 byte, or -1 when the font has none. Without a table the byte
// itself is the glyph number.
int glyph_for(const RawFont& raw, int c) {
  if (!raw.has_table) return c < raw.count ? c : -1;
  char32_t u = cp866::to_unicode(static_cast<unsigned char>(c));
  if (auto it = raw.by_unicode.find(u); it != raw.by_unicode.end()) return it->second;
  // Second choices for three bytes whose own code point is missing: similar triangles for 0x10 and
  // 0x11, and the plain space for 0xFF.
  char32_t alias = c == 0x10 ? 0x25B6 : c == 0x11 ? 0x25C0 : c == 0xFF ? 0x20 : 0;
  if (alias)
    if (auto it = raw.by_unicode.find(alias); it != raw.by_unicode.end()) return it->second;
  return -1;
}

// Files that are missing or do not parse are passed over silently; null means that no name worked.
std::unique_ptr<CpFont> load_first(std::initializer_list<const char*> names) {
  for (const char* name : names) {
    auto font = std::make_unique<CpFont>();
    if (psf_load(psf_font_dir + "/" + name, *font)) return font;
  }
  return nullptr;
}
}  // namespace

bool psf_load(const std::string& path, CpFont& font, std::string* error) {
  std::vector<unsigned char> data;
  if (!read_file(path, data)) return fail(error, "cannot read " + path);
  RawFont raw;
  if (!parse(data, raw, error)) return false;
  // Up to 8 pixels of width a row is one byte, so the copy below takes whole glyphs; 32 is the
  // number of rows CpFont has room for.
  if (raw.width > 8 || raw.height > 32) return fail(error, "glyphs larger than 8 x 32");
  // Reset only after every check has passed, so a failed load leaves the caller's font as it was.
  // It also blanks the glyphs skipped below.
  font = CpFont{};
  font.height = raw.height;
  int charsize = raw.height * raw.bytes_per_row;
  for (int c = 0; c < 256; ++c) {
    int g = glyph_for(raw, c);
    if (g < 0) continue;  // left blank
    std::memcpy(font.rows[c], raw.glyphs + std::size_t(g) * charsize, raw.height);
  }
  return true;
}

const CpFont* font_vga16() {
  static std::unique_ptr<CpFont> font =
      load_first({"FullCyrSlav-VGA16.psf.gz", "FullCyrSlav-Fixed16.psf.gz",
                  "FullCyrSlav-Terminus16.psf.gz"});
  return font.get();
}

const CpFont* font_vga8() {
  static std::unique_ptr<CpFont> font =
      load_first({"FullCyrSlav-VGA8.psf.gz", "Uni2-VGA8.psf.gz"});
  return font.get();
}
