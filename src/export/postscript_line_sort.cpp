/*
 * Sorts a text file of any number of lines by the number each line starts with, holding only about
 * a memory budget of text at a time. The input is cut into chunks, each sorted in memory; if one
 * chunk takes it all, that is written straight to the result, otherwise the chunks become run
 * files that are merged in groups until a last merge gives the result. Lines with equal numbers
 * are ordered by their bytes, in the chunks and in the merges alike, so the result does not depend
 * on where the input was cut.
 */
#include "export/postscript_line_sort.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <queue>
#include <vector>

#include "core/files.h"
#include "core/output.h"

namespace {

// Bounds the files open in one merge to 64 inputs and the output. With 256 KiB per buffer a full
// merge takes about 16 MiB, which the memory budget does not count.
constexpr size_t kMergeFanIn = 64;
constexpr size_t kFileBuffer = size_t(1) << 18;

// One line of a run held in memory: its key and where its bytes lie in the arena.
struct LineEntry {
    double key;
    // An offset, not a pointer, because the arena may move as it grows.
    uint64_t offset;
    uint32_t length;
};

// A text file read line by line through a large buffer.
class LineReader {
  public:
    // The file stays the caller's to close.
    explicit LineReader(FILE* f) : file_(f), buffer_(kFileBuffer) {}
    // The next line without its newline; false at the end of the file.
    bool next(std::string& line) {
        line.clear();
        while (true) {
            if (at_ == end_) {
                if (eof_) return !line.empty();
                end_ = std::fread(buffer_.data(), 1, buffer_.size(), file_);
                at_ = 0;
                // A read error also ends up here and looks like the end of the file, so callers
                // must ask failed() afterwards. A last line without a newline is still delivered.
                if (end_ == 0) {
                    eof_ = true;
                    return !line.empty();
                }
            }
            const char* start = buffer_.data() + at_;
            const void* nl = std::memchr(start, '\n', end_ - at_);
            if (nl) {
                const size_t n = (const char*)nl - start;
                line.append(start, n);
                at_ += n + 1;
                return true;
            }
            // The line runs past the buffer: keep this part and append the rest after the next
            // read.
            line.append(start, end_ - at_);
            at_ = end_;
        }
    }
    bool failed() const { return std::ferror(file_) != 0; }

  private:
    FILE* file_;
    std::vector<char> buffer_;
    size_t at_ = 0, end_ = 0;
    bool eof_ = false;
};

FILE* open_or_report(const std::string& path, const char* mode) {
    FILE* f = std::fopen(path.c_str(), mode);
    if (!f) report_formatted("!can't open scratch file `%s' for sorting", path.c_str());
    return f;
}

// The writers don't test each fwrite, so this result alone decides whether a file counts as
// written.
bool close_written(FILE* f) { return close_file_checked(f) != 0; }

bool entry_less(const LineEntry& a, const LineEntry& b, const char* arena) {
    if (a.key < b.key) return true;
    if (b.key < a.key) return false;
    // Bytes compare as unsigned, as std::string does in the merge; both orders must agree or the
    // runs would not be sorted for it. On a common prefix the shorter line comes first.
    const int c = std::memcmp(arena + a.offset, arena + b.offset, std::min(a.length, b.length));
    return c < 0 || (c == 0 && a.length < b.length);
}

// Writes the held lines sorted into path.
bool write_sorted_run(std::vector<LineEntry>& entries, const std::string& arena, const std::string& path) {
    const char* base = arena.data();
    std::sort(entries.begin(), entries.end(),
              [base](const LineEntry& a, const LineEntry& b) { return entry_less(a, b, base); });
    FILE* out = open_or_report(path, "w");
    if (!out) return false;
    std::vector<char> buffer(kFileBuffer);
    // Must precede the first write, and the buffer must outlive the stream, which is closed before
    // the function returns.
    std::setvbuf(out, buffer.data(), _IOFBF, buffer.size());
    for (const LineEntry& e : entries) {
        std::fwrite(base + e.offset, 1, e.length, out);
        std::fputc('\n', out);
    }
    return close_written(out);
}

struct MergeSource {
    LineReader reader;
    std::string line;
    double key = 0;
};

// Merges the sorted files into path.
bool merge_runs(const std::vector<std::string>& inputs, const std::string& path) {
    std::vector<FILE*> files;
    std::vector<MergeSource> sources;
    sources.reserve(inputs.size());
    bool ok = true;
    for (const std::string& name : inputs) {
        FILE* f = open_or_report(name, "r");
        if (!f) {
            ok = false;
            break;
        }
        files.push_back(f);
        sources.push_back(MergeSource{LineReader(f), {}, 0});
    }
    FILE* out = ok ? open_or_report(path, "w") : nullptr;
    if (out) {
        std::vector<char> buffer(kFileBuffer);
        std::setvbuf(out, buffer.data(), _IOFBF, buffer.size());
        // The queue keeps its largest element on top, so the comparison is reversed to bring up
        // the smallest line.
        auto later = [&sources](size_t a, size_t b) {
            const MergeSource &x = sources[a], &y = sources[b];
            if (x.key != y.key) return y.key < x.key;
            return y.line < x.line;
        };
        std::priority_queue<size_t, std::vector<size_t>, decltype(later)> heap(later);
        for (size_t i = 0; i < sources.size(); i++)
            if (sources[i].reader.next(sources[i].line)) {
                sources[i].key = leading_line_number(sources[i].line);
                heap.push(i);
            }
        while (!heap.empty()) {
            const size_t i = heap.top();
            // The index leaves the heap before its source reads on, since changing the key of a
            // queued source would break the heap's order.
            heap.pop();
            MergeSource& s = sources[i];
            std::fwrite(s.line.data(), 1, s.line.size(), out);
            std::fputc('\n', out);
            if (s.reader.next(s.line)) {
                s.key = leading_line_number(s.line);
                heap.push(i);
            }
        }
        for (const MergeSource& s : sources)
            if (s.reader.failed()) ok = false;
        if (!close_written(out)) ok = false;
    } else {
        ok = false;
    }
    for (FILE* f : files) std::fclose(f);
    return ok;
}

}  // namespace

// Blanks, a sign, digits and a fraction are read, but no exponent: "  -12.5 bd0" gives -12.5 and
// "1e3" gives 1. Without a digit, or when the value is out of range, the key is 0.
double leading_line_number(std::string_view line) {
    size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) i++;
    const size_t start = i;
    if (i < line.size() && (line[i] == '-' || line[i] == '+')) i++;
    const size_t digits = i;
    while (i < line.size() && line[i] >= '0' && line[i] <= '9') i++;
    size_t count = i - digits;
    if (i < line.size() && line[i] == '.') {
        const size_t f = ++i;
        while (i < line.size() && line[i] >= '0' && line[i] <= '9') i++;
        count += i - f;
    }
    if (count == 0) return 0.0;
    size_t from = start;
    // from_chars accepts a minus sign but not a plus.
    if (line[from] == '+') from++;
    double value = 0.0;
    const auto r = std::from_chars(line.data() + from, line.data() + i, value, std::chars_format::fixed);
    if (r.ec != std::errc()) return 0.0;
    return value == 0.0 ? 0.0 : value;  // -0 sorts with 0
}

// The same order as entry_less, for two separate lines.
bool raw_line_less(std::string_view a, std::string_view b) {
    const double ka = leading_line_number(a), kb = leading_line_number(b);
    if (ka != kb) return ka < kb;
    return a < b;
}

bool sort_lines_by_leading_number(const std::string& in_path, const std::string& out_path,
                                  const std::string& run_prefix, size_t memory_budget) {
    FILE* in = open_or_report(in_path, "r");
    if (!in) return false;
    memory_budget = std::max(memory_budget, size_t(1) << 12);
    LineReader reader(in);
    std::string arena;
    std::vector<LineEntry> entries;
    std::vector<std::string> runs;
    std::string line;
    bool ok = true;
    bool more = true;
    while (more && ok) {
        arena.clear();
        entries.clear();
        while ((more = reader.next(line))) {
            entries.push_back(LineEntry{leading_line_number(line), arena.size(), (uint32_t)line.size()});
            arena += line;
            // Tested after adding, so even a line larger than the budget makes progress. With
            // 24-byte entries, 40-byte lines fill the least budget of 4096 after 64 lines.
            if (arena.size() + entries.size() * sizeof(LineEntry) >= memory_budget) break;
        }
        if (reader.failed()) {
            report_formatted("!can't read scratch file `%s'", in_path.c_str());
            ok = false;
            break;
        }
        // Also taken for an empty input, which gives an empty result.
        if (runs.empty() && !more) {
            // Everything fits: one sorted run is the result.
            ok = write_sorted_run(entries, arena, out_path);
            std::fclose(in);
            return ok;
        }
        // The previous chunk ended exactly with the last line, so nothing is left.
        if (entries.empty()) break;
        const std::string run = run_prefix + "r" + std::to_string(runs.size());
        ok = write_sorted_run(entries, arena, run);
        // Listed even if writing failed, so that the cleanup at the end removes it.
        runs.push_back(run);
    }
    std::fclose(in);
    arena.clear();
    arena.shrink_to_fit();
    entries.clear();
    entries.shrink_to_fit();
    // Merge groups of runs into longer runs until one merge gives the result.
    size_t next_run = runs.size();
    // For example, 130 runs become three, from groups of 64, 64 and 2, and the last merge joins
    // those.
    while (ok && runs.size() > kMergeFanIn) {
        std::vector<std::string> merged;
        for (size_t at = 0; at < runs.size() && ok; at += kMergeFanIn) {
            const std::vector<std::string> group(runs.begin() + at,
                                                 runs.begin() + std::min(runs.size(), at + kMergeFanIn));
            const std::string run = run_prefix + "r" + std::to_string(next_run++);
            ok = merge_runs(group, run);
            for (const std::string& g : group) std::remove(g.c_str());
            merged.push_back(run);
        }
        runs.swap(merged);
    }
    if (ok) ok = merge_runs(runs, out_path);
    for (const std::string& r : runs) std::remove(r.c_str());
    return ok;
}
