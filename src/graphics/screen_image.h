// Screen image files: the graphics screen saved row by row as the raster
// layer's image blocks, and shown again with exclusive-or.
#pragma once

struct menu_rec;

// direction 1 saves, 0 restores. 0, -1 for a bad direction, -2 without
// memory for the row buffer. Callers are in graphics mode.
int screen_image(int direction, const char* file_name);
// Writes the saving message into panel 6 and saves the screen.
int screen_image_save(const char* file_name);
// The "Restore Pictures" item of the Graphics menu; -> 0.
int screen_image_restore_item(menu_rec* menu);
