#include "platform/SafeWrite.h"

#include <algorithm>
#include <cstdio>
#include <new>

namespace platform {

namespace {

using What = Whereabouts::What;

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

// What a file holds, held against bytes; Unknown when it cannot be read (no memory included).
enum class Holds { Them, Other, Unknown };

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

struct Print {
    std::size_t size = 0;
    std::uint64_t hash = 0;
    bool Of(std::string_view bytes) const { return bytes.size() == size && Fingerprint(bytes) == hash; }
};

std::string FormatMarker(const Print& old, const Print& now) {
    char text[160];
    std::snprintf(text, sizeof text, "Quillet in-place save %zu %016llx %zu %016llx\r\n", old.size,
                  static_cast<unsigned long long>(old.hash), now.size, static_cast<unsigned long long>(now.hash));
    return text;
}

std::string MarkerText(std::string_view before, std::string_view after) {
    return FormatMarker({before.size(), Fingerprint(before)}, {after.size(), Fingerprint(after)});
}

// What a save that went through writes over a marker it cannot remove: no save under way.
constexpr std::string_view kFinished = "Quillet in-place save finished\r\n";

// The fingerprints of a marker; nullopt when it is not complete (the save stopped before it
// touched the file) or says that the save finished.
std::optional<std::pair<Print, Print>> ParseMarker(const std::string& marker) {
    std::size_t sizes[2] = {};
    unsigned long long hashes[2] = {};
    if (std::sscanf(marker.c_str(), "Quillet in-place save %zu %16llx %zu %16llx", &sizes[0], &hashes[0], &sizes[1],
                    &hashes[1]) != 4)
        return std::nullopt;
    const std::pair<Print, Print> prints{{sizes[0], hashes[0]}, {sizes[1], hashes[1]}};
    if (marker != FormatMarker(prints.first, prints.second))
        return std::nullopt;
    return prints;
}

// A write in place that stopped part way leaves every byte the old one or the new one at its
// place, whatever order the disk wrote them in; a file another program saved since does not.
bool IsMix(std::string_view file, std::string_view old, std::string_view now) {
    if (file.size() > std::max(old.size(), now.size()))
        return false;
    for (std::size_t i = 0; i < file.size(); ++i) {
        const bool fromOld = i < old.size() && file[i] == old[i];
        const bool fromNew = i < now.size() && file[i] == now[i];
        if (!fromOld && !fromNew)
            return false;
    }
    return true;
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

    // Puts back what the steps so far changed; what cannot be put back goes into `where_`. Throws
    // nothing: where memory runs out in the middle, `where_` tells what may be where.
    void Rollback() {
        const Stage stage = stage_;
        stage_ = Stage::Untouched;
        guard_.reset(); // an open file would keep a name that the undo removes
        if (stage == Stage::Untouched)
            return;
        try {
            Undo(stage);
        } catch (const std::bad_alloc&) {
            WhereAfterAnUndoThatStopped(stage);
        }
        RestoreAttributes();
    }

    SaveResult OutOfMemory() { return Failed(FileFault::Kind::Writing, path_, platform::OutOfMemory(files_)); }

private:
    enum class Stage {
        Untouched,      // nothing changed yet
        Prepared,       // the read-only attribute may be lifted
        Written,        // and the new contents are under temporary_
        Replaced,       // the file holds the new contents, replaced_ what it held
        CopyMade,       // in place: replaced_ and temporary_ hold the old and new contents, and the
                        // marker is there
        WritingInPlace, // in place: and the file is being written
        WrittenInPlace, // in place: and the file holds the new contents
    };

    // The undo of a stage; where the file cannot be put back, `where_` tells.
    void Undo(Stage stage) {
        switch (stage) {
        case Stage::Untouched:
        case Stage::Prepared:
            break;
        case Stage::Written:
            Discard(files_, temporary_, where_);
            break;
        case Stage::Replaced:
            UndoReplace();
            break;
        case Stage::CopyMade:
            DiscardInPlaceWork();
            break;
        case Stage::WritingInPlace:
            // The marker and both copies stay: the next run must not take a torn file for a whole one.
            where_.push_back({What::MayBeDamaged, path_, replaced_});
            break;
        case Stage::WrittenInPlace:
            UndoInPlace();
            break;
        }
    }

    // Memory ran out in the undo of `stage`: what is known without reading anything.
    void WhereAfterAnUndoThatStopped(Stage stage) {
        if (stage == Stage::Replaced) {
            if (!files_.GetAttributes(path_))
                where_.push_back({What::Missing, path_, replaced_});
            else if (files_.GetAttributes(replaced_))
                where_.push_back({What::NotPutBack, path_, replaced_});
            if (files_.GetAttributes(temporary_))
                where_.push_back({What::LeftOver, temporary_, {}});
        } else if (stage == Stage::WrittenInPlace) {
            where_.push_back({What::MayBeDamaged, path_, replaced_});
        }
    }

    bool HoldsOnlyWhatTheFileHolds() {
        try {
            const ReadResult left = ReadWholeFile(files_, replaced_);
            return left.status == ReadResult::Status::Ok && request_.read.starts_with(left.bytes);
        } catch (const std::bad_alloc&) {
            return false;
        }
    }

    SaveResult Saved() {
        stage_ = Stage::Untouched;
        guard_.reset();
        // Archive-bit backups must see the saved file.
        if (const auto attributes = files_.GetAttributes(path_); attributes && !(*attributes & kAttrArchive))
            files_.SetAttributes(path_, *attributes | kAttrArchive);
        return {};
    }
    // The check refused: the file it judged may be another program's, put in place meanwhile by a
    // rename that the guard lets through, and then the run starts over on it.
    SaveResult Refused() {
        if (Compare(files_, path_, request_.read) == Holds::Other)
            return Changed();
        return Failed(FileFault::Kind::Refused, path_, {});
    }
    SaveResult Changed() {
        Rollback();
        return {SaveResult::Outcome::Changed, {}, std::move(where_)};
    }
    SaveResult Failed(FileFault::Kind kind, const std::string& path, const FileStatus& status) {
        Rollback();
        return {SaveResult::Outcome::Failed, {kind, path, status.reason}, std::move(where_)};
    }
    std::string ReadError(const std::string& path) {
        const ReadResult read = ReadWholeFile(files_, path);
        return read.error.empty() ? files_.ErrorText(FileError::WriteFault) : read.error;
    }

    FileStatus LiftReadOnly() {
        if (!request_.liftReadOnly || !(attributes_ & kAttrReadOnly))
            return {};
        // Archive alone: hidden and system go with the read-only attribute.
        FileStatus status = files_.SetAttributes(path_, kAttrArchive);
        lifted_ = status.ok();
        return status;
    }
    // The file gets its attributes back, whatever it holds now: the read-only attribute the user
    // lifted for this run, and the archive attribute that a write in place sets.
    void RestoreAttributes() {
        const std::optional<std::uint32_t> now = files_.GetAttributes(path_);
        if (now && *now != attributes_ && !files_.SetAttributes(path_, attributes_).ok() && lifted_)
            where_.push_back({What::StillWritable, path_, {}});
        lifted_ = false;
    }

    // Nothing to save: the backup receives the file as it is, while the guard keeps writers out.
    SaveResult RefreshBackup() {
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
    SaveResult ReplaceFailed(const FileStatus& status) {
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

    // The file holds the new contents and replaced_ what it held: they change places again.
    // False when that fails, with `where_` telling where things are.
    bool UndoReplace() {
        switch (Compare(files_, path_, *request_.bytes)) {
        case Holds::Them:
            break;
        case Holds::Other: // what another program wrote into the new file since stays
            where_.push_back({What::ChangedAfterSave, path_, replaced_});
            return false;
        case Holds::Unknown:
            where_.push_back({What::NotPutBack, path_, replaced_});
            return false;
        }
        const FileStatus status = files_.Replace(path_, replaced_, temporary_);
        if (status.ok()) {
            if (DiscardOurs() != Holds::Other)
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
            DiscardOurs();
            return back;
        }
        where_.push_back({What::NotPutBack, path_, replaced_});
        return false;
    }

    // Removes temporary_ when it holds this run's new contents (Them). Another program's version,
    // which a replace may have put there, stays and is told (Other); one that cannot be read
    // stays as a work file (Unknown).
    Holds DiscardOurs() {
        const Holds holds = Compare(files_, temporary_, *request_.bytes);
        if (holds == Holds::Them)
            Discard(files_, temporary_, where_);
        else if (holds == Holds::Other)
            where_.push_back({What::OtherVersion, path_, temporary_});
        else if (files_.GetAttributes(temporary_))
            where_.push_back({What::LeftOver, temporary_, {}});
        return holds;
    }

    // The system refused to replace the file but may let it be written. A crash in the middle
    // would leave it torn: the new contents stay whole under temporary_, the old ones are written
    // whole under replaced_, then a marker that sends the next run to them, and only then is the
    // file written.
    SaveResult SaveInPlace() {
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
    bool UndoInPlace() {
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

    void DiscardInPlaceWork() {
        Discard(files_, marker_, where_);
        Discard(files_, replaced_, where_);
        Discard(files_, temporary_, where_);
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

InterruptedSave CheckInterruptedSave(FileSystem& files, const std::string& path, const std::string& backup) {
    InterruptedSave result;
    result.marker = MarkerNameFor(path);
    if (!FileExists(files, result.marker))
        return {};
    const std::string copy = ReplacedNameFor(path);
    const std::string temporary = TemporaryNameFor(path);
    const auto failed = [&result](FileFault::Kind kind, const std::string& subject, std::string reason) {
        result.state = InterruptedSave::State::Failed;
        result.fault = {kind, subject, std::move(reason)};
        return result;
    };
    const ReadResult marker = ReadWholeFile(files, result.marker);
    if (marker.status == ReadResult::Status::Failed)
        return failed(FileFault::Kind::Reading, result.marker, marker.error);
    std::vector<Whereabouts> ignored;
    if (const auto prints = ParseMarker(marker.bytes)) {
        const auto& [oldPrint, newPrint] = *prints;
        const ReadResult file = ReadWholeFile(files, path);
        if (file.status == ReadResult::Status::Failed)
            return failed(FileFault::Kind::Reading, path, file.error);
        const ReadResult old = ReadWholeFile(files, copy);
        const ReadResult now = ReadWholeFile(files, temporary);
        bool oldWhole = old.status == ReadResult::Status::Ok && oldPrint.Of(old.bytes);
        const bool newWhole = now.status == ReadResult::Status::Ok && newPrint.Of(now.bytes);
        // A save that went through but could not remove its marker has made the backup already.
        const ReadResult made = oldWhole ? ReadResult{} : ReadWholeFile(files, backup);
        const bool backupMade = made.status == ReadResult::Status::Ok && oldPrint.Of(made.bytes);
        const bool isOld = file.status == ReadResult::Status::Ok && oldPrint.Of(file.bytes);
        const bool isNew = file.status == ReadResult::Status::Ok && newPrint.Of(file.bytes);
        // Torn, or unknown for want of either whole copy.
        const std::string& oldBytes = oldWhole ? old.bytes : made.bytes;
        if (!isOld && !isNew &&
            (!(oldWhole || backupMade) || !newWhole || file.status != ReadResult::Status::Ok ||
             IsMix(file.bytes, oldBytes, now.bytes))) {
            result.state = InterruptedSave::State::Damaged;
            result.copy = oldWhole ? copy : std::string();
            return result;
        }
        // Whole: the old contents when the write never began or was put back, else the save
        // went through (and another program may have saved the file since): the backup it meant
        // to leave is made now.
        if (oldWhole && !isOld) {
            if (FileStatus status = files.Move(copy, backup, true); !status.ok())
                return failed(FileFault::Kind::Writing, backup, status.reason);
        } else if (oldWhole) {
            Discard(files, copy, ignored);
        }
        Discard(files, temporary, ignored);
    }
    // A marker cut short: that save never touched the file. A finished one: nothing to do.
    if (FileStatus status = files.Remove(result.marker); !status.ok())
        return failed(FileFault::Kind::Writing, result.marker, status.reason);
    return {};
}

} // namespace platform
