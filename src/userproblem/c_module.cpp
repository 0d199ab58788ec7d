#include "userproblem/c_module.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "files/files.h"
#include "platform/platform.h"
#include "platform/portable.h"
#include "platform/safe_write.h"
#include "tui/core.h"
#include "tui/keys.h"
#include "tui/menu.h"
#include "tui/msgbox.h"
#include "tui/window.h"

extern char** environ;

// ---- what vibe_m.h declares, with C linkage -----------------------------------------
extern "C" void vibe_m_get_pars(char** par_name, double* par_value, char* problem_name,
                                char* stud_name, int nstsv, int rhsvar, int friction,
                                int varparnum, double fomega, double fphase, double fmult,
                                double tick1, double tick2, double tick3, double* fampl) {
  // The values land in whatever record cur_problem points to, so it must be set before a module is
  // asked for its parameters.
  problem_rec& p = *cur_problem;
  p.Par_Name = par_name;
  p.Par_Value = par_value;
  p.Problem_Name = problem_name;
  p.Stud_Name = stud_name;
  // A count outside 1..NMAX becomes 1, not the nearest limit: NMAX + 1 gives 1. The test is made
  // on the int, before narrowing could wrap a large value into the range.
  p.nstsv = int16_t(nstsv < 1 || nstsv > NMAX ? 1 : nstsv);
  p.rhsvar = int16_t(rhsvar);
  p.friction = int16_t(friction);
  p.varparnum = int16_t(varparnum);
  p.Fomega = fomega;
  p.Fphase = fphase;
  p.Fmult = fmult;
  p.Tick1 = tick1;
  p.Tick2 = tick2;
  p.Tick3 = tick3;
  p.fampl = fampl;
}

extern "C" void vibe_m_error(int code) { vibe_error(code); }

namespace fs = std::filesystem;

namespace {
using CModule = int (*)(int);
// Both arrays are indexed by mechanics slot: the function that trampoline K calls, and the dlopen
// handle that keeps its code mapped.
std::array<CModule, MAX_VARIANTS> loaded{};
std::array<void*, MAX_VARIANTS> handles{};

// RHS modules have 16-bit modes; a C module takes an int.
template <int K>
int16_t call_loaded(int16_t mode) {
  // A plain function pointer cannot carry a slot number, so K is built into each instance.
  // loaded[K] is read at every call and must be set before the first one.
  return int16_t(loaded[K](mode));
}
template <std::size_t... K>
constexpr std::array<RhsModule, MAX_VARIANTS> make_trampolines(std::index_sequence<K...>) {
  return {call_loaded<int(K)>...};
}
constexpr std::array<RhsModule, MAX_VARIANTS> trampolines =
    make_trampolines(std::make_index_sequence<MAX_VARIANTS>{});

// Slots are filled below MAX_VARIANTS, so the extra last entry stays null as an end mark.
RhsModule mech_table[MAX_VARIANTS + 1];
const char* mech_topics[MAX_VARIANTS + 1];

std::vector<std::string> compiler_argv(const std::string& c_file, const std::string& so_file,
                                       const std::string& dir) {
  std::vector<std::string> argv;
  const char* cc = std::getenv("CC");
  // Splitting is at white space, with no quoting: CC="gcc -m64" gives argv[0] "gcc" and then
  // "-m64".
  std::istringstream words(cc && *cc ? cc : "cc");  // "$CC" may carry options
  for (std::string w; words >> w;) argv.push_back(w);
  // A CC made of blanks is not empty but yields no words, and argv[0] must exist.
  if (argv.empty()) argv.push_back("cc");
  for (const char* a : {"-shared", "-fPIC", "-O2", "-I"}) argv.push_back(a);
  argv.push_back(dir);
  argv.push_back("-o");
  argv.push_back(so_file);
  argv.push_back(c_file);
  // Linkers may resolve libraries in order, so the maths library follows the source that needs it.
  argv.push_back("-lm");
  return argv;
}

// A process's end as a readable descriptor, so the wait sleeps on it too (a
// compiler's child may hold the pipe open after the compiler ended); -1
// where the kernel has none: the wait then looks every quarter second.
int exit_fd(pid_t pid) {
#ifdef SYS_pidfd_open
  return int(::syscall(SYS_pidfd_open, pid, 0));
#else
  (void)pid;
  return -1;
#endif
}

// Without a screen the wait sleeps on the descriptors alone.
bool poll_only(const int* fds, int n, int ms) {
  pollfd p[2];
  for (int i = 0; i < n && i < 2; ++i) p[i] = {fds[i], POLLIN, 0};
  ::poll(p, nfds_t(std::min(n, 2)), ms);
  return false;
}

// What the pipe holds now; `open` goes false at its end.
void drain(int fd, bool& open, std::string& output) {
  char buf[4096];
  for (;;) {
    const ssize_t got = ::read(fd, buf, sizeof buf);
    if (got > 0) {
      if (output.size() < 65536) output.append(buf, std::size_t(got));
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    if (got == 0 || errno != EAGAIN) open = false;
    return;
  }
}

// True once the process has ended; it stays unreaped, so that its process
// group cannot be reused before it is killed.
bool ended(pid_t pid) {
  siginfo_t info{};
  return ::waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
}

// The spawned compiler: its pipe read until it ends, the time limit or the
// user's cancel; then its whole process group is killed (a child it left
// may hold the pipe) and it is reaped.
int wait_program(pid_t pid, int out_fd, std::string& output, const CompileWait& wait,
                 int limit_ms) {
  const CompileWait& sleep_on = wait ? wait : CompileWait(poll_only);
  const int done_fd = exit_fd(pid);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit_ms);
  bool pipe_open = true;
  int stopped = 0;
  while (!ended(pid)) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) {
      stopped = C_COMPILE_TIMED_OUT;
      break;
    }
    int fds[2];
    int n = 0;
    if (pipe_open) fds[n++] = out_fd;
    if (done_fd >= 0) fds[n++] = done_fd;
    if (sleep_on(fds, n, int(std::min<long long>(left, done_fd >= 0 ? 1000 : 250)))) {
      stopped = C_COMPILE_CANCELLED;
      break;
    }
    if (pipe_open) drain(out_fd, pipe_open, output);
  }
  if (pipe_open) drain(out_fd, pipe_open, output);
  ::kill(-pid, SIGKILL);
  plat_hold_child_group(0);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (done_fd >= 0) ::close(done_fd);
  if (stopped) return stopped;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

// Runs argv in a process group of its own with its output into `output`;
// the exit status, -1 when it could not be started, or C_COMPILE_TIMED_OUT /
// C_COMPILE_CANCELLED.
int run_program(const std::vector<std::string>& args, std::string& output,
                const CompileWait& wait, int limit_ms) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawnattr_setpgroup(&attr, 0);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // Plain ASCII messages: the screen shows code page 866.
  std::vector<std::string> env_text = {"LC_ALL=C"};
  for (char** e = environ; e && *e; ++e)
    if (std::strncmp(*e, "LC_ALL=", 7) != 0) env_text.push_back(*e);
  std::vector<char*> envp;
  for (std::string& e : env_text) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = spawn_program(&pid, argv[0], &actions, &attr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  ::close(fds[1]);
  if (spawned != 0) {
    ::close(fds[0]);
    return -1;
  }
  plat_hold_child_group(pid);  // an ending signal takes the compiler too
  ::fcntl(fds[0], F_SETFL, ::fcntl(fds[0], F_GETFL) | O_NONBLOCK);
  const int result = wait_program(pid, fds[0], output, wait, limit_ms);
  ::close(fds[0]);
  return result;
}

// Newlines go between lines, not after the last: "a\nb\nc\n" with count 2 gives "a\nb".
std::string first_lines(const std::string& text, int count) {
  std::istringstream in(text);
  std::string out, line;
  for (int i = 0; i < count && std::getline(in, line); ++i) out += (i ? "\n" : "") + line;
  return out;
}

void remove_dir(const std::string& dir) {
  std::error_code ec;
  fs::remove_all(dir, ec);
  for (const std::string& p : {dir, dir + "/module.c", dir + "/vibe_m.h", dir + "/module.so"})
    plat_save_release(p);
}

int free_slot() {
  // The first call copies the built-in entries into the writable tables, up to the first null
  // module or picture, and points the variant lists at them. Later calls skip this, so installed
  // modules are kept.
  if (variant_modules[0] != mech_table) {
    int i = 0;
    for (; i < MAX_VARIANTS && mech_variants[i] && mech_pictures[i]; ++i) {
      mech_table[i] = mech_variants[i];
      mech_topics[i] = mech_pictures[i];
    }
    variant_modules[0] = mech_table;
    variant_pictures[0] = mech_topics;
  }
  // Finds the lowest empty slot without reserving it: with entries 0..4 filled it returns 5 until
  // something is stored there.
  for (int i = 0; i < MAX_VARIANTS; ++i)
    if (!mech_table[i]) return i;
  return -1;
}

// The mechanics menu of this pass again, with the new item; the current
// problem stays as it was.
void rebuild_mechanics_menu() {
  menu_rec* menu = problem_menu_variants(0);
  if (!menu) return;
  // Deleting always takes the current first item; a nonzero result ends the loop, so a refused
  // deletion cannot repeat forever.
  while (menu->first_item && menu_delete_item(menu, menu->first_item->text) == 0) {
  }
  variant_menu_build(0);
}
}  // namespace

bool c_module_compile(const std::string& c_path, std::string& so_path, std::string& message,
                      const CompileWait& wait, int limit_ms) {
  std::string tmpl = (fs::temp_directory_path() / "vibe_module_XXXXXX").string();
  if (!::mkdtemp(tmpl.data())) {
    message = "no private directory for the compiler";
    return false;
  }
  const std::string dir = tmpl;
  // Held so that an ending signal takes the directory away too.
  for (const std::string& p : {dir, dir + "/module.c", dir + "/vibe_m.h", dir + "/module.so"})
    plat_save_hold(p);
  auto fail = [&](const std::string& why) {
    message = why;
    remove_dir(dir);
    return false;
  };
  // The module and its header side by side, so that no other vibe_m.h is found.
  std::error_code ec;
  fs::copy_file(c_path, dir + "/module.c", ec);
  if (ec) return fail("the C file cannot be read");
  const std::string header = vibe_m_header_text;
  if (!plat_save_file(dir + "/vibe_m.h", [&](std::FILE* out) {
        return std::fwrite(header.data(), 1, header.size(), out) == header.size();
      }))
    return fail("vibe_m.h cannot be written beside the module");
  const std::vector<std::string> argv = compiler_argv(dir + "/module.c", dir + "/module.so", dir);
  std::string output;
  const int status = run_program(argv, output, wait, limit_ms);
  if (status == -1 || status == 127) return fail("no C compiler: <" + argv[0] + "> cannot be run (set CC)");
  if (status == C_COMPILE_TIMED_OUT)
    return fail(lang_text("the compiler did not finish in time and was stopped\0"
                          "компилятор не закончил работу вовремя и остановлен"_cp));
  if (status == C_COMPILE_CANCELLED)
    return fail(lang_text("compiling was cancelled\0компиляция прервана"_cp));
  if (status != 0) return fail(output.empty() ? "the compiler failed" : first_lines(output, 8));
  so_path = dir + "/module.so";
  return true;
}

RhsModule c_module_load(const std::string& so_path, std::string& message) {
  const int slot = free_slot();
  const std::string dir = fs::path(so_path).parent_path().string();
  if (slot < 0) {
    message = "the mechanics table is full";
    return nullptr;
  }
  // RTLD_NOW makes an unresolved function fail here and not in the middle of a calculation.
  // RTLD_LOCAL lets several modules each define rhs_NAME without clashing.
  void* handle = ::dlopen(so_path.c_str(), RTLD_NOW | RTLD_LOCAL);
  remove_dir(dir);  // the loaded object stays mapped
  if (!handle) {
    const char* e = ::dlerror();
    message = e ? e : "the module cannot be loaded";
    return nullptr;
  }
  auto fn = reinterpret_cast<CModule>(::dlsym(handle, "rhs_NAME"));
  if (!fn) {
    message = "the module has no rhs_NAME";
    ::dlclose(handle);
    return nullptr;
  }
  if (handles[std::size_t(slot)]) ::dlclose(handles[std::size_t(slot)]);  // never installed
  handles[std::size_t(slot)] = handle;  // open for the whole run once installed
  loaded[std::size_t(slot)] = fn;
  // The caller gets the trampoline, not fn, because the table needs the 16-bit signature. The slot
  // still counts as free until c_module_install stores it.
  return trampolines[std::size_t(slot)];
}

int c_module_install(RhsModule module, std::string& message) {
  const int slot = free_slot();
  if (slot < 0 || !module) {
    message = "the mechanics table is full";
    return -1;
  }
  // The trial below makes the module current and lets it overwrite the parameters, so the record
  // and the six initial values are saved first. They are restored before the verdict is examined,
  // so a rejected module leaves the current problem unchanged.
  const problem_rec saved = *cur_problem;
  double saved_init[6];
  std::memcpy(saved_init, y_init, sizeof saved_init);
  cur_problem->rhs = module;
  module(GET_PARAMETERS);
  const bool good = problem_check() == 0;
  *cur_problem = saved;
  std::memcpy(y_init, saved_init, sizeof saved_init);
  if (!good) {
    message = "its matrices fail the matrix test";
    return -1;
  }
  // Storing the pointer is what occupies the slot; the next free_slot call then moves on to a
  // later one.
  mech_table[slot] = module;
  mech_topics[slot] = "User_Variant_Picture";
  rebuild_mechanics_menu();
  *cur_problem = saved;  // building the menu asked every module for its name
  std::memcpy(y_init, saved_init, sizeof saved_init);
  return slot;
}

namespace {
// Both language versions sit in one literal, split by a null character; lang_text must be applied
// before display.
const char* const box_title = "Compile and Load\0Компиляция и загрузка"_cp;

void say_failure(const std::string& message) {
  std::vector<std::string> lines = {
      lang_text("The module is not loaded:\0Модуль не загружен:"_cp)};
  std::istringstream in(message);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // Pointers are collected after the last push_back into lines, since growth would invalidate
  // them; the null ends the list.
  std::vector<const char*> ptrs;
  for (const std::string& l : lines) ptrs.push_back(l.c_str());
  ptrs.push_back(nullptr);
  msg_list(lang_text(box_title), ptrs.data());
}

bool wants_load() {
  const int win = w_open_ex(9, 16, 13, 64, lang_text(box_title), W_FRAMED, -1, -1);
  if (win < 0) return false;
  w_text_win(win, 0, 1,
             lang_text("Compile the module and load it now?\0Скомпилировать и загрузить модуль?"_cp));
  w_show(win);
  const char* buttons[] = {lang_text(" No \0 Нет "_cp), lang_text(" Yes \0 Да "_cp), nullptr};
  const int choice = menu_simple(win, 2, 14, buttons, 1);
  w_close(win);
  return choice == 1;  // Esc is "No"
}
// While the compiler works the program sleeps on its pipe and the keys;
// the clock goes on and Esc cancels. A usual compile is over in a moment:
// keys typed ahead in its first two seconds, and any key but Esc, stay for
// what follows.
constexpr int type_ahead_ms = 2000;
CompileWait box_wait() {
  const auto start = std::chrono::steady_clock::now();
  return [start](const int* fds, int n, int ms) {
    plat_console_flush();
    clock_tick();
    const long long since = std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::steady_clock::now() - start).count();
    if (since < type_ahead_ms) return poll_only(fds, n, int(std::min<long long>(ms, type_ahead_ms - since)));
    if (!plat_wait_event_fds(fds, n, ms)) return false;
    if (plat_key_peek() == key::esc) {
      plat_key_read();
      return true;
    }
    return poll_only(fds, n, ms);  // a key typed ahead: its reader comes later
  };
}

bool compile_with_box(const std::string& c_path, std::string& so, std::string& message) {
  const int win = w_open_ex(9, 16, 13, 64, lang_text(box_title), W_FRAMED, -1, -1);
  if (win > 0) {
    w_text_win(win, 0, 1, lang_text("Compiling the module...\0Компиляция модуля..."_cp));
    w_text_win(win, 2, 1, lang_text("Esc cancels.\0Esc - прервать."_cp));
    w_show(win);
  }
  const bool done = c_module_compile(c_path, so, message, box_wait());
  if (win > 0) w_close(win);
  return done;
}
}  // namespace

void c_module_offer(const char* name) {
  if (!name) return;
  if (say_no_processes(box_title,
                       "There is no C compiler in a web browser: the .C file is written.\0"
                       "В веб-браузере нет компилятора C: файл .C записан."_cp))
    return;
  if (!wants_load()) return;
  std::string so, message;
  if (!compile_with_box(file_sys_path(name), so, message)) return say_failure(message);
  RhsModule module = c_module_load(so, message);
  if (!module) return say_failure(message);
  const int slot = c_module_install(module, message);
  if (slot < 0) {
    ::dlclose(handles[std::size_t(free_slot())]);
    handles[std::size_t(free_slot())] = nullptr;
    return say_failure(message);
  }
  char text[120];
  std::snprintf(text, sizeof text,
                lang_text("rhs_NAME is item %d of \"Mechanic Problems...\".\0"
                          "rhs_NAME - пункт %d меню \"Задачи механики...\"."_cp),
                slot);
  msg_box(lang_text(box_title), text);
}
