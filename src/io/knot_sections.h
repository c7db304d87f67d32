// The knot file's sections by tag: who reads each one and who writes it.
//
// The knot file belongs to io, but several of its sections carry the data of the
// subsystems above it (worms, scenery blocks, tangle holders, ...). Those subsystems
// enter their readers and writers here from their registration functions; io calls
// them without knowing them. A tag is four ASCII characters whose letter case gives
// the layout of what follows it (see io/knot_file.h).
#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "core/registry.h"

struct StagedLink;

// Reads one section: called with the stream just after the tag; 1 goes on, 0 stops the
// file (after a report). For a tag of two capitals the reader is called only when the
// length that follows the tag is no larger than what the file holds after it; the
// reader checks the length against its own layout. A reader only fills the staging:
// results that belong to its subsystem wait in its owner data or in link.owner_commits
// until the commit.
using KnotSectionReader = std::function<int(FILE* file, StagedLink& link)>;

// The readers by tag, in registration order; io's own sections come first. A tag
// without a reader is stepped over by the skipping rule of its letter case.
const NamedRegistry<KnotSectionReader>& knot_section_readers();
// Enters the reader of a tag; false (nothing entered) for a tag that is not four
// characters long, an empty reader, or a tag that has a reader already.
bool add_knot_section_reader(const char* tag, KnotSectionReader reader, int rank = 0);
// Puts the reader in place of the tag's present one, or with an empty reader removes
// it. io's own sections cannot be replaced: false for them and for a bad tag.
bool set_knot_section_reader(const char* tag, KnotSectionReader reader);

// Writes one section of a knot file being saved.
struct KnotSectionWriter {
    // True when there is something to save; a writer without data is left out.
    std::function<bool()> has_data;
    // Writes what follows the tag, as the tag's letter case says: nothing, one
    // big-endian 32-bit value, or a big-endian 32-bit length and that many bytes
    // (write_knot_section_payload does the last). false on a write error.
    std::function<bool(FILE* file)> write;
};

// Ranks that place other subsystems' sections among io's own in the written file:
// header, NAME, META, [DNAL], IDEN, VIEW, Iter, Date, FRAC, [WORM], [BLOK], the
// components, [CELT], MASS, [THOL], endf. A writer of a rank below the first of io's
// sections is written right after the header.
constexpr int kKnotSectionRankDnal = 300;
constexpr int kKnotSectionRankWorm = 700;
constexpr int kKnotSectionRankBlok = 710;
constexpr int kKnotSectionRankCelt = 900;
constexpr int kKnotSectionRankThol = 1100;

// The writers by tag, in registration order or by rank (lower first).
const NamedRegistry<KnotSectionWriter>& knot_section_writers();
// Enters the writer of a tag; false (nothing entered) for a bad tag, a writer lacking
// either function, or a tag that has a writer already.
bool add_knot_section_writer(const char* tag, KnotSectionWriter writer, int rank = 0);
bool remove_knot_section_writer(const char* tag);
// Writes, in the registry's order, the tag and the bytes of every section whose writer
// has data. false at the first writer that fails or write error; the sections written
// before it stay in the file.
bool write_registered_knot_sections(FILE* file);
// The layout of a section tagged with two capitals: the big-endian length, the bytes.
bool write_knot_section_payload(FILE* file, const std::string& bytes);

// Writes one section of one component of a knot file being saved.
struct KnotComponentSectionWriter {
    // True when the component has something to save.
    std::function<bool(int component)> has_data;
    // Writes what follows the tag (as for KnotSectionWriter); false on a write error or
    // after a report when the component cannot be written so (the save then fails).
    std::function<bool(FILE* file, int component)> write;
};

// Ranks within a component: comp, Attr, Mcyl, COLR, Twst, NAMC, the location section,
// [TRIA], [ATGC]. The lattice writer's CUBE takes the location's rank and has data only
// under save format 21, where io writes no location of its own.
constexpr int kKnotComponentRankLocation = 100;
constexpr int kKnotComponentRankTria = 200;
constexpr int kKnotComponentRankAtgc = 210;
constexpr int kKnotFormatCube = 21;

const NamedRegistry<KnotComponentSectionWriter>& knot_component_section_writers();
// Enters the writer of a per-component tag; false as for add_knot_section_writer.
bool add_knot_component_section_writer(const char* tag, KnotComponentSectionWriter writer, int rank = 0);
bool remove_knot_component_section_writer(const char* tag);
// Writes, in the registry's order, the tag and the bytes of every per-component section
// of the rank range [from_rank, to_rank) that has data for the component. false at the
// first writer that fails or write error.
bool write_registered_component_sections(FILE* file, int component, int from_rank, int to_rank);
// The same for the link's sections of the rank range [from_rank, to_rank).
bool write_registered_knot_sections(FILE* file, int from_rank, int to_rank);
