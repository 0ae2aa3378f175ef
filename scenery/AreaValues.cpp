/*
 * Reads scenery.cfg's area section names, their numbers and their Layer values, and names the
 * backup. The parsers accept one narrow text form and return nullopt for anything else.
 */
#include "scenery/AreaValues.h"

#include "platform/PathRules.h"

#include <limits>

// Drops the last 4 bytes, whatever they are: D:\sim\scenery.cfg gives D:\sim\scenery.QZ_BAK. A
// path shorter than 4 bytes gives ".QZ_BAK" alone.
std::string BackupName(const std::string& path) {
    return (path.size() >= 4 ? path.substr(0, path.size() - 4) : std::string()) + ".QZ_BAK";
}

bool IsAreaSection(std::string_view name) {
    return name.size() == 8 && platform::EqualsIgnoringAsciiCase(name.substr(0, 5), "Area.", platform::NoLeadBytes);
}

// Skips leading white space, reads one optional sign, then reads digits up to the first non-digit.
// So "Area.042" gives 42, "Area. -7" gives -7, "Area.4x2" gives 4, and "Area.abc" gives nullopt.
// Three characters hold at most three digits, so the number cannot overflow.
std::optional<int> AreaNumber(std::string_view name) {
    if (!IsAreaSection(name))
        return std::nullopt;
    const std::string_view field = name.substr(5);
    std::size_t i = 0;
    while (i < field.size() && (field[i] == ' ' || (field[i] >= '\t' && field[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < field.size() && (field[i] == '+' || field[i] == '-'))
        negative = field[i++] == '-';
    if (i == field.size() || field[i] < '0' || field[i] > '9')
        return std::nullopt;
    int number = 0;
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i)
        number = number * 10 + (field[i] - '0');
    return negative ? -number : number;
}

std::optional<std::int32_t> ConvertLayer(std::string_view value) {
    while (!value.empty() && value.front() == ' ')
        value.remove_prefix(1);
    int base = 10;
    bool negative = false;
    // A hex prefix allows no sign, so "-$10" fails at "$", while "$1F", "x1F" and "0x1F" each give
    // 31.
    if (!value.empty() && value.front() == '$') {
        base = 16;
        value.remove_prefix(1);
    } else if (!value.empty() && (value.front() == 'x' || value.front() == 'X')) {
        base = 16;
        value.remove_prefix(1);
    } else if (value.size() >= 2 && value[0] == '0' && (value[1] == 'x' || value[1] == 'X')) {
        base = 16;
        value.remove_prefix(2);
    } else if (!value.empty() && (value.front() == '+' || value.front() == '-')) {
        negative = value.front() == '-';
        value.remove_prefix(1);
    }
    if (value.empty())
        return std::nullopt;
    // This is one above INT32_MAX, so the loop lets "-2147483648" through as 2147483648, which
    // then negates into range. "2147483648" passes the loop but fails the range check below.
    // Stopping once the limit is passed keeps long digit runs from overflowing the sum.
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t magnitude = 0;
    for (const char c : value) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return std::nullopt;
        magnitude = magnitude * base + digit;
        if (magnitude > kLimit)
            return std::nullopt;
    }
    if (negative)
        magnitude = -magnitude;
    if (magnitude > std::numeric_limits<std::int32_t>::max() || magnitude < std::numeric_limits<std::int32_t>::min())
        return std::nullopt;
    return static_cast<std::int32_t>(magnitude);
}
