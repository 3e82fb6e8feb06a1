// The update chain's common module: the free functions and small classes that
// loader, patcher and selfpatch each link. Everything runs on the caller's
// thread, reports failure through its result and throws nothing. Relative
// paths are relative to the current directory, which each program makes its
// own folder at start (SetProgramFolderCurrent). Paths may use "\" or "/";
// the layer's file functions find a file whatever the case of its name.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "AfxString.h"
#include "WinDef.h"

class TiXmlDocument;
class TiXmlElement;

// ---- paths and texts ----------------------------------------------------------------------------------
void AppendSlash(char16_t* text, int capacity);
void AppendSlash(CString& text);
bool CopyTextSafe(char16_t* target, int capacity, const char16_t* source);
char16_t* TrimText(char16_t* text, int capacity);
CString TrimText(const CString& text);
// Outputs may be null; folder and extension are written only when found.
void SplitPath(const CString& path, CString* folder, CString* name, CString* extension);
void SplitText(std::vector<CString>& list, const CString& text, char16_t separator);
void ReplaceChar(CString& text, char16_t oldChar, char16_t newChar);
bool GetCommandLineToken(const CString& commandLine, int index, char16_t* buffer, int capacity);
CString GetCommandLineToken(const CString& commandLine, int index, bool* found = nullptr);
CString GetProgramPath();
// The program's folder with its trailing separator.
CString GetProgramFolder();
void GetProgramFolder(char16_t* buffer, int capacity);
bool SetProgramFolderCurrent();
// Tests run a program's window in a temporary installation: the folder that
// GetProgramFolder answers, and GetProgramPath's with the program's own file
// name (empty: the program's own).
void SetProgramFolderForTest(const CString& folder);
std::u16string Utf8ToWide(const std::string& text);
std::string WideToUtf8(const CString& text);
CString Utf8ToCString(const char* text);
// The program's own command line, quoted as Windows would hand it over.
CString GetOwnCommandLine();
void SetOwnCommandLine(int argc, char** argv);

// ---- files and programs --------------------------------------------------------------------------------
bool CreateFolders(const CString& path);
// Replaces the file whole (a temporary file and a rename) or appends; false when
// any byte failed to go.
bool WriteWholeFile(const CString& path, const void* data, int length, bool append);
// A new block of length + 4 bytes (four zero bytes behind the contents) or
// null; the caller frees it with delete[]. Files beyond maxBytes are refused.
BYTE* ReadWholeFile(const CString& path, int* length, int maxBytes = 64 * 1024 * 1024);
long GetOpenFileLength(FILE* stream);
long GetFileLength(const CString& path);
bool FileExists(const CString& path);
bool PathExists(const CString& path);
bool CopyFileForced(const CString& source, const CString& target);
bool DeleteFileForced(const CString& path);
// Starts a program detached; a path ending in ".exe" that does not exist is
// taken without the extension (the Linux program of that name).
bool StartProgram(const CString& programPath, const CString& arguments);
// The file a program path names on Linux (see StartProgram), native.
std::string ResolveProgramFile(const CString& programPath);
// Processes that run the file or have it mapped (from /proc), compared
// without regard to case; "x.exe" also matches the program "x".
int CountProcessesUsing(const CString& fullPath);

struct T_DirEntry {
  CString m_StrPath;
  int64_t m_nWriteTime = 0;
  bool m_bFolder = true;
};

class CDirEnumerator {
 public:
  enum { kFiles = 1, kFolders = 2 };
  void Enumerate(const CString& folder, bool recurse, int mask, bool clear);
  void EnumerateTree(const CString& folder, bool recurse, bool includeFolders, bool clear);
  std::deque<T_DirEntry> m_entries;
  bool m_bStop = false;

 private:
  void List(const CString& folder, bool recurse, int mask, bool filesAlways, int depth);
};

class CByteBuffer {
 public:
  explicit CByteBuffer(int granule = 1024) : m_nGranule(granule) {}
  ~CByteBuffer() { Free(); }
  CByteBuffer(const CByteBuffer&) = delete;
  CByteBuffer& operator=(const CByteBuffer&) = delete;
  bool Reserve(int size);
  bool Append(const void* block, int length);
  bool Append(const std::string& text) { return Append(text.data(), static_cast<int>(text.size())); }
  const BYTE* GetData() const { return m_pData; }
  int GetLength() const { return m_nLength; }
  int GetCapacity() const { return m_nCapacity; }
  void Free();

 private:
  BYTE* m_pData = nullptr;
  int m_nCapacity = 0;
  int m_nGranule;
  int m_nLength = 0;
};

// ---- integrity, identity and locking -------------------------------------------------------------------
uint32_t Crc32(const void* block, size_t length);
bool FileCrc32(const CString& path, uint32_t* value);
uint16_t Crc16X25(const void* block, size_t length);
uint16_t FileCrc16(const CString& path);
// Locks the file exclusively for the life of the process (flock); false
// when another process holds it or the file cannot be opened.
bool LockSingleInstance(const char* name);
// The loader's single-instance lock (the patcher waits for it to be free).
inline constexpr char kLoaderLockFile[] = "LoaderSer.lock";
inline constexpr char kPatcherLockFile[] = "patcherSer.lock";
// True when no process holds that lock (takes it and lets go at once); also
// when the file cannot be opened, as then nobody can hold it.
bool InstanceLockFree(const char* name);
// The terminal's start in one loader run is claimed once, by the loader's
// fallback or by the patcher's forced update, whichever comes first (a file
// made exclusively; the loader removes the last run's before it starts the
// patcher). True for the first caller, and when the file cannot be made.
inline constexpr char kStartClaimFile[] = "LoaderStart.claim";
bool ClaimTerminalStart(const char* who);
void ResetTerminalStartClaim();
void SetRunFailMarker(bool remove);
bool RunFailMarkerExists();
UINT LoaderMessageId();
// The name the id was registered under ("%08XLOADER").
CString LoaderMessageName();
// Sends the message to every other process of the user that listens for it
// (CLoaderMessageListener); nothing for id 0.
void BroadcastLoaderMessage(UINT id, WPARAM wParam);

// ---- versions -------------------------------------------------------------------------------------------
void ParseVersion(const CString& text, int numbers[4]);
int CompareVersion(const CString& a, const CString& b);
bool GetLocalFileVersion(const CString& path, char16_t* text, int capacity);
bool GetLocalFileVersion(const CString& path, CString* text);

struct QT_FIXEDFILEINFO {
  DWORD dwSignature;
  DWORD dwStrucVersion;
  DWORD dwFileVersionMS;
  DWORD dwFileVersionLS;
  DWORD dwProductVersionMS;
  DWORD dwProductVersionLS;
  DWORD dwFileFlagsMask;
  DWORD dwFileFlags;
  DWORD dwFileOS;
  DWORD dwFileType;
  DWORD dwFileSubtype;
  DWORD dwFileDateMS;
  DWORD dwFileDateLS;
};
static_assert(sizeof(QT_FIXEDFILEINFO) == 52, "fixed version record");

// The version record of a program file. Our programs are ELF files that
// carry the record in the section ".qtversion" (written by the build).
class CModuleVersion : public QT_FIXEDFILEINFO {
 public:
  CModuleVersion();
  bool LoadVersionInfo(const CString& path);
  bool QueryStringValue(const CString& name, char16_t* text, int capacity) const;
  WORD m_wLanguage = 0x0804;
  WORD m_wCodePage = 1252;

 private:
  CString m_StrFileVersion;
};

// ---- XML access ---------------------------------------------------------------------------------------------
TiXmlElement* FindChildElement(TiXmlElement* element, const char* tag);
std::string ElementText(TiXmlElement* element);
std::string AttributeText(TiXmlElement* element, const char* name);
std::string ChildText(TiXmlElement* element, const char* tag);
void CollectChildElements(TiXmlElement* element, std::vector<TiXmlElement*>& list, const char* tag);
bool ParseXmlBuffer(TiXmlDocument& document, const char* text);
bool LoadXmlFile(TiXmlDocument& document, const CString& path);
// A value written into an XML template: &, <, >, " escaped.
std::string EscapeXml(const std::string& utf8);
