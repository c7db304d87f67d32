// Clearing the tangle holders, as the rest of the program sees it.
#pragma once

// No tangle holder is in use afterwards; each holder's orientation flag is reset and
// dirty is set.
void clear_tangle_holders();
