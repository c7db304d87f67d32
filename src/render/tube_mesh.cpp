#include "render/tube_mesh.h"

// Placeholder bodies: the tube mesh generator and the path tubes come with their own
// module; until then these layers draw nothing.
static TubeMeshHooks tube_mesh_hooks{};

void set_tube_mesh_hooks(const TubeMeshHooks& hooks) { tube_mesh_hooks = hooks; }
void draw_component_tube_mesh(const Component&) {}
void begin_path_tube(int) {}
void add_bezier_path_samples(int, int, int) {}
