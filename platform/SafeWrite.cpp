#include "platform/SafeWrite.h"

#include <cstdio>
#include <new>

namespace platform {

namespace {

using What = Whereabouts::What;

FileStatus Denied(FileSystem& files) {
    return {FileError::AccessDenied, files.ErrorText(FileError::AccessDenied)};
}

bool IsNotFound(FileError error) {
    return error == FileError::FileNotFound || error == FileError::PathNotFound;
}

// The system lets the file be written but not replaced.
bool IsRefusal(FileError error) {
    return error == FileError::AccessDenied || error == FileError::UnableToRemoveReplaced;
}

// Removes a work file that is no longer needed; one that stays is told.
void Discard(FileSystem& files, const std::string& path, std::vector<Whereabouts>& where) {
    if (!files.Remove(path).ok() && files.GetAttributes(path))
        where.push_back({What::LeftOver, path, {}});
}

// A leftover of an earlier run under one of the target's work names goes when it is a plain
// file; a folder, a read-only file (which may be the user's) or one held open is in the way.
FileStatus ClearWorkName(FileSystem& files, const std::string& path) {
    const std::optional<std::uint32_t> attributes = files.GetAttributes(path);
    if (!attributes)
        return {};
    if (*attributes & (kAttrDirectory | kAttrReadOnly))
        return Denied(files);
    return files.Remove(path);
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

bool ReadsAs(FileSystem& files, const std::string& path, std::string_view bytes) {
    const ReadResult read = ReadWholeFile(files, path);
    return read.status == ReadResult::Status::Ok && read.bytes == bytes;
}

// Closes a file written in place; a close that fails may have lost what was written, so the file
// is read again.
bool ClosedAs(FileSystem& files, OpenFile& file, const std::string& path, std::string_view bytes) {
    return file.Close().ok() || ReadsAs(files, path, bytes);
}

struct InPlaceResult {
    FileStatus status;
    bool damaged = false; // the old contents could not be put back
    bool changed = false; // the file did not hold what was to be written over: nothing was written
};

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
            return {status, !ReadsAs(files, path, old)};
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

// What a marker holds: the size and fingerprint of the old and of the new contents, so that the
// next run can tell whether the file is whole.
std::uint64_t Fingerprint(std::string_view bytes) {
    std::uint64_t hash = 14695981039346656037ull; // FNV-1a
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

std::string FormatMarker(std::size_t oldSize, std::uint64_t oldHash, std::size_t newSize, std::uint64_t newHash) {
    char text[160];
    std::snprintf(text, sizeof text, "Quillet in-place save %zu %016llx %zu %016llx\r\n", oldSize,
                  static_cast<unsigned long long>(oldHash), newSize, static_cast<unsigned long long>(newHash));
    return text;
}

std::string MarkerText(std::string_view before, std::string_view after) {
    return FormatMarker(before.size(), Fingerprint(before), after.size(), Fingerprint(after));
}

// Whether the file is whole by its marker; nullopt when the marker is not complete, which means
// that the save stopped before it touched the file.
std::optional<bool> WholeByMarker(const std::string& marker, std::string_view bytes) {
    std::size_t sizes[2] = {};
    unsigned long long hashes[2] = {};
    if (std::sscanf(marker.c_str(), "Quillet in-place save %zu %16llx %zu %16llx", &sizes[0], &hashes[0], &sizes[1],
                    &hashes[1]) != 4 ||
        marker != FormatMarker(sizes[0], hashes[0], sizes[1], hashes[1]))
        return std::nullopt;
    for (int i = 0; i < 2; ++i)
        if (bytes.size() == sizes[i] && Fingerprint(bytes) == hashes[i])
            return true;
    return false;
}

// One save of an edited file over the bytes a run read (see SaveWithBackup). Each step records
// how far it got, so that Rollback, which every failure and every exception runs, knows what to
// put back.
class Save {
public:
    Save(FileSystem& files, const SaveRequest& request)
        : files_(files), request_(request), path_(request.path), temporary_(TemporaryNameFor(path_)),
          replaced_(ReplacedNameFor(path_)), marker_(MarkerNameFor(path_)) {}

    SaveResult Run() {
        // The file must still be what the run read, and no program may write it until it is
        // replaced: the guard lets others read, rename and delete it, which ReplaceFile needs.
        OpenResult guard = files_.Open(path_, Access::Read);
        if (IsNotFound(guard.status.error))
            return Changed();
        if (!guard.status.ok())
            return Failed(true, path_, guard.status);
        std::string now;
        if (FileStatus status = guard.file->Read(now); !status.ok())
            return Failed(true, path_, status);
        if (now != request_.read)
            return Changed();
        now = {};
        if (FileStatus status = guard.file->GetTime(time_); !status.ok())
            return Failed(true, path_, status);
        guard_ = std::move(guard.file);
        attributes_ = files_.GetAttributes(path_).value_or(kAttrArchive);
        if ((attributes_ & kAttrReadOnly) && !request_.liftReadOnly)
            return Failed(false, path_, Denied(files_));
        if (const auto backup = files_.GetAttributes(request_.backup);
            backup && (*backup & (kAttrDirectory | kAttrReadOnly)))
            return Failed(false, request_.backup, Denied(files_));
        if (!request_.bytes)
            return RefreshBackup();
        for (const std::string* name : {&temporary_, &replaced_})
            if (FileStatus status = ClearWorkName(files_, *name); !status.ok())
                return Failed(false, *name, status);

        if (FileStatus status = LiftReadOnly(); !status.ok())
            return Failed(false, path_, status);
        stage_ = Stage::Prepared;
        if (FileStatus status = WriteNewFile(files_, temporary_, *request_.bytes, std::nullopt, where_); !status.ok())
            return Failed(false, path_, status);
        stage_ = Stage::Written;
        const FileStatus replace = files_.Replace(path_, temporary_, replaced_);
        if (!replace.ok())
            return ReplaceFailed(replace);
        stage_ = Stage::Replaced;
        // The new file is guarded in its turn, so that an undo cannot take back what another
        // program wrote into it; where a writer was quicker, the undo finds its change.
        guard_ = std::move(files_.Open(path_, Access::Read).file);

        // A program that renames its own new file over this one gets past the guard: what was
        // replaced must still be what the run read.
        const ReadResult before = ReadWholeFile(files_, replaced_);
        if (before.status != ReadResult::Status::Ok)
            return Failed(true, replaced_, {FileError::WriteFault, before.error});
        if (before.bytes != request_.read)
            return Changed();
        // The previous backup goes only now that the new file is in place.
        if (FileStatus status = files_.Move(replaced_, request_.backup, true); !status.ok())
            return Failed(false, request_.backup, status);
        return Saved();
    }

    // Puts back what the steps so far changed; what cannot be put back goes into `where_`.
    void Rollback() {
        const Stage stage = stage_;
        stage_ = Stage::Untouched;
        switch (stage) {
        case Stage::Untouched:
            return;
        case Stage::Prepared:
            break;
        case Stage::Written:
            Discard(files_, temporary_, where_);
            break;
        case Stage::Replaced:
            if (!UndoReplace())
                return;
            break;
        case Stage::CopyMade:
            DiscardInPlaceWork();
            break;
        case Stage::WrittenInPlace: {
            const InPlaceResult undone =
                WriteInPlace(files_, path_, *request_.bytes, std::nullopt, request_.read, time_);
            if (undone.damaged) {
                // The marker stays: the next run must not take the torn file for the whole one.
                where_.push_back({What::MayBeDamaged, path_, replaced_});
                return;
            }
            if (undone.changed) {
                // Another program wrote the file after this run had: not torn, so no marker.
                where_.push_back({What::ChangedAfterSave, path_, replaced_});
                Discard(files_, marker_, where_);
                return;
            }
            if (!undone.status.ok()) {
                // The file keeps the new contents; the marker finds them whole at the next run.
                where_.push_back({What::NotPutBack, path_, replaced_});
                return;
            }
            DiscardInPlaceWork();
            break;
        }
        }
        RestoreAttributes();
    }

    SaveResult OutOfMemory() {
        return Failed(false, path_, {FileError::NotEnoughMemory, files_.ErrorText(FileError::NotEnoughMemory)});
    }

private:
    enum class Stage {
        Untouched,      // nothing changed yet
        Prepared,       // the read-only attribute may be lifted
        Written,        // and the new contents are under temporary_
        Replaced,       // the file holds the new contents, replaced_ what it held
        CopyMade,       // in place: replaced_ holds the whole copy, the marker points to it
        WrittenInPlace, // in place: and the file holds the new contents
    };

    SaveResult Saved() {
        stage_ = Stage::Untouched;
        guard_.reset();
        // Archive-bit backups must see the saved file.
        if (const auto attributes = files_.GetAttributes(path_); attributes && !(*attributes & kAttrArchive))
            files_.SetAttributes(path_, *attributes | kAttrArchive);
        return {};
    }
    SaveResult Changed() {
        Rollback();
        return {SaveResult::Outcome::Changed, {}, std::move(where_)};
    }
    SaveResult Failed(bool reading, const std::string& path, const FileStatus& status) {
        Rollback();
        return {SaveResult::Outcome::Failed, {reading, path, status.reason}, std::move(where_)};
    }

    FileStatus LiftReadOnly() {
        if (!request_.liftReadOnly || !(attributes_ & kAttrReadOnly))
            return {};
        // Archive alone: hidden and system go with the read-only attribute.
        FileStatus status = files_.SetAttributes(path_, kAttrArchive);
        lifted_ = status.ok();
        return status;
    }
    void RestoreAttributes() {
        if (lifted_ && !files_.SetAttributes(path_, attributes_).ok())
            where_.push_back({What::StillWritable, path_, {}});
        lifted_ = false;
    }

    // Nothing to save: the backup receives the file as it is, while the guard keeps writers out.
    SaveResult RefreshBackup() {
        if (FileStatus status = LiftReadOnly(); !status.ok())
            return Failed(false, path_, status);
        stage_ = Stage::Prepared;
        WriteResult copy = WriteWholeFile(files_, request_.backup, request_.read, time_);
        if (!copy.ok) {
            where_ = std::move(copy.where);
            return Failed(false, copy.fault.path, {FileError::WriteFault, copy.fault.reason});
        }
        return Saved();
    }

    // Every error of ReplaceFile with a backup name leaves known names.
    SaveResult ReplaceFailed(const FileStatus& status) {
        if (IsRefusal(status.error))
            return SaveInPlace();
        if (status.error == FileError::UnableToMoveReplacement2 && !files_.Move(replaced_, path_, false).ok()) {
            // Nothing has the file's name: what it held is under replaced_, the new contents under
            // temporary_.
            where_.push_back({What::Missing, path_, replaced_});
            Discard(files_, temporary_, where_);
            stage_ = Stage::Untouched;
            return Failed(false, path_, status);
        }
        return Failed(false, path_, status);
    }

    // The file holds the new contents and replaced_ what it held: they change places again.
    // False when that fails, with `where_` telling where things are.
    bool UndoReplace() {
        // What another program wrote into the new file since stays.
        if (!ReadsAs(files_, path_, *request_.bytes)) {
            where_.push_back({What::ChangedAfterSave, path_, replaced_});
            return false;
        }
        const FileStatus status = files_.Replace(path_, replaced_, temporary_);
        if (status.ok()) {
            if (DiscardOurs())
                return true;
            // Another program put its own file in place just before: it goes back, and the file
            // as it was beside it.
            if (files_.Replace(path_, temporary_, replaced_).ok())
                where_.push_back({What::ChangedAfterSave, path_, replaced_});
            else
                where_.push_back({What::OtherVersion, path_, temporary_});
            return false;
        }
        if (status.error == FileError::UnableToMoveReplacement2) {
            // Nothing has the file's name; temporary_ holds the new contents.
            const bool back = files_.Move(replaced_, path_, false).ok();
            if (!back)
                where_.push_back({What::Missing, path_, replaced_});
            return DiscardOurs() && back;
        }
        where_.push_back({What::NotPutBack, path_, replaced_});
        return false;
    }

    // Removes temporary_ when it holds this run's new contents; another program's version, which
    // a replace may have put there, stays and is told.
    bool DiscardOurs() {
        if (ReadsAs(files_, temporary_, *request_.bytes)) {
            Discard(files_, temporary_, where_);
            return true;
        }
        if (files_.GetAttributes(temporary_))
            where_.push_back({What::OtherVersion, path_, temporary_});
        return false;
    }

    // The system refused to replace the file but may let it be written. A crash in the middle
    // would leave it torn: the whole copy is made first, then a marker that sends the next run to
    // it, and only then is the file written.
    SaveResult SaveInPlace() {
        Discard(files_, temporary_, where_);
        stage_ = Stage::Prepared;
        if (FileStatus status = WriteNewFile(files_, replaced_, request_.read, time_, where_); !status.ok())
            return Failed(false, replaced_, status);
        if (FileStatus status =
                WriteNewFile(files_, marker_, MarkerText(request_.read, *request_.bytes), std::nullopt, where_);
            !status.ok()) {
            Discard(files_, replaced_, where_);
            return Failed(false, marker_, status);
        }
        stage_ = Stage::CopyMade;
        guard_.reset(); // writing needs the file to itself
        OpenResult open = files_.Open(path_, Access::Update);
        std::string now;
        FileStatus status = open.status;
        if (status.ok())
            status = open.file->Read(now);
        if (!status.ok())
            return Failed(false, path_, status);
        if (now != request_.read)
            return Changed();
        const InPlaceResult written =
            RewriteInPlace(files_, std::move(open.file), path_, request_.read, time_, *request_.bytes, std::nullopt);
        if (!written.status.ok()) {
            if (written.damaged) {
                where_.push_back({What::MayBeDamaged, path_, replaced_});
                stage_ = Stage::Untouched;
            }
            return Failed(false, path_, written.status);
        }
        stage_ = Stage::WrittenInPlace;

        // The whole copy becomes the backup: renamed where the folder allows it, else written.
        if (!files_.Move(replaced_, request_.backup, true).ok()) {
            WriteResult copy = WriteWholeFile(files_, request_.backup, request_.read, time_);
            if (!copy.ok) {
                where_.insert(where_.end(), copy.where.begin(), copy.where.end());
                return Failed(false, copy.fault.path, {FileError::WriteFault, copy.fault.reason});
            }
            Discard(files_, replaced_, where_);
        }
        // A marker that stays behind finds the new contents whole at the next run.
        files_.Remove(marker_);
        where_.clear();
        return Saved();
    }

    void DiscardInPlaceWork() {
        Discard(files_, marker_, where_);
        Discard(files_, replaced_, where_);
    }

    FileSystem& files_;
    const SaveRequest& request_;
    const std::string& path_;
    const std::string temporary_, replaced_, marker_;
    std::unique_ptr<OpenFile> guard_;
    FileTime time_ = 0;
    std::uint32_t attributes_ = kAttrArchive;
    bool lifted_ = false;
    Stage stage_ = Stage::Untouched;
    std::vector<Whereabouts> where_;
};

} // namespace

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
                           std::optional<FileTime> time) {
    WriteResult result;
    const auto fail = [&result](const std::string& subject, const FileStatus& status) {
        result.ok = false;
        result.fault = {false, subject, status.reason};
        return result;
    };
    const std::optional<std::uint32_t> attributes = files.GetAttributes(path);
    // Tested here because Wine (as root) would let a read-only file be replaced.
    if (attributes && (*attributes & (kAttrDirectory | kAttrReadOnly)))
        return fail(path, Denied(files));
    const std::string temporary = TemporaryNameFor(path);
    const std::string replaced = ReplacedNameFor(path);
    for (const std::string* name : {&temporary, &replaced})
        if (FileStatus status = ClearWorkName(files, *name); !status.ok())
            return fail(*name, status);
    if (FileStatus status = WriteNewFile(files, temporary, bytes, time, result.where); !status.ok())
        return fail(path, status);

    if (!attributes) {
        if (FileStatus status = files.Move(temporary, path, false); !status.ok()) {
            Discard(files, temporary, result.where);
            return fail(path, status);
        }
        return result;
    }
    const FileStatus status = files.Replace(path, temporary, replaced);
    if (status.ok()) {
        files.Remove(replaced); // the old copy; a leftover goes at the next write
        return result;
    }
    if (IsRefusal(status.error)) {
        Discard(files, temporary, result.where);
        const ReadResult old = ReadWholeFile(files, path);
        if (old.status != ReadResult::Status::Ok)
            return fail(path, status);
        const InPlaceResult written = WriteInPlace(files, path, old.bytes, old.time, bytes, time);
        if (written.status.ok())
            return result;
        if (written.damaged)
            result.where.push_back({What::MayBeDamaged, path, {}});
        return fail(path, written.status);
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
            return fail(path, status);
        }
    }
    Discard(files, temporary, result.where);
    return fail(path, status);
}

WriteResult CopyWholeFile(FileSystem& files, const std::string& from, const std::string& to) {
    const ReadResult read = ReadWholeFile(files, from);
    if (read.status != ReadResult::Status::Ok)
        return {false, {true, from, read.error}, {}};
    return WriteWholeFile(files, to, read.bytes, read.time);
}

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

InterruptedSave CheckInterruptedSave(FileSystem& files, const std::string& path) {
    InterruptedSave result;
    result.marker = MarkerNameFor(path);
    if (!FileExists(files, result.marker))
        return {};
    const ReadResult marker = ReadWholeFile(files, result.marker);
    if (marker.status == ReadResult::Status::Failed) {
        result.state = InterruptedSave::State::Failed;
        result.fault = {true, result.marker, marker.error};
        return result;
    }
    const ReadResult file = ReadWholeFile(files, path);
    if (file.status == ReadResult::Status::Failed) {
        result.state = InterruptedSave::State::Failed;
        result.fault = {true, path, file.error};
        return result;
    }
    if (WholeByMarker(marker.bytes, file.bytes) == false) {
        result.state = InterruptedSave::State::Damaged;
        if (const std::string copy = ReplacedNameFor(path); FileExists(files, copy))
            result.copy = copy;
        return result;
    }
    if (FileStatus status = files.Remove(result.marker); !status.ok()) {
        result.state = InterruptedSave::State::Failed;
        result.fault = {false, result.marker, status.reason};
        return result;
    }
    return {};
}

} // namespace platform
