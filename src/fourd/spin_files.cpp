/*
 * Saves the records of the spun surface to a file and loads such a file back as the current
 * surface. A load parses into a list of its own, closes the file, moves the records into the
 * shared surface, then sets the state flags and projects the new corners, so a binary file that
 * fails to parse changes nothing. Colours, visible bytes and projections are not stored: the first
 * two are set on loading and the last are worked out again. Marker records survive the binary form
 * because their kind is coded in a corner.
 */
#include "fourd/spin_files.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "core/commands.h"
#include "core/files.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "core/runtime.h"
#include "fourd/fourd.h"
#include "io/byte_order.h"
#include "render/knot_drawer.h"
#include "render/materials.h"

using namespace fourd;

namespace {

constexpr uint32_t kLoadedColour = 0xffaa8844u;
// Four corners of four 4-byte floats: 4 x 4 x 4 = 64.
constexpr int kRecordBytes = 64;

// A loaded record: its colour and visible byte, the marker rule applied.
void finish_loaded_record(SpinSegment4ds& r, int index) {
    r.colour = kLoadedColour;
    r.visible = 1;
    // Rounding lets a corner such as (12344.8, 12345.3) still count as a marker. Its z then sets
    // the byte: 2 gives 2, 256 gives 0 and hides the record in the line and polygon styles, and -1
    // gives 255.
    if (std::lround(r.corner[0].x) == 12345 && std::lround(r.corner[0].y) == 12345) {
        const double z = r.corner[0].z;
        // the low byte of the nearest integer (a z beyond any integer counts as 0)
        const long long rounded = std::isfinite(z) && std::fabs(z) < 9e18 ? std::llround(z) : 0;
        r.visible = (unsigned char)(rounded & 0xff);
        if (prm::verbose > 2) print_printf("%d:%d  ", index, r.visible);
    }
}

// The records become the surface: the array grows when it must (the old one is kept
// when memory cannot be had for the new).
bool install_loaded_records(const std::vector<SpinSegment4ds>& loaded) {
    SpunSurface& s = spun_surface;
    const int n = (int)loaded.size();
    if (n > s.capacity) {
        print_printf("getting memory for %d SpinSegment4ds\n", n);
        try {
            std::vector<SpinSegment4ds> grown(loaded);
            s.records.swap(grown);
        } catch (const std::bad_alloc&) {
            std::vector<SpinSegment4ds>().swap(s.records);
            s.capacity = 0;
            s.count = 0;
            s.records_bead_count = -1;
            s.records_steps = -1;
            report_message("!can't get memory for spin segments");
            return false;
        }
        s.capacity = n;
    } else {
        // This needs records to hold at least capacity elements, since std::copy does not grow the
        // vector. Elements past the new count stay behind, which is why count and not the vector's
        // size tells how many are in use.
        std::copy(loaded.begin(), loaded.end(), s.records.begin());
    }
    s.count = n;
    return true;
}

void finish_load(const char* name) {
    SpunSurface& s = spun_surface;
    print_printf("data loaded from file `%s'!!!!!!!!**!!\n", name);
    s.needs_respin = 0;
    s.kind = kSurfaceSpun;
    s.suspension_valid = 0;
    s.spun_valid = 1;
    spin_surface_from_file = 1;
    set_knot_drawing_mode(kDrawFourDScene);
    prm::dirty = 1;
    // The rotation and the projection must be in place before the last call, which fills in the
    // projected points that the file does not hold.
    build_rotation();
    if (render::projection_4d_mode != installed_projection_4d_mode) install_4d_projection();
    derive_4d_drawing_style();
    reproject_spun_surface();
}

// Gives the length in bytes and puts the position back, so reading can start where it stood. A
// failure gives -1, which the binary reader then takes as too short.
long long stream_size(FILE* f) {
    const long here = std::ftell(f);
    if (here < 0 || std::fseek(f, 0, SEEK_END) != 0) return -1;
    const long end = std::ftell(f);
    std::fseek(f, here, SEEK_SET);
    return end;
}

}  // namespace

SpinFileRead read_spin_segments_binary(FILE* f, long long size, std::vector<SpinSegment4ds>& records) {
    int32_t magic = 0, count = 0;
    if (!read_int_be(&magic, f) || magic != kSpinFileMagic) return SpinFileRead::bad_magic;
    if (!read_int_be(&count, f)) return SpinFileRead::too_short;
    if (count < 0) return SpinFileRead::bad_count;
    // Checked before any memory is asked for, so a wrong count can't cause a huge allocation: a
    // count of 2 needs 8 + 128 = 136 bytes. The product is taken in long long because 64 * count
    // can overflow an int.
    if (size < 8 + (long long)kRecordBytes * count) return SpinFileRead::too_short;
    std::vector<SpinSegment4ds> loaded;
    try {
        loaded.resize((size_t)count);
    } catch (const std::bad_alloc&) {
        return SpinFileRead::no_memory;
    }
    for (int k = 0; k < count; k++) {
        SpinSegment4ds& r = loaded[k];
        for (vector4& c : r.corner) {
            double* v[4] = {&c.x, &c.y, &c.z, &c.w};
            for (double* value : v)
                if (!read_float_be_as_double(value, f)) return SpinFileRead::too_short;
        }
        finish_loaded_record(r, k);
    }
    records.swap(loaded);
    return SpinFileRead::ok;
}

void read_spin_segments_text(FILE* f, std::vector<SpinSegment4ds>& records) {
    std::vector<SpinSegment4ds> loaded;
    std::string line;
    int c = 0;
    while (c != EOF) {
        line.clear();
        while ((c = std::fgetc(f)) != EOF && c != '\n') line.push_back((char)c);
        // A last line without a line end is still parsed; only an empty one ends the loop.
        if (c == EOF && line.empty()) break;
        // the line end (LF, or CR LF) is no part of the numbers
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
        std::vector<std::string> words;
        size_t at = 0;
        while (at < line.size()) {
            const size_t next = line.find(' ', at);
            const size_t stop = next == std::string::npos ? line.size() : next;
            if (stop > at) words.push_back(line.substr(at, stop - at));
            at = stop + 1;
        }
        const int n = (int)words.size();
        // Both tests skip the line and differ only in the message: 0 to 11 words, a blank line
        // included, give the first, and 12 to 15 or more than 16 the second.
        if (n < 12) {
            report_formatted_int("!expecting at least 12 coordinates, found %d", n);
            continue;
        }
        if (n != 16) {
            report_formatted_int("!inappropriate number of coordinates (%d)", n);
            continue;
        }
        SpinSegment4ds r;
        for (int k = 0; k < 4; k++) {
            vector4& v = r.corner[k];
            v.x = std::atof(words[4 * k].c_str());
            v.y = std::atof(words[4 * k + 1].c_str());
            v.z = std::atof(words[4 * k + 2].c_str());
            v.w = std::atof(words[4 * k + 3].c_str());
        }
        // The marker rule is not applied to text, so a 12345 corner loads as an ordinary record.
        r.colour = kLoadedColour;
        r.visible = 1;
        loaded.push_back(r);
    }
    records.swap(loaded);
}

bool write_spin_segments_binary(FILE* f, const SpinSegment4ds* records, int count) {
    const int32_t magic = kSpinFileMagic, n = count;
    write_int_be(&magic, f);
    write_int_be(&n, f);
    for (int k = 0; k < count; k++)
        for (const vector4& c : records[k].corner) {
            const double v[4] = {c.x, c.y, c.z, c.w};
            for (const double& value : v) write_double_as_float_be(&value, f);
        }
    // The stream's error flag stays set once a write fails, so one test at the end covers them
    // all.
    return !std::ferror(f);
}

void save_spun_knot(const char* name) {
    if (secure_mode_refuses("writing a spin-segment file")) return;
    std::string file = name && *name ? name : "surface";
    if (!ends_with_ignoring_case(".4ds", file.c_str())) file += ".4ds";
    FILE* f = nullptr;
    if (!open_file_on_path(file.c_str(), "wb", &f)) return;
    const bool written = write_spin_segments_binary(f, spun_surface.records.data(), spun_surface.count);
    // Closed whether or not the writing worked, and before success is claimed, because buffered
    // bytes may fail only at the close.
    const bool closed = close_file_checked(f) != 0;
    if (!written) {
        report_formatted("!could not write file `%s'", file.c_str());
        return;
    }
    if (closed) print_printf("Data saved to file `%s'.\n", file.c_str());
}

void load_spin_segments(const char* name) {
    if (!name || !*name) {
        report_message("!needs a file name");
        return;
    }
    const bool text = ends_with_ignoring_case(".txt", name);
    FILE* f = nullptr;
    if (!open_regular_file_on_path(name, text ? "r" : "rb", text ? kTextFileSizeLimit : kKnotFileSizeLimit,
                                   &f))
        return;
    std::vector<SpinSegment4ds> loaded;
    if (text) {
        read_spin_segments_text(f, loaded);
    } else {
        // Each failure closes the file itself, since the fclose below is reached only after ok or
        // a text file.
        switch (read_spin_segments_binary(f, stream_size(f), loaded)) {
            case SpinFileRead::ok: break;
            case SpinFileRead::bad_magic:
                std::fclose(f);
                report_message("!bad magic number");
                return;
            case SpinFileRead::bad_count:
                std::fclose(f);
                report_formatted("!bad number of records in file `%s'", name);
                return;
            case SpinFileRead::no_memory:
                std::fclose(f);
                report_message("!can't get memory for spin segments");
                return;
            case SpinFileRead::too_short:
                std::fclose(f);
                report_formatted("!file `%s' is too short", name);
                return;
        }
    }
    std::fclose(f);
    if (!install_loaded_records(loaded)) return;
    finish_load(name);
}

// `ssave [FILE]`
static COMMAND_HANDLER(ssave_command) { save_spun_knot(args.count() >= 1 ? args.word(1) : nullptr); }

// `sload FILE`
static COMMAND_HANDLER(sload_command) { load_spin_segments(args.count() >= 1 ? args.word(1) : nullptr); }

void register_spin_file_commands() {
    register_command("ssave", ssave_command);
    register_command("sload", sload_command);
}
