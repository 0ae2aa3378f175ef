/*
 * Answers the start-up registry questions, each call opening one key read-only, reading one string
 * value and closing the key. It also builds the error text for a read that throws. Nothing is
 * cached or written.
 */
#include "env/Registry.h"

#include "env/Language.h"
#include "framework/Exception.h"

namespace {

// The locale read and RegistryErrorText's test share this name, so the two always refer to the
// same value.
constexpr const char* kLocaleValue = "Locale";

const Texts kInvalidType{"レジストリの値 '%s' のデータ型が正しくありません。", "Invalid data type for '%s'"};
const Texts kReadFailed{"レジストリの値 '%s' のデータを読み込めません。", "Failed to get data for '%s'"};

constexpr const char* kFsKeys[] = {
    "Software\\Microsoft\\Microsoft Games\\Flight Simulator\\9.0",
    "Software\\Microsoft\\Microsoft Games\\Flight Simulator\\8.0",
};

// Returns false only when the key cannot be opened, and then `text` is left untouched.
bool ReadText(platform::RegistrySource& registry, platform::RegRoot root, const char* key, const char* value,
              std::string& text) {
    fw::TRegistry reader(registry);
    reader.SetRootKey(root);
    if (!reader.OpenKeyReadOnly(key))
        return false;
    text = reader.ReadString(value);
    reader.CloseKey();
    return true;
}

} // namespace

bool GetFsPath(platform::RegistrySource& registry, std::string& path, int index) {
    // Rejects any index but 0 or 1 before it can reach past the two entries of kFsKeys.
    if (index < 0 || index > 1)
        throw fw::Exception("Unknown simulator index " + std::to_string(index));
    return ReadText(registry, platform::RegRoot::LocalMachine, kFsKeys[index], "EXE Path", path);
}

bool GetAddonPath(platform::RegistrySource& registry, std::string& path) {
    return ReadText(registry, platform::RegRoot::LocalMachine, "Software\\Vellmora\\PRQ_DL\\Pellarin2", "Path", path);
}

bool IsJapaneseLocale(platform::RegistrySource& registry) {
    std::string locale;
    // If the key cannot be opened, the short-circuit gives false without doing the comparison.
    return ReadText(registry, platform::RegRoot::CurrentUser, "Control Panel\\International", kLocaleValue, locale) &&
           locale == "00000411";
}

std::string RegistryErrorText(const fw::ERegistryException& error) {
    const Texts& texts = error.GetFault() == fw::ERegistryException::Fault::InvalidType ? kInvalidType : kReadFailed;
    // When the locale value itself failed, it cannot choose the language, so the Japanese and the
    // English line are both given, joined by a newline.
    if (error.Value() == kLocaleValue)
        return FormatText(texts.ja, error.Value()) + "\n" + FormatText(texts.en, error.Value());
    return FormatText(Tr(texts), error.Value());
}
