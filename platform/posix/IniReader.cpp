// No Windows reader here: the model stands in for it, on the real files.
#include "platform/IniReader.h"

namespace platform {

IniReader& RealIniReader() {
    static IniReaderModel reader(RealFiles(), SystemCodePage());
    return reader;
}

} // namespace platform
