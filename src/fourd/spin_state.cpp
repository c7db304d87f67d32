/*
 * Holds the shared spin-plane flag, which starts as not computed.
 */
#include "fourd/spin_state.h"

using namespace fourd;

namespace fourd {
int spin_plane_valid = 0;
}  // namespace fourd
