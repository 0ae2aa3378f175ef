// The way back of a save of an edited file: what every failure and every exception runs to put
// back what the steps so far changed, and to tell what could not be put back.
#include "platform/SafeWriteSteps.h"

#include <new>

namespace platform::safewrite {

// Puts back what the steps so far changed; what cannot be put back goes into `where_`. Throws
// nothing: where memory runs out in the middle, `where_` tells what may be where.
void Save::Rollback() {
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

// The undo of a stage; where the file cannot be put back, `where_` tells.
void Save::Undo(Stage stage) {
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
void Save::WhereAfterAnUndoThatStopped(Stage stage) {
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

// The file gets its attributes back, whatever it holds now: the read-only attribute the user
// lifted for this run, and the archive attribute that a write in place sets.
void Save::RestoreAttributes() {
    const std::optional<std::uint32_t> now = files_.GetAttributes(path_);
    if (now && *now != attributes_ && !files_.SetAttributes(path_, attributes_).ok() && lifted_)
        where_.push_back({What::StillWritable, path_, {}});
    lifted_ = false;
}

// The file holds the new contents and replaced_ what it held: they change places again.
// False when that fails, with `where_` telling where things are.
bool Save::UndoReplace() {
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
Holds Save::DiscardOurs() {
    const Holds holds = Compare(files_, temporary_, *request_.bytes);
    if (holds == Holds::Them)
        Discard(files_, temporary_, where_);
    else if (holds == Holds::Other)
        where_.push_back({What::OtherVersion, path_, temporary_});
    else if (files_.GetAttributes(temporary_))
        where_.push_back({What::LeftOver, temporary_, {}});
    return holds;
}

} // namespace platform::safewrite
