// Windows' own INI reader against the programs' model of it, on the same files: odd lines, odd
// files and the fixtures, in code page 1252 and, in the second pass, 932 (Cp932/*). The views of
// the tables are Windows' reader's as measured under Wine; the model must give the same.
#include "Scenario.h"
#include "platform/Files.h"
#include "platform/IniReader.h"
#include "tests/support/IniReaderCases.h"

#include <cstdlib>

namespace e2e {
namespace {

using namespace robot;

class ReaderTest : public ::testing::TestWithParam<unsigned> {
protected:
    void SetUp() override {
        if (GetACP() != GetParam()) {
            if (GetParam() == 932 && std::getenv("QUILLET_E2E_CP932"))
                FAIL() << "the code page is " << GetACP() << ", not 932";
            GTEST_SKIP() << "needs code page " << GetParam();
        }
        files::RemoveTree(folder);
        files::MakeFolder(folder);
    }
    void TearDown() override { files::RemoveTree(folder); }

    // Both readers on the bytes, which must agree; Windows' view.
    platform::IniView BothViews(const std::string& bytes) {
        files::WriteFile(file, bytes);
        const auto windows = platform::RealIniReader().View(ansiFile);
        const auto model = model_.View(ansiFile);
        if (!windows || !model) {
            ADD_FAILURE() << "no view";
            return {};
        }
        EXPECT_EQ(*model, *windows);
        return *windows;
    }

    void HoldsTheTable(const std::vector<ini_cases::Case>& cases) {
        for (const ini_cases::Case& c : cases) {
            SCOPED_TRACE(c.what);
            EXPECT_EQ(platform::ToString(BothViews(c.bytes)), c.view);
        }
    }

    const std::string folder = files::Join(kRoot, "Reader");
    const std::string file = files::Join(folder, "reader.ini");
    const std::string ansiFile = ToAnsi(file);
    platform::IniReaderModel model_{platform::RealFiles(), platform::SystemCodePage()};
};

TEST_P(ReaderTest, OddLinesAndFiles) {
    HoldsTheTable(ini_cases::AnyCodePage());
    HoldsTheTable(GetParam() == 932 ? ini_cases::CodePage932() : ini_cases::CodePage1252());
}

TEST_P(ReaderTest, Fixtures) {
    for (const char* name : {"fsx-template-120-areas.cfg", "fsx-derivative-124-areas-crlf.cfg"}) {
        SCOPED_TRACE(name);
        EXPECT_GT(BothViews(files::ReadFile(FixturePath(name))).sections.size(), 100u);
    }
}

// Every byte before a key, around "=" and after a value: trimmed exactly where the model trims.
TEST_P(ReaderTest, EveryByteAroundKeysAndValues) {
    std::string bytes = "[A]\r\n";
    for (int b = 1; b < 256; ++b) {
        const char c = static_cast<char>(b);
        if (c == '\r' || c == '\n' || c == '[' || c == '=')
            continue;
        const std::string section = "[S" + std::to_string(b) + "]\r\n";
        bytes += section + c + "Title" + c + "=" + c + "1" + c + "\r\nLocal=" + c + c + "\r\n";
    }
    BothViews(bytes);
}

// A file rewritten with the same size and the same last write time between two views: no cache of
// the reader may give the old one.
TEST_P(ReaderTest, SecondViewSeesTheNewFile) {
    BothViews("[A]\r\nTitle=1\r\n");
    const HANDLE handle =
        CreateFileA(ansiFile.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    FILETIME time{};
    GetFileTime(handle, nullptr, nullptr, &time);
    DWORD written = 0;
    WriteFile(handle, "[B]\r\nTitle=2\r\n", 14, &written, nullptr);
    SetFileTime(handle, nullptr, nullptr, &time);
    CloseHandle(handle);
    EXPECT_EQ(platform::ToString(*platform::RealIniReader().View(ansiFile)), "[B] Title=\"2\"\n");
}

TEST_P(ReaderTest, WhatCannotBeReadGivesNoView) {
    EXPECT_EQ(platform::RealIniReader().View(ansiFile), nullptr);
    EXPECT_EQ(platform::RealIniReader().View(ToAnsi(folder)), nullptr);
    EXPECT_EQ(model_.View(ansiFile), nullptr);
    EXPECT_EQ(model_.View(ToAnsi(folder)), nullptr);
    files::WriteFile(file, "");
    const platform::IniViewPtr empty = platform::RealIniReader().View(ansiFile);
    ASSERT_TRUE(empty);
    EXPECT_EQ(*empty, platform::IniView{});
}

// 999 sections of long values come back whole.
TEST_P(ReaderTest, LargeFiles) {
    std::string bytes;
    for (int i = 1; i <= 999; ++i)
        bytes += "[Area." + std::to_string(i) + "]\r\nTitle=" + std::string(100 + i, 'a' + i % 26) +
                 "\r\nLocal=" + std::string(5000, 'L') + "\r\nLayer=" + std::to_string(i) + "\r\n";
    bytes += "[Last]\r\nLocal=" + std::string(300000, 'x') + "\r\n";
    const platform::IniView view = BothViews(bytes);
    ASSERT_EQ(view.sections.size(), 1000u);
    EXPECT_EQ(view.sections[998].title, std::string(1099, 'a' + 999 % 26));
    EXPECT_EQ(view.sections[999].local, std::string(300000, 'x'));
}

INSTANTIATE_TEST_SUITE_P(Cp1252, ReaderTest, ::testing::Values(1252u));
INSTANTIATE_TEST_SUITE_P(Cp932, ReaderTest, ::testing::Values(932u));

} // namespace
} // namespace e2e
