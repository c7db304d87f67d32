// Deleting whole components by a property, as the rest of the program sees it.
#pragma once

// Deletes every open component through the knot model (after an undo snapshot).
void delete_open_components();
