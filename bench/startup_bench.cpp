// Start-up as a user of the batch mode meets it: the whole process, from
// exec to exit, timed by the wall clock (dynamic loading included).
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>

extern char** environ;

namespace {
void BM_BatchEigensProcess(benchmark::State& state) {
  char* argv[] = {const_cast<char*>(VIBE_EXE), const_cast<char*>("--batch=eigens"),
                  const_cast<char*>("--range=1:2:20"), const_cast<char*>("--out=/dev/null"),
                  nullptr};
  for (auto _ : state) {
    pid_t pid;
    if (posix_spawn(&pid, VIBE_EXE, nullptr, nullptr, argv, environ) != 0) {
      state.SkipWithError("cannot start vibe");
      break;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("vibe --batch=eigens failed");
      break;
    }
  }
}
BENCHMARK(BM_BatchEigensProcess)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace
