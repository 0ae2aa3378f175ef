#pragma once
// Wrappers around any file system: one that fails any one of its calls the way Windows documents
// that call's failures, and lets another program act, or the process die, before any call; one
// whose reads find no memory for a file's bytes.
#include "tests/support/MemoryFiles.h"

#include <functional>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace test {

// Passes every call to another file system, counting them, handle calls included, and fails
// calls the way Windows documents their failures: the call numbered `failAt` (the first is 1) with
// `error` (`replaceError` for a replace), the first whose description (as in `calls`) is `failOn`,
// every call that `failWhen` picks, and each call numbered in `failures` with the error given
// there. A write that fails leaves the first half of its bytes over the old ones and reports a full
// disk, a flush or a close a write fault (a close still closes); a replace fails as ReplaceFile
// does, half way for its three documented errors. Before each call, `beforeCall` may act as
// another program would.
class FaultyFiles : public platform::FileSystem {
public:
    explicit FaultyFiles(platform::FileSystem& inner) : inner_(&inner) {}

    // Nothing planned and nothing counted, as when it was made: a fixture that owns one plans anew.
    void Reset() { *this = FaultyFiles(*inner_); }

    int failAt = 0;
    std::string failOn;
    FileError error = FileError::AccessDenied;
    FileError replaceError = FileError::UnableToMoveReplacement;
    std::function<bool(int call, const std::string& what)> failWhen;
    std::map<int, FileError> failures;
    // The process dies at the call with this number: a write gets half its bytes out, then Crash
    // is thrown past every caller; whatever handles are open are gone.
    int crashAt = 0;
    struct Crash {};
    std::function<void(int call, const std::string& what)> beforeCall;
    // Every call so far, as "<call> <path>".
    std::vector<std::string> calls;
    bool failed = false; // a call failed

    std::optional<std::uint32_t> GetAttributes(const std::string& path) override {
        return inner_->GetAttributes(path); // a question, not a change: never failed
    }
    FileStatus SetAttributes(const std::string& path, std::uint32_t attributes) override {
        if (const auto e = Fails("SetAttributes " + path))
            return Error(*e);
        return inner_->SetAttributes(path, attributes);
    }
    platform::OpenResult Open(const std::string& path, platform::Access access) override {
        if (const auto e = Fails((access == platform::Access::Read ? "OpenRead " : "OpenUpdate ") + path))
            return {nullptr, Error(*e)};
        return Wrapped(inner_->Open(path, access), path);
    }
    platform::OpenResult Create(const std::string& path) override {
        if (const auto e = Fails("Create " + path))
            return {nullptr, Error(*e)};
        return Wrapped(inner_->Create(path), path);
    }
    FileStatus Replace(const std::string& replaced, const std::string& replacement,
                       const std::string& backup) override {
        const auto e = Fails("Replace " + replaced, replaceError);
        if (!e)
            return inner_->Replace(replaced, replacement, backup);
        if (auto* memory = dynamic_cast<MemoryFiles*>(inner_))
            return memory->ReplaceFailing(replaced, replacement, backup, *e);
        // Elsewhere 1177 is the replaced file moved to the backup name, and nothing more.
        if (*e == FileError::UnableToMoveReplacement2)
            if (FileStatus moved = inner_->Move(replaced, backup, true); !moved.ok())
                return moved;
        return Error(*e);
    }
    FileStatus Move(const std::string& from, const std::string& to, bool replaceExisting) override {
        if (const auto e = Fails("Move " + from + " " + to))
            return Error(*e);
        return inner_->Move(from, to, replaceExisting);
    }
    FileStatus Remove(const std::string& path) override {
        if (const auto e = Fails("Remove " + path))
            return Error(*e);
        return inner_->Remove(path);
    }
    bool AnyMatch(const std::string& pattern) override { return inner_->AnyMatch(pattern); }
    std::string ErrorText(FileError e) override { return inner_->ErrorText(e); }

private:
    class Handle : public platform::OpenFile {
    public:
        Handle(FaultyFiles& owner, std::unique_ptr<platform::OpenFile> inner, std::string path)
            : owner_(owner), inner_(std::move(inner)), path_(std::move(path)) {}
        FileStatus Read(std::string& bytes) override {
            if (const auto e = owner_.Fails("Read " + path_))
                return Error(*e);
            return inner_->Read(bytes);
        }
        // A write cut short leaves the first half of the new bytes over the old ones.
        FileStatus Write(std::string_view bytes) override {
            const bool crashes = owner_.Counts("Write " + path_);
            if (crashes || owner_.FailsCounted(owner_.error)) {
                std::string old;
                inner_->Read(old);
                const std::size_t half = bytes.size() / 2;
                inner_->Write(std::string(bytes.substr(0, half)) + (old.size() > half ? old.substr(half) : ""));
                if (crashes)
                    throw Crash{};
                return Error(FileError::DiskFull);
            }
            return inner_->Write(bytes);
        }
        FileStatus Flush() override {
            if (owner_.Fails("Flush " + path_))
                return Error(FileError::WriteFault);
            return inner_->Flush();
        }
        FileStatus GetTime(platform::FileTime& time) override {
            if (const auto e = owner_.Fails("GetTime " + path_))
                return Error(*e);
            return inner_->GetTime(time);
        }
        FileStatus SetTime(platform::FileTime time) override {
            if (const auto e = owner_.Fails("SetTime " + path_))
                return Error(*e);
            return inner_->SetTime(time);
        }
        FileStatus Close() override {
            const bool fails = owner_.Fails("Close " + path_).has_value();
            FileStatus status = inner_->Close();
            return fails ? Error(FileError::WriteFault) : status;
        }

    private:
        FaultyFiles& owner_;
        std::unique_ptr<platform::OpenFile> inner_;
        std::string path_;
    };

    platform::OpenResult Wrapped(platform::OpenResult opened, const std::string& path) {
        if (opened.file)
            opened.file = std::make_unique<Handle>(*this, std::move(opened.file), path);
        return opened;
    }
    // Counts a call; true when it is the one at which the process dies (a write's own part).
    bool Counts(std::string what) {
        calls.push_back(std::move(what));
        const int call = static_cast<int>(calls.size());
        if (beforeCall)
            beforeCall(call, calls.back());
        return call == crashAt;
    }
    // The error with which the call just counted fails, if it does.
    std::optional<FileError> FailsCounted(FileError fallback) {
        const int call = static_cast<int>(calls.size());
        std::optional<FileError> chosen;
        if (const auto it = failures.find(call); it != failures.end())
            chosen = it->second;
        else if ((!failed && (call == failAt || (!failOn.empty() && calls.back() == failOn))) ||
                 (failWhen && failWhen(call, calls.back())))
            chosen = fallback;
        failed = failed || chosen;
        return chosen;
    }
    std::optional<FileError> Fails(std::string what) { return Fails(std::move(what), error); }
    std::optional<FileError> Fails(std::string what, FileError fallback) {
        if (Counts(std::move(what)))
            throw Crash{};
        return FailsCounted(fallback);
    }

    platform::FileSystem* inner_;
};

// Passes every call on; the handle reads numbered `throwAt` (from 1), and with `persists` every
// later one, find no memory for the file's bytes, as a 32-bit process may on a large file.
class OutOfMemoryFiles : public platform::FileSystem {
public:
    explicit OutOfMemoryFiles(platform::FileSystem& inner) : inner_(inner) {}
    int throwAt = 0;
    bool persists = false;
    int reads = 0;

    std::optional<std::uint32_t> GetAttributes(const std::string& path) override { return inner_.GetAttributes(path); }
    platform::FileStatus SetAttributes(const std::string& path, std::uint32_t attributes) override {
        return inner_.SetAttributes(path, attributes);
    }
    platform::OpenResult Open(const std::string& path, platform::Access access) override {
        return Wrapped(inner_.Open(path, access));
    }
    platform::OpenResult Create(const std::string& path) override { return Wrapped(inner_.Create(path)); }
    platform::FileStatus Replace(const std::string& replaced, const std::string& replacement,
                                 const std::string& backup) override {
        return inner_.Replace(replaced, replacement, backup);
    }
    platform::FileStatus Move(const std::string& from, const std::string& to, bool replaceExisting) override {
        return inner_.Move(from, to, replaceExisting);
    }
    platform::FileStatus Remove(const std::string& path) override { return inner_.Remove(path); }
    bool AnyMatch(const std::string& pattern) override { return inner_.AnyMatch(pattern); }
    std::string ErrorText(platform::FileError error) override { return inner_.ErrorText(error); }

private:
    class Handle : public platform::OpenFile {
    public:
        Handle(OutOfMemoryFiles& owner, std::unique_ptr<platform::OpenFile> inner)
            : owner_(owner), inner_(std::move(inner)) {}
        platform::FileStatus Read(std::string& bytes) override {
            const int read = ++owner_.reads;
            if (owner_.throwAt && (read == owner_.throwAt || (owner_.persists && read > owner_.throwAt)))
                throw std::bad_alloc();
            return inner_->Read(bytes);
        }
        platform::FileStatus Write(std::string_view bytes) override { return inner_->Write(bytes); }
        platform::FileStatus Flush() override { return inner_->Flush(); }
        platform::FileStatus GetTime(platform::FileTime& time) override { return inner_->GetTime(time); }
        platform::FileStatus SetTime(platform::FileTime time) override { return inner_->SetTime(time); }
        platform::FileStatus Close() override { return inner_->Close(); }

    private:
        OutOfMemoryFiles& owner_;
        std::unique_ptr<platform::OpenFile> inner_;
    };
    platform::OpenResult Wrapped(platform::OpenResult opened) {
        if (opened.file)
            opened.file = std::make_unique<Handle>(*this, std::move(opened.file));
        return opened;
    }
    platform::FileSystem& inner_;
};

} // namespace test
