#include "robot/Profile.h"

#include "robot/Text.h"
#include "robot/Wait.h"

#include <windows.h>

namespace robot::profile {

namespace {

// A list of NUL-terminated strings ending in an empty one, as the profile calls fill it; grown
// until it fits.
template <class Fill> std::vector<std::string> List(Fill fill) {
    for (DWORD size = 4096;; size *= 4) {
        std::string buffer(size, '\0');
        const DWORD length = fill(buffer.data(), size);
        if (length + 2 >= size && size < (1u << 26))
            continue;
        std::vector<std::string> items;
        for (std::size_t at = 0; at < length && buffer[at];) {
            items.emplace_back(buffer.c_str() + at);
            at += items.back().size() + 1;
        }
        return items;
    }
}

// The reader keeps the last file it read; a file the programs replaced since must be read anew.
std::string Fresh(const std::string& path) {
    const std::string ansi = ToAnsi(path);
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, ansi.c_str());
    return ansi;
}

} // namespace

std::vector<std::string> Sections(const std::string& path) {
    const std::string file = Fresh(path);
    return List([&](char* buffer, DWORD size) { return GetPrivateProfileSectionNamesA(buffer, size, file.c_str()); });
}

std::optional<std::string> Value(const std::string& path, const std::string& section, const std::string& key) {
    const std::string file = Fresh(path);
    // What the reader gives for a missing key: no line of a text file holds it.
    const char* const missing = "\x01\x02missing\x02\x01";
    for (DWORD size = 4096;; size *= 4) {
        std::string value(size, '\0');
        const DWORD length =
            GetPrivateProfileStringA(section.c_str(), key.c_str(), missing, value.data(), size, file.c_str());
        if (length + 1 < size || size >= (1u << 26)) {
            value.resize(length);
            if (value == missing)
                return std::nullopt;
            return value;
        }
    }
}

std::string View(const std::string& path, const std::vector<std::string>& keys) {
    std::string view;
    for (const std::string& section : Sections(path)) {
        view += "[" + section + "]";
        for (const std::string& key : keys)
            if (const auto value = Value(path, section, key))
                view += " " + key + "=" + *value;
        view += "\n";
    }
    return view;
}

} // namespace robot::profile
