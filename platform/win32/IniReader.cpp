// Windows' own INI reader. The reader may keep the files it read in a cache, which the call with
// three NULs flushes (Wine 8.0 re-reads a file changed behind it even when its size and last
// write time stay the same; Windows documents only the flush): each view flushes first, so that a
// file replaced between two views is read anew.
#include "platform/IniReader.h"

#include "platform/win32/Windows.h"

namespace platform {

namespace {

// The names, each ending in a NUL, the last one followed by another; grown until the call's
// result shows that everything fitted (it gives size - 2 when it cut the list).
std::vector<std::string> SectionNames(const std::string& path) {
    for (DWORD size = 1 << 16;; size *= 2) {
        std::string buffer(size, '\0');
        const DWORD length = GetPrivateProfileSectionNamesA(buffer.data(), size, path.c_str());
        if (length + 2 >= size)
            continue;
        std::vector<std::string> names;
        for (std::size_t at = 0; at < length && buffer[at] != '\0';) {
            names.emplace_back(buffer.c_str() + at);
            at += names.back().size() + 1;
        }
        return names;
    }
}

// The value with a default; grown until the result is shorter than size - 1 (a cut value).
std::string Read(const std::string& path, const std::string& section, const char* key, const char* fallback) {
    for (DWORD size = 1024;; size *= 4) {
        std::string value(size, '\0');
        const DWORD length = GetPrivateProfileStringA(section.c_str(), key, fallback, value.data(), size, path.c_str());
        if (length + 1 < size) {
            value.resize(length);
            return value;
        }
    }
}

// nullopt when the section has no line with the key and a value: the reader then gives the
// default, so a value that equals the first default is told apart by a second one.
std::optional<std::string> Value(const std::string& path, const std::string& section, const char* key) {
    std::string value = Read(path, section, key, "\x01missing");
    if (value == "\x01missing" && Read(path, section, key, "\x02missing") == "\x02missing")
        return std::nullopt;
    return value;
}

class Win32IniReader final : public IniReader {
public:
    IniViewPtr View(const std::string& path) override {
        // The reader gives an empty view of what it cannot open; that is no view. Its own open
        // shares reading and writing.
        const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return nullptr;
        CloseHandle(file);
        WritePrivateProfileStringA(nullptr, nullptr, nullptr, path.c_str());
        auto view = std::make_shared<IniView>();
        for (std::string& name : SectionNames(path)) {
            IniSectionView entry{std::move(name), {}, {}, {}, {}};
            entry.title = Value(path, entry.name, "Title");
            entry.local = Value(path, entry.name, "Local");
            entry.layer = Value(path, entry.name, "Layer");
            entry.active = Value(path, entry.name, "Active");
            view->sections.push_back(std::move(entry));
        }
        return view;
    }
};

} // namespace

IniReader& RealIniReader() {
    static Win32IniReader reader;
    return reader;
}

} // namespace platform
