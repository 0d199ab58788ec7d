// Random byte streams into the key decoder: it must never crash or hang,
// must always come back to rest, and known sequences after noise still decode.
#include <gtest/gtest.h>

#include <random>

#include "platform/term/term_keys.h"
#include "term_cases.h"

namespace {
// Bytes that terminals send, weighted toward the ones that start or shape
// sequences, plus anything at all.
std::string noise(std::mt19937& rng, int max_len) {
  static const std::string parts[] = {"\x1b", "[", "O", "<", "?", ";", ":", "$", "~", "u",
                                      "M",    "m", "1", "5", "9", "]", "_", "\\", "\x07", "A",
                                      "P",    "\xd1", "\x87", "\xe2", "\x80", "\x1b[", "\x1b[<"};
  std::uniform_int_distribution<int> len(0, max_len), pick(0, 3), part(0, std::size(parts) - 1),
      any(0, 255);
  std::string s;
  int n = len(rng);
  while (int(s.size()) < n) {
    if (pick(rng) == 0) s += char(any(rng));
    else s += parts[part(rng)];
  }
  return s;
}

// Feeds s in random pieces at random intervals; returns the time reached.
int64_t feed_pieces(TermKeyDecoder& d, const std::string& s, int64_t t, std::mt19937& rng,
                    int max_gap_ms) {
  std::uniform_int_distribution<int> piece(1, 8), gap(0, max_gap_ms);
  for (std::size_t i = 0; i < s.size();) {
    std::size_t n = std::min<std::size_t>(piece(rng), s.size() - i);
    d.feed(s.data() + i, n, t);
    i += n;
    t += gap(rng);
  }
  return t;
}

std::vector<int> drain(TermKeyDecoder& d, std::size_t& events) {
  std::vector<int> keys;
  while (d.has_event()) {
    TermEvent e = d.next_event();
    ++events;
    if (e.kind == TermEvent::key) keys.push_back(e.code);
  }
  return keys;
}

// Complete without a timeout, starting with ESC, one key: these must also
// decode right when noise runs straight into them.
bool self_delimiting(const KeyCase& c) {
  return c.codes.size() == 1 && c.bytes.size() > 1 && c.bytes[0] == '\x1b' && c.bytes[1] != '\x1b';
}
}  // namespace

TEST(TermKeysFuzz, NoiseThenPauseThenKnownSequence) {
  std::mt19937 rng(20261220);
  const auto& cases = key_cases();
  std::uniform_int_distribution<std::size_t> which(0, cases.size() - 1);
  for (int round = 0; round < 20000; ++round) {
    TermKeyDecoder d;
    std::string n = noise(rng, 40);
    int64_t t = feed_pieces(d, n, 0, rng, 60);
    t += 100;
    d.advance(t);
    ASSERT_TRUE(d.idle()) << "round " << round;
    std::size_t events = 0;
    drain(d, events);
    ASSERT_LE(events, 2 * n.size() + 2) << "round " << round;

    const KeyCase& c = cases[which(rng)];
    t = feed_pieces(d, c.bytes, t, rng, 5);
    d.advance(t + 100);
    ASSERT_EQ(drain(d, events), c.codes) << "round " << round << ": " << c.name;
  }
}

TEST(TermKeysFuzz, NoiseRunningStraightIntoAnEscSequence) {
  std::mt19937 rng(866);
  std::vector<KeyCase> cases;
  for (const KeyCase& c : key_cases())
    if (self_delimiting(c)) cases.push_back(c);
  ASSERT_GT(cases.size(), 50u);
  std::uniform_int_distribution<std::size_t> which(0, cases.size() - 1);
  for (int round = 0; round < 20000; ++round) {
    TermKeyDecoder d;
    int64_t t = feed_pieces(d, noise(rng, 30), 0, rng, 3);
    std::size_t events = 0;
    drain(d, events);
    const KeyCase& c = cases[which(rng)];
    t = feed_pieces(d, c.bytes, t, rng, 3);
    std::vector<int> keys = drain(d, events);
    ASSERT_FALSE(keys.empty()) << "round " << round << ": " << c.name;
    ASSERT_EQ(keys.back(), c.codes[0]) << "round " << round << ": " << c.name;
    feed_pieces(d, noise(rng, 30), t, rng, 3);  // and noise after it does no harm
    d.advance(t + 1000);
    ASSERT_TRUE(d.idle());
  }
}

TEST(TermKeysFuzz, LongRandomStreamStaysBounded) {
  std::mt19937 rng(7);
  TermKeyDecoder d;
  std::uniform_int_distribution<int> any(0, 255);
  std::string s(1 << 20, '\0');
  for (char& c : s) c = char(any(rng));
  d.feed(s, 0);
  d.advance(1000);
  EXPECT_TRUE(d.idle());
  EXPECT_LE(d.seq.size(), 64u);
  std::size_t n = 0;
  while (d.has_event()) d.next_event(), ++n;
  EXPECT_LE(n, s.size() * 2);
}
