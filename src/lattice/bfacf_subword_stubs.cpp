// Sub-words and step hooks not built yet: each sub-word says so; the hooks do nothing.
#include "core/output.h"
#include "lattice/bfacf_front.h"

namespace lattice {

static void not_yet(const CommandArgs& args) {
    report_formatted("!clk %s is not available yet", args.word(1));
}

void bfacf_minimum_check() {}
void bfacf_stick_check() {}
void bfacf_record_length_window(int) {}
void bfacf_push_plot_value() {}
void bfacf_reset_statistics() {}

void bfacf_subword_search(const CommandArgs& args) { not_yet(args); }
void bfacf_subword_ntarget(const CommandArgs& args) { not_yet(args); }
void bfacf_subword_target(const CommandArgs& args) { not_yet(args); }
void bfacf_subword_statistics(const CommandArgs& args) { not_yet(args); }
void bfacf_subword_length(const CommandArgs& args) { not_yet(args); }
void bfacf_subword_plot(const CommandArgs& args) { not_yet(args); }
void bfacf_subword_tclasp(const CommandArgs& args) { not_yet(args); }
void bfacf_subword_recombo(const CommandArgs& args) { not_yet(args); }
void bfacf_subword_stick(const CommandArgs& args) { not_yet(args); }
void bfacf_subword_nsticks(const CommandArgs& args) { not_yet(args); }
void bfacf_subword_stos(const CommandArgs& args) { not_yet(args); }
void bfacf_subword_vtos(const CommandArgs& args) { not_yet(args); }
void bfacf_subword_moves(const CommandArgs& args) { not_yet(args); }
void bfacf_subword_latshow(const CommandArgs& args) { not_yet(args); }
void bfacf_subword_show(const CommandArgs& args) { not_yet(args); }
void bfacf_subword_colour(const CommandArgs& args) { not_yet(args); }
void bfacf_subword_news(const CommandArgs& args) { not_yet(args); }

}  // namespace lattice
