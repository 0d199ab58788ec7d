// A picture's display list as an SVG document: fills as rectangles, lines and
// curves as polylines (one per curve), texts as SVG text in the picture's
// places and colours, each primitive clipped as it was drawn. Images put from
// saved pixels (blinking marks, moving balls) have no vector form and are
// left out.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/display_list.h"

// rgb: the 16 palette entries as 0xRRGGBB.
std::string picture_svg(const std::vector<GrOp>& ops, const uint32_t* rgb);
