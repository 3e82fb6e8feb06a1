// Small helpers of the main frame: the command-line splitter, base64url,
// the program's own names and the starting of other programs.
#pragma once

#include <string>
#include <vector>

#include "AfxWin.h"

// Removes leading and trailing spaces in place; returns the text.
char16_t* TrimSpaces(char16_t* pszText);
// The tokens of a command line: spaces separate, a double quote opens a
// token that runs to the next double quote; at most 255 characters of a
// token are kept. A null line gives no tokens.
void SplitCommandLine(const char16_t* pszLine, std::vector<std::u16string>& aTokens);
// base64url (RFC 4648 section 5) with "=" padding, zero-terminated; the
// number of characters written. A negative length takes a zero-terminated
// text; null data or a length of 0 gives an empty output.
int EncodeBase64Url(char* pszOut, const char* pData, int iLength);

// The program's own file name without ".exe"; the start program's path.
CString GetOwnProgramName();
CString GetStartProgramPath();

// The program's command line after its own name (tests set their own; an
// empty override reads the process's).
CString GetOwnCommandLine();
void SetOwnCommandLineForTest(const CString& StrLine);

// Programs the frame starts, by the name the terminal gives them
// ("patcher.exe", "CALC.EXE"): a path set here (CALC.EXE: the system's
// xcalc), else the current folder's file of that name without ".exe". Started by absolute path with the given
// arguments, no handle of ours inherited; false when it could not start.
void SetProgramPath(const CString& StrName, const CString& StrAbsolutePath);
bool StartNamedProgram(const CString& StrName, const std::vector<CString>& aArgs);
// Starts the program at an absolute path with the arguments in the folder
// (the current one when empty); 0 on success, else the system's error code.
int StartProgramAt(const CString& StrPath, const std::vector<CString>& aArgs, const CString& StrFolder);
// Opens a web address in the desktop's browser; when none could start, a box says so and
// names the address (`bSay` false: the caller says it its own way). False then.
bool OpenInBrowser(const CString& StrAddress, bool bSay = true);
