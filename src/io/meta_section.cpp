#include "io/meta_section.h"

// First form: nothing is written until the metadata code comes.
bool write_meta_section(FILE*) { return true; }
