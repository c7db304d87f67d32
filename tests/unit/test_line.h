// A command line held in its own word arrays, for calling workers that read a whole
// line through CommandArgs: the words are valued as the line reader values them.
#pragma once

#include <cstdio>
#include <initializer_list>

#include "core/commands.h"
#include "core/interpreter.h"

struct TestLine {
    CommandWord words[kCommandWordCount] = {};
    int ints[kMaxArguments] = {};
    double doubles[kMaxArguments] = {};
    signed char kinds[kMaxArguments] = {};
    int count = -1;

    // The command word first, then its arguments.
    TestLine(std::initializer_list<const char*> line) {
        for (const char* word : line) {
            ++count;
            std::snprintf(words[count], kWordSlotSize, "%s", word);
            if (count >= 1) kinds[count - 1] = parse_word_value(word, &ints[count - 1], &doubles[count - 1]);
        }
    }
    CommandArgs args() { return CommandArgs(words, ints, doubles, kinds, count); }
};
