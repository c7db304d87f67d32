#include "io/text_formats.h"

int vect_colours_given = 0;

// Placeholder bodies: the text formats come with the text readers and writers; until
// then no text file is read and such a load fails.
int read_plain_coordinates(FILE*, StagedLink&) { return 0; }
int write_text_knot(FILE*) { return 0; }
int write_newsud(FILE*) { return 0; }
