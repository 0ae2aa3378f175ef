#pragma once
// The user-interface language, chosen once at start-up, and the {Japanese, English} text pairs
// that every caption and message is made of. Texts are UTF-8.
#include "platform/CodePage.h"
#include "platform/SafeWrite.h"

#include <initializer_list>
#include <string>
#include <vector>

extern bool Flag_Japanese;

struct Texts {
    const char* ja;
    const char* en;
};

inline const char* Tr(const Texts& texts) {
    return Flag_Japanese ? texts.ja : texts.en;
}

// The captions that boxes of several units share; a text of one unit's boxes only stays there.
inline constexpr Texts kErrorCaption{"エラー", "Error"};
inline constexpr Texts kWarningCaption{"警告", "Warning"};
inline constexpr Texts kQuestionCaption{"確認", "Question"};
// The lines that boxes of several units give a file that could not be read or written, with the
// system's reason.
inline constexpr Texts kCannotRead{"\"%s\" を読み込めません: %s", "Cannot read \"%s\": %s"};
inline constexpr Texts kCannotWrite{"\"%s\" を書き込めません: %s", "Cannot write \"%s\": %s"};
// The line that boxes of a file not found give the folder in which it was looked for.
inline constexpr Texts kFolderSearched{"探したフォルダ: \"%s\"", "Folder searched: \"%s\""};

// After a line that tells what failed: where the files are (their paths in `codePage`), one sentence
// for each that is not as it was, or that nothing was changed. Starts with the blank that follows
// an English sentence.
std::string WhereaboutsText(const std::vector<platform::Whereabouts>& where, platform::CodePage codePage);
// `fact` ended by a full stop (some end in a quoted value or a system reason without one), then
// WhereaboutsText.
std::string WithWhereabouts(const std::string& fact, const std::vector<platform::Whereabouts>& where,
                            platform::CodePage codePage);

// `format` with each "%s" replaced, in order, by the next argument (no other directives); a "%s"
// without an argument stays as it is.
std::string FormatText(const char* format, std::initializer_list<std::string> args);
inline std::string FormatText(const char* format, const std::string& arg) {
    return FormatText(format, {arg});
}
