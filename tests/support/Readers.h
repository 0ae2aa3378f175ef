#pragma once
// Stand-ins for Windows' INI reader: the model of it in a code page of its own, and the model
// blind to the last section of one file.
#include "platform/IniReader.h"
#include "platform/posix/CodePage.h"

#include <memory>
#include <string>

namespace test {

// The model of Windows' reader in a code page of its own. With another than the editor's, the
// editor reads the file as an editor mistaken about double-byte characters would.
class ReaderUnder final : public platform::IniReader {
public:
    ReaderUnder(unsigned codePage, platform::FileSystem& files)
        : codePage_(codePage), model_(files, platform::SystemCodePage()) {}
    platform::IniViewPtr View(const std::string& path) override {
        const platform::posix::AnsiCodePageScope codePage(codePage_);
        return model_.View(path);
    }

private:
    unsigned codePage_;
    platform::IniReaderModel model_;
};

// The model, except that the file at `path` reads without its last section.
class BlindToLastSection final : public platform::IniReader {
public:
    BlindToLastSection(platform::FileSystem& files, std::string path)
        : model_(files, platform::SystemCodePage()), path_(std::move(path)) {}
    platform::IniViewPtr View(const std::string& path) override {
        platform::IniViewPtr view = model_.View(path);
        if (!view || path != path_ || view->sections.empty())
            return view;
        auto blind = std::make_shared<platform::IniView>(*view);
        blind->sections.pop_back();
        return blind;
    }

private:
    platform::IniReaderModel model_;
    std::string path_;
};

} // namespace test
