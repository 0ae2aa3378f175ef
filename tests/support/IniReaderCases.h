/*
 * Pairs odd scenery.cfg inputs with the text Windows' INI reader gave back for each, grouped by
 * the code page a test runs under. Each Case joins a file's raw bytes to an expected view, and
 * each of the three list functions builds a fresh vector on every call. AnyCodePage holds bytes
 * that read the same in every code page; CodePage1252 and CodePage932 hold bytes whose meaning
 * depends on it. A view lists each section found, one per line, as its bracketed name and then
 * key="value" pairs, with a backslash doubled, a quote escaped and other bytes spelled \xNN. Utf16
 * widens ASCII text so that the UTF-16 cases can be written as plain strings.
 */
#pragma once
// Odd lines and odd files with the view Windows' INI reader has of them, measured under Wine 8.0
// (platform::ToString form). The end-to-end tests hold Windows' reader to these views and to the
// model's view of the same bytes; the native tests hold the model to them.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ini_cases {

using namespace std::string_literals;

// One input and what the readers make of it, built from brace lists of three or four members, so a
// list that stops after view leaves nativeView empty.
struct Case {
    // A short description of the input. It does not single a case out across lists: "UTF-16 with a
    // lone surrogate" names different cases in CodePage1252 and CodePage932.
    const char* what;
    // The file's exact bytes. These are held as std::string so that NUL bytes survive; that is why
    // cases with an embedded NUL are written as ""s literals, since a plain literal read through
    // const char* would stop at its first NUL.
    std::string bytes;
    // Empty when the reader finds no section at all, as for UTF-16 without its mark. A section
    // found without any of the keys still shows as its bracketed name alone, as in "[A]\n". In
    // every view here, the keys appear in the order Title, Local, Layer, Active, whatever their
    // order or case in the file, and keys the file lacks are left out.
    std::string view;                                     // Windows' reader, under Wine
    // Set only in cases whose bytes hold a UTF-8 or UTF-16 mark: several in CodePage1252, one in
    // CodePage932 and none in AnyCodePage.
    std::optional<std::string> nativeView = std::nullopt; // the native build's, where its stand-in code page differs
};

// ASCII as UTF-16.
inline std::string Utf16(std::string_view ascii, bool bigEndian) {
    // Each ASCII byte becomes two: the byte then a NUL in little-endian order, the NUL first in
    // big-endian. So "[A" gives '[', 0, 'A', 0 when little-endian. No mark is added; the cases put
    // one in front themselves where they want it.
    std::string bytes;
    // Brace initialization picks std::string's initializer-list constructor, so both bytes are
    // kept, the NUL included; a two-character literal would be cut at its NUL.
    for (const char c : ascii)
        bytes += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
    // Exactly twice the input's length. So appending one more byte, as the odd-byte cases do,
    // leaves half a code unit at the end of the text.
    return bytes;
}

// Bytes that mean the same in every code page of the tests (ASCII, and bytes that no double-byte
// character starts with in them), under code page 1252.
inline std::vector<Case> AnyCodePage() {
    // In these views, a later section whose name matches an earlier one, ignoring ASCII case,
    // shows the earlier section's values, not its own. Both the third [A] of "two sections of one
    // name" and [AREA.001] show Title="1".
    return {
        // Line ends.
        {"a lone CR ends a line", "[A]\rTitle=1\r[B]\rTitle=2", "[A] Title=\"1\"\n[B] Title=\"2\"\n"},
        {"LF alone", "[A]\nTitle=1\n[B]\nTitle=2\n", "[A] Title=\"1\"\n[B] Title=\"2\"\n"},
        {"LF CR and runs of line ends", "[A]\n\rTitle=1\n\r\r\n\n[B]\n\rTitle=2\n\r",
         "[A] Title=\"1\"\n[B] Title=\"2\"\n"},
        {"a last line without a line end", "[A]\r\nLocal=x", "[A] Local=\"x\"\n"},

        // White space.
        {"white space around a line, a key and a value",
         "[A]\r\n \t\v\f\x1ATitle \t\v\f\x1A= \t\v\f\x1A"
         "1 \t\v\f\x1A\r\n\tLocal\t= x  y \r\n",
         "[A] Title=\"1\" Local=\"x  y\"\n"},
        {"white space around a header and its name",
         " \t\v\f\x1A[ \t\v\f\x1A"
         "A B \t\v\f\x1A] \t\v\f\x1A\r\nTitle=1\r\n",
         "[A B] Title=\"1\"\n"},
        {"empty values", "[A]\r\nTitle=\r\nLocal=   \r\nLayer=\x1A\r\nActive= \t\r\n",
         "[A] Title=\"\" Local=\"\" Layer=\"\" Active=\"\"\n"},
        {"end-of-file marks inside a value stay",
         "[A]\r\nTitle=1\x1A"
         "2\x1A\x1A\r\n\x1A[B]\r\nTitle=3\r\n\x1A\x1A",
         "[A] Title=\"1\\x1A2\"\n[B] Title=\"3\"\n"},
        {"the no-break space is no white space",
         "[A]\r\n\xA0Title=1\r\nTitle\xA0=2\r\nLocal=\xA0"
         "3\xA0\r\n\xA0[B]\r\n",
         "[A] Local=\"\\xA03\\xA0\"\n"},

        // Headers.
        {"a \"[\" without \"]\" is a key line", "[A\r\nTitle=1\r\n[B]\r\nTitle=2\r\n[C\r\nLocal=3\r\n",
         "[B] Title=\"2\" Local=\"3\"\n"},
        {"text after the \"]\" is ignored", "[A]x\r\nTitle=1\r\n[B] ;c\r\nTitle=2\r\n[C] Title=5\r\nLocal=3\r\n",
         "[A] Title=\"1\"\n[B] Title=\"2\"\n[C] Local=\"3\"\n"},
        {"the name runs to the last \"]\"", "[A]B]\r\nTitle=1\r\n[[C]]\r\nTitle=2\r\n",
         "[A]B] Title=\"1\"\n[[C]] Title=\"2\"\n"},
        {"empty names are not listed", "[]\r\nTitle=1\r\n[ ]\r\nTitle=2\r\n[\x1A]\r\n[B]\r\nTitle=3\r\n",
         "[B] Title=\"3\"\n"},
        {"text before the \"[\"", "[A]\r\nTitle=0\r\nx[B]\r\nTitle=1\r\n", "[A] Title=\"0\"\n"},
        {"lines before the first header belong to no section", "Title=0\r\nLocal=0\r\n[B]\r\nTitle=2\r\n",
         "[B] Title=\"2\"\n"},
        {"\";\" and \"#\" make no comment of a header",
         "[A]\r\n;Title=1\r\nTitle=2\r\n; [B]\r\n#Local=3\r\nLocal=4\r\n#[C]\r\n;[D]\r\nLayer=5\r\n",
         "[A] Title=\"2\" Local=\"4\" Layer=\"5\"\n"},

        // Sections of one name.
        {"two sections of one name", "[A]\r\nTitle=1\r\n[B]\r\nTitle=2\r\n[A]\r\nTitle=3\r\nLocal=L3\r\n",
         "[A] Title=\"1\"\n[B] Title=\"2\"\n[A] Title=\"1\"\n"},
        {"names that differ in the case of ASCII letters", "[Area.001]\r\nTitle=1\r\n[AREA.001]\r\nTitle=2\r\n",
         "[Area.001] Title=\"1\"\n[AREA.001] Title=\"1\"\n"},

        // Keys.
        {"keys in any ASCII case", "[A]\r\ntitle=1\r\nLOCAL=2\r\nlAyEr=3\r\naCTIVE=4\r\n",
         "[A] Title=\"1\" Local=\"2\" Layer=\"3\" Active=\"4\"\n"},
        {"the first line of a key wins", "[A]\r\nTitle=1\r\nTitle=2\r\nTITLE=3\r\n", "[A] Title=\"1\"\n"},
        {"a key line without \"=\" wins and reads as missing", "[A]\r\nTitle\r\nTitle=1\r\nLocal\r\nLayer=2\r\n",
         "[A] Layer=\"2\"\n"},
        {"\"=\" in a value", "[A]\r\nTitle==1\r\nLocal= =2\r\nLayer=a=b\r\n",
         "[A] Title=\"=1\" Local=\"=2\" Layer=\"a=b\"\n"},
        {"an empty key", "[A]\r\n=1\r\nTitle=2\r\n", "[A] Title=\"2\"\n"},
        {"a blank inside a key", "[A]\r\nTi tle=1\r\nTitle =2\r\n", "[A] Title=\"2\"\n"},
        {"a quoted key", "[A]\r\n\"Title\"=1\r\n'Local'=2\r\n", "[A]\n"},

        // Quotes around a value.
        {"quotes: matching pairs", "[A]\r\nTitle=\"x\"\r\nLocal='y'\r\nLayer=\"\"\r\nActive=''\r\n",
         "[A] Title=\"x\" Local=\"y\" Layer=\"\" Active=\"\"\n"},
        {"quotes: unmatched", "[A]\r\nTitle=\"x'\r\nLocal=\"x\r\nLayer=x\"\r\nActive=\"\r\n",
         "[A] Title=\"\\\"x'\" Local=\"\\\"x\" Layer=\"x\\\"\" Active=\"\\\"\"\n"},
        {"quotes: inside and around", "[A]\r\nTitle=\"a\"b\"\r\nLocal=\" q \"\r\nLayer=\"\"\"\r\nActive= \"w\" \r\n",
         "[A] Title=\"a\\\"b\" Local=\" q \" Layer=\"\\\"\" Active=\"w\"\n"},
        {"quotes: others are text", "[A]\r\nTitle=`x`\r\nLayer=\"a\" \"b\"\r\nActive='\r\n",
         "[A] Title=\"`x`\" Layer=\"a\\\" \\\"b\" Active=\"'\"\n"},
        {"a comment after a value is part of it", "[A]\r\nTitle=1 ;c\r\nLocal=\"x\" ;c\r\n",
         "[A] Title=\"1 ;c\" Local=\"\\\"x\\\" ;c\"\n"},

        // NUL bytes.
        {"a NUL ends a value after the trimming", "[A]\r\nTitle=1 \0 2\r\nLocal=\0x\r\nLa\0yer=3\r\n"s,
         "[A] Title=\"1 \" Local=\"\"\n"},
        {"a NUL in a key", "[A]\r\nTi\0tle=1\r\nTitle=2\r\n"s, "[A] Title=\"2\"\n"},
        {"a NUL in a name", "[A\0B]\r\nTitle=1\r\n[C \0 ]\r\nTitle=2\r\n[D\0x]\r\nTitle=3\r\n[D\0y]\r\nLocal=4\r\n"s,
         "[A] Title=\"1\"\n[C ]\n[D] Title=\"3\"\n[D] Title=\"3\"\n"},
        {"a NUL before a header", "[A]\r\nTitle=0\r\n \0 [B]\r\nTitle=1\r\n\0[C]\r\n"s, "[A] Title=\"0\"\n"},

        // Marks.
        {"UTF-16 LE with its mark", "\xFF\xFE" + Utf16("[A]\r\nTitle=1\r\n[B]\r\n", false), "[A] Title=\"1\"\n[B]\n"},
        {"UTF-16 BE with its mark, an odd byte at the end", "\xFE\xFF" + Utf16("[A]\r\nTitle=1", true) + "\x01",
         "[A] Title=\"1\\x01\"\n"},
        {"UTF-16 LE with its mark, an odd byte at the end", "\xFF\xFE" + Utf16("[A]\r\nTitle=1", false) + "\x01",
         "[A] Title=\"1\\x01\"\n"},
        {"UTF-16 without a mark", Utf16("[A]\r\nTitle=1\r\n", false), ""},
        {"the UTF-8 mark, ASCII behind it", "\xEF\xBB\xBF[A]\r\nTitle=1\r\n", "[A] Title=\"1\"\n"},
        {"a second UTF-8 mark is text", "\xEF\xBB\xBF\xEF\xBB\xBF[A]\r\nTitle=1\r\n[B]\r\nTitle=2\r\n",
         "[B] Title=\"2\"\n"},
        {"a blank before the UTF-8 mark", " \xEF\xBB\xBF[A]\r\nTitle=1\r\n", ""},

        // Sizes.
        {"a long name and a long value", "[" + std::string(300, 'N') + "]\r\nTitle=" + std::string(70000, 'v') + "\r\n",
         "[" + std::string(300, 'N') + "] Title=\"" + std::string(70000, 'v') + "\"\n"},
        {"many sections",
         [] {
             // The sections are named Area.0 through Area.998, not zero-padded, and each holds one
             // Layer line repeating its number. For example, i = 42 adds [Area.42], CR LF,
             // Layer=42, CR LF.
             std::string bytes;
             for (int i = 0; i < 999; ++i)
                 bytes += "[Area." + std::to_string(i) + "]\r\nLayer=" + std::to_string(i) + "\r\n";
             // The trailing () after the lambda runs it where the list is built, so the Case
             // member holds the finished text, not the lambda.
             return bytes;
         }(),
         [] {
             // This loop must count the same 999 as the bytes above, because the view expects
             // every section back in file order. For example, i = 42 adds [Area.42] Layer="42" and
             // a newline.
             std::string view;
             for (int i = 0; i < 999; ++i)
                 view += "[Area." + std::to_string(i) + "] Layer=\"" + std::to_string(i) + "\"\n";
             // Immediately invoked like the bytes above, so view holds one line per section, 999
             // lines in all.
             return view;
         }()},
    };
}

// Text in code page 1252 behind the UTF-8 mark and in the file's own code page.
inline std::vector<Case> CodePage1252() {
    // In the marked cases here, view and nativeView part ways. view shows the text behind the mark
    // in code page 1252's own bytes, or ? where it cannot, while nativeView keeps valid sequences
    // as the file's bytes. Each invalid sequence becomes one three-byte replacement in nativeView;
    // view shows a ? for it, as well as for any character the code page cannot spell. The unmarked
    // cases, such as the bytes 1252 leaves undefined, expect those bytes back unchanged.
    return {
        {"UTF-16 with a lone surrogate", "\xFF\xFE" + Utf16("[A]\r\nTitle=", false) + "\x00\xD8"s + Utf16("x", false),
         "[A] Title=\"?x\"\n", "[A] Title=\"\\xEF\\xBF\\xBDx\"\n"},
        {"UTF-8 behind the mark",
         "\xEF\xBB\xBF[A]\r\nTitle=caf\xC3\xA9\r\nLocal=\xE2\x82\xAC \xC4\x81 \xE6\x97\xA5\r\n",
         "[A] Title=\"caf\\xE9\" Local=\"\\x80 a ?\"\n",
         "[A] Title=\"caf\\xC3\\xA9\" Local=\"\\xE2\\x82\\xAC \\xC4\\x81 \\xE6\\x97\\xA5\"\n"},
        {"invalid UTF-8 behind the mark: a broken sequence, an overlong NUL, a surrogate, past U+10FFFF",
         "\xEF\xBB\xBF[A]\r\nTitle=\xE9x\r\nLocal=\xC0\x80\r\nLayer=\xED\xA0\x80\r\nActive=\xF4\x90\x80\x80\r\n",
         "[A] Title=\"?x\" Local=\"??\" Layer=\"??\" Active=\"???\"\n",
         "[A] Title=\"\\xEF\\xBF\\xBDx\" Local=\"\\xEF\\xBF\\xBD\\xEF\\xBF\\xBD\" "
         "Layer=\"\\xEF\\xBF\\xBD\\xEF\\xBF\\xBD\" Active=\"\\xEF\\xBF\\xBD\\xEF\\xBF\\xBD\\xEF\\xBF\\xBD\"\n"},
        {"invalid UTF-8 behind the mark: cut short, overlong, five bytes",
         "\xEF\xBB\xBF[A]\r\nTitle=\xF0\x9F\x98x\r\nLocal=\xE0\x80\x80\r\nLayer=\xF0\x80\x80\x80\r\n"
         "Active=\xF8\x88\x80\x80\x80\r\n",
         "[A] Title=\"?x\" Local=\"??\" Layer=\"???\" Active=\"?????\"\n",
         "[A] Title=\"\\xEF\\xBF\\xBDx\" Local=\"\\xEF\\xBF\\xBD\\xEF\\xBF\\xBD\" "
         "Layer=\"\\xEF\\xBF\\xBD\\xEF\\xBF\\xBD\\xEF\\xBF\\xBD\" "
         "Active=\"\\xEF\\xBF\\xBD\\xEF\\xBF\\xBD\\xEF\\xBF\\xBD\\xEF\\xBF\\xBD\\xEF\\xBF\\xBD\"\n"},
        {"invalid UTF-8 behind the mark: two-byte overlong, the last surrogate, the edges of the range",
         "\xEF\xBB\xBF[A]\r\nTitle=\xC1\xBF\r\nLocal=\xED\xBF\xBF\xED\x9F\xBF\r\nLayer=\xEE\x80\x80\xF4\x8F\xBF\xBF\r\n"
         "Active=\xFF\xFE\xF5\x80x\r\n",
         "[A] Title=\"??\" Local=\"???\" Layer=\"???\" Active=\"????x\"\n",
         "[A] Title=\"\\xEF\\xBF\\xBD\\xEF\\xBF\\xBD\" Local=\"\\xEF\\xBF\\xBD\\xEF\\xBF\\xBD\\xED\\x9F\\xBF\" "
         "Layer=\"\\xEE\\x80\\x80\\xF4\\x8F\\xBF\\xBF\" "
         "Active=\"\\xEF\\xBF\\xBD\\xEF\\xBF\\xBD\\xEF\\xBF\\xBD\\xEF\\xBF\\xBDx\"\n"},
        {"invalid UTF-8 behind the mark: a sequence cut by the end of the file", "\xEF\xBB\xBF[A]\r\nTitle=x\xE2\x82",
         "[A] Title=\"x?\"\n", "[A] Title=\"x\\xEF\\xBF\\xBD\"\n"},
        {"names the code page cannot spell",
         "\xEF\xBB\xBF[\xE6\x97\xA5]\r\nTitle=1\r\n[\xE6\x9C\x88]\r\nTitle=2\r\n[?]\r\nLocal=3\r\n",
         "[?] Local=\"3\"\n[?] Local=\"3\"\n[?] Local=\"3\"\n",
         "[\\xE6\\x97\\xA5] Title=\"1\"\n[\\xE6\\x9C\\x88] Title=\"2\"\n[?] Local=\"3\"\n"},
        {"a full-width bracket behind the mark",
         "\xEF\xBB\xBF\xEF\xBC\xBB"
         "A\xEF\xBC\xBD\r\nTitle=1\r\n[B]\r\nTitle=\xEF\xBC\xBB\r\n",
         "[B] Title=\"[\"\n", "[B] Title=\"\\xEF\\xBC\\xBB\"\n"},
        {"names that differ in the case of other letters",
         "[\xE9]\r\nTitle=1\r\n[\xC9]\r\nTitle=2\r\n[\xE0"
         "B]\r\nTitle=3\r\n[\xC0"
         "b]\r\nTitle=4\r\n",
         "[\\xE9] Title=\"1\"\n[\\xC9] Title=\"2\"\n[\\xE0B] Title=\"3\"\n[\\xC0b] Title=\"4\"\n"},
        {"curly quotes are text", "[A]\r\nLocal=\x93x\x94\r\n", "[A] Local=\"\\x93x\\x94\"\n"},
        // The files of the end-to-end scenery tests.
        {"scenery: the UTF-8 mark",
         "\xEF\xBB\xBF[General]\r\nTitle=Caf\xC3\xA9 "
         "library\r\n\r\n[Area.001]\r\nTitle=Other\r\nLocal=Scenery\\Other\r\n"
         "Layer=1\r\n\r\n",
         "[General] Title=\"Caf\\xE9 library\"\n[Area.001] Title=\"Other\" Local=\"Scenery\\\\Other\" Layer=\"1\"\n",
         "[General] Title=\"Caf\\xC3\\xA9 library\"\n[Area.001] Title=\"Other\" Local=\"Scenery\\\\Other\" "
         "Layer=\"1\"\n"},
        {"scenery: blanks and tabs around a header",
         "[General]\r\nTitle=T\r\n[Area.001]\r\nTitle=Vellmora - ROKJ\r\nLocal=..\\Caf\xE9\\Addon "
         "Scenery\\Vellmora\\ROKJ\r\n"
         "Active=TRUE\r\nLayer=1\r\n \t[Area.009] \t\r\nTitle=Other\r\nLocal=Scenery\\Other\r\nLayer=2\r\n",
         "[General] Title=\"T\"\n[Area.001] Title=\"Vellmora - ROKJ\" Local=\"..\\\\Caf\\xE9\\\\Addon "
         "Scenery\\\\Vellmora\\\\ROKJ\" Layer=\"1\" Active=\"TRUE\"\n[Area.009] Title=\"Other\" "
         "Local=\"Scenery\\\\Other\" Layer=\"2\"\n"},
        {"scenery: two sections of one name",
         "[General]\r\nTitle=T\r\n\r\n[Area.001]\r\nTitle=Vellmora - ROKJ\r\nLocal=..\\Caf\xE9\\Addon "
         "Scenery\\Vellmora\\ROKJ\r\n"
         "Layer=1\r\n\r\n[Area.005]\r\nTitle=Other A\r\nLocal=Scenery\\A\r\nLayer=2\r\n\r\n[Area.005]\r\nTitle=Other "
         "B\r\n"
         "Local=Scenery\\B\r\nLayer=3\r\n\r\n",
         "[General] Title=\"T\"\n[Area.001] Title=\"Vellmora - ROKJ\" Local=\"..\\\\Caf\\xE9\\\\Addon "
         "Scenery\\\\Vellmora\\\\ROKJ\" Layer=\"1\"\n[Area.005] Title=\"Other A\" Local=\"Scenery\\\\A\" "
         "Layer=\"2\"\n[Area.005] Title=\"Other A\" Local=\"Scenery\\\\A\" Layer=\"2\"\n"},
        {"scenery: a mixture",
         "\xEF\xBB\xBF[General]\rTitle=Mixed\r;a comment\r\r\t[Area.002]  "
         "\rTitle=Other\rLocal=Scenery\\\xC3\x9C\rLayer=2\r"
         "[Area.002]\rTitle=Vellmora - ROKJ\rLocal=..\\Caf\xC3\xA9\\Addon Scenery\\Vellmora\\ROKJ\rLayer=1\r",
         "[General] Title=\"Mixed\"\n[Area.002] Title=\"Other\" Local=\"Scenery\\\\\\xDC\" Layer=\"2\"\n[Area.002] "
         "Title=\"Other\" Local=\"Scenery\\\\\\xDC\" Layer=\"2\"\n",
         "[General] Title=\"Mixed\"\n[Area.002] Title=\"Other\" Local=\"Scenery\\\\\\xC3\\x9C\" "
         "Layer=\"2\"\n[Area.002] Title=\"Other\" Local=\"Scenery\\\\\\xC3\\x9C\" Layer=\"2\"\n"},
        {"scenery: white space around a header and its name, end-of-file marks",
         "[General]\r\nTitle=T\r\n\r\n[Area.001]\r\nTitle=Vellmora - ROKJ\r\nLocal=..\\Caf\xE9\\Addon "
         "Scenery\\Vellmora\\ROKJ\r\n"
         "Layer=1\r\n \t\v\f\x1A[ \t\v\f\x1A"
         "Area.006\x1A\f\v\t ] \t\v\f\x1A\r\nTitle=Other\r\nLocal=Scenery\\Other\r\n"
         "Layer=2\r\n\x1A\r\n\x1A\t\x1A\f\r\n",
         "[General] Title=\"T\"\n[Area.001] Title=\"Vellmora - ROKJ\" Local=\"..\\\\Caf\\xE9\\\\Addon "
         "Scenery\\\\Vellmora\\\\ROKJ\" Layer=\"1\"\n[Area.006] Title=\"Other\" Local=\"Scenery\\\\Other\" "
         "Layer=\"2\"\n"},
        {"scenery: UTF-16 LE",
         "\xFF\xFE" + Utf16("[General]\r\nTitle=T\r\n\r\n[Area.001]\r\nLocal=A\r\nLayer=1\r\n", false),
         "[General] Title=\"T\"\n[Area.001] Local=\"A\" Layer=\"1\"\n"},
        {"scenery: a NUL in the middle",
         "[General]\r\nTitle=T\r\n\r\n[Area.001]\r\nLocal=A\r\nLayer=1\r\nTitle=x\0y\r\n[Area.002]\r\nLocal=B\r\n"s,
         "[General] Title=\"T\"\n[Area.001] Title=\"x\" Local=\"A\" Layer=\"1\"\n[Area.002] Local=\"B\"\n"},
        {"scenery: a Layer that is no number",
         "[General]\r\nTitle=T\r\n\r\n[Area.001]\r\nTitle=Vellmora - ROKJ\r\nLocal=..\\Caf\xE9\\Addon "
         "Scenery\\Vellmora\\ROKJ\r\n"
         "Layer=top\r\n",
         "[General] Title=\"T\"\n[Area.001] Title=\"Vellmora - ROKJ\" Local=\"..\\\\Caf\\xE9\\\\Addon "
         "Scenery\\\\Vellmora\\\\ROKJ\" Layer=\"top\"\n"},
        {"bytes that code page 1252 leaves undefined", "[\x81\x8D\x8F\x90\x9D]\r\nTitle=\x81\x8D\x8F\x90\x9D\r\n",
         "[\\x81\\x8D\\x8F\\x90\\x9D] Title=\"\\x81\\x8D\\x8F\\x90\\x9D\"\n"},
    };
}

// Shift_JIS under code page 932: a lead byte takes the byte after it, whatever that is.
inline std::vector<Case> CodePage932() {
    // Most cases here put a lead byte just before a line end, a blank, a bracket, "=", a quote, a
    // NUL or the file's end. Before CR LF the next line still stands apart, while before a lone LF
    // the next line runs into the value. Only "UTF-8 behind the mark" sets nativeView; the
    // lone-surrogate case, unlike its namesake in CodePage1252, expects the native build to match
    // view.
    return {
        {"UTF-16 with a lone surrogate", "\xFF\xFE" + Utf16("[A]\r\nTitle=", false) + "\x00\xD8"s + Utf16("x", false),
         "[A] Title=\"?x\"\n"},
        {"a lead byte before CR", "[A]\r\nTitle=x\x81\r\nLocal=2\r\n[B]\r\nTitle=3\r\n",
         "[A] Title=\"x\\x81E\" Local=\"2\"\n[B] Title=\"3\"\n"},
        {"a lead byte before LF", "[A]\nTitle=x\x81\nLocal=2\n[B]\nTitle=3\n",
         "[A] Title=\"x\\x81ELocal=2\"\n[B] Title=\"3\"\n"},
        {"a lead byte before a blank", "[A]\r\nTitle=x\x81 \r\nLocal=y\x81 z\r\n",
         "[A] Title=\"x\\x81E\" Local=\"y\\x81Ez\"\n"},
        {"a lead byte at the end", "[A]\r\nTitle=x\x81", "[A] Title=\"x\\x81E\"\n"},
        {"a lead byte before \"]\"", "[A\x83]\r\nTitle=1\r\n[B]\r\nTitle=2\r\n", "[B] Title=\"2\"\n"},
        {"a name ending in a character whose second byte is \"]\"",
         "[\x92\x8D\x88\xD3\x83]\r\nTitle=1\r\n[B\x83]]\r\nTitle=2\r\n", "[B\\x83]] Title=\"2\"\n"},
        {"a lead byte before \"=\"", "[A]\r\nTitle\x81=1\r\nTitle=2\r\n", "[A] Title=\"2\"\n"},
        {"a lead byte before \"[\"", "[A]\r\n\x81[B]\r\nTitle=1\r\n", "[A] Title=\"1\"\n"},
        {"a lead byte before a quote", "[A]\r\nTitle=\"x\x81\"\r\nLocal='\x81''\r\n",
         "[A] Title=\"\\\"x\\x81E\" Local=\"\\x81E\"\n"},
        {"a lead byte before NUL", "[A]\r\nTitle=x\x81\0y\r\n"s, "[A] Title=\"x\\x81E\"\n"},
        {"second bytes that make no character", "[A]\r\nTitle=\x81\x7F\x81\xFD\xA0\xFD\xFE\xFF\r\n",
         "[A] Title=\"\\x81E\\x81E\\xA0\\xFD\\xFE\\xFF\"\n"},
        {"the ideographic space is no white space", "[A]\r\n\x81\x40Title=1\r\nLocal=\x81\x40x\x81\x40\r\n",
         "[A] Local=\"\\x81@x\\x81@\"\n"},
        {"full-width letters of two cases are two names", "[\x82\x60]\r\nTitle=1\r\n[\x82\x81]\r\nTitle=2\r\n",
         "[\\x82`] Title=\"1\"\n[\\x82\\x81] Title=\"2\"\n"},
        {"Shift_JIS names and values", "[\x93\xFA\x96\x7B]\r\nTitle=\x93\xFA\x96\x7B\r\n[\xB1]\r\nTitle=\xB1\xB2\r\n",
         "[\\x93\\xFA\\x96{] Title=\"\\x93\\xFA\\x96{\"\n[\\xB1] Title=\"\\xB1\\xB2\"\n"},
        {"a second byte that is \"\\\"", "[\x83\x5C]\r\nLocal=a\x83\x5C\\b\r\n",
         "[\\x83\\\\] Local=\"a\\x83\\\\\\\\b\"\n"},
        {"UTF-8 behind the mark",
         "\xEF\xBB\xBF[\xE6\x97\xA5]\r\nTitle=caf\xC3\xA9 \xE2\x82\xAC \xC4\x81\r\n[\xE6\x9C\x88]\r\nTitle=2\r\n",
         "[\\x93\\xFA] Title=\"cafe ? ?\"\n[\\x8C\\x8E] Title=\"2\"\n",
         "[\\x93\\xFA] Title=\"caf? ? ?\"\n[\\x8C\\x8E] Title=\"2\"\n"},
        {"a full-width bracket behind the mark",
         "\xEF\xBB\xBF\xEF\xBC\xBB"
         "A\xEF\xBC\xBD\r\nTitle=1\r\n[B]\r\nTitle=\xEF\xBC\xBB\r\n",
         "[B] Title=\"\\x81m\"\n"},
    };
}

} // namespace ini_cases
