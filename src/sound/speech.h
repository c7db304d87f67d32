// Speech: the program's messages spoken aloud.
#pragma once

// Speaks a text directly (never as a command line); background returns at once.
void speak_text(const char* text, bool background);
