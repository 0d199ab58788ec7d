// The generated C module: its layout, that it compiles as C against
// vibe_m.h, and that the compiled module gives the matrices the expressions
// give.
#include <poll.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "userproblem/c_module.h"
#include "userproblem/gen_c.h"
#include "variant_fixture.h"

namespace {
namespace fs = std::filesystem;

// Gives each test its own directory with a copy of vibe_m.h in it, because the generated module
// includes that header by its bare name and is compiled beside it.
class GenC : public VariantTest {
 protected:
  std::string dir;
  void SetUp() override {
    VariantTest::SetUp();
    dir = temp_path("genc");
    fs::create_directories(dir);
    fs::copy_file(VIBE_M_H, dir + "/vibe_m.h", fs::copy_options::overwrite_existing);
  }
  void TearDown() override {
    fs::remove_all(dir);
    VariantTest::TearDown();
  }
  // Writes the module and compiles it with the given flags; the exit status.
  int compile(const std::string& flags, std::string* text = nullptr) {
    std::string error;
    const std::string c = dir + "/mod.c";
    if (gen_c_file(c.c_str(), error) != 0) {
      ADD_FAILURE() << error;
      return -1;
    }
    if (text) *text = slurp(c);
    // The compiler's messages go to cc.txt, which becomes the text of the failure if the command
    // does not succeed.
    const std::string cmd = "cd '" + dir + "' && cc " + flags + " -c mod.c -o mod.o 2> cc.txt";
    const int status = std::system(cmd.c_str());
    if (status != 0) ADD_FAILURE() << slurp(dir + "/cc.txt");
    // std::system returns a wait status, not an exit code, so it has to be unpacked; a command
    // ended by a signal gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

TEST_F(GenC, CompilesWithWarningsAsErrors) {
  sample2();
  ASSERT_EQ(uv_test_core(), 0);
  EXPECT_EQ(compile("-Wall -Werror"), 0);
  // Strict C99 with -pedantic also turns compiler extensions in the generated text into errors.
  EXPECT_EQ(compile("-std=c99 -pedantic -Wall -Wextra -Werror"), 0);
  sample3();
  ASSERT_EQ(uv_test_core(), 0);
  EXPECT_EQ(compile("-Wall -Werror"), 0);
}

TEST_F(GenC, LayoutOfOrdersOneAndTwo) {
  uv_defaults(1);
  uv_set_param("k", 2.0);
  uv_set_param("m", 2.5e-08);
  set_text(0, 0, "m");
  set_text(1, 0, "0");
  set_text(2, 0, "k 1 * 2");  // blanks go, as in the expression language
  // With its blanks gone the text above reads k1*2, so it needs this third parameter and not the k
  // defined first.
  uv_set_param("k1", 3.0);
  for (uv_matrix& mx : user_variant.expr) mx.state = UM_CLEAN;
  uv_check_complete();
  ASSERT_EQ(uv_test_core(), 0);
  std::string t;
  ASSERT_EQ(compile("-Wall -Werror", &t), 0);
  // Each parameter name becomes a macro for its slot in Par_Value, in the order of definition.
  EXPECT_NE(t.find("#include \"vibe_m.h\"\n#define k   Par_Value[0]\n#define m   Par_Value[1]\n"), std::string::npos) << t;
  EXPECT_NE(t.find("\"k\",\n\"m\",\n\"k1\",\nNULL\n};"), std::string::npos);
  // Six decimals suit 2 and 3 but would turn 2.5e-08 into 0.000000, so that value must appear with
  // an exponent.
  EXPECT_NE(t.find("2.000000,\n2.5e-08,\n3.000000,\nNOLL\n};"), std::string::npos) << t;
  EXPECT_NE(t.find("static double fampl[] = {\n1.000000 \n};"), std::string::npos) << t;
  EXPECT_NE(t.find("     aa[0]=m;\n     bb[0]=0;\n     cc[0]=k1*2;\n    break;"), std::string::npos) << t;
  EXPECT_NE(t.find("static int nstsv=1,rhsvar=1,friction=1,varparnum=0;"), std::string::npos);
  EXPECT_NE(t.find("     y_init[0]=1.;\n"), std::string::npos);
  EXPECT_NE(t.find("} /* EOM rhs_NAME */\n/* EOF "), std::string::npos);
  sample2();
  ASSERT_EQ(uv_test_core(), 0);
  ASSERT_EQ(compile("-Wall -Werror", &t), 0);
  // The matrix is stored row by row, so for order 2 index 3 is the last diagonal element. The zero
  // elements share one chained assignment.
  EXPECT_NE(t.find("     aa[0]=m1+m2;\n     aa[1]=aa[2]=0;\n     aa[3]=m2*(1+k2);\n"), std::string::npos) << t;
  EXPECT_NE(t.find("1.000000,\n0.000000 \n};"), std::string::npos) << t;
}

// Parameters become macros and assigned names become variables in the module, so a parameter
// called sqrt would hide the function, and an assignment to a constant is not valid C. The
// expression language accepts each of these texts, as uv_test_core confirms, so the refusal has to
// come from the generator, which returns an empty text and names the culprit in error.
TEST_F(GenC, NamesAndTextsThatCIsNotGivenAreRefused) {
  const struct {
    const char* param;  // an extra parameter name, or null
    const char* text;   // C(1,1)
    const char* why;
  } cases[] = {
      {"i", "m1", "parameter <i>"},
      {"sqrt", "m1", "parameter <sqrt>"},
      {nullptr, "1=2", "constant <1>"},
      {nullptr, "M_PI=2", "constant <M_PI>"},
      {nullptr, "m1+mode=3", "<mode> is taken"},
  };
  for (const auto& c : cases) {
    sample2();
    if (c.param) uv_set_param(c.param, 1.0);
    set_text(2, 0, c.text);
    ASSERT_EQ(uv_test_core(), 0) << c.text;
    std::string error;
    EXPECT_TRUE(gen_c_text("x.c", error).empty()) << c.text;
    EXPECT_NE(error.find(c.why), std::string::npos) << c.text << ": " << error;
  }
}

TEST_F(GenC, AssignedNamesAreDeclaredAndQuotesEscaped) {
  sample2();
  std::strcpy(user_variant.Problem_Name, "Say \"hi\" \\ ??" "/ */");
  // One text assigns a and b and another reads them, so the module has to declare both outside the
  // single assignments.
  set_text(2, 0, "a=b=2*k1");
  set_text(2, 2, "a+b+abs(-2.5)");
  ASSERT_EQ(uv_test_core(), 0);
  std::string t;
  ASSERT_EQ(compile("-Wall -Werror", &t), 0);
  EXPECT_NE(t.find("static double a = 1.0;\nstatic double b = 1.0;\n"), std::string::npos) << t;
}

TEST_F(GenC, LoadedModuleGivesTheMatricesOfTheExpressions) {
  for (int order : {2, 3}) {
    if (order == 2) sample2(); else sample3();
    // In C the plain abs works on int and would make abs(-0.25) zero, so these texts show whether
    // the module takes the absolute value of a double.
    set_text(1, 0, order == 2 ? "abs(-0.25)*sqrt(k1)" : "abs(-R)");
    ASSERT_EQ(uv_test_core(), 0);
    const std::string c = dir + "/load.c";
    std::string error, so, message;
    ASSERT_EQ(gen_c_file(c.c_str(), error), 0) << error;
    ASSERT_TRUE(c_module_compile(c, so, message)) << message;
    RhsModule module = c_module_load(so, message);
    ASSERT_NE(module, nullptr) << message;
    const int n = order, params = uv_param_count();
    for (int trial = 0; trial < 4; ++trial) {
      cur_problem->rhs = module;
      module(GET_PARAMETERS);
      ASSERT_EQ(cur_problem->nstsv, n);
      for (int i = 0; i < params; ++i) {
        // The same value goes to Par_Value, which the module reads, and to the dictionary, which
        // the expressions read. Trial 0 gives 0.5, 0.75, 1.0 and so on; the values stay positive,
        // so sqrt(k1) is defined.
        const double v = 0.5 + trial + 0.25 * i;
        cur_problem->Par_Value[i] = v;
        dict_set(dict_table[DICT_PARAMETERS], user_variant.par_name[i], v);
      }
      module(GET_MATRICES);
      // The module and user_rhs both write the global aa, bb and cc, so the module's result is
      // copied out before the second call overwrites it. The 27 doubles are three matrices of
      // nine, enough for order 3; order 2 compares the first four of each.
      double from_module[27];
      std::memcpy(from_module, aa, 9 * sizeof(double));
      std::memcpy(from_module + 9, bb, 9 * sizeof(double));
      std::memcpy(from_module + 18, cc, 9 * sizeof(double));
      user_rhs(GET_MATRICES);
      for (int e = 0; e < n * n; ++e) {
        EXPECT_DOUBLE_EQ(from_module[e], aa[e]) << "A " << e << " trial " << trial;
        EXPECT_DOUBLE_EQ(from_module[9 + e], bb[e]) << "B " << e << " trial " << trial;
        EXPECT_DOUBLE_EQ(from_module[18 + e], cc[e]) << "C " << e << " trial " << trial;
      }
    }
    module(GET_INIT_CONDITIONS);
    EXPECT_EQ(y_init[0], 1.0);
    uv_first_mechanics();
  }
}

TEST_F(GenC, NoCompilerOrACompileErrorIsSaid) {
  sample2();
  ASSERT_EQ(uv_test_core(), 0);
  const std::string c = dir + "/m.c";
  std::string error, so, message;
  ASSERT_EQ(gen_c_file(c.c_str(), error), 0);
  // CC names the compiler to run, so it must be unset again before the next compile, which needs a
  // real one to report the syntax error.
  setenv("CC", "/no/such/compiler", 1);
  EXPECT_FALSE(c_module_compile(c, so, message));
  EXPECT_NE(message.find("no C compiler"), std::string::npos) << message;
  unsetenv("CC");
  write_file(c, "int rhs_NAME(int mode) { return mode +; }\n");
  message.clear();
  EXPECT_FALSE(c_module_compile(c, so, message));
  EXPECT_NE(message.find("error"), std::string::npos) << message;
  message.clear();
  EXPECT_EQ(c_module_load(dir + "/none.so", message), nullptr);
  EXPECT_FALSE(message.empty());
}

std::vector<std::string> module_dirs(const std::string& tmp) {
  std::vector<std::string> v;
  // Directory order is unspecified, hence the sort below: the lists taken before and after a
  // compile are compared as they stand.
  for (const auto& e : fs::directory_iterator(tmp))
    if (e.path().filename().string().rfind("vibe_module_", 0) == 0) v.push_back(e.path().string());
  std::sort(v.begin(), v.end());
  return v;
}

// A compiler that never ends, one that ends but leaves a child holding its
// output, and a cancel: each comes back in about the time asked, with a
// message, its whole process group killed and its private directory gone.
TEST_F(GenC, AHangingCompilerIsStoppedCancelledAndCleanedUp) {
  sample2();
  ASSERT_EQ(uv_test_core(), 0);
  const std::string c = dir + "/m.c";
  std::string error;
  ASSERT_EQ(gen_c_file(c.c_str(), error), 0);
  struct Case {
    const char* what;
    const char* script;  // the "compiler"; $1 is where it writes its child's pid
    bool cancel;
    const char* message;
    int limit_ms, at_most_ms;
  };
  // The background sleep inherits the script's output, so in the second case the pipe stays open
  // after the script has exited. The last two cases have a limit of 30 s but must return within 5,
  // so it cannot be the time limit that ends them.
  const Case cases[] = {
      {"never ends", "sleep 1000 & echo $! > \"$PIDFILE\"; wait", false, "did not finish in time", 400, 5000},
      {"ends, a child keeps the pipe", "sleep 1000 & echo $! > \"$PIDFILE\"; echo half; exit 1", false,
       "half", 30000, 5000},
      {"cancelled", "sleep 1000 & echo $! > \"$PIDFILE\"; wait", true, "cancelled", 30000, 5000},
  };
  auto process_alive = [](const std::string& pid_file) {
    const std::string text = slurp(pid_file);
    if (text.empty()) return false;
    // A zombie counts as gone: its state letter is Z.
    const std::string stat = slurp("/proc/" + std::to_string(std::stol(text)) + "/stat");
    // The line reads like "123 (sleep) S ...", with the state two places after the parenthesis.
    // The search runs from the end because the command name may contain a parenthesis too. For a
    // process that is gone there is no such line, and the answer is false.
    const auto close = stat.rfind(')');
    return close != std::string::npos && stat.size() > close + 2 && stat[close + 2] != 'Z';
  };
  auto gone_soon = [&](const std::string& pid_file) {  // SIGKILL takes a moment
    // At most 200 waits of 10 ms, so about two seconds.
    for (int i = 0; i < 200 && process_alive(pid_file); ++i) ::usleep(10000);
    return !process_alive(pid_file);
  };
  // A private temporary directory: other runs make vibe_module_ folders too.
  const std::string tmp = dir + "/tmp";
  fs::create_directories(tmp);
  const char* old_tmpdir = std::getenv("TMPDIR");
  // Copied because setenv may invalidate the string getenv returned; after that the old pointer
  // serves only to tell set from unset.
  const std::string saved_tmpdir = old_tmpdir ? old_tmpdir : "";
  setenv("TMPDIR", tmp.c_str(), 1);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    const std::string cc = dir + "/cc.sh", pid_file = dir + "/child.pid";
    // Otherwise the pid left by the previous case could be taken for this one's child.
    fs::remove(pid_file);
    write_file(cc, std::string("#!/bin/sh\n") + k.script + "\n");
    fs::permissions(cc, fs::perms::owner_all);
    setenv("CC", cc.c_str(), 1);
    setenv("PIDFILE", pid_file.c_str(), 1);
    const auto before = module_dirs(tmp);
    int calls = 0;
    // Stands in for the caller's event loop: it sleeps until a descriptor has data or ms have
    // passed, and returning true cancels the compile. The array has room for two descriptors.
    const CompileWait wait = [&](const int* fds, int n, int ms) {
      ++calls;
      pollfd p[2];
      for (int i = 0; i < n; ++i) p[i] = {fds[i], POLLIN, 0};
      ::poll(p, nfds_t(n), ms);
      // Cancelling waits until the pid file exists, so that there is a child process whose end can
      // be checked.
      return k.cancel && fs::exists(pid_file) && calls > 1;
    };
    std::string so, message;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(c_module_compile(c, so, message, wait, k.limit_ms));
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(took, k.at_most_ms);
    EXPECT_NE(message.find(k.message), std::string::npos) << message;
    ASSERT_TRUE(fs::exists(pid_file));
    EXPECT_TRUE(gone_soon(pid_file)) << "the compiler's child still runs";
    EXPECT_EQ(module_dirs(tmp), before) << "a vibe_module_ directory stayed";
    EXPECT_LT(calls, 100) << "the wait should sleep, not spin";
  }
  unsetenv("CC");
  unsetenv("PIDFILE");
  // The README names the limit.
  const std::string readme = slurp(fs::path(VIBE_M_H).parent_path().parent_path().parent_path() / "README.md");
  // Ties the README to the constant, so changing the limit without the text fails here.
  EXPECT_NE(readme.find("has not finished after " + std::to_string(C_COMPILE_LIMIT_MS / 1000) + " s"),
            std::string::npos);
  if (old_tmpdir) setenv("TMPDIR", saved_tmpdir.c_str(), 1);
  else unsetenv("TMPDIR");
}
}  // namespace
