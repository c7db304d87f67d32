#include "core/commands.h"
#include "lattice/cube_section.h"
#include "lattice/news.h"

void register_lattice_commands() {
    register_cube_section();
    register_news_commands();
}
