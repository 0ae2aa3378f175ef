#pragma once
// A stand-in for Windows' INI reader: the model blind to the last section of one file.
#include "platform/IniReader.h"

#include <memory>
#include <string>

namespace test {

// The model, except that the file at `path` reads without its last section.
class BlindToLastSection final : public platform::IniReader {
public:
    BlindToLastSection(platform::FileSystem& files, platform::CodePage codePage, std::string path)
        : model_(files, codePage), path_(std::move(path)) {}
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
