/*
 * Keeps a list of named, coloured boxes, edits them with the `block` command, draws them with
 * labels and stores them in knot files. The sub-commands share one list and one visibility flag,
 * and request a redraw after a change. Sections read from a file are first staged with the link,
 * and replace the list only when commit_blocks runs. register_block_commands connects all this to
 * the command table, the frame, the label display and the knot file code.
 */
#include "scenery/blocks.h"

#include <GL/gl.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/commands.h"
#include "core/interpreter.h"
#include "core/options.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/reset.h"
#include "core/runtime.h"
#include "io/byte_order.h"
#include "io/knot_file.h"
#include "render/colours.h"
#include "render/frame.h"
#include "render/primitives.h"
#include "render/specials.h"
#include "render/text_drawing.h"

using namespace scenery;

namespace scenery {
// Turned on whenever a block is added and off when the list is cleared.
int blocks_visible = 0;
// Copied into each block made by `block create`, so changing it affects later blocks only;
// clearing the list does not restore it.
Point new_block_colour{0, 1, 0};
}  // namespace scenery

namespace {

constexpr char kTag[] = "BLOK";
// The bytes of a section after its length field, besides the name.
constexpr int32_t kFixedBytes = 36;

// Creation order, which is also the order of drawing, listing and saving. Adding or erasing can
// move the elements, so a pointer from find_block must not be kept across either.
std::vector<Block> blocks;

using StagedBlocks = std::vector<Block>;

// The first block of the name, or null after "!can't find block with name `%s'".
Block* find_block(const char* name) {
    for (Block& b : blocks)
        if (b.name == name) return &b;
    report_formatted("!can't find block with name `%s'", name);
    return nullptr;
}

// The solid box of one block: six quads around its centre, lit in its colour.
void draw_block_solid(const Block& b) {
    call_display_list(3);
    // The tracked material properties are chosen before GL_COLOR_MATERIAL is enabled, because
    // enabling it at once copies the current colour into whatever is selected.
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    // Restores the enable flags only; the current colour and the material stay as this block set
    // them.
    glPushAttrib(GL_ENABLE_BIT);
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_LIGHTING);
    glColor3d(b.colour.x, b.colour.y, b.colour.z);
    glPushMatrix();
    glTranslated(b.position.x, b.position.y, b.position.z);
    // Half sizes, since the position is the centre: a size of 2 x 4 x 6 puts the corners at 1, 2
    // and 3 either side of it.
    const double a = b.size.x / 2, h = b.size.y / 2, c = b.size.z / 2;
    // For positive sizes each face runs counterclockwise seen from outside, in agreement with its
    // normal. Keep that order when editing, or face culling and two-sided lighting would treat the
    // face as a back.
    glBegin(GL_QUADS);
    glNormal3d(0, 0, 1);
    glVertex3d(-a, -h, c);
    glVertex3d(a, -h, c);
    glVertex3d(a, h, c);
    glVertex3d(-a, h, c);
    glNormal3d(0, 0, -1);
    glVertex3d(-a, h, -c);
    glVertex3d(a, h, -c);
    glVertex3d(a, -h, -c);
    glVertex3d(-a, -h, -c);
    glNormal3d(1, 0, 0);
    glVertex3d(a, -h, -c);
    glVertex3d(a, h, -c);
    glVertex3d(a, h, c);
    glVertex3d(a, -h, c);
    glNormal3d(-1, 0, 0);
    glVertex3d(-a, -h, c);
    glVertex3d(-a, h, c);
    glVertex3d(-a, h, -c);
    glVertex3d(-a, -h, -c);
    glNormal3d(0, 1, 0);
    glVertex3d(a, h, -c);
    glVertex3d(-a, h, -c);
    glVertex3d(-a, h, c);
    glVertex3d(a, h, c);
    glNormal3d(0, -1, 0);
    glVertex3d(a, -h, c);
    glVertex3d(-a, -h, c);
    glVertex3d(-a, -h, -c);
    glVertex3d(a, -h, -c);
    glEnd();
    glPopMatrix();
    glPopAttrib();
}

void list_blocks() {
    for (const Block& b : blocks)
        print_printf("%s at (%.2f, %.2f, %.2f) size %.2f x %.2f x %.2f colour (%.2f, %.2f, %.2f)\n",
                     b.name.c_str(), b.position.x, b.position.y, b.position.z, b.size.x, b.size.y, b.size.z,
                     b.colour.x, b.colour.y, b.colour.z);
}

// The numbers of words k, k + 1 and k + 2.
Point point_at(const CommandArgs& line, int k) {
    return Point{line.real(k), line.real(k + 1), line.real(k + 2)};
}

enum class BlockWord { at, size, to, by };
constexpr OptionRow<BlockWord> kBlockWords[] = {
    {"at", BlockWord::at}, {"size", BlockWord::size}, {"to", BlockWord::to}, {"by", BlockWord::by}};
// Word k is the given word of the block line (the rows other than that one cannot match).
bool word_is(const CommandArgs& line, int k, BlockWord word) { return line.option(k, kBlockWords) == word; }

// The sub-commands below read the whole `block` line; n counts its words with the command.
void create_block(const CommandArgs& line) {
    const int n = line.count() + 1;
    Point position{0, 0, 0}, size{1, 1, 1};
    // The word count picks the form: `block create NAME` has 3 words, the `at` part adds 4 and the
    // `size` part 4 more. Without those parts the result is a unit cube at the origin.
    bool ok = n == 3 || n == 7 || n == 11;
    if (ok && n >= 7) {
        ok = word_is(line, 3, BlockWord::at);
        position = point_at(line, 4);
    }
    if (ok && n == 11) {
        ok = word_is(line, 7, BlockWord::size);
        size = point_at(line, 8);
    }
    if (!ok) {
        print_output_text(
            "Usage:\nblock create NAME\nblock create NAME at X Y Z\nblock create NAME at X Y Z size XS YS "
            "ZS\n");
        return;
    }
    add_block(line.word(2), position, size, new_block_colour);
}

void move_block(const CommandArgs& line) {
    const int n = line.count() + 1;
    // A wrong word count and an unknown keyword both end as -1, so one test covers the usage
    // message; 0 is `to` and 1 is `by`.
    const int how = n == 7 ? match_option(line.word(3), {"to", "by"}) : -1;
    if (how < 0) {
        print_output_text("Usage:\nblock move NAME to X Y Z\nblock move NAME by DELTA_X DELTA_Y DELTA_Z\n");
        return;
    }
    Block* b = find_block(line.word(2));
    if (!b) return;
    const Point p = point_at(line, 4);
    if (how == 0)
        b->position = p;
    else
        point_add(b->position, b->position, p);
    print_printf("block `%s' moved to (%.2f, %.2f, %.2f)\n", b->name.c_str(), b->position.x, b->position.y,
                 b->position.z);
    prm::dirty = 1;
}

void size_block(const CommandArgs& line) {
    const int n = line.count() + 1;
    // The two forms differ in length: `to` takes three sizes (7 words), `by` a single factor (5
    // words).
    const bool to = n == 7 && word_is(line, 3, BlockWord::to);
    const bool by = n == 5 && word_is(line, 3, BlockWord::by);
    if (!to && !by) {
        print_output_text("Usage:\nblock size NAME to XSIZE YSIZE ZSIZE\nblock size NAME by SCALECHANGE\n");
        return;
    }
    Block* b = find_block(line.word(2));
    if (!b) return;
    if (to) {
        b->size = point_at(line, 4);
    } else {
        const double s = line.real(4);
        // One factor scales all three sides about the unchanged centre: 1 x 2 x 3 by 2 becomes 2 x
        // 4 x 6.
        point_scale(b->size, b->size, s);
    }
    print_printf("block `%s' sized to %.2f x %.2f x %.2f\n", b->name.c_str(), b->size.x, b->size.y,
                 b->size.z);
    prm::dirty = 1;
}

void delete_block(const CommandArgs& line) {
    if (line.count() + 1 != 3) {
        print_output_text("Usage:\nblock delete NAME\n");
        return;
    }
    Block* b = find_block(line.word(2));
    if (!b) return;
    // Printed before the erase, because b points into the vector and would afterwards refer to the
    // next block or the end.
    print_printf("block `%s' deleted\n", b->name.c_str());
    // The pointer's distance from the start of the storage gives the index; the blocks after it
    // move down and keep their order.
    blocks.erase(blocks.begin() + (b - blocks.data()));
    prm::dirty = 1;
}

void rename_block(const CommandArgs& line) {
    if (line.count() + 1 != 5) {
        print_output_text("Usage:\nblock rename NAME to NEWNAME\n");
        return;
    }
    Block* b = find_block(line.word(2));
    if (!b) return;
    // The old name has to be printed before the assignment below overwrites it.
    print_printf("block `%s' renamed to `%s'\n", b->name.c_str(), line.word(4));
    b->name = line.word(4);
    prm::dirty = 1;
}

void block_colour(const CommandArgs& line) {
    const int n = line.count() + 1;
    if (n == 2) {
        print_printf("current colour is (%.2f, %.2f, %.2f)\n", new_block_colour.x, new_block_colour.y,
                     new_block_colour.z);
        return;
    }
    if (n != 3) {
        print_output_text("usage:\nblock colour|color COLOURNAME\n");
        return;
    }
    Point c;
    // Parsed into a local point, so an unknown colour leaves the current one untouched.
    if (!parse_colour_spec_to_point(line.word(2), &c)) {
        report_formatted("!unknown colour `%s'", line.word(2));
        return;
    }
    new_block_colour = c;
    prm::dirty = 1;
}

// `block [init | create ... | move ... | size ... | delete NAME | rename NAME to NEW |
// colour [SPEC] | on | off | frame]`; nothing without graphics.
COMMAND_HANDLER(block_command) {
    add_reset_hook(clear_blocks, "block", kResetHookBlocks);
    // Applies to the command only: blocks can still be added from a knot file without graphics,
    // and the drawing functions make their own check.
    if (!core::graphics_on) return;
    const int n = nargs + 1;
    if (nargs < 1) {
        list_blocks();
        return;
    }
    // Same order as the words in the match_option call. Both spellings of colour have their own
    // value and share a handler.
    enum { kInit, kCreate, kMove, kSize, kDelete, kRename, kColour, kColor, kOn, kOff, kFrame };
    const int option = match_option(words[1], {"init", "create", "move", "size", "delete", "rename", "colour",
                                               "color", "on", "off", "frame"});
    switch (option) {
        case kInit: clear_blocks(); return;
        case kCreate: create_block(args); return;
        case kMove: move_block(args); return;
        case kSize: size_block(args); return;
        case kDelete: delete_block(args); return;
        case kRename: rename_block(args); return;
        case kColour:
        case kColor: block_colour(args); return;
        case kOn:
            blocks_visible = ints[0];
            prm::dirty = 1;
            return;
        case kOff:
            if (n != 2) break;
            blocks_visible = ints[0];
            prm::dirty = 1;
            return;
        case kFrame:
            if (n <= 6)
                print_output_text(
                    "block frame NAME at X Y Z size W [H]\nblock frame NAME at X Y Z size W [H] border R "
                    "[Z]\n");
            return;
        default: report_formatted("!unknown option `%s'", words[1]); return;
    }
    // Reached only by `off` followed by further words, which lists the blocks and leaves the
    // visibility alone.
    list_blocks();
}

void draw_visible_blocks() {
    if (blocks_visible) draw_blocks();
}

// The label display gives the view's right and up: the labels stand off up and to the
// right of each block.
void draw_labels_along(const Point& right, const Point& up) {
    // The offset is 0.6 along each view direction: with right (1, 0, 0) and up (0, 1, 0) it is
    // (0.6, 0.6, 0).
    draw_block_labels(Point{0.6 * (right.x + up.x), 0.6 * (right.y + up.y), 0.6 * (right.z + up.z)});
}

// The section's bytes after the tag for one block.
bool write_one_block(FILE* f, const Block& b) {
    // The length counts the name and nine 4-byte floats but not itself: a 5-letter name gives 41.
    // The order name, position, size, colour must stay the same as in read_block_section.
    const int32_t length = static_cast<int32_t>(b.name.size()) + kFixedBytes;
    write_int_be(&length, f);
    std::fwrite(b.name.data(), 1, b.name.size(), f);
    write_point_float_be(&b.position, f);
    write_point_float_be(&b.size, f);
    write_point_float_be(&b.colour, f);
    return std::ferror(f) == 0;
}

// The file replaces the blocks: the staged ones are added with their messages.
void commit_blocks(const StagedLink& link) {
    // Cleared before looking for staged blocks, so a knot file without any leaves the list empty.
    clear_blocks();
    const StagedBlocks* staged = link.find_owner_data<StagedBlocks>(kTag);
    if (!staged) return;
    for (const Block& b : *staged) add_block(b.name, b.position, b.size, b.colour);
}

// Reads one big-endian float triple; false when the file ends inside it.
bool read_float_triple(FILE* f, Point* p) {
    // The point is assigned only after all three floats were read, so a short file does not leave
    // it half filled.
    float v[3];
    for (float& x : v)
        if (!read_float_be(&x, f)) return false;
    *p = Point{v[0], v[1], v[2]};
    return true;
}

}  // namespace

const std::vector<Block>& named_blocks() { return blocks; }

void add_block(const std::string& name, const Point& position, const Point& size, const Point& colour) {
    // Entered here as well as in the command, because blocks read from a knot file arrive without
    // any `block` command.
    add_reset_hook(clear_blocks, "block", kResetHookBlocks);
    // The members of Block are ordered name, position, colour, size, unlike this function's
    // parameters. Colour and size have the same type, so a swap would compile unnoticed. A name
    // already in use is accepted, and find_block then returns the earlier block.
    blocks.push_back(Block{name, position, colour, size});
    print_printf(
        "added `%s' at (%.2f, %.2f, %.2f) of size %.2f x %.2f x %.2f\nwith colour (%.2f, %.2f, %.2f)\n",
        name.c_str(), position.x, position.y, position.z, size.x, size.y, size.z, colour.x, colour.y,
        colour.z);
    blocks_visible = 1;
    prm::dirty = 1;
}

void clear_blocks() {
    blocks.clear();
    blocks_visible = 0;
    prm::dirty = 1;
}

// Does not look at blocks_visible; draw_visible_blocks adds that test for the frame.
void draw_blocks() {
    if (!core::graphics_on) return;
    for (const Block& b : blocks) draw_block_solid(b);
}

void draw_block_labels(const Point& offset) {
    if (!core::graphics_on) return;
    for (const Block& b : blocks) {
        // The leading space keeps the text clear of the end of its pointer line.
        const std::string text = " " + b.name;
        Point c, at, p, back;
        // Two opposite corners are labelled. For a 2 x 2 x 2 block at the origin and offset (0.6,
        // 0.6, 0), c is (1, 1, 1) and its label stands at (1.6, 1.6, 1).
        point_add(c, b.position, Point{b.size.x / 2, b.size.y / 2, b.size.z / 2});
        point_add(at, c, offset);
        glBegin(GL_LINES);
        glVertex3d(c.x, c.y, c.z);
        glVertex3d(at.x, at.y, at.z);
        glEnd();
        draw_text_8x13_at(text.c_str(), at.x, at.y, at.z);
        // Subtracting the full size moves the label to the opposite corner, here (-0.4, -0.4, -1),
        // and taking the offset off again gives the corner itself, (-1, -1, -1).
        point_subtract(p, at, b.size);
        point_subtract(back, p, offset);
        draw_text_8x13_at(text.c_str(), p.x, p.y, p.z);
        glBegin(GL_LINES);
        glVertex3d(p.x, p.y, p.z);
        glVertex3d(back.x, back.y, back.z);
        glEnd();
    }
}

bool write_block_sections(FILE* f) {
    for (size_t i = 0; i < blocks.size(); i++) {
        // The tag goes before each block except the first, whose tag must already be in the file.
        // Three blocks therefore write it twice here, as 4 bytes without the closing zero.
        if (i > 0) std::fwrite(kTag, 1, 4, f);
        if (!write_one_block(f, blocks[i])) return false;
    }
    return std::ferror(f) == 0;
}

int read_block_section(FILE* f, StagedLink& link) {
    int32_t length = 0;
    if (!read_int_be(&length, f)) {
        report_message("!end of data before end of file");
        return 0;
    }
    // A length of exactly 36 is a block with an empty name. Anything less would make the name size
    // below negative, and the cast would turn that into a huge allocation.
    if (length < kFixedBytes) {
        report_printf("!bad length (%d) of %s section", length, kTag);
        return 0;
    }
    // Bounds the name before memory is set aside for it, as the length comes straight from the
    // file.
    if (length - kFixedBytes > kMaxNameSectionLength) {
        report_printf("!absurd length (%d) of %s section", length, kTag);
        return 0;
    }
    if (!staged_section_fits(f, link, kTag, length)) return 0;
    std::string name(static_cast<size_t>(length - kFixedBytes), '\0');
    Block b;
    // The || chain reads strictly in file order and stops at the first short read, so the terms
    // must not be rearranged.
    if (std::fread(name.data(), 1, name.size(), f) != name.size() || !read_float_triple(f, &b.position) ||
        !read_float_triple(f, &b.size) || !read_float_triple(f, &b.colour)) {
        report_message("!end of data before end of file");
        return 0;
    }
    // A name is text: it ends at its first zero byte.
    b.name = name.c_str();
    // Staged with the link rather than added to the list, so the current blocks stay as they are
    // until commit_blocks runs.
    link.owner_data_of<StagedBlocks>(kTag).push_back(b);
    return 1;
}

// The blocks are a part of the frame, their labels a part of the label display, and
// BLOK sections of the knot file; a read knot file replaces them.
void register_block_commands() {
    register_command("block", block_command);
    knot_file_commit_listeners().enter("scenery blocks", commit_blocks);
    frame_scene_parts().enter("blocks", draw_visible_blocks, kFrameBlocks);
    // Both conditions are needed, since `block delete` can empty the list while the flag stays on.
    render::special_element_slots.blocks_visible = [] { return blocks_visible != 0 && !blocks.empty(); };
    render::special_element_slots.block_labels = draw_labels_along;
    // The same tag keys the reader, the writer and the staged data that commit_blocks looks up.
    add_knot_section_reader(kTag, read_block_section);
    // Writing depends only on there being blocks, not on visibility. Hidden blocks are saved too,
    // and are shown after loading because add_block turns the flag on.
    add_knot_section_writer(kTag, {[] { return !blocks.empty(); }, write_block_sections},
                            kKnotSectionRankBlok);
}
