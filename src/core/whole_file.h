// Files written whole: the one way a command writes a complete file, so that the target
// holds either its old bytes or the complete new file, never a part of either.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

// Opens NAME on the write path for a whole new file. The target is the one
// open_file_on_path would open for writing (the temporary location, then the write
// path's folders; `noclobber` refuses an existing file). MODE is "w" or "wb" (a new
// file) or "a" or "ab" (added at the end). 1 with *OUT set, 0 after a report (none with
// QUIET, for callers that report the failure in their own words).
//
// The stream writes into a new file beside the target (in the target's folder, with the
// old file's mode when it replaces one, else the usual mode of a new file); closing the
// stream (fclose, close_file_checked) renames it over the target once every write and
// the close succeeded, and else removes it, so the old file stays byte for byte. A
// target that is a symbolic link stays a link: the file it leads to is replaced. A
// target that is no plain file (a device) is written in place, and so is a file whose
// folder takes no new file. Appending writes at the end of the file and cuts it back to
// its old length when a write or the close fails.
//
// A stream still open when the program exits is closed then, and so put in place.
int open_whole_file(const char* name, const char* mode, FILE** out, bool quiet = false);

// The same for PATH itself, searched nowhere (a name relative to the working folder);
// 0 without a report.
int open_whole_file_at(const char* path, const char* mode, FILE** out);

// Closes a stream of open_whole_file without putting anything in place (the writer
// failed): the old file stays as it was. A null F does nothing.
void discard_whole_file(FILE* f);

// Writes a whole file: the writer fills the stream it is given (a stream of
// open_whole_file), and only a writer that returns nonzero with every write succeeded
// puts its file in place. With append set the file is added to the end of an existing
// one. 1 when the file was written; 0 after a report.
int write_file_whole(const char* name, bool append, const std::function<int(FILE*)>& writer);

// For a whole file that another program writes by name: a new empty file beside PATH
// (a name as given, no search), made as open_whole_file makes its new file, for the
// program to write into. Empty after a report when none can be made, and when
// `noclobber` refuses an existing PATH.
std::string make_file_beside(const std::string& path);
// Renames the file of make_file_beside over PATH when the program left something in it;
// else removes it. False when PATH was not replaced (the old file is as it was).
bool put_file_in_place(const std::string& temporary, const std::string& path);

// For tests: from now on the N-th write or close of a whole file (counted over all of
// them) fails as on a full disk (ENOSPC); 0 clears it. whole_file_fault_pending is true
// while the armed fault has not been reached.
void fail_nth_whole_file_operation(int n);
bool whole_file_fault_pending();
