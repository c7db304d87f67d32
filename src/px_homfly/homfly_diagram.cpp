/*
 * Turns crossing data or a Gauss code into a table that joins each outgoing port of a crossing to
 * the incoming port its strand reaches next. Both readers give the numbers in the text dense
 * indexes, gather visits per component and signs, and pass them through finish to
 * build_homfly_diagram, which checks them, links the ports and has is_planar count the faces. The
 * diagram is emptied before reading or building starts, so a false return leaves it empty, with
 * the reason in the error string.
 */
#include "homfly_diagram.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <map>

namespace {

// The attribute lets the compiler check arguments against the format. A reason longer than 159
// characters is cut to fit.
__attribute__((format(printf, 1, 2))) std::string format_reason(const char* format, ...) {
    char reason[160];
    va_list args;
    va_start(args, format);
    std::vsnprintf(reason, sizeof reason, format, args);
    va_end(args);
    return reason;
}

// The faces of the diagram: arrive at a crossing through a port, turn to the next port
// counter-clockwise and follow its edge. A connected diagram of n crossings lies in the
// plane exactly when it has n + 2 faces.
bool is_planar(const HomflyDiagram& d) {
    const int ports = 4 * d.crossings();
    // connected pieces, through the edges
    std::vector<int> piece(d.crossings(), -1);
    int pieces = 0;
    std::vector<int> stack;
    for (int c = 0; c < d.crossings(); c++) {
        if (piece[c] >= 0) continue;
        piece[c] = pieces;
        stack.push_back(c);
        // An explicit stack avoids deep recursion on large pieces. A crossing gets its piece
        // number when it is pushed, so it is pushed only once.
        while (!stack.empty()) {
            const int x = stack.back();
            stack.pop_back();
            for (int k = 0; k < 4; k++) {
                const int y = d.link[4 * x + k] / 4;
                if (piece[y] < 0) {
                    piece[y] = pieces;
                    stack.push_back(y);
                }
            }
        }
        pieces++;
    }
    std::vector<char> seen(ports, 0);
    int faces = 0;
    for (int start = 0; start < ports; start++) {
        if (seen[start]) continue;
        faces++;
        // Turning and following an edge are both one-to-one on the ports, so the walk closes
        // exactly where it began and each port belongs to one face.
        for (int p = start; !seen[p];) {
            seen[p] = 1;
            const int c = p / 4;
            const int q = 4 * c + homfly_port_at(d.sign[c], (homfly_port_position(d.sign[c], p % 4) + 1) % 4);
            p = d.link[q];
        }
    }
    // Pieces are counted as if each lay on its own sphere, so each adds 2 to its number of
    // crossings. The curl a1+b1+ has the faces {0}, {1} and {2, 3}, and 3 = 1 + 2; a1+a2+b1+b2+
    // has only 2 faces where 4 are needed. Without crossings both sides are 0.
    return faces == d.crossings() + 2 * pieces;
}

// A cursor over white-space separated integers.
class NumberReader {
  public:
    NumberReader(const char* text, size_t size) : text_(text), size_(size) {}
    bool at_end() {
        skip_space();
        return at_ >= size_;
    }
    // The next integer within [low, high].
    bool next(long low, long high, long& value) {
        skip_space();
        bool negative = false;
        if (at_ < size_ && (text_[at_] == '+' || text_[at_] == '-')) negative = text_[at_++] == '-';
        const size_t start = at_;
        long magnitude = 0;
        while (at_ < size_ && std::isdigit((unsigned char)text_[at_])) {
            // Tested before each further digit, so a long digit string is stopped early; a value
            // just past the bound is left to the range test.
            if (magnitude > 1000000000L) return false;
            magnitude = magnitude * 10 + (text_[at_++] - '0');
        }
        // A number needs a digit and must end at white space or the end of the text, so 12x and
        // 1.5 fail. The cursor is not put back on failure; the callers give up at once.
        if (at_ == start || (at_ < size_ && !std::isspace((unsigned char)text_[at_]))) return false;
        value = negative ? -magnitude : magnitude;
        return value >= low && value <= high;
    }

  private:
    void skip_space() {
        while (at_ < size_ && std::isspace((unsigned char)text_[at_])) at_++;
    }
    const char* text_;
    size_t size_;
    size_t at_ = 0;
};

// Dense crossing numbers for the numbers a file uses, in order of first appearance.
class CrossingNumbers {
  public:
    // -1 when a new number would pass the limit
    int index(long number) {
        auto found = index_.find(number);
        if (found != index_.end()) return found->second;
        // Only a new number can hit the limit; known ones are still found when the table is full.
        if ((int)index_.size() >= kMaxHomflyCrossings) return -1;
        const int i = (int)index_.size();
        index_.emplace(number, i);
        numbers_.push_back(number);
        return i;
    }
    int find(long number) const {
        auto found = index_.find(number);
        return found == index_.end() ? -1 : found->second;
    }
    int count() const { return (int)numbers_.size(); }
    long number(int i) const { return numbers_[i]; }

  private:
    std::map<long, int> index_;
    std::vector<long> numbers_;
};

// Repeats checks of build_homfly_diagram, because only here can a reason name the crossing by its
// number in the text instead of its dense index. signs must hold one entry per known number, 0 for
// a sign not given.
bool finish(const std::vector<std::vector<HomflyVisit>>& components, const std::vector<int>& signs,
            const CrossingNumbers& numbers, HomflyDiagram& diagram, std::string& error) {
    std::vector<int> over(numbers.count(), 0), under(numbers.count(), 0);
    for (const auto& component : components)
        for (const HomflyVisit& v : component) (v.over ? over : under)[v.crossing]++;
    for (int c = 0; c < numbers.count(); c++) {
        if (signs[c] == 0) {
            error = format_reason("crossing %ld has no sign", numbers.number(c));
            return false;
        }
        if (over[c] != 1 || under[c] != 1) {
            error = format_reason("crossing %ld is not passed once over and once under", numbers.number(c));
            return false;
        }
    }
    return build_homfly_diagram(components, signs, diagram, error);
}

}  // namespace

bool build_homfly_diagram(const std::vector<std::vector<HomflyVisit>>& components,
                          const std::vector<int>& signs, HomflyDiagram& diagram, std::string& error) {
    diagram = HomflyDiagram{};
    const int n = (int)signs.size();
    std::vector<int> over_visits(n, 0), under_visits(n, 0);
    for (const auto& component : components)
        for (const HomflyVisit& v : component) {
            if (v.crossing < 0 || v.crossing >= n) {
                error = "a visit names no crossing";
                return false;
            }
            (v.over ? over_visits : under_visits)[v.crossing]++;
        }
    for (int c = 0; c < n; c++) {
        if (signs[c] != 1 && signs[c] != -1) {
            error = format_reason("crossing %d has a sign other than +1 or -1", c);
            return false;
        }
        if (over_visits[c] != 1 || under_visits[c] != 1) {
            error = format_reason("crossing %d is not passed once over and once under", c);
            return false;
        }
    }
    diagram.sign.assign(signs.begin(), signs.end());
    // The -1 entries are placeholders. n crossings have 2n visits, and each step along a component
    // fills one outgoing and one incoming port, so all 4n are overwritten.
    diagram.link.assign(4 * n, -1);
    for (const auto& component : components) {
        if (component.empty()) {
            diagram.free_circles++;
            continue;
        }
        for (size_t i = 0; i < component.size(); i++) {
            const HomflyVisit& from = component[i];
            // The modulo joins the last visit to the first and closes the strand. In
            // a1-b2-a3-b1-a2-b3- the first step leaves crossing 0 over, port 3, and enters
            // crossing 1 under, port 4, so link[3] = 4 and link[4] = 3.
            const HomflyVisit& to = component[(i + 1) % component.size()];
            const int out = 4 * from.crossing + (from.over ? 3 : 1);
            const int in = 4 * to.crossing + (to.over ? 2 : 0);
            diagram.link[out] = in;
            diagram.link[in] = out;
        }
    }
    // The face walk needs the finished links, so this test comes last and has to empty a filled
    // diagram when it fails.
    if (!is_planar(diagram)) {
        diagram = HomflyDiagram{};
        error = "the crossings describe no diagram in the plane";
        return false;
    }
    return true;
}

// Components come first and sign lines after, because a sign line may only name a crossing that a
// visit has introduced.
bool read_homfly_crossing_data(const char* text, size_t size, HomflyDiagram& diagram, std::string& error) {
    diagram = HomflyDiagram{};
    NumberReader reader(text, size);
    long component_count = 0;
    if (reader.at_end()) {
        error = "no component count";
        return false;
    }
    if (!reader.next(1, kMaxHomflyCrossings, component_count)) {
        error = format_reason("the component count is no integer from 1 to %d", kMaxHomflyCrossings);
        return false;
    }
    CrossingNumbers numbers;
    // A component with a visit count of 0 stays an empty list and becomes a free circle.
    std::vector<std::vector<HomflyVisit>> components(component_count);
    long total_visits = 0;
    for (long k = 0; k < component_count; k++) {
        long visits = 0;
        // Each crossing is visited twice, so more than 10000 visits could never fit 5000
        // crossings. The || matters: visits is read before it is added.
        if (!reader.next(0, 2L * kMaxHomflyCrossings, visits) ||
            total_visits + visits > 2L * kMaxHomflyCrossings) {
            error = format_reason("component %ld: the visit count is missing or more than %ld", k + 1,
                                  2L * kMaxHomflyCrossings);
            return false;
        }
        total_visits += visits;
        for (long i = 0; i < visits; i++) {
            long id = 0, level = 0;
            if (!reader.next(-1000000000L, 1000000000L, id)) {
                error = format_reason("component %ld: visit %ld has no crossing number", k + 1, i + 1);
                return false;
            }
            if (!reader.next(-1, 1, level) || level == 0) {
                error = format_reason("component %ld: visit %ld is not marked 1 (over) or -1 (under)", k + 1,
                                      i + 1);
                return false;
            }
            const int c = numbers.index(id);
            if (c < 0) {
                error = format_reason("more than %d crossings", kMaxHomflyCrossings);
                return false;
            }
            components[k].push_back({c, level > 0});
        }
    }
    // 0 means no sign line yet; finish refuses a crossing where it remains.
    std::vector<int> signs(numbers.count(), 0);
    while (!reader.at_end()) {
        long id = 0, s = 0;
        if (!reader.next(-1000000000L, 1000000000L, id)) {
            error = "a crossing line has no crossing number";
            return false;
        }
        const int c = numbers.find(id);
        if (c < 0) {
            error = format_reason("crossing %ld is never visited", id);
            return false;
        }
        if (!reader.next(-1, 1, s) || s == 0) {
            error = format_reason("crossing %ld: the sign is missing or not +1 or -1", id);
            return false;
        }
        if (signs[c] != 0) {
            error = format_reason("crossing %ld has two sign lines", id);
            return false;
        }
        signs[c] = (int)s;
    }
    return finish(components, signs, numbers, diagram, error);
}

// Each visit carries its crossing's sign, so the two visits must agree. An empty text leaves the
// one starting component empty and gives a single free circle.
bool read_homfly_gauss_code(const char* text, size_t size, HomflyDiagram& diagram, std::string& error) {
    diagram = HomflyDiagram{};
    CrossingNumbers numbers;
    std::vector<std::vector<HomflyVisit>> components(1);
    std::vector<int> signs;
    size_t at = 0;
    auto skip_space = [&] {
        while (at < size && std::isspace((unsigned char)text[at])) at++;
    };
    for (skip_space(); at < size; skip_space()) {
        const char c = text[at];
        if (c == '|') {
            components.emplace_back();
            at++;
            continue;
        }
        if (c != 'a' && c != 'b') {
            error = format_reason("unexpected character at offset %ld", (long)at);
            return false;
        }
        at++;
        long number = 0;
        const size_t start = at;
        while (at < size && std::isdigit((unsigned char)text[at])) {
            if (number > 1000000000L) break;
            number = number * 10 + (text[at++] - '0');
        }
        if (at == start || number > 1000000000L) {
            error = format_reason("no crossing number at offset %ld", (long)start);
            return false;
        }
        if (at >= size || (text[at] != '+' && text[at] != '-')) {
            error = format_reason("crossing %ld: no sign at offset %ld", number, (long)at);
            return false;
        }
        const int s = text[at++] == '+' ? 1 : -1;
        const int index = numbers.index(number);
        if (index < 0) {
            error = format_reason("more than %d crossings", kMaxHomflyCrossings);
            return false;
        }
        // Indexes are handed out in order, so one equal to the size of signs marks a first visit.
        // With a1- stored, a later b1+ fails the next test.
        if (index == (int)signs.size()) signs.push_back(s);
        if (signs[index] != s) {
            error = format_reason("crossing %ld has two signs", number);
            return false;
        }
        if (components.size() > (size_t)kMaxHomflyCrossings) {
            error = format_reason("more than %d components", kMaxHomflyCrossings);
            return false;
        }
        components.back().push_back({index, c == 'a'});
    }
    // Bars after the last visit add components that the test inside the loop never sees.
    if (components.size() > (size_t)kMaxHomflyCrossings) {
        error = format_reason("more than %d components", kMaxHomflyCrossings);
        return false;
    }
    return finish(components, signs, numbers, diagram, error);
}

// Only incoming ports are marked, and strands close on themselves, so an unmarked one starts a new
// component. In the curl a1+b1+ port 0 leads through 1 to 2, and through 3 back to 0: one
// component.
int homfly_link_components(const HomflyDiagram& d) {
    std::vector<char> seen(4 * d.crossings(), 0);
    int count = d.free_circles;
    for (int c = 0; c < d.crossings(); c++)
        for (int k = 0; k < 4; k += 2) {
            if (seen[4 * c + k]) continue;
            count++;
            // along the strand: in port -> out port of the same strand -> next in port
            for (int p = 4 * c + k; !seen[p]; p = d.link[4 * (p / 4) + (p % 4) + 1]) seen[p] = 1;
        }
    return count;
}
