// The variant file (.VAR): the user variant as commented text lines.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

constexpr int VAR_LINE_SIZE = 161;  // a line of at most 159 characters

// Reads one line (comment from "#" on and trailing blanks removed) into buf
// of VAR_LINE_SIZE; 0, or -1 at the end of the file. A longer line is read
// to its end and gives 1 (buf holds its start).
int var_line(std::FILE* f, char* buf);
int var_int(std::FILE* f, char* buf, int& value);      // 0, or -1
int var_real(std::FILE* f, char* buf, double& value);  // 0, or -1

// The outcome of reading a file into the user variant.
struct VarReadReport {
  bool opened = false;
  int errors = 0;
  std::vector<std::string> notes;  // what went wrong, one line each (current language)
};
// Reads the file at a file-system path into the user variant and, when it
// read cleanly, tests it (state tested when every expression compiles).
VarReadReport var_read_file(const char* sys_path);
VarReadReport var_read_stream(std::FILE* f);  // the same from an open file
// Writes the tested user variant; name is the path as the user chose it
// (CP866). Over an existing file through a temporary file and a rename.
// 0, or -1 when the file could not be written (the old one is kept).
int var_write_file(const char* name);
// The text var_write_file writes.
std::string var_text(const char* name);

// The user variant as last written or read (or created untouched): when it
// differs from that now, Create New and Read From ask before replacing it.
void uv_mark_written();
bool uv_changed_since_written();
// Asks "Replace it?" when the variant changed since it was written; true
// to go on (nothing to lose, or the user chose to replace it).
bool uv_may_replace();

int var_read(struct menu_rec* menu);   // "Read From..."
int var_write(struct menu_rec* menu);  // "Write To..."
