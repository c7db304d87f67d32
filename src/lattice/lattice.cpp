// The `lattice' command and the lattice embedding of `embed clk'; the CUBE section.
#include "construct/reshaping.h"
#include "core/commands.h"
#include "core/output.h"
#include "lattice/cube_section.h"
#include "lattice/lattice_convert.h"
#include "lattice/news.h"

using namespace lattice;

namespace {

constexpr OptionRow<int> kPathWord[] = {{"path", 1, OptionMatch::exact}};

// `lattice path XSTART YSTART ZSTART XEND YEND ZEND': the unit lattice path, one point a line.
COMMAND_HANDLER(lattice_command) {
    if (!match_option_row(args.word(1), kPathWord)) return;
    if (args.count() != 7 || !args.numbers_after(1, 6)) {
        print_printf("Usage:\n  lattice path XSTART YSTART ZSTART XEND YEND ZEND\n");
        return;
    }
    const IntPoint a{args.integer(2), args.integer(3), args.integer(4)};
    const IntPoint b{args.integer(5), args.integer(6), args.integer(7)};
    for (const IntPoint& p : embedIt(a, b)) print_printf("%d %d %d\n", p.x, p.y, p.z);
}

}  // namespace

void register_lattice_commands() {
    register_cube_section();
    register_command("lattice", lattice_command);
    set_lattice_embedder(embed_knot_in_lattice);
    register_news_commands();
}
