/*
 * Turns the polylines of one lsystem_core::walk_turtle run into the filaments of a Knot.
 */
#include "construct/turtle.h"

#include <cmath>
#include <cstdio>

#include "model/filament.h"

void init_turtle_state(Turtle& turtle) { turtle = Turtle{}; }

void interpret_turtle_string(Knot& result, Turtle& t, const std::string& text, double alpha, double delta) {
    lsystem_core::walk_turtle(t, text, alpha, delta);
    // Filled apart from result and moved in at the end, so a failed walk replaces the old drawing
    // too.
    Knot drawn;
    if (t.success) {
        for (const std::vector<Point>& line : t.lines) {
            Filament f;
            init_filament(f);
            for (const Point& p : line) filament_add_point(f, p);
            close_filament_if_ends_coincide(f);
            drawn.filaments.push_back(std::move(f));
        }
    } else {
        drawn.name = t.error;
    }
    result = std::move(drawn);
}
