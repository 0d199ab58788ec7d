// vibe_helpc --index OUT.IND --hlp OUT.HLP SOURCE... [--hlp OUT2.HLP SOURCE...]
// Each --hlp starts a help text file made of the sources that follow it.
#include <cstdio>
#include <cstring>
#include <string>

#include "help_compiler.h"

int main(int argc, char** argv) {
  HelpCompileJob job;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--index") == 0 && i + 1 < argc) {
      job.index = argv[++i];
    } else if (std::strcmp(argv[i], "--hlp") == 0 && i + 1 < argc) {
      job.files.push_back({argv[++i], {}});
    } else if (argv[i][0] != '-' && !job.files.empty()) {
      job.files.back().sources.emplace_back(argv[i]);
    } else {
      std::fprintf(stderr, "usage: vibe_helpc --index OUT.IND --hlp OUT.HLP SOURCE...\n");
      return 2;
    }
  }
  if (job.index.empty() || job.files.empty()) {
    std::fprintf(stderr, "usage: vibe_helpc --index OUT.IND --hlp OUT.HLP SOURCE...\n");
    return 2;
  }
  std::vector<std::string> errors;
  if (help_compile(job, errors)) return 0;
  for (const auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
  return 1;
}
