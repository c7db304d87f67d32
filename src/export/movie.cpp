#include "core/commands.h"

void register_movie_commands() {}
