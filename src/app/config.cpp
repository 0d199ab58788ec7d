#include "app/config.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <strings.h>

#include "demo/demo.h"
#include "files/files.h"
#include "graphics/curve_legend.h"
#include "platform/regular_file.h"
#include "tui/core.h"
#include "tui/window.h"

char file_hlp_name[CFG_TEXT_MAX + 1];
char file_ind_name[CFG_TEXT_MAX + 1];
char file_mus_name[CFG_TEXT_MAX + 1];
char output_dir[CFG_TEXT_MAX + 1];
char bgi_path[CFG_TEXT_MAX + 1];

namespace {
char* const text_settings[5] = {file_hlp_name, file_ind_name, file_mus_name, output_dir, bgi_path};

// A value longer than the field is cut to the field's size.
void set_text(char* field, const std::string& value) {
  std::snprintf(field, CFG_TEXT_MAX + 1, "%.*s", CFG_TEXT_MAX, value.c_str());
}

// A number too large for an int is no switch value: like any other word it
// leaves the setting as it was (reading it as %d would wrap it to "off").
void set_switch(int16_t& setting, const std::string& value) {
  if (strcasecmp(value.c_str(), "ON") == 0) setting = 1;
  else if (strcasecmp(value.c_str(), "OFF") == 0) setting = 0;
  else {
    char* end = nullptr;
    errno = 0;
    const long n = std::strtol(value.c_str(), &end, 10);
    if (end == value.c_str() || errno == ERANGE || n < INT_MIN || n > INT_MAX) return;
    setting = n > 0 ? 1 : 0;
  }
}

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Of an overlong line this much is kept (far more than a setting holds),
// so that a huge file without line ends cannot fill the memory.
constexpr std::size_t LINE_KEEP = 4096;

// Reads one whole line, however long, so that an overlong line never spills
// into the next setting. `had_end` tells whether a line end was read.
bool read_line(FILE* f, std::string& line, bool& had_end) {
  line.clear();
  had_end = false;
  bool any = false;
  int c;
  while ((c = std::fgetc(f)) != EOF) {
    any = true;
    if (c == '\n') {
      had_end = true;
      return true;
    }
    if (line.size() < LINE_KEEP) line += char(c);
  }
  return any;
}
}  // namespace

int cfg_read(const char* file_name) {
  bool not_regular = false;
  FILE* f = plat_fopen_regular(file_name, &not_regular);
  std::error_code ec;
  if (not_regular && !std::filesystem::is_directory(file_name, ec)) {
    // The message is CP866, the name as the system gave it.
    const std::string text = cp866_plain_utf8(lang_text(
        "?W-Configuration File <%s> is not a regular File.\n\0"
        "?W-Файл конфигурации <%s> - не обычный файл.\n"_cp));
    std::printf(text.c_str(), file_name);
    std::fflush(stdout);
  }
  if (!f) return 1;
  int counter = 0;
  std::string line;
  bool had_end;
  while (read_line(f, line, had_end)) {
    std::size_t hash = line.find('#');
    if (hash != std::string::npos) {
      line.resize(hash);  // the comment goes, and the line end with it
      had_end = false;
    }
    if (line.empty() && !had_end) continue;  // nothing remains: not a setting line
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.pop_back();
    ++counter;
    if (line.empty() && !had_end) continue;  // blanks and a comment: keep the value
    if (counter > 8) break;
    while (!line.empty() && is_space(line.back())) line.pop_back();
    if (counter <= 5) set_text(text_settings[counter - 1], line);
    else if (counter == 6) set_switch(colour_switch, line);
    else if (counter == 7) set_switch(frame_set, line);
    else set_switch(plot_legend_on, line);
  }
  std::fclose(f);
  return 0;
}

void cfg_load(int argc, char** argv, const char* default_name, const char* hlp, const char* ind,
              const char* mus, const char* out_dir, const char* bgi, int colour, int frame) {
  const char* defaults[5] = {hlp, ind, mus, out_dir, bgi};
  for (int i = 0; i < 5; ++i) set_text(text_settings[i], defaults[i]);
  colour_switch = int16_t(colour);
  frame_set = int16_t(frame);
  plot_legend_on = 1;  // curves a student can tell apart, unless the file says off
  // A demo named first is played, never read as settings.
  if (argc < 2 || demo_file_name(argv[1]) || cfg_read(argv[1]) == 1) cfg_read(default_name);
}
