// Opening a file that is read to its end: only a regular file will do. A
// pipe would block the open until a writer came, a device (/dev/zero, a
// terminal) never ends, so readers of configuration, melody and picture
// files take neither.
#pragma once
#include <cstdio>

// Opens path for reading; null when it cannot be opened or is not a regular
// file (checked on the opened descriptor), with *not_regular telling which.
std::FILE* plat_fopen_regular(const char* path, bool* not_regular);
