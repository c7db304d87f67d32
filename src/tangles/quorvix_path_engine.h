// The in-process graph scripts of the knot-distance requests: the writer that the
// distance engine calls for a 3-D request (the main script to standard output, the two
// side scripts into the preferences folder).
#pragma once

#include <vector>

struct DistanceMatrix;
struct RationalKnotTable;

// The distance engine's graph-script writer: integers (first, second, flags, third,
// fourth, number) as distance_engine_run passes them. 1 when written, 0 after an error.
int write_path_graph_scripts(const DistanceMatrix& matrix, const RationalKnotTable& table,
                             const std::vector<int>& integers);
// The graph scripts' version text: the build date.
const char* ravelspan_version_date();
