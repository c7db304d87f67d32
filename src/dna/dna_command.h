// The `dna` command (also `bptriad`): triads and letters of the base pairs.
#pragma once

void register_bptriad_command();
