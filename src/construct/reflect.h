// Mirroring the current link by a string of letters.
#pragma once

// Applies each letter in order to the beads of all components (count other than 2) or
// of the one component named by word/number (count 2; "last", "ntlast" or the index;
// outside the link nothing happens): "x", "y", "z" change the sign of that coordinate;
// "r" mirrors in a random plane through the origin; "g" subtracts the centre of the
// chosen components' bounding box and remembers it, "G" adds the remembered centre
// back; "Q" multiplies x, y and z by random signs; "W" computes the diagram writhe of
// the whole link quietly and, when it is negative, changes the sign of z; otherwise
// it ends the letters. Any other letter reports "Unknown option, choose from: x y z r
// g G W" and ends the command. Nothing without components;
// count < 1 reports "!needs more arguments". Takes an undo snapshot, sets dirty (and
// locdirty for one component).
void reflect_link(const char* letters, int component, const char* component_word, int count);
