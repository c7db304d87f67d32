// Opening files by a user-given name along the search paths, and temporary files.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace core {
// One-shot settings of the next open_file_on_path call (set them right before it):
// report_open_failures 0 keeps a failed search quiet (every call sets it back to 1);
// want_found_path 1 makes a successful call copy the full path of the file into
// message_buffer (and clear the flag; a failed call leaves it set);
// try_home_folder_once 1 makes a failed search try the name in the home folder last.
extern int report_open_failures;
extern int want_found_path;
extern int try_home_folder_once;
}  // namespace core
// Keeps the next open_file_on_path call quiet when it finds nothing.
void quiet_next_open_failure();
// Lets the next open_file_on_path call that finds nothing try the home folder last.
void try_home_folder_on_next_open();
// Asks the next open_file_on_path call to leave the full path it finds in message_buffer.
void request_found_path_on_next_open();
// Withdraws the request for the found path (a failed search leaves it set).
void forget_found_path_request();

namespace core {
// The system temporary folder (system_temporary_folder) or "." once chosen at
// start-up, empty when neither can hold a file.
extern std::string scratch_folder;
extern int temporary_file_counter;
}  // namespace core

// The files NAME may be along PATH, first first: an absolute name stands for itself
// (none when PATH is empty), "." is the working folder.
std::vector<std::string> path_candidates(const std::vector<std::string>& path, const char* name);
// Mode "r..." searches the read path, "w"/"a" the write path, "x" the executables
// (opened with "r" in place of the "x"); the temporary location comes first.
// Returns 1 with *out set (the caller closes it), or 0 after reporting why.
int open_file_on_path(const char* name, const char* mode, FILE** out);
// The same search without a report when nothing is found.
int open_file_on_path_quietly(const char* name, const char* mode, FILE** out);

// Size limits of the readers that take a whole file, in bytes (the Help states them).
// Knot, object, sequence and coordinate files: far above the largest link the store holds.
constexpr long long kKnotFileSizeLimit = 8000000000LL;
// Scripts run by `read' and `<'.
constexpr long long kScriptFileSizeLimit = 64000000;
// Pictures and textures (PNM, PAM, PIX) and the other text files of the program.
constexpr long long kImageFileSizeLimit = 1000000000;
constexpr long long kTextFileSizeLimit = 64000000;
// Opens NAME for reading (MODE "r" or "rb") along the read path, as open_file_on_path
// does, for a reader that takes the whole file: only a regular file of at most LIMIT
// bytes is opened. A FIFO, a device or a socket is refused at once with "!can't read
// `NAME': not a regular file", a folder when no file of the name is found; a larger
// file with "!can't read `NAME': larger than LIMIT bytes". Opening never blocks.
int open_regular_file_on_path(const char* name, const char* mode, long long limit, FILE** out);
// The same without the report when no file of the name is found (refusals are reported).
int open_regular_file_on_path_quietly(const char* name, const char* mode, long long limit, FILE** out);
// The same check for one PATH as it stands (no search): the open file, or null, after
// the report of a refusal and quietly when nothing is there.
FILE* open_regular_file(const std::string& path, const char* mode, long long limit);
// 1 when NAME can be found for reading (quietly; the file is closed again).
int file_exists_on_read_path(const char* name);
// Searches NAME for reading (a failure is reported); on success PATH_OUT holds the
// full path and FOUND is true.
void find_file_on_read_path(std::string& path_out, const char* name, bool& found);
// True for a plain file name: not empty, no folder separator, no leading dot. A name
// from outside that must stay inside its folder is checked with it.
bool is_plain_file_name(const char* name);
// Closes F; reports "!Error closing file" and returns 0 when that fails.
int close_file_checked(FILE* f);
// Copies the text file FOLDER/NAME (or NAME when FOLDER is null) to OUT in pieces of
// at most 199 characters; standard output goes through the print routine.
void copy_text_file_to(const char* folder, const char* name, FILE* out);

// The system's temporary folder: TMPDIR when it is set and not empty (without trailing
// slashes), else "/tmp".
std::string system_temporary_folder();
// Chooses scratch_folder: the system temporary folder when a file can be created there,
// else ".".
void choose_scratch_folder();
// The next temporary file name "<scratch>/PX<pid><host><nn>". The file is created
// empty (owner-only, never over an existing file) so the name is ours; reopening it
// through open_file_on_path is exempt from `noclobber`.
void make_temporary_file_name(std::string& name_out);
// Creates the next temporary file like make_temporary_file_name and hands back the
// open stream (MODE "w", "w+", "wb" or "wb+"); null after a report when it cannot.
FILE* open_temporary_file(std::string& name_out, const char* mode = "w+");
// True for names that make_temporary_file_name / open_temporary_file created.
bool is_temporary_file_we_made(const std::string& name);
// Deletes every file of PREFIX's folder whose name begins with PREFIX's last component.
void remove_temporary_files(const char* prefix);

// A short size text: "2k", "1.23M", "12.3M", "123M", "1.235G".
std::string format_count_kmg(std::int64_t count);
