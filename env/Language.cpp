/*
 * Gives every caption and message its language through Tr, which reads Flag_Japanese. FormatText
 * fills in "%s" places. WhereaboutsText turns the platform's list of files that are not as they
 * were into one sentence per file, and WithWhereabouts appends that to a line stating what failed.
 * The English texts start with a blank so they can follow the fact's full stop.
 */
#include "env/Language.h"

namespace {

// The leading blank separates this sentence from the English fact before it; Japanese needs no
// blank.
const Texts kNothingChanged{"何も変更していません。", " Nothing was changed."};
const Texts kMissing{"\"%s\" がありません。元の内容は \"%s\" にあります。その名前を \"%s\" に戻して下さい。",
                     " \"%s\" is not there: the file as it was is \"%s\"; rename it to \"%s\"."};
const Texts kNotPutBack{"\"%s\" は新しい内容のままです。元の内容は \"%s\" にあります。",
                        " \"%s\" holds the new contents; the file as it was is \"%s\"."};
const Texts kChangedAfterSave{
    "\"%s\" は保存の後で他のプログラムによって変更されたため、そのままにしました。元の内容は \"%s\" にあります。",
    " \"%s\" was changed by another program after it was saved, so it is left as it is; the file as it was is \"%s\"."};
const Texts kOtherVersion{"他のプログラムが保存した \"%s\" の内容は \"%s\" にあります。",
                          " Another program's version of \"%s\" is \"%s\"."};
const Texts kMayBeDamaged{
    "\"%s\" は壊れている可能性があります。元の内容は \"%s\" にあります。これを \"%s\" にコピーして下さい。",
    " \"%s\" may be damaged: the file as it was is \"%s\"; copy it to \"%s\"."};
const Texts kMayBeDamagedNoCopy{"\"%s\" は壊れている可能性があります。", " \"%s\" may be damaged."};
const Texts kStillWritable{"\"%s\" の読み取り専用属性を元に戻せませんでした。", " \"%s\" is no longer read-only."};
const Texts kLeftOver{"作業用のファイル \"%s\" が残っています。削除してかまいません。",
                      " The work file \"%s\" was left behind; it may be deleted."};

} // namespace

bool Flag_Japanese = false;

// Each "%s" takes the next argument, and every other character, "%" included, is copied. For
// example, "%s and %s" with {"a"} gives "a and %s". A "%" at the end is safe because p[1] is then
// the terminator.
std::string FormatText(const char* format, std::initializer_list<std::string> args) {
    std::string text;
    auto arg = args.begin();
    for (const char* p = format; *p; ++p) {
        if (p[0] == '%' && p[1] == 's' && arg != args.end()) {
            text += *arg++;
            ++p;
        } else {
            text += *p;
        }
    }
    return text;
}

std::string WhereaboutsText(const std::vector<platform::Whereabouts>& where, platform::CodePage codePage) {
    using What = platform::Whereabouts::What;
    // An empty list means the save left every file as it was.
    if (where.empty())
        return Tr(kNothingChanged);
    std::string text;
    for (const platform::Whereabouts& w : where) {
        const std::string file = codePage.AnsiToUtf8(w.file);
        const std::string copy = codePage.AnsiToUtf8(w.copy);
        switch (w.what) {
        case What::Missing:
            // The file's name is given twice, because the user is told to rename the copy back to
            // it.
            text += FormatText(Tr(kMissing), {file, copy, file});
            break;
        case What::NotPutBack:
            text += FormatText(Tr(kNotPutBack), {file, copy});
            break;
        case What::ChangedAfterSave:
            text += FormatText(Tr(kChangedAfterSave), {file, copy});
            break;
        case What::OtherVersion:
            text += FormatText(Tr(kOtherVersion), {file, copy});
            break;
        case What::MayBeDamaged:
            // Without a copy there is nothing to restore from, so only the warning is given.
            text += copy.empty() ? FormatText(Tr(kMayBeDamagedNoCopy), file)
                                 : FormatText(Tr(kMayBeDamaged), {file, copy, file});
            break;
        case What::StillWritable:
            text += FormatText(Tr(kStillWritable), file);
            break;
        case What::LeftOver:
            text += FormatText(Tr(kLeftOver), file);
            break;
        }
    }
    return text;
}

std::string WithWhereabouts(const std::string& fact, const std::vector<platform::Whereabouts>& where,
                            platform::CodePage codePage) {
    // A fact that ends in a system reason or a quoted value gets a full stop in the window's
    // language. For example, "Cannot write \"a\": Access denied" becomes "Cannot write \"a\":
    // Access denied. Nothing was changed." when the list is empty.
    const bool stop = fact.ends_with(".") || fact.ends_with("。");
    return fact + (stop ? "" : Flag_Japanese ? "。" : ".") + WhereaboutsText(where, codePage);
}
