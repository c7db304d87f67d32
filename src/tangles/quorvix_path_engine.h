// The in-process side of the knot-distance requests: loads the distance matrix and, for
// a 3-D request, writes the graph scripts (the main one to standard output, the two side
// scripts into the preferences folder).
#pragma once

#include <string>
#include <vector>

// The request's integers (first, second, flags, third, fourth, number; missing ones are 0)
// and the path of the LZWE distance file. 1 on success, 0 with the engine's error text set.
int run_path_engine(const std::vector<int>& numbers, const std::string& lzwe_path);
// The graph scripts' version text: the build date.
const char* ravelspan_version_date();
