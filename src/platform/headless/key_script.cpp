/*
 * Turns a key script into a flat list of items that a player can work through in order.
 * read_key_script loads the bytes from a file or standard input, and parse_key_script scans them
 * once from left to right: plain characters gather into a token, and a bracketed part becomes
 * either a named key or a command. Failure is a false return with the reason in error; items
 * parsed before the failure stay in the list.
 */
#include "platform/headless/key_script.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>

#include "platform/cp866.h"
#include "platform/keycodes.h"

namespace {
// Built on the first call and shared afterwards. Lookup is exact, so case matters.
const std::map<std::string, int>& named_keys() {
  static const std::map<std::string, int> table = [] {
    std::map<std::string, int> t = {
        {"Enter", key::enter}, {"Esc", key::esc},       {"Tab", key::tab},
        {"BTab", key::shift_tab}, {"Space", key::space}, {"Bksp", key::bksp},
        {"Ins", key::ins},     {"Del", key::del},       {"Home", key::home},
        {"End", key::end},     {"PgUp", key::pgup},     {"PgDn", key::pgdn},
        {"Up", key::up},       {"Down", key::down},     {"Left", key::left},
        {"Right", key::right}, {"Ctrl+Enter", key::ctrl_enter}, {"lt", '<'},
        {"Ctrl+Home", key::ctrl_home}, {"Ctrl+End", key::ctrl_end},
        {"Ctrl+Left", key::ctrl_left}, {"Ctrl+Right", key::ctrl_right},
        {"Ctrl+PgUp", key::ctrl_pgup}, {"Ctrl+PgDn", key::ctrl_pgdn}};
    for (int n = 1; n <= 10; ++n) {
      std::string f = "F" + std::to_string(n);
      t[f] = key::f(n);
      t["Shift+" + f] = key::shift_f(n);
      t["Ctrl+" + f] = key::ctrl_f(n);
      t["Alt+" + f] = key::alt_f(n);
    }
    for (char c = 'A'; c <= 'Z'; ++c) {
      t[std::string("Alt+") + c] = key::alt_letter(c);
      // Ctrl with a letter is its ASCII control code: Ctrl+A is 1, Ctrl+Z is 26.
      t[std::string("Ctrl+") + c] = c - 'A' + 1;
    }
    for (char c = '0'; c <= '9'; ++c) t[std::string("Alt+") + c] = key::alt_digit(c);
    return t;
  }();
  return table;
}

bool to_int(const std::string& s, int& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  long v = std::strtol(s.c_str(), &end, 10);
  // The whole string must be a number, so "12x" fails. strtol clamps on overflow, and the range
  // test then rejects the clamped value, which also keeps the cast to int exact.
  if (*end || v < -100000000 || v > 100000000) return false;
  out = int(v);
  return true;
}

std::vector<std::string> words(const std::string& s) {
  std::vector<std::string> w;
  std::string cur;
  for (char c : s) {
    if (std::isspace(static_cast<unsigned char>(c))) {
      if (!cur.empty()) w.push_back(cur), cur.clear();
    } else cur += c;
  }
  if (!cur.empty()) w.push_back(cur);
  return w;
}

// Letters combine in any order: "LC" gives 0x02 | 0x04 = 6. An unknown letter gives -1, which
// parse_command turns into an error.
int shift_bits(const std::string& arg) {
  if (arg == "none") return 0;
  int bits = 0;
  for (char c : arg) {
    switch (c) {
      case 'L': bits |= 0x02; break;
      case 'R': bits |= 0x01; break;
      case 'C': bits |= 0x04; break;
      case 'A': bits |= 0x08; break;
      default: return -1;
    }
  }
  return bits;
}

// A bracketed command with arguments: "snap NAME", "wait 100", ...
bool parse_command(const std::string& body, std::vector<ScriptItem>& items, std::string& error) {
  auto w = words(body);
  if (w.empty()) {
    error = "empty key script command <" + body + ">";
    return false;
  }
  const std::string& cmd = w[0];
  if (cmd == "snap" && w.size() == 2) {
    items.push_back({ScriptItem::SNAP, 0, 0, w[1]});
    return true;
  }
  if (cmd == "shift" && w.size() == 2 && shift_bits(w[1]) >= 0) {
    items.push_back({ScriptItem::SHIFT, shift_bits(w[1]), 0, {}});
    return true;
  }
  int a, b;
  if (cmd == "wait" && w.size() == 2 && to_int(w[1], a) && a >= 0) {
    items.push_back({ScriptItem::WAIT, a, 0, {}});
    return true;
  }
  // A cell click is row then column, while the px form below is x then y. The headless backend
  // aims at the middle of an 8 x 8 cell, so "click 3 10" lands on x = 84, y = 28.
  if (cmd == "click" && w.size() == 3 && to_int(w[1], a) && to_int(w[2], b)) {
    items.push_back({ScriptItem::CLICK_CELL, a, b, {}});
    return true;
  }
  if (cmd == "click" && w.size() == 4 && w[1] == "px" && to_int(w[2], a) && to_int(w[3], b)) {
    items.push_back({ScriptItem::CLICK_PIXEL, a, b, {}});
    return true;
  }
  error = "bad key script command <" + body + ">";
  return false;
}

void push_text(const std::string& text, std::vector<ScriptItem>& items) {
  // The token is converted as a whole, so a character of several UTF-8 bytes becomes one key. The
  // unsigned cast keeps codes from 0x80 up positive.
  for (char c : cp866::from_utf8(text))
    items.push_back({ScriptItem::KEY, static_cast<unsigned char>(c), 0, {}});
}
}  // namespace

int key_script_name_code(const std::string& name) {
  // A code may be given by number, from 0 to 65535: "key:283" gives 283.
  if (name.rfind("key:", 0) == 0) {
    int v;
    return to_int(name.substr(4), v) && v >= 0 && v < 65536 ? v : -1;
  }
  auto it = named_keys().find(name);
  return it == named_keys().end() ? -1 : it->second;
}

bool parse_key_script(const std::string& text, std::vector<ScriptItem>& items, std::string& error) {
  std::size_t i = 0, n = text.size();
  std::string pending;  // typed characters of the current token
  // Must run before a bracketed item is appended, or the text typed ahead of it would come after
  // it.
  auto flush = [&] {
    push_text(pending, items);
    pending.clear();
  };
  while (i < n) {
    char c = text[i];
    // White space only ends a token and is never typed; a script types a blank with <Space>.
    if (std::isspace(static_cast<unsigned char>(c))) {
      flush();
      ++i;
      continue;
    }
    // Inside a token '#' is an ordinary character, so "a#b" types all three.
    if (c == '#' && pending.empty()) {  // comment to the end of the line
      while (i < n && text[i] != '\n') ++i;
      continue;
    }
    if (c == '<') {
      std::size_t close = text.find('>', i + 1);
      if (close != std::string::npos) {
        std::string body = text.substr(i + 1, close - i - 1);
        // A blank inside the brackets marks a command; a body without one can only be a key name,
        // so "<snap>" alone is reported as an unknown key.
        bool multi = body.find_first_of(" \t\n") != std::string::npos;
        int code = multi ? -1 : key_script_name_code(body);
        if (code >= 0) {
          flush();
          items.push_back({ScriptItem::KEY, code, 0, {}});
          i = close + 1;
          continue;
        }
        if (multi) {
          flush();
          if (!parse_command(body, items, error)) return false;
          i = close + 1;
          continue;
        }
        // A body that starts with a letter is taken for a misspelt key name. Others, such as "<>"
        // or "<5>", fall through and are typed literally, as is a '<' with no '>' after it.
        if (!body.empty() && std::isalpha(static_cast<unsigned char>(body[0]))) {
          error = "unknown key <" + body + ">";
          return false;
        }
      }
    }
    pending += c;
    ++i;
  }
  flush();
  return true;
}

namespace {
constexpr std::size_t MAX_SCRIPT_BYTES = std::size_t(16) << 20;

bool read_all(int fd, const std::string& path, std::string& text, std::string& error) {
  struct stat st;
  if (fstat(fd, &st) != 0) {
    error = "cannot read " + path + ": " + std::strerror(errno);
    return false;
  }
  // Opening a directory read-only succeeds, so it is caught here with a clearer message than the
  // failing read would give.
  if (S_ISDIR(st.st_mode)) {
    error = path + " is a directory, not a key script";
    return false;
  }
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n == 0) return true;
    if (n < 0) {
      // A signal arrived before any data did; the read is simply repeated.
      if (errno == EINTR) continue;
      error = "cannot read " + path + ": " + std::strerror(errno);
      return false;
    }
    // Counted as the bytes arrive, because a pipe has no size to test beforehand. Testing before
    // the append keeps text within the limit.
    if (text.size() + std::size_t(n) > MAX_SCRIPT_BYTES) {
      error = path + " is longer than 16 MB";
      return false;
    }
    text.append(buf, std::size_t(n));
  }
}
}  // namespace

bool read_key_script(const std::string& path, std::string& text, std::string& error) {
  text.clear();
  // Descriptor 0 was not opened here, so it is left open.
  if (path == "-") return read_all(0, "standard input", text, error);
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot read " + path + ": " + std::strerror(errno);
    return false;
  }
  bool ok = read_all(fd, path, text, error);
  ::close(fd);
  return ok;
}
