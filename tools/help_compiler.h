// The help index compiler: help sources (UTF-8 text, topics started by a
// line "@topic NAME") become help text files (CP866, CR LF line ends) and
// the binary index that locates every topic in them.
//
// Source lines: "@topic NAME" starts a topic; "@#..." is a comment; "@@..."
// is a text line starting with "@"; any other line starting with "@" is an
// error. Lines before the first topic may only be blank or comments; blank
// lines at the end of a topic are dropped.
#pragma once
#include <string>
#include <vector>

struct HelpTextFile {
  std::string output;                // the help text file to write
  std::vector<std::string> sources;  // its sources, in order
};

struct HelpCompileJob {
  std::string index;  // the index file to write
  std::vector<HelpTextFile> files;
};

// Writes the help text files and the index; false with "file:line: why"
// messages when a source is refused (nothing is written then).
bool help_compile(const HelpCompileJob& job, std::vector<std::string>& errors);
