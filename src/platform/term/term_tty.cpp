#include "platform/term/term_tty.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "platform/keycodes.h"
#include "platform/safe_write.h"

namespace {
// Pops the kitty flags, resets modifyOtherKeys, metaSendsEscape, the mouse
// and focus modes, colours, autowrap and the cursor, and leaves the
// alternate screen; the cursor shape reset is appended when it was changed.
constexpr char restore_seq[] =
    "\x1b[<u\x1b[>4m\x1b[?1036r\x1b[?1016l\x1b[?1006l\x1b[?1002l\x1b[?1000l\x1b[?1004l"
    "\x1b[0m\x1b[?7h\x1b[?25h\x1b[?1049l\x1b[0 q";
constexpr std::size_t restore_len_no_shape = sizeof restore_seq - 1 - 5;

termios saved_tio, raw_tio;
char init_seq[512];
std::size_t init_len = 0;
volatile sig_atomic_t active = 0;         // raw mode and our screen are on
volatile sig_atomic_t stopped = 0;        // SIGTSTP gave the terminal back
volatile sig_atomic_t shape_changed = 0;
bool opened = false;
int pipe_fds[2] = {-1, -1};

// Every signal whose default action ends the process (SIGKILL aside, and
// the real-time ones glibc keeps for itself): each restores the terminal
// first, then dies as it would have died.
constexpr int ending_signals[] = {
    SIGINT,  SIGTERM, SIGHUP,  SIGQUIT, SIGSEGV, SIGABRT,   SIGBUS,  SIGFPE,    SIGILL,
    SIGTRAP, SIGSYS,  SIGPIPE, SIGALRM, SIGXFSZ, SIGXCPU,   SIGUSR1, SIGUSR2,   SIGVTALRM,
    SIGPROF, SIGPOLL, SIGPWR,  SIGSTKFLT};
constexpr int other_signals[] = {SIGTSTP, SIGCONT, SIGWINCH};
constexpr int n_ending = int(sizeof ending_signals / sizeof ending_signals[0]);
struct sigaction old_actions[n_ending + 3];
std::terminate_handler old_terminate = nullptr;

void write_raw(const char* s, std::size_t n) {
  while (n) {
    ssize_t w = ::write(STDOUT_FILENO, s, n);
    if (w < 0 && errno == EINTR) continue;
    if (w < 0 && errno == EAGAIN) {
      pollfd p{STDOUT_FILENO, POLLOUT, 0};
      ::poll(&p, 1, 100);
      continue;
    }
    if (w <= 0) return;
    s += w;
    n -= std::size_t(w);
  }
}

// Async-signal-safe; does nothing when the terminal is already restored.
void restore_now() {
  if (!active) return;
  active = 0;
  int saved_errno = errno;
  write_raw(restore_seq, restore_len_no_shape + (shape_changed ? 5 : 0));
  tcsetattr(STDIN_FILENO, TCSADRAIN, &saved_tio);
  errno = saved_errno;
}

// Async-signal-safe: raw mode and the set-up sequences again.
void enter_now() {
  int saved_errno = errno;
  tcsetattr(STDIN_FILENO, TCSADRAIN, &raw_tio);
  write_raw(init_seq, init_len);
  active = 1;
  errno = saved_errno;
}

void notify(char c) {
  if (pipe_fds[1] >= 0) {
    int saved_errno = errno;
    (void)!::write(pipe_fds[1], &c, 1);
    errno = saved_errno;
  }
}

// Installed with SA_RESETHAND: the raised signal, blocked until the handler
// returns, then meets the default action (a fault simply recurs).
void on_ending_signal(int sig) {
  restore_now();
  plat_leftovers_remove();  // a save under way leaves no hidden file behind
  raise(sig);
}

void on_tstp(int) {
  if (active) {
    restore_now();
    stopped = 1;
  }
  signal(SIGTSTP, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(SIGTSTP);  // stops here; SIGCONT resumes after this line
  struct sigaction sa {};
  sa.sa_handler = on_tstp;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(SIGTSTP, &sa, nullptr);
}

void on_cont(int) {
  if (stopped) {
    stopped = 0;
    enter_now();
  } else if (active) {
    write_raw(init_seq, init_len);  // stopped by SIGSTOP: the screen may be stale
  } else {
    return;
  }
  notify('C');
}

void on_winch(int) { notify('W'); }

void on_terminate() {
  restore_now();
  if (old_terminate) old_terminate();
  std::abort();
}

void on_atexit() { restore_now(); }

void install(int sig, void (*handler)(int), int flags, struct sigaction* old) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = flags;
  sigaction(sig, &sa, old);
}
}  // namespace

bool tty_open(std::string& error) {
  if (opened) return true;
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    error = "the term backend needs a terminal on standard input and output";
    return false;
  }
  if (tcgetattr(STDIN_FILENO, &saved_tio) != 0) {
    error = std::string("cannot read the terminal settings: ") + std::strerror(errno);
    return false;
  }
  raw_tio = saved_tio;
  cfmakeraw(&raw_tio);
  raw_tio.c_cc[VMIN] = 0;  // read() never blocks: waits happen in poll()
  raw_tio.c_cc[VTIME] = 0;
  if (pipe2(pipe_fds, O_NONBLOCK | O_CLOEXEC) != 0) {
    error = std::string("cannot create a pipe: ") + std::strerror(errno);
    return false;
  }
  static bool atexit_done = false;
  if (!atexit_done) {
    std::atexit(on_atexit);
    atexit_done = true;
  }
  old_terminate = std::set_terminate(on_terminate);
  int k = 0;
  for (int s : ending_signals) {
    // A signal the parent set to be ignored (nohup, a background job) stays so.
    sigaction(s, nullptr, &old_actions[k]);
    if (old_actions[k].sa_handler != SIG_IGN) install(s, on_ending_signal, SA_RESETHAND, nullptr);
    ++k;
  }
  install(SIGTSTP, on_tstp, SA_RESTART, &old_actions[k++]);
  install(SIGCONT, on_cont, SA_RESTART, &old_actions[k++]);
  install(SIGWINCH, on_winch, SA_RESTART, &old_actions[k++]);
  opened = true;
  tcsetattr(STDIN_FILENO, TCSADRAIN, &raw_tio);
  active = 1;
  return true;
}

void tty_close() {
  if (!opened) return;
  restore_now();
  int k = 0;
  for (int s : ending_signals) sigaction(s, &old_actions[k++], nullptr);
  for (int s : other_signals) sigaction(s, &old_actions[k++], nullptr);
  std::set_terminate(old_terminate);
  ::close(pipe_fds[0]);
  ::close(pipe_fds[1]);
  pipe_fds[0] = pipe_fds[1] = -1;
  opened = false;
}

void tty_set_init(const std::string& init) {
  // Block the signals that read init_seq while it changes.
  sigset_t set, old;
  sigemptyset(&set);
  sigaddset(&set, SIGCONT);
  sigaddset(&set, SIGTSTP);
  sigprocmask(SIG_BLOCK, &set, &old);
  init_len = std::min(init.size(), sizeof init_seq);
  std::memcpy(init_seq, init.data(), init_len);
  sigprocmask(SIG_SETMASK, &old, nullptr);
  if (active) write_raw(init.data(), init.size());
}

void tty_cursor_shape_changed() { shape_changed = 1; }

void tty_suspend() { restore_now(); }

void tty_resume() {
  if (opened && !active) enter_now();
}

int tty_signal_fd() { return pipe_fds[0]; }

void tty_write(const std::string& s) {
  if (active) write_raw(s.data(), s.size());
}

bool tty_size(int& rows, int& cols, int& xpixels, int& ypixels) {
  winsize ws{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return false;
  rows = ws.ws_row;
  cols = ws.ws_col;
  xpixels = ws.ws_xpixel;
  ypixels = ws.ws_ypixel;
  return true;
}

int tty_linux_shift_state() {
  char arg = 6;  // TIOCL_GETSHIFTSTATE
  if (ioctl(STDIN_FILENO, TIOCLINUX, &arg) != 0) return -1;
  // Linux: bit 0 Shift, 2 Ctrl, 3 Alt, 4 left Shift, 5 right Shift
  int s = 0;
  if (arg & 0x01) s |= (arg & 0x20) && !(arg & 0x10) ? shift::right_shift : shift::left_shift;
  if (arg & 0x04) s |= shift::ctrl;
  if (arg & 0x08) s |= shift::alt;
  return s;
}
