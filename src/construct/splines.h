// Named B-spline curves beside the link: read from the free-form curve statements of
// Wavefront OBJ files, drawn every frame, measured, and sampled into components.
#pragma once

#include <cstdio>
#include <list>
#include <string>
#include <vector>

#include "model/vector.h"

struct Spline {
    std::string name;
    double t_min = 0, t_max = 0;
    int degree = 0;
    std::vector<Point> control;  // P0 .. PK
    std::vector<double> knots;   // x0 .. xq
    Point centroid{};
    bool closed = false;
    int K() const { return static_cast<int>(control.size()) - 1; }
    int q() const { return static_cast<int>(knots.size()) - 1; }
};

namespace construct {

extern std::list<Spline> splines;
extern int spline_name_counter;
extern int spline_max_size;
extern bool spline_centring;
extern Point spline_polygon_colour;
extern Point spline_curve_colour;
// The OBJ reader's buffers: vertices from slot 1, curve indices (tMin and tMax first),
// knots.
extern std::vector<Point> spline_vertices;
extern std::vector<int> spline_indices;
extern std::vector<double> spline_knots;
extern double spline_reader_t_min, spline_reader_t_max;
extern int spline_index_count;

}  // namespace construct

// The basis function N(i, k) at t over the knots (a zero denominator's term counts 0).
double cox_de_boor(int i, int k, const std::vector<double>& x, double t);
// The point at t: only the degree + 1 basis functions that are non-zero at t are
// evaluated (de Boor's triangle), the same values as the full sum to rounding.
Point spline_point(const Spline& s, double t);
// The same by the full sum over every control point with cox_de_boor.
Point spline_point_by_full_sum(const Spline& s, double t);
double spline_length(const Spline& s);
// Checks and appends a spline (name empty: "spline %d"); false after the report.
bool spline_create(const std::string& name, int degree, const std::vector<Point>& control,
                   const std::vector<double>& knots, double t_min, double t_max);
// The `_p' and `_c' workers: append knots / tMin, tMax and indices; false after a
// report that the buffer is full.
bool append_spline_knot(double value);
bool append_spline_curve_value(double value);
// Reads an OBJ file's curves; the text is parsed here, never handed to the interpreter.
bool read_spline_obj(const char* file, const char* base_name);
// Reads OBJ text from a stream (the file reader and the fuzz harness).
bool read_spline_obj_stream(std::FILE* f, const std::string& file_name, const std::string& base_name);

void register_spline_commands();
