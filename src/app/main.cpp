#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/options.h"
#include "app/startup.h"
#include "graphics/plot_file.h"
#include "platform/platform.h"
#include "tui/core.h"

int main(int argc, char** argv) {
  program_path = argc > 0 ? argv[0] : "vibe";
  CommandLine cl;
  std::string error;
  if (!parse_command_line(argc, argv, cl, error)) {
    std::fprintf(stderr, "vibe: %s\n", error.c_str());
    return 2;
  }
  if (cl.show_help) {
    std::fputs(usage_text(), stdout);
    return 0;
  }
  if (cl.show_version) {
    std::printf("vibe %s\n", VIBE_VERSION);
    return 0;
  }
  if (!cl.plot_to.empty()) {
    const int status = plot_render(cl.args[1], cl.plot_to, cl.plot_out, error);
    if (status != 0) std::fprintf(stderr, "vibe: %s\n", error.c_str());
    return status;
  }
  if (cl.batch.on || !cl.batch.options.empty()) {
    plat_options.backend = "headless";  // no screen, no dialogs
    // Pictures made in batch are for documents: they carry today's date.
    if (!cl.clock_given) plat_options.clock_real = true;
    if (!plat_open(error)) {
      std::fprintf(stderr, "vibe: %s\n", error.c_str());
      return 2;
    }
    const int status = batch_main(cl.batch);
    plat_close();
    return status;
  }
  if (!plat_open(error)) {
    std::fprintf(stderr, "vibe: %s\n", error.c_str());
    return 2;
  }
  kz_fatal_hook = plat_close;
  std::vector<char*> args;
  for (auto& a : cl.args) args.push_back(a.data());
  args.push_back(nullptr);
  int status = vibe_main(int(cl.args.size()), args.data());
  plat_close();
#if defined(__EMSCRIPTEN__)
  // main has yielded to the browser and returns to no one: the page learns
  // the status from exit.
  std::exit(status);
#endif
  return status;
}
