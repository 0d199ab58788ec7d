// The batch mode: one investigation run without a screen, its result
// buffers written as CSV.
//
//   vibe --batch=eigens|harmonics|dynamics|resonances [--variant=mech:N|elec:N]
//        [--set=NAME=VALUE]... [--range=START:END:POINTS] [--friction=on|off]
//        [--vary=NAME:V1,V2,...] [--arg=NAME] [--rhs=K] [--omega=W] [--phase=P]
//        [--mult=M] [--ticks=T1,T2,T3] [--init=X1,...,V1,...] [--out=FILE]
//        [--picture=FILE.png|FILE.svg] [--exact] [--jobs=N] [--format=csv|npy]
//
// Output: "set,point,arg,r1_1,r2_1,...,r1_n,r2_n", then one row per curve set
// and point (both counted from 0). A range of more than 100 points (up to
// 10^7) runs in blocks of 100 whose rows are written as each completes: the
// rows come block by block, each block's sets in turn; --jobs spreads the
// blocks of an Eigens or Harmonics sweep over threads (batch_sweep.h),
// --format=npy writes NumPy records instead of CSV (batch_rows.h).
// Dynamics with --exact adds the exact solution at the same times:
// x1_exact..xn_exact,v1_exact..vn_exact. "resonances" runs the Harmonics and
// writes the resonance report instead (resonance_report.h).
#pragma once
#include <string>
#include <utility>
#include <vector>

struct BatchOptions {
  bool on = false;            // --batch was given
  std::string investigation;  // its value
  // The other batch options in command-line order: name without "--", value.
  std::vector<std::pair<std::string, std::string>> options;
};

// True when arg is --batch=... or one of the batch options; it is recorded.
bool batch_option(const std::string& arg, BatchOptions& batch);

// The names batch_option accepts (without "--"), and the --batch= values.
std::vector<std::string> batch_option_names();
std::vector<std::string> batch_investigation_names();

// Runs the batch on an open (headless) platform; -> exit status: 0, or 2 with
// a message on standard error.
int batch_main(const BatchOptions& batch);

// Draws the finished run's result picture and writes it to path (.png or
// .svg); -> 0, or 2 with a message on standard error.
int batch_picture(int k, const std::string& path);
