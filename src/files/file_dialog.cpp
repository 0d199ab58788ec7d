// The file-name dialog: a one-line field prefilled with the output
// directory and the pattern; a complete acceptable name is the answer at
// once, anything else goes to the directory browser.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "files/file_field.h"
#include "files/files.h"
#include "platform/keycodes.h"
#include "tui/core.h"
#include "tui/keys.h"
#include "tui/msgbox.h"
#include "tui/window.h"

namespace fs = std::filesystem;

const char* files_output_dir = nullptr;

namespace {
constexpr int FIELD_CHARS = 128;  // POSIX paths outgrow the 32 of the window
constexpr int FIELD_WIDTH = 31;

// A pattern that is a full path of its own is not put under the output directory.
std::string start_text(const char* pattern) {
  if (pattern && pattern[0] == '/') return pattern;
  std::string text = files_output_dir ? files_output_dir : "";
  if (!text.empty() && text.back() != '/') text += '/';
  return text + (pattern ? pattern : "");
}

bool is_pattern(const std::string& text) {
  const std::size_t slash = text.rfind('/');
  const std::string last = slash == std::string::npos ? text : text.substr(slash + 1);
  return last.empty() || last.find_first_of("*?") != std::string::npos;
}

// A bare name typed over a template goes into the template's directory.
std::string in_shown_directory(const std::string& shown, const std::string& typed) {
  const std::size_t slash = shown.rfind('/');
  if (slash == std::string::npos || typed.empty() || typed.find('/') != std::string::npos ||
      !is_pattern(shown))
    return typed;
  return shown.substr(0, slash + 1) + typed;
}

// A long name keeps its end, so that the box fits on the screen.
void warn(const char* pair, std::string name) {
  name = file_grid_name(name);
  if (name.size() > 40) name = "..." + name.substr(name.size() - 37);
  std::vector<char> buf(name.size() + 64);
  std::snprintf(buf.data(), buf.size(), lang_text(pair), name.c_str());
  msg_box(lang_text("* Warning *\0* Предупреждение *"_cp), buf.data());
}

const char* const cannot_create = "Cannot create File <%s>.\0Нельзя создать файл <%s>."_cp;
const char* const cannot_open = "Cannot open File <%s>.\0Нельзя открыть файл <%s>."_cp;
const char* const not_regular =
    "<%s> is not a regular File.\0<%s> - не обычный файл."_cp;

bool dir_writable(const fs::path& p) {
  fs::path dir = p.has_parent_path() ? p.parent_path() : fs::path(".");
  return ::access(dir.c_str(), W_OK | X_OK) == 0;
}

// Creates the file and takes it away again: the name is good for writing.
bool can_create(const fs::path& p) {
  const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  ::close(fd);
  ::unlink(p.c_str());
  return true;
}

enum class Verdict { take, browse, again };

Verdict judge(const std::string& text, int new_file) {
  if (text.empty() || is_pattern(text)) return Verdict::browse;
  const fs::path p = file_sys_path(text);
  std::error_code ec;
  if (fs::exists(p, ec) && !fs::is_directory(p, ec)) {
    // A pipe or a device is neither read (it may never end) nor replaced.
    if (!fs::is_regular_file(p, ec)) {
      warn(new_file ? cannot_create : not_regular, text);
      return Verdict::again;
    }
    if (new_file ? dir_writable(p) : ::access(p.c_str(), R_OK) == 0) return Verdict::take;
    warn(new_file ? cannot_create : cannot_open, text);
    return Verdict::again;
  }
  if (fs::is_directory(p, ec) || text.back() == '/') return Verdict::browse;
  if (!new_file) return Verdict::browse;
  if (can_create(p)) return Verdict::take;
  warn(cannot_create, text);
  return Verdict::browse;
}
}  // namespace

const char* get_file_name(const char* pattern, int new_file) {
  static std::string result;
  const char* keyword = help_keyword;
  help_keyword = "Get\\File";
  const char* title = lang_text(new_file ? " Get (New) File Name\0Введите имя файла или <Enter>"_cp
                                         : " Get (Old) File Name\0Введите имя файла или <Enter>"_cp);
  const int win = w_open(5, 20, 7, 52, title);
  const char* answer = nullptr;
  while (win > 0) {
    const std::string shown = start_text(pattern);
    std::string text = shown;
    if (file_field_edit(win, 0, 0, text, FIELD_CHARS, FIELD_WIDTH, is_pattern(shown)) != key::enter)
      break;
    text = in_shown_directory(shown, text);
    const Verdict v = judge(text, new_file);
    if (v == Verdict::take) {
      result = text;
      answer = result.c_str();
      break;
    }
    if (v == Verdict::again) continue;
    if (const char* chosen = dir_browser(text.c_str())) {
      result = chosen;
      answer = result.c_str();
      break;
    }
  }
  if (win > 0) w_close(win);
  help_keyword = keyword;
  return answer;
}
