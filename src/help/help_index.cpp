// The help index: read once at start-up, with the help text files it names
// opened beside it, and searched by topic name.
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "help/help.h"
#include "help/help_internal.h"
#include "platform/platform.h"
#include "platform/regular_file.h"
#include "tui/core.h"
#include "tui/msgbox.h"

help_index_rec* help_indexes[2] = {nullptr, nullptr};
help_index_rec* help_index = nullptr;
int16_t help_cur_file = 0;

namespace {
// Built byte by byte, so the result does not depend on the host's byte order: D6 8E 01 00 gives
// 0x18ED6. The widening to unsigned comes before the shift, as a high bit moved by 24 would
// overflow an int.
int32_t le32(const unsigned char* b) {
  return int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
}
int16_t le16(const unsigned char* b) { return int16_t(uint16_t(b[0] | b[1] << 8)); }

// Everything help_index_read has taken so far, given back on a failure.
struct Reading {
  FILE* index = nullptr;
  help_index_rec* result = nullptr;

  // The number tells which step failed and is also left in kz_errno. Groups and streams are
  // released through help_index_free, so whatever is taken must already be stored in result.
  int fail(int number) {
    std::printf("Warning # %d in help_index_read.\n", number);
    std::fflush(stdout);
    if (index) std::fclose(index);
    index = nullptr;
    help_index_free(result);
    result = nullptr;
    kz_errno = int16_t(number);
    return number;
  }
};

// Goes through a 41-byte buffer because the file's records are packed, while the compiler may pad
// help_rec. On false, the records before the short one are already filled in.
bool read_records(FILE* f, help_rec* out, int n) {
  unsigned char bytes[HELP_RECORD_SIZE];
  for (int i = 0; i < n; ++i) {
    if (std::fread(bytes, 1, HELP_RECORD_SIZE, f) != size_t(HELP_RECORD_SIZE)) return false;
    out[i] = help_rec_decode(bytes);
  }
  return true;
}

// A help text file named in the index lies beside the index unless its name
// says otherwise.
std::string beside(const char* index_name, const char* file_name) {
  std::filesystem::path p(file_name);
  if (p.is_absolute()) return p.string();
  return (std::filesystem::path(index_name).parent_path() / p).string();
}

// The topics of a group (records 1 to count - 1, each with its offset and
// line count) cover the text exactly: taken in order of offset, the first
// starts the file, each one's lines end where the next one starts, the last
// one's at the end of the file. The stream is left at its start.
bool topics_tile_text(FILE* text, const help_rec* all, int count) {
  std::string bytes;
  char block[65536];
  for (size_t got; (got = std::fread(block, 1, sizeof block, text)) > 0;) bytes.append(block, got);
  const bool read_whole = !std::ferror(text);
  std::rewind(text);
  if (!read_whole) return false;
  std::vector<const help_rec*> topics;
  for (int t = 1; t < count; ++t) topics.push_back(&all[t]);
  std::sort(topics.begin(), topics.end(),
            [](const help_rec* a, const help_rec* b) { return a->value < b->value; });
  std::size_t at = 0;
  for (const help_rec* t : topics) {
    if (t->value < 0 || std::size_t(t->value) != at || t->count < 1) return false;
    for (int line = 0; line < t->count; ++line) {
      const std::size_t end = bytes.find('\n', at);
      if (end == std::string::npos) return false;
      at = end + 1;
    }
  }
  return at == bytes.size();
}

// Reads group i; 0, or the warning number.
int read_group(Reading& r, const char* index_name, int i) {
  help_index_rec* x = r.result;
  auto* head = static_cast<help_rec*>(kz_alloc(1, sizeof(help_rec)));
  if (!head) return 10;
  x->groups[i] = head;
  long at = std::ftell(r.index);
  if (at < 0) return 11;
  if (!read_records(r.index, head, 1)) return 12;
  if (head->count <= 1 || head->flag != 1) return 0;
  FILE* text = plat_fopen_regular(beside(index_name, head->name).c_str(), nullptr);
  if (!text) return 13;
  x->streams[i] = text;
  struct stat st {};
  if (fstat(fileno(text), &st) != 0) return 14;
  const bool same_stamp = head->value == int32_t(uint32_t(st.st_mtime));
  if (std::fseek(r.index, at, SEEK_SET) != 0) return 16;
  const int16_t count = head->count;
  auto* all = static_cast<help_rec*>(kz_alloc(size_t(count), sizeof(help_rec)));
  if (!all) return 17;
  kz_free(head);
  x->groups[i] = all;
  if (!read_records(r.index, all, count)) return 18;
  all[0].count = count;  // the file record read again holds the same count
  // A copy without time stamps is no stale index: the text decides.
  if (!same_stamp && !topics_tile_text(text, all, count)) return 15;
  return 0;
}
}  // namespace

help_rec help_rec_decode(const unsigned char* b) {
  help_rec r{};
  std::memcpy(r.name, b, HELP_NAME_MAX + 1);
  // Ends a name that fills all 33 bytes, so that strcmp in help_find_topic stops inside it.
  r.name[HELP_NAME_MAX] = '\0';
  r.value = le32(b + 33);
  r.count = le16(b + 37);
  r.flag = le16(b + 39);
  return r;
}

// Also takes a half-built index: a null index, null arrays and streams that were not opened are
// allowed for. files must not exceed the length of the arrays.
void help_index_free(help_index_rec* x) {
  if (!x) return;
  for (int i = 0; i < x->files; ++i) {
    if (x->streams && x->streams[i]) std::fclose(x->streams[i]);
    if (x->groups) kz_free(x->groups[i]);
  }
  kz_free(x->groups);
  kz_free(x->streams);
  kz_free(x);
}

help_index_rec* help_index_read(const char* index_name) {
  Reading r;
  r.index = plat_fopen_regular(index_name, nullptr);
  if (!r.index) return r.fail(1), nullptr;
  if (std::fseek(r.index, 0, SEEK_END) != 0) return r.fail(2), nullptr;
  const long length = std::ftell(r.index);
  if (length < 0 || std::fseek(r.index, 0, SEEK_SET) != 0) return r.fail(2), nullptr;
  if (length < 8) return r.fail(3), nullptr;
  unsigned char head[4];
  if (std::fread(head, 1, 4, r.index) != 4) return r.fail(4), nullptr;
  if (le32(head) != HELP_MAGIC) return r.fail(5), nullptr;
  if (std::fread(head, 1, 2, r.index) != 2) return r.fail(6), nullptr;
  const int16_t files = le16(head);
  if (std::fread(head, 1, 2, r.index) != 2) return r.fail(7), nullptr;
  const int16_t records = le16(head);
  if (records < 0 || length != 8 + long(HELP_RECORD_SIZE) * records || length >= 65536)
    return r.fail(8), nullptr;
  if (files < 0) return r.fail(9), nullptr;
  r.result = static_cast<help_index_rec*>(kz_alloc(1, sizeof(help_index_rec)));
  if (!r.result) return r.fail(9), nullptr;
  r.result->groups = static_cast<help_rec**>(kz_alloc(size_t(files) + 1, sizeof(help_rec*)));
  r.result->streams = static_cast<FILE**>(kz_alloc(size_t(files) + 1, sizeof(FILE*)));
  r.result->files = files;
  if (!r.result->groups || !r.result->streams) {
    r.result->files = 0;
    return r.fail(9), nullptr;
  }
  for (int i = 0; i < files; ++i)
    if (int w = read_group(r, index_name, i)) return r.fail(w), nullptr;
  std::fclose(r.index);
  return r.result;
}

namespace {
// Topic records of group i that were read (none where the file is not open).
int topics_of(const help_index_rec* x, int i) {
  // count includes the file record, so 1 means no topics and the search loop, which starts at 1,
  // does not run.
  return x->streams[i] && x->groups[i] ? x->groups[i][0].count : 1;
}
}  // namespace

// Record 0 of a group is its file record, so topics count from 1 and 0 is free to mean not found.
// The comparison is exact in case, and the first of several equal names wins. With seek set, the
// stream is left at the topic's first line for the screen to read; without it, this is a pure
// check.
int help_find_topic(const char* name, int seek) {
  const help_index_rec* x = help_index;
  if (!x || !name) return 0;
  for (int i = 0; i < x->files && x->groups[i]; ++i) {
    if (x->groups[i][0].flag == 0) break;
    const int n = topics_of(x, i);
    for (int t = 1; t < n; ++t) {
      if (std::strcmp(x->groups[i][t].name, name) != 0) continue;
      if (seek) {
        help_cur_file = int16_t(i);
        std::fseek(x->streams[i], x->groups[i][t].value, SEEK_SET);
      }
      return t;
    }
  }
  return 0;
}

std::string help_counterpart_name(const char* index_name) {
  std::string s = index_name ? index_name : "";
  size_t dot = s.rfind('.');
  size_t slash = s.rfind('/');
  // A dot before the last slash belongs to a directory, so such a name has no extension and is
  // searched to its end.
  size_t end = (dot == std::string::npos || (slash != std::string::npos && dot < slash)) ? s.size() : dot;
  // Searches backwards from the extension and stops at the slash, so directory names stay
  // unchanged. In "help_r.idx" the search starts at i = 5, finds '_' before it and returns
  // "help_e.idx"; the letter's case is kept.
  for (size_t i = end; i-- > 1;) {
    if (slash != std::string::npos && i <= slash) break;
    if (s[i - 1] != '_') continue;
    char& c = s[i];
    switch (c) {
      case 'r': c = 'e'; return s;
      case 'e': c = 'r'; return s;
      case 'R': c = 'E'; return s;
      case 'E': c = 'R'; return s;
      default: break;
    }
  }
  return {};
}

// Has to run again whenever lang_flag changes. The result is null while no index is open.
void help_choose_language() { help_index = help_indexes[lang_flag ? 1 : 0]; }

namespace {
// 0 English, 1 Russian, -1 when the name does not say.
int language_of(const std::string& name) {
  std::string other = help_counterpart_name(name.c_str());
  if (other.empty()) return -1;
  // The two names differ in one letter, and the name's own letter there gives the language: 'r' in
  // "help_r.idx" gives 1.
  for (size_t i = 0; i < name.size(); ++i)
    if (name[i] != other[i]) return (name[i] == 'r' || name[i] == 'R') ? 1 : 0;
  return -1;
}

bool exists(const std::string& path) {
  // The error_code form reports a failed lookup as false instead of throwing.
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}
}  // namespace

// The configured index serves its own language; the index of the other
// language beside it, when there is one, serves that one; a single index
// serves both.
int help_open(const char* index_name) {
  help_close();
  const std::string primary = plat_data_file(index_name ? index_name : "");
  help_index_rec* mine = exists(primary) ? help_index_read(primary.c_str()) : nullptr;
  help_index_rec* other = nullptr;
  const std::string other_name = help_counterpart_name(index_name ? index_name : "");
  if (!other_name.empty()) {
    const std::string path = plat_data_file(other_name);
    if (exists(path) && path != primary) other = help_index_read(path.c_str());
  }
  int lang = language_of(index_name ? index_name : "");
  // Either slot would do: a name without a language mark has no counterpart, so both slots receive
  // the same index below.
  if (lang < 0) lang = 1;
  // Each slot falls back to the other index. Both may then hold one pointer, which must be freed
  // only once.
  help_indexes[lang] = mine ? mine : other;
  help_indexes[1 - lang] = other ? other : mine;
  help_choose_language();
  if (!mine && !other) {
    help_warn(" Help system was not opened.\0 Справочная система не открыта."_cp);
    return 1;
  }
  return 0;
}
