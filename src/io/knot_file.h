// The sectioned knot file and its staged reader.
//
// Layout: the header line "Plexorum 1.0", two blanks, a form feed and a newline, then
// tagged sections. A tag is four ASCII characters; its letter case gives the payload:
// first letter lower case, none ("comp", "endf"); upper then lower, one big-endian
// 32-bit value ("Iter", "Attr", ...); two upper, a big-endian 32-bit length L and L
// bytes (every other tag). "endf" ends the data; whatever follows it is ignored.
//
// Reading never touches the current link. The reader fills a StagedLink, which starts
// empty (a plain load) or as a copy of the current link (adding a file to it); only
// when the whole file was read does commit_staged_link put the result in place, and
// only then do the file's stored command lines run. A file the reader refuses leaves
// every part of the program as it was.
#pragma once

#include <any>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/registry.h"
#include "io/knot_sections.h"
#include "model/bead_store.h"
#include "model/scene_meta.h"
#include "model/vector.h"

constexpr char kKnotFileMagic[] = "Plexorum 1.0";
constexpr int kKnotFileMagicLength = 12;
// Longest stored command line (COMM) the reader accepts.
constexpr int kMaxStoredCommandLength = 180;
// Longest NAME or NAMC payload the reader accepts.
constexpr int kMaxNameSectionLength = 100000;
// Longest payload of a section the reader does not know.
constexpr int kMaxUnknownSectionLength = 1000000;

// Everything one knot file carries, gathered before any of it is put in place.
struct StagedLink {
    // The result holds fewer beads and components than these: the largest the store can
    // grow to (the commit grows it), or its present capacities for a stream that cannot
    // tell its size, whose counts nothing in the stream bounds.
    int bead_limit = 0;
    int component_limit = 0;
    // The file is added to the current link (else it replaces it).
    bool add_to_current = false;
    // What the link had before the file: 0 for a plain load.
    int first_loaded_bead = 0;
    int first_loaded_component = 0;
    // Offset of the end of the stream being read, or -1 when the stream cannot tell
    // (a pipe): no section may claim more bytes than lie before it.
    long long file_end = -1;

    // Beads and components of the whole resulting link, in store order.
    std::vector<Point> positions;
    std::vector<Component> components;

    bool name_given = false;
    std::string name;
    MetaList meta;
    bool view_given = false;
    Matrix4 view;
    int iteration_count = 0;
    bool twist_section_seen = false;
    int fraction_numerator = 0;
    int fraction_denominator = 0;
    // A COLR section was read: the layers then use the components' own colours.
    bool colours_given = false;

    // IDEN: the cluster count and one byte per bead slot, up to the last bead a cluster
    // byte was given for. Adding to the current link, the bytes start as its flags and
    // the file's cluster ids follow the first_loaded_clusters it had.
    bool clusters_given = false;
    int cluster_count = 0;
    int first_loaded_clusters = 0;
    std::vector<int8_t> cluster_bytes;
    // MASS: one reciprocal mass per bead.
    bool masses_given = false;
    std::vector<double> rmass;
    // COMM lines in file order; they run after the commit, in secure mode.
    std::vector<std::string> command_lines;
    // Installers queued by the readers of other subsystems' sections, run at the commit
    // in file order.
    std::vector<std::function<void()>> owner_commits;
    // What the readers of other subsystems' sections gather, each under its section's
    // tag, for their commit listeners. A refused file leaves it behind with the staging.
    std::map<std::string, std::any> owner_data;

    int bead_count() const { return static_cast<int>(positions.size()); }
    int component_count() const { return static_cast<int>(components.size()); }

    // The owner data under the key, made empty when absent or of another type.
    template <typename T>
    T& owner_data_of(const std::string& key) {
        std::any& slot = owner_data[key];
        if (!std::any_cast<T>(&slot)) slot = T{};
        return *std::any_cast<T>(&slot);
    }
    // The owner data under the key, or null when there is none of that type.
    template <typename T>
    const T* find_owner_data(const std::string& key) const {
        auto it = owner_data.find(key);
        return it == owner_data.end() ? nullptr : std::any_cast<T>(&it->second);
    }
};

namespace io {
// Values of the last file read, for the load command and its reports.
extern bool twist_section_seen;
extern int file_fraction_numerator;
extern int file_fraction_denominator;
// Beads the link had before the last file was added (0 for a plain load).
extern int first_loaded_bead;
}  // namespace io

// Prepares a staging: empty, or a copy of the current link's beads, components and
// clusters when adding to it. Limits from the store's largest capacities.
void begin_staged_link(StagedLink& link, bool add_to_current);

// Reads the sections of a knot file into the staging. The stream may stand anywhere
// before the header's form feed. 1 when "endf" was reached; 0 (after a report) when
// the data ended early, a section was malformed or a section reader asked to stop.
// The stream is neither opened, closed nor rewound.
int read_knot_file_sections(FILE* file, StagedLink& link);

// Grows the store so that the staging fits in it (as constructions grow it: the need
// plus 1022 beads, plus 102 components) and gives it a cluster array when the file gave
// clusters and it has none. False after the store's report when memory could not be
// had: the link is then as it was (the store may have grown).
[[nodiscard]] bool make_room_for_staged_link(const StagedLink& link);
// Puts a staging in place, first making room for it: beads and components (neighbours
// rebuilt), the link's name, metadata, view rotation, iteration count, fraction and
// twist flag of the file, clusters, masses and colour modes; then the commit listeners
// (the other subsystems' parts: tangle holders, worms, scenery blocks) and the readers'
// queued installers. Runs no command line and no after-edit reset. False, with nothing
// put in place, when the room could not be made.
[[nodiscard]] bool commit_staged_link(StagedLink& link);
// Called in registration order by commit_staged_link once io's own data is in place and
// before the readers' queued installers: each owner puts its part of the staging in
// place, or clears what the file replaces, whether or not the file had its section.
ListenerList<const StagedLink&>& knot_file_commit_listeners();
// Runs the staging's stored command lines in order, each in secure mode; the command
// status stays as it was.
void run_staged_command_lines(const StagedLink& link);
// True when some component of the staging has no beads.
bool staged_link_has_empty_component(const StagedLink& link);

// Reads one knot of the stream onto the current link (staged from a copy of it) and,
// when the whole knot was read, commits it and runs its command lines. Result as for
// the staged reader; on 0 nothing has changed.
int read_knot_file_sections(FILE* file);

// Clears what one file may leave for the next: the twist flag, the fraction's
// denominator, the link's name, the scene's metadata and the loaded iteration count.
void reset_load_state();

// Bytes between the stream's position and the end of the file being read; LLONG_MAX
// when the stream cannot tell.
long long staged_bytes_left(FILE* file, const StagedLink& link);
// The same for any stream, found by seeking to its end and back.
long long stream_bytes_left(FILE* file);
// True when a section payload of the length fits in what is left of the file; false
// after "!bad length (%d) of %s section" when it is negative or runs past the end.
bool staged_section_fits(FILE* file, const StagedLink& link, const char* tag, long long length);

// The beads a location section (LOCF, LOCS, LOCC, LOCI, LOCD) of the payload length
// holds, or -1 when the length is not the layout's fixed part plus whole records.
long long location_section_bead_count(const char* tag, long long length);

// Adds new beads to the last component of the staging (they follow its beads) and
// returns the index of the first new one; -1 after a report when there is no
// component or no room. For the readers of location sections of other subsystems.
int add_staged_beads(StagedLink& link, long long n, const char* tag);
