// The threads of the test's own process: a worker that has ended is no longer among
// them, the positive sign that nothing more can come from it.
#pragma once

#include "platform/win32/windows_include.h"

#include <tlhelp32.h>

namespace wintest {

// The threads this process runs now; -1 when the system's list cannot be read.
inline int ThreadsOfThisProcess() {
  HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return -1;
  THREADENTRY32 entry{};
  entry.dwSize = sizeof entry;
  int n = 0;
  for (BOOL more = ::Thread32First(snapshot, &entry); more; more = ::Thread32Next(snapshot, &entry))
    if (entry.th32OwnerProcessID == ::GetCurrentProcessId()) ++n;
  ::CloseHandle(snapshot);
  return n;
}

}  // namespace wintest
