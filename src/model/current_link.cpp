/*
 * Defines the globals that describe the link beside its beads. Numerator and denominator are
 * written together, so 0/0 can stand for no fraction.
 */
#include "model/current_link.h"

#include "core/output.h"

using namespace model;

namespace model {
char* knot_name = nullptr;
int knot_name_label = 0;

int knot_fraction_numerator = 0;
int knot_fraction_denominator = 0;
}  // namespace model

void forget_knot_fraction() { knot_fraction_numerator = knot_fraction_denominator = 0; }

void set_knot_fraction(int numerator, int denominator) {
    knot_fraction_numerator = numerator;
    knot_fraction_denominator = denominator;
}

void set_knot_name_label(bool on) { knot_name_label = on ? 1 : 0; }

// Null leaves the name unset, which scene_to_knot tests before copying it.
void reset_knot_name() { replace_heap_string(&knot_name, nullptr); }
