// String helpers shared by every subsystem: splitting, replacing, trimming, tests,
// counts with plural nouns, word wrapping, weighted choice, date-time parsing.
#pragma once
#include <ctime>
#include <string>
#include <vector>

// Cuts text at every occurrence of delimiter, left to right, without overlap. The pieces
// between occurrences and the one after the last are kept in order ("a,,b" gives "a", "",
// "b"; "" gives one empty piece); drop_empty removes empty pieces. An empty delimiter
// gives an empty list.
std::vector<std::string> split_string(const std::string& delimiter, const std::string& text,
                                      bool drop_empty = false);

// Prints a long text one line at a time through the print routine, "\n" between lines
// but not after the last.
void print_text_lines(const std::string& text);

// Replaces every occurrence of from, left to right; replaced text is not searched again.
// An empty from changes nothing.
void replace_all_occurrences(std::string& text, const std::string& from, const std::string& to);
// replace_all_occurrences for each pair in order, as many pairs as the shorter list has.
void replace_all_pairs(std::string& text, const std::vector<std::string>& from,
                       const std::vector<std::string>& to);

// An empty part is found.
bool string_contains(const std::string& text, const std::string& part);
// False for an empty prefix.
bool string_starts_with(const std::string& text, const std::string& prefix);
// True for an empty suffix.
bool string_ends_with(const std::string& text, const std::string& suffix);
// Appends suffix unless text already ends with it (case-sensitive).
void append_string_suffix_unless_present(const std::string& suffix, std::string& text);

// Copies of text without leading and/or trailing characters that are in set.
std::string trim_characters(const std::string& text, const std::string& set);
std::string trim_characters_left(const std::string& text, const std::string& set);
std::string trim_characters_right(const std::string& text, const std::string& set);

// Lower-cases every byte; upper-cases the first and lower-cases the rest.
std::string lowercase_string(std::string text);
std::string capitalise_string(std::string text);

// "N noun", the noun made plural (irregular table, else "s") whenever N is not 1.
std::string format_count_noun(long count, const std::string& noun);

// Lines of the words of text (split at delimiter, empty pieces dropped), each word
// followed by the delimiter except the last; a line is emitted once it has grown longer
// than width (width <= 0: no limit), with the word that passed the width.
std::vector<std::string> wrap_words(const std::string& delimiter, const std::string& text, int width);

// One of the delimiter-separated items, drawn with probability proportional to its
// weight. An empty weights text becomes a weight of 1 per item (in place). Errors come
// back as the result: "bad data t", "bad data p", "non positive value", "size mismatch".
std::string choose_weighted_random_item(const std::string& items, std::string& weights,
                                        const std::string& delimiter);

// Broken-down local time from "2021-03-04_10h20m30s", "2021:3:4:10:20:30", "2021 3 4" ...
// Fields missing at the end keep the preset 1959-10-22 12:22:00; a field that holds no
// integer, or one beyond the range of an int, keeps its preset value. Eight or more
// fields print "badly formed date `...'" and give the preset.
std::tm parse_time_point(const std::string& text);
// Prints "y %d m %d d %d h %d m %d s %d\n" of the parsed fields.
void print_parsed_time_fields(const std::string& text);
// Seconds from one time point to another (rounded), as decimal text or as a duration text.
std::string seconds_between_time_points(const std::string& from, const std::string& to, bool as_duration);

// The whole file folder/name as text; an empty string when it cannot be opened.
std::string read_text_file_into_string(const std::string& folder, const std::string& name);

// Each string framed by "|" on one line, then "\n".
void print_string_list_framed(const std::vector<std::string>& list);
// Each string followed by "\n".
void print_string_list(const std::vector<std::string>& list);
// "size = N", then "i: string" per line.
void print_numbered_string_list(const std::vector<std::string>& list);

// Self-test of splitting, capitalising and wrapping for the developer test command.
void test_word_explosion();

// printf into a string of any length (user texts go in as "%s" arguments only).
std::string format_string(const char* format, ...) __attribute__((format(printf, 1, 2)));
