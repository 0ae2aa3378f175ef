#include "platform/PathRules.h"

#include <cstdint>
#include <vector>

namespace platform {

namespace {

constexpr std::size_t kMaxPathChars = 259;

bool IsUnc(std::string_view path) {
    return path.size() >= 2 && path[0] == '\\' && path[1] == '\\' && (path.size() < 3 || path[2] != '?');
}

// The character at `i`, or NUL past the end, as the shell's loops over C strings see it.
char At(std::string_view s, std::size_t i) {
    return i < s.size() ? s[i] : '\0';
}

// The end of the component that starts at `i`: the next "\" that is a character of its own.
std::size_t ComponentEnd(std::string_view path, std::size_t i, LeadBytes isLeadByte) {
    while (i < path.size() && path[i] != '\\')
        i += CharLength(path, i, isLeadByte);
    return i;
}

// Length of the common root of two paths, 0 when they have none (PathCommonPrefix).
std::size_t CommonRoot(std::string_view a, std::string_view b, LeadBytes isLeadByte) {
    std::size_t i = 0;
    if (IsUnc(a) || IsUnc(b)) {
        if (!IsUnc(a) || !IsUnc(b))
            return 0;
        i = 2;
    }
    std::size_t common = 0;
    while (true) {
        const char ca = At(a, i);
        const char cb = At(b, i);
        if ((ca == '\0' || ca == '\\') && (cb == '\0' || cb == '\\'))
            common = i;
        if (ca == '\0' || FoldAscii(ca) != FoldAscii(cb))
            break;
        // A double-byte character matches only as a whole.
        if (CharLength(a, i, isLeadByte) == 2) {
            if (At(a, i + 1) != At(b, i + 1))
                break;
            ++i;
        }
        ++i;
    }
    // "C:" and "C:\" are the same root to the shell.
    return common == 2 ? 3 : common;
}

} // namespace

std::size_t HashIgnoringAsciiCase(std::string_view text) {
    // FNV-1a over every byte folded: a second byte folds alike in texts that are equal.
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : text)
        hash = (hash ^ static_cast<unsigned char>(FoldAscii(c))) * 1099511628211ull;
    return static_cast<std::size_t>(hash ^ (hash >> 32));
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b, LeadBytes isLeadByte) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size();) {
        const std::size_t length = CharLength(a, i, isLeadByte);
        if (length == 2) {
            if (a[i] != b[i] || a[i + 1] != b[i + 1])
                return false;
        } else if (FoldAscii(a[i]) != FoldAscii(b[i])) {
            return false;
        }
        i += length;
    }
    return true;
}

std::size_t FindLastChar(std::string_view text, char c, LeadBytes isLeadByte) {
    std::size_t found = std::string_view::npos;
    for (std::size_t i = 0; i < text.size(); i += CharLength(text, i, isLeadByte))
        if (text[i] == c)
            found = i;
    return found;
}

std::size_t LengthWithoutTrailingBackslashes(std::string_view s, LeadBytes isLeadByte) {
    std::size_t kept = 0; // the end of the last character that is not a backslash
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t next = i + CharLength(s, i, isLeadByte);
        if (next - i == 2 || s[i] != '\\')
            kept = next;
        i = next;
    }
    return kept;
}

std::optional<std::string_view> PathRoot(std::string_view path, LeadBytes isLeadByte) {
    if (path.size() >= 2 && path[1] == ':' &&
        ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')))
        return path.substr(0, 2);
    if (!path.empty() && (path[0] == '\\' || path[0] == '/') && (path.size() == 1 || path[1] != path[0]))
        return path.substr(0, 1);
    if (!IsUnc(path))
        return std::nullopt;
    const std::size_t server = ComponentEnd(path, 2, isLeadByte);
    if (server == 2 || server >= path.size())
        return std::nullopt; // no server, or no share after it
    const std::size_t share = ComponentEnd(path, server + 1, isLeadByte);
    if (share == server + 1)
        return std::nullopt;
    return path.substr(0, share);
}

bool IsDriveRelative(std::string_view path) {
    return path.size() > 2 && path[1] == ':' && path[2] != '\\' &&
           ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

std::string ResolveDots(std::string_view path, LeadBytes isLeadByte) {
    // What stays whatever the components say: the drive and its "\", or the server and share.
    std::size_t start = 0;
    const auto root = PathRoot(path, isLeadByte);
    if (root)
        start = root->size();
    const bool rooted = start < path.size() && path[start] == '\\';
    if (rooted)
        ++start;
    // Relative to the current folder, or to a drive's ("C:FS9"): a ".." that climbs above it
    // stays, and what comes to nothing is "." (the current folder), never the root.
    const bool relative = !rooted && (!root || IsDriveRelative(path));

    std::vector<std::string_view> parts;
    bool changed = false;
    for (std::size_t i = start; i <= path.size();) {
        const std::size_t end = ComponentEnd(path, i, isLeadByte);
        const std::string_view part = path.substr(i, end - i);
        if (part == ".") {
            changed = true;
        } else if (part == "..") {
            changed = true;
            if (!parts.empty() && parts.back() != "..")
                parts.pop_back();
            else if (relative)
                parts.push_back(part);
        } else if (!part.empty() || end < path.size()) {
            parts.push_back(part);
        }
        i = end + 1;
    }
    if (!changed)
        return std::string(path);
    std::string resolved(path.substr(0, start));
    for (std::size_t i = 0; i < parts.size(); ++i)
        resolved.append(i ? "\\" : "").append(parts[i]);
    if (parts.empty() && relative)
        resolved += '.';
    return resolved;
}

std::string WithExtension(std::string_view path, std::string_view extension, LeadBytes isLeadByte) {
    const std::size_t slash = FindLastChar(path, '\\', isLeadByte);
    const std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
    const std::size_t dot = FindLastChar(path.substr(nameStart), '.', isLeadByte);
    const std::size_t stem = dot == std::string_view::npos ? path.size() : nameStart + dot;
    return std::string(path.substr(0, stem)).append(extension);
}

std::optional<std::string> RelativePathTo(std::string_view from, std::string_view to, LeadBytes isLeadByte) {
    const std::size_t root = CommonRoot(from, to, isLeadByte);
    if (root == 0)
        return std::nullopt;

    std::string result;
    // What is left of `from` past the root: one step up for each of its components.
    std::string_view rest = root < from.size() ? from.substr(root) : std::string_view();
    if (rest.empty())
        result = ".";
    if (!rest.empty() && rest.front() == '\\')
        rest.remove_prefix(1);
    while (!rest.empty()) {
        const std::size_t slash = ComponentEnd(rest, 0, isLeadByte);
        if (slash == rest.size()) {
            rest = {};
        } else {
            // A doubled "\" counts as one separator.
            const std::size_t next = (slash + 1 < rest.size() && rest[slash + 1] == '\\') ? slash + 2 : slash + 1;
            rest.remove_prefix(next);
        }
        result += rest.empty() ? ".." : "..\\";
    }

    // Then the rest of `to`, beginning with the "\" before it.
    if (root < to.size()) {
        std::size_t start = root;
        if (to[start] != '\\')
            --start;
        result.append(to.substr(start));
    }
    if (result.size() > kMaxPathChars)
        return std::nullopt;
    return result;
}

} // namespace platform
