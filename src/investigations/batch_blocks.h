// A batch range of more than 100 points: the interactive run code over
// consecutive blocks of at most 100 points, each written out as it
// completes, so that memory stays that of one block.
//
// Eigens and Harmonics blocks are disjoint. A Dynamics block starts from the
// last state of the one before, at that state's time: it shares that point,
// which is written once.
#pragma once
#include <string>

// Before the first run of investigation k over `total` points: checks that
// such a range can run (false with a message) and sets up block 0. Up to 100
// points make one ordinary run.
bool batch_blocks_begin(int k, long total, std::string& error);
// After a block was written: the next one set up (true), or none left.
bool batch_block_next();
// The rows of the block in the buffers: point p of the block is point
// first + p of the range; points below `skip` were written with the block
// before.
long batch_block_first();
int batch_block_skip();
// The points of the whole range.
long batch_total_points();
void batch_blocks_end();
