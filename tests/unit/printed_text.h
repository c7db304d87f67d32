// Collects what the print routine shows while it lives, through the recording file
// (console output is silenced meanwhile).
#pragma once
#include <cstdio>
#include <string>

#include "core/output.h"
#include "core/parameters.h"
#include "file_text.h"

struct PrintedText {
    FILE* file = std::tmpfile();
    int saved_silent = prm::silent;
    PrintedText() {
        core::recording_file = file;
        prm::silent = 1;
    }
    ~PrintedText() {
        core::recording_file = nullptr;
        prm::silent = saved_silent;
        std::fclose(file);
    }
    PrintedText(const PrintedText&) = delete;
    PrintedText& operator=(const PrintedText&) = delete;
    std::string text() { return file_text(file); }
};
