// The META section of knot files and knot objects: one key/value pair of a link's list.
//
// Layout after the tag "META" (big-endian 32-bit numbers): the length L of what follows
// it (4 + key length + value length), the key length K (at least 1), K bytes of key and
// L - 4 - K bytes of value, neither with a terminator. A link's list is stored as one
// section per pair, in list order.
#pragma once

#include <cstdio>
#include <string>

// Longest META payload the readers accept.
constexpr long long kMaxMetaSectionLength = 1000000;

// Writes one META section (tag included) per pair of the scene's list, in list order;
// nothing when the list is empty. A pair that no reader could take back (an empty key,
// a payload above kMaxMetaSectionLength) is left out. false on a write error.
bool write_meta_section(FILE* file);
// Writes one META section, tag included, for the pair; false on a write error. The pair
// must be storable (see meta_entry_is_storable).
bool write_meta_entry(FILE* file, const std::string& key, const std::string& value);
// True when the pair fits the layout: a key of at least one byte, the payload within
// kMaxMetaSectionLength.
bool meta_entry_is_storable(const std::string& key, const std::string& value);

// Reads the rest of one META section from the stream standing just after its tag: key
// and value, each cut at its first zero byte. false when the lengths are impossible or
// the data ends early; `message` then holds the error (starting with "!") and the stream
// stands where the reading stopped. The one parser of both knot-file readers.
bool read_meta_section(FILE* file, std::string* key, std::string* value, std::string* message);

// Empties the scene's list (the reset hook that `meta` enters).
void clear_scene_meta();
// True when the scene's list has a pair: knot files carry META sections only then.
bool scene_meta_has_entries();
