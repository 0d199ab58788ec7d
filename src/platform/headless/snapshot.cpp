#include "platform/headless/snapshot.h"

#include <cstdio>

#include "platform/cp866.h"
#include "platform/platform.h"

std::string snapshot_text() {
  const Cell* s = plat_screen();
  std::string out;
  for (int r = 0; r < SCREEN_ROWS; ++r) {
    for (int c = 0; c < SCREEN_COLS; ++c) {
      unsigned char ch = s[r * SCREEN_COLS + c].ch;
      // Control glyphs and NUL read better as blanks in a text snapshot.
      cp866::append_utf8(out, ch == 0 ? U' ' : cp866::to_unicode(ch));
    }
    out += '\n';
  }
  return out;
}

void snapshot_write_text(const std::string& prefix, const std::string& name) {
  if (prefix.empty()) return;
  std::string path = prefix + "-" + name + ".txt";
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::string t = snapshot_text();
    std::fwrite(t.data(), 1, t.size(), f);
    std::fclose(f);
  }
}

void snapshot_write(const std::string& prefix, const std::string& name) {
  snapshot_write_text(prefix, name);
}
