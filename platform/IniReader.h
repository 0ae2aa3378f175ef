#pragma once
// What Windows' own INI reader makes of a file: the section names GetPrivateProfileSectionNamesA
// lists and the values GetPrivateProfileStringA gives for the keys of an area section. The
// simulator and every other tool read scenery.cfg through that reader, so a save is judged by it.
// The Win32 build asks the reader itself; the native build (and the fuzz targets, and tests over
// any FileSystem) use IniReaderModel, which follows the reader as measured under Wine 8.0:
//
// - The text: a UTF-8 or UTF-16 (LE or BE) byte-order mark makes it Unicode, whose names and
//   values come back in the ANSI code page as the A calls convert (a best fit or "?"); any
//   other text is in the ANSI code page, where a lead byte takes the byte after it whatever that
//   is (CR, LF, "]", "=", a blank), and a pair that is no character comes back as the code page's
//   default character (Shift_JIS "・" 81 45). A second mark, or one behind a blank, is text.
// - Lines end at every CR and LF; a run of them is one line end.
// - White space (kIniSpace) is trimmed around a line, around a header's name, around a key and
//   around a value.
// - Invalid UTF-8 becomes U+FFFD, then "?", sequence by sequence as Wine decodes it; an odd last
//   byte of UTF-16 is the character of its value.
// - A line that starts with "[" and holds a "]" is a header, named by what lies between the "["
//   and the last "]"; the rest of the line is ignored. Any other line is a key line, the key
//   being the text before its first "=" and the value the text after it; a line without "="
//   holds a key without a value, which reads as missing. ";" and "#" mean nothing: ";Title=1"
//   is the key ";Title". Lines before the first header belong to no listed section.
// - A NUL ends a name, a key or a value where it stands (after the trimming): the line goes on.
// - A section whose name is empty is not listed. Two sections of one name are listed twice, and
//   every lookup by name finds the first: both entries show the first one's values. Names and keys
//   compare with the ASCII letters folded only (not é and É, not Ａ and ａ). A lookup takes the
//   name as the list gives it, trimmed: a name that a NUL cut behind a blank ("[C \0]") is listed
//   without values, and a Unicode name the code page cannot spell finds the section named "?".
// - The first line of a section with the key wins, a line without "=" included.
// - A value that starts with a quote (" or ') and ends with the same quote, two characters at
//   least, loses both: "x" and 'x' read x, "" reads empty, """ reads ", "x and " stay as they are.
//   Comments after a value are part of it.
#include "platform/CodePage.h"
#include "platform/Files.h"

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The white space of Windows' INI reader: what it trims around a line, a section name, a key and
// a value (measured under Wine 8.0 for every byte, in code pages 1252 and 932): blank, tab,
// vertical tab, form feed, CR and the DOS end-of-file mark 0x1A (and LF, which always ends the
// line first). Not the no-break space 0xA0, nor the ideographic space of code page 932.
inline constexpr std::string_view kIniSpace{" \t\v\f\r\x1A"};

inline constexpr bool IsIniSpace(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\x1A';
}

// One entry of the names list: the name, and the values of the first section of that name.
// nullopt: no line of that section holds the key with a value.
struct IniSectionView {
    std::string name;
    std::optional<std::string> title, local, layer, active;
    bool operator==(const IniSectionView&) const = default;
};

// The reader's view of a file: its names list in order, names and values as bytes in the ANSI
// code page, as the A calls give them.
struct IniView {
    std::vector<IniSectionView> sections;
    bool operator==(const IniView&) const = default;
};

// One line per entry, `[name] Title="..." Layer="..."` with only the keys that have a value;
// bytes outside printable ASCII, quotes and backslashes are escaped (\xNN, \", \\).
std::string ToString(const IniView& view);
void PrintTo(const IniView& view, std::ostream* out);

// A view as a reader gives it: shared, as a reader may give the same one again.
using IniViewPtr = std::shared_ptr<const IniView>;

class IniReader {
public:
    virtual ~IniReader() = default;
    // The view of the file at `path` (ANSI); null when there is no file to read (missing, a
    // folder) or it cannot be opened for reading.
    virtual IniViewPtr View(const std::string& path) = 0;
};

// The reader of the build: Windows' own in the programs, the model over RealFiles() in
// SystemCodePage() natively.
IniReader& RealIniReader();

// The model of Windows' reader on the bytes of a file, whose A calls speak `codePage` (its lead
// bytes and its conversions).
IniView ModelView(std::string_view bytes, CodePage codePage);

// What the reader gives back for a text of a file in `codePage` (`utf8`: the file is UTF-8 behind
// its mark), as ModelView converts it: a section name or a value as it stands, and the value of a
// line "key=<value>", trimmed and unquoted first.
std::string GivenBack(std::string_view text, bool utf8, CodePage codePage);
std::string ValueAsRead(std::string_view value, bool utf8, CodePage codePage);

// The model on the files of `files`, read whole through ReadWholeFile, in `codePage`. A view is a
// function of the bytes alone: the last one is kept for the next file with the same bytes (a
// save's new contents, then the file they became and its copy).
class IniReaderModel final : public IniReader {
public:
    IniReaderModel(FileSystem& files, CodePage codePage) : files_(files), codePage_(codePage) {}
    IniViewPtr View(const std::string& path) override;

private:
    FileSystem& files_;
    CodePage codePage_;
    std::string lastBytes_;
    IniViewPtr lastView_;
};

} // namespace platform
