#pragma once
// Stand-ins for the disk: a file system in memory with the Windows semantics that the programs
// rely on, and a wrapper around any file system that fails a chosen write as a full disk does.
// Shared by the native tests and the fuzz targets.
#include "platform/Files.h"
#include "platform/PathRules.h"
#include "platform/Text.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace test {

inline const std::string kNotFound = "The system cannot find the file specified.";
inline const std::string kPathNotFound = "The system cannot find the path specified.";
inline const std::string kAccessDenied = "Access is denied.";
inline const std::string kSharingViolation =
    "The process cannot access the file because it is being used by another process.";
inline const std::string kDiskFull = "There is not enough space on the disk.";

// Paths compare with ASCII letters folded, as on Windows; a file can only be made in a folder that
// exists. Writes are whole at once: no temporary file is ever seen.
class MemoryFiles : public platform::FileSystem {
public:
    struct File {
        std::string bytes;
        std::uint32_t attributes = platform::kAttrArchive;
        bool operator==(const File&) const = default;
    };
    // Every file by its folded path: compare two of them to tell whether anything changed.
    using Snapshot = std::map<std::string, File>;

    // A folder and the folders above it.
    void AddFolder(const std::string& path) {
        for (std::string folder = path; !folder.empty(); folder = Parent(folder))
            folders_.insert(Key(folder));
    }
    // A file, with the folders above it.
    void Put(const std::string& path, std::string bytes, std::uint32_t attributes = platform::kAttrArchive) {
        AddFolder(Parent(path));
        files_[Key(path)] = File{std::move(bytes), attributes};
    }
    const File* Get(const std::string& path) const {
        const auto it = files_.find(Key(path));
        return it == files_.end() ? nullptr : &it->second;
    }
    Snapshot Files() const { return files_; }
    // Reads and writes of this path fail as when another program holds it open.
    void Lock(const std::string& path) { locked_.insert(Key(path)); }
    void Unlock(const std::string& path) { locked_.erase(Key(path)); }

    int reads = 0;
    int writes = 0;

    bool FileExists(const std::string& path) override { return files_.count(Key(path)) != 0; }
    std::optional<std::uint32_t> GetAttributes(const std::string& path) override {
        if (const File* file = Get(path))
            return file->attributes;
        if (folders_.count(Key(path)))
            return platform::kAttrDirectory;
        return std::nullopt;
    }
    bool SetAttributes(const std::string& path, std::uint32_t attributes) override {
        const auto it = files_.find(Key(path));
        if (it == files_.end())
            return folders_.count(Key(path)) != 0;
        it->second.attributes = attributes & ~platform::kAttrDirectory;
        return true;
    }
    platform::ReadResult ReadWholeFile(const std::string& path) override {
        ++reads;
        const auto it = files_.find(Key(path));
        if (it == files_.end())
            return {platform::ReadResult::Status::Missing, {}, kNotFound};
        if (locked_.count(Key(path)))
            return {platform::ReadResult::Status::Failed, {}, kSharingViolation};
        return {platform::ReadResult::Status::Ok, it->second.bytes, {}};
    }
    platform::WriteResult WriteWholeFile(const std::string& path, std::string_view bytes) override {
        ++writes;
        if (folders_.count(Key(path)))
            return {false, kAccessDenied};
        if (!folders_.count(Key(Parent(path))))
            return {false, kPathNotFound};
        if (locked_.count(Key(path)))
            return {false, kSharingViolation};
        File& file = files_[Key(path)];
        if (file.attributes & platform::kAttrReadOnly)
            return {false, kAccessDenied};
        file.bytes = std::string(bytes);
        return {true, {}};
    }
    bool RemoveFile(const std::string& path) override {
        const auto it = files_.find(Key(path));
        if (it == files_.end() || (it->second.attributes & platform::kAttrReadOnly) || locked_.count(Key(path)))
            return false;
        files_.erase(it);
        return true;
    }
    bool AnyMatch(const std::string& pattern) override {
        const std::string folder = Key(Parent(pattern));
        const std::string wildcard = Key(pattern.substr(folder.size() + 1));
        for (const auto& [key, file] : files_)
            if (Parent(key) == folder && Matches(wildcard, key.substr(folder.size() + 1)))
                return true;
        return false;
    }

private:
    static std::string Key(std::string_view path) {
        std::string key(path);
        for (std::size_t i = 0; i < key.size(); i += platform::CharLength(key, i, platform::IsLeadByte))
            key[i] = platform::FoldAscii(key[i]);
        return key;
    }
    static std::string Parent(std::string_view path) {
        const std::size_t slash = platform::FindLastChar(path, '\\', platform::IsLeadByte);
        return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash));
    }
    // "*" and "?" over folded names.
    static bool Matches(std::string_view wildcard, std::string_view name) {
        if (wildcard.empty())
            return name.empty();
        if (wildcard.front() == '*')
            return Matches(wildcard.substr(1), name) || (!name.empty() && Matches(wildcard, name.substr(1)));
        return !name.empty() && (wildcard.front() == '?' || wildcard.front() == name.front()) &&
               Matches(wildcard.substr(1), name.substr(1));
    }

    Snapshot files_;
    std::set<std::string> folders_;
    std::set<std::string> locked_;
};

// Passes everything to `inner` but fails the write with the number `failAt` (the first is 1) as a
// full disk does, before the target is touched; or, with `removesTarget`, as a system that removed
// the target while replacing it and then refused the new file its place.
class FailingWrites : public platform::FileSystem {
public:
    FailingWrites(platform::FileSystem& inner, int failAt) : inner_(inner), failAt_(failAt) {}
    int writes = 0;
    bool removesTarget = false;

    bool FileExists(const std::string& path) override { return inner_.FileExists(path); }
    std::optional<std::uint32_t> GetAttributes(const std::string& path) override { return inner_.GetAttributes(path); }
    bool SetAttributes(const std::string& path, std::uint32_t attributes) override {
        return inner_.SetAttributes(path, attributes);
    }
    platform::ReadResult ReadWholeFile(const std::string& path) override { return inner_.ReadWholeFile(path); }
    platform::WriteResult WriteWholeFile(const std::string& path, std::string_view bytes) override {
        if (++writes == failAt_) {
            if (!removesTarget)
                return {false, kDiskFull};
            inner_.RemoveFile(path);
            return {false, kAccessDenied, true};
        }
        return inner_.WriteWholeFile(path, bytes);
    }
    bool RemoveFile(const std::string& path) override { return inner_.RemoveFile(path); }
    bool AnyMatch(const std::string& pattern) override { return inner_.AnyMatch(pattern); }

private:
    platform::FileSystem& inner_;
    int failAt_;
};

} // namespace test
