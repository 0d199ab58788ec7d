/*
 * Turns the command line's batch options into the state of the problem to be run. batch_option
 * records names and values without judging the values; batch_setup later selects the variant and
 * then passes the recorded options, in command-line order, to their setters in option_defs. The
 * variant has to come first because parameter names and the number of initial values depend on it.
 * Some setters store into cur_problem, the vary state or the batch variables, while others check
 * the value and leave its use to the code that runs and writes the batch. The first failure ends
 * the setup with its message in error.
 */
#include "investigations/batch_setup.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "graphics/picture_export.h"
#include "investigations/investigations.h"
#include "platform/cp866.h"
#include "problem/problem.h"
#include "problem/results.h"
#include "problem/vary_state.h"
#include "userproblem/dict.h"
#include "userproblem/user_variant.h"
#include "userproblem/var_file.h"

namespace {
using Setter = bool (*)(const std::string& value, int k, std::string& error);

// Empty when text is a finite number, else why it is not. A value below the
// smallest normal double is taken as strtod rounds it (a subnormal is still a
// number the run can use); one that rounds to zero or beyond the largest is
// refused rather than silently changed.
std::string number_fault(const std::string& text, double& value) {
  if (text.empty()) return "a number is missing";
  char* end = nullptr;
  // strtod sets errno on a range error but does not clear it on success, so an older ERANGE would
  // be mistaken for this number's.
  errno = 0;
  value = std::strtod(text.c_str(), &end);
  // The first test catches text without any number, the second catches leftovers such as the "x"
  // of "1.5x".
  if (end == text.c_str() || *end != '\0') return "'" + text + "' is not a number";
  const bool out_of_range = errno == ERANGE;
  // ERANGE tells a typed "inf", refused here, from an overflow such as "1e999", which gets its own
  // message below.
  if (std::isnan(value) || (std::isinf(value) && !out_of_range))
    return "'" + text + "' is not a finite number";
  if (std::isinf(value)) return "'" + text + "' is too large for a double";
  if (out_of_range && value == 0.0) return "'" + text + "' is too small for a double (it would be 0)";
  return "";
}

// value can be overwritten even when the result is false, so callers must not use it then.
bool parse_double(const std::string& text, double& value, std::string& fault) {
  fault = number_fault(text, value);
  return fault.empty();
}

// Accepts a decimal integer that fills the whole text and lies in lo..hi, both ends included. With
// hi below lo everything is refused, which select_variant relies on for an empty table.
bool parse_int(const std::string& text, long lo, long hi, long& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  value = std::strtol(text.c_str(), &end, 10);
  return errno == 0 && end && *end == '\0' && value >= lo && value <= hi;
}

// Empty parts are kept: "1,,2" gives three parts and an empty text gives one. parse_list can thus
// report a missing number instead of skipping it.
std::vector<std::string> split(const std::string& text, char sep) {
  std::vector<std::string> parts;
  std::string::size_type from = 0;
  for (;;) {
    const auto at = text.find(sep, from);
    parts.push_back(text.substr(from, at == std::string::npos ? at : at - from));
    if (at == std::string::npos) return parts;
    from = at + 1;
  }
}

bool parse_list(const std::string& text, std::vector<double>& values, std::string& fault) {
  values.clear();
  for (const auto& part : split(text, ',')) {
    double v;
    if (!parse_double(part, v, fault)) return false;
    values.push_back(v);
  }
  return true;
}

std::string trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

std::string parameter_names() {
  std::string names;
  // The list ends at a null pointer or at an empty name, whichever comes first; parameter_index
  // walks it the same way, so the index it returns fits Par_Value.
  const char* const* list = cur_problem->Par_Name;
  for (int i = 0; list && list[i] && *list[i]; ++i)
    names += (i ? ", " : "") + cp866::to_utf8(trimmed(list[i]));
  return names;
}

// The index of a parameter by its name, blanks trimmed; -1 when unknown.
int parameter_index(const std::string& name, std::string& error) {
  const char* const* list = cur_problem->Par_Name;
  // The typed name is converted from UTF-8 to the CP866 of the table before comparing;
  // parameter_names converts the other way for the message.
  const std::string wanted = trimmed(cp866::from_utf8(name));
  for (int i = 0; list && list[i] && *list[i]; ++i)
    if (trimmed(list[i]) == wanted) return i;
  error = "unknown parameter '" + name + "' (the variant has: " + parameter_names() + ")";
  return -1;
}

bool fail(std::string& error, const std::string& option, const std::string& value,
          const char* expected) {
  error = "bad value '" + value + "' for --" + option + " (expected " + expected + ")";
  return false;
}

// A number inside the value is bad: say which and why, then what the option takes.
bool fail_number(std::string& error, const std::string& option, const std::string& value,
                 const std::string& fault, const char* expected) {
  error = "bad value '" + value + "' for --" + option + ": " + fault + " (expected " + expected + ")";
  return false;
}

bool set_parameter(const std::string& v, int, std::string& error) {
  // Split at the last '=', since a number cannot contain one while a name might.
  const auto eq = v.rfind('=');
  double value;
  std::string fault;
  if (eq == std::string::npos) return fail(error, "set", v, "NAME=VALUE");
  if (!parse_double(v.substr(eq + 1), value, fault))
    return fail_number(error, "set", v, fault, "NAME=VALUE");
  const int i = parameter_index(v.substr(0, eq), error);
  if (i < 0) return false;
  cur_problem->Par_Value[i] = value;
  return true;
}

bool set_range(const std::string& v, int k, std::string& error) {
  const auto parts = split(v, ':');
  double start, end;
  long points;
  std::string fault;
  const char* expected = "START:END:POINTS with 1 <= POINTS <= 10000000";
  // The count of parts is tested first, so that parts[1] exists when it is read. A wrong count
  // falls through to the general message below, as does a bad POINTS.
  if (parts.size() == 3 &&
      (!parse_double(parts[0], start, fault) || !parse_double(parts[1], end, fault)))
    return fail_number(error, "range", v, fault, expected);
  if (parts.size() != 3 || !parse_int(parts[2], 1, BATCH_MAX_POINTS, points))
    return fail(error, "range", v, expected);
  cur_problem->range_start[k] = start;
  cur_problem->range_end[k] = end;
  // The problem holds one block at most, while batch_points keeps the full count: 0:10:1000 stores
  // MAX_POINTS here and 1000 there. The cap also keeps the value within int16_t.
  cur_problem->points[k] = int16_t(std::min(points, long(MAX_POINTS)));
  batch_points = points;  // more than 100 run in blocks
  return true;
}

bool set_friction(const std::string& v, int, std::string& error) {
  if (v != "on" && v != "off") return fail(error, "friction", v, "on|off");
  cur_problem->friction = v == "on" ? 1 : 0;
  return true;
}

// The vary state is changed after every check has passed, so a refused value leaves it as it was.
// "NAME:1,2,3" sets vary_count to 3 and fills the first three vary_values.
bool set_vary(const std::string& v, int, std::string& error) {
  const auto colon = v.find(':');
  std::vector<double> values;
  std::string fault;
  if (colon == std::string::npos) return fail(error, "vary", v, "NAME:V1,V2,...");
  if (!parse_list(v.substr(colon + 1), values, fault))
    return fail_number(error, "vary", v, fault, "NAME:V1,V2,...");
  if (values.size() < 2 || values.size() > 5)
    return fail(error, "vary", v, "2 to 5 values");
  for (double x : values)
    if (x == 0.0) return fail(error, "vary", v, "non-zero values");
  const int i = parameter_index(v.substr(0, colon), error);
  if (i < 0) return false;
  vary_on = 1;
  vary_par = int16_t(i);
  vary_count = int16_t(values.size());
  for (size_t j = 0; j < values.size(); ++j) vary_values[j] = values[j];
  return true;
}

// Stores the parameter's index, which batch_setup later compares with vary_par.
bool set_arg(const std::string& v, int, std::string& error) {
  const int i = parameter_index(v, error);
  if (i < 0) return false;
  cur_problem->varparnum = int16_t(i);
  return true;
}

bool set_rhs(const std::string& v, int, std::string& error) {
  long shape;
  if (!parse_int(v, 0, 9, shape)) return fail(error, "rhs", v, "a shape number 0..9");
  cur_problem->rhsvar = int16_t(shape);
  return true;
}

// Parses straight into the field, so a refused number may already have changed it; the setup then
// fails and batch_main does not start the run.
bool set_number(const std::string& v, const char* option, double& field, std::string& error) {
  std::string fault;
  if (!parse_double(v, field, fault)) return fail_number(error, option, v, fault, "a number");
  return true;
}
bool set_omega(const std::string& v, int, std::string& e) {
  return set_number(v, "omega", cur_problem->Fomega, e);
}
bool set_phase(const std::string& v, int, std::string& e) {
  return set_number(v, "phase", cur_problem->Fphase, e);
}
bool set_mult(const std::string& v, int, std::string& e) {
  return set_number(v, "mult", cur_problem->Fmult, e);
}

bool set_ticks(const std::string& v, int, std::string& error) {
  std::vector<double> t;
  std::string fault;
  const char* expected = "T1,T2,T3 with T1 <= T2 <= T3";
  if (!parse_list(v, t, fault)) return fail_number(error, "ticks", v, fault, expected);
  // Equal neighbours are allowed; a decreasing pair is refused.
  if (t.size() != 3 || t[0] > t[1] || t[1] > t[2]) return fail(error, "ticks", v, expected);
  cur_problem->Tick1 = t[0];
  cur_problem->Tick2 = t[1];
  cur_problem->Tick3 = t[2];
  return true;
}

// The count depends on the order of the selected variant: n = 2 needs four numbers, X1,X2,V1,V2,
// stored in y_init in that order.
bool set_init(const std::string& v, int, std::string& error) {
  const int n = cur_problem->nstsv;
  std::vector<double> values;
  std::string fault;
  const std::string expected = std::to_string(2 * n) + " numbers X1..Xn,V1..Vn";
  if (!parse_list(v, values, fault)) return fail_number(error, "init", v, fault, expected.c_str());
  if (int(values.size()) != 2 * n) return fail(error, "init", v, expected.c_str());
  for (int i = 0; i < 2 * n; ++i) y_init[i] = values[i];
  return true;
}

// Checking the ending here refuses a bad name before the run is made rather than after it.
bool set_picture(const std::string& v, int, std::string& error) {
  if (!picture_export_name_ok(v))
    return fail(error, "picture", v, "a file name ending in .png or .svg");
  return true;  // drawn after the run
}

// Checks without storing anything: write_table looks for the recorded option itself. Besides the
// bare switch, --exact=on passes too.
bool set_exact(const std::string& v, int k, std::string& error) {
  if (v != "on") {  // the switch alone stores "on"
    error = "--exact takes no value (got '" + v + "')";
    return false;
  }
  if (k == INV_DYNAMICS) return true;  // written beside the integrator's columns
  error = "--exact is an option of --batch=dynamics";
  return false;
}

bool set_track_modes(const std::string& v, int k, std::string& error) {
  if (v != "on") {
    error = "--track-modes takes no value (got '" + v + "')";
    return false;
  }
  // The modes table runs under INV_EIGENS as well, so this one test admits both.
  if (k != INV_EIGENS) {
    error = "--track-modes is an option of --batch=eigens and --batch=modes";
    return false;
  }
  // batch_main clears this flag before the setup and restores the earlier value after the run.
  eigen_track_modes = 1;
  return true;
}

// --at=T and --frames=DIR draw the Motion view of a Dynamics run.
bool set_at(const std::string& v, int k, std::string& error) {
  if (k != INV_DYNAMICS) {
    error = "--at is an option of --batch=dynamics (the Motion view's time)";
    return false;
  }
  return set_number(v, "at", batch_motion_at, error);
}

bool set_frames(const std::string& v, int k, std::string& error) {
  if (k != INV_DYNAMICS) {
    error = "--frames is an option of --batch=dynamics";
    return false;
  }
  if (v.empty()) return fail(error, "frames", v, "a directory");
  return true;
}

bool set_out(const std::string& v, int, std::string& error) {
  // An empty name has to be refused because write_out takes it to mean standard output.
  if (v.empty()) return fail(error, "out", v, "a file name");
  return true;  // batch_main opens it
}

bool set_jobs(const std::string& v, int, std::string& error) {
  long jobs;
  // jobs_of later converts this text with std::stoi and no check of its own, so the limits must be
  // enforced here.
  if (!parse_int(v, 1, 256, jobs)) return fail(error, "jobs", v, "a number of threads 1..256");
  return true;  // read by the writer
}

bool set_format(const std::string& v, int, std::string& error) {
  // write_table treats whatever is not "npy" as CSV, so a misspelt format would pass unnoticed
  // without this test.
  if (v != "csv" && v != "npy") return fail(error, "format", v, "csv|npy");
  return true;  // read by the writer
}

// One batch option and the function that applies it. A null set marks an option handled outside
// the setter loop, as batch_setup does with the variant.
struct OptionDef {
  const char* name;
  Setter set;
};
// This table also decides which names batch_option accepts and batch_option_names lists, so a new
// option needs an entry here. --batch is not in it, as batch_option handles that name directly.
constexpr OptionDef option_defs[] = {
    {"variant", nullptr},       {"set", set_parameter}, {"range", set_range},
    {"friction", set_friction}, {"vary", set_vary},     {"arg", set_arg},
    {"rhs", set_rhs},           {"omega", set_omega},   {"phase", set_phase},
    {"mult", set_mult},         {"ticks", set_ticks},   {"init", set_init},
    {"out", set_out},           {"picture", set_picture}, {"exact", set_exact},
    {"track-modes", set_track_modes}, {"jobs", set_jobs},     {"format", set_format},
    {"at", set_at},             {"frames", set_frames},
};

const OptionDef* find_option(const std::string& name) {
  for (const auto& d : option_defs)
    if (name == d.name) return &d;
  return nullptr;
}

// A variant file, read, tested and selected as "Read From..." and "Select" do.
bool select_file(const std::string& path, std::string& error) {
  // The dictionary is set up once, when its constants table does not exist yet.
  if (!dict_table[DICT_CONSTANTS]) dict_init();
  problem_pass_reset();
  problem_defaults();
  const VarReadReport r = var_read_file(path.c_str());
  if (!r.opened) {
    error = "--variant=" + path + ": cannot open the file";
    return false;
  }
  if (r.errors) {
    error = "--variant=" + path + ": " + std::to_string(r.errors) + " error(s):";
    for (const std::string& note : r.notes) error += " " + cp866::to_utf8(note);
    return false;
  }
  // A file can be read without errors and still not reach the tested state, so this is checked
  // before selecting.
  if (user_variant.uv_state != UV_TESTED) {
    error = "--variant=" + path + ": the variant does not compile";
    return false;
  }
  const bool selected = uv_select_core(true);  // its boxes go to standard error
  if (!selected) error = "--variant=" + path + ": the matrix test rejects the variant (a zero row in A or C, or a singular A)";
  return selected;
}

// Takes a built-in module by table and number, or a variant file by its ending. The table name is
// looked at first, so a path with a colon in it still counts as a file unless the part before the
// colon is mech or elec. "mech" without a colon is refused.
bool select_variant(const std::string& v, std::string& error) {
  const auto colon = v.find(':');
  const std::string table = v.substr(0, colon);
  const int t = table == "mech" ? 0 : table == "elec" ? 1 : -1;
  if (colon == std::string::npos || t < 0) {
    if (v.size() > 4 && (v.ends_with(".VAR") || v.ends_with(".var"))) return select_file(v, error);
    return fail(error, "variant", v, "mech:N, elec:N or FILE.VAR");
  }
  // The modules of a table end at the first null entry or at MAX_VARIANTS. Numbers count from 0,
  // so five modules allow mech:0 to mech:4.
  int count = 0;
  while (count < MAX_VARIANTS && variant_modules[t][count]) ++count;
  long index;
  if (!parse_int(v.substr(colon + 1), 0, count - 1, index))
    return fail(error, "variant", v, (table + ":0.." + std::to_string(count - 1)).c_str());
  problem_pass_reset();
  variant_table = int16_t(t);
  variant_no = int16_t(index);
  problem_defaults();
  // The module's function must be in place before the two requests made through it. The option
  // setters run after this, so their values replace what the variant starts with.
  cur_problem->rhs = variant_modules[t][index];
  cur_problem->rhs(GET_PARAMETERS);
  cur_problem->rhs(GET_INIT_CONDITIONS);
  return true;
}
}  // namespace

std::vector<std::string> batch_option_names() {
  std::vector<std::string> names;
  for (const auto& d : option_defs) names.emplace_back(d.name);
  return names;
}

namespace {
struct InvestigationName {
  const char* name;
  int k;
};
// Two names may share one k, so code that must tell modes from eigens, or resonances from
// harmonics, has to compare the investigation's name and not k.
constexpr InvestigationName investigation_names[] = {
    {"eigens", INV_EIGENS},
    {"harmonics", INV_HARMONICS},
    {"dynamics", INV_DYNAMICS},
    {"resonances", INV_HARMONICS},  // the run, then its peaks
    {"modes", INV_EIGENS},          // the run, then its shapes
};
}  // namespace

std::vector<std::string> batch_investigation_names() {
  std::vector<std::string> names;
  for (const auto& n : investigation_names) names.emplace_back(n.name);
  return names;
}

// Gives 0 for an unknown name, which batch_main reports as a bad value; the INV_ constants in the
// table must therefore differ from 0.
int batch_investigation(const std::string& name) {
  for (const auto& n : investigation_names)
    if (name == n.name) return n.k;
  return 0;
}

// False means the argument is not a batch option and nothing was recorded. Values are not checked
// here, since most checks need the investigation or the variant, which may come later on the
// command line.
bool batch_option(const std::string& arg, BatchOptions& batch) {
  if (arg.rfind("--", 0) != 0) return false;
  for (const char* name : {"exact", "track-modes"})  // switches without a value
    if (arg == std::string("--") + name) {
      batch.options.emplace_back(name, "on");
      return true;
    }
  // Split at the first '=', so that --set=k=5 gives the name "set" and the value "k=5", which
  // set_parameter splits again.
  const auto eq = arg.find('=');
  if (eq == std::string::npos) return false;
  const std::string name = arg.substr(2, eq - 2), value = arg.substr(eq + 1);
  if (name == "batch") {
    batch.on = true;
    batch.investigation = value;
    return true;
  }
  if (!find_option(name)) return false;
  batch.options.emplace_back(name, value);
  return true;
}

// Stays 0 without --range; batch_blocks_begin then makes one ordinary run with the points the
// problem already has.
long batch_points = 0;
double batch_motion_at = 0;

bool batch_setup(const BatchOptions& batch, int k, std::string& error) {
  batch_points = 0;
  std::string variant = "mech:1";
  // The last --variant given wins, wherever it stands among the options.
  for (const auto& [name, value] : batch.options)
    if (name == "variant") variant = value;
  if (!select_variant(variant, error)) return false;
  for (const auto& [name, value] : batch.options) {
    const OptionDef* d = find_option(name);
    // A repeated option is applied again each time: several --set add up, while a second --range
    // replaces the first.
    if (d && d->set && !d->set(value, k, error)) return false;
  }
  if (variant_table == 2) uv_params_to_dict();  // the user module reads its values there
  // Checked after the loop because --arg and --vary may come in either order, and without --arg
  // the argument is the one the variant selection left.
  if (k == INV_EIGENS && vary_on && cur_problem->varparnum == vary_par) {
    error = "--vary: the Eigens argument and the varied parameter are the same (choose another "
            "with --arg)";
    return false;
  }
  return true;
}
