// The save of an edited file over the bytes a run read, the way forward: each step of the
// decision tree and what a failure at each returns. The way back, the write in place and the
// whole-file writes stand in files of their own beside this one (SafeWriteSteps.h says which).
#include "platform/SafeWriteSteps.h"

#include <new>

namespace platform {

namespace safewrite {

SaveResult Save::Run() {
    // The file must still be what the run read, and no program may write it until it is
    // replaced: the guard lets others read, rename and delete it, which ReplaceFile needs.
    OpenResult guard = files_.Open(path_, Access::Read);
    if (IsNotFound(guard.status.error))
        return Changed();
    if (!guard.status.ok())
        return Failed(FileFault::Kind::Reading, path_, guard.status);
    std::string now;
    if (FileStatus status = guard.file->Read(now); !status.ok())
        return Failed(FileFault::Kind::Reading, path_, status);
    if (now != request_.read)
        return Changed();
    now = {};
    if (FileStatus status = guard.file->GetTime(time_); !status.ok())
        return Failed(FileFault::Kind::Reading, path_, status);
    guard_ = std::move(guard.file);
    attributes_ = files_.GetAttributes(path_).value_or(kAttrArchive);
    if ((attributes_ & kAttrReadOnly) && !request_.liftReadOnly)
        return Failed(FileFault::Kind::Writing, path_, Denied(files_));
    if (const auto backup = files_.GetAttributes(request_.backup);
        backup && (*backup & (kAttrDirectory | kAttrReadOnly)))
        return Failed(FileFault::Kind::Writing, request_.backup, Denied(files_));
    if (!request_.bytes)
        return RefreshBackup();
    // Asked before anything is touched.
    if (request_.check && !request_.check->Old(path_))
        return Refused();
    const auto left = files_.GetAttributes(replaced_);
    if (left && (*left & kAttrDirectory)) // in the way, but no save left it
        return Failed(FileFault::Kind::Writing, replaced_, Denied(files_));
    if (FileStatus status = ClearWorkName(files_, temporary_); !status.ok())
        return Failed(FileFault::Kind::Writing, temporary_, status);

    if (FileStatus status = LiftReadOnly(); !status.ok())
        return Failed(FileFault::Kind::Writing, path_, status);
    stage_ = Stage::Prepared;
    if (FileStatus status = WriteNewFile(files_, temporary_, *request_.bytes, std::nullopt, where_); !status.ok())
        return Failed(FileFault::Kind::Writing, path_, status);
    stage_ = Stage::Written;
    if (request_.check && !request_.check->New(temporary_))
        return Refused();
    // What an earlier save left under the old contents' name may be the only copy of a file,
    // unless it holds nothing that the file does not: a copy of it, whole or cut short.
    if (left) {
        if (!HoldsOnlyWhatTheFileHolds())
            return Failed(FileFault::Kind::LeftBehind, replaced_, Denied(files_));
        if (FileStatus status = ClearWorkName(files_, replaced_); !status.ok())
            return Failed(FileFault::Kind::Writing, replaced_, status);
    }
    const FileStatus replace = files_.Replace(path_, temporary_, replaced_);
    if (!replace.ok())
        return ReplaceFailed(replace);
    stage_ = Stage::Replaced;
    // The new file is guarded in its turn, so that an undo cannot take back what another
    // program wrote into it; where a writer was quicker, the undo finds its change.
    guard_ = std::move(files_.Open(path_, Access::Read).file);

    // A program that renames its own new file over this one gets past the guard: what was
    // replaced must still be what the run read.
    switch (Compare(files_, replaced_, request_.read)) {
    case Holds::Them:
        break;
    case Holds::Other:
        return Changed();
    case Holds::Unknown:
        return Failed(FileFault::Kind::Reading, replaced_, {FileError::WriteFault, ReadError(replaced_)});
    }
    // The previous backup goes only now that the new file is in place.
    if (FileStatus status = files_.Move(replaced_, request_.backup, true); !status.ok())
        return Failed(FileFault::Kind::Writing, request_.backup, status);
    return Saved();
}

bool Save::HoldsOnlyWhatTheFileHolds() {
    try {
        const ReadResult left = ReadWholeFile(files_, replaced_);
        return left.status == ReadResult::Status::Ok && request_.read.starts_with(left.bytes);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

SaveResult Save::Saved() {
    stage_ = Stage::Untouched;
    guard_.reset();
    // Archive-bit backups must see the saved file.
    if (const auto attributes = files_.GetAttributes(path_); attributes && !(*attributes & kAttrArchive))
        files_.SetAttributes(path_, *attributes | kAttrArchive);
    return {};
}

// The check refused: the file it judged may be another program's, put in place meanwhile by a
// rename that the guard lets through, and then the run starts over on it.
SaveResult Save::Refused() {
    if (Compare(files_, path_, request_.read) == Holds::Other)
        return Changed();
    return Failed(FileFault::Kind::Refused, path_, {});
}

SaveResult Save::Changed() {
    Rollback();
    return {SaveResult::Outcome::Changed, {}, std::move(where_)};
}

SaveResult Save::Failed(FileFault::Kind kind, const std::string& path, const FileStatus& status) {
    Rollback();
    return {SaveResult::Outcome::Failed, {kind, path, status.reason}, std::move(where_)};
}

std::string Save::ReadError(const std::string& path) {
    const ReadResult read = ReadWholeFile(files_, path);
    return read.error.empty() ? files_.ErrorText(FileError::WriteFault) : read.error;
}

FileStatus Save::LiftReadOnly() {
    if (!request_.liftReadOnly || !(attributes_ & kAttrReadOnly))
        return {};
    // Archive alone: hidden and system go with the read-only attribute.
    FileStatus status = files_.SetAttributes(path_, kAttrArchive);
    lifted_ = status.ok();
    return status;
}

// Nothing to save: the backup receives the file as it is, while the guard keeps writers out.
SaveResult Save::RefreshBackup() {
    if (FileStatus status = LiftReadOnly(); !status.ok())
        return Failed(FileFault::Kind::Writing, path_, status);
    stage_ = Stage::Prepared;
    WriteResult copy = WriteWholeFile(files_, request_.backup, request_.read, time_);
    if (!copy.ok) {
        where_ = std::move(copy.where);
        return Failed(copy.fault.kind, copy.fault.path, {FileError::WriteFault, copy.fault.reason});
    }
    return Saved();
}

// Every error of ReplaceFile with a backup name leaves known names.
SaveResult Save::ReplaceFailed(const FileStatus& status) {
    if (IsRefusal(status.error))
        return SaveInPlace();
    if (status.error == FileError::UnableToMoveReplacement2 && !files_.Move(replaced_, path_, false).ok()) {
        // Nothing has the file's name: what it held is under replaced_, the new contents under
        // temporary_.
        where_.push_back({What::Missing, path_, replaced_});
        Discard(files_, temporary_, where_);
        stage_ = Stage::Untouched;
    }
    return Failed(FileFault::Kind::Writing, path_, status);
}

} // namespace safewrite

using safewrite::Save;

SaveResult SaveWithBackup(FileSystem& files, const SaveRequest& request) {
    Save save(files, request);
    try {
        return save.Run();
    } catch (const std::bad_alloc&) {
        // A file too large for this 32-bit process: whatever was changed goes back.
        save.Rollback();
        return save.OutOfMemory();
    }
}

} // namespace platform
