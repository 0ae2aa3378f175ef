// Whole register and delete runs of the FS2004 edition's buttons on generated scenery.cfg files of
// 125 to 999 area sections. For each size it prints the run's time divided by the time of the file
// I/O that no run can avoid, done alone on the same files: one load of scenery.cfg, the save over
// the bytes it read (the new file written and flushed, read again before the replace, the replace
// that makes the old file the backup, and the replaced file read again), and the copy to
// NewScenery.CFG. At the end it prints the time at 999 sections divided by the time at 500.
// Targets: at most 1.5, and at most 2.5 (linear in the file's size).
// ModelView: one view of a 999-section scenery.cfg by the model of Windows' INI reader (the file
// read and read as that reader reads it), divided by the time of one load of the file alone.
#include "framework/Messages.h"
#include "platform/Files.h"
#include "platform/IniReader.h"
#include "platform/SafeWrite.h"
#include "scenery/Procedures.h"
#include "scenery/Scenery.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace {

const SceneryEdition& kEdition = kScenery2004;

// Yes to the button's question, No to the one about the AFCAD2 area, which the delete run then
// removes too.
class Answers : public fw::Messages {
public:
    fw::MsgResult Show(fw::MsgKind kind, const std::string&, const std::string&) override {
        if (kind != fw::MsgKind::Question)
            return fw::MsgResult::Ok;
        return questions++ == 0 ? fw::MsgResult::Yes : fw::MsgResult::No;
    }
    int questions = 0;
};

std::string AreaSection(const std::string& name, int index, const std::string& local, int layer) {
    return "[" + name + "]\r\nTitle=Scenery " + std::to_string(index) +
           "\r\nTexture_ID=1\r\nRemote=\r\nLocal=" + local + "\r\nLayer=" + std::to_string(layer) +
           "\r\nActive=TRUE\r\nRequired=FALSE\r\n\r\n";
}

std::string Header() {
    return "[General]\r\nTitle=FS9 World Scenery\r\nDescription=FS9 Scenery Data\r\nClean_on_Exit=TRUE\r\n\r\n";
}

std::string NumberedName(int n) {
    char name[32];
    std::snprintf(name, sizeof name, "Area.%03d", n);
    return name;
}

// `areas` sections, none of the package's; past Area.990 the names hold no number, so that the
// run can add its eight areas.
std::string FileToRegisterIn(int areas) {
    std::string file = Header();
    for (int i = 1; i <= areas; ++i) {
        char other[32];
        std::snprintf(other, sizeof other, "Area.x%02d", i - 990);
        file += AreaSection(i <= 990 ? NumberedName(i) : other, i, "Scenery\\Area" + std::to_string(i), i);
    }
    return file;
}

// `areas` sections, the package's eight spread among them.
std::string FileToDeleteFrom(int areas) {
    std::string file = Header();
    const int rows = static_cast<int>(kEdition.AreaCatalogue.size());
    for (int i = 1; i <= areas; ++i) {
        std::string local = "Scenery\\Area" + std::to_string(i);
        if (i % (areas / rows) == 0 && i / (areas / rows) <= rows)
            local = std::string("..\\Pkg\\") + kEdition.AreaCatalogue[i / (areas / rows) - 1].Folder;
        file += AreaSection(NumberedName(i), i, local, i);
    }
    return file;
}

struct Sandbox {
    std::filesystem::path root;
    std::string box, addon, config;
    Sandbox() {
        std::string pattern = (std::filesystem::current_path() / "scenery-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        root = pattern;
        box = root.string() + "\\FS9";
        addon = root.string() + "\\Pkg";
        config = box + "\\scenery.cfg";
        std::filesystem::create_directories(root / "FS9");
        for (const AREA_DEF& row : kEdition.AreaCatalogue) {
            std::string folder = root.string() + "/Pkg/" + row.Folder + "/Scenery";
            for (char& c : folder)
                if (c == '\\')
                    c = '/';
            std::filesystem::create_directories(folder);
            std::ofstream(folder + "/AREA.BGL") << "bgl";
        }
    }
    ~Sandbox() { std::filesystem::remove_all(root); }
    void Put(const std::string& bytes) const {
        if (!platform::WriteWholeFile(platform::RealFiles(), config, bytes).ok)
            std::abort();
    }
};

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

std::string ReadNative(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The file I/O that no run can avoid, alone: one load, the save over what was read with its
// backup, the FS2004 copy.
double TimeIo(const Sandbox& sandbox, const std::string& start, const std::string& result) {
    platform::FileSystem& files = platform::RealFiles();
    sandbox.Put(start);
    const auto begin = std::chrono::steady_clock::now();
    const platform::ReadResult load = platform::ReadWholeFile(files, sandbox.config);
    const platform::SaveResult save =
        platform::SaveWithBackup(files, {sandbox.config, load.bytes, result, sandbox.box + "\\scenery.QZ_BAK", false});
    if (save.outcome != platform::SaveResult::Outcome::Saved ||
        !platform::CopyWholeFile(files, sandbox.config, sandbox.box + "\\NewScenery.CFG").ok)
        std::abort();
    return Seconds(std::chrono::steady_clock::now() - begin);
}

template <bool Register> void BM_Run(benchmark::State& state) {
    const int areas = static_cast<int>(state.range(0));
    Sandbox sandbox;
    const std::string start = Register ? FileToRegisterIn(areas) : FileToDeleteFrom(areas);
    double run = 0, io = 0;
    for (auto _ : state) {
        sandbox.Put(start);
        Answers messages;
        // The programs' wiring: the machine's files, its code page.
        const platform::CodePage codePage = platform::SystemCodePage();
        platform::IniReaderModel reader(platform::RealFiles(), codePage); // remembers nothing of the last run
        const auto begin = std::chrono::steady_clock::now();
        if (Register)
            SceneryAddButton(kEdition, sandbox.box, sandbox.addon, messages, platform::RealFiles(), reader, codePage);
        else
            SceneryDelButton(kEdition, sandbox.box, sandbox.addon, messages, platform::RealFiles(), reader, codePage);
        const double seconds = Seconds(std::chrono::steady_clock::now() - begin);
        state.SetIterationTime(seconds);
        run += seconds;
        state.PauseTiming();
        const std::string result = ReadNative(sandbox.root / "FS9" / "scenery.cfg");
        if (result == start || messages.questions == 0)
            state.SkipWithError("the run changed nothing");
        io += TimeIo(sandbox, start, result);
        state.ResumeTiming();
    }
    state.counters["run/io"] = run / io;
    state.counters["bytes"] = static_cast<double>(start.size());
}

void BM_View(benchmark::State& state) {
    const int areas = static_cast<int>(state.range(0));
    Sandbox sandbox;
    sandbox.Put(FileToDeleteFrom(areas));
    double view = 0, load = 0;
    for (auto _ : state) {
        platform::IniReaderModel reader(platform::RealFiles(),
                                        platform::SystemCodePage()); // keeps no view of the last round
        const auto begin = std::chrono::steady_clock::now();
        const platform::IniViewPtr seen = reader.View(sandbox.config);
        const double seconds = Seconds(std::chrono::steady_clock::now() - begin);
        state.SetIterationTime(seconds);
        view += seconds;
        state.PauseTiming();
        if (!seen || seen->sections.size() != static_cast<std::size_t>(areas) + 1)
            state.SkipWithError("the view misses sections");
        const auto loadBegin = std::chrono::steady_clock::now();
        const platform::ReadResult read = platform::ReadWholeFile(platform::RealFiles(), sandbox.config);
        load += Seconds(std::chrono::steady_clock::now() - loadBegin);
        benchmark::DoNotOptimize(read.bytes.data());
        state.ResumeTiming();
    }
    state.counters["view/load"] = view / load;
}

// Keeps each run's time so that main can print the growth from 500 to 999 sections.
class Reporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> seconds;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            seconds[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

BENCHMARK(BM_Run<true>)
    ->Name("Register")
    ->Arg(125)
    ->Arg(250)
    ->Arg(500)
    ->Arg(999)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Run<false>)
    ->Name("Delete")
    ->Arg(125)
    ->Arg(250)
    ->Arg(500)
    ->Arg(999)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_View)->Name("ModelView")->Arg(999)->UseManualTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // With --benchmark_repetitions the medians stand for the sizes.
    const auto timeAt = [&reporter](const std::string& name, int areas) {
        const std::string run = name + "/" + std::to_string(areas) + "/manual_time";
        for (const std::string& key : {run + "_median", run})
            if (const auto it = reporter.seconds.find(key); it != reporter.seconds.end())
                return it->second;
        return 0.0;
    };
    for (const char* name : {"Register", "Delete"}) {
        const double at500 = timeAt(name, 500);
        const double at999 = timeAt(name, 999);
        if (at500 > 0 && at999 > 0)
            std::printf("%s: time at 999 sections / time at 500 = %.2f (target at most 2.5)\n", name, at999 / at500);
    }
    benchmark::Shutdown();
    return 0;
}
