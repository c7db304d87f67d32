// Snapshots of the link as textured scenery quads.
#pragma once

struct SceneryEntity;

// Draws the link as a smooth tube of the snapshot radius, fitted to the box of half-side
// 9, into a square of snapshot-size pixels of the view window's back buffer, and makes a
// billboard quad with the picture as its texture at the attachment (bits and index;
// a txt attachment also keeps a constant size on the screen). Null when the view window
// is not open or is smaller than the snapshot.
SceneryEntity* take_scenery_snapshot(int attachment, int index);
// The snapshot's transparency: every RGBA pixel whose red + green + blue is at least 20
// becomes opaque, every other one transparent.
void snapshot_pixel_alpha(unsigned char* rgba, int pixel_count);
// True when a snapshot of SIZE pixels fits the view window; else false after "!snapshot
// viewport size must not be greater than minimum window dimensions (%d)" with the
// smaller of its width and height.
bool view_window_can_hold_snapshot(int size);
