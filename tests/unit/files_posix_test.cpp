// The POSIX file services: Windows-style paths on the native file system.
#include "platform/Files.h"
#include "platform/SafeWrite.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

namespace {

using test::Native;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

// Returns the permission bits masked with 07777, so callers can compare against plain octal modes
// such as 0640 or 0444; a failed stat is recorded as a nonfatal failure naming the path.
mode_t ModeOf(const std::string& path) {
    struct stat st;
    EXPECT_EQ(::stat(Native(path).c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

// Counts only the direct entries of the folder; tests expect 1 to show that no work file was left
// beside the target after a write.
std::size_t EntriesIn(const std::string& folder) {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(Native(folder)))
        ++n;
    return n;
}

// The real file services, shared by every test here; each test makes its own TempDir, so no test
// sees another's files.
platform::FileSystem& files = platform::RealFiles();

// FileExists is true only for a file, never for a folder or a missing path; a fresh file reports
// only the archive attribute.
TEST(PosixFiles, ExistsAndAttributes) {
    TempDir dir;
    const std::string file = dir.Path("FS9\\scenery.cfg");
    WriteBytes(file, "x");
    EXPECT_TRUE(platform::FileExists(files, file));
    EXPECT_FALSE(platform::FileExists(files, dir.Path("FS9")));
    EXPECT_FALSE(platform::FileExists(files, dir.Path("FS9\\missing.cfg")));

    EXPECT_EQ(files.GetAttributes(dir.Path("FS9\\missing.cfg")), std::nullopt);
    // A folder may report other bits too, so only the directory bit is compared; value_or(0) makes
    // a missing answer fail the check.
    EXPECT_EQ(files.GetAttributes(dir.Path("FS9")).value_or(0) & platform::kAttrDirectory, platform::kAttrDirectory);
    EXPECT_EQ(files.GetAttributes(file), platform::kAttrArchive);

    // Setting read-only clears all three write bits (0222); setting archive alone gives the
    // owner's write bit back.
    ASSERT_TRUE(files.SetAttributes(file, platform::kAttrReadOnly | platform::kAttrArchive).ok());
    EXPECT_EQ(ModeOf(file) & 0222, 0u);
    EXPECT_EQ(files.GetAttributes(file), platform::kAttrReadOnly | platform::kAttrArchive);
    ASSERT_TRUE(files.SetAttributes(file, platform::kAttrArchive).ok());
    EXPECT_NE(ModeOf(file) & S_IWUSR, 0u);
    EXPECT_EQ(files.GetAttributes(file), platform::kAttrArchive);
    EXPECT_EQ(files.SetAttributes(dir.Path("FS9\\missing.cfg"), platform::kAttrArchive).error,
              platform::FileError::FileNotFound);
}

// The primitives give Windows' answers: a new file only where none is, a read-only file neither
// opened for writing, removed nor replaced (even by root), ReplaceFile's backup name, times.
TEST(PosixFiles, PrimitivesAnswerAsWindowsDoes) {
    using platform::FileError;
    TempDir dir;
    const std::string a = dir.Path("a.cfg"), b = dir.Path("b.cfg"), c = dir.Path("c.cfg");
    WriteBytes(a, "old");
    // Create refuses a name that is already taken with FileExists, like a create-new open.
    EXPECT_EQ(files.Create(a).status.error, FileError::FileExists);
    platform::OpenResult created = files.Create(b);
    ASSERT_TRUE(created.status.ok());
    ASSERT_TRUE(created.file->Write("new contents").ok());
    ASSERT_TRUE(created.file->Write("new").ok()); // the whole contents, from the start
    ASSERT_TRUE(created.file->SetTime(133000000000000000ull).ok());
    ASSERT_TRUE(created.file->Close().ok());
    // The second Write replaced the twelve bytes of the first, so the file holds only the three
    // bytes "new".
    EXPECT_EQ(ReadBytes(b), "new");
    // The time set on the open handle must read back unchanged through ReadWholeFile after Close.
    EXPECT_EQ(platform::ReadWholeFile(files, b).time, 133000000000000000ull);

    ::chmod(Native(a).c_str(), 0444);
    // With a at 0444, all four calls answer AccessDenied, and b is left in place, since the
    // Replace further down still finds it.
    EXPECT_EQ(files.Open(a, platform::Access::Update).status.error, FileError::AccessDenied);
    EXPECT_EQ(files.Remove(a).error, FileError::AccessDenied);
    EXPECT_EQ(files.Replace(a, b, c).error, FileError::AccessDenied);
    EXPECT_EQ(files.Move(b, a, true).error, FileError::AccessDenied);
    ::chmod(Native(a).c_str(), 0640);

    // The replaced file goes to the backup name; the replacement takes its name and permissions.
    ASSERT_TRUE(files.Replace(a, b, c).ok());
    // a now holds b's bytes but keeps a's own mode 0640; the old a is at c and b is gone.
    EXPECT_EQ(ReadBytes(a), "new");
    EXPECT_EQ(ModeOf(a), 0640u);
    EXPECT_EQ(ReadBytes(c), "old");
    EXPECT_FALSE(test::Exists(b));
    // A move without overwrite onto an existing name answers AlreadyExists, which differs from
    // Create's FileExists.
    EXPECT_EQ(files.Move(c, a, false).error, FileError::AlreadyExists);
    // Opening a folder as a file is answered as FileNotFound, not AccessDenied.
    EXPECT_EQ(files.Open(dir.Path(), platform::Access::Read).status.error, FileError::FileNotFound);
    EXPECT_EQ(files.Remove(dir.Path("missing")).error, FileError::FileNotFound);
    EXPECT_FALSE(files.ErrorText(FileError::AccessDenied).empty());
}

// A copy is the whole source or leaves the target as it was; it keeps the source's last write
// time, as a copy does, but not its read-only attribute, so that the next run can refresh it.
TEST(PosixFiles, CopyWholeFile) {
    TempDir dir;
    const std::string from = dir.Path("scenery.cfg");
    const std::string to = dir.Path("scenery.QZ_BAK");
    // The bytes hold a NUL and a CR LF, so the copy must be byte for byte; the length 5 is given
    // because the literal stops at the NUL otherwise.
    WriteBytes(from, std::string("a\0b\r\n", 5));
    ::chmod(Native(from).c_str(), 0444);
    ASSERT_TRUE(platform::CopyWholeFile(files, from, to).ok);
    EXPECT_EQ(ReadBytes(to), std::string("a\0b\r\n", 5));
    // The source is 0444, yet the copy gets the owner's write bit.
    EXPECT_NE(ModeOf(to) & S_IWUSR, 0u);
    EXPECT_EQ(platform::ReadWholeFile(files, to).time, platform::ReadWholeFile(files, from).time);

    ::chmod(Native(from).c_str(), 0644);
    WriteBytes(from, "new");
    ASSERT_TRUE(platform::CopyWholeFile(files, from, to).ok);
    EXPECT_EQ(ReadBytes(to), "new");

    // A read-only target is refused, as Windows refuses it, even to root.
    ::chmod(Native(to).c_str(), 0444);
    WriteBytes(from, "newer");
    // A refused copy leaves the earlier contents "new" in place.
    EXPECT_FALSE(platform::CopyWholeFile(files, from, to).ok);
    EXPECT_EQ(ReadBytes(to), "new");

    // A missing source is a reading fault with a reason, and no target file is created.
    const platform::WriteResult missing = platform::CopyWholeFile(files, dir.Path("missing"), dir.Path("copy"));
    EXPECT_FALSE(missing.ok);
    EXPECT_TRUE(missing.fault.reading());
    EXPECT_FALSE(missing.fault.reason.empty());
    EXPECT_FALSE(test::Exists(dir.Path("copy")));
}

// A missing file, a folder and a path through missing folders all give Missing; only the first is
// checked for an error text.
TEST(PosixFiles, ReadWholeFile) {
    TempDir dir;
    const platform::ReadResult missing = platform::ReadWholeFile(files, dir.Path("missing.cfg"));
    EXPECT_EQ(missing.status, platform::ReadResult::Status::Missing);
    EXPECT_FALSE(missing.error.empty());
    EXPECT_EQ(platform::ReadWholeFile(files, dir.Path()).status, platform::ReadResult::Status::Missing);
    EXPECT_EQ(platform::ReadWholeFile(files, dir.Path("no\\such\\folder\\x")).status,
              platform::ReadResult::Status::Missing);

    // 200000 bytes must come back whole and equal.
    const std::string big(200000, 'x');
    WriteBytes(dir.Path("big.cfg"), big);
    const platform::ReadResult read = platform::ReadWholeFile(files, dir.Path("big.cfg"));
    EXPECT_EQ(read.status, platform::ReadResult::Status::Ok);
    EXPECT_EQ(read.bytes, big);
}

// First call creates the file; the second keeps the mode set in between (0640) and leaves only the
// target in the folder.
TEST(PosixFiles, WriteWholeFileKeepsModeAndLeavesNoWorkFile) {
    TempDir dir;
    const std::string file = dir.Path("scenery.cfg");
    ASSERT_TRUE(platform::WriteWholeFile(files, file, "first").ok);
    EXPECT_EQ(ReadBytes(file), "first");

    ::chmod(Native(file).c_str(), 0640);
    ASSERT_TRUE(platform::WriteWholeFile(files, file, "second").ok);
    EXPECT_EQ(ReadBytes(file), "second");
    EXPECT_EQ(ModeOf(file), 0640u);
    EXPECT_EQ(EntriesIn(dir.Path()), 1u);
}

// Each target has work names of its own beside it. A plain leftover of an interrupted write goes;
// a folder or a read-only file of that name (which may be the user's) is in the way: the write is
// refused, naming it, and nothing is touched.
TEST(PosixFiles, WriteWholeFileAndWhatIsInTheWay) {
    TempDir dir;
    const std::string file = dir.Path("scenery.cfg");
    // Work names are the full target name plus .QZ_TMP, .QZ_OLD and .QZ_MARK, in that order.
    EXPECT_EQ(platform::WorkNamesFor(file),
              (std::vector<std::string>{dir.Path("scenery.cfg.QZ_TMP"), dir.Path("scenery.cfg.QZ_OLD"),
                                        dir.Path("scenery.cfg.QZ_MARK")}));
    // scenery.cfg and scenery.QZ_BAK get different temporary names, so writing one never uses the
    // other's work file.
    EXPECT_NE(platform::TemporaryNameFor(file), platform::TemporaryNameFor(dir.Path("scenery.QZ_BAK")));
    WriteBytes(file, "old");
    // Plain writable leftovers at the temporary and replaced names are cleared by the next write:
    // the folder ends with one entry.
    WriteBytes(platform::TemporaryNameFor(file), "left by a crash");
    WriteBytes(platform::ReplacedNameFor(file), "left by a crash");
    ASSERT_TRUE(platform::WriteWholeFile(files, file, "whole").ok);
    EXPECT_EQ(ReadBytes(file), "whole");
    EXPECT_EQ(EntriesIn(dir.Path()), 1u);

    // First a folder, then a read-only file, is put at the temporary name.
    for (const bool folder : {true, false}) {
        SCOPED_TRACE(folder ? "a folder" : "a read-only file");
        const std::string temporary = platform::TemporaryNameFor(file);
        if (folder) {
            std::filesystem::create_directory(Native(temporary));
        } else {
            WriteBytes(temporary, "the user's");
            ::chmod(Native(temporary).c_str(), 0444);
        }
        const platform::WriteResult write = platform::WriteWholeFile(files, file, "changed");
        EXPECT_FALSE(write.ok);
        // The fault names the temporary, not the target, and where stays empty; removing the
        // obstacle at the end lets the next pass start clean.
        EXPECT_EQ(write.fault.path, temporary);
        EXPECT_TRUE(write.where.empty());
        EXPECT_EQ(ReadBytes(file), "whole");
        std::filesystem::remove(Native(temporary));
    }
}

TEST(PosixFiles, WriteWholeFileFailuresLeaveTheTargetAsItWas) {
    TempDir dir;
    const std::string file = dir.Path("scenery.cfg");
    WriteBytes(file, "original");

    ::chmod(Native(file).c_str(), 0444);
    // A read-only target is refused, keeps its bytes and mode 0444, and leaves no work file.
    platform::WriteResult write = platform::WriteWholeFile(files, file, "changed");
    EXPECT_FALSE(write.ok);
    EXPECT_FALSE(write.fault.reason.empty());
    EXPECT_EQ(ReadBytes(file), "original");
    EXPECT_EQ(ModeOf(file), 0444u);
    EXPECT_EQ(EntriesIn(dir.Path()), 1u);

    // A target whose folder is missing is refused with a reason.
    write = platform::WriteWholeFile(files, dir.Path("missing\\scenery.cfg"), "x");
    EXPECT_FALSE(write.ok);
    EXPECT_FALSE(write.fault.reason.empty());

    std::filesystem::create_directory(Native(dir.Path("folder.cfg")));
    // A folder at the target's name is refused too.
    EXPECT_FALSE(platform::WriteWholeFile(files, dir.Path("folder.cfg"), "x").ok);
}

// A write that fails part way (the file size limit stands in for a full disk) removes the
// temporary file and keeps the original.
TEST(PosixFiles, WriteWholeFileWriteFailure) {
    TempDir dir;
    const std::string file = dir.Path("scenery.cfg");
    WriteBytes(file, "original");
    rlimit old;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // Ignoring SIGXFSZ makes a write past the size limit fail with an error instead of ending the
    // process.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // 16 bytes lets the write start but not finish its 1000 bytes.
    small.rlim_cur = 16;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const platform::WriteResult write = platform::WriteWholeFile(files, file, std::string(1000, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(write.ok);
    // The fault names the target itself, not the temporary, and the folder keeps only the
    // original.
    EXPECT_EQ(write.fault.path, file);
    EXPECT_FALSE(write.fault.reason.empty());
    EXPECT_TRUE(write.where.empty());
    EXPECT_EQ(ReadBytes(file), "original");
    EXPECT_EQ(EntriesIn(dir.Path()), 1u);
}

// A *.bgl pattern matches only entries directly in the folder, in any letter case, folders
// included; the extension must be exactly bgl.
TEST(PosixFiles, AnyMatchSearchesTheFolderItselfIgnoringCase) {
    struct Case {
        const char* what;
        const char* entry; // created below the scenery folder; a trailing "\" makes a folder
        bool expected;
    };
    const Case cases[] = {
        {"upper-case name", "AREA.BGL", true},
        {"lower-case name", "area.bgl", true},
        {"a folder named like a scenery file", "d.bgl\\", true},
        {"only in a subfolder", "sub\\x.bgl", false},
        {"longer extension", "x.bglx", false},
        {"other extension", "x.bgl.txt", false},
        {"nothing", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string folder = dir.Path("Pkg\\Scenery");
        std::filesystem::create_directories(Native(folder));
        if (c.entry) {
            const std::string entry = folder + "\\" + c.entry;
            // A trailing backslash in the entry picks a folder over a file.
            if (entry.back() == '\\')
                std::filesystem::create_directories(Native(entry));
            else
                WriteBytes(entry, "bgl");
        }
        EXPECT_EQ(files.AnyMatch(folder + "\\*.bgl"), c.expected);
    }
    TempDir dir;
    // A missing folder answers false rather than failing.
    EXPECT_FALSE(files.AnyMatch(dir.Path("missing\\*.bgl")));
}

} // namespace
