// The demo file reader and the recorder's lines.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "demo/demo.h"
#include "tui/core.h"

namespace {
struct Parsed {
  demo_record* d;
  explicit Parsed(const std::string& text) {
    d = static_cast<demo_record*>(kz_alloc(1, sizeof(demo_record)));
    demo_parse(d, text.data(), text.size());
  }
  ~Parsed() { demo_free(d); }
  std::vector<unsigned> commands() const { return {d->commands, d->commands + d->count}; }
  const demo_window* window(int i) const {
    const demo_window* w = d->first_window;
    while (w && i-- > 0) w = w->next;
    return w;
  }
};

TEST(DemoFile, CommandLinesCommentsAndJunk) {
  struct Case {
    const char* text;
    std::vector<unsigned> commands;
  } cases[] = {
      {"1b\n", {0x1b}},
      {"  11f   # Alt+S\n\n   d\n#  only a comment\n", {0x11f, 0xd}},
      {"hello\n1b\n", {0x1b}},              // a start that is not hexadecimal
      {"zz 1b\n-5\n+3\n", {}},               // junk and signs are no commands
      {"0x1b\n", {0x1b}},                    // a C prefix reads as the number
      {"FFFFFFFFFF1b\n", {0xff1b}},          // only the low 16 bits count
      {"1b", {0x1b}},                        // no newline after the last line
      {"1b\r\n13b\r\n", {0x1b, 0x13b}},
      {"301b\n", {0x301b}},
      {"", {}},
  };
  for (const Case& c : cases) {
    Parsed p(c.text);
    EXPECT_EQ(p.commands(), c.commands) << c.text;
    EXPECT_EQ(p.d->count, int(c.commands.size())) << c.text;
  }
}

TEST(DemoFile, WindowsTheirNumbersDefaultsAndText) {
  Parsed p("400\n"
           "first # not a comment\n"
           "  second line\n"
           "EOC\n"
           "1b\n"
           "800 20 30\n"
           "picture\n"
           "EOC\n"
           "400 3 4 5 6\n"
           "x\n"
           "EOC and more\n");
  ASSERT_EQ(p.commands(), (std::vector<unsigned>{0x400, 0x1b, 0x800, 0x400}));
  EXPECT_EQ(p.d->text_windows, 2);
  EXPECT_EQ(p.d->graph_windows, 1);
  const demo_window* w0 = p.window(0);
  ASSERT_NE(w0, nullptr);
  EXPECT_EQ(w0->number, 1);
  EXPECT_EQ(w0->row, -1);
  EXPECT_EQ(w0->col, -1);
  EXPECT_EQ(w0->scheme, -1);
  EXPECT_EQ(w0->wait, 1);
  ASSERT_EQ(w0->nlines, 2);
  EXPECT_STREQ(w0->lines[0], "first # not a comment");
  EXPECT_STREQ(w0->lines[1], "  second line");
  const demo_window* w1 = p.window(1);
  EXPECT_EQ(w1->number, 257);
  EXPECT_EQ(w1->row, 20);
  EXPECT_EQ(w1->col, 30);
  EXPECT_EQ(w1->scheme, -1);
  const demo_window* w2 = p.window(2);
  EXPECT_EQ(w2->number, 2);
  EXPECT_EQ(w2->row, 3);
  EXPECT_EQ(w2->col, 4);
  EXPECT_EQ(w2->scheme, 5);
  EXPECT_EQ(w2->wait, 6);
  EXPECT_EQ(p.window(3), nullptr);
}

// The lesson builder writes "-" for the colour scheme a graphics window has
// not: the field keeps its default and the wait after it is read.
TEST(DemoFile, DashFieldKeepsItsDefaultAndTheWaitIsRead) {
  struct Case {
    const char* line;
    int row, col, scheme, wait;
  } cases[] = {
      {"800 -1 -1 - 7", -1, -1, -1, 7},
      {"800 120 300 - 4", 120, 300, -1, 4},
      {"800 - - - 5", -1, -1, -1, 5},
      {"400 3 -1 -1 6", 3, -1, -1, 6},
      {"800 10 -", 10, -1, -1, 1},
      {"800 10 -x 3", 10, -1, -1, 1},  // a word, not a lone dash: the scan stops
  };
  for (const Case& c : cases) {
    Parsed p(std::string(c.line) + "\ntext\nEOC\n");
    const demo_window* w = p.window(0);
    ASSERT_NE(w, nullptr) << c.line;
    EXPECT_EQ(w->row, c.row) << c.line;
    EXPECT_EQ(w->col, c.col) << c.line;
    EXPECT_EQ(w->scheme, c.scheme) << c.line;
    EXPECT_EQ(w->wait, c.wait) << c.line;
  }
}

TEST(DemoFile, HostileInput) {
  // A window that the file ends before any text is counted as empty.
  Parsed empty("1b\n400\n");
  EXPECT_EQ(empty.d->count, 2);
  EXPECT_EQ(empty.d->empty_windows, 1);
  // A 10 000-character line is read as lines of 159 characters.
  std::string long_line(10000, '1');
  Parsed longp(long_line + "\n");
  EXPECT_EQ(longp.d->count, (10000 + 158) / 159);
  // A window text line longer than the line buffer goes on as the next text line.
  Parsed wide("400\n" + std::string(400, 'x') + "\nEOC\n");
  ASSERT_NE(wide.window(0), nullptr);
  EXPECT_EQ(wide.window(0)->nlines, 3);
  // Huge numbers in a window line are clamped, not wrapped.
  Parsed huge("400 99999999999 -99999999999 7 123456789\nx\nEOC\n");
  EXPECT_EQ(huge.window(0)->row, 32767);
  EXPECT_EQ(huge.window(0)->col, -32768);
  EXPECT_EQ(huge.window(0)->wait, 32767);
  // A window of more lines than the screen holds keeps the first ones.
  std::string many = "400\n";
  for (int i = 0; i < 100; ++i) many += "line\n";
  Parsed manyp(many + "EOC\n1b\n");
  EXPECT_EQ(manyp.window(0)->nlines, DEMO_WINDOW_LINES);
  EXPECT_EQ(manyp.commands(), (std::vector<unsigned>{0x400, 0x1b}));
  // NUL bytes and binary junk.
  Parsed junk(std::string("1b\0zz\n\x01\x02\xff\n13b\n", 14));
  EXPECT_EQ(junk.commands(), (std::vector<unsigned>{0x1b, 0x13b}));
  // Beyond 256 text windows the numbers pass 257, and they stay text windows.
  std::string texts;
  for (int i = 0; i < 300; ++i) texts += "400\nt\nEOC\n";
  Parsed textsp(texts);
  EXPECT_EQ(textsp.d->text_windows, 300);
  EXPECT_EQ(textsp.d->graph_windows, 0);
  EXPECT_EQ(textsp.window(260)->number, 261);
  EXPECT_EQ(textsp.window(260)->graphics, 0);
  // More commands than a 16-bit count holds: the rest is not read.
  std::string lots;
  for (int i = 0; i < 33000; ++i) lots += "d\n";
  Parsed lotsp(lots);
  EXPECT_EQ(lotsp.d->count, DEMO_COMMANDS_MAX);
}

TEST(DemoFile, LanguageLineAndNoLeaks) {
  const int before = kz_alocnt;
  {
    Parsed en("#!language en\n1b\n");
    EXPECT_EQ(en.d->language, 0);
    Parsed ru("#!language ru\n400\nтекст\nEOC\n");
    EXPECT_EQ(ru.d->language, 1);
    Parsed none("# language en\n1b\n");
    EXPECT_EQ(none.d->language, -1);
  }
  EXPECT_EQ(kz_alocnt, before);
}

std::string written(void (*write)(FILE*, const char*), const char* name) {
  char* buf = nullptr;
  size_t size = 0;
  FILE* f = open_memstream(&buf, &size);
  write(f, name);
  std::fclose(f);
  std::string s(buf, size);
  std::free(buf);
  return s;
}

TEST(DemoFile, RecorderHeaderAndEndLine) {
  EXPECT_EQ(written(demo_write_header, "s.dem"),
            "# KZ_SYSTEM Demo File <s.dem>.\n"
            "# Program Name <* V I B E *>.\n"
            "#\n"
            "# Your comments may be from (#) up to the end of line.\n"
            "#\n"
            "# (command&0x1000) is the additional delay counter.\n"
            "# commands recorded in Hex. (see \"kzkeyibm.h\").  \n"
            "#\n"
            "# key names in comments produced by special utility.\n"
            "#\n");
  EXPECT_EQ(written(demo_write_end, "s.dem"), "# EOF <s.dem>\n");
  // The header and the end line read back as no commands at all.
  std::string all = written(demo_write_header, "s.dem") + written(demo_write_end, "s.dem");
  Parsed p(all);
  EXPECT_EQ(p.d->count, 0);
}

TEST(DemoFile, DemoNamesByExtensionOnly) {
  struct Case {
    const char* name;
    bool demo;
  } cases[] = {{"lesson.dem", true}, {"LESSON.DEM", true}, {"a/b.Dem", true},
               {"x.dem.cfg", false}, {"dem", false},       {".dem", false},
               {"Vibe.CFG", false},  {"demo", false}};
  for (const Case& c : cases) EXPECT_EQ(demo_file_name(c.name), c.demo) << c.name;
}
}  // namespace
