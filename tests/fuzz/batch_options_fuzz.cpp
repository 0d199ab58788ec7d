// Batch options as typed on a command line, one per input line, through the
// option parser and, when accepted, a whole run: it must end with status 0 or
// 2 (a message), never crash or hang. Options that write files (--out,
// --picture, --frames) and ranges of more than 1000 points are left out.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "investigations/batch.h"
#include "platform/platform.h"

namespace {
bool setup() {
  plat_options.backend = "headless";
  std::string error;
  if (!plat_open(error)) return false;
  int null = open("/dev/null", O_WRONLY);  // the CSV rows
  if (null >= 0) dup2(null, STDOUT_FILENO);
  return true;
}

bool too_many_points(const std::string& line) {
  if (line.rfind("--range=", 0) != 0) return false;
  const auto colon = line.rfind(':');
  return colon != std::string::npos && std::atof(line.c_str() + colon + 1) > 1000;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = setup();
  if (!ready) return 0;
  BatchOptions batch;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::size_t from = 0;
  while (from <= text.size()) {
    std::size_t end = text.find('\n', from);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(from, end - from);
    from = end + 1;
    if (line.rfind("--out", 0) == 0 || line.rfind("--picture", 0) == 0 ||
        line.rfind("--frames", 0) == 0 || too_many_points(line))
      continue;
    batch_option(line, batch);
  }
  if (!batch.on) {
    batch.on = true;
    batch.investigation = "eigens";
  }
  const int status = batch_main(batch);
  if (status != 0 && status != 2) __builtin_trap();
  return 0;
}
