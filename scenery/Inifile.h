#pragma once
// The editor of scenery.cfg for one register or delete run. The file is loaded once, before
// anything is touched, and a file that cannot be written back without loss is refused then; the
// editor calls change the document in memory, addressing sections by their place in the file;
// CommitScenery makes the backup after the read-only question and saves once. A run either
// completes or leaves every file as it was.
#include "framework/IniDocument.h"
#include "framework/Messages.h"
#include "platform/Files.h"
#include "platform/IniReader.h"
#include "platform/SafeWrite.h"
#include "scenery/Scenery.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What stopped a run, as facts; the procedures phrase them. Texts are UTF-8.
struct EditFailure {
    enum class What {
        NotFound,         // `file` is not there (any more)
        CannotRead,       // `file` cannot be read: `reason`
        CannotWrite,      // `file`, a work file beside scenery.cfg, cannot be written: `reason`
        HoldsNul,         // `file` holds a NUL byte at offset `offset`: refused
        Utf16,            // `file` is UTF-16 text: refused
        NotUtf8,          // `file` has the UTF-8 mark, but the bytes at offset `offset` are no UTF-8: refused
        Interrupted,      // the last save of `file` in place did not end, and `file` may be torn; `copy`
                          // holds it whole (when there), `marker` tells of that save
        BadLayer,         // `section` has the "Layer" `layer`, which is no integer
        NoLayerAbove,     // `section` has the largest "Layer", `layer`: no new area fits above
        CannotBackUp,     // the backup `file` cannot be written: `reason`
        CannotSave,       // `file` cannot be saved: `reason`
        LeftBehind,       // `file`, a work name beside scenery.cfg or a copy, holds what a save that did
                          // not end left: never removed unasked
        ChangedMeanwhile, // another program changed `file` while the run went on
        KeptChanging,     // another program changed `file` again at every try
        // Windows' INI reader judged the save of `file` (ReaderCheck.h) and refused it: it could not
        // read the file, would no longer list `section`, or would read `section` otherwise.
        ReaderCannotRead,
        ReaderLost,
        ReaderChanged,
    };
    EditFailure(What what, std::string file, std::string reason = {})
        : what(what), file(std::move(file)), reason(std::move(reason)) {}
    What what;
    std::string file;
    std::string reason;
    std::size_t offset = 0;
    std::string section;
    std::string layer;
    std::string copy;
    std::string marker;
    // What is not as it was (paths ANSI); empty: nothing changed.
    std::vector<platform::Whereabouts> where;
};

// What an editor call came to.
struct EditResult {
    // False when the call stopped.
    bool done = true;
    std::optional<EditFailure> failure;
    // AddScenery: the titles it could not add because the area numbers ran out (Area.999).
    std::vector<std::string> notAdded;
};

class AreaView;

// scenery.cfg as one run holds it: the document, the bytes it was loaded from, which are the
// backup's contents, and the editor's view of the area sections, kept in step with the document
// by the editor calls.
class SceneryFile {
public:
    struct Opened;
    SceneryFile(SceneryFile&&) noexcept;
    SceneryFile& operator=(SceneryFile&&) noexcept;
    ~SceneryFile();
    // Loads the file. Refuses what a save would not give back whole: a NUL byte anywhere, a
    // UTF-16 byte-order mark, a UTF-8 mark before bytes that are not UTF-8 (an ANSI program
    // appended to the file). A missing file is a failure: the run found it before.
    static Opened Open(platform::FileSystem& files, const std::string& path);

    const std::string& Path() const { return path_; }
    platform::FileSystem& Files() const { return *files_; }
    fw::IniDocument& Document() { return document_; }
    const fw::IniDocument& Document() const { return document_; }
    const std::string& Original() const { return original_; }
    // An editor call changed what the file must receive.
    bool Changed() const { return changed_; }
    void MarkChanged() { changed_ = true; }
    // A text of the package (ANSI) as the file holds it: the same bytes, or UTF-8 behind a mark.
    std::string FileText(std::string_view ansi) const;
    // A text of the file for a message box (UTF-8).
    std::string DisplayText(std::string_view fileText) const;
    // The area sections, read once for the run.
    AreaView& Areas() const;

private:
    SceneryFile(platform::FileSystem& files, std::string path, std::string original);

    platform::FileSystem* files_;
    std::string path_;
    std::string original_;
    fw::IniDocument document_;
    bool changed_ = false;
    mutable std::unique_ptr<AreaView> areas_;
};

struct SceneryFile::Opened {
    std::optional<SceneryFile> file;
    std::optional<EditFailure> failure; // when there is no file
};

// Sets Exist of every entry: some area section's Local equals the entry's, case ignored.
EditResult CheckScenery(S_DATA* job, const SceneryFile& file);
// Re-activates each entry with Add that is listed, or appends it as a new area section.
EditResult AddScenery(S_DATA* job, SceneryFile& file);
// Removes the first area section of each entry with Del and moves the higher layers down by one.
EditResult DelScenery(S_DATA* job, SceneryFile& file);
// The file has the read-only attribute now.
bool IsReadOnly(const SceneryFile& file);
// The read-only question: true when the user answered Yes.
bool AskToOverwrite(const SceneryFile& file, fw::Messages& messages);

struct CommitResult {
    enum class Outcome {
        Saved,
        Changed, // the file is no longer what the run read; every file is as it was
        Failed,  // `failure` says what, and where things are
    };
    Outcome outcome = Outcome::Saved;
    std::optional<EditFailure> failure;
};
// Ends the run on disk: the file is saved once over exactly the bytes it was loaded from, which
// become the backup (when no editor call changed it, the backup alone is made), and only when
// `reader`, Windows' INI reader, reads the new contents as the run meant (ReaderCheck.h). A
// read-only file is written only when `liftReadOnly`, the user's answer. See platform/SafeWrite.h
// for what a failure leaves.
CommitResult CommitScenery(const SceneryFile& file, bool liftReadOnly, platform::IniReader& reader);

// What a refusal of Windows' INI reader (ReaderCheck.h) of a save of `path` was.
struct ReaderFinding;
EditFailure RefusalOf(const ReaderFinding& finding, const std::string& path);
// What a failed call of the safe write on scenery.cfg (`path`) or its backup was.
EditFailure FailureOf(const platform::FileFault& fault, const std::string& path, const std::string& backup);
// A save in place of the file that never ended, found before the file is read or copied: it may
// have torn the file, which then must neither be edited nor become a backup or a copy. Such a
// save that left the file whole is finished now. nullopt when the run may go on.
std::optional<EditFailure> CheckLastSave(platform::FileSystem& files, const std::string& path);

// The path less its last 4 bytes (".cfg"), followed by ".QZ_BAK".
std::string BackupName(const std::string& path);
// A section named "Area." and 3 more characters, ASCII letters folded.
bool IsAreaSection(std::string_view name);
// The number in an area section's last 3 characters as "%03d" reads it; nullopt without a digit.
std::optional<int> AreaNumber(std::string_view name);
// A "Layer" value: optional leading spaces, then a signed decimal or a hexadecimal number after
// "$", "x" or "0x", nothing after it, within the 32-bit signed range.
std::optional<std::int32_t> ConvertLayer(std::string_view value);
