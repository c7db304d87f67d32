// A buffered text writer for the exporters: text gathered in memory and written in large
// pieces, numbers formatted with std::to_chars ("%d", and "%f"'s six decimals, or a
// given number of decimals) instead of printf.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

class TextOut {
  public:
    explicit TextOut(FILE* f) : file_(f) { text_.reserve(kChunk + 512); }
    ~TextOut() { flush(); }
    TextOut(const TextOut&) = delete;
    TextOut& operator=(const TextOut&) = delete;

    void put(std::string_view s) {
        text_.append(s);
        if (text_.size() >= kChunk) flush();
    }
    void put(char c) { text_.push_back(c); }
    void put_int(long long v) {
        char digits[24];
        const auto r = std::to_chars(digits, digits + sizeof digits, v);
        text_.append(digits, r.ptr);
    }
    // As "%.Nf" writes it (N = 6 for "%f"); a NaN or infinity as printf spells it.
    void put_real(double v, int decimals = 6) {
        if (v != v) {
            text_.append(std::signbit(v) ? "-nan" : "nan");
            return;
        }
        char digits[400];
        const auto r = std::to_chars(digits, digits + sizeof digits, v, std::chars_format::fixed, decimals);
        text_.append(digits, r.ptr);
    }
    // Three numbers separated by single blanks.
    void put_point(double x, double y, double z, int decimals = 6) {
        put_real(x, decimals);
        put(' ');
        put_real(y, decimals);
        put(' ');
        put_real(z, decimals);
    }
    void flush() {
        if (!text_.empty() && file_) std::fwrite(text_.data(), 1, text_.size(), file_);
        text_.clear();
    }

  private:
    static constexpr size_t kChunk = 1 << 20;
    FILE* file_;
    std::string text_;
};
