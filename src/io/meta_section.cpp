#include "io/meta_section.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "core/strings.h"
#include "io/byte_order.h"
#include "model/scene_meta.h"

namespace {

// Appends up to n bytes of the stream to the text; the number of bytes read. The text
// grows with the data, so a length the file does not back costs nothing.
long long read_bytes_into(FILE* f, long long n, std::string* text) {
    char chunk[4096];
    long long got = 0;
    while (got < n) {
        const size_t want = static_cast<size_t>(std::min<long long>(n - got, sizeof chunk));
        const size_t read = std::fread(chunk, 1, want, f);
        text->append(chunk, read);
        got += static_cast<long long>(read);
        if (read < want) break;
    }
    return got;
}

// The text up to its first zero byte.
std::string up_to_zero(const std::string& text) { return text.substr(0, text.find('\0')); }

bool write_be32(FILE* f, long long v) {
    const uint32_t u = static_cast<uint32_t>(v);
    const unsigned char bytes[4] = {static_cast<unsigned char>(u >> 24), static_cast<unsigned char>(u >> 16),
                                    static_cast<unsigned char>(u >> 8), static_cast<unsigned char>(u)};
    return std::fwrite(bytes, 1, 4, f) == 4;
}

}  // namespace

bool meta_entry_is_storable(const std::string& key, const std::string& value) {
    return !key.empty() && 4 + static_cast<long long>(key.size()) + static_cast<long long>(value.size()) <=
                               kMaxMetaSectionLength;
}

bool write_meta_entry(FILE* f, const std::string& key, const std::string& value) {
    const long long length = 4 + static_cast<long long>(key.size()) + static_cast<long long>(value.size());
    bool ok = std::fwrite("META", 1, 4, f) == 4;
    ok = ok && write_be32(f, length) && write_be32(f, static_cast<long long>(key.size()));
    ok = ok && std::fwrite(key.data(), 1, key.size(), f) == key.size();
    ok = ok && std::fwrite(value.data(), 1, value.size(), f) == value.size();
    return ok;
}

bool write_meta_section(FILE* f) {
    for (const MetaEntry& e : model::scene_meta) {
        if (!meta_entry_is_storable(e.key, e.value)) continue;
        if (!write_meta_entry(f, e.key, e.value)) return false;
    }
    return std::ferror(f) == 0;
}

bool read_meta_section(FILE* f, std::string* key, std::string* value, std::string* message) {
    key->clear();
    value->clear();
    message->clear();
    // A number cut short by the end of the file reads as what arrived of it (zeros
    // after): the checks below or the reads of the texts refuse it.
    int32_t length = 0, key_length = 0;
    read_int_be(&length, f);
    read_int_be(&key_length, f);
    const long long value_length = static_cast<long long>(length) - key_length - 4;
    if (key_length <= 0 || static_cast<long long>(length) - key_length < 4 ||
        length > kMaxMetaSectionLength) {
        *message = format_string("!META section: hideous values for sizeName (%d) or sizeValue (%lld)",
                                 key_length, value_length);
        return false;
    }
    std::string key_bytes, value_bytes;
    const long long key_read = read_bytes_into(f, key_length, &key_bytes);
    if (key_read < key_length) {
        *message =
            format_string("!Only read %lld characters for META name, expecting %d", key_read, key_length);
        return false;
    }
    const long long value_read = read_bytes_into(f, value_length, &value_bytes);
    if (value_read < value_length) {
        *message = format_string("!Only read %lld characters for META value, expecting %lld", value_read,
                                 value_length);
        return false;
    }
    *key = up_to_zero(key_bytes);
    *value = up_to_zero(value_bytes);
    return true;
}

void clear_scene_meta() { meta_clear(model::scene_meta); }

bool scene_meta_has_entries() { return !meta_is_empty(model::scene_meta); }
