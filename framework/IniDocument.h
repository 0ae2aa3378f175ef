#pragma once
// An INI file held in memory: parsed whole from its bytes, edited, written back whole (the class
// library's TMemIniFile as scenery.cfg relies on it, with its section headers read as Windows'
// own INI reader reads them).
//
// The dialect, in one place:
// - Text is bytes in a code page, never converted; `LeadBytes` tells its double-byte characters,
//   whose second byte is never taken for "]", "=" or a letter. A text that starts with the UTF-8
//   byte-order mark is UTF-8 (no double-byte characters); the mark is not part of the first line
//   and is written back at the start. A NUL byte ends the text.
// - Lines end at CR LF, at a lone CR or at a lone LF; a last line without a line end counts. A
//   lead byte takes the byte after it, a lone CR or LF too (a broken character in a text of LF
//   alone), as Windows' reader takes it: that line goes on, and a header behind it is none. Before
//   CR LF it stands alone (the reader makes the same broken character of it and the CR, and ends
//   the line at the LF), so that a line a save ends in one reads back as it was.
//   Windows' reader (measured under Wine 8.0) also ends a line at any CR or LF, so a lone CR
//   cuts the same lines for both. A reader that ended lines at LF alone and trimmed CR would read
//   "Local=x\r[Area.006]" as one line where the document has a header: after a save, whose line
//   ends are all CR LF, it reads what the document read.
// - A line ends before the DOS end-of-file marks (0x1A) among the white space at its end: they
//   and what follows them on the line are dropped, so trailing marks are never a line of the last
//   section. Windows' reader trims them; a reader that stops at a mark (a text-mode read) would
//   never see what follows it. A save writes none, so nothing it adds stands behind one, and no
//   later append in binary mode lands behind one either. A mark among other text stays.
// - An empty line, or one whose first byte is ";", is dropped.
// - A line that, once the white space of kIniSpace is removed from its start, starts with "[" and
//   holds a "]" starts a section, named by what lies between the "[" and the last "]" without the
//   white space around it (possibly empty); what follows that "]" is ignored, as Windows ignores
//   it. So "\x1A[Area.006]" (a header appended behind a DOS end-of-file mark) and "[ Area.006 ]"
//   are the section Area.006.
// - Any other line, with or without "=", belongs to the current section exactly as it is, never
//   trimmed; lines before the first section are dropped.
// - Sections keep the file's order and are addressed by their place: two sections of one name
//   are two sections.
// - A key is the text before a line's first "=" (the whole line where it has none) without the
//   white space around it, as Windows' reader takes it; the value is everything after the "=",
//   untrimmed. So the line "Layer = 5" holds the key "Layer" with the value " 5", and the line
//   "Layer" holds it with no value: it reads as missing. Keys compare with ASCII letters folded.
//   The first line with the key wins.
// - Writing a key replaces its line where it stands (with the writer's spelling of the key) or
//   appends the line to the section.
// - Saving writes every section as "[name]", its lines and one empty line, each ending in CR LF;
//   an empty document gives an empty file (or the mark alone). The mark stands on a line of its
//   own, but for the file's first section when the file had that header on the mark's line.
//   Comments, blank lines, other line ends and the white space around headers and their names are
//   gone.
#include "platform/IniReader.h"
#include "platform/PathRules.h"

#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

// The white space of Windows' INI reader, stated once with the reader's other rules.
using platform::IsIniSpace;
using platform::kIniSpace;

class IniDocument {
public:
    IniDocument() = default;
    IniDocument(IniDocument&&) = default;
    IniDocument& operator=(IniDocument&&) = default;
    IniDocument(const IniDocument&) = delete;
    IniDocument& operator=(const IniDocument&) = delete;

    static IniDocument Parse(std::string_view bytes, platform::LeadBytes isLeadByte);

    // The text is UTF-8 behind its byte-order mark, not in the code page it was parsed with.
    bool IsUtf8() const { return utf8_; }
    // The rule of the text's double-byte characters.
    platform::LeadBytes LeadBytes() const { return isLeadByte_; }

    // Sections are addressed by their place, 0 to SectionCount() - 1. An erased section keeps its
    // place, so that the places of the others never move.
    std::size_t SectionCount() const { return sections_.size(); }
    bool IsErased(std::size_t section) const { return sections_[section].erased; }
    std::string_view SectionName(std::size_t section) const { return sections_[section].name; }
    // The value of the section's first line with the key; nullopt when no line has it, or that
    // line has no "=".
    std::optional<std::string_view> ReadString(std::size_t section, std::string_view key) const;
    // The value as the text held it, before any write; nullopt for a section appended since.
    std::optional<std::string_view> ReadParsedString(std::size_t section, std::string_view key) const;
    // That value was written since the text was parsed.
    bool IsWritten(std::size_t section, std::string_view key) const;
    // Some value of the section was.
    bool HasWrites(std::size_t section) const { return sections_[section].written; }
    // The number of sections the text held: those from this place on were appended.
    std::size_t ParsedCount() const { return parsedCount_; }
    void WriteString(std::size_t section, std::string_view key, std::string_view value);
    // A new empty section after the last one; its place.
    std::size_t AppendSection(std::string_view name);
    void EraseSection(std::size_t section);

    std::string Serialize() const;

private:
    // Lines are views into the parsed text or into `owned_`, which holds every name and line
    // written since; both keep their addresses when the document moves.
    struct Section {
        std::string_view name;
        std::vector<std::string_view> lines;
        bool erased = false;
        bool written = false;
        std::vector<std::string_view> parsedLines; // the lines as parsed, kept at the first write
    };

    bool HoldsKey(std::string_view line, std::string_view key) const;
    std::string_view Own(std::string text);

    std::unique_ptr<const std::string> text_;
    std::deque<std::string> owned_;
    std::vector<Section> sections_;
    platform::LeadBytes isLeadByte_ = platform::NoLeadBytes;
    std::size_t parsedCount_ = 0;
    bool utf8_ = false;
    // Windows' reader takes a UTF-8 mark for text of the code page: a header on the mark's line is
    // none to it. Only the first section stays there, and only when the file had it there.
    bool headerOnMark_ = false;
};

} // namespace fw
