// The scenery sphere: a transparent sphere around the link coloured by the number of
// crossings of the link seen along each direction.
#pragma once

#include "core/commands.h"
#include "model/vector.h"

struct ScenerySphere {
    int on = 0;
    int level = 4;
    int minimum_crossings = 0;
    double hue_start = 0, hue_increment = 20;
    double radius = 10;
    double time_limit = 8;
    int (*crossings)(const Point& direction) = nullptr;  // null: projection crossings
    int rebuild = 1;
    // Set by the latest line that changed a setting: the timeout script of the next
    // rebuild runs in the secure mode of that line.
    bool set_in_secure_mode = false;
    unsigned display_list = 0;
};
namespace scenery {
extern ScenerySphere scenery_sphere_settings;
}  // namespace scenery

// Colour of the triangle a, b, c (unit vectors) from the crossing number along its
// centre direction: hue and alpha as the map shows them.
void scenery_sphere_colour(const Point& a, const Point& b, const Point& c, double* hue, double* alpha);
// Draws the sphere, rebuilding its display list first when a setting changed.
void scenery_sphere();
// The `acn`/`map` words of `scenery`, from word 2 of the line on.
void scenery_sphere_command(const CommandArgs& line);
// Settings as `scenery init` leaves them; the display list is deleted.
void reset_scenery_sphere();
