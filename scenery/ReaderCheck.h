#pragma once
// Every save of scenery.cfg, and FS2004's copy of it, judged by Windows' own INI reader, through
// which the simulator and other tools most likely read the file. The editor holds to the reader's
// rules, but a line it read otherwise would make a run that "completed" change the file for every
// other reader: the save is refused before the new contents take the file's place.
//
// What the reader is asked (platform/IniReader.h): the names it lists, and Title, Local, Layer and
// Active of the first section of each name. The check compares the reader's view of the file as
// the run read it with its view of the new contents, never the editor's reading with the reader's,
// so a part of the file that the two readers take differently but the run leaves alone (Windows
// reads a UTF-8 mark as text, Wine as a mark) costs nothing. A save passes when
// - the decisions the run made stand for the reader: each area section that the reader shows has
//   for it the Local and the Layer the editor read (a Layer that is no integer to the editor stops
//   every run that reaches it, and so decides nothing);
// - the names listed in the new contents are those of the file less the sections the run removed,
//   followed by those it appended (a section of the editor is the reader's entry of the same name
//   and the same rank among that name's entries);
// - a name no section of which the run removed, wrote or appended reads as it did; one the run
//   touched reads, in each key the run wrote into the section the name finds, as the run wrote it,
//   and in the others as it did, unless the run removed the section the name found before (the
//   next one's keys were never shown);
// - each section the run appended, and each into which it wrote a Title, a Local or an Active, is
//   the one its name finds: a layer moved in a section the reader never shows is no harm.
#include "framework/IniDocument.h"
#include "platform/CodePage.h"
#include "platform/IniReader.h"
#include "platform/SafeWrite.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the reader saw that the run did not mean. Names are ANSI, as the reader lists them.
struct ReaderFinding {
    enum class Kind {
        CannotRead, // the reader could not read the file
        Lost,       // it would no longer list `section`
        Changed,    // it would list `section` where the run meant none, or read its values otherwise
    };
    Kind kind;
    std::string section;
    bool operator==(const ReaderFinding&) const = default;
};

// The check of one save of an edited document over the file it was parsed from.
class SaveReaderCheck final : public platform::ContentsCheck {
public:
    // `codePage` is the run's, in which `edited` was parsed and the reader's names are shown.
    SaveReaderCheck(platform::IniReader& reader, const fw::IniDocument& edited, platform::CodePage codePage);
    ~SaveReaderCheck() override;
    bool Old(const std::string& path) override;
    bool New(const std::string& path) override;
    // Why the last call refused; nullopt when none did.
    const std::optional<ReaderFinding>& Finding() const { return finding_; }

private:
    bool Refuse(ReaderFinding finding);
    // The decisions of the run on the file as the reader has it.
    bool DecisionsStand();

    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    platform::IniReader& reader_;
    const fw::IniDocument& edited_;
    platform::CodePage codePage_;
    platform::IniViewPtr before_;
    std::vector<std::string> listed_;    // each section's name as the reader lists it
    std::vector<std::size_t> entryOf_;   // each parsed section's entry in `before_`, or kNone
    std::vector<std::size_t> sectionOf_; // each entry's section, or kNone
    std::optional<ReaderFinding> finding_;
};

// The check of a copy: it must read as its source does.
class CopyReaderCheck final : public platform::ContentsCheck {
public:
    CopyReaderCheck(platform::IniReader& reader, std::string source) : reader_(reader), source_(std::move(source)) {}
    bool Old(const std::string&) override { return true; }
    bool New(const std::string& path) override;
    const std::optional<ReaderFinding>& Finding() const { return finding_; }

private:
    platform::IniReader& reader_;
    std::string source_;
    std::optional<ReaderFinding> finding_;
};
