// The turtle: reads a string symbol by symbol and draws it as filaments of a Knot; a
// planar mode (heading angle, compass steps) and a three-dimensional mode with a full
// frame that the first three-dimensional rotation symbol switches on.
#pragma once

#include <string>
#include <vector>

#include "lsystem_core.h"
#include "model/knot.h"
#include "model/vector.h"

// The turtle and its state (the shared walk of lsystem_core.h, over the model's points).
using TurtleState = lsystem_core::TurtleState<Point>;
using Turtle = lsystem_core::Turtle<Point>;

// Empty stack and drawing, limits 1022 edges and 102 filaments, planar, at the origin.
void init_turtle_state(Turtle& turtle);
// Interprets the string and stores the drawing in result (no filaments and the error
// text as its name on failure).
void interpret_turtle_string(Knot& result, Turtle& turtle, const std::string& text, double alpha,
                             double delta);
