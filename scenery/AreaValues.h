#pragma once
// How the editor reads the names and values of scenery.cfg, and the name of its backup.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The path less its last 4 bytes (".cfg"), followed by ".QZ_BAK".
std::string BackupName(const std::string& path);
// A section named "Area." and 3 more characters, ASCII letters folded.
bool IsAreaSection(std::string_view name);
// The number in an area section's last 3 characters as "%03d" reads it; nullopt without a digit.
std::optional<int> AreaNumber(std::string_view name);
// A "Layer" value: optional leading spaces, then a signed decimal or a hexadecimal number after
// "$", "x" or "0x", nothing after it, within the 32-bit signed range.
std::optional<std::int32_t> ConvertLayer(std::string_view value);
