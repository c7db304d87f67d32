// The settings of the entangling exercise that the code files share: the password and
// the key of the exercise's constructor, kept in "entangling-settings.txt" of the
// preferences folder (mode 0600; lines "password TEXT" and "key NUMBER").
#pragma once
#include <string>

constexpr const char* kEntanglingSettingsFile = "entangling-settings.txt";
constexpr const char* kDefaultEntanglingPassword = "Moonstalk";
constexpr long long kDefaultEntanglingKey = 20260405;

struct EntanglingSettings {
    std::string password = kDefaultEntanglingPassword;
    long long key = kDefaultEntanglingKey;
    bool from_file = false;  // the file was there and read
};

// The full path of the settings file; empty without a preferences folder.
std::string entangling_settings_path();
// The settings of the file, the defaults for what it does not give (or without it). A
// line that is neither form is skipped; a key outside 0 .. 99999999 keeps the default.
EntanglingSettings read_entangling_settings();
// Parses the file's text (the reader's worker, also for the fuzz harness).
EntanglingSettings parse_entangling_settings(const std::string& text);
// Writes the settings file private to the owner (the caller asks the secure-mode check);
// false after a report when it cannot be written.
bool write_entangling_settings(const EntanglingSettings& settings);

// The password the code files carry: the one set in this session, else the settings
// file's, else "a".
std::string entangling_password_for_files();
// The password for this session (physics::entangling_password).
void set_entangling_password(const std::string& password);
