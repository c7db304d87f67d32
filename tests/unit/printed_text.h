// Collects what the print routine shows while it lives, through the recording file
// (console output is silenced meanwhile).
#pragma once
#include <cstdio>
#include <string>

#include "core/output.h"
#include "core/parameters.h"

struct PrintedText {
    FILE* file = std::tmpfile();
    int saved_silent = prm::silent;
    PrintedText() {
        recording_file = file;
        prm::silent = 1;
    }
    ~PrintedText() {
        recording_file = nullptr;
        prm::silent = saved_silent;
        std::fclose(file);
    }
    PrintedText(const PrintedText&) = delete;
    PrintedText& operator=(const PrintedText&) = delete;
    std::string text() {
        std::fflush(file);
        std::rewind(file);
        std::string s;
        char buffer[512];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) s.append(buffer, n);
        return s;
    }
};
