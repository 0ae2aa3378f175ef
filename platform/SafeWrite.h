#pragma once
// How the programs read and write whole files, written once over the primitives of
// platform/Files.h, so that every branch, Windows' documented replace errors and the undo's own
// steps included, runs in the native tests over an in-memory file system that fails any call.
//
// The promises:
// - A write gives the target its new contents whole, or leaves it as it was. The new contents
//   are prepared under the target's own temporary name, flushed, and put in its place by one
//   ReplaceFile that keeps the target's old file under another name of its own until the new
//   one is in place; every error leaves each file under a name the result tells.
// - Where the system lets the target be written but not replaced (UAC virtualisation of a
//   protected folder redirects the writes but refuses renaming a file that exists only in the
//   real folder), the contents are written into the target itself, every write checked and read
//   back, and the old contents put back when that fails.
// - A save of a file that a run read and edited (SaveWithBackup) replaces only the bytes the run
//   read: a change by another program meanwhile is found, not overwritten. The bytes it replaces
//   become the backup, whose previous contents stay until the new file is in place. Its in-place
//   form leaves a marker that the next run finds should the save never end.
// - A check given with a write judges the new contents whole under their work name, before they
//   take the target's place: a refusal leaves every file as it was.
// - After a failure, `where` lists every file that is not as it was; empty means nothing changed.
#include "platform/Files.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The names beside a target under which its writes work; each belongs to that target alone.
// "<target>.QZ_TMP": the new contents while they are prepared.
std::string TemporaryNameFor(const std::string& path);
// "<target>.QZ_OLD": the contents the target had, while it is being replaced or written in place.
std::string ReplacedNameFor(const std::string& path);
// "<target>.QZ_MARK": the target is being written in place.
std::string MarkerNameFor(const std::string& path);
// All three, for the checks of path lengths.
std::vector<std::string> WorkNamesFor(const std::string& path);

// True only for an existing file, not for a folder of that name.
bool FileExists(FileSystem& files, const std::string& path);

struct ReadResult {
    enum class Status { Ok, Missing, Failed } status = Status::Missing;
    std::string bytes;
    FileTime time = 0;
    std::string error; // the system's reason (UTF-8, for display) when not Ok, "not found" included
};
// Reads a whole file and its last write time. A missing path, or a folder of that name, is Missing.
ReadResult ReadWholeFile(FileSystem& files, const std::string& path);

// A file that is not as it was after a failure. Paths are ANSI.
struct Whereabouts {
    enum class What {
        Missing,          // nothing is at `file`; what it held is `copy`
        NotPutBack,       // `file` holds the new contents; what it held before is `copy`
        ChangedAfterSave, // another program changed `file` after the save; what it held before is `copy`
        OtherVersion,     // another program's version of `file`, saved while it was put back, is `copy`
        MayBeDamaged,     // `file`, written in place, could not be put back; what it held is `copy`, if named
        StillWritable,    // `file` has lost its read-only attribute
        LeftOver,         // `file`, a work file of the programs, could not be removed; it may be deleted
    };
    What what;
    std::string file;
    std::string copy;
    bool operator==(const Whereabouts&) const = default;
};

// What failed: the file it was about (ANSI) and the system's reason.
struct FileFault {
    enum class Kind {
        Writing,
        Reading,
        // `path`, the ".QZ_OLD" work name of the file saved, holds what an earlier save that did
        // not end left: it may be the file as it was, so it is never removed unasked.
        LeftBehind,
        // The write's ContentsCheck refused the new contents of `path`; nothing changed.
        Refused,
    };
    Kind kind = Kind::Writing;
    std::string path;
    std::string reason;
    bool reading() const { return kind == Kind::Reading; }
};

struct WriteResult {
    bool ok = true;
    FileFault fault;                // when not ok
    std::vector<Whereabouts> where; // when not ok: what is not as it was; empty: nothing changed
};

// A judge of a write by the files themselves, asked while no other program can write the target:
// `Old` with the target as the run read it (SaveWithBackup only), `New` with the new contents
// whole under the work name that is to take the target's place. False refuses the write.
class ContentsCheck {
public:
    virtual ~ContentsCheck() = default;
    virtual bool Old(const std::string& path) = 0;
    virtual bool New(const std::string& path) = 0;
};

// Whether a copy may be written into the target itself where the system refuses to replace it. A
// crash then can leave it torn while its source stays whole; a copy that must never be torn (one
// that another program may take for the file itself) is refused instead.
enum class InPlace { Allowed, Refused };

// Gives the file these contents whole, and the last write time when one is given, or leaves it as
// it was. A read-only target or a folder of that name is refused. The target keeps its
// attributes; a new file gets the normal ones. Work files left by an earlier write of it go: a
// copy's old contents are a copy too.
WriteResult WriteWholeFile(FileSystem& files, const std::string& path, std::string_view bytes,
                           std::optional<FileTime> time = std::nullopt, InPlace inPlace = InPlace::Allowed,
                           ContentsCheck* check = nullptr);
// Copies a file as WriteWholeFile writes, with the source's last write time, as a copy keeps it.
// A missing source is a failure.
WriteResult CopyWholeFile(FileSystem& files, const std::string& from, const std::string& to,
                          InPlace inPlace = InPlace::Allowed, ContentsCheck* check = nullptr);

struct SaveRequest {
    std::string path;
    std::string_view read;                 // the bytes the run read and edited
    std::optional<std::string_view> bytes; // the new contents; nullopt: no change, only the backup
    std::string backup;                    // receives the bytes replaced
    bool liftReadOnly = false;             // the user agreed to overwrite a read-only file
    ContentsCheck* check = nullptr;        // asked when there are new contents
};

struct SaveResult {
    enum class Outcome {
        Saved,
        // The file is not what the run read (changed or removed by another program): the save
        // is not made. With an empty `where` every file is as it was and the run may start over.
        Changed,
        Failed,
    };
    Outcome outcome = Outcome::Saved;
    FileFault fault;                // Failed
    std::vector<Whereabouts> where; // Changed, Failed: what is not as it was; empty: nothing changed
};

// Saves an edited file over exactly the bytes the run read, and makes those bytes its backup (the
// backup alone when there are no new contents). A read-only file is refused unless the user
// agreed, and then has the archive attribute alone, as a failure gives its attributes back; the
// saved file has the archive attribute.
SaveResult SaveWithBackup(FileSystem& files, const SaveRequest& request);

// What a save in place that never ended left behind, found before the file is read again. Such a
// save leaves a marker with the fingerprints of the old and the new contents, and both whole
// beside the file; the file may be torn, a mix of the two. Where the file is whole (or changed by
// another program since, so no mix), the save is finished as it would have ended, the backup
// included, and its work files go.
struct InterruptedSave {
    enum class State {
        None,    // no such save, or one that is finished now
        Damaged, // the file may be torn
        Failed,  // the work files could not be read or finished: `fault`
    };
    State state = State::None;
    std::string marker;
    std::string copy; // the whole copy of the file as it was before that save, when it is there
    FileFault fault;
};
InterruptedSave CheckInterruptedSave(FileSystem& files, const std::string& path, const std::string& backup);

} // namespace platform
