// The `scenery` command word and the loader's cache of the last loaded object.
#pragma once

// Registers "scenery,scen,scene".
void register_scenery_command_word();
// Forgets the cached last-loaded object (a deleted entity or a new alpha makes it stale).
void forget_cached_eobj();
// Releases the resident object.
void release_resident_eobj();

struct Point;
// Places the resident object at the point as a movable entity of the set key, with the
// movable switch and the set key of the settings put back afterwards; false after
// "!no resident EOBJ loaded" when there is none.
bool add_resident_marker(const Point& position, int set_key);
