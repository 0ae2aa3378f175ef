// The check of a save in place that never ended, made before the file is read again: it runs at
// the start of the next run, not within a save, and reads only what such a save leaves behind.
#include "platform/SafeWriteSteps.h"

#include <algorithm>

namespace platform {

using namespace safewrite;

namespace {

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

} // namespace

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
