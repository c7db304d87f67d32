/*
 * Ties condition words to measurements of the current link: its safety, thickness, crossings,
 * energy and extent. One function hands the condition tables small callbacks in three forms:
 * yes/no tests, words that yield a number, and `until` tests that compare a measure with the
 * argument given. The callbacks keep no results of their own, so each evaluation asks the model or
 * the physics functions afresh. The helpers above it serve the words that need more than one call.
 */
#include "physics/condition_words.h"

#include <cstring>

#include "core/conditions.h"
#include "core/output.h"
#include "model/bead_store.h"
#include "model/vector.h"
#include "physics/crossings.h"
#include "physics/energy.h"
#include "physics/geometry.h"
#include "physics/relaxation.h"
#include "physics/writhe.h"

using namespace physics;

// The ranks place these words among those of the other owners; core/conditions.cpp
// lists the whole order.

namespace {

// True when there are exactly two components whose bounding boxes agree within 1e-5.
bool components_share_bounding_box() {
    // Must come first: the calls below name components 0 and 1, which both exist only past this
    // test. Any other count answers false.
    if (model::component_count != 2) return false;
    Point high0, low0, high1, low1;
    compute_component_bounding_box(high0, low0, 0);
    compute_component_bounding_box(high1, low1, 1);
    return points_nearly_equal(high0, high1) && points_nearly_equal(low0, low1);
}

// xmax, xmin, ymax, ... : four characters, an axis letter and "m" first.
bool is_bounding_box_word(const char* word) {
    // The length test also guards the strchr, which would find the terminating zero of an empty
    // word, and makes word[3] readable in bounding_box_value.
    return std::strlen(word) == 4 && std::strchr("xyz", word[0]) && word[1] == 'm';
}

// The last character picks the corner and the first the coordinate: "ymax" gives high.y, "zmin"
// gives low.z. Relies on is_bounding_box_word having accepted the word.
double bounding_box_value(const char* word) {
    Point high, low;
    compute_link_bounding_box(high, low);
    const Point& corner = word[3] == 'x' ? high : low;
    return word[0] == 'x' ? corner.x : word[0] == 'y' ? corner.y : corner.z;
}

// The loop of a diameter condition does not start for a diameter of 0 or less.
bool diameter_is_positive(double value) {
    // A value of -2 is reported and refused, and so is 0; 0.5 passes without a message.
    if (!(value <= 0)) return true;
    report_formatted_real("diameter (%f) must be positive", value);
    return false;
}

}  // namespace

void add_physics_condition_words() {
    add_if_condition_word(
        "safe", 4, [] { return is_position_safe(); }, 80);
    add_if_condition_word(
        "2sap", 4, [] { return components_share_bounding_box(); }, 90);
    add_if_condition_word(
        "compsep", 4, [] { return components_separated(); }, 100);
    add_if_condition_word(
        "unsafe", 4, [] { return !is_position_safe(); }, 110);
    add_if_condition_word(
        "relaxing", 4, [] { return relaxation_running != 0; }, 180);

    using M = KeywordMatch;
    // From here the callbacks return a number instead of a truth value. They ignore the word
    // passed in, as each entry has a single measure.
    add_keyword_value(
        "thickness", M::abbreviation_ignoring_case, 4,
        [](const char*) { return compute_absolute_thickness(); }, 40);
    add_keyword_value(
        "mindist", M::abbreviation_ignoring_case, 4,
        [](const char*) { return find_closest_nonadjacent_segments(); }, 50);
    add_keyword_value(
        "athickness", M::abbreviation_ignoring_case, 4,
        [](const char*) { return compute_min_edge_distance(); }, 60);
    add_keyword_value(
        "ltdiameter", M::abbreviation_ignoring_case, 4,
        [](const char*) { return compute_radius_of_gyration(); }, 70);
    add_keyword_value(
        "gtdiameter", M::abbreviation_ignoring_case, 4,
        [](const char*) { return compute_radius_of_gyration(); }, 80);
    // The count is an integer, cast because keyword values are doubles.
    add_keyword_value(
        "xings", M::abbreviation_ignoring_case, 4,
        [](const char*) { return (double)count_current_crossings(); }, 110);
    add_keyword_value(
        "nxings", M::abbreviation_ignoring_case, 4,
        [](const char*) { return (double)count_current_crossings(); }, 120);
    // One entry covers all the axis words, so here the callback does need the word itself.
    add_keyword_pattern("xmax", is_bounding_box_word, bounding_box_value, 130);

    add_until_condition(
        "safe", [](int, double) { return is_position_safe(); }, 10);
    add_until_condition(
        "unsafe", [](int, double) { return !is_position_safe(); }, 20);
    // An exact comparison with zero, without tolerance: a distance of 1e-12 does not end the loop.
    add_until_condition(
        "degenerate", [](int, double) { return find_closest_nonadjacent_segments() == 0; }, 30);
    add_until_condition(
        "knotted", [](int, double) { return determinant_is_not_one(); }, 40);
    add_until_condition(
        "insphere", [](int, double v) { return max_bead_distance_from_origin() < v; }, 50);
    add_until_condition(
        "thickerthan", [](int, double v) { return compute_absolute_thickness() >= v; }, 60);
    add_until_condition(
        "athickerthan", [](int, double v) { return compute_min_edge_distance() >= v; }, 70);
    add_until_condition(
        "energy", [](int, double v) { return current_energy_function() <= v; }, 80);
    add_until_condition(
        "acn", [](int, double v) { return compute_writhe_midpoint() <= v; }, 90);
    // The same test as "acn"; "lxing" below turns it round, and a value equal to v satisfies all
    // three.
    add_until_condition(
        "xing", [](int, double v) { return compute_writhe_midpoint() <= v; }, 100);
    add_until_condition(
        "lxing", [](int, double v) { return compute_writhe_midpoint() >= v; }, 110);
    // Strict, like "gtdiameter": a measure equal to v satisfies neither. The last argument checks
    // v.
    add_until_condition(
        "ltdiameter", [](int, double v) { return compute_radius_of_gyration() < v; }, 140,
        diameter_is_positive);
    add_until_condition(
        "gtdiameter", [](int, double v) { return compute_radius_of_gyration() > v; }, 150,
        diameter_is_positive);
    // The crossing counts compare with the integer argument n, not the real v: with n = 3, a count
    // of 2 satisfies only "NxingsLE".
    add_until_condition(
        "Nxings", [](int n, double) { return count_current_crossings() == n; }, 180);
    add_until_condition(
        "NxingsLE", [](int n, double) { return count_current_crossings() <= n; }, 190);
}
