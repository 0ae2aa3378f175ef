// Whole-file reads, writes and copies: the files the programs write without a run having read
// them first, so with none of the save's checks of what another program did meanwhile.
#include "platform/SafeWriteSteps.h"

#include <new>

namespace platform {

using namespace safewrite;

ReadResult ReadWholeFile(FileSystem& files, const std::string& path) {
    ReadResult result;
    const std::optional<std::uint32_t> attributes = files.GetAttributes(path);
    if (attributes && (*attributes & kAttrDirectory)) {
        result.error = files.ErrorText(FileError::FileNotFound); // a folder of that name
        return result;
    }
    OpenResult open = files.Open(path, Access::Read);
    FileStatus status = open.status;
    if (status.ok())
        status = open.file->Read(result.bytes);
    if (status.ok())
        status = open.file->GetTime(result.time);
    if (!status.ok()) {
        result.status = IsNotFound(status.error) ? ReadResult::Status::Missing : ReadResult::Status::Failed;
        result.error = std::move(status.reason);
        result.bytes.clear();
        return result;
    }
    result.status = ReadResult::Status::Ok;
    return result;
}

WriteResult WriteWholeFile(FileSystem& files, const std::string& path, std::string_view bytes,
                           std::optional<FileTime> time, InPlace inPlace, ContentsCheck* check) {
    WriteResult result;
    const auto fail = [&result](FileFault::Kind kind, const std::string& subject, const FileStatus& status) {
        result.ok = false;
        result.fault = {kind, subject, status.reason};
        return result;
    };
    const std::optional<std::uint32_t> attributes = files.GetAttributes(path);
    // Tested here because Wine (as root) would let a read-only file be replaced.
    if (attributes && (*attributes & (kAttrDirectory | kAttrReadOnly)))
        return fail(FileFault::Kind::Writing, path, Denied(files));
    // A copy's old contents are a copy too: a leftover of them goes like any work file.
    const std::string temporary = TemporaryNameFor(path);
    const std::string replaced = ReplacedNameFor(path);
    for (const std::string* name : {&temporary, &replaced})
        if (FileStatus status = ClearWorkName(files, *name); !status.ok())
            return fail(FileFault::Kind::Writing, *name, status);
    if (FileStatus status = WriteNewFile(files, temporary, bytes, time, result.where); !status.ok())
        return fail(FileFault::Kind::Writing, path, status);
    try {
        if (check && !check->New(temporary)) {
            Discard(files, temporary, result.where);
            return fail(FileFault::Kind::Refused, path, {});
        }
    } catch (const std::bad_alloc&) {
        Discard(files, temporary, result.where);
        throw;
    }

    if (!attributes) {
        if (FileStatus status = files.Move(temporary, path, false); !status.ok()) {
            Discard(files, temporary, result.where);
            return fail(FileFault::Kind::Writing, path, status);
        }
        return result;
    }
    const FileStatus status = files.Replace(path, temporary, replaced);
    if (status.ok()) {
        files.Remove(replaced); // the old copy; a leftover goes at the next write
        return result;
    }
    if (IsRefusal(status.error) && inPlace == InPlace::Allowed) {
        Discard(files, temporary, result.where);
        const ReadResult old = ReadWholeFile(files, path);
        if (old.status != ReadResult::Status::Ok)
            return fail(FileFault::Kind::Writing, path, status);
        const InPlaceResult written = WriteInPlace(files, path, old.bytes, old.time, bytes, time);
        if (written.status.ok())
            return result;
        if (written.damaged)
            result.where.push_back({What::MayBeDamaged, path, {}});
        return fail(FileFault::Kind::Writing, path, written.status);
    }
    if (status.error == FileError::UnableToMoveReplacement2) {
        // Nothing has the target's name: the new contents are under the temporary name, the old
        // ones under the replaced name. Either will do.
        if (files.Move(temporary, path, false).ok()) {
            files.Remove(replaced);
            return result;
        }
        if (!files.Move(replaced, path, false).ok()) {
            result.where.push_back({What::Missing, path, replaced});
            Discard(files, temporary, result.where);
            return fail(FileFault::Kind::Writing, path, status);
        }
    }
    Discard(files, temporary, result.where);
    return fail(FileFault::Kind::Writing, path, status);
}

WriteResult CopyWholeFile(FileSystem& files, const std::string& from, const std::string& to, InPlace inPlace,
                          ContentsCheck* check) {
    const ReadResult read = ReadWholeFile(files, from);
    if (read.status != ReadResult::Status::Ok)
        return {false, {FileFault::Kind::Reading, from, read.error}, {}};
    return WriteWholeFile(files, to, read.bytes, read.time, inPlace, check);
}

} // namespace platform
