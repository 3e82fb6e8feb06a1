// Threads: creation (CreateThread, _beginthreadex, _beginthread), thread and
// process identity, exit codes, priorities, suspended starts, thread names and
// thread-local storage. std::thread underneath.
//
// A thread handle is a kernel object (KernelObject.h) that is signalled when
// the thread ends; GetExitCodeThread answers STILL_ACTIVE until then. Threads
// the layer did not start (the main thread, plain std::threads) are known too:
// GetCurrentThread() and DuplicateHandle of it give a handle that is
// signalled when that thread ends.
//
// Limits, where Linux cannot do what Windows does:
// - SuspendThread works only on a thread that has not started running
//   (created with CREATE_SUSPENDED and not yet resumed); on a running thread
//   it fails ((DWORD)-1, ERROR_NOT_SUPPORTED) and the thread keeps running.
// - TerminateThread ends only a thread that has not started running (it then
//   never runs) or the calling thread itself (as ExitThread); any other
//   running thread is refused (FALSE, ERROR_NOT_SUPPORTED). Threads are
//   stopped by a flag their owner sets, and then joined.
// - Priorities are recorded and reported, not applied.
#pragma once

#include "KernelObject.h"

typedef DWORD(WINAPI* PTHREAD_START_ROUTINE)(LPVOID lpThreadParameter);
typedef PTHREAD_START_ROUTINE LPTHREAD_START_ROUTINE;

#define CREATE_SUSPENDED 0x00000004
#define STACK_SIZE_PARAM_IS_A_RESERVATION 0x00010000
#define STILL_ACTIVE 259L

#define THREAD_PRIORITY_IDLE (-15)
#define THREAD_PRIORITY_LOWEST (-2)
#define THREAD_PRIORITY_BELOW_NORMAL (-1)
#define THREAD_PRIORITY_NORMAL 0
#define THREAD_PRIORITY_ABOVE_NORMAL 1
#define THREAD_PRIORITY_HIGHEST 2
#define THREAD_PRIORITY_TIME_CRITICAL 15
#define THREAD_PRIORITY_ERROR_RETURN (0x7FFFFFFF)

#define THREAD_TERMINATE 0x0001
#define THREAD_SUSPEND_RESUME 0x0002
#define THREAD_QUERY_INFORMATION 0x0040
#define THREAD_SET_INFORMATION 0x0020
#define THREAD_ALL_ACCESS 0x1FFFFF

#define TLS_OUT_OF_INDEXES ((DWORD)0xFFFFFFFF)
#define TLS_MINIMUM_AVAILABLE 64

HANDLE CreateThread(LPSECURITY_ATTRIBUTES lpThreadAttributes, SIZE_T dwStackSize, LPTHREAD_START_ROUTINE lpStartAddress,
                    LPVOID lpParameter, DWORD dwCreationFlags, LPDWORD lpThreadId);

// The C run time's forms. _beginthreadex returns the thread handle (0 on
// failure); _beginthread returns a handle that closes itself when the thread
// ends ((uintptr_t)-1 on failure).
uintptr_t _beginthreadex(void* security, unsigned stack_size, unsigned(__stdcall* start_address)(void*),
                         void* arglist, unsigned initflag, unsigned* thrdaddr);
uintptr_t _beginthread(void(__cdecl* start_address)(void*), unsigned stack_size, void* arglist);
[[noreturn]] void _endthreadex(unsigned retval);
[[noreturn]] void _endthread();

// Ends the calling thread (stack objects are unwound).
[[noreturn]] void ExitThread(DWORD dwExitCode);
BOOL GetExitCodeThread(HANDLE hThread, LPDWORD lpExitCode);
BOOL TerminateThread(HANDLE hThread, DWORD dwExitCode);
DWORD SuspendThread(HANDLE hThread);
DWORD ResumeThread(HANDLE hThread);

DWORD GetCurrentThreadId();
HANDLE GetCurrentThread();  // pseudo handle
DWORD GetThreadId(HANDLE Thread);
HANDLE OpenThread(DWORD dwDesiredAccess, BOOL bInheritHandle, DWORD dwThreadId);
DWORD GetCurrentProcessId();
HANDLE GetCurrentProcess();  // pseudo handle

BOOL SetThreadPriority(HANDLE hThread, int nPriority);
int GetThreadPriority(HANDLE hThread);
BOOL SwitchToThread();

// Thread-local storage: TlsAlloc gives an index whose value starts null in
// every thread; TlsGetValue sets the last error to 0 on success.
DWORD TlsAlloc();
BOOL TlsFree(DWORD dwTlsIndex);
LPVOID TlsGetValue(DWORD dwTlsIndex);
BOOL TlsSetValue(DWORD dwTlsIndex, LPVOID lpTlsValue);

namespace qtbase {

// Names a thread of this process for debuggers and tools (ps, top, gdb):
// the name is cut to 15 bytes (at a UTF-8 character boundary). threadId
// (DWORD)-1 or 0 names the calling thread. FALSE for an unknown thread.
// The Win32 debugger-exception convention has no listener here; this is what
// share's SetThreadName calls.
BOOL SetThreadName(DWORD threadId, const char* name);

}  // namespace qtbase
