// The browser's file operations (F5 copy, F6 rename or move, F7 create
// directory, F8 delete) and their confirmation windows. Everything goes
// through std::filesystem; no name ever reaches a command line.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "files/browser.h"
#include "files/file_field.h"
#include "files/files.h"
#include "files/iob.h"
#include "platform/keycodes.h"
#include "tui/core.h"
#include "tui/menu.h"
#include "tui/msgbox.h"
#include "tui/window.h"

namespace fs = std::filesystem;

namespace {
fs::path resolve(const fs::path& dir, const std::string& target) {
  fs::path t = file_sys_path(target);
  return t.is_absolute() ? t : dir / t;
}

// An existing directory as target takes the entry under its own name.
fs::path into_directory(fs::path t, const BrowserEntry& e) {
  std::error_code ec;
  if (fs::is_directory(t, ec)) t /= e.name;
  return t;
}

bool inside(const fs::path& p, const fs::path& root) {
  std::error_code ec;
  const fs::path a = fs::weakly_canonical(p, ec), b = fs::weakly_canonical(root, ec);
  auto i = a.begin();
  for (auto j = b.begin(); j != b.end(); ++j, ++i)
    if (i == a.end() || *i != *j) return false;
  return true;
}
}  // namespace

namespace {
// One regular file, through a temporary file beside the target that is
// renamed over it only when complete: a full disk keeps the old target. A
// full or failing medium asks the user (the file layer's device window).
bool copy_file_safely(const fs::path& from, const fs::path& to) {
  const int in = ::open(from.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (in < 0) return false;
  struct stat st {};
  if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(in);
    return false;
  }
  SafeSave save;
  int unit = safe_save_begin(save, to.string());
  if (unit > 0) ::fchmod(unit, st.st_mode & 07777);
  std::vector<char> buffer(1 << 16);
  bool ok = unit > 0;
  while (ok) {
    const ssize_t n = ::read(in, buffer.data(), buffer.size());
    if (n == 0) break;
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0 && (unit = iob_write(unit, buffer.data(), long(n))) > 0;
  }
  ::close(in);
  if (unit <= 0) return false;  // the file layer has closed it
  ok = ::fsync(unit) == 0 && ok;
  ok = ::close(unit) == 0 && ok;
  save.unit = 0;
  return ok && safe_save_commit(save);
}

// A directory with everything under it; regular files are copied as above,
// links to directories and anything that is not a file are left out.
bool copy_tree(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::create_directories(to, ec);
  if (ec || !fs::is_directory(to, ec)) return false;
  bool ok = true;
  for (fs::recursive_directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path dest = to / fs::relative(it->path(), from, ec);
    std::error_code ec2;
    if (it->is_symlink(ec2) && it->is_directory(ec2)) {
      it.disable_recursion_pending();
    } else if (it->is_directory(ec2)) {
      fs::create_directories(dest, ec2);
      ok = fs::is_directory(dest, ec2) && ok;
    } else if (it->is_regular_file(ec2)) {
      ok = copy_file_safely(it->path(), dest) && ok;
    }
  }
  return ok && !ec;
}
}  // namespace

bool browser_copy(const fs::path& dir, const BrowserEntry& e, const std::string& target) {
  if (e.is_parent || target.empty()) return false;
  const fs::path from = dir / e.name;
  const fs::path to = into_directory(resolve(dir, target), e);
  std::error_code ec;
  if (fs::exists(to, ec) && fs::equivalent(from, to, ec)) return false;
  if (e.is_dir) return !inside(to, from) && copy_tree(from, to);
  return copy_file_safely(from, to);
}

// Never over an existing entry: the old one would be lost without a word.
bool browser_rename(const fs::path& dir, const BrowserEntry& e, const std::string& target) {
  if (e.is_parent || target.empty()) return false;
  const fs::path from = dir / e.name;
  const fs::path to = into_directory(resolve(dir, target), e);
  std::error_code ec;
  if (fs::exists(fs::symlink_status(to, ec))) return false;
  if (e.is_dir && inside(to, from)) return false;
  fs::rename(from, to, ec);
  return !ec;
}

bool browser_mkdir(const fs::path& dir, const std::string& name) {
  if (name.empty()) return false;
  std::error_code ec;
  return fs::create_directory(resolve(dir, name), ec) && !ec;
}

// A directory goes only when empty, as rmdir does.
bool browser_delete(const fs::path& dir, const BrowserEntry& e) {
  if (e.is_parent) return false;
  std::error_code ec;
  return fs::remove(dir / e.name, ec) && !ec;
}

namespace {
const char* const title_copy = "Copy\0Копировать"_cp;
const char* const title_rename = "Rename\0Переименовать"_cp;
const char* const title_mkdir = "Create Directory\0Создать директорию"_cp;
const char* const title_delete = "Delete\0Удалить"_cp;

std::string format(const char* fmt, const std::string& a, const std::string& b = "",
                   const std::string& c = "") {
  std::vector<char> buf(a.size() + b.size() + c.size() + std::string(fmt).size() + 8);
  std::snprintf(buf.data(), buf.size(), fmt, a.c_str(), b.c_str(), c.c_str());
  return buf.data();
}

void put_line(int win, int row, const std::string& text) {
  w_gotoxy_win(win, row, 0);
  w_clear_eol_win(win, -1);
  w_text_win(win, row, 0, text.c_str());
}

// The buttons "Cancel" and the operation's own; true for the second.
bool confirm(int win, const char* action) {
  const char* const buttons[] = {"Cancel", action, nullptr};
  return menu_simple(win, 3, 18, buttons, 1) == 1;
}

void report(int win, bool ok) {
  put_line(win, 2, lang_text(ok ? "SUCCESS !\0Успешно !"_cp : "FAILURE !\0Неудача !"_cp));
  time_wait(50);
}

// Asks for a target name on line 1; false after Esc.
bool ask_name(int win, std::string& name, int width) {
  return file_field_edit(win, 1, 0, name, 255, width) != key::esc;
}

bool run_copy_or_rename(int win, const fs::path& dir, const BrowserEntry& e, bool copy) {
  const std::string shown = file_grid_name(file_display_name(e.name));
  put_line(win, 0, format(lang_text(copy ? "Copy       <%s> to\0Копировать <%s>  в"_cp
                                         : "Rename        <%s> to\0Переименовать <%s>  в"_cp),
                          shown));
  std::string target = shown;
  if (!ask_name(win, target, 50)) return false;
  const std::string target_shown = target;
  // The field shows the name as the screen can; left as it was, it is the
  // entry's own name, whatever its characters.
  if (target == shown) target = file_display_name(e.name);
  if (copy) put_line(win, 1, format("           <%s>.", target_shown));
  else put_line(win, 1, format("%s <%s> to <%s>.", lang_text(title_rename), shown, target_shown));
  if (!confirm(win, copy ? "Copy" : "Rename")) return false;
  report(win, copy ? browser_copy(dir, e, target) : browser_rename(dir, e, target));
  return true;
}

bool run_mkdir(int win, const fs::path& dir) {
  put_line(win, 0, lang_text(title_mkdir));
  std::string name;
  if (!ask_name(win, name, 32)) return false;
  put_line(win, 1, format("%s <%s>.", lang_text(title_mkdir), name));
  if (!confirm(win, "Create Directory")) return false;
  report(win, browser_mkdir(dir, name));
  return true;
}

bool run_delete(int win, const fs::path& dir, const BrowserEntry& e) {
  const char* what = lang_text(e.is_dir ? "Directory\0Директорию"_cp : "File\0Файл"_cp);
  put_line(win, 0, format("%s %s <%s>.", lang_text(title_delete), what, file_grid_name(file_display_name(e.name))));
  if (!confirm(win, "Delete")) return false;
  report(win, browser_delete(dir, e));
  return true;
}
}  // namespace

bool browser_operation(int key, const fs::path& dir, const BrowserEntry& e) {
  const char* title = key == key::f(5)   ? title_copy
                      : key == key::f(6) ? title_rename
                      : key == key::f(7) ? title_mkdir
                                         : title_delete;
  const int win = w_open_full(5, 10, 10, 70, lang_text(title), W_FRAMED | W_SHOWN, 0, 0, 7, ' ');
  if (win < 0) return false;
  bool done;
  if (key == key::f(5) || key == key::f(6)) done = run_copy_or_rename(win, dir, e, key == key::f(5));
  else if (key == key::f(7)) done = run_mkdir(win, dir);
  else done = run_delete(win, dir, e);
  w_close(win);
  return done;
}
