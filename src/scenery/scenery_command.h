// The `scenery` command word and the loader's cache of the last loaded object.
#pragma once

// Registers "scenery,scen,scene".
void register_scenery_command_word();
// Forgets the cached last-loaded object (a deleted entity or a new alpha makes it stale).
void forget_cached_eobj();
// Releases the resident object.
void release_resident_eobj();
