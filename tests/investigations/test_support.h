// Shared helpers of the investigation tests: the headless platform, a batch
// run into a CSV file, and a one-degree oscillator installed as the problem.
#pragma once
#include <string>
#include <vector>

struct BatchResult {
  int status = -1;
  std::string header;
  std::vector<std::vector<double>> rows;  // set, point, arg, r1_1, r2_1, ...
  std::string errors;                     // standard error
  std::string bytes;                      // the whole file as written
};

// Runs `vibe --batch=INV OPTIONS...` in-process with its output in a file.
BatchResult run_batch(const std::string& investigation, const std::vector<std::string>& options);

// The oscillator m x'' + b x' + k x = fampl Fmult h(t), parameters "M", "B",
// "K" (the Eigens argument), made the current problem with friction on.
struct Oscillator {
  double m, b, k;
};
void install_oscillator(const Oscillator& o);
extern double osc_values[4];
