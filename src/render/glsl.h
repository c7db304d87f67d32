// Shader programs, as the rest of the program sees them.
#pragma once

// 0 switches shader programs off; 1 (tubes) and 2 (beads) use the one program.
void use_shader_program(int slot);
