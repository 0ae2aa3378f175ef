// Fadrillo.exe: stands in for the package's facility installer. Each start appends two lines to
// Fadrillo.log beside the executable, the current directory and the command line after the
// program's name, exactly as received, in UTF-8 (a folder name may lie outside the code page):
//   cwd=C:\QuilletTest\Setup2002
//   args=New\AFCAD1_RJSA.TXT New\AFCAD1_RJAF.TXT
// and exits with 0 without showing a window. While Fadrillo.wait exists beside it (at most a
// minute), it stays running after writing its record, as an installer the user is still working
// in does.
#include <windows.h>

#include <string>

namespace {

std::string Utf8(const std::wstring& text) {
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(size, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), size, nullptr, nullptr);
    return utf8;
}

// The command line after the program's name and the blanks that follow it, as WinMain's is.
std::wstring Arguments() {
    const wchar_t* line = GetCommandLineW();
    if (*line == L'"') {
        ++line;
        while (*line && *line != L'"')
            ++line;
        if (*line)
            ++line;
    } else {
        while (*line && *line != L' ' && *line != L'\t')
            ++line;
    }
    while (*line == L' ' || *line == L'\t')
        ++line;
    return line;
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    wchar_t buffer[32768];
    const DWORD length = GetModuleFileNameW(nullptr, buffer, 32768);
    std::wstring folder(buffer, length);
    folder.erase(folder.rfind(L'\\') + 1);

    const DWORD cwdLength = GetCurrentDirectoryW(32768, buffer);
    const std::string record = "cwd=" + Utf8(std::wstring(buffer, cwdLength)) + "\nargs=" + Utf8(Arguments()) + "\n";

    const HANDLE file = CreateFileW((folder + L"Fadrillo.log").c_str(), FILE_APPEND_DATA, 0, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 1;
    DWORD written = 0;
    const BOOL ok = WriteFile(file, record.data(), static_cast<DWORD>(record.size()), &written, nullptr);
    CloseHandle(file);

    const std::wstring marker = folder + L"Fadrillo.wait";
    for (int tick = 0; tick < 6000 && GetFileAttributesW(marker.c_str()) != INVALID_FILE_ATTRIBUTES; ++tick)
        Sleep(10);
    return ok && written == record.size() ? 0 : 1;
}
