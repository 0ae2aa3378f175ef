#pragma once
// What stopped a scenery run, as facts (each field holds one kind of thing, filled for the kinds
// that name it), and the same in the user's words. Texts are UTF-8; paths arrive ANSI.
#include "env/Language.h"
#include "platform/CodePage.h"
#include "platform/SafeWrite.h"

#include <cstddef>
#include <string>
#include <vector>

struct EditFailure {
    enum class What {
        NotFound,         // `file` is not there (any more)
        CannotRead,       // `file` cannot be read: `reason`
        CannotWrite,      // `file`, a work file beside scenery.cfg, cannot be written: `reason`
        HoldsNul,         // `file` holds a NUL byte at offset `offset`: refused
        Utf16,            // `file` is UTF-16 text: refused
        NotUtf8,          // `file` has the UTF-8 mark, but the bytes at offset `offset` are no UTF-8: refused
        Interrupted,      // the last save of `file` in place did not end, and `file` may be torn; `copy`
                          // holds it whole (when there), `marker` tells of that save
        BadLayer,         // `section` has the "Layer" `layer`, which is no integer
        NoLayerAbove,     // `section` has the largest "Layer", `layer`: no new area fits above
        CannotBackUp,     // the backup `file` cannot be written: `reason`
        CannotSave,       // `file` cannot be saved: `reason`
        LeftBehind,       // `file`, a work name beside scenery.cfg or a copy, holds what a save that did
                          // not end left: never removed unasked
        ChangedMeanwhile, // another program changed `file` while the run went on
        KeptChanging,     // another program changed `file` again at every try
        // Windows' INI reader judged the save of `file` (ReaderCheck.h) and refused it: it could not
        // read the file, would no longer list `section`, or would read `section` otherwise.
        ReaderCannotRead,
        ReaderLost,
        ReaderChanged,
    };
    // A failure about the file at `ansiPath`, a path in `codePage`.
    static EditFailure About(What what, const std::string& ansiPath, platform::CodePage codePage,
                             std::string reason = {});

    What what;
    std::string file = {};
    std::string reason = {};
    std::size_t offset = 0;
    std::string section = {};
    std::string layer = {};
    std::string copy = {};
    std::string marker = {};
    // What is not as it was (paths ANSI); empty: nothing changed.
    std::vector<platform::Whereabouts> where = {};
};

// What a refusal of Windows' INI reader (ReaderCheck.h) of a save of `path` was.
struct ReaderFinding;
EditFailure RefusalOf(const ReaderFinding& finding, const std::string& path, platform::CodePage codePage);
// What a failed call of the safe write on scenery.cfg (`path`) or its backup was.
EditFailure FailureOf(const platform::FileFault& fault, const std::string& path, const std::string& backup,
                      platform::CodePage codePage);

// The failure in the user's words, without where the files are (WithWhereabouts adds that).
std::string FailureInWords(const EditFailure& failure);

// The reason given when this 32-bit process runs out of memory.
extern const Texts kOutOfMemory;
