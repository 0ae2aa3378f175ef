#include "framework/IniDocument.h"
#include "tests/support/ShiftJis.h"

#include <gtest/gtest.h>

namespace {

using fw::IniDocument;
using platform::NoLeadBytes;

using test::ShiftJisLead;

// The names of the sections still there, in order.
std::vector<std::string> Names(const IniDocument& doc) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < doc.SectionCount(); ++i)
        if (!doc.IsErased(i))
            names.emplace_back(doc.SectionName(i));
    return names;
}

std::string Read(const IniDocument& doc, std::size_t section, std::string_view key) {
    return std::string(doc.ReadString(section, key).value_or("-"));
}

// Every way of writing the same lines loads to the same document and saves to the same bytes.
TEST(IniDocument, LineEndsCommentsAndBlankLines) {
    const std::string expected = "[A]\r\nk=1\r\nplain line\r\n\r\n[B]\r\nk=2\r\n\r\n";
    const std::string inputs[] = {
        "[A]\r\nk=1\r\nplain line\r\n[B]\r\nk=2\r\n",
        "[A]\nk=1\nplain line\n[B]\nk=2\n",
        "[A]\rk=1\rplain line\r[B]\rk=2",
        "[A]\n\r\nk=1\r\rplain line\n\n\n[B]\n;k=0\nk=2",
        "before=dropped\n; comment\n[A]\nk=1\n;comment\nplain line\n\n[B]\nk=2\n",
        std::string("[A]\nk=1\nplain line\n[B]\nk=2\n\0[C]\nk=3\n", 34),
        // Blanks and tabs around a header, and what follows its "]", as Windows' reader reads them.
        " [A]\t\nk=1\nplain line\n\t [B] ; a note\nk=2\n",
        // DOS end-of-file marks at the end, with line ends and white space among them.
        "[A]\nk=1\nplain line\n[B]\nk=2\n\x1A",
        "[A]\nk=1\nplain line\n[B]\nk=2\x1A\x1A",
        "[A]\nk=1\nplain line\n[B]\nk=2\x1A\t\r\n\x1A \x1A\t\f\v\r\n",
    };
    for (const std::string& input : inputs) {
        SCOPED_TRACE(input);
        EXPECT_EQ(IniDocument::Parse(input, NoLeadBytes).Serialize(), expected);
    }
}

// A header is what Windows' reader takes for one; every other line stays exactly as it is.
TEST(IniDocument, HeadersAndLines) {
    const IniDocument doc =
        IniDocument::Parse("[ A ]\n  k = v \n[Area.002] \n[]\nx=\n[\n[B\nB]\n \t[C]x]y\n  \n", NoLeadBytes);
    EXPECT_EQ(Names(doc), (std::vector<std::string>{"A", "Area.002", "", "C]x"}));
    EXPECT_EQ(doc.Serialize(),
              "[A]\r\n  k = v \r\n\r\n[Area.002]\r\n\r\n[]\r\nx=\r\n[\r\n[B\r\nB]\r\n\r\n[C]x]\r\n  \r\n\r\n");
    EXPECT_EQ(Read(doc, 0, "k"), " v ");
    EXPECT_EQ(Read(doc, 2, "x"), "");
    EXPECT_EQ(Read(doc, 0, "  k "), "-");
}

// Every byte before a header and around its name: the white space of Windows' reader is trimmed,
// any other byte makes the line a plain line of the section before (or part of the name).
TEST(IniDocument, WhiteSpaceAroundHeadersAndNames) {
    for (int b = 1; b < 256; ++b) {
        const char c = static_cast<char>(b);
        if (c == '\n' || c == '\r' || c == '[' || c == ']' || c == ';')
            continue;
        SCOPED_TRACE(b);
        const bool space = fw::IsIniSpace(c);
        const IniDocument before =
            IniDocument::Parse(std::string("[A]\nk=1\n") + c + c + "[B]" + c + "\nk=2\n", NoLeadBytes);
        EXPECT_EQ(Names(before), (space ? std::vector<std::string>{"A", "B"} : std::vector<std::string>{"A"}));
        const IniDocument inside =
            IniDocument::Parse(std::string("[A]\nk=1\n[") + c + "B" + c + c + "]\nk=2\n", NoLeadBytes);
        EXPECT_EQ(Names(inside), (std::vector<std::string>{"A", space ? "B" : std::string{c} + "B" + c + c}));
    }
    // The set as measured under Wine: blank, tab, vertical tab, form feed, CR and 0x1A.
    EXPECT_EQ(Names(IniDocument::Parse("[A]\n \t\v\f\x1A[B]\n[\x1A\f\v\t C \t\v\f\x1A]\n\xA0[D]\n", NoLeadBytes)),
              (std::vector<std::string>{"A", "B", "C"}));
    // A DOS end-of-file mark with another add-on's header appended behind it, and a lone CR.
    const IniDocument doc = IniDocument::Parse("[A]\r\nk=1\r\n\x1A[Area.006]\r\nk=2\rk=3\r[B]\r\n", NoLeadBytes);
    EXPECT_EQ(Names(doc), (std::vector<std::string>{"A", "Area.006", "B"}));
    EXPECT_EQ(doc.Serialize(), "[A]\r\nk=1\r\n\r\n[Area.006]\r\nk=2\r\nk=3\r\n\r\n[B]\r\n\r\n");
    // Shift_JIS: the ideographic space (81 40) is no white space; a name keeps a character whose
    // second byte is that of "]".
    EXPECT_EQ(Names(IniDocument::Parse("[A]\n\x81\x40[B]\n[ \x83\x5d\t]\n", ShiftJisLead)),
              (std::vector<std::string>{"A", "\x83\x5d"}));
}

// A line ends before the end-of-file marks among the white space at its end, in the middle of the
// text too; a mark among other text is a byte of its line, and white space before the marks stays.
TEST(IniDocument, EndOfFileMarksEndTheirLine) {
    const IniDocument doc = IniDocument::Parse("[A]\nk=1\x1A\t\x1A\nj=1\x1A"
                                               "2\n\x1A\n\x1A[B]\nx=y \x1A \x1A\r\n",
                                               NoLeadBytes);
    EXPECT_EQ(Read(doc, 0, "k"), "1");
    EXPECT_EQ(Read(doc, 0, "j"), "1\x1A"
                                 "2");
    EXPECT_EQ(doc.Serialize(), "[A]\r\nk=1\r\nj=1\x1A"
                               "2\r\n\r\n[B]\r\nx=y \r\n\r\n");
    EXPECT_EQ(IniDocument::Parse("\x1A\r\n", NoLeadBytes).Serialize(), "");
}

// Shift_JIS: the second byte of a double-byte character is never "]" or a letter to fold.
TEST(IniDocument, DoubleByteCharacters) {
    // [注意ゾ: ゾ ends in the byte of "]", so this is no header but a line of [A].
    const std::string text = "[A]\n[\x92\x8d\x88\xd3\x83\x5d\nLocal=\x83\x68\n[\x83\x5d]\n";
    const IniDocument sjis = IniDocument::Parse(text, ShiftJisLead);
    EXPECT_EQ(Names(sjis), (std::vector<std::string>{"A", "\x83\x5d"}));
    EXPECT_EQ(Read(sjis, 0, "local"), "\x83\x68");
    // Keys fold ASCII letters only: ド (83 68) and ォ (83 48) are two keys.
    IniDocument keys = IniDocument::Parse("[S]\n\x83\x68=1\n", ShiftJisLead);
    EXPECT_EQ(Read(keys, 0, "\x83\x48"), "-");
    keys.WriteString(0, "\x83\x48", "2");
    EXPECT_EQ(keys.Serialize(), "[S]\r\n\x83\x68=1\r\n\x83\x48=2\r\n\r\n");
    // A lead byte takes a lone CR or LF after it: the line goes on, and no header follows. Before
    // CR LF it stands alone, so that a line a save ends in one reads back as it was written.
    EXPECT_EQ(Names(IniDocument::Parse("[A]\rTitle=\x83\r[B]\r\nTitle=\x83\r\n[C]\r\n", ShiftJisLead)),
              (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(Names(IniDocument::Parse("[A]\nTitle=\x83\n[B]\nk=1\n", ShiftJisLead)), (std::vector<std::string>{"A"}));
    EXPECT_EQ(IniDocument::Parse("[A]\nTitle=\x83\n[B]\n", ShiftJisLead).Serialize(), "[A]\r\nTitle=\x83\n[B]\r\n\r\n");
    // Without double-byte characters, the same bytes read otherwise.
    EXPECT_EQ(Names(IniDocument::Parse(text, NoLeadBytes)),
              (std::vector<std::string>{"A", "\x92\x8d\x88\xd3\x83", "\x83\x5d"}));
}

// A UTF-8 byte-order mark is not part of the first line and is written back first; the text is
// UTF-8, whatever the code page.
TEST(IniDocument, Utf8MarkIsKept) {
    const std::string mark = "\xEF\xBB\xBF";
    const IniDocument doc = IniDocument::Parse(mark + "[General]\nTitle=T\n[\xE3\x82\xBE]\n", ShiftJisLead);
    EXPECT_TRUE(doc.IsUtf8());
    EXPECT_EQ(Names(doc), (std::vector<std::string>{"General", "\xE3\x82\xBE"})); // ゾ in UTF-8
    EXPECT_EQ(Read(doc, 0, "Title"), "T");
    EXPECT_EQ(doc.Serialize(), mark + "[General]\r\nTitle=T\r\n\r\n[\xE3\x82\xBE]\r\n\r\n");
    EXPECT_EQ(IniDocument::Parse(mark, NoLeadBytes).Serialize(), mark);
    EXPECT_FALSE(IniDocument::Parse("[A]\n", NoLeadBytes).IsUtf8());
}

TEST(IniDocument, EmptyDocumentSavesAnEmptyFile) {
    EXPECT_EQ(IniDocument::Parse("", NoLeadBytes).Serialize(), "");
    EXPECT_EQ(IniDocument::Parse("; only a comment\r\nand=a stray line\r\n", NoLeadBytes).Serialize(), "");
    EXPECT_EQ(IniDocument().SectionCount(), 0u);
}

// As Windows' reader finds them: "Layer" on the line "Layer = 5", and a line without "=" holds
// its key with no value, so the key reads as missing there.
TEST(IniDocument, KeysAreTheTrimmedTextBeforeTheFirstEqualsSign) {
    const IniDocument doc = IniDocument::Parse(
        "[Area.001]\n\x1A Layer \t= 5\nLAYER= 7\nlayer=8\nLocal=a=b\nno key\n=empty key\nTitle\nTitle=T\n",
        NoLeadBytes);
    EXPECT_EQ(Read(doc, 0, "Layer"), " 5");
    EXPECT_EQ(Read(doc, 0, "Layer "), "-");
    EXPECT_EQ(Read(doc, 0, "local"), "a=b");
    EXPECT_EQ(Read(doc, 0, "no key"), "-");
    EXPECT_EQ(Read(doc, 0, ""), "empty key");
    EXPECT_EQ(Read(doc, 0, "Title"), "-");
    const IniDocument shiftJis = IniDocument::Parse("[A]\nKey\x83 =1\nKey\x83=2\n", ShiftJisLead);
    EXPECT_EQ(Read(shiftJis, 0, "Key\x83 "), "1"); // the blank is the lead byte's second byte
}

// Sections of one name are sections of their own, each read, written and erased at its place.
TEST(IniDocument, SectionsByPlace) {
    IniDocument doc = IniDocument::Parse("[S]\nk=1\n[Other]\n[s]\nk=2\n", NoLeadBytes);
    EXPECT_EQ(Names(doc), (std::vector<std::string>{"S", "Other", "s"}));
    EXPECT_EQ(Read(doc, 2, "k"), "2");
    doc.WriteString(2, "k", "9");
    EXPECT_EQ(doc.Serialize(), "[S]\r\nk=1\r\n\r\n[Other]\r\n\r\n[s]\r\nk=9\r\n\r\n");

    // An erased section keeps its place; the others keep theirs.
    doc.EraseSection(0);
    EXPECT_TRUE(doc.IsErased(0));
    EXPECT_EQ(doc.SectionCount(), 3u);
    EXPECT_EQ(Read(doc, 2, "k"), "9");
    EXPECT_EQ(doc.AppendSection("S"), 3u);
    doc.WriteString(3, "k", "new");
    EXPECT_EQ(doc.Serialize(), "[Other]\r\n\r\n[s]\r\nk=9\r\n\r\n[S]\r\nk=new\r\n\r\n");
}

TEST(IniDocument, WritesReplaceInPlaceOrAppend) {
    IniDocument doc =
        IniDocument::Parse("[Area.001]\nTitle=T\nACTIVE=FALSE\nLayer = 1\nActive=second\n[Z]\n", NoLeadBytes);
    doc.WriteString(0, "Active", "TRUE");
    doc.WriteString(0, "Layer", "2");
    doc.WriteString(0, "Remote", "");
    const std::size_t added = doc.AppendSection("Area.002");
    doc.WriteString(added, "Title", "New");
    doc.WriteString(added, "Local", "L");
    EXPECT_EQ(doc.Serialize(), "[Area.001]\r\nTitle=T\r\nActive=TRUE\r\nLayer=2\r\nActive=second\r\n"
                               "Remote=\r\n\r\n[Z]\r\n\r\n[Area.002]\r\nTitle=New\r\nLocal=L\r\n\r\n");
    EXPECT_EQ(Names(doc), (std::vector<std::string>{"Area.001", "Z", "Area.002"}));
}

} // namespace
