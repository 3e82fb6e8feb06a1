// The workspace file (".wsp"): the main window's placement, the face effect
// range and the child frames that show no named page, in z-order. The text
// is written to a temporary file and renamed into place, so a failed or cut
// write leaves the old file whole; names and versions are escaped. The
// reader gives the "ChildFrame" elements in the order they are to be built
// (highest z first, so that z 0 ends on top). UI thread only.
#pragma once

#include <tinyxml.h>

#include <vector>

#include "AfxWin.h"

struct T_WorkspacePlacement {
  int iFlags = 0;
  int iShowCmd = 0;
  CPoint ptMin{0, 0};
  CPoint ptMax{0, 0};
  CRect rcNormal{0, 0, 0, 0};
};

struct T_WorkspaceContent {
  int iWindowCounts = 0;
  T_WorkspacePlacement Placement;  // as stored
  bool bHasFaceEffectRange = false;
  int iFaceEffectRange = 0;
  // The "ChildFrame" elements in build order (owned by the document read).
  std::vector<TiXmlElement*> aChildFrames;
};

class CMPIDocTemplate;

class CWorkspaceFile {
 public:
  enum class ESave { Written, ReadOnly, Failed };
  // Writes the main frame's child frames that show no named page, from the
  // top of the z-order down (zindex 0, 1, ...); a read-only file stays as it
  // is. pText (may be null) receives the text.
  static ESave Save(const char* pszPathUtf8, CMDIFrameWnd* pFrame, const CString& StrShowName,
                    const CString& StrVersion, bool bReadOnly, const int* pFaceEffectRange, CString* pText);
  // Applies a workspace to the main frame: the placement (maximised) only
  // while bApplyPlacement is set, which it then clears; then the child frames
  // of the template (resource nIdResource), highest z first. bLoading is set
  // while it works. pFaceEffectRange receives a stored range (may be null).
  // 1 when applied; 0 when the file is no workspace or a frame fails.
  static int Apply(const char* pszPathUtf8, CMDIFrameWnd* pFrame, CMPIDocTemplate* pTemplate, UINT nIdResource,
                   int& bApplyPlacement, int& bLoading, int* pFaceEffectRange);
  // The text of a workspace. The frame elements are written in the order
  // given, each already carrying its zindex.
  static CString BuildText(const CString& StrVersion, const CString& StrShowName, bool bReadOnly,
                           const T_WorkspacePlacement& Placement, const int* pFaceEffectRange,
                           const std::vector<CString>& aChildFrameXml);
  // The text used when no workspace file exists, around one new frame element.
  static CString GetDefaultText(const CString& StrChildFrameXml);
  // Reads a workspace; false when it does not load or its root's first child
  // element is not "MainFrame".
  static bool Read(const char* pszPathUtf8, TiXmlDocument& Doc, T_WorkspaceContent& Content);
  // The placement a load applies: the stored one, always maximised.
  static T_WorkspacePlacement AppliedPlacement(const T_WorkspaceContent& Content);
};

// The root's "FileShowName" (at most 1023 characters); empty on failure.
CString GetWorkspaceShowName(const char* pszPath);
CString GetWorkspaceVersion(const char* pszPath);
BOOL IsWorkspaceReadOnly(const char* pszPath);
BOOL SetWorkspaceReadOnly(const char* pszPath, BOOL bReadOnly);
// Writes the text as UTF-8 through a temporary file renamed into place;
// false (and the old file whole) when it cannot be written, for a null path
// or an empty text.
bool SaveUtf8TextFile(const char* pszPathUtf8, const CString& StrText);
