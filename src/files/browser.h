// The directory browser's parts: the listing of one directory, its sort,
// the display lines, the list window and the file operations.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct BrowserEntry {
  std::string name;       // the name on disk (file system text)
  std::string line;       // the display line (CP866)
  int64_t size = 0;
  uint16_t date = 0;      // packed: (year - 1980) << 9 | month << 5 | day
  uint16_t time = 0;      // packed: hour << 11 | minute << 5 | second / 2
  bool is_dir = false;
  bool is_parent = false;  // the ".." entry
};

struct BrowserListing {
  std::filesystem::path dir;  // absolute
  std::vector<BrowserEntry> entries;  // directories first, then files
  int dir_count = 0;
};

uint16_t dos_date(int year, int month, int day);
uint16_t dos_time(int hour, int minute, int second);
// 0xB3, or 0xA5 with the alternate frame set.
char browser_separator();
std::string browser_line(const BrowserEntry& e);

// A listing holds at most this many entries (the list window's rows are 16-bit).
constexpr std::size_t BROWSER_MAX_ENTRIES = 30000;

// Reads dir: every directory (the parent entry outside the root), then the
// files matching pattern (CP866). Hidden names (a leading dot) are left out.
bool browser_read(const std::filesystem::path& dir, const char* pattern, BrowserListing& out);
// Sorts the directories and the files each by itself (key BrowserSortKey,
// direction 1 ascending).
void browser_sort(BrowserListing& l, int key, int direction);

// The list window. Returns -1 for Esc, 1 to list again, or 2 with the
// selected entry in `chosen`.
constexpr int LIST_ESC = -1;
constexpr int LIST_AGAIN = 1;
constexpr int LIST_SELECT = 2;
int browser_run_list(const BrowserListing& l, const std::string& cursor_name, int& chosen);

// The file operations; each answers true when the file system call succeeded.
// Targets are typed text (CP866); a relative one is taken inside dir, an
// existing directory takes the entry under its own name. Nothing here runs
// a command.
bool browser_copy(const std::filesystem::path& dir, const BrowserEntry& e, const std::string& target);
bool browser_rename(const std::filesystem::path& dir, const BrowserEntry& e, const std::string& target);
bool browser_mkdir(const std::filesystem::path& dir, const std::string& name);
bool browser_delete(const std::filesystem::path& dir, const BrowserEntry& e);
// The F5 to F8 dialogs; true when the directory changed and must be listed again.
bool browser_operation(int key, const std::filesystem::path& dir, const BrowserEntry& e);
