#pragma once
// <windows.h> for the Win32 implementations, without the A/W macros that collide with the names
// of our own interfaces. The list is every such name in use; any other name of ours stays clear of
// <windows.h>'s macros.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#undef SetCurrentDirectory // System::SetCurrentDirectory
