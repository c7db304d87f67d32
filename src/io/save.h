// Saving knots: the save command's settings and the one way a complete file is written.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

// The printf-style conversion of one coordinate in the plain-style text formats (at
// most 11 characters; default "%.15g").
extern std::string coordinate_format;

// Writes a whole file through the write path: the writer fills the stream it is given,
// and only a complete image reaches the target, so that a writer that fails leaves no
// file (and an older file of the name as it was). With append set the image is added to
// the end of an existing file. 1 when the file was written; 0 after a report.
int write_file_whole(const char* name, bool append, const std::function<int(FILE*)>& writer);
