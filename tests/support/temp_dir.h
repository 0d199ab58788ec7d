// A temporary directory of this test process's own (ending in '/'): parallel
// runs (ctest -j, several build trees at once) never share a file name, as
// they would in a fixed /tmp/NAME. Removed when the process that made it ends
// (not by the children of death tests, which exit while the parent goes on).
#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>

#include <stdlib.h>
#include <unistd.h>

inline const std::string& vibe_test_tmp() {
  static const std::string dir = [] {
    std::string templ = (std::filesystem::temp_directory_path() / "vibe-test-XXXXXX").string();
    if (!mkdtemp(templ.data())) std::abort();
    static std::string made;
    static pid_t owner;
    made = templ;
    owner = ::getpid();
    std::atexit([] {
      std::error_code ec;
      if (::getpid() == owner) std::filesystem::remove_all(made, ec);
    });
    return templ + "/";
  }();
  return dir;
}
