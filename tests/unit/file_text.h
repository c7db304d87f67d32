// Everything written so far to an open file (a tmpfile the code under test wrote to),
// read back from its start.
#pragma once

#include <cstdio>
#include <string>

inline std::string file_text(FILE* f) {
    std::fflush(f);
    std::rewind(f);
    std::string text;
    char buffer[512];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    return text;
}

// The text of a tmpfile the writer filled; the file is closed afterwards.
inline std::string text_written_by(void (*writer)(FILE*)) {
    FILE* f = std::tmpfile();
    writer(f);
    std::string text = file_text(f);
    std::fclose(f);
    return text;
}
