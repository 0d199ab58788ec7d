/*
 * Runs the command-line parser on short word lists and checks the two places its results land: the
 * CommandLine handed in and the global plat_options. Every case goes through parse, which puts
 * plat_options back to its defaults first, so platform settings cannot carry over from one call to
 * the next. The last test holds the help text against the names the batch code itself reports.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/options.h"
#include "platform/platform.h"

namespace {
bool parse(std::vector<std::string> words, CommandLine& cl, std::string& error) {
  plat_options = PlatOptions{};
  // The program name goes in before the pointers are collected, because an insertion moves the
  // strings and would leave earlier pointers stale. The by-value words stay alive until the parser
  // returns.
  std::vector<char*> argv;
  words.insert(words.begin(), "vibe");
  for (auto& w : words) argv.push_back(w.data());
  return parse_command_line(int(argv.size()), argv.data(), cl, error);
}
}  // namespace

TEST(Options, BadOptionsNameThemselves) {
  const char* bad[][2] = {{"--bogus", "--bogus"},         {"--backend=tv", "--backend"},
                          {"--clock=slow", "--clock"},    {"--keys=", "--keys"},
                          {"--term-graphics=x", "--term-graphics"}};
  // The message has to contain the option's name; the rejected value need not appear in it.
  for (auto& b : bad) {
    CommandLine cl;
    std::string error;
    EXPECT_FALSE(parse({b[0]}, cl, error)) << b[0];
    EXPECT_NE(error.find(b[1]), std::string::npos) << error;
  }
}

TEST(Options, PlatformOptionsAndProgramArguments) {
  CommandLine cl;
  std::string error;
  ASSERT_TRUE(parse({"--keys=k.txt", "--snap=S", "my.cfg", "--clock=real", "lesson.dem"}, cl, error));
  EXPECT_EQ(plat_options.backend, "headless");  // a key script implies headless
  EXPECT_EQ(plat_options.keys_script, "k.txt");
  EXPECT_EQ(plat_options.snap_prefix, "S");
  EXPECT_TRUE(plat_options.clock_real);
  // The program name counts as args[0]. The options between the plain words are taken out and the
  // words keep their order.
  ASSERT_EQ(cl.args.size(), 3u);
  EXPECT_EQ(cl.args[1], "my.cfg");
  EXPECT_EQ(cl.args[2], "lesson.dem");

  // After a lone -- a word that starts with dashes is a plain argument.
  ASSERT_TRUE(parse({"--backend=term", "--", "--odd-name.cfg"}, cl, error));
  EXPECT_EQ(plat_options.backend, "term");
  EXPECT_EQ(cl.args.back(), "--odd-name.cfg");
}

TEST(Options, PlotToTakesOutAndOneFile) {
  CommandLine cl;
  std::string error;
  ASSERT_TRUE(parse({"--out=pic.svg", "--plot-to=svg", "Pic.PLO"}, cl, error)) << error;
  EXPECT_EQ(cl.plot_to, "svg");
  EXPECT_EQ(cl.plot_out, "pic.svg");
  EXPECT_TRUE(cl.batch.options.empty());  // --out is not left for a batch run
  ASSERT_EQ(cl.args.size(), 2u);
  EXPECT_EQ(cl.args[1], "Pic.PLO");
  const std::vector<std::string> bad[] = {
      {"--plot-to=svg", "Pic.PLO"},                            // no --out
      {"--plot-to=svg", "--out=x.svg"},                        // no file
      {"--plot-to=svg", "--out=x.svg", "a.plo", "b.plo"},      // two files
      {"--plot-to=svg", "--out=x.svg", "--friction=on", "a.plo"},  // a batch option with it
      {"--plot-to=pdf", "--out=x.pdf", "a.plo"},
  };
  for (const auto& words : bad) {
    CommandLine c;
    EXPECT_FALSE(parse(words, c, error)) << words[0] << " " << words[1];
    EXPECT_NE(error.find("--plot-to"), std::string::npos) << error;
  }
}

// Every option the batch accepts, and every investigation, is named in --help.
TEST(Options, UsageNamesEveryBatchOption) {
  const std::string usage = usage_text();
  for (const auto& name : batch_option_names())
    EXPECT_NE(usage.find("--" + name), std::string::npos) << "--" << name;
  for (const auto& inv : batch_investigation_names())
    EXPECT_NE(usage.find(inv), std::string::npos) << inv;
  EXPECT_NE(usage.find("FILE.VAR"), std::string::npos);
  // Each step measures one line without its newline. For "ab\ncd" the lines are 0 to 2 and 3 to 5;
  // start then becomes 6, past the size, and the loop ends.
  for (size_t start = 0, end; start < usage.size(); start = end + 1) {  // fits a terminal
    end = usage.find('\n', start);
    if (end == std::string::npos) end = usage.size();
    EXPECT_LE(end - start, 80u) << usage.substr(start, end - start);
  }
}
