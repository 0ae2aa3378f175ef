/*
 * Pairs each failure kind of a scenery run with its Japanese and English text, and builds the
 * failures. About converts an ANSI path to UTF-8 and sets the reason. RefusalOf and FailureOf map
 * an INI reader finding or a write fault to a kind. FailureInWords picks the text through Tr and
 * fills its %s places from the failure's fields, and each kind uses only the fields it names.
 */
#include "scenery/EditFailure.h"

#include "scenery/ReaderCheck.h"

namespace {

// The middle line of the update-error box: the fact of the failure, then where the files are.
const Texts kNotFound{"\"%s\" が見つかりません。", "\"%s\" is not there."};
const Texts kHoldsNul{"\"%s\" の %s バイト目に NUL 文字があるため、内容を失わずに書き直すことができません。",
                      "\"%s\" holds a NUL byte (at byte %s), so it cannot be rewritten without loss."};
const Texts kUtf16{"\"%s\" は Unicode (UTF-16) で保存されているため、内容を失わずに書き直すことができません。"
                   "メモ帳の「名前を付けて保存」で文字コードを「ANSI」にして保存し直してから、もう一度実行して下さい。",
                   "\"%s\" is saved as Unicode (UTF-16), so it cannot be rewritten without loss. Save it as ANSI "
                   "text (Notepad: Save As, Encoding \"ANSI\") and run again."};
const Texts kNotUtf8{
    "\"%s\" は UTF-8 の印 (BOM) で始まりますが、%s バイト目に UTF-8 ではないバイトがあるため、内容を失わずに"
    "書き直すことができません。",
    "\"%s\" starts with the UTF-8 byte-order mark but holds bytes that are not UTF-8 (at byte %s), "
    "so it cannot be rewritten without loss."};
const Texts kInterrupted{"前回の \"%s\" の保存が途中で終わったため、このファイルは壊れている可能性があります。",
                         "The last save of \"%s\" was interrupted, so the file may be damaged."};
// The English begins with a space because it follows kInterrupted in one message; the Japanese
// needs none.
const Texts kInterruptedCopy{
    "保存前の内容は \"%s\" にあります。これを \"%s\" にコピーするか、\"%s\" がこのままでよければ \"%s\" を"
    "削除してから、もう一度実行して下さい。",
    " The file as it was before that save is \"%s\": copy it to \"%s\", or, if \"%s\" is as you want it, delete "
    "\"%s\"; then run again."};
const Texts kInterruptedNoCopy{"\"%s\" がこのままでよければ \"%s\" を削除してから、もう一度実行して下さい。",
                               " If \"%s\" is as you want it, delete \"%s\"; then run again."};
const Texts kBadLayer{"[%s] の \"Layer\" の値が整数ではありません: \"%s\"",
                      "[%s] has a \"Layer\" value that is not an integer: \"%s\""};
const Texts kNoLayerAbove{
    "[%s] の \"Layer\" の値が最大のため、その上に新しいエリアを置けません: \"%s\"",
    "[%s] has the largest possible \"Layer\" value, so no new area can be placed above it: \"%s\""};
const Texts kCannotBackUp{"バックアップ \"%s\" を書き込めません: %s", "Cannot write the backup copy \"%s\": %s"};
const Texts kCannotSave{"\"%s\" を保存できません: %s", "Cannot save \"%s\": %s"};
const Texts kLeftBehind{
    "\"%s\" "
    "は途中で終わった保存が残したもので、元のファイルの内容かもしれません。別の場所に移すか、不要なら削除してから、"
    "もう一度実行して下さい。",
    "\"%s\" was left by a save that did not end and may hold the file as it was: move it elsewhere, or delete it "
    "if you do not need it, then run again."};
const Texts kChangedMeanwhile{"処理の途中で \"%s\" が他のプログラムによって変更されました。",
                              "\"%s\" was changed by another program while this run went on."};
const Texts kKeptChanging{"\"%s\" が他のプログラムによって何度も変更されています。そのプログラムを終了してから、"
                          "もう一度実行して下さい。",
                          "\"%s\" was changed by another program again and again. Close that program, then run "
                          "again."};
const Texts kReaderCannotRead{"Windows の INI ファイルの読み取りで \"%s\" を読めませんでした。",
                              "Windows' INI file reader could not read \"%s\"."};
const Texts kReaderLost{"Windows の INI ファイルの読み方では、\"%s\" のセクション [%s] が失われるところでした。",
                        "Read as Windows reads INI files, \"%s\" would have lost the section [%s]."};
const Texts kReaderChanged{
    "Windows の INI ファイルの読み方では、\"%s\" のセクション [%s] がこの処理の意図と違って読まれるところでした。",
    "Read as Windows reads INI files, \"%s\" would have shown its section [%s] other than this run meant."};
} // namespace

// Lies outside the unnamed namespace because the header declares it extern for use elsewhere.
const Texts kOutOfMemory{"メモリが足りません。", "There is not enough memory."};

// Fills only file and reason. Callers set offset, section, layer, copy, marker or where
// afterwards, as RefusalOf and CommitScenery do.
EditFailure EditFailure::About(What what, const std::string& ansiPath, platform::CodePage codePage,
                               std::string reason) {
    EditFailure failure{what};
    failure.file = codePage.AnsiToUtf8(ansiPath);
    failure.reason = std::move(reason);
    return failure;
}

// CannotRead and Lost map to their own kinds, and any other kind becomes ReaderChanged. The
// section, held in ANSI, is converted to UTF-8 for the message as well.
EditFailure RefusalOf(const ReaderFinding& finding, const std::string& path, platform::CodePage codePage) {
    using What = EditFailure::What;
    EditFailure failure = EditFailure::About(finding.kind == ReaderFinding::Kind::CannotRead ? What::ReaderCannotRead
                                             : finding.kind == ReaderFinding::Kind::Lost     ? What::ReaderLost
                                                                                             : What::ReaderChanged,
                                             path, codePage);
    failure.section = codePage.AnsiToUtf8(finding.section);
    return failure;
}

// The order decides the kind. A left-behind file is LeftBehind wherever it lies, and any read
// fault is next CannotRead. A write fault is compared by exact string with scenery.cfg's path,
// then with the backup's, and any other path, such as a work file, is CannotWrite. So a failed
// write of BackupName(path) gives CannotBackUp.
EditFailure FailureOf(const platform::FileFault& fault, const std::string& path, const std::string& backup,
                      platform::CodePage codePage) {
    using What = EditFailure::What;
    const std::string& subject = fault.path;
    const What what = fault.kind == platform::FileFault::Kind::LeftBehind ? What::LeftBehind
                      : fault.reading()                                   ? What::CannotRead
                      : subject == path                                   ? What::CannotSave
                      : subject == backup                                 ? What::CannotBackUp
                                                                          : What::CannotWrite;
    return EditFailure::About(what, subject, codePage, fault.reason);
}

// Each case passes FormatText the fields its kind names, in the order of the text's %s places, so
// any change to a text must keep that order in both languages.
std::string FailureInWords(const EditFailure& failure) {
    using What = EditFailure::What;
    switch (failure.what) {
    case What::NotFound:
        return FormatText(Tr(kNotFound), failure.file);
    case What::CannotRead:
        return FormatText(Tr(kCannotRead), {failure.file, failure.reason});
    case What::CannotWrite:
        return FormatText(Tr(kCannotWrite), {failure.file, failure.reason});
    case What::HoldsNul:
        // The Japanese words count the bytes from 1, the English ones give the offset.
        return FormatText(Tr(kHoldsNul), {failure.file, std::to_string(failure.offset + (Flag_Japanese ? 1 : 0))});
    case What::Utf16:
        return FormatText(Tr(kUtf16), failure.file);
    case What::NotUtf8:
        // Follows the same counting rule as HoldsNul. Open's offset counts from the file's start,
        // with the 3-byte mark included.
        return FormatText(Tr(kNotUtf8), {failure.file, std::to_string(failure.offset + (Flag_Japanese ? 1 : 0))});
    // With a copy, the four places take copy, file, file and marker. Without one, only file and
    // marker are shown, and the user is told to delete the marker.
    case What::Interrupted:
        return FormatText(Tr(kInterrupted), failure.file) +
               (failure.copy.empty()
                    ? FormatText(Tr(kInterruptedNoCopy), {failure.file, failure.marker})
                    : FormatText(Tr(kInterruptedCopy), {failure.copy, failure.file, failure.file, failure.marker}));
    case What::BadLayer:
        return FormatText(Tr(kBadLayer), {failure.section, failure.layer});
    case What::NoLayerAbove:
        return FormatText(Tr(kNoLayerAbove), {failure.section, failure.layer});
    case What::CannotBackUp:
        return FormatText(Tr(kCannotBackUp), {failure.file, failure.reason});
    case What::CannotSave:
        return FormatText(Tr(kCannotSave), {failure.file, failure.reason});
    case What::LeftBehind:
        return FormatText(Tr(kLeftBehind), failure.file);
    case What::ChangedMeanwhile:
        return FormatText(Tr(kChangedMeanwhile), failure.file);
    case What::KeptChanging:
        return FormatText(Tr(kKeptChanging), failure.file);
    case What::ReaderCannotRead:
        return FormatText(Tr(kReaderCannotRead), failure.file);
    case What::ReaderLost:
        return FormatText(Tr(kReaderLost), {failure.file, failure.section});
    case What::ReaderChanged:
        return FormatText(Tr(kReaderChanged), {failure.file, failure.section});
    }
    // Reached only by a What value outside the listed kinds, and it gives empty text.
    return {};
}
