// A batch range of many blocks spread over threads: Eigens and Harmonics
// sweeps after their first block (run by the ordinary code) are split into
// rounds of consecutive blocks, each thread taking a contiguous stretch of
// the round with its own work memory and its own output buffer; the buffers
// are written in block order, so the output is the bytes one thread writes.
//
// What the threads share is read-only while they run: the matrices of every
// point (fetched before, on the calling thread, through the problem's module
// and its parameters, which are globals) and the layout. The warnings and
// errors of a point are recorded and told in order by the calling thread.
// Dynamics in time is one chain and does not come here; in varying mode each
// set is a chain, and the sets are spread: a set's chain stays on one thread.
#pragma once
#include <cstdio>

#include "investigations/batch_rows.h"

// The threads a sweep may use: --jobs, else the machine's cores, at most 8.
int batch_default_jobs();

// True when investigation k over the current range, written as layout, goes
// through the sweep.
bool batch_sweep_applies(int k, const RowLayout& layout, int jobs);

// Runs blocks 1.. of investigation k on `jobs` threads and writes their rows
// to out; rows counts the rows written. -> 0, or 2 (said on standard error)
// when a block did not complete, as the block-by-block run ends there.
int batch_sweep_rest(std::FILE* out, const RowLayout& layout, int k, int jobs, long& rows);

// The threads the last sweep of this process ran on (0: the run went block
// by block on the calling thread); set by batch_sweep_rest, read by tests.
extern int batch_sweep_threads;
