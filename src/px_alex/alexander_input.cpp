/*
 * Turns a text of whitespace-separated integers into the crossing data of a diagram, checking each
 * number as it is read. The count comes first and sets both how many pairs follow and the upper
 * bound of each target. The first mismatch ends the reading with a reason, and `input` may then be
 * partly filled, so it is usable only after a true result.
 */
#include "alexander_input.h"

#include <cctype>
#include <cstdio>

namespace {

// A cursor over the text that hands out whitespace-separated integers.
class NumberReader {
  public:
    NumberReader(const char* text, size_t size) : text_(text), size_(size) {}

    void skip_space() {
        while (at_ < size_ && std::isspace((unsigned char)text_[at_])) at_++;
    }
    bool at_end() {
        skip_space();
        return at_ >= size_;
    }
    // The next integer within [low, high]; false when there is none or it lies outside.
    bool next(long low, long high, long& value) {
        skip_space();
        bool negative = false;
        if (at_ < size_ && (text_[at_] == '+' || text_[at_] == '-')) negative = text_[at_++] == '-';
        const size_t digits_start = at_;
        long magnitude = 0;
        while (at_ < size_ && std::isdigit((unsigned char)text_[at_])) {
            // Ends overlong digit runs early; the value is by then far above any bound the reader
            // is called with.
            if (magnitude > 1000000000L) return false;
            magnitude = magnitude * 10 + (text_[at_++] - '0');
        }
        if (at_ == digits_start) return false;
        // A number must end at white space or the end of the text, so "12x" and "1.5" are refused.
        if (at_ < size_ && !std::isspace((unsigned char)text_[at_])) return false;
        value = negative ? -magnitude : magnitude;
        return value >= low && value <= high;
    }

  private:
    const char* text_;
    size_t size_;
    size_t at_ = 0;
};

}  // namespace

bool read_alexander_input(const char* text, size_t size, AlexanderInput& input, std::string& error) {
    input = AlexanderInput{};
    NumberReader reader(text, size);
    if (reader.at_end()) {
        error = "no crossing count";
        return false;
    }
    long n = 0;
    // A count of 0 is valid and gives two empty vectors.
    if (!reader.next(0, kMaxAlexanderCrossings, n)) {
        char reason[96];
        std::snprintf(reason, sizeof reason, "the crossing count is no integer from 0 to %d",
                      kMaxAlexanderCrossings);
        error = reason;
        return false;
    }
    input.crossings = (int)n;
    input.over_target.reserve(n);
    input.sign.reserve(n);
    for (long i = 1; i <= n; i++) {
        long m = 0, s = 0;
        char reason[96];
        if (!reader.next(1, n, m)) {
            std::snprintf(reason, sizeof reason,
                          "crossing %ld: the over strand's crossing is missing or not 1..%ld", i, n);
            error = reason;
            return false;
        }
        // The range lets 0 through, so it is tested separately.
        if (!reader.next(-1, 1, s) || s == 0) {
            std::snprintf(reason, sizeof reason, "crossing %ld: the sign is missing or not +1 or -1", i);
            error = reason;
            return false;
        }
        input.over_target.push_back((int)m);
        input.sign.push_back((int)s);
    }
    // Trailing white space is accepted, since at_end skips it first.
    if (!reader.at_end()) {
        error = "more numbers than the crossing count calls for";
        return false;
    }
    return true;
}
