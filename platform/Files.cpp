// What the file services of every build share.
#include "platform/Files.h"

#include "platform/PathRules.h"
#include "platform/Text.h"

namespace platform {

std::string TemporaryNameFor(const std::string& path) {
    return WithExtension(path, ".QZ_TMP", IsLeadByte);
}

// Reads the whole source into memory, then writes it to `to`; any read status other than Ok
// returns that error without touching `to`.
WriteResult CopyWholeFile(FileSystem& files, const std::string& from, const std::string& to) {
    ReadResult read = files.ReadWholeFile(from);
    if (read.status != ReadResult::Status::Ok)
        return {false, std::move(read.error)};
    // The write's own result, success or error, is returned as is.
    return files.WriteWholeFile(to, read.bytes);
}

} // namespace platform
