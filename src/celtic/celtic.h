// The Celtic knot designer, as the rest of the program sees it.
#pragma once

// The designer's display callback (also run by `display celtic`).
void celtic_display();

// Registers the `celtic' command (its words "celtic", "celt" and "keltic").
void register_celtic_command_words();
