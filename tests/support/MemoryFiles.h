#pragma once
// A stand-in for the disk, shared by the native tests and the fuzz targets: a file system in memory
// with the Windows semantics that the programs rely on (share modes, read-only files, folders,
// ReplaceFile as Microsoft documents it, last write times), and Windows' texts of its errors.
#include "platform/Files.h"
#include "tests/support/EmulatedCodePage.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace test {

using platform::FileError;
using platform::FileStatus;

inline const std::string kNotFound = "The system cannot find the file specified.";
inline const std::string kPathNotFound = "The system cannot find the path specified.";
inline const std::string kAccessDenied = "Access is denied.";
inline const std::string kSharingViolation =
    "The process cannot access the file because it is being used by another process.";
inline const std::string kDiskFull = "There is not enough space on the disk.";
inline const std::string kWriteFault = "The system cannot write to the specified device.";

// Windows' texts of the errors the stand-ins give.
inline std::string TextOf(FileError error) {
    switch (error) {
    case FileError::None:
        return {};
    case FileError::FileNotFound:
        return kNotFound;
    case FileError::PathNotFound:
        return kPathNotFound;
    case FileError::AccessDenied:
        return kAccessDenied;
    case FileError::SharingViolation:
        return kSharingViolation;
    case FileError::DiskFull:
        return kDiskFull;
    case FileError::FileExists:
        return "The file exists.";
    case FileError::AlreadyExists:
        return "Cannot create a file when that file already exists.";
    case FileError::NotEnoughMemory:
        return "Not enough memory resources are available to process this command.";
    case FileError::UnableToRemoveReplaced:
        return "Unable to remove the file to be replaced.";
    case FileError::UnableToMoveReplacement:
        return "Unable to move the replacement file to the file to be replaced. The file to be replaced has "
               "retained its original name.";
    case FileError::UnableToMoveReplacement2:
        return "Unable to move the replacement file to the file to be replaced. The file to be replaced has been "
               "renamed using the backup name.";
    default:
        return kWriteFault;
    }
}

inline FileStatus Error(FileError error) {
    return {error, TextOf(error)};
}

// Paths are in the code page the file system is made with and compare with ASCII letters folded,
// as on Windows; a file can only be made in a folder that exists. Open files keep share modes: a second open that the
// first does not share fails with a sharing violation, and a file held without delete sharing cannot be renamed,
// replaced or removed.
class MemoryFiles : public platform::FileSystem {
public:
    struct File {
        std::string bytes;
        std::uint32_t attributes = platform::kAttrArchive;
        platform::FileTime time = 0;
        bool operator==(const File&) const = default;
    };
    // Every file by its folded path: compare two of them to tell whether anything changed.
    using Snapshot = std::map<std::string, File>;

    explicit MemoryFiles(platform::CodePage codePage) : codePage_(codePage) {}

    // A folder and the folders above it.
    void AddFolder(const std::string& path) {
        for (std::string folder = path; !folder.empty(); folder = Parent(folder))
            folders_.insert(Key(folder));
    }
    // A file, with the folders above it.
    void Put(const std::string& path, std::string bytes, std::uint32_t attributes = platform::kAttrArchive) {
        AddFolder(Parent(path));
        auto& node = files_[Key(path)];
        if (!node)
            node = std::make_shared<Node>();
        node->file = File{std::move(bytes), attributes, ++clock_};
    }
    const File* Get(const std::string& path) const {
        const auto it = files_.find(Key(path));
        return it == files_.end() ? nullptr : &it->second->file;
    }
    Snapshot Files() const {
        Snapshot snapshot;
        for (const auto& [key, node] : files_)
            snapshot[key] = node->file;
        return snapshot;
    }
    // What an open file lets others do, as Windows' share modes say it.
    static constexpr unsigned kShareRead = 1, kShareWrite = 2, kShareDelete = 4;
    // Another program holds the file open for reading and writing, sharing with others only what
    // `share` says (nothing by default), until Unlock.
    void Lock(const std::string& path, unsigned share = 0) {
        if (const auto it = files_.find(Key(path)); it != files_.end())
            locks_[Key(path)] = it->second->Attach({kRead | kWrite, share});
    }
    void Unlock(const std::string& path) {
        const auto lock = locks_.find(Key(path));
        if (lock == locks_.end())
            return;
        if (const auto it = files_.find(lock->first); it != files_.end())
            it->second->Detach(lock->second);
        locks_.erase(lock);
    }
    // Another program writes the file in place, as far as the open handles let it.
    FileStatus WriteAsAnotherProgram(const std::string& path, std::string bytes) {
        const auto it = files_.find(Key(path));
        if (it == files_.end())
            return Error(FileError::FileNotFound);
        if (!it->second->Allows({kRead | kWrite, kRead | kWrite}))
            return Error(FileError::SharingViolation);
        it->second->file.bytes = std::move(bytes);
        it->second->file.time = ++clock_;
        return {};
    }
    // Another program saves its own new file under the name, as an editor does that writes a new
    // file and renames it over the old one.
    FileStatus ReplaceAsAnotherProgram(const std::string& path, std::string bytes) {
        const auto it = files_.find(Key(path));
        if (it != files_.end() && !it->second->opens.empty()) // as MoveFileEx refuses it
            return Error(FileError::AccessDenied);
        const std::uint32_t attributes = it == files_.end() ? platform::kAttrArchive : it->second->file.attributes;
        AddFolder(Parent(path));
        auto node = std::make_shared<Node>();
        node->file = File{std::move(bytes), attributes, ++clock_};
        files_[Key(path)] = node;
        return {};
    }

    // Another program opens the file to write it later, sharing reading, writing and deleting;
    // nullptr when the open files refuse it.
    std::unique_ptr<platform::OpenFile> OpenAsAnotherProgram(const std::string& path) {
        const auto it = files_.find(Key(path));
        const Share share{kRead | kWrite, kRead | kWrite | kDelete};
        if (it == files_.end() || !it->second->Allows(share))
            return nullptr;
        return std::make_unique<Handle>(*this, it->second, share);
    }

    int reads = 0;  // whole-file reads
    int writes = 0; // whole-file writes

    std::optional<std::uint32_t> GetAttributes(const std::string& path) override {
        if (const File* file = Get(path))
            return file->attributes;
        if (folders_.count(Key(path)))
            return platform::kAttrDirectory;
        return std::nullopt;
    }
    FileStatus SetAttributes(const std::string& path, std::uint32_t attributes) override {
        const auto it = files_.find(Key(path));
        if (it == files_.end())
            return folders_.count(Key(path)) ? FileStatus{} : Error(FileError::FileNotFound);
        it->second->file.attributes = attributes & ~platform::kAttrDirectory;
        return {};
    }
    platform::OpenResult Open(const std::string& path, platform::Access access) override {
        const auto it = files_.find(Key(path));
        if (it == files_.end())
            return {nullptr, Missing(path)};
        if (Pending(it->second))
            return {nullptr, Error(FileError::AccessDenied)};
        const bool update = access == platform::Access::Update;
        if (update && (it->second->file.attributes & platform::kAttrReadOnly))
            return {nullptr, Error(FileError::AccessDenied)};
        const Share share = update ? Share{kRead | kWrite, kRead} : Share{kRead, kRead | kDelete};
        if (!it->second->Allows(share))
            return {nullptr, Error(FileError::SharingViolation)};
        return {std::make_unique<Handle>(*this, it->second, share), {}};
    }
    platform::OpenResult Create(const std::string& path) override {
        if (files_.count(Key(path)) || folders_.count(Key(path)))
            return {nullptr, Error(FileError::FileExists)};
        if (!folders_.count(Key(Parent(path))))
            return {nullptr, Error(FileError::PathNotFound)};
        auto node = std::make_shared<Node>();
        node->file.time = ++clock_;
        files_[Key(path)] = node;
        return {std::make_unique<Handle>(*this, node, Share{kRead | kWrite, 0}), {}};
    }
    FileStatus Replace(const std::string& replaced, const std::string& replacement,
                       const std::string& backup) override {
        if (FileStatus status = CheckReplace(replaced, replacement, backup); !status.ok())
            return status;
        NodePtr old = Take(replaced);
        NodePtr now = Take(replacement);
        now->file.attributes = old->file.attributes;
        files_[Key(replaced)] = now;
        if (!backup.empty())
            files_[Key(backup)] = old;
        return {};
    }
    // ReplaceFile failing half way as Microsoft documents `error` (1175, 1176, 1177), after the
    // checks of a replace that would otherwise go through.
    FileStatus ReplaceFailing(const std::string& replaced, const std::string& replacement, const std::string& backup,
                              FileError error) {
        if (FileStatus status = CheckReplace(replaced, replacement, backup); !status.ok())
            return status;
        if (error == FileError::UnableToMoveReplacement2 ||
            (error == FileError::UnableToMoveReplacement && backup.empty())) {
            // The replacement inherits the replaced file's attributes; the replaced file goes to
            // the backup name (without one, it is simply gone).
            NodePtr old = Take(replaced);
            files_.at(Key(replacement))->file.attributes = old->file.attributes;
            if (!backup.empty())
                files_[Key(backup)] = old;
        }
        return Error(error);
    }
    FileStatus Move(const std::string& from, const std::string& to, bool replaceExisting) override {
        const auto it = files_.find(Key(from));
        if (it == files_.end())
            return Missing(from);
        if (!folders_.count(Key(Parent(to))))
            return Error(FileError::PathNotFound);
        if (folders_.count(Key(to)))
            return Error(FileError::AccessDenied);
        const auto target = files_.find(Key(to));
        if (target != files_.end() && Key(to) != Key(from)) {
            if (!replaceExisting)
                return Error(FileError::AlreadyExists);
            // No file is renamed over one that is open, removed or not (Wine: error 5).
            if ((target->second->file.attributes & platform::kAttrReadOnly) || !target->second->opens.empty())
                return Error(FileError::AccessDenied);
        }
        if (!it->second->Allows({kDelete, kRead | kWrite | kDelete}))
            return Error(FileError::SharingViolation);
        NodePtr node = Take(from);
        files_[Key(to)] = node;
        return {};
    }
    FileStatus Remove(const std::string& path) override {
        const auto it = files_.find(Key(path));
        if (it == files_.end())
            return folders_.count(Key(path)) ? Error(FileError::AccessDenied) : Missing(path);
        if (it->second->file.attributes & platform::kAttrReadOnly)
            return Error(FileError::AccessDenied);
        if (!it->second->Allows({kDelete, kRead | kWrite | kDelete}))
            return Error(FileError::SharingViolation);
        if (!it->second->opens.empty()) {
            it->second->removedKey = it->first;
            return {};
        }
        files_.erase(it);
        return {};
    }
    bool AnyMatch(const std::string& pattern) override {
        const std::string folder = Key(Parent(pattern));
        const std::string wildcard = Key(pattern.substr(folder.size() + 1));
        for (const auto& [key, file] : files_)
            if (Parent(key) == folder && Matches(wildcard, key.substr(folder.size() + 1)))
                return true;
        for (const std::string& key : folders_)
            if (Parent(key) == folder && Matches(wildcard, key.substr(folder.size() + 1)))
                return true;
        return false;
    }
    std::string ErrorText(FileError error) override { return TextOf(error); }

private:
    static constexpr unsigned kRead = kShareRead, kWrite = kShareWrite, kDelete = kShareDelete;
    // What an open handle may do, and what it lets others do.
    struct Share {
        unsigned access;
        unsigned share;
    };
    struct Node {
        File file;
        std::map<int, Share> opens;
        int next = 0;
        // Removed while open: the name stays until the last open file is closed, and no new open
        // or file of that name is possible meanwhile.
        std::string removedKey;
        // A new open with `wanted` fits every open one, as Windows' share modes decide.
        bool Allows(Share wanted) const {
            for (const auto& [id, open] : opens)
                if ((wanted.access & ~open.share) || (open.access & ~wanted.share))
                    return false;
            return true;
        }
        int Attach(Share share) {
            opens[++next] = share;
            return next;
        }
        void Detach(int id) { opens.erase(id); }
    };
    using NodePtr = std::shared_ptr<Node>;

    class Handle : public platform::OpenFile {
    public:
        Handle(MemoryFiles& owner, NodePtr node, Share share)
            : owner_(owner), node_(std::move(node)), id_(node_->Attach(share)), access_(share.access) {}
        ~Handle() override { Release(); }
        FileStatus Read(std::string& bytes) override {
            ++owner_.reads;
            bytes = node_->file.bytes;
            return {};
        }
        FileStatus Write(std::string_view bytes) override {
            if (!(access_ & kWrite))
                return Error(FileError::AccessDenied);
            ++owner_.writes;
            node_->file.bytes = std::string(bytes);
            node_->file.time = ++owner_.clock_;
            return {};
        }
        FileStatus Flush() override { return {}; }
        FileStatus GetTime(platform::FileTime& time) override {
            time = node_->file.time;
            return {};
        }
        FileStatus SetTime(platform::FileTime time) override {
            node_->file.time = time;
            return {};
        }
        FileStatus Close() override {
            Release();
            return {};
        }

    private:
        void Release() {
            if (id_) {
                node_->Detach(id_);
                if (node_->opens.empty() && !node_->removedKey.empty())
                    owner_.Erase(node_);
            }
            id_ = 0;
        }
        MemoryFiles& owner_;
        NodePtr node_;
        int id_;
        unsigned access_;
    };

    // The name of a removed file goes with its last open file.
    void Erase(const NodePtr& node) {
        const auto it = files_.find(node->removedKey);
        if (it != files_.end() && it->second == node)
            files_.erase(it);
    }
    static bool Pending(const NodePtr& node) { return !node->removedKey.empty(); }

    FileStatus Missing(const std::string& path) const {
        return Error(folders_.count(Key(Parent(path))) ? FileError::FileNotFound : FileError::PathNotFound);
    }
    FileStatus CheckReplace(const std::string& replaced, const std::string& replacement,
                            const std::string& backup) const {
        const auto old = files_.find(Key(replaced));
        const auto now = files_.find(Key(replacement));
        if (old == files_.end())
            return Missing(replaced);
        if (now == files_.end())
            return Missing(replacement);
        if (old->second->file.attributes & platform::kAttrReadOnly)
            return Error(FileError::AccessDenied);
        // ReplaceFile opens the replaced file for reading and deleting, sharing everything.
        if (!old->second->Allows({kRead | kDelete, kRead | kWrite | kDelete}) ||
            !now->second->Allows({kRead | kWrite | kDelete, kRead | kWrite | kDelete}))
            return Error(FileError::SharingViolation);
        if (!backup.empty()) {
            if (folders_.count(Key(backup)))
                return Error(FileError::AccessDenied);
            if (!folders_.count(Key(Parent(backup))))
                return Error(FileError::PathNotFound);
            const auto existing = files_.find(Key(backup));
            if (existing != files_.end() &&
                ((existing->second->file.attributes & platform::kAttrReadOnly) || !existing->second->opens.empty()))
                return Error(FileError::AccessDenied);
        }
        return {};
    }
    NodePtr Take(const std::string& path) {
        const auto it = files_.find(Key(path));
        NodePtr node = it->second;
        files_.erase(it);
        return node;
    }
    // The path with the ASCII letters that are characters of their own in upper case.
    std::string Key(std::string_view path) const {
        std::string key(path);
        for (std::size_t i = 0; i < key.size(); ++i) {
            if (EmulatedLead(codePage_, static_cast<unsigned char>(key[i])))
                ++i;
            else if (key[i] >= 'a' && key[i] <= 'z')
                key[i] = static_cast<char>(key[i] - 'a' + 'A');
        }
        return key;
    }
    // The path up to its last "\" that is a character of its own.
    std::string Parent(std::string_view path) const {
        std::size_t slash = std::string_view::npos;
        for (std::size_t i = 0; i < path.size(); ++i) {
            if (EmulatedLead(codePage_, static_cast<unsigned char>(path[i])))
                ++i;
            else if (path[i] == '\\')
                slash = i;
        }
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

    platform::CodePage codePage_;
    std::map<std::string, NodePtr> files_;
    std::set<std::string> folders_;
    std::map<std::string, int> locks_;
    platform::FileTime clock_ = 1000;
};

} // namespace test
