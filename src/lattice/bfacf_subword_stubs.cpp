// Sub-words not built yet: each says so.
#include "core/output.h"
#include "lattice/bfacf_front.h"

namespace lattice {

static void not_yet(const CommandArgs& args) {
    report_formatted("!clk %s is not available yet", args.word(1));
}

void bfacf_subword_latshow(const CommandArgs& args) { not_yet(args); }
void bfacf_subword_show(const CommandArgs& args) { not_yet(args); }
void bfacf_subword_colour(const CommandArgs& args) { not_yet(args); }

}  // namespace lattice
