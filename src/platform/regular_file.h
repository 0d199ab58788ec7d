// Opening a file that is read to its end: only a regular file will do. A
// pipe would block the open until a writer came, a device (/dev/zero, a
// terminal) never ends, so readers of configuration, melody and picture
// files take neither.
#pragma once
#include <cstddef>
#include <cstdio>
#include <string>

// Opens path for reading; null when it cannot be opened or is not a regular
// file (checked on the opened descriptor), with *not_regular telling which.
std::FILE* plat_fopen_regular(const char* path, bool* not_regular);

// The whole of a regular file into text, at most max_bytes of it (a format
// with a size bound cuts a larger file there, *cut telling so); false when
// it cannot be opened, is not a regular file, or a read failed.
bool plat_read_regular(const char* path, std::string& text, std::size_t max_bytes,
                       bool* not_regular = nullptr, bool* cut = nullptr);
