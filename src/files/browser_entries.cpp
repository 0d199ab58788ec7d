// One directory's listing: its entries, their display lines and their sort.
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <algorithm>
#include <utility>

#include "files/browser.h"
#include "files/files.h"
#include "tui/core.h"
#include "tui/window.h"

namespace fs = std::filesystem;

uint16_t dos_date(int year, int month, int day) {
  if (year < 1980) year = 1980, month = 1, day = 1;
  if (year > 2107) year = 2107;
  return uint16_t((year - 1980) << 9 | month << 5 | day);
}

uint16_t dos_time(int hour, int minute, int second) {
  return uint16_t(hour << 11 | minute << 5 | second / 2);
}

char browser_separator() { return char(frame_set ? 0xA5 : 0xB3); }

namespace {
std::string pad(std::string s, std::size_t n) {
  s.resize(n, ' ');
  return s;
}

// Columns 0 to 11: an 8.3 file name as base and extension, anything else
// (directories, longer names) as it is, a cut one ending in '~'.
std::string name_columns(const BrowserEntry& e) {
  const std::string shown = file_grid_name(file_display_name(e.name));
  const std::size_t dot = shown.rfind('.');
  if (!e.is_dir && dot != 0) {
    std::string base = dot == std::string::npos ? shown : shown.substr(0, dot);
    std::string ext = dot == std::string::npos ? "" : shown.substr(dot + 1);
    if (base.size() <= 8 && ext.size() <= 3) return pad(base, 9) + pad(ext, 3);
  }
  if (shown.size() > 12) return shown.substr(0, 11) + "~";
  return pad(shown, 12);
}

std::string size_columns(const BrowserEntry& e, char sep) {
  char buf[32];
  if (e.is_dir || e.size == 0) {
    std::snprintf(buf, sizeof buf, "%c>%cU%c-DIR<%c", sep, e.is_parent ? ' ' : 'S',
                  e.is_parent ? 'P' : 'B', sep);
    return buf;
  }
  long long n = e.size;
  if (n <= 999999999LL) std::snprintf(buf, sizeof buf, "%c%9lld%c", sep, n, sep);
  else if (n / 1024 <= 99999999LL) std::snprintf(buf, sizeof buf, "%c%8lldK%c", sep, n / 1024, sep);
  else std::snprintf(buf, sizeof buf, "%c%8lldM%c", sep, n / (1024 * 1024), sep);
  return buf;
}

void stamp(BrowserEntry& e, const fs::path& p) {
  struct stat st {};
  if (::stat(p.c_str(), &st) != 0) return;
  std::tm tm{};
  localtime_r(&st.st_mtime, &tm);
  e.date = dos_date(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
  e.time = dos_time(tm.tm_hour, tm.tm_min, tm.tm_sec);
  if (!e.is_dir) e.size = int64_t(st.st_size);
}

std::string extension_of(const std::string& shown) {
  const std::size_t dot = shown.rfind('.');
  return dot == std::string::npos || dot == 0 ? "" : shown.substr(dot + 1);
}

std::string upper(const std::string& s) {
  std::string u = s;
  for (char& c : u) c = char(kz_toupper(static_cast<unsigned char>(c)));
  return u;
}

// An entry's key, made once per sort: a text (name or extension, upper
// case, CP866) or a number (size, date or time).
struct SortItem {
  std::string text;
  int64_t number = 0;
  BrowserEntry* entry = nullptr;
};

SortItem sort_item(BrowserEntry& e, int key) {
  SortItem item;
  item.entry = &e;
  const std::string shown = file_grid_name(file_display_name(e.name));
  if (key == SORT_NAME) item.text = upper(shown);
  else if (key == SORT_EXT) item.text = upper(extension_of(shown));
  else if (key == SORT_SIZE) item.number = e.size;
  else if (key == SORT_DATE) item.number = e.date;
  else item.number = e.time;
  return item;
}

// Byte order of the upper-cased CP866 text: blanks and dots before digits
// and letters, Latin before Cyrillic, as the padded display lines compare.
bool precedes(const SortItem& a, const SortItem& b, int key, int direction) {
  int c;
  if (key == SORT_NAME || key == SORT_EXT) c = a.text.compare(b.text);  // as unsigned bytes
  else c = a.number < b.number ? -1 : a.number > b.number ? 1 : 0;
  return direction ? c < 0 : c > 0;
}

// The exchange sort: every later entry that should precede position i is
// swapped into it. Beyond a few thousand entries its square time would
// freeze the screen, so a stable sort by the same key takes over (entries
// with equal keys may then come in another order).
constexpr std::size_t EXCHANGE_MAX = 2000;

void sort_group(std::vector<BrowserEntry>& v, std::size_t from, std::size_t to, int key,
                int direction) {
  std::vector<SortItem> items;
  for (std::size_t i = from; i < to; ++i) items.push_back(sort_item(v[i], key));
  auto before = [&](const SortItem& a, const SortItem& b) { return precedes(a, b, key, direction); };
  if (items.size() <= EXCHANGE_MAX) {
    for (std::size_t i = 0; i < items.size(); ++i)
      for (std::size_t j = i + 1; j < items.size(); ++j)
        if (before(items[j], items[i])) std::swap(items[i], items[j]);
  } else {
    std::stable_sort(items.begin(), items.end(), before);
  }
  std::vector<BrowserEntry> sorted;
  sorted.reserve(items.size());
  for (SortItem& item : items) sorted.push_back(std::move(*item.entry));
  std::move(sorted.begin(), sorted.end(), v.begin() + std::ptrdiff_t(from));
}
}  // namespace

std::string browser_line(const BrowserEntry& e) {
  const char sep = browser_separator();
  const unsigned month = (e.date >> 5) & 15, day = e.date & 31, year = (e.date >> 9) + 1980;
  const unsigned hour = e.time >> 11, minute = (e.time >> 5) & 63;
  char when[32];
  std::snprintf(when, sizeof when, "%02u-%02u-%02u%c%2u:%02u%c", month, day, year % 100, sep,
                hour % 12, minute, hour < 12 ? 'a' : 'p');
  return name_columns(e) + size_columns(e, sep) + when;
}

bool browser_read(const fs::path& dir, const char* pattern, BrowserListing& out) {
  std::error_code ec;
  fs::directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec);
  if (ec) return false;
  out.dir = dir;
  out.entries.clear();
  if (dir != dir.root_path()) {
    BrowserEntry up;
    up.name = "..";
    up.is_dir = up.is_parent = true;
    stamp(up, dir / "..");
    out.entries.push_back(up);
  }
  std::vector<BrowserEntry> files;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec || out.entries.size() + files.size() >= BROWSER_MAX_ENTRIES) break;
    BrowserEntry e;
    e.name = it->path().filename().string();
    if (e.name.empty() || e.name[0] == '.') continue;
    std::error_code ec2;
    e.is_dir = it->is_directory(ec2);
    if (!e.is_dir && !(it->is_regular_file(ec2) &&
                       file_match(pattern, file_grid_name(file_display_name(e.name)).c_str())))
      continue;
    stamp(e, it->path());
    (e.is_dir ? out.entries : files).push_back(std::move(e));
  }
  out.dir_count = int(out.entries.size());
  for (auto& f : files) out.entries.push_back(std::move(f));
  for (auto& e : out.entries) e.line = browser_line(e);
  return true;
}

void browser_sort(BrowserListing& l, int key, int direction) {
  if (key <= SORT_NONE || key > SORT_TIME) return;
  sort_group(l.entries, 0, std::size_t(l.dir_count), key, direction);
  sort_group(l.entries, std::size_t(l.dir_count), l.entries.size(), key, direction);
}
