// The write into a file itself, where the system lets the target be written but not replaced: a
// path of its own with its own undo, taken by the whole-file writes and by the save alike.
#include "platform/SafeWriteSteps.h"

namespace platform::safewrite {

namespace {

// Writes `bytes` over the open file and reads them back.
FileStatus Rewrite(FileSystem& files, OpenFile& file, std::string_view bytes, std::optional<FileTime> time) {
    FileStatus status = file.Write(bytes);
    if (status.ok())
        status = file.Flush();
    std::string back;
    if (status.ok())
        status = file.Read(back);
    if (status.ok() && back != bytes)
        status = {FileError::WriteFault, files.ErrorText(FileError::WriteFault)};
    if (status.ok() && time)
        status = file.SetTime(*time);
    return status;
}

// Closes a file written in place; a close that fails may have lost what was written, so the file
// is read again.
bool ClosedAs(FileSystem& files, OpenFile& file, const std::string& path, std::string_view bytes) {
    return file.Close().ok() || Compare(files, path, bytes) == Holds::Them;
}

} // namespace

// The contents of the open file `path`, which are `old`, rewritten as `bytes`; when that fails,
// `old` (with `oldTime`) goes back. The file is closed at the end.
InPlaceResult RewriteInPlace(FileSystem& files, std::unique_ptr<OpenFile> file, const std::string& path,
                             std::string_view old, std::optional<FileTime> oldTime, std::string_view bytes,
                             std::optional<FileTime> time) {
    FileStatus status = Rewrite(files, *file, bytes, time);
    if (status.ok()) {
        if (ClosedAs(files, *file, path, bytes))
            return {};
        status = {FileError::WriteFault, files.ErrorText(FileError::WriteFault)};
        file.reset();
        OpenResult again = files.Open(path, Access::Update);
        if (!again.status.ok())
            return {status, Compare(files, path, old) != Holds::Them};
        file = std::move(again.file);
    }
    const bool putBack = Rewrite(files, *file, old, oldTime).ok() && ClosedAs(files, *file, path, old);
    return {status, !putBack};
}

// Opens `path` for writing in place, finds `old` in it, and rewrites it as `bytes`.
InPlaceResult WriteInPlace(FileSystem& files, const std::string& path, std::string_view old,
                           std::optional<FileTime> oldTime, std::string_view bytes, std::optional<FileTime> time) {
    OpenResult open = files.Open(path, Access::Update);
    if (!open.status.ok())
        return {open.status};
    std::string now;
    if (FileStatus status = open.file->Read(now); !status.ok())
        return {status};
    if (now != old)
        return {{FileError::WriteFault, files.ErrorText(FileError::WriteFault)}, false, true};
    return RewriteInPlace(files, std::move(open.file), path, old, oldTime, bytes, time);
}

// The system refused to replace the file but may let it be written. A crash in the middle
// would leave it torn: the new contents stay whole under temporary_, the old ones are written
// whole under replaced_, then a marker that sends the next run to them, and only then is the
// file written.
SaveResult Save::SaveInPlace() {
    stage_ = Stage::Written;
    if (FileStatus status = WriteNewFile(files_, replaced_, request_.read, time_, where_); !status.ok())
        return Failed(FileFault::Kind::Writing, replaced_, status);
    if (FileStatus status =
            WriteNewFile(files_, marker_, MarkerText(request_.read, *request_.bytes), std::nullopt, where_);
        !status.ok()) {
        Discard(files_, replaced_, where_);
        return Failed(FileFault::Kind::Writing, marker_, status);
    }
    stage_ = Stage::CopyMade;
    guard_.reset(); // writing needs the file to itself
    OpenResult open = files_.Open(path_, Access::Update);
    std::string now;
    FileStatus status = open.status;
    if (status.ok())
        status = open.file->Read(now);
    if (!status.ok())
        return Failed(FileFault::Kind::Writing, path_, status);
    if (now != request_.read)
        return Changed();
    stage_ = Stage::WritingInPlace;
    const InPlaceResult written =
        RewriteInPlace(files_, std::move(open.file), path_, request_.read, time_, *request_.bytes, std::nullopt);
    if (!written.status.ok()) {
        if (!written.damaged)
            stage_ = Stage::CopyMade; // put back whole
        return Failed(FileFault::Kind::Writing, path_, written.status);
    }
    stage_ = Stage::WrittenInPlace;

    // The whole copy becomes the backup: renamed where the folder allows it, else written.
    if (!files_.Move(replaced_, request_.backup, true).ok()) {
        WriteResult copy = WriteWholeFile(files_, request_.backup, request_.read, time_);
        if (!copy.ok) {
            where_.insert(where_.end(), copy.where.begin(), copy.where.end());
            return Failed(copy.fault.kind, copy.fault.path, {FileError::WriteFault, copy.fault.reason});
        }
        Discard(files_, replaced_, where_);
    }
    // A marker that cannot go is made to say that the save finished; one that says neither keeps
    // the new contents beside it, for the next run to find the file whole.
    if (!files_.Remove(marker_).ok() || files_.GetAttributes(marker_)) {
        OpenResult marker = files_.Open(marker_, Access::Update);
        if (!marker.status.ok() || !marker.file->Write(kFinished).ok() || !marker.file->Close().ok()) {
            where_.clear();
            return Saved();
        }
    }
    Discard(files_, temporary_, where_);
    where_.clear();
    return Saved();
}

// The file, written in place, holds the new contents: the old ones go back in place.
bool Save::UndoInPlace() {
    const InPlaceResult undone = WriteInPlace(files_, path_, *request_.bytes, std::nullopt, request_.read, time_);
    if (undone.damaged) {
        // The marker stays: the next run must not take the torn file for the whole one.
        where_.push_back({What::MayBeDamaged, path_, replaced_});
        return false;
    }
    if (undone.changed) {
        // Another program wrote the file after this run had: not torn, so no marker.
        where_.push_back({What::ChangedAfterSave, path_, replaced_});
        Discard(files_, marker_, where_);
        Discard(files_, temporary_, where_);
        return false;
    }
    if (!undone.status.ok()) {
        // The file keeps the new contents; the marker finds them whole at the next run.
        where_.push_back({What::NotPutBack, path_, replaced_});
        return false;
    }
    DiscardInPlaceWork();
    return true;
}

void Save::DiscardInPlaceWork() {
    Discard(files_, marker_, where_);
    Discard(files_, replaced_, where_);
    Discard(files_, temporary_, where_);
}

} // namespace platform::safewrite
