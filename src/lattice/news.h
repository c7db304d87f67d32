// NEWS words: a closed lattice walk written one letter per unit step (N, E, W, S, U,
// D), the canonical form shared by every rotated, shifted and reversed copy of one
// conformation, building the link and the engine's knot from a word, and reading a
// word from a small text file.
#pragma once

#include <string>

#include "core/commands.h"

namespace lattice {

// Replaces the word by its canonical form: the least word (byte order, D < E < N < S <
// U < W) among every cyclic shift of the 24 cube rotations of the word and of its
// reversal, and with achiral also of their mirror images. Characters other than the six
// letters are removed first. False (the filtered word kept) when the rotation walk does
// not come back to the word, which a sound rotation table never does.
bool newsstand(std::string& word, bool achiral);
// The first index of the least cyclic shift of a word of the length, given written
// twice in a row (2 * length characters); linear time.
int least_rotation(const char* doubled, int length);
// The canonical word of the engine's knot; false with an empty word without a knot.
bool news_word_of_knot(std::string& out, bool achiral);
// Makes the link the closed polygon of the word and loads it into the engine. False,
// link unchanged, after "!not a NEWS string", "!knot doesn't close up", "!too short of a
// NEWS string" or the construction room's refusal.
bool bfacf_load_news(const std::string& word);
// `news FILE': an optional header line "NAME X Y Z", then the word, drawn by the turtle.
void load_NEWSUD_knot(const char* name);

}  // namespace lattice

void register_news_commands();
