/*
 * Registers words that read the link's component and bead counts: two give the count as a number,
 * four test it against n. The lambdas read the globals at each call, so a word sees the store as
 * it stands then.
 */
#include "model/condition_words.h"

#include "core/conditions.h"
#include "model/bead_store.h"

using namespace model;

// The ranks place these words among those of the other owners; core/conditions.cpp
// lists the whole order.
void add_model_condition_words() {
    add_keyword_value(
        "ncomps", KeywordMatch::abbreviation_ignoring_case, 4,
        [](const char*) { return (double)component_count; }, 90);
    add_keyword_value(
        "nbeads", KeywordMatch::abbreviation_ignoring_case, 4, [](const char*) { return (double)bead_count; },
        100);

    add_until_condition(
        "ncomps", [](int n, double) { return component_count == n; }, 120);
    // Strict: with n = 50 it holds at 49 beads, not at 50.
    add_until_condition(
        "nbeadslt", [](int n, double) { return bead_count < n; }, 130);
    add_until_condition(
        "Ncomps", [](int n, double) { return component_count == n; }, 160);
    add_until_condition(
        "Nbeads", [](int n, double) { return bead_count == n; }, 170);
}
