// The file-name dialog and the directory browser. Names inside the program
// are code page 866 text; file_sys_path turns one into the path the file
// system takes (UTF-8), file_display_name the other way.
#pragma once
#include <cstdint>
#include <string>

// The configured output directory (CP866), where the dialog starts; the
// application points it at its configuration setting. Null or empty: the
// current directory.
extern const char* files_output_dir;

// Sort state of the browser, kept for the whole run.
enum BrowserSortKey { SORT_NONE = 1, SORT_NAME, SORT_EXT, SORT_SIZE, SORT_DATE, SORT_TIME };
extern int16_t browser_sort_key;  // SORT_NONE at start
extern int16_t browser_sort_dir;  // 1 ascending, 0 descending

// The chosen file's full name (a static buffer, valid until the next call),
// or null when cancelled. new_file 1 asks for a file to be written.
const char* get_file_name(const char* pattern, int new_file);
// start: a directory, a directory and a name pattern, or a pattern.
const char* dir_browser(const char* start);

// Case-insensitive match of a name against a pattern of '*' and '?'. A
// pattern with a dot matches base name and extension each by itself, as
// "*.*" or "*.SCR" do; one without a dot matches the whole name.
bool file_match(const char* pattern, const char* name);

// CP866 to UTF-8 with the control characters kept (for messages and paths).
std::string cp866_plain_utf8(const std::string& text);
// file_display_name keeps every byte of a system name: what CP866 lacks
// (other scripts, invalid UTF-8, control characters) is held as marked
// bytes, so file_sys_path(file_display_name(s)) == s for every s. Such a
// name is for opening files; file_grid_name gives the text to show.
std::string file_sys_path(const std::string& cp866_name);
std::string file_display_name(const std::string& sys_name);
// What a name looks like on the screen: each character CP866 lacks as its
// Latin base letter or '?', with no marks left.
std::string file_grid_name(const std::string& cp866_name);
