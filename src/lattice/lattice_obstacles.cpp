/*
 * Turns user commands into taken (1) or free (0) sites in the occupancy array of the global knot
 * clkp. The knot's own vertices are marked in that same array, so an operation that clears a
 * region can wipe them too. Two mechanisms deal with this: knot_marked_again writes them back at
 * once, while lattice_refill_pending leaves a note that they still have to be restored. Regions
 * are parsed by get_bfacf_min_max and written by the box, sphere and dilate routines of
 * lattice_sites, and a few commands are instead composed as text and sent back through the
 * interpreter. The last two functions change no sites: one tests the knot for free corners, the
 * other writes its edges to a file.
 */
#include "lattice/lattice_obstacles.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "construct/centring.h"
#include "core/aliases.h"
#include "core/files.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "export/voxels.h"
#include "lattice/bfacf_command.h"
#include "lattice/bfacf_front.h"
#include "lattice/lattice_sites.h"
#include "model/bead_store.h"
#include "physics/geometry.h"
#include "render/image_readers.h"
#include "scenery/scenery.h"

using namespace lattice;

namespace {

// Reported by the tube, object and picture commands, which work from lattice_size_x alone and so
// need all three sizes equal.
const char* const kNotCubic = "!not implemented for variable size lattices yet";

bool lattice_is_cubic() { return lattice_size_x == lattice_size_y && lattice_size_y == lattice_size_z; }

// Shared ending for commands that leave the knot's marks alone or defer them: it asks for a redraw
// and switches automatic centring off, since obstacles sit at fixed places relative to the origin.
void obstacles_changed() {
    prm::dirty = 1;
    bfacf_auto_centre = 0;
}

// The knot's sites marked again at once: the operation did not clear them for good.
void knot_marked_again() {
    // The marks are complete after this call, so the pending flag can be dropped. Recentring is
    // forbidden as well, because a pivot run would otherwise shift the knot relative to the
    // obstacles just built.
    mark_knot_sites(*clkp);
    prm::dirty = 1;
    clkp->recentre_allowed = 0;
    lattice_refill_pending = 0;
}

constexpr OptionRow<int> kSphereWord[] = {{"sphere", 1}};
constexpr OptionRow<int> kCurbWord[] = {{"curb", 1}};
constexpr OptionRow<int> kActionWord[] = {{"action", 1}};
constexpr OptionRow<int> kInitWord[] = {{"init", 1}};
constexpr OptionRow<int> kFillWord[] = {{"fill", 1}};

}  // namespace

// The count includes the sub-word itself, so "fill 5" has count 2, one number, and gives
// (-5,-5,-5) to (5,5,5). Three numbers give a symmetric region with its own half-width on each
// axis. Six numbers are taken as they stand: the corners are not sorted, and fill_lattice_box
// draws nothing for a reversed pair.
bool lattice::get_bfacf_min_max(const CommandArgs& args, IntPoint& low, IntPoint& high, bool allow_none) {
    const char* word = args.word(1);
    const int numbers = args.count() - 1;
    if (numbers == 1) {
        high = {args.integer(2), args.integer(2), args.integer(2)};
        low = {-high.x, -high.y, -high.z};
    } else if (numbers == 3) {
        high = {args.integer(2), args.integer(3), args.integer(4)};
        low = {-high.x, -high.y, -high.z};
    } else if (numbers == 6) {
        low = {args.integer(2), args.integer(3), args.integer(4)};
        high = {args.integer(5), args.integer(6), args.integer(7)};
    } else if (!(numbers == 0 && allow_none)) {
        print_printf(
            "Usage: clk %s SIZE\n       clk %s XSIZE YSIZE ZSIZE\n       clk %s XMIN YMIN ZMIN XMAX YMAX "
            "ZMAX\n",
            word, word, word);
        return false;
    }
    // "squish" leaves before the offset and the message, because its caller uses only the x and y
    // range and takes z from the knot.
    if (word[0] == 's' && word[1] == 'q') return true;
    if (word[0] != 'l' && word[0] != 's') {
        // Both corners move by the same offset, so the size is kept: "fill 2" with offset (10, 0,
        // 0) covers x from 8 to 12.
        low = point_plus(low, bfacf_fill_offset);
        high = point_plus(high, bfacf_fill_offset);
    }
    if (prm::verbose) {
        const char* action = word[0] == 'b'   ? "Creating box"
                             : word[0] == 'c' ? "Clearing lattice"
                             : word[0] == 'f' ? "Filling lattice"
                                              : "Showing lattice";
        print_printf("%s from (%d, %d, %d) to (%d, %d, %d)\n", action, low.x, low.y, low.z, high.x, high.y,
                     high.z);
    }
    return true;
}

// Adds no obstacle; it only restores the knot's marks, and so settles a refill left pending by an
// earlier clear.
void lattice::bfacf_obstacle_fill_alone(const CommandArgs&) {
    if (!clkp) return;
    knot_marked_again();
}

void lattice::bfacf_obstacle_0moves(const CommandArgs& args) {
    if (!clkp) return;
    // The flip site of a corner can be a vertex of the knot itself, so clearing these sites may
    // unmark part of the walk. The marks are therefore written again right after.
    fill_clear_0moves(*clkp, args.word(1)[0] == 'f' ? 1 : 0);
    knot_marked_again();
}

void lattice::bfacf_obstacle_tube(const CommandArgs& args) {
    if (!lattice_is_cubic()) {
        report_message(kNotCubic);
        return;
    }
    if (!clkp) return;
    const bool fill = args.word(1)[0] == 'f';
    voxelize_link(clkp->occupancy.get(), lattice_size_x, 10, (int)std::lround(prm::sradius), fill ? 1 : 0,
                  1.0);
    bfacf_auto_centre = 0;
    // Only clearing can free sites that the knot occupies; filling leaves them at 1.
    if (!fill) lattice_refill_pending = 1;
}

void lattice::bfacf_obstacle_object(const CommandArgs& args) {
    if (!lattice_is_cubic()) {
        report_message(kNotCubic);
        return;
    }
    if (!clkp) return;
    // The value is 1 only when the third word is "fill"; a missing or different word clears the
    // object's sites instead.
    const uint8_t value = args.count() >= 3 && match_option_row(args.word(3), kFillWord) ? 1 : 0;
    scenery_lattice_fill(args.integer(2), value, clkp->occupancy.get(), lattice_size_x, clkp->origin);
    lattice_refill_pending = 1;
    obstacles_changed();
}

namespace {

// fill/clear sphere R X Y Z: false when the words are not that form.
bool sphere_form(const CommandArgs& args, unsigned char value) {
    if (!match_option_row(args.word(2), kSphereWord)) return false;
    // Returns true even without a knot: the words were recognised, so the caller must not go on to
    // parse them as box corners.
    if (!clkp) return true;
    std::string message;
    bfacf_set_lattice_sphere(*clkp, value, &message, args.real(3), args.real(4), args.real(5), args.real(6));
    print_output_text(message.c_str());
    if (!value) lattice_refill_pending = 1;
    obstacles_changed();
    return true;
}

}  // namespace

void lattice::bfacf_obstacle_fill(const CommandArgs& args) {
    // The sphere form has to be tried first. "fill sphere R X Y Z" would look like five numbers to
    // get_bfacf_min_max, which accepts one, three or six and would print the usage text.
    if (sphere_form(args, 1)) return;
    IntPoint low, high;
    if (!get_bfacf_min_max(args, low, high, false) || !clkp) return;
    set_lattice_box(*clkp, low, high);
    obstacles_changed();
}

void lattice::bfacf_obstacle_clear(const CommandArgs& args) {
    if (sphere_form(args, 0)) return;
    IntPoint low, high;
    if (!get_bfacf_min_max(args, low, high, false) || !clkp) return;
    clear_lattice_box(*clkp, low, high);
    // The cleared box may contain vertices of the knot, which now read as free until they are
    // marked again.
    lattice_refill_pending = 1;
    obstacles_changed();
}

void lattice::bfacf_obstacle_image(const CommandArgs& args) {
    if (args.count() < 2) {
        report_message("!needs a file name");
        return;
    }
    if (!lattice_is_cubic()) {
        report_message(kNotCubic);
        return;
    }
    if (!clkp) return;
    std::string name = args.word(2);
    auto ends_with_ppm = [](const std::string& s) {
        if (s.size() < 4) return false;
        std::string tail = s.substr(s.size() - 4);
        for (char& c : tail) c = (char)std::tolower((unsigned char)c);
        return tail == ".ppm";
    };
    if (!ends_with_ppm(name)) name += ".ppm";
    int w = 0, h = 0;
    unsigned char* pixels = read_raw_pnm(name.c_str(), &w, &h);
    if (!pixels) return;
    const int half = lattice_size_x / 2;
    // Without z arguments the picture is extruded through the lattice except for a margin at each
    // end: size 256 gives half 128 and z from -126 to 126. One number N gives -N to N, and two
    // numbers may come in either order.
    int zlow = 2 - half, zhigh = half - 2;
    if (args.count() == 3) {
        zlow = -args.integer(3);
        zhigh = args.integer(3);
    } else if (args.count() >= 4) {
        zlow = std::min(args.integer(3), args.integer(4));
        zhigh = std::max(args.integer(3), args.integer(4));
    }
    for (int i = 0; i < h; ++i)
        for (int j = 0; j < w; ++j) {
            // The picture's centre lands on the origin: in a picture 100 pixels wide, column 0
            // becomes x = -50. Row numbers grow with y.
            const int x = j - w / 2, y = i - h / 2;
            // Pixels beyond the margin are skipped here because fill_lattice_box clamps
            // coordinates and would pull them onto the border layer.
            if (std::abs(x) > half - 2 || std::abs(y) > half - 2) continue;
            // Pixels are three bytes each, row by row, and only the first byte counts: nonzero
            // fills the column of sites, zero clears it.
            const unsigned char red = pixels[((size_t)i * w + j) * 3];
            fill_lattice_box(*clkp, red ? 1 : 0, IntPoint{x, y, zlow}, IntPoint{x, y, zhigh});
        }
    // The pixel buffer belongs to this function once read_raw_pnm has returned it, and it is
    // released with free.
    std::free(pixels);
    print_printf("filled / cleared lattice with image `%s' from z = %d to z = %d\n", name.c_str(), zlow,
                 zhigh);
    obstacles_changed();
}

void lattice::bfacf_obstacle_ldslab(const CommandArgs& args) {
    const int height = args.count() >= 2 ? args.integer(2) : 2;
    // Works on the model's link, not on clkp, and needs exactly one component; the knot is loaded
    // into the lattice further down.
    if (model::component_count != 1) {
        report_message("!nuthin' loaded");
        return;
    }
    Point max_corner, min_corner;
    compute_link_bounding_box(max_corner, min_corner);
    const int tall = (int)std::lround(max_corner.z - min_corner.z);
    if (tall > height) {
        report_formatted("!knot is too tall (%d) to fit in slab of height %d", tall, height);
        return;
    }
    // The lowest bead goes to z = 0 before loading, so that the slab can be given in fixed
    // coordinates. For height 2 the box has its floor at z = -1 and its ceiling at z = 3, leaving
    // layers 0 to 2 for the knot. The clear beforehand reaches one layer further, to z = 4.
    translate_link(0, 0, -min_corner.z);
    bfacf_auto_centre = 0;
    execute_command_string("bfacf load");
    execute_formatted_command("bfacf clear 124 124 %d", height + 2);
    execute_formatted_command("bfacf box -124 -124 -1 124 124 %d", height + 1);
}

void lattice::bfacf_obstacle_fitslab(const CommandArgs&) {
    if (!clkp) return;
    IntPoint low, high;
    clk_get_extent(low, high, *clkp);
    // Huge x and y corners mean the whole plane, since fill_lattice_box clamps them to the
    // lattice. Two billion still leaves room in an int for the origin to be added first.
    set_lattice_box(*clkp, IntPoint{-2000000000, -2000000000, low.z - 1},
                    IntPoint{2000000000, 2000000000, low.z - 1});
    set_lattice_box(*clkp, IntPoint{-2000000000, -2000000000, high.z + 1},
                    IntPoint{2000000000, 2000000000, high.z + 1});
    print_printf("knot extends from z = %d to z = %d and fits in slab of height %d\n", low.z, high.z,
                 high.z - low.z);
}

void lattice::bfacf_obstacle_sphere(const CommandArgs& args) {
    if (!clkp) return;
    const double r = args.real(2), x = args.real(3), y = args.real(4), z = args.real(5);
    std::string message;
    // Builds a hollow shell in three steps: fill the ball, grow it by one layer, then clear the
    // same ball. With radius 5 about the origin, (5, 0, 0) is not inside the ball but touches (4,
    // 0, 0), so it becomes wall. The dilation also thickens whatever else is marked in the
    // lattice.
    bfacf_set_lattice_sphere(*clkp, 1, &message, r, x, y, z);
    if (prm::verbose) print_output_text(message.c_str());
    dilate_lattice(*clkp);
    if (prm::verbose) print_printf("dilating lattice\n");
    message.clear();
    bfacf_set_lattice_sphere(*clkp, 0, &message, r, x, y, z);
    if (prm::verbose) print_output_text(message.c_str());
    // A knot vertex that still holds 1 here was not inside the cleared ball. The count has to come
    // before the knot is marked again, because after that every vertex would match.
    const int n = count_lattice_value(*clkp, 1);
    if (n > 0) report_formatted_int("!knot path intersects sphere boundary (%d sites)", n);
    if (prm::verbose) print_printf("refilling knot paths\n");
    knot_marked_again();
    bfacf_auto_centre = 0;
}

void lattice::bfacf_obstacle_box(const CommandArgs& args) {
    IntPoint low, high;
    if (!get_bfacf_min_max(args, low, high, false) || !clkp) return;
    set_lattice_box(*clkp, low, high);
    // Clearing the region shrunk by one on each side leaves walls one site thick: a box from -5 to
    // 5 is emptied from -4 to 4. The knot's vertices inside are wiped with it and marked again
    // below.
    clear_lattice_box(*clkp, point_plus(low, IntPoint{1, 1, 1}), point_minus(high, IntPoint{1, 1, 1}));
    knot_marked_again();
    bfacf_auto_centre = 0;
}

void lattice::bfacf_obstacle_invert(const CommandArgs&) {
    if (!clkp) return;
    // The knot's own sites turn from 1 to 0 here, hence the pending refill.
    invert_lattice(*clkp);
    lattice_refill_pending = 1;
    prm::dirty = 1;
}

void lattice::bfacf_obstacle_dilate(const CommandArgs& args) {
    if (!clkp) return;
    if (args.count() == 2 && match_option_row(args.word(2), kCurbWord)) {
        print_printf("dilating, avoiding the knot\n");
        // dilate_lattice grows only from sites holding 1 and only into sites holding 0, so
        // vertices set to 3 neither spread nor change. They must go back to 1 afterwards. Without
        // "curb" the knot grows along with the obstacles.
        set_knot_sites(*clkp, 3);
        dilate_lattice(*clkp);
        set_knot_sites(*clkp, 1);
    } else {
        dilate_lattice(*clkp);
    }
    prm::dirty = 1;
}

void lattice::bfacf_obstacle_wall(const CommandArgs& args) {
    // Storing an action needs no knot, so this form is handled before clkp is tested.
    if (args.count() == 3 && match_option_row(args.word(2), kActionWord)) {
        bfacf_wall_action = store_command_line(args.word(3));
        print_printf("wall action set to `%s'\n", bfacf_wall_action.text.c_str());
        return;
    }
    if (!clkp) return;
    IntPoint low, high;
    clk_get_extent(low, high, *clkp);
    // The wall stands just past the knot's largest x but never below 0: an extent up to 7 fills x
    // = 8 to 10, an extent up to -3 fills 0 to 2. Earlier slabs are not removed, so the filled
    // region grows as the knot retreats.
    const int w = high.x >= 0 ? high.x + 1 : 0;
    set_lattice_box(*clkp, IntPoint{w, -54, -54}, IntPoint{w + 2, 54, 54});
    // The announcement is a hook a user's alias may define; without one nothing runs.
    if (w != bfacf_wall_position && core::alias_dictionary.has("~moveWallAnnounce"))
        execute_formatted_command("~moveWallAnnounce %d", w);
    bfacf_wall_position = w;
    obstacles_changed();
    if (w == 0 && !bfacf_wall_action.text.empty()) {
        // The action is copied and erased before it runs, so it fires once, cannot trigger itself
        // through another wall command, and may store a successor.
        const StoredLine action = bfacf_wall_action;
        bfacf_wall_action = StoredLine{};
        run_stored_line(action);
    }
    // The action may have run other commands, so the knot is tested again. Mode 2 adds plates on
    // both sides of the knot's y extent, from there out to y = 30 and y = -30.
    if (args.integer(2) == 2 && clkp) {
        if (high.y + 1 <= 30) set_lattice_box(*clkp, IntPoint{0, high.y + 1, -2}, IntPoint{30, 30, 2});
        if (low.y - 1 > -30) set_lattice_box(*clkp, IntPoint{0, -30, -2}, IntPoint{30, low.y - 1, 2});
    }
}

void lattice::bfacf_obstacle_smbox(const CommandArgs& args) {
    if (!clkp) return;
    const int n = args.count() >= 2 ? args.integer(2) : 1;
    IntPoint low, high;
    clk_get_extent(low, high, *clkp);
    // The walls stand n sites outside the extent: for x from 0 to 4 and n = 3 they are at -3 and
    // 7, which leaves two free layers on each side.
    execute_formatted_command("bfacf box %d %d %d %d %d %d", low.x - n, low.y - n, low.z - n, high.x + n,
                              high.y + n, high.z + n);
}

void lattice::bfacf_obstacle_squish(const CommandArgs& args) {
    IntPoint low, high;
    if (!get_bfacf_min_max(args, low, high, false) || !clkp) return;
    IntPoint kmin, kmax;
    clk_get_extent(kmin, kmax, *clkp);
    // Only x and y come from the user. The two plates lie directly under and over the knot, and
    // their outer corners become the displayed region.
    const IntPoint a{low.x, low.y, kmin.z - 1}, b{high.x, high.y, kmin.z - 1};
    const IntPoint c{low.x, low.y, kmax.z + 1}, d{high.x, high.y, kmax.z + 1};
    set_lattice_box(*clkp, a, b);
    set_lattice_box(*clkp, c, d);
    lattice_display_min = a;
    lattice_display_max = d;
    obstacles_changed();
}

void lattice::bfacf_obstacle_curb(const CommandArgs& args) {
    if (args.count() == 2 && match_option_row(args.word(2), kInitWord)) {
        // This value marks a slot without a curb; the listing below skips it.
        for (int& c : bfacf_curbs) c = 1123123;
        return;
    }
    if (!bfacf_guard()) return;
    if (args.count() < 2) {
        print_printf("curbs at: ");
        // Slots 0 to 2 are the curbs on the low side and 3 to 5 those on the high side, so a
        // letter can appear twice.
        for (int i = 0; i < 6; ++i)
            if (bfacf_curbs[i] != 1123123) print_printf("%c=%d ", "xyzxyz"[i], bfacf_curbs[i]);
        print_printf("\n");
        return;
    }
    int code = 0;
    if (!place_lattice_wall(*clkp, args.word(2), args.integer(3), bfacf_curbs, &code)) {
        report_formatted("!unknown option `%s'", args.word(2));
        return;
    }
    // The code is 1 to 3 for a low curb that moved and 4 to 6 for a high one, giving play numbers
    // 76 to 86 in steps of two; 0 means that no recorded curb moved.
    if (code != 0) execute_formatted_command("play %d", code * 2 + 74);
    obstacles_changed();
}

void lattice::bfacf_obstacle_fcoffset(const CommandArgs& args) {
    if (args.numbers_after(1, 3)) bfacf_fill_offset = {args.integer(2), args.integer(3), args.integer(4)};
    print_printf("fill/clear offset set to (%d, %d, %d)\n", bfacf_fill_offset.x, bfacf_fill_offset.y,
                 bfacf_fill_offset.z);
}

bool lattice::lattice_knot_is_tight(const CubicLatticeKnot* knot) {
    if (!knot) {
        report_message("!nothing loaded to check, do a `bfacf load' first");
        return false;
    }
    for (const _comp* c = knot->first_component; c; c = c->next) {
        const _edge* e = c->first_edge;
        const int n = c->open_walk() ? c->edge_count - 1 : c->edge_count;
        for (int i = 0; i < n; ++i, e = e->next) {
            if (!direction_is_perpendicular[e->direction][e->next->direction]) continue;
            // The fourth corner of the unit square spanned by the two edges: from (0,0,0), +x then
            // +y turns at (1,0,0) and would flip to (0,1,0).
            const IntPoint flip = point_plus(e->start, e->next->step);
            if (knot->occupancy[site_index(flip)] == 0) return false;
        }
    }
    return true;
}

bool lattice::clk_verbose_knot_path_info(const CubicLatticeKnot& knot, const char* path) {
    FILE* file = nullptr;
    if (!open_file_on_path_quietly(path, "w", &file)) return false;
    std::fprintf(file,
                 "ID, component, xstart, ystart, zstart, direction, locpool, prev, next, tclasp, parsite\n");
    for (const _comp* c = knot.first_component; c; c = c->next) {
        const _edge* e = c->first_edge;
        for (int i = 0; i < c->edge_count; ++i, e = e->next) {
            // Stored starts include the origin; the dump gives coordinates relative to it, as the
            // commands take them.
            const IntPoint p = point_minus(e->start, knot.origin);
            std::fprintf(file, "%d, %d, %d, %d, %d, %s, %d, %d, %d, %d, %d\n", e->id, c->id, p.x, p.y, p.z,
                         direction_name[e->direction], e->pool_index, e->prev->id, e->next->id, -1, -1);
        }
    }
    // A zero from close_file_checked also makes the result false, not just a failed open.
    return close_file_checked(file) != 0;
}
