#pragma once
// What the files of the safe write share and nothing else includes: the small steps that every
// write is made of, the write into a file itself, the marker of a save in place, and the one save
// of an edited file, whose steps stand in SafeWrite.cpp (the way forward), SafeWriteUndo.cpp (the
// way back) and SafeWriteInPlace.cpp (the file written in place). Callers see platform/SafeWrite.h.
#include "platform/SafeWrite.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::safewrite {

using What = Whereabouts::What;

// SafeWriteSteps.cpp
FileStatus Denied(FileSystem& files);
FileStatus OutOfMemory(FileSystem& files);
bool IsNotFound(FileError error);
bool IsRefusal(FileError error);
void Discard(FileSystem& files, const std::string& path, std::vector<Whereabouts>& where);
FileStatus ClearWorkName(FileSystem& files, const std::string& path);

// What a file holds, held against bytes; Unknown when it cannot be read (no memory included).
enum class Holds { Them, Other, Unknown };
Holds Compare(FileSystem& files, const std::string& path, std::string_view bytes);

FileStatus WriteNewFile(FileSystem& files, const std::string& path, std::string_view bytes,
                        std::optional<FileTime> time, std::vector<Whereabouts>& where);

// SafeWriteInPlace.cpp
struct InPlaceResult {
    FileStatus status;
    bool damaged = false; // the old contents could not be put back
    bool changed = false; // the file did not hold what was to be written over: nothing was written
};

InPlaceResult RewriteInPlace(FileSystem& files, std::unique_ptr<OpenFile> file, const std::string& path,
                             std::string_view old, std::optional<FileTime> oldTime, std::string_view bytes,
                             std::optional<FileTime> time);
InPlaceResult WriteInPlace(FileSystem& files, const std::string& path, std::string_view old,
                           std::optional<FileTime> oldTime, std::string_view bytes, std::optional<FileTime> time);

// SafeWriteMarker.cpp
// What a marker holds: the size and fingerprint of the old and of the new contents, so that the
// next run can tell whether the file is whole.
std::uint64_t Fingerprint(std::string_view bytes);

struct Print {
    std::size_t size = 0;
    std::uint64_t hash = 0;
    bool Of(std::string_view bytes) const { return bytes.size() == size && Fingerprint(bytes) == hash; }
};

std::string MarkerText(std::string_view before, std::string_view after);

// What a save that went through writes over a marker it cannot remove: no save under way.
inline constexpr std::string_view kFinished = "Quillet in-place save finished\r\n";

std::optional<std::pair<Print, Print>> ParseMarker(const std::string& marker);

// One save of an edited file over the bytes a run read (see SaveWithBackup). Each step records
// how far it got, so that Rollback, which every failure and every exception runs, knows what to
// put back.
class Save {
public:
    Save(FileSystem& files, const SaveRequest& request)
        : files_(files), request_(request), path_(request.path), temporary_(TemporaryNameFor(path_)),
          replaced_(ReplacedNameFor(path_)), marker_(MarkerNameFor(path_)) {}

    SaveResult Run();
    void Rollback();

    SaveResult OutOfMemory() { return Failed(FileFault::Kind::Writing, path_, safewrite::OutOfMemory(files_)); }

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

    // SafeWrite.cpp
    bool HoldsOnlyWhatTheFileHolds();
    SaveResult Saved();
    SaveResult Refused();
    SaveResult Changed();
    SaveResult Failed(FileFault::Kind kind, const std::string& path, const FileStatus& status);
    std::string ReadError(const std::string& path);
    FileStatus LiftReadOnly();
    SaveResult RefreshBackup();
    SaveResult ReplaceFailed(const FileStatus& status);

    // SafeWriteUndo.cpp
    void Undo(Stage stage);
    void WhereAfterAnUndoThatStopped(Stage stage);
    void RestoreAttributes();
    bool UndoReplace();
    Holds DiscardOurs();

    // SafeWriteInPlace.cpp
    SaveResult SaveInPlace();
    bool UndoInPlace();
    void DiscardInPlaceWork();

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

} // namespace platform::safewrite
