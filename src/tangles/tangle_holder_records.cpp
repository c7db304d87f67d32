#include "tangles/tangle_holder_records.h"

// Placeholder bodies: the holder records come with the tangle subsystem; none is in use.
TangleHolder* tangle_holders = nullptr;
int tangle_holder_count = 0;
