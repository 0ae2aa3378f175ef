#pragma once
// Folders and files of a scenario on the Wine drives (C:\...), made by the test process and
// compared byte for byte afterwards. Paths are UTF-8 and reach the system through the wide calls,
// so that a name the ANSI code page cannot spell works too; file contents are bytes.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace robot::files {

bool Exists(const std::string& path);
bool IsFolder(const std::string& path);
// INVALID_FILE_ATTRIBUTES when the path does not exist.
unsigned long Attributes(const std::string& path);
// Creates the folder and every missing parent.
void MakeFolder(const std::string& path);
// Writes `bytes` as the whole file (parents are created).
void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);
void Copy(const std::string& from, const std::string& to);
// Removes the folder with everything below it, read-only files and folders that take no new
// entries too; nothing when it is absent.
void RemoveTree(const std::string& path);
void SetReadOnly(const std::string& path, bool readOnly);
bool IsReadOnly(const std::string& path);
// Whether entries may be created, renamed or removed in `folder`, while its files stay writable.
// FILE_ATTRIBUTE_READONLY on a folder does nothing under Wine; its server turns a folder's DACL
// into the Unix permission bits (0555 here, 0777 when writable again), which the kernel enforces.
void SetFolderWritable(const std::string& folder, bool writable);
FILETIME LastWriteTime(const std::string& path);
void SetLastWriteTime(const std::string& path, FILETIME time);
// Bytes free for the caller on the drive that holds `path`.
std::uint64_t FreeSpace(const std::string& path);
// Names of the entries of `folder` (not "." and ".."), sorted.
std::vector<std::string> List(const std::string& folder);
// `folder` + "\" + `name`, with one backslash between.
std::string Join(const std::string& folder, const std::string& name);
// The Windows path of a Unix path (Wine's Z: drive), and the Unix path of a Windows path.
std::string FromUnix(const std::string& unixPath);
std::string UnixPath(const std::string& path);

// \\server\share as a network share holding `folder`: Wine finds UNC paths below
// $WINEPREFIX/dosdevices/unc, where this puts a symbolic link. RemoveShare takes it away.
void MakeShare(const std::string& server, const std::string& share, const std::string& folder);
void RemoveShare(const std::string& server, const std::string& share);

// For EXPECT_TRUE/ASSERT_TRUE: the file holds exactly `expected`; on failure, the first offset
// and line that differ.
::testing::AssertionResult HasBytes(const std::string& path, const std::string& expected);
// The same against the contents of another file.
::testing::AssertionResult SameBytes(const std::string& path, const std::string& expectedPath);

} // namespace robot::files
