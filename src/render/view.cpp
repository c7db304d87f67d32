#include "render/view.h"

#include "core/commands.h"
#include "core/registration.h"

Matrix4 view_rotation_matrix{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};

void register_view_commands() {}
