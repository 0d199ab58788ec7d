/*
 * Compiles help sources into CP866 text files and one binary index. The work has two phases. First
 * the sources are read into topics, the topic names of all output files are gathered, and then
 * lines, links and limits are checked, with errors collected rather than stopping at the first.
 * Only when the error list is empty does the second phase write each text file, followed by the
 * index that holds the position of each topic.
 */
#include "help_compiler.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "help/help_line.h"
#include "platform/cp866.h"

namespace {
constexpr int32_t MAGIC = 0x18ED6;
// The size of what put_record writes: 33 bytes of name, 4 of value, 2 of count and 2 of flag.
constexpr int RECORD = 41;
// The 8 bytes are the header: magic, file count and record count. 65527 / 41 gives 1598 records,
// and 8 + 1598 * 41 = 65526 bytes.
constexpr int MAX_RECORDS = (65535 - 8) / RECORD;  // the index stays below 64 KiB

// lines and line_at run in parallel and must grow and shrink together. width is filled by
// check_lines, and offset when the text file is put together.
struct Topic {
  std::string name;
  std::string where;                  // "file:line" of its marker
  std::vector<std::string> lines;     // CP866
  std::vector<std::string> line_at;   // "file:line" of each line
  long offset = 0;
  int width = 0;
};

// Appends to the caller's list, whose being empty is what lets help_compile go on to write.
struct Errors {
  std::vector<std::string>& list;
  void add(const std::string& where, const std::string& why) { list.push_back(where + ": " + why); }
};

std::string place(const std::string& file, int line) { return file + ":" + std::to_string(line); }

// UTF-8 to CP866; false when a character has no CP866 code (the first such
// character goes to `bad`).
bool to_cp866(const std::string& utf8, std::string& out, std::string* bad = nullptr) {
  out.clear();
  bool ok = true;
  for (size_t i = 0; i < utf8.size();) {
    // utf8_next moves i past the character, which is why the loop header has no step.
    char32_t u = cp866::utf8_next(utf8.data(), utf8.size(), i);
    int c = u < 0x20 ? -1 : cp866::from_unicode(u);
    // Of the glyphs below 0x20 only the arrows and triangles at 0x10..0x1F
    // are safe: the others are line ends, tabs and backspaces to the screen.
    if (c < 0 || (c < 0x10) || c == 0x1B || u == 0xFFFD) {
      // Keeps the first bad character; later ones do not replace it.
      if (ok && bad) {
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", unsigned(u));
        *bad = code;
      }
      ok = false;
      out += '?';
    } else {
      out += char(c);
    }
  }
  return ok;
}

bool is_blank(const std::string& s) { return s.find_first_not_of(" \t") == std::string::npos; }

// Runs when the next topic starts and at the end of a source, since only then is it known which
// blank lines are the last ones.
void end_topic(std::vector<Topic>& topics) {
  if (topics.empty()) return;
  Topic& t = topics.back();
  while (!t.lines.empty() && is_blank(t.lines.back())) {
    t.lines.pop_back();
    t.line_at.pop_back();
  }
}

void read_source(const std::string& file, std::vector<Topic>& topics, Errors& err) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    err.add(file, "cannot be read");
    return;
  }
  std::string raw;
  int n = 0;
  // Starts anew for each source, so a second source of the same help file cannot continue the last
  // topic of the first.
  bool in_topic = false;
  while (std::getline(in, raw)) {
    ++n;
    // The file is opened in binary mode, so the CR of a CR LF line end is still there.
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    const std::string where = place(file, n);
    if (raw.rfind("@#", 0) == 0) continue;
    // The character after the word is checked too, so "@topics" is reported as an unknown
    // directive.
    if (raw.rfind("@topic", 0) == 0 && (raw.size() == 6 || raw[6] == ' ')) {
      end_topic(topics);
      std::string name = raw.size() > 7 ? raw.substr(7) : "";
      while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.pop_back();
      std::string cp;
      if (!to_cp866(name, cp)) err.add(where, "the topic name has a character outside CP866");
      if (cp.empty()) err.add(where, "a topic without a name");
      if (int(cp.size()) > HELP_NAME_MAX)
        err.add(where, "the topic name \"" + name + "\" is longer than 32 characters");
      // The topic is added even when its name was refused; otherwise its lines would bring a
      // string of follow-up errors.
      topics.push_back({cp, where, {}, {}, 0, 0});
      in_topic = true;
      continue;
    }
    std::string text = raw.rfind("@@", 0) == 0 ? raw.substr(1) : raw;
    // An empty line is fine here: index 0 of an empty std::string reads as a zero character.
    if (raw[0] == '@' && raw.rfind("@@", 0) != 0) {
      err.add(where, "unknown directive (a text line starting with @ is written @@)");
      continue;
    }
    if (!in_topic) {
      if (!is_blank(text)) err.add(where, "text before the first @topic");
      continue;
    }
    std::string cp, bad;
    if (!to_cp866(text, cp, &bad))
      err.add(where, "the character " + bad + " has no CP866 code (tabs neither)");
    topics.back().lines.push_back(cp);
    topics.back().line_at.push_back(where);
  }
  end_topic(topics);
}

// Widths and items of every line; the targets are checked once all names are known.
void check_lines(Topic& t, const std::map<std::string, std::string>& names, Errors& err) {
  if (t.lines.empty()) err.add(t.where, "the topic \"" + t.name + "\" has no text");
  // The count goes into a 16-bit field of the index.
  if (t.lines.size() > 32767) err.add(t.where, "the topic has more than 32767 lines");
  for (size_t k = 0; k < t.lines.size(); ++k) {
    const std::string& where = t.line_at[k];
    // This limit is for the source line with its markup; the one below is for the text left after
    // parsing.
    if (int(t.lines[k].size()) > HELP_LINE_MAX)
      err.add(where, "the line is longer than 159 characters");
    HelpLine line = help_parse_line(t.lines[k]);
    if (line.error != HLE_NONE) err.add(where, help_line_error_text(line.error));
    if (int(line.text.size()) > HELP_WIDTH_MAX)
      err.add(where, "the line shows " + std::to_string(line.text.size()) +
                         " characters, more than the 78 of the help screen");
    t.width = std::max(t.width, int(line.text.size()));
    // Items with no target and items that lead to a command need no topic. The names cover all
    // output files, so a link may lead into another file.
    for (const auto& item : line.items)
      if (!item.target.empty() && !help_target_is_command(item.target) && !names.count(item.target))
        err.add(where, "the item \"" + cp866::to_utf8(item.shown) + "\" leads to the unknown topic \"" +
                           cp866::to_utf8(item.target) + "\"");
  }
}

// Writes the low byte first whatever the machine's own order: 0x0102 becomes 02 01.
void put16(std::string& out, int v) {
  out += char(v & 0xFF);
  out += char((v >> 8) & 0xFF);
}
void put32(std::string& out, int32_t v) {
  for (int i = 0; i < 4; ++i) out += char((uint32_t(v) >> (8 * i)) & 0xFF);
}
void put_record(std::string& out, const std::string& name, int32_t value, int count, int flag) {
  // The zeroed field is one byte longer than the longest name, so a name of 32 characters still
  // ends in a zero.
  char field[33] = {};
  std::memcpy(field, name.data(), std::min<size_t>(name.size(), 32));
  out.append(field, 33);
  put32(out, value);
  put16(out, count);
  put16(out, flag);
}

bool write_file(const std::string& path, const std::string& bytes) {
  // Writes beside the target and renames at the end, so a failed write leaves the old file as it
  // was. The inner block closes the stream before the rename.
  const std::string tmp = path + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out.write(bytes.data(), std::streamsize(bytes.size()))) return false;
  }
  std::error_code ec;
  std::filesystem::rename(tmp, path, ec);
  return !ec;
}
}  // namespace

bool help_compile(const HelpCompileJob& job, std::vector<std::string>& errors) {
  Errors err{errors};
  std::vector<std::vector<Topic>> files(job.files.size());
  std::map<std::string, std::string> names;  // name -> where it was defined
  for (size_t f = 0; f < job.files.size(); ++f) {
    for (const auto& src : job.files[f].sources) read_source(src, files[f], err);
    for (const Topic& t : files[f]) {
      // emplace keeps the first definition, and a repeated name is reported with the place of that
      // first one.
      auto [it, fresh] = names.emplace(t.name, t.where);
      if (!fresh)
        err.add(t.where, "the topic \"" + cp866::to_utf8(t.name) + "\" is defined already at " + it->second);
    }
  }
  int records = 0;
  for (auto& topics : files) {
    for (Topic& t : topics) check_lines(t, names, err);
    // Each help text file takes one record of its own ahead of its topics.
    records += 1 + int(topics.size());
    if (topics.size() + 1 > 32767) err.add(job.index, "a help text file holds more than 32766 topics");
  }
  if (records > MAX_RECORDS)
    err.add(job.index, std::to_string(records) + " records do not fit an index below 64 KiB");
  for (const auto& file : job.files)
    if (std::filesystem::path(file.output).filename().string().size() > 32)
      err.add(file.output, "the help text file's name is longer than 32 characters");
  if (!errors.empty()) return false;

  std::string index;
  put32(index, MAGIC);
  put16(index, int(job.files.size()));
  put16(index, records);
  for (size_t f = 0; f < job.files.size(); ++f) {
    std::string text;
    for (Topic& t : files[f]) {
      // The offset counts bytes of the finished file, line ends included: after a topic with lines
      // of 10 and 0 characters the next one starts 14 bytes further on.
      t.offset = long(text.size());
      for (const auto& l : t.lines) text += l + "\r\n";
    }
    const std::string& path = job.files[f].output;
    if (!write_file(path, text)) {
      err.add(path, "cannot be written");
      return false;
    }
    struct stat st {};
    // The file's record carries its modification time, so the file must be written and renamed
    // before its record can be made.
    if (stat(path.c_str(), &st) != 0) {
      err.add(path, "cannot be read back");
      return false;
    }
    const std::string name = std::filesystem::path(path).filename().string();
    put_record(index, name, int32_t(uint32_t(st.st_mtime)), int(files[f].size()) + 1, 1);
    // For a topic the last two fields hold its number of lines and its greatest shown width; in
    // the file's record they hold the record count and 1.
    for (const Topic& t : files[f])
      put_record(index, t.name, int32_t(t.offset), int(t.lines.size()), t.width);
  }
  // The index comes last, when the text files it describes are in place.
  if (!write_file(job.index, index)) {
    err.add(job.index, "cannot be written");
    return false;
  }
  return true;
}
