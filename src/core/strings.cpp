/*
 * Cuts, changes, tests and prints text byte by byte in std::string. split_string is the base: line
 * printing, word wrapping, the weighted draw and the date parser all cut their input with it, the
 * last three dropping empty pieces. parse_time_point in turn feeds the field printer and the time
 * difference. Apart from a constant plural table the functions keep no state of their own, so the
 * order of calls does not matter. Input they cannot use comes back as an empty text, a preset or
 * an error text.
 */
#include "core/strings.h"

#include <cstdarg>
#include <cstdio>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "core/output.h"
#include "core/random.h"

// Nouns whose plural is not formed by appending "s".
static const std::unordered_map<std::string, std::string> irregular_plurals = {
    {"alias", "aliases"},
};

std::vector<std::string> split_string(const std::string& delimiter, const std::string& text,
                                      bool drop_empty) {
    std::vector<std::string> pieces;
    // An empty delimiter would match at start again and again without moving on, so the loop must
    // not be entered with one.
    if (delimiter.empty()) return pieces;
    size_t start = 0;
    for (;;) {
        // With no further match the rest becomes the last piece, so a text that ends in the
        // delimiter still yields a final empty piece. The search resumes behind the whole match:
        // "aaa" cut at "aa" gives "" and "a".
        size_t at = text.find(delimiter, start);
        std::string piece = text.substr(start, at == std::string::npos ? std::string::npos : at - start);
        if (!(drop_empty && piece.empty())) pieces.push_back(std::move(piece));
        if (at == std::string::npos) break;
        start = at + delimiter.size();
    }
    return pieces;
}

void print_text_lines(const std::string& text) {
    // Empty pieces are kept so that blank lines survive. "a\nb\n" splits into "a", "b" and "", and
    // skipping that empty last piece makes the output end in exactly one newline.
    std::vector<std::string> lines = split_string("\n", text);
    for (size_t i = 0; i < lines.size(); i++) {
        // a single line may still exceed what one print accepts: print_output_string cuts it
        if (i + 1 < lines.size()) {
            print_output_string(lines[i] + "\n");
        } else if (!lines[i].empty()) {
            print_output_string(lines[i]);
        }
    }
}

void replace_all_occurrences(std::string& text, const std::string& from, const std::string& to) {
    // find would report an empty from at every position, and the loop would never end.
    if (from.empty()) return;
    size_t at = 0;
    while ((at = text.find(from, at)) != std::string::npos) {
        text.replace(at, from.size(), to);
        // Stepping over the inserted text keeps the loop finite when to contains from: "a" to "aa"
        // turns "aba" into "aabaa".
        at += to.size();
    }
}

void replace_all_pairs(std::string& text, const std::vector<std::string>& from,
                       const std::vector<std::string>& to) {
    size_t n = std::min(from.size(), to.size());
    // Later pairs also work on what earlier ones inserted: a to b followed by b to c turns "a"
    // into "c", so the order of the lists matters.
    for (size_t i = 0; i < n; i++) replace_all_occurrences(text, from[i], to[i]);
}

bool string_contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

bool string_starts_with(const std::string& text, const std::string& prefix) {
    if (prefix.empty()) return false;
    // compare clips the range to the text's length, so a text shorter than the prefix simply
    // compares unequal.
    return text.compare(0, prefix.size(), prefix) == 0;
}

bool string_ends_with(const std::string& text, const std::string& suffix) {
    // Without this test the unsigned subtraction below would wrap and compare would throw.
    if (suffix.size() > text.size()) return false;
    return text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

void append_string_suffix_unless_present(const std::string& suffix, std::string& text) {
    if (!string_ends_with(text, suffix)) text += suffix;
}

std::string trim_characters(const std::string& text, const std::string& set) {
    size_t a = text.find_first_not_of(set);
    if (a == std::string::npos) return "";
    size_t b = text.find_last_not_of(set);
    // Once a first character outside set exists, a last one does too, so b needs no test. "  ab "
    // trimmed of spaces has a = 2 and b = 3, giving two characters from position 2.
    return text.substr(a, b - a + 1);
}

std::string trim_characters_left(const std::string& text, const std::string& set) {
    size_t a = text.find_first_not_of(set);
    return a == std::string::npos ? std::string() : text.substr(a);
}

std::string trim_characters_right(const std::string& text, const std::string& set) {
    size_t b = text.find_last_not_of(set);
    return b == std::string::npos ? std::string() : text.substr(0, b + 1);
}

std::string lowercase_string(std::string text) {
    // tolower is undefined for negative values other than EOF, hence the cast for bytes above 127.
    // The result follows the current C locale.
    for (char& c : text) c = (char)std::tolower((unsigned char)c);
    return text;
}

std::string capitalise_string(std::string text) {
    text = lowercase_string(std::move(text));
    if (!text.empty()) text[0] = (char)std::toupper((unsigned char)text[0]);
    return text;
}

std::string format_count_noun(long count, const std::string& noun) {
    std::string s = std::to_string(count) + " ";
    if (count == 1) return s + noun;
    // The whole noun is the key, in exactly this spelling. 0 and negative counts come here too: "0
    // aliases".
    auto irregular = irregular_plurals.find(noun);
    return s + (irregular != irregular_plurals.end() ? irregular->second : noun + "s");
}

std::vector<std::string> wrap_words(const std::string& delimiter, const std::string& text, int width) {
    if (width <= 0) width = 1222333444;
    std::vector<std::string> words = split_string(delimiter, text, true);
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < words.size(); i++) {
        line += words[i];
        if (i + 1 < words.size()) line += delimiter;
        // The delimiter counts towards the length, and a line of exactly width goes on growing.
        // With width 4, "aa bb cc" gives "aa bb " (6 characters) and then "cc".
        if (line.size() > (size_t)width) {
            lines.push_back(line);
            line.clear();
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

std::string choose_weighted_random_item(const std::string& items, std::string& weights,
                                        const std::string& delimiter) {
    std::vector<std::string> item_list = split_string(delimiter, items, true);
    if (item_list.empty()) return "bad data t";
    if (weights.empty()) {
        // One weight per non-empty item, joined by the same delimiter so that the split below
        // reads them back: three items give "1 1 1" for a space. The caller's string keeps this
        // text for later draws.
        for (size_t i = 0; i < item_list.size(); i++) weights += i ? delimiter + "1" : std::string("1");
    }
    std::vector<std::string> weight_texts = split_string(delimiter, weights, true);
    if (weight_texts.empty()) return "bad data p";
    std::vector<double> weight_values;
    double sum = 0;
    for (const std::string& w : weight_texts) {
        double value = std::strtod(w.c_str(), nullptr);
        // Written as a negation so that NaN is refused as well; a weight without a leading number
        // reads as 0 and ends here too.
        if (!(value > 0)) return "non positive value";
        weight_values.push_back(value);
        sum += value;
    }
    if (weight_values.size() != item_list.size()) return "size mismatch";
    // The draw walks along the weights laid end to end. With weights 1, 2, 1 and r = 2.5, the
    // first item is passed, r becomes 1.5, and 1.5 < 2 picks the second.
    double r = random_uniform(0, sum);
    for (size_t i = 0; i < item_list.size(); i++) {
        if (r < weight_values[i]) return item_list[i];
        r -= weight_values[i];
    }
    // Reached when r equals the sum or rounding in the subtractions leaves a small remainder.
    return item_list.back();
}

// The integer at the start of a field; false when there is none or it does not fit an int.
static bool leading_int(const std::string& field, int* out) {
    const char* start = field.c_str();
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it, so an old ERANGE would otherwise reject
    // a good number. Text after the digits is ignored: "12abc" gives 12.
    errno = 0;
    long value = std::strtol(start, &end, 10);
    if (end == start || errno == ERANGE || value < INT_MIN || value > INT_MAX) return false;
    *out = (int)value;
    return true;
}

std::tm parse_time_point(const std::string& text) {
    std::tm t{};
    t.tm_year = 59;
    t.tm_mon = 9;
    t.tm_mday = 22;
    t.tm_hour = 12;
    t.tm_min = 22;
    t.tm_sec = 0;
    t.tm_isdst = 0;
    std::string cleaned = text;
    for (char& c : cleaned) {
        // strchr also finds the terminating zero of the set, so a zero byte in the text needs the
        // extra test. "-" is a separator here, not a sign.
        if (std::strchr(":-_hms", c) && c) c = ' ';
    }
    std::vector<std::string> fields = split_string(" ", cleaned, true);
    // A seventh field is accepted, but the loop below stores only the first six.
    if (fields.size() >= 8) {
        print_output_string("badly formed date `" + text + "'\n");
        return t;
    }
    int* slots[6] = {&t.tm_year, &t.tm_mon, &t.tm_mday, &t.tm_hour, &t.tm_min, &t.tm_sec};
    // std::tm counts years from 1900 and months from 0: "2021 3" is stored as 121 and 2.
    const int bias[6] = {1900, 1, 0, 0, 0, 0};
    for (size_t i = 0; i < fields.size() && i < 6; i++) {
        int value;
        // a field without an integer (or out of range) keeps its preset
        if (!leading_int(fields[i], &value)) continue;
        if ((long)value - bias[i] < INT_MIN) continue;
        *slots[i] = value - bias[i];
    }
    return t;
}

void print_parsed_time_fields(const std::string& text) {
    std::tm t = parse_time_point(text);
    print_printf("y %d m %d d %d h %d m %d s %d\n", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour,
                 t.tm_min, t.tm_sec);
}

std::string seconds_between_time_points(const std::string& from, const std::string& to, bool as_duration) {
    std::tm a = parse_time_point(from);
    std::tm b = parse_time_point(to);
    // mktime reads the fields as local standard time, since tm_isdst is 0, and carries
    // out-of-range fields over, such as a 14th month into the next year. When either conversion
    // fails the difference stays 0.
    std::time_t ta = std::mktime(&a);
    std::time_t tb = std::mktime(&b);
    long seconds = 0;
    // rounded to the nearest second on both sides of zero (adding 0.5 and truncating
    // would make every backward difference a second short)
    if (ta != (std::time_t)-1 && tb != (std::time_t)-1) seconds = std::lround(std::difftime(tb, ta));
    if (!as_duration) return std::to_string(seconds);
    return format_duration((double)seconds);
}

std::string read_text_file_into_string(const std::string& folder, const std::string& name) {
    std::string path = folder + "/" + name;
    FILE* f = std::fopen(path.c_str(), "r");
    // The caller cannot tell a file that does not open from an empty one.
    if (!f) return "";
    std::string text;
    char piece[200];
    size_t n;
    while ((n = std::fread(piece, 1, 199, f)) > 0) text.append(piece, n);
    std::fclose(f);
    return text;
}

void print_string_list_framed(const std::vector<std::string>& list) {
    for (const std::string& s : list) print_output_string("|" + s + "|");
    print_output_text("\n");
}

void print_string_list(const std::vector<std::string>& list) {
    for (const std::string& s : list) print_output_string(s + "\n");
}

void print_numbered_string_list(const std::vector<std::string>& list) {
    print_printf("size = %zu\n", list.size());
    for (size_t i = 0; i < list.size(); i++) print_output_string(std::to_string(i) + ": " + list[i] + "\n");
}

void test_word_explosion() {
    static const char* samples[] = {
        "a b c d e f g h i j k l m n o p q r s t u v w x y z",
        "b1+a2+b3+a1+b2+a3+ b1+b2+a1",
        "first part of words | second part of words",
        "row   12    3.5   x     end",
    };
    for (const char* sample : samples) {
        print_output_string(std::string("exploding `") + sample + "'\n");
        print_string_list_framed(split_string(" ", sample));
        print_output_text("-------\n");
        print_string_list_framed(split_string(" ", sample, true));
    }
    for (const char* word : {"knot", "LINK", "tANGLE"}) print_output_string(capitalise_string(word) + "\n");
    const std::string sample =
        "The quick brown fox jumps over the lazy dog while the knot relaxes slowly into a "
        "configuration of lower energy and the beads repel each other along the tube.";
    std::vector<std::string> lines = wrap_words(" ", sample, 45);
    std::string joined;
    for (const std::string& line : lines) joined += line;
    // Wrapping keeps each delimiter at the end of its line, so joining the lines must give back
    // the sample, which has single spaces throughout.
    if (joined == sample) {
        for (const std::string& line : lines) print_output_string(line + "\n");
    } else {
        std::printf("%s\nNOT SAME as\n\n\n\n%s\n", sample.c_str(), joined.c_str());
        std::fflush(stdout);
    }
}

std::string format_string(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list again;
    // The measuring pass uses up args, so the second pass needs its own copy, taken beforehand.
    va_copy(again, args);
    const int n = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text(n > 0 ? (size_t)n : 0, '\0');
    // The size includes the terminating zero, which lands on the string's own terminator. A
    // formatting error (negative n) leaves the text empty.
    if (n > 0) std::vsnprintf(text.data(), (size_t)n + 1, format, again);
    va_end(again);
    return text;
}
