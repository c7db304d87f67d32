#include "core/commands.h"

void register_plot_commands() {}
