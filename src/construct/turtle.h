// The turtle: reads a string symbol by symbol and draws it as filaments of a Knot; a
// planar mode (heading angle, compass steps) and a three-dimensional mode with a full
// frame that the first three-dimensional rotation symbol switches on.
#pragma once

#include <string>
#include <vector>

#include "model/knot.h"
#include "model/vector.h"

// What the state stack saves and restores.
struct TurtleState {
    double delta = 0;
    double heading_angle = 0;
    Point heading{1, 0, 0};
    Point position{0, 0, 0};
    double frame[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
};

struct Turtle {
    TurtleState state;
    std::vector<TurtleState> stack;
    int edge_limit = 1022;
    int filament_limit = 102;
    bool three_d = false;
    bool auto_centre = true;
    bool success = true;
    std::string error;
    // the drawing: polylines, each a filament
    std::vector<std::vector<Point>> lines;
    bool pen_up = true;
    int edges = 0;
};

// Empty stack and drawing, limits 1022 edges and 102 filaments, planar, at the origin.
void init_turtle_state(Turtle& turtle);
// Interprets the string and stores the drawing in result (no filaments and the error
// text as its name on failure).
void interpret_turtle_string(Knot& result, Turtle& turtle, const std::string& text, double alpha,
                             double delta);
