/*
 * Implements the path checks. Each failing check fills its message with the offending path, shows
 * an error box under kErrorCaption and reports failure. The box-text overload of SimulatorFolder
 * converts the text to ANSI first and then hands it to the ANSI SimulatorFolder of
 * ui/Selectfolder.
 */
#include "ui/PathCheck.h"

#include "env/Language.h"
#include "platform/Files.h"
#include "ui/Selectfolder.h"

namespace {

const Texts kTooLong{"パスが長すぎます。\n%s\n処理を中止します。",
                     "The path is too long.\n%s\nThe process will be stopped."};
// Legal Windows names, which the ANSI code page of the file calls cannot spell.
const Texts kNotRepresentable{"フォルダ名に、このツールでは扱えない文字が含まれています。\n%s\n処理を中止します。",
                              "The folder name contains characters that this tool cannot handle.\n%s\nThe process "
                              "will be stopped."};

} // namespace

bool CheckPathLength(const std::string& ansiPath, fw::Messages& messages, platform::CodePage codePage) {
    // The size is in bytes, so each double-byte character of the ANSI path counts twice against
    // kMaxPath.
    if (ansiPath.size() <= platform::kMaxPath)
        return true;
    // The box shows the path converted back to UTF-8.
    messages.Show(fw::MsgKind::Error, FormatText(Tr(kTooLong), codePage.AnsiToUtf8(ansiPath)), Tr(kErrorCaption));
    return false;
}

bool CheckPathLengths(const std::vector<std::string>& ansiPaths, fw::Messages& messages, platform::CodePage codePage) {
    // Stops at the first path that is too long, so only one error box appears.
    for (const std::string& path : ansiPaths)
        if (!CheckPathLength(path, messages, codePage))
            return false;
    return true;
}

std::optional<std::string> SimulatorFolder(const std::string& boxText, fw::Messages& messages,
                                           platform::CodePage codePage) {
    // nullopt here means some character has no form in the ANSI code page.
    const std::optional<std::string> ansi = codePage.Utf8ToAnsi(boxText);
    if (!ansi) {
        // The box quotes the UTF-8 box text itself, because no ANSI form of it exists.
        messages.Show(fw::MsgKind::Error, FormatText(Tr(kNotRepresentable), boxText), Tr(kErrorCaption));
        return std::nullopt;
    }
    return SimulatorFolder(*ansi, codePage);
}
