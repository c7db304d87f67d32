// The 3-D graph scripts of the knot-distance tool: a graph of table knots (the distance-one
// neighbourhood of a knot, the distance-one edges among the first knots of the table, or
// every shortest path between two knots) written as a command script that builds one open
// component per edge, labels the knots, and makes each component offer the solver for the
// pair it joins. The same writer serves the workbench in process and our Ravelspan
// constructor program.
#pragma once

#include <cstdio>
#include <string>

#include "tangles/distance_engine.h"
#include "tangles/rational_knots.h"

// Request flags of the knot-distance requests.
constexpr int kPathRequestChildren = 0x1;
constexpr int kPathRequestDebug = 0x2;
constexpr int kPathRequestCompressed = 0x4;
constexpr int kPathRequest3d = 0x8;
constexpr int kPathRequestNeighbours = 0x10;
constexpr int kPathRequestShortest = 0x20;
constexpr int kPathRequestSlots = 0x40;
constexpr int kPathRequestFlat = 0x80;  // the 2D choice of the distance-graph option
constexpr int kPathRequestCatalogue = 0x100;

// The largest graph that is relaxed physically.
constexpr int kMostRelaxedGraphKnots = 126;

struct GraphRequest {
    int first = 0, second = 0;  // K and D, n and beads, P1 and Q1 (or slots I and J)
    int flags = 0;
    int third = 0, fourth = 0;  // P2 and Q2
    std::string scratch_folder;
    int number = 0;  // the two-digit request number of the file names
};

// Opens one of the two side scripts for writing (null when it cannot).
using GraphScriptOpener = FILE* (*)(const std::string& path);

// Writes the main script to out and the images and annotation scripts into the scratch
// folder; 1 when written, 0 after an error (the engine's error text is set, or for a bad
// bead count the usage lines were written).
int write_graph_script(const DistanceMatrix& matrix, const RationalKnotTable& table,
                       const GraphRequest& request, FILE* out, GraphScriptOpener open_script,
                       const char* version_date);
