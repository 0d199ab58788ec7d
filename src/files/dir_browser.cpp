// The directory browser: where it starts, listing and sorting, and moving
// between directories until a file is chosen. It never changes the
// process's current directory, so the caller's relative names stay valid.
#include <unistd.h>

#include <string>

#include "files/browser.h"
#include "files/files.h"
#include "tui/core.h"
#include "tui/msgbox.h"
#include "tui/window.h"

namespace fs = std::filesystem;

int16_t browser_sort_key = SORT_NONE;
int16_t browser_sort_dir = 1;

namespace {
fs::path normal_dir(fs::path p) {
  std::error_code ec;
  p = fs::absolute(p, ec).lexically_normal();
  if (!p.has_filename() && p != p.root_path()) p = p.parent_path();
  return p;
}

bool can_enter(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec) && ::access(p.c_str(), R_OK | X_OK) == 0;
}

// A directory that cannot be entered gives way to its nearest parent that can.
fs::path enterable(fs::path p) {
  while (!can_enter(p) && p != p.root_path()) p = p.parent_path();
  return p;
}

// The start path as directory and listing pattern (CP866); a name without
// an extension lists as that name followed by "*.*".
void split_start(const std::string& start, fs::path& dir, std::string& pattern) {
  pattern = "*.*";
  if (start.empty()) {
    dir = fs::current_path();
    return;
  }
  const fs::path p = file_sys_path(start);
  std::error_code ec;
  if (fs::is_directory(p, ec)) {
    dir = p;
    return;
  }
  dir = p.has_parent_path() ? p.parent_path() : fs::current_path();
  if (dir.empty()) dir = fs::path("/");
  const std::string name = file_display_name(p.filename().string());
  if (!name.empty()) pattern = name.find('.') == std::string::npos ? name + "*.*" : name;
}

void sort_listing(BrowserListing& l) {
  if (browser_sort_key == SORT_NONE) return;
  const int win = w_open(10, 28, 12, 54, lang_text("Sorting\0Сортирвка"_cp));
  if (win > 0) w_text_win(win, 0, 1, lang_text("Wait, Please.\0Подождите, пожалуйста."_cp));
  browser_sort(l, browser_sort_key, browser_sort_dir);
  if (win > 0) w_close(win);
}
}  // namespace

const char* dir_browser(const char* start) {
  static std::string result;
  fs::path dir;
  std::string pattern;
  split_start(start ? start : "", dir, pattern);
  dir = enterable(normal_dir(dir));
  std::string cursor;
  fs::path last_good = dir;
  for (;;) {
    BrowserListing l;
    if (!browser_read(dir, pattern.c_str(), l)) {
      if (dir == last_good) return nullptr;
      vio_beep();
      dir = last_good;
      continue;
    }
    last_good = dir;
    sort_listing(l);
    if (l.entries.empty()) {
      msg_box(" Warning ", " Drive is EMPTY.");
      return nullptr;
    }
    int chosen = 0;
    const int r = browser_run_list(l, cursor, chosen);
    if (r == LIST_ESC) return nullptr;
    if (r == LIST_AGAIN) continue;
    const BrowserEntry& e = l.entries[std::size_t(chosen)];
    if (!e.is_dir) {
      result = file_display_name((dir / e.name).string());
      return result.c_str();
    }
    if (e.is_parent) {
      cursor = dir.filename().string();
      dir = dir.parent_path();
    } else {
      cursor.clear();
      dir /= e.name;
    }
  }
}
