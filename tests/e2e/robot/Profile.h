#pragma once
// What Windows' own INI reader sees in a file: GetPrivateProfileSectionNamesA and
// GetPrivateProfileStringA, the calls through which the simulator and other tools read
// scenery.cfg. Names and values are bytes in the ANSI code page, as those calls give them.
#include <optional>
#include <string>
#include <vector>

namespace robot::profile {

// The section names in file order; a name that two sections share comes twice.
std::vector<std::string> Sections(const std::string& path);
// The key's value in the first section of that name; nullopt when that section lacks the key.
std::optional<std::string> Value(const std::string& path, const std::string& section, const std::string& key);
// One line per section: "[name] Key=value ..." for each of `keys` the section has, as the reader
// sees it (values of the first section of a name), for comparisons with readable failures.
std::string View(const std::string& path, const std::vector<std::string>& keys);

} // namespace robot::profile
