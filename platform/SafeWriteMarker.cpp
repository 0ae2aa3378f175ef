// The marker of a save in place: what it says and how it is read back. The save writes it and
// the next run's check reads it, so its format is kept in one place for both.
#include "platform/SafeWriteSteps.h"

#include <cstdio>

namespace platform::safewrite {

std::uint64_t Fingerprint(std::string_view bytes) {
    std::uint64_t hash = 14695981039346656037ull; // FNV-1a
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

namespace {

std::string FormatMarker(const Print& old, const Print& now) {
    char text[160];
    std::snprintf(text, sizeof text, "Quillet in-place save %zu %016llx %zu %016llx\r\n", old.size,
                  static_cast<unsigned long long>(old.hash), now.size, static_cast<unsigned long long>(now.hash));
    return text;
}

} // namespace

std::string MarkerText(std::string_view before, std::string_view after) {
    return FormatMarker({before.size(), Fingerprint(before)}, {after.size(), Fingerprint(after)});
}

// The fingerprints of a marker; nullopt when it is not complete (the save stopped before it
// touched the file) or says that the save finished.
std::optional<std::pair<Print, Print>> ParseMarker(const std::string& marker) {
    std::size_t sizes[2] = {};
    unsigned long long hashes[2] = {};
    if (std::sscanf(marker.c_str(), "Quillet in-place save %zu %16llx %zu %16llx", &sizes[0], &hashes[0], &sizes[1],
                    &hashes[1]) != 4)
        return std::nullopt;
    const std::pair<Print, Print> prints{{sizes[0], hashes[0]}, {sizes[1], hashes[1]}};
    if (marker != FormatMarker(prints.first, prints.second))
        return std::nullopt;
    return prints;
}

} // namespace platform::safewrite
