// The hooks of `reset`: functions of modules whose state the ordered reset sequence
// (app/reset.h) does not know; `reset` runs them first.
#pragma once
#include <string>
#include <vector>

// The ranks of the hooks, lower first. Each hook resets its own module only and none
// reads what another resets, so any order would do; these keep the order in which the
// hooks ran when they were kept by address, so the printed output of a reset stays as it
// was.
enum ResetHookRank {
    kResetHookBlocks = 10,
    kResetHookRotors = 20,
    kResetHookScenery = 30,
    kResetHookLua = 40,
    kResetHookMeta = 50,
    kResetHookCut = 60,
    kResetHookBeadList = 70,
    kResetHookViewportObjects = 80,
    kResetHookAngle = 90,
    kResetHookSay = 100,
    kResetHookMidi = 110,
    kResetHookOpenal = 115,
    kResetHookDla = 130,
};

// Adds a function that `reset` runs first, under its name and rank. The same function
// added again under its name is kept once; another function under a taken name is
// refused and reported. With verbose 3 or more a new hook's name is printed unless it is
// added quietly.
void add_reset_hook(void (*hook)(), const char* name, int rank, bool announce = true);
void run_reset_hooks();
// The names of the hooks in the order they run.
std::vector<std::string> reset_hook_names();
