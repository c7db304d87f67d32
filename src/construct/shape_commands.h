// The construction words of the curve and link builders (lines, Lissajous knots,
// Hopf circles, chains, hedgehogs, helices, arcs, spools, Lorenz knots) and of the
// coordinate transforms; called from register_construct_commands.
#pragma once

void register_shape_commands();
