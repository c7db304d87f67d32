#include "io/save.h"

#include "core/files.h"

std::string coordinate_format = "%.15g";

// First form: straight to the file. The save code replaces it with the staged write.
int write_file_whole(const char* name, bool append, const std::function<int(FILE*)>& writer) {
    FILE* file = nullptr;
    if (!open_file_on_path(name, append ? "ab" : "wb", &file) || file == nullptr) return 0;
    int ok = writer(file);
    if (!close_file_checked(file)) return 0;
    return ok;
}
