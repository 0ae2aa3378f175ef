#pragma once
// Every save of scenery.cfg, and FS2004's copy of it, judged by Windows' own INI reader, through
// which the simulator and other tools most likely read the file. The editor holds to the reader's
// rules, but a line it reads otherwise would make a run that "completed" change the file for
// every other reader: the save is refused before the new contents take the file's place.
//
// What the reader is asked (platform/IniReader.h): the names it lists, and Title, Local, Layer
// and Active of the first section of each name. A save passes when
// - the names it lists in the file as the run read it are the editor's sections, in order;
// - the names it lists in the new contents are the editor's sections after the run's edits;
// - each name's values are those of the file as it was, except the keys the run wrote into the
//   section the name finds, which read as the run wrote them. Where the run removed that section
//   and the name now finds another of the same name, which the first view never showed, only the
//   keys the run wrote are compared;
// - each section the run appended is the one its name finds.
#include "framework/IniDocument.h"
#include "platform/IniReader.h"
#include "platform/SafeWrite.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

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
    SaveReaderCheck(platform::IniReader& reader, const fw::IniDocument& edited);
    ~SaveReaderCheck() override;
    bool Old(const std::string& path) override;
    bool New(const std::string& path) override;
    // Why the last call refused; nullopt when none did.
    const std::optional<ReaderFinding>& Finding() const { return finding_; }

    class Names; // the document's sections as the reader names and finds them

private:
    bool Refuse(ReaderFinding finding);

    platform::IniReader& reader_;
    const fw::IniDocument& edited_;
    std::unique_ptr<Names> names_;
    platform::IniViewPtr before_;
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
