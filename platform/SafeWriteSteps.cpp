// The small steps that every write is made of, and the names beside a target under which they
// work: apart from the writes themselves so that each of those reads as its decisions alone.
#include "platform/SafeWriteSteps.h"

#include <new>

namespace platform {

namespace safewrite {

FileStatus Denied(FileSystem& files) {
    return {FileError::AccessDenied, files.ErrorText(FileError::AccessDenied)};
}

FileStatus OutOfMemory(FileSystem& files) {
    return {FileError::NotEnoughMemory, files.ErrorText(FileError::NotEnoughMemory)};
}

bool IsNotFound(FileError error) {
    return error == FileError::FileNotFound || error == FileError::PathNotFound;
}

// The system lets the file be written but not replaced.
bool IsRefusal(FileError error) {
    return error == FileError::AccessDenied || error == FileError::UnableToRemoveReplaced;
}

// Removes a work file that is no longer needed; one that stays is told. A name that a program
// holding the file keeps after the removal counts as staying.
void Discard(FileSystem& files, const std::string& path, std::vector<Whereabouts>& where) {
    files.Remove(path);
    if (files.GetAttributes(path))
        where.push_back({What::LeftOver, path, {}});
}

// A work file left by an earlier run goes when it is a plain file and really goes; a folder, a
// read-only file (which may be the user's) or one that another program holds is in the way.
FileStatus ClearWorkName(FileSystem& files, const std::string& path) {
    const std::optional<std::uint32_t> attributes = files.GetAttributes(path);
    if (!attributes)
        return {};
    if (*attributes & (kAttrDirectory | kAttrReadOnly))
        return Denied(files);
    if (FileStatus status = files.Remove(path); !status.ok())
        return status;
    return files.GetAttributes(path) ? Denied(files) : FileStatus{};
}

Holds Compare(FileSystem& files, const std::string& path, std::string_view bytes) {
    try {
        const ReadResult read = ReadWholeFile(files, path);
        if (read.status != ReadResult::Status::Ok)
            return Holds::Unknown;
        return read.bytes == bytes ? Holds::Them : Holds::Other;
    } catch (const std::bad_alloc&) {
        return Holds::Unknown;
    }
}

// A new file with these contents, flushed and closed; removed again when anything fails.
FileStatus WriteNewFile(FileSystem& files, const std::string& path, std::string_view bytes,
                        std::optional<FileTime> time, std::vector<Whereabouts>& where) {
    OpenResult created = files.Create(path);
    if (!created.status.ok())
        return created.status;
    FileStatus status = created.file->Write(bytes);
    if (status.ok())
        status = created.file->Flush();
    if (status.ok() && time)
        status = created.file->SetTime(*time);
    if (status.ok())
        status = created.file->Close();
    created.file.reset();
    if (!status.ok())
        Discard(files, path, where);
    return status;
}

} // namespace safewrite

std::string TemporaryNameFor(const std::string& path) {
    return path + ".QZ_TMP";
}

std::string ReplacedNameFor(const std::string& path) {
    return path + ".QZ_OLD";
}

std::string MarkerNameFor(const std::string& path) {
    return path + ".QZ_MARK";
}

std::vector<std::string> WorkNamesFor(const std::string& path) {
    return {TemporaryNameFor(path), ReplacedNameFor(path), MarkerNameFor(path)};
}

bool FileExists(FileSystem& files, const std::string& path) {
    const std::optional<std::uint32_t> attributes = files.GetAttributes(path);
    return attributes && !(*attributes & kAttrDirectory);
}

} // namespace platform
