// The spin plane of the four-dimensional knots, as the rest of the program sees it.
#pragma once

namespace fourd {
// Set when the spin plane has been computed; an edit of the link clears it.
extern int spin_plane_valid;
}  // namespace fourd
