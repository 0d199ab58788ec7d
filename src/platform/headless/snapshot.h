// Snapshots of what the user sees: PREFIX-NAME.txt (the text screen as
// UTF-8, 25 lines of 80 characters) and PREFIX-NAME.png.
#pragma once
#include <string>

std::string snapshot_text();  // the text screen as 25 UTF-8 lines
void snapshot_write_text(const std::string& prefix, const std::string& name);
void snapshot_write(const std::string& prefix, const std::string& name);

// Called after each snapshot a key script asks for (the web backend copies
// its canvas for the tests then); may be null.
extern void (*snapshot_taken)(const std::string& name);
