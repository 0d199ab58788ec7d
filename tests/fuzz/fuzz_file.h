// For fuzz targets of readers that take a file name: the input is written
// to one scratch file per process, removed at exit.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

inline const std::string& fuzz_file_path(const char* target) {
  static const std::string path = [target] {
    std::string p = "/tmp/vibe_fuzz_" + std::string(target) + "_" + std::to_string(::getpid());
    static std::string keep;
    keep = p;
    std::atexit([] { std::remove(keep.c_str()); });
    return p;
  }();
  return path;
}

inline const char* fuzz_file(const char* target, const uint8_t* data, size_t size) {
  const std::string& path = fuzz_file_path(target);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (size && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
  return path.c_str();
}
