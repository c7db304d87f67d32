// The numbers the workbench and our knot-distance constructor program Ravelspan share:
// the guard every request carries first, and the build date the graph scripts name.
#pragma once

// The first number of every request line; the program answers nothing else.
constexpr int kRavelspanGuard = 1504282;
