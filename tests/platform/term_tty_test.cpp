// The terminal comes back on every way the program can die: a child takes a
// pseudo-terminal into raw mode on the alternate screen with the mouse on,
// then dies by a signal; the pty must be in its old mode and the restoring
// sequences must follow the set-up ones.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/term/term_tty.h"

namespace {
const char init_seq[] = "\x1b[?1049h\x1b[?1000h\x1b[?1006h";
const char leave_alt[] = "\x1b[?1049l";
const char mouse_off[] = "\x1b[?1000l";

enum class Death { raise_it, fault, ignored_then_exit };

struct Outcome {
  std::string out;   // all the child wrote to the terminal
  int status = -1;   // waitpid status
  bool timed_out = false;
  termios after{};   // the pty's mode after the child died
};

[[noreturn]] void child(int slave, int sig, Death how) {
  setsid();
  ioctl(slave, TIOCSCTTY, 0);
  dup2(slave, 0);
  dup2(slave, 1);
  dup2(slave, 2);
  rlimit no_core{0, 0};
  setrlimit(RLIMIT_CORE, &no_core);
  if (how == Death::ignored_then_exit) signal(sig, SIG_IGN);
  std::string error;
  if (!tty_open(error)) _exit(100);
  tty_set_init(init_seq);
  if (how == Death::fault) {
    if (sig == SIGILL) __builtin_trap();
    if (sig == SIGSEGV) {  // a page of no access, not null: the sanitizers check null first
      void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
      *static_cast<volatile int*>(page) = 1;
    }
    if (sig == SIGABRT) std::abort();
  } else {
    raise(sig);
  }
  std::exit(how == Death::ignored_then_exit ? 0 : 101);  // atexit restores
}

Outcome run(int sig, Death how) {
  Outcome o;
  int master = -1, slave = -1;
  if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
    ADD_FAILURE() << "openpty: " << std::strerror(errno);
    return o;
  }
  pid_t pid = fork();
  if (pid == 0) {
    close(master);
    child(slave, sig, how);
  }
  // The slave stays open here, so its mode can be read after the child died.
  bool exited = false;
  for (int waited_ms = 0; waited_ms < 10000;) {
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, 50) > 0) {
      char buf[4096];
      ssize_t n = read(master, buf, sizeof buf);
      if (n > 0) o.out.append(buf, std::size_t(n));
      continue;
    }
    waited_ms += 50;
    if (exited) break;  // dead, and nothing more to read
    exited = waitpid(pid, &o.status, WNOHANG) == pid;
  }
  if (!exited) {
    o.timed_out = true;
    kill(pid, SIGKILL);
    waitpid(pid, &o.status, 0);
  }
  tcgetattr(slave, &o.after);
  close(master);
  close(slave);
  return o;
}

struct Case {
  int sig;
  Death how;
};

std::string describe(const Case& c) {
  const char* how = c.how == Death::fault ? " (a real fault)"
                    : c.how == Death::ignored_then_exit ? " (ignored by the parent)" : "";
  return std::string(strsignal(c.sig)) + " (" + std::to_string(c.sig) + ")" + how;
}

TEST(TermTty, EveryEndingSignalRestoresTheTerminal) {
  const Case cases[] = {
      {SIGINT, Death::raise_it},   {SIGTERM, Death::raise_it},   {SIGHUP, Death::raise_it},
      {SIGQUIT, Death::raise_it},  {SIGSEGV, Death::raise_it},   {SIGABRT, Death::raise_it},
      {SIGBUS, Death::raise_it},   {SIGFPE, Death::raise_it},    {SIGILL, Death::raise_it},
      {SIGTRAP, Death::raise_it},  {SIGSYS, Death::raise_it},    {SIGPIPE, Death::raise_it},
      {SIGALRM, Death::raise_it},  {SIGXFSZ, Death::raise_it},   {SIGXCPU, Death::raise_it},
      {SIGUSR1, Death::raise_it},  {SIGUSR2, Death::raise_it},   {SIGVTALRM, Death::raise_it},
      {SIGPROF, Death::raise_it},  {SIGPOLL, Death::raise_it},   {SIGPWR, Death::raise_it},
      {SIGSTKFLT, Death::raise_it},
      {SIGILL, Death::fault},      {SIGSEGV, Death::fault},      {SIGABRT, Death::fault},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(describe(c));
    Outcome o = run(c.sig, c.how);
    ASSERT_FALSE(o.timed_out) << "the child did not die";
    EXPECT_TRUE(WIFSIGNALED(o.status)) << "status " << o.status;
    if (WIFSIGNALED(o.status)) {
      EXPECT_EQ(WTERMSIG(o.status), c.sig);
    }
    std::size_t set_up = o.out.find(init_seq);
    ASSERT_NE(set_up, std::string::npos) << "the set-up sequence never came";
    EXPECT_NE(o.out.find(leave_alt, set_up), std::string::npos) << "left on the alternate screen";
    EXPECT_NE(o.out.find(mouse_off, set_up), std::string::npos) << "mouse left on";
    EXPECT_TRUE(o.after.c_lflag & ICANON) << "left in raw mode";
    EXPECT_TRUE(o.after.c_lflag & ECHO) << "left without echo";
  }
}

// A signal the parent ignores does not end the program, and the program still
// restores the terminal on its normal way out.
TEST(TermTty, IgnoredSignalsStayIgnored) {
  for (int sig : {SIGPIPE, SIGHUP, SIGUSR1}) {
    SCOPED_TRACE(strsignal(sig));
    Outcome o = run(sig, Death::ignored_then_exit);
    ASSERT_FALSE(o.timed_out);
    ASSERT_TRUE(WIFEXITED(o.status)) << "status " << o.status;
    EXPECT_EQ(WEXITSTATUS(o.status), 0);
    EXPECT_NE(o.out.find(leave_alt), std::string::npos);
    EXPECT_TRUE(o.after.c_lflag & ICANON);
  }
}

// Closing puts back the handlers that were there before.
TEST(TermTty, CloseRestoresTheOldHandlers) {
  int master = -1, slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  pid_t pid = fork();
  if (pid == 0) {
    close(master);
    dup2(slave, 0);
    dup2(slave, 1);
    signal(SIGUSR1, SIG_DFL);
    signal(SIGPIPE, SIG_IGN);
    std::string error;
    if (!tty_open(error)) _exit(100);
    struct sigaction during {};
    sigaction(SIGUSR1, nullptr, &during);
    if (during.sa_handler == SIG_DFL) _exit(101);
    tty_close();
    struct sigaction usr1 {}, pipe {};
    sigaction(SIGUSR1, nullptr, &usr1);
    sigaction(SIGPIPE, nullptr, &pipe);
    _exit(usr1.sa_handler == SIG_DFL && pipe.sa_handler == SIG_IGN ? 0 : 102);
  }
  int status = 0;
  // Drain the little the child writes so it never blocks.
  bool exited = false;
  for (int waited_ms = 0; !exited && waited_ms < 10000; waited_ms += 50) {
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, 50) > 0) {
      char buf[512];
      if (read(master, buf, sizeof buf) > 0) continue;
    }
    exited = waitpid(pid, &status, WNOHANG) == pid;
  }
  if (!exited) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  close(master);
  close(slave);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}
}  // namespace
