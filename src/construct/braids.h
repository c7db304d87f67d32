// Braids: a braid word laid out as one open strand per braid string, running from the
// top of the picture to the bottom, each generator one crossing row made from the
// crossing templates of a quality letter; the `braid` command and its TeX form.
#pragma once

#include <cstddef>
#include <string>

#include "model/vector.h"

namespace construct {

// The `braid` settings kept from call to call: the template quality ('l' luxo, 'c'
// cheapo, 's' super, 'r' lattice) and whether the braid is closed after it is built.
extern char braid_quality;
extern int braid_closed;

}  // namespace construct

// Quality 'l', open (the reset list and the panel's reset button).
void reset_braid_defaults();
// Sets the kept `braid` settings.
void set_braid_quality(char quality);
void set_braid_closed(int closed);

// Beads each template adds per row: right-moving, left-moving, straight.
struct BraidTemplateCounts {
    int right;
    int left;
    int straight;
};
BraidTemplateCounts braid_template_counts(char quality);

// The highest bead count at which another row may still be started, for a quality and
// the present bead capacity.
int braid_bead_limit(char quality);

// Parses the word (brackets replaced in place), lays out its expansion over at least
// min_strands strands (-1: as the letters need) in the given quality, and writes the TeX
// form to tex_file (extended in place with ".tex"; room for tex_file_size bytes) with the
// macro name when tex is set, also after a failed parse. 1 when a braid was laid out.
int build_braid_from_word(char quality, int min_strands, bool tex, char* tex_file, size_t tex_file_size,
                          const char* tex_macro, char* word);

// Lays out a flat word (letters and "0", generators characters) over the given number
// of strands, replacing the current link; the quality of the last build_braid_from_word.
// The bead count is known before the link is replaced: past the bead limit
// "!too many beads in braid, limit is %d" and the link stays. 1 on success.
int build_braid_strands(int strands, int generators, const char* word);

// Appends the TeX macro of the word to the file (".tex" added unless it ends so, in any
// case), through the write search path and the checked close; prints the credit line.
// False when the file could not be written.
bool write_braid_tex(const char* word, char* file_name, size_t file_name_size, const char* macro);

// The TeX macro line of a word, as write_braid_tex writes it.
std::string braid_tex_text(const char* word, const char* macro);

// Registers `braid` (called by register_construct_commands).
void register_braid_commands();
