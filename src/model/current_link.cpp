#include "model/current_link.h"

#include "core/output.h"

char* knot_name = nullptr;
int knot_name_label = 0;

int knot_fraction_numerator = 0;
int knot_fraction_denominator = 0;

void forget_knot_fraction() { knot_fraction_numerator = knot_fraction_denominator = 0; }

void reset_knot_name() { replace_heap_string(&knot_name, nullptr); }
