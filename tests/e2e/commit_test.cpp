// The save of scenery.cfg while another program is at work, as the user meets it: the file
// changed while the keep-AFCAD2 question or the read-only question is on screen (the run goes
// through on the changed file, and the change stays), the file removed meanwhile, FS2004 out of
// area numbers with an old NewScenery.CFG, a folder in the place of each work file, and the times
// the copies keep.
#include "FaultScenario.h"

namespace e2e {
namespace {

using namespace robot;

// What another program adds to scenery.cfg while a question is open.
const std::string kForeign = "[Foreign]\r\nAdded=by another program\r\n\r\n";

class CommitTest : public FaultTest {
protected:
    // Another program appends its section, lifting and putting back a read-only attribute.
    void ChangeAsAnotherProgram() {
        const bool readOnly = files::IsReadOnly(cfg);
        files::SetReadOnly(cfg, false);
        files::WriteFile(cfg, files::ReadFile(cfg) + kForeign);
        files::SetReadOnly(cfg, readOnly);
    }
};

// The user looks into the simulator's scenery library while the run waits for an answer, and the
// simulator saves scenery.cfg: the run edits the file as it is now, the backup is the file it
// replaced, and the read-only question is not asked twice.
TEST_P(CommitTest, ChangedWhileAQuestionIsOpen) {
    for (const bool readOnly : {true, false}) {
        if (!readOnly && Year() == 2002)
            continue; // FS2002 asks no other question
        SCOPED_TRACE(readOnly ? "the read-only question" : "the keep-AFCAD2 question");
        files::RemoveTree(kRoot);
        Ready();
        App& app = Open();
        if (!readOnly) {
            RegisterToCompletion(app);
            files::WriteFile(cfg, kStart + Appended(Year(), 0, 0));
        }
        const std::string before = files::ReadFile(cfg);
        files::SetReadOnly(cfg, readOnly);
        if (readOnly) {
            app.Control(app.Ids().scnAdd).PostClick();
            Next(app, BoxKind::Question, T().registerQuestion, IDYES);
            Next(app, BoxKind::Question, {Fill(T().readOnly, {cfg}), T().questionCaption}, IDYES,
                 [&] { ChangeAsAnotherProgram(); });
            Next(app, BoxKind::Information, T().registerDone, IDOK);
            EXPECT_TRUE(files::HasBytes(cfg, kStart + kForeign + Appended(Year(), 0, 0)));
        } else {
            app.Control(app.Ids().scnDel).PostClick();
            Next(app, BoxKind::Question, T().deleteQuestion, IDYES);
            Next(app, BoxKind::Question, T().keepAfcad2, IDNO, [&] { ChangeAsAnotherProgram(); });
            Next(app, BoxKind::Information, T().deleteDone, IDOK);
            EXPECT_TRUE(files::HasBytes(cfg, kStart + kForeign));
        }
        Done(app);
        EXPECT_TRUE(files::HasBytes(backup, before + kForeign));
        ExpectCopy();
        app.Control(app.Ids().end).PostClick();
        EXPECT_EQ(app.WaitForExit(), 0u);
    }
}

// scenery.cfg removed while the read-only question is open: after Yes the box says it is not
// there, and nothing is written, no backup either.
TEST_P(CommitTest, RemovedWhileTheReadOnlyQuestionIsOpen) {
    Ready();
    files::WriteFile(backup, "old backup");
    files::SetReadOnly(cfg, true);
    App& app = Open();
    app.Control(app.Ids().scnAdd).PostClick();
    Next(app, BoxKind::Question, T().registerQuestion, IDYES);
    Next(app, BoxKind::Question, {Fill(T().readOnly, {cfg}), T().questionCaption}, IDYES, [&] {
        files::SetReadOnly(cfg, false);
        ASSERT_TRUE(DeleteFileA(cfg.c_str()));
    });
    Next(app, BoxKind::Error, Stopped(T(), Fill(T().notFound, {cfg})), IDOK);
    Done(app);
    EXPECT_EQ(files::List(sim), std::vector<std::string>{"scenery.QZ_BAK"});
    EXPECT_TRUE(files::HasBytes(backup, "old backup"));
}

// A folder in the place of a work file is in the way, not a reason to write in place: the box
// names it and nothing is changed (after the save, for NewScenery.CFG's own: its box).
TEST_P(CommitTest, FolderNamedLikeAWorkFile) {
    struct Case {
        const char* name;
        bool afterTheSave; // NewScenery.CFG's
        bool unchangedRun; // the backup is written as a copy only when the file does not change
    };
    for (const Case& c : {Case{"scenery.cfg.QZ_TMP", false, false}, Case{"scenery.cfg.QZ_OLD", false, false},
                          Case{"scenery.QZ_BAK.QZ_TMP", false, true}, Case{"NewScenery.CFG.QZ_TMP", true, false}}) {
        if (c.afterTheSave && Year() == 2002)
            continue;
        SCOPED_TRACE(c.name);
        files::RemoveTree(kRoot);
        Ready();
        App& app = Open();
        if (c.unchangedRun)
            RegisterToCompletion(app);
        const std::string folder = files::Join(sim, c.name);
        files::MakeFolder(folder);
        const std::string before = files::ReadFile(cfg);
        const std::vector<std::string> listed = files::List(sim);
        const std::string line = Fill(T().cannotWrite, {folder, SystemText(ERROR_ACCESS_DENIED)});
        RegisterUpTo(app, BoxKind::Error,
                     c.afterTheSave ? BoxTexts{Fill(T().newSceneryFailed, {line, T().runAgain}), T().errorCaption}
                                    : Stopped(T(), line));
        if (c.afterTheSave) {
            EXPECT_TRUE(files::HasBytes(cfg, kStart + Appended(Year(), 0, 0)));
        } else {
            EXPECT_TRUE(files::HasBytes(cfg, before));
            EXPECT_EQ(files::List(sim), listed);
        }
        EXPECT_TRUE(files::IsFolder(folder));
        app.Control(app.Ids().end).PostClick();
        EXPECT_EQ(app.WaitForExit(), 0u);
    }
}

// The backup is the replaced file itself, with its time; NewScenery.CFG has the time of the saved
// scenery.cfg, as a copy keeps it.
TEST_P(CommitTest, CopiesKeepTheirTimes) {
    Ready();
    const FILETIME old{0x69050000, 0x01D5C036}; // 1 January 2020, long before any save of the test
    files::SetLastWriteTime(cfg, old);
    App& app = Open();
    RegisterToCompletion(app);
    const FILETIME kept = files::LastWriteTime(backup);
    EXPECT_EQ(CompareFileTime(&old, &kept), 0);
    if (Year() == 2004) {
        const FILETIME saved = files::LastWriteTime(cfg);
        const FILETIME copied = files::LastWriteTime(newCfg);
        EXPECT_EQ(CompareFileTime(&saved, &copied), 0);
        EXPECT_NE(CompareFileTime(&old, &saved), 0);
    }
    EXPECT_NE(files::Attributes(cfg) & FILE_ATTRIBUTE_ARCHIVE, 0u);
}

// A save in place that never ended (its marker is there, and scenery.cfg is neither the old nor
// the new file it names): the next run touches nothing and tells to delete the marker, naming no
// copy, since the one beside it is not the file the marker names; once the marker is deleted (the
// user keeps scenery.cfg as it is), the run goes through. A marker cut short is no marker: the
// save it began never touched the file.
TEST_P(CommitTest, InterruptedSaveInPlaceIsFound) {
    Ready();
    const std::string copy = cfg + ".QZ_OLD";
    const std::string marker = cfg + ".QZ_MARK";
    files::WriteFile(copy, kStart);
    files::WriteFile(marker, "Quillet in-place save 1 0000000000000000 2 0000000000000000\r\n");
    const std::string torn = kStart + "[Other]\r\nTitle=Cut sh";
    files::WriteFile(cfg, torn);
    const std::vector<std::string> before = files::List(sim);
    App& app = Open();
    const std::string fact =
        Lang() == Language::Japanese
            ? "前回の \"" + cfg + "\" の保存が途中で終わったため、このファイルは壊れている可能性があります。\"" + cfg +
                  "\" がこのままでよければ \"" + marker + "\" を削除してから、もう一度実行して下さい。"
            : "The last save of \"" + cfg + "\" was interrupted, so the file may be damaged. If \"" + cfg +
                  "\" is as you want it, delete \"" + marker + "\"; then run again.";
    RegisterUpTo(app, BoxKind::Error, Stopped(T(), fact));
    EXPECT_TRUE(files::HasBytes(cfg, torn));
    EXPECT_EQ(files::List(sim), before);

    ASSERT_TRUE(DeleteFileA(marker.c_str()));
    files::WriteFile(marker, "Quillet in-pla");
    RegisterToCompletion(app);
    EXPECT_FALSE(files::Exists(marker));
    EXPECT_TRUE(files::HasBytes(backup, torn));
}

// Windows' own INI reader judges the save, and the program reads a key where it does: "Layer" on
// the line "Layer =98", not on "Layer=99" below it. A delete moves that layer down past the
// package's areas on that line, and the save goes through.
TEST_P(CommitTest, AKeyIsReadWhereWindowsReadsIt) {
    Ready();
    App& app = Open();
    RegisterToCompletion(app);
    files::WriteFile(cfg, files::ReadFile(cfg) + "[Area.099]\r\nTitle=Other\r\nLayer =98\r\nLayer=99\r\n");
    app.Control(app.Ids().scnDel).PostClick();
    Next(app, BoxKind::Question, T().deleteQuestion, IDYES);
    if (Year() == 2004)
        Next(app, BoxKind::Question, T().keepAfcad2, IDNO);
    Next(app, BoxKind::Information, T().deleteDone, IDOK);
    Done(app);
    const std::size_t removed = Year() == 2004 ? 8 : 7;
    EXPECT_NE(files::ReadFile(cfg).find("[Area.099]\r\nTitle=Other\r\nLayer=" + std::to_string(98 - removed) +
                                        "\r\nLayer=99\r\n"),
              std::string::npos)
        << files::ReadFile(cfg);
}

INSTANTIATE_TEST_SUITE_P(Editions, CommitTest,
                         ::testing::Values(EditionLanguage{2002, Language::Japanese},
                                           EditionLanguage{2004, Language::English}),
                         EditionLanguageName);

// FS2004 out of area numbers: scenery.cfg is saved (a stale area goes), and NewScenery.CFG, which
// the simulator would put back at its next start, follows it before the warning.
class AreaLimitTest : public FaultTest {};

TEST_P(AreaLimitTest, OldNewSceneryFollowsTheSaveBeforeTheWarning) {
    Ready();
    // Area.998 leaves one number; the package's stale ROKJ area (its folder emptied) goes.
    const std::string stale = AreaSection(5, "Vellmora - ROKJ", "..\\Ambrello\\Addon Scenery\\Vellmora\\ROKJ", 5);
    files::WriteFile(cfg, kStart + stale + AreaSection(998, "Other", "Scenery\\Other", 6));
    files::RemoveTree(files::Join(package, "Addon Scenery\\Vellmora\\ROKJ\\Scenery"));
    files::WriteFile(newCfg, "old copy");
    App& app = Open();
    std::string titles;
    // AFCAD2 takes Area.999; ROKJ goes; the rest find no number.
    for (const test::Area& area : test::AreasOf(2004).subspan(2))
        titles += std::string(titles.empty() ? "" : "\n") + area.title;
    RegisterUpTo(app, BoxKind::Warning, {Fill(T().noFreeNumber.text, {titles}), T().noFreeNumber.caption});
    EXPECT_TRUE(files::HasBytes(
        cfg, kStart + AreaSection(998, "Other", "Scenery\\Other", 5) +
                 AreaSection(999, "Vellmora - AFCAD2", "..\\Ambrello\\Addon Scenery\\Vellmora\\AFCAD2", 6)));
    EXPECT_TRUE(files::SameBytes(newCfg, cfg));
}

INSTANTIATE_TEST_SUITE_P(Fs2004, AreaLimitTest, ::testing::Values(EditionLanguage{2004, Language::English}),
                         EditionLanguageName);

} // namespace
} // namespace e2e
