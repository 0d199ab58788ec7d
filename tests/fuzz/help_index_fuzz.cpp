// Bytes as a help index beside a fixed help text file (its time stamp fixed
// too, so that seeds can match it): the reader, the topic search with
// seeking, and the line and item parser over the topics' lines and over the
// input itself.
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "help/help.h"
#include "help/help_line.h"

namespace {
const std::string& folder() {
  static const std::string dir = [] {
    std::string d = "/tmp/vibe_fuzz_help_" + std::to_string(getpid());
    mkdir(d.c_str(), 0700);
    const std::string hlp = d + "/fz.HLP";
    FILE* f = std::fopen(hlp.c_str(), "wb");
    std::fputs("first $item$T$ line\r\n$a$b$$c$>true$\r\n$open\r\nplain\r\n", f);
    std::fclose(f);
    utimbuf t{0x01020304, 0x01020304};
    utime(hlp.c_str(), &t);
    std::freopen("/dev/null", "w", stdout);  // the reader's warnings
    return d;
  }();
  return dir;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string ind = folder() + "/fz.IND";
  FILE* f = std::fopen(ind.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  help_index_rec* x = help_index_read(ind.c_str());
  if (x) {
    help_index = x;
    bool searched = true;  // the search stops at the first file not to be opened
    for (int i = 0; i < x->files && x->groups[i]; ++i) {
      if (x->groups[i][0].flag == 0) searched = false;
      if (!x->streams[i]) continue;
      for (int t = 1; t < x->groups[i][0].count; ++t) {
        const int found = help_find_topic(x->groups[i][t].name, 1);
        if (searched && found == 0) __builtin_trap();  // a listed topic is found
        if (found == 0) continue;
        const int lines = x->groups[i][t].count < 50 ? x->groups[i][t].count : 50;
        for (int k = 0; k < lines; ++k) {
          const std::string line = help_read_line(x->streams[help_cur_file]);
          if (line.size() > size_t(HELP_LINE_MAX)) __builtin_trap();
          help_parse_line(line);
        }
      }
    }
    help_index = nullptr;
    help_index_free(x);
  }
  HelpLine l = help_parse_line(std::string(reinterpret_cast<const char*>(data), size));
  for (const auto& item : l.items)
    if (item.column < 0 || size_t(item.column) + item.shown.size() > l.text.size()) __builtin_trap();
  return 0;
}
