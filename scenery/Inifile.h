#pragma once
// The editor of scenery.cfg for one register or delete run. The file is loaded once, before
// anything is touched, and a file that cannot be written back without loss is refused then; the
// editor calls (CheckScenery, DelScenery, AddScenery) are the only ones that change the document
// in memory, addressing sections by their place in the file; CommitScenery makes the backup after
// the read-only question and saves once. A run either completes or leaves every file as it was.
#include "framework/IniDocument.h"
#include "framework/Messages.h"
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/IniReader.h"
#include "scenery/AreaValues.h"
#include "scenery/EditFailure.h"
#include "scenery/Scenery.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What an editor call came to.
struct EditResult {
    static EditResult Completed(std::vector<std::string> notAdded = {}) { return {std::nullopt, std::move(notAdded)}; }
    static EditResult StoppedBy(EditFailure failure) { return {std::move(failure), {}}; }
    bool Done() const { return !failure; }

    std::optional<EditFailure> failure; // what stopped the call
    // AddScenery: the titles it could not add because the area numbers ran out (Area.999).
    std::vector<std::string> notAdded;
};

class AreaView;

// scenery.cfg as one try of a run holds it: the document, the bytes it was loaded from, which are
// the backup's contents, and the editor's view of the area sections. Only the editor calls change
// the document, and they keep the view in step with it.
class SceneryFile {
public:
    struct Opened;
    SceneryFile(SceneryFile&&);
    SceneryFile& operator=(SceneryFile&&);
    ~SceneryFile();
    // Loads the file. Refuses what a save would not give back whole: a NUL byte
    // anywhere, a UTF-16 byte-order mark, a UTF-8 mark before bytes that are not UTF-8 (an ANSI
    // program appended to the file). A missing file is a failure: the run found it before. `codePage`
    // is that of `path` and of the file's ANSI text.
    static Opened Open(platform::FileSystem& files, const std::string& path, platform::CodePage codePage);

    const std::string& Path() const { return path_; }
    platform::FileSystem& Files() const { return *files_; }
    platform::CodePage CodePage() const { return codePage_; }
    const fw::IniDocument& Document() const { return document_; }
    const std::string& Original() const { return original_; }
    // An editor call changed what the file must receive.
    bool Changed() const { return changed_; }
    // A text of the package (ANSI) as the file holds it: the same bytes, or UTF-8 behind a mark.
    std::string FileText(std::string_view ansi) const;
    // A text of the file for a message box (UTF-8).
    std::string DisplayText(std::string_view fileText) const;

private:
    SceneryFile(platform::FileSystem& files, platform::CodePage codePage, std::string path, std::string original);
    friend void CheckScenery(S_DATA* job, const SceneryFile& file);
    friend EditResult AddScenery(S_DATA* job, SceneryFile& file);
    friend EditResult DelScenery(S_DATA* job, SceneryFile& file);

    platform::FileSystem* files_;
    platform::CodePage codePage_;
    std::string path_;
    std::string original_;
    fw::IniDocument document_;
    std::unique_ptr<AreaView> areas_;
    bool changed_ = false;
};

struct SceneryFile::Opened {
    std::optional<SceneryFile> file;
    std::optional<EditFailure> failure; // when there is no file
};

// Sets Exist of every entry: some area section's Local equals the entry's, case ignored.
void CheckScenery(S_DATA* job, const SceneryFile& file);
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
    static CommitResult Saved() { return {Outcome::Saved, std::nullopt}; }
    static CommitResult ChangedMeanwhile() { return {Outcome::Changed, std::nullopt}; }
    static CommitResult FailedWith(EditFailure failure) { return {Outcome::Failed, std::move(failure)}; }

    Outcome outcome;
    std::optional<EditFailure> failure;
};
// Ends the try on disk: the file is saved once over exactly the bytes it was loaded from, which
// become the backup (when no editor call changed it, the backup alone is made), and only when
// `reader`, Windows' INI reader, reads the new contents as the run meant (ReaderCheck.h). A
// read-only file is written only when `liftReadOnly`, the user's answer. See platform/SafeWrite.h
// for what a failure leaves.
CommitResult CommitScenery(const SceneryFile& file, bool liftReadOnly, platform::IniReader& reader);
