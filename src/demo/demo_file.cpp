// The demo file: the two-pass reader and the recorder's header and end line.
// Lines are read as a 160-byte line buffer reads them: a longer line goes on
// as a further line.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "demo/demo.h"
#include "tui/core.h"

namespace {
struct LineReader {
  const char* p;
  const char* end;
  // The next line with its newline (if any); false at the end of the text.
  bool next(std::string& line) {
    if (p >= end) return false;
    const char* start = p;
    while (p < end && p - start < DEMO_LINE_MAX) {
      if (*p++ == '\n') break;
    }
    line.assign(start, size_t(p - start));
    return true;
  }
};

// The command word of a line, or false for a comment, empty or junk line.
bool command_of(const std::string& raw, unsigned& word, std::string& rest) {
  std::string line = raw.substr(0, raw.find('#'));
  // A NUL would end the scan early: nothing after it counts.
  line = line.substr(0, line.find('\0'));
  size_t i = line.find_first_not_of(" \t\r\n\v\f");
  if (i == std::string::npos) return false;
  // Only hexadecimal digits start a command (sscanf would take signs and "0x").
  if (!std::isxdigit(static_cast<unsigned char>(line[i]))) return false;
  size_t j = i;
  if (line[j] == '0' && j + 2 < line.size() && (line[j + 1] == 'x' || line[j + 1] == 'X') &&
      std::isxdigit(static_cast<unsigned char>(line[j + 2])))
    j += 2;
  unsigned v = 0;
  for (; j < line.size() && std::isxdigit(static_cast<unsigned char>(line[j])); ++j) {
    const char c = char(std::tolower(static_cast<unsigned char>(line[j])));
    v = (v << 4 | unsigned(c <= '9' ? c - '0' : c - 'a' + 10)) & 0xFFFFFu;  // the low 16 bits count
  }
  word = v & 0xFFFF;
  rest = line.substr(j);
  return true;
}

// "%d %d %d %d" after the command word, missing numbers keep their defaults;
// values beyond 16 bits are clamped. A lone "-" stands for a field that keeps
// its default (graphics windows have no colour scheme) and the scan goes on,
// so that the wait after it is read.
void window_numbers(const std::string& rest, int16_t out[4]) {
  const char* s = rest.c_str();
  for (int k = 0; k < 4; ++k) {
    while (*s == ' ' || *s == '\t') ++s;
    if (s[0] == '-' && (s[1] == '\0' || s[1] == ' ' || s[1] == '\t' || s[1] == '\r' || s[1] == '\n')) {
      ++s;
      continue;
    }
    char* stop;
    long v = std::strtol(s, &stop, 10);
    if (stop == s) break;
    if (v > 32767) v = 32767;
    if (v < -32768) v = -32768;
    out[k] = int16_t(v);
    s = stop;
  }
}

char* copy_line(std::string text) {
  if (!text.empty() && text.back() == '\n') text.pop_back();
  if (!text.empty() && text.back() == '\r') text.pop_back();
  auto* s = static_cast<char*>(kz_alloc(text.size() + 1, 1));
  if (s) std::memcpy(s, text.data(), text.size());
  return s;
}

// Reads a window's lines up to "EOC"; returns the record (null without memory).
demo_window* read_window(LineReader& in, const int16_t nums[4], bool graphics, int number,
                         bool& empty) {
  auto* w = static_cast<demo_window*>(kz_alloc(1, sizeof(demo_window)));
  if (!w) return nullptr;
  w->row = nums[0], w->col = nums[1], w->scheme = nums[2], w->wait = nums[3];
  w->number = int16_t(graphics ? 257 + number : 1 + number);
  w->graphics = graphics ? 1 : 0;
  w->lines = static_cast<char**>(kz_alloc(DEMO_WINDOW_LINES, sizeof(char*)));
  std::string line;
  bool any = false;
  while (in.next(line)) {
    any = true;
    if (line.find("EOC") != std::string::npos) break;
    if (w->lines && w->nlines < DEMO_WINDOW_LINES) {
      if (char* s = copy_line(line)) w->lines[w->nlines++] = s;
    }
  }
  empty = !any;
  return w;
}

void language_of(const std::string& line, demo_record* d) {
  if (line.rfind("#!language", 0) != 0) return;
  if (line.find(" en") != std::string::npos) d->language = 0;
  else if (line.find(" ru") != std::string::npos) d->language = 1;
}

void free_window(demo_window* w) {
  for (int i = 0; i < w->nlines; ++i) kz_free(w->lines[i]);
  if (w->lines) kz_free(w->lines);
  kz_free(w);
}
}  // namespace

int demo_parse(demo_record* d, const char* text, std::size_t size) {
  std::FILE* keep_stream = d->stream;
  char keep_name[sizeof d->name];
  std::memcpy(keep_name, d->name, sizeof keep_name);
  std::memset(d, 0, sizeof *d);
  d->stream = keep_stream;
  std::memcpy(d->name, keep_name, sizeof keep_name);
  d->language = -1;
  std::string line, rest;
  // First pass: count the commands, build the window records.
  LineReader in{text, text + size};
  demo_window** tail = &d->first_window;
  int count = 0;
  while (in.next(line)) {
    language_of(line, d);
    unsigned word;
    if (!command_of(line, word, rest)) continue;
    if (count < DEMO_COMMANDS_MAX) ++count;
    if (!(word & (DEMO_TEXT_WINDOW | DEMO_GRAPH_WINDOW))) continue;
    int16_t nums[4] = {-1, -1, -1, 1};
    window_numbers(rest, nums);
    const bool graphics = !(word & DEMO_TEXT_WINDOW);
    bool empty = false;
    demo_window* w =
        read_window(in, nums, graphics, graphics ? d->graph_windows : d->text_windows, empty);
    if (empty) ++d->empty_windows;
    if (!w) continue;
    if (graphics) ++d->graph_windows;
    else ++d->text_windows;
    *tail = w;
    tail = &w->next;
  }
  if (count == 0) return 0;
  d->commands = static_cast<uint16_t*>(kz_alloc(size_t(count), sizeof(uint16_t)));
  if (!d->commands) return 0;
  // Second pass: every command word, window commands included.
  LineReader again{text, text + size};
  int n = 0;
  while (n < count && again.next(line)) {
    unsigned word;
    if (!command_of(line, word, rest)) continue;
    d->commands[n++] = uint16_t(word);
    if (!(word & (DEMO_TEXT_WINDOW | DEMO_GRAPH_WINDOW))) continue;
    while (again.next(line) && line.find("EOC") == std::string::npos) {
    }
  }
  d->count = int16_t(n);
  d->cur_window = d->first_window;
  return n;
}

void demo_free(demo_record* d) {
  if (!d) return;
  for (demo_window* w = d->first_window; w;) {
    demo_window* next = w->next;
    free_window(w);
    w = next;
  }
  if (d->commands) kz_free(d->commands);
  kz_free(d);
}

void demo_write_header(FILE* f, const char* file_name) {
  std::fprintf(f, "# KZ_SYSTEM Demo File <%s>.\n", file_name);
  std::fprintf(f, "# Program Name <%s>.\n", "* V I B E *");
  std::fputs("#\n# Your comments may be from (#) up to the end of line.\n#\n", f);
  std::fputs("# (command&0x1000) is the additional delay counter.\n", f);
  std::fputs("# commands recorded in Hex. (see \"kzkeyibm.h\").  \n", f);
  std::fputs("#\n# key names in comments produced by special utility.\n#\n", f);
}

void demo_write_end(FILE* f, const char* file_name) { std::fprintf(f, "# EOF <%s>\n", file_name); }
