// The condition words of the link's sizes for `if` and `until` (core/conditions.h).
#pragma once

// Adds them; the model's registration calls it at start-up.
void add_model_condition_words();
