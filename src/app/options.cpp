/*
 * Turns the command line into settings in three places: plat_options for the platform, CommandLine
 * for the program itself and its batch part for a single investigation. parse_command_line walks
 * the words once, hands dash words to parse_one, collects the rest in args, and then checks
 * combinations that no single word can reveal. The first error ends the parse with false and a
 * message. Settings are written while parsing, so those ahead of a bad word stay in place after a
 * failure.
 */
#include "app/options.h"

#include "platform/platform.h"

namespace {
// The name must stand at the very start with "=" right after it: "--keys=a.txt" yields "a.txt",
// "--keys=" matches with an empty value, and a bare "--keys" does not match, so parse_one goes on
// to its later tests.
bool value_of(const std::string& arg, const char* name, std::string& value) {
  std::string prefix = std::string(name) + "=";
  if (arg.rfind(prefix, 0) != 0) return false;
  value = arg.substr(prefix.size());
  return true;
}

bool one_of(const std::string& v, std::initializer_list<const char*> allowed) {
  for (const char* a : allowed)
    if (v == a) return true;
  return false;
}

// The message is built from the same list the value was tested against, so the two cannot
// disagree: "--clock=slow" gives "bad value 'slow' for --clock (fixed|real)".
bool check_value(const std::string& option, const std::string& v, std::string& error,
                 std::initializer_list<const char*> allowed) {
  if (one_of(v, allowed)) return true;
  error = "bad value '" + v + "' for " + option + " (";
  bool first = true;
  // The comma clears first after each name is appended, so a bar stands between names but not
  // before the first.
  for (const char* a : allowed) error += (first ? "" : "|") + std::string(a), first = false;
  error += ")";
  return false;
}

bool non_empty(const std::string& option, const std::string& v, std::string& error) {
  if (!v.empty()) return true;
  error = "option " + option + " needs a value";
  return false;
}

// A branch stores its value in a comma expression ending in true, reached only when the check
// before && passes; a refused value leaves the old setting alone. The help and version flags do
// not stop the parse, so a bad word after them still fails.
bool parse_one(const std::string& a, CommandLine& cl, std::string& error) {
  PlatOptions& o = plat_options;
  std::string v;
  if (a == "--help" || a == "-h") return cl.show_help = true;
  if (a == "--version") return cl.show_version = true;
  if (value_of(a, "--backend", v))
    return check_value("--backend", v, error, {"window", "term", "headless", "web"}) && (o.backend = v, true);
  if (value_of(a, "--keys", v)) return non_empty("--keys", v, error) && (o.keys_script = v, true);
  if (value_of(a, "--snap", v)) return non_empty("--snap", v, error) && (o.snap_prefix = v, true);
  if (value_of(a, "--sound-log", v))
    return non_empty("--sound-log", v, error) && (o.sound_log = v, true);
  // clock_given is set for either value, so an explicit "fixed" can be told from no option at all.
  if (value_of(a, "--clock", v))
    return check_value("--clock", v, error, {"fixed", "real"}) &&
           (o.clock_real = v == "real", cl.clock_given = true);
  if (value_of(a, "--data", v)) return non_empty("--data", v, error) && (o.data_dir = v, true);
  if (value_of(a, "--term-graphics", v))
    return check_value("--term-graphics", v, error, {"kitty", "sixel", "iterm", "symbols", "blocks"}) &&
           (o.term_graphics = v, true);
  if (value_of(a, "--plot-to", v))
    return check_value("--plot-to", v, error, {"svg", "png"}) && (cl.plot_to = v, true);
  // Words not matched so far are offered to the batch options. --out has no test of its own here,
  // which is why parse_command_line looks for it among them.
  if (batch_option(a, cl.batch)) return true;
  if (value_of(a, "--printer", v)) return non_empty("--printer", v, error) && (plat_printer = v, true);
  error = "unknown option '" + a + "' (try --help)";
  return false;
}
}  // namespace

bool parse_command_line(int argc, char** argv, CommandLine& cl, std::string& error) {
  // args[0] is filled even when argc is 0, so the size of args is one more than the number of
  // positional words.
  cl.args.assign(1, argc > 0 ? argv[0] : "vibe");
  bool options_done = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Only the first "--" is dropped. After it every word is positional: "-- -a.dem" puts "-a.dem"
    // into args, and so would a second "--".
    if (!options_done && a == "--") {
      options_done = true;
      continue;
    }
    // An empty word and a lone "-" are shorter than two characters and count as arguments, not
    // options.
    if (options_done || a.size() < 2 || a[0] != '-') {
      cl.args.push_back(a);
      continue;
    }
    if (!parse_one(a, cl, error)) return false;
  }
  // --plot-to takes --out for itself; nothing else of the batch goes with it.
  if (!cl.plot_to.empty()) {
    auto& opts = cl.batch.options;
    // erase returns the entry after the removed one, so the iterator is advanced only in the other
    // branch. With several "out" entries the last one is kept.
    for (auto it = opts.begin(); it != opts.end();)
      if (it->first == "out") cl.plot_out = it->second, it = opts.erase(it);
      else ++it;
    // With "out" taken away, anything left in the list is a true batch option.
    if (cl.batch.on || !opts.empty()) {
      error = "--plot-to renders a PLOT file: no batch options with it";
      return false;
    }
    // Size 2 means the program name plus exactly one file.
    if (cl.plot_out.empty() || cl.args.size() != 2) {
      error = "--plot-to needs --out=FILE and one PLOT file";
      return false;
    }
  }
  // A key script makes sense only headless: imply it.
  if (plat_options.backend.empty() && !plat_options.keys_script.empty())
    plat_options.backend = "headless";
  return true;
}

const char* usage_text() {
  return "usage: vibe [options] [CONFIG-FILE] [DEMO.dem]\n"
         "  --backend=window|term|headless  how to meet the user (default: window with a\n"
         "                                  display, else the terminal)\n"
         "  --data=DIR                      where the shipped data lives\n"
         "  --keys=SCRIPT                   headless: key script file, - for stdin\n"
         "  --snap=PREFIX                   headless: prefix of snapshot files\n"
         "  --sound-log=FILE                headless: log tones as 'HZ MS' lines\n"
         "  --clock=fixed|real              headless: virtual clock start (default fixed;\n"
         "                                  batch: real, for the pictures' date)\n"
         "  --term-graphics=kitty|sixel|iterm|symbols|blocks  term: how pictures are shown\n"
         "  --batch=eigens|harmonics|dynamics|resonances|modes  run one investigation,\n"
         "      write CSV (resonances: the Harmonics run's peaks; modes: the Eigens\n"
         "      run's mode shapes); with\n"
         "      --variant=mech:N|elec:N|FILE.VAR --set=NAME=VALUE\n"
         "      --range=START:END:POINTS --friction=on|off --vary=NAME:V1,V2,...\n"
         "      --arg=NAME --rhs=K --omega=W --phase=P --mult=M --ticks=T1,T2,T3\n"
         "      --init=X1,...,V1,... --out=FILE (default: standard output)\n"
         "      --picture=FILE.png|FILE.svg  also draw the run's result picture\n"
         "      --exact                      dynamics: add the exact solution's columns\n"
         "      --track-modes                eigens, modes: follow each mode's shape\n"
         "      --at=T                       dynamics: --picture shows Motion at time T\n"
         "      --frames=DIR                 dynamics: a PNG of the Motion view per point\n"
         "      --jobs=N                     threads of a sweep (default: cores, up to 8)\n"
         "      --format=csv|npy             npy: one NumPy file of the same columns\n"
         "  --plot-to=svg|png --out=FILE FILE.PLO  render a PLOT picture file\n"
         "  --printer=FILE|'|COMMAND'        where printing goes (default: vibe-print.txt\n"
         "                                  in the output directory; also $VIBE_PRINTER)\n"
         "  --help, --version\n";
}
