// What the developer `test` command needs of the libraries that stand beside it: the
// tangle, sound, links, export and DNA libraries fill the slots at start-up.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/vector.h"

struct TangleTestServices {
    // The decoded bytes of an LZWE file, or nothing after the reader's own message.
    std::optional<std::vector<uint8_t>> (*read_lzwe)(const std::string& path, bool verbose) = nullptr;
    // The rational tangles up to limit crossings from position skip of the zoo (p, q);
    // ok false and the generator's error text on a refusal.
    std::vector<std::pair<int, int>> (*zoo_fractions)(int limit, long long skip, bool& ok,
                                                      std::string& error) = nullptr;
};

void install_tangle_test_services(const TangleTestServices& services);
const TangleTestServices& tangle_test_services();

struct SoundTestServices {
    // What the retired OpenAL option prints.
    void (*report_oal_option_retired)() = nullptr;
};
void install_sound_test_services(const SoundTestServices& services);

struct LinksTestServices {
    // The operating system's major and minor version (also logs the environment).
    void (*environment)(int* major, int* minor) = nullptr;
};
void install_links_test_services(const LinksTestServices& services);

struct ExportTestServices {
    // Reads an MRC density map and its sizes; false after a report.
    bool (*read_mrc)(const char* path, int* nx, int* ny, int* nz) = nullptr;
};
void install_export_test_services(const ExportTestServices& services);

struct DnaTestServices {
    // Appends a DNA arc of n edges and the given length between p0 and p3, leaving along
    // t0 and arriving along t3 (unit-sphere coordinates); false when it cannot be made.
    bool (*create_arc)(const Point& p0, const Point& t0, const Point& p3, const Point& t3, int n,
                       double length) = nullptr;
};
void install_dna_test_services(const DnaTestServices& services);
