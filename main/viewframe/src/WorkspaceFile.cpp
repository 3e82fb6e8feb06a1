/*
 * Writes, reads and applies workspace files, XML whose MainFrame element holds the main window's
 * placement and the child frames. Save collects the open child frames, has BuildText make the text
 * and writes it, unless the file there is marked read-only. Apply has Read parse the file, then
 * places the main window and opens one child frame for each element kept. Stacking order matters
 * on both sides: Save walks the frames from the top down, and Apply opens them from the bottom up.
 */
#include "WorkspaceFile.h"

#include <cstdlib>
#include <algorithm>
#include <cstring>

#include "EtcXmlConfig.h"
#include "MPIChildFrame.h"
#include "MPIDocTemplate.h"

namespace {

// The names the writer and the reader share.
const char16_t* const kShowName = u"FileShowName";
const char* const kMainFrame = "MainFrame";
const char* const kWindowCounts = "WindowCounts";
const char* const kFaceEffectRange = "FaceEffectRange";
// clang-format off
const char* const kPlacementNames[] = {
  "flag", "showCmd", "ptMinPosition.x", "ptMinPosition.y", "ptMaxPosition.x", "ptMaxPosition.y",
  "NormalPosition.left", "NormalPosition.right", "NormalPosition.top", "NormalPosition.bottom",
};
// clang-format on

CString WorkspaceW(const char* s) { return s ? qtstr::FromUtf8(s) : CString(); }

// A missing attribute and one that is not a number both read as 0.
int Num(TiXmlElement* e, const char* name) {
  const char* v = e->Attribute(name);
  return v ? static_cast<int>(std::atol(v)) : 0;
}

// Cuts the converted text to 1023 characters; null gives an empty string.
CString Text(const char* s) {
  CString r = WorkspaceW(s);
  return r.GetLength() > 1023 ? r.Left(1023) : r;
}

// A null path, a failed load and a document without a root element all count as not loaded.
bool LoadRoot(const char* pszPath, TiXmlDocument& doc) {
  return pszPath && LoadTiXmlDoc(doc, qtstr::FromUtf8(pszPath), TIXML_ENCODING_UTF8) && doc.RootElement();
}

}  // namespace

CString CWorkspaceFile::BuildText(const CString& StrVersion, const CString& StrShowName, bool bReadOnly,
                                  const T_WorkspacePlacement& p, const int* pFaceEffectRange,
                                  const std::vector<CString>& aChildFrameXml) {
  CString out, line;
  out.Format(u"<?xml version =\"%s\" encoding=\"utf-8\" ?> \n", u"1.0");
  // The version and show name are escaped because they sit inside quoted attributes, where a quote
  // or an ampersand would break the document.
  line.Format(u"<XMLDATA version=\"%s\" app = \"qintor\" data = \"WorkSpace\" %s = \"%s\" %s = \"%s\" >\n",
              XmlEscapeString(StrVersion).GetString(), kShowName, XmlEscapeString(StrShowName).GetString(),
              qtstr::FromUtf8(GetXmlRootElementAttrReadOnly()).GetString(), bReadOnly ? u"1" : u"0");
  out += line;
  line.Format(u"<%s %s=\"%d\"", u"MainFrame", u"WindowCounts", static_cast<int>(aChildFrameXml.size()));
  out += line;
  // The values follow the order of kPlacementNames, in which right comes before top. A change to
  // one list needs the same change in the other, and in the count of 10 below.
  const int values[] = {p.iFlags,  p.iShowCmd,      p.ptMin.x,        p.ptMin.y,      p.ptMax.x,
                        p.ptMax.y, p.rcNormal.left, p.rcNormal.right, p.rcNormal.top, p.rcNormal.bottom};
  for (int i = 0; i < 10; ++i) {
    line.Format(i == 9 ? u"  %s=\"%d\" " : u" %s=\"%d\"", qtstr::FromUtf8(kPlacementNames[i]).GetString(), values[i]);
    out += line;
  }
  // Written only when the caller gives a value; Read reports its presence through
  // bHasFaceEffectRange.
  if (pFaceEffectRange) {
    line.Format(u"%s = \"%d\" ", u"FaceEffectRange", *pFaceEffectRange);
    out += line;
  }
  out += u">\n";
  for (const CString& e : aChildFrameXml) out += e + u"\n";
  out += u"</MainFrame> \n</XMLDATA>";
  return out;
}

// The child frame's XML goes in unescaped, so it must already be well formed. The normal
// rectangle, 150 to 950 by 50 to 650, is 800 by 600.
CString CWorkspaceFile::GetDefaultText(const CString& StrChildFrameXml) {
  CString out = u"<?xml version =\"1.0\" encoding=\"UTF-8\"?> \n";
  out += u"<XMLDATA version=\"1.0\" app = \"qintor\" data = \"WorkSpace\"> \n";
  CString line;
  line.Format(
      u"<%s %s=\"%s\" %s=\"%s\" %s=\"%s\" %s=\"%s\" %s=\"%s\" %s=\"%s\" %s=\"%s\" %s=\"%s\" %s=\"%s\" %s=\"%s\"  "
      u"%s=\"%s\">\n",
      u"MainFrame", u"WindowCounts", u"1", u"flag", u"1", u"showCmd", u"1", u"ptMinPosition.x", u"-1",
      u"ptMinPosition.y", u"-1", u"ptMaxPosition.x", u"-1", u"ptMaxPosition.y", u"-1", u"NormalPosition.left", u"150",
      u"NormalPosition.right", u"950", u"NormalPosition.top", u"50", u"NormalPosition.bottom", u"650");
  out += line;
  out += StrChildFrameXml + u"\n";
  out += u"</MainFrame>\n</XMLDATA>";
  return out;
}

// The elements put in c.aChildFrames belong to Doc, so Doc must outlive every use of them.
bool CWorkspaceFile::Read(const char* pszPathUtf8, TiXmlDocument& Doc, T_WorkspaceContent& c) {
  // Cleared first, and both failing returns come before a field is filled, so a failed read leaves
  // nothing from an earlier one.
  c = T_WorkspaceContent();
  if (!LoadRoot(pszPathUtf8, Doc)) return false;
  TiXmlElement* mf = Doc.RootElement()->FirstChildElement();
  // MainFrame has to be the first element under the root. The root's own name is not checked.
  if (!mf || std::strcmp(mf->Value(), kMainFrame) != 0) return false;
  c.iWindowCounts = mf->Attribute(kWindowCounts) ? std::atoi(mf->Attribute(kWindowCounts)) : 0;
  T_WorkspacePlacement& p = c.Placement;
  p.iFlags = Num(mf, kPlacementNames[0]);
  p.iShowCmd = Num(mf, kPlacementNames[1]);
  p.ptMin = CPoint(Num(mf, kPlacementNames[2]), Num(mf, kPlacementNames[3]));
  p.ptMax = CPoint(Num(mf, kPlacementNames[4]), Num(mf, kPlacementNames[5]));
  // CRect takes left, top, right, bottom while the names run left, right, top, bottom; hence the
  // indexes 6, 8, 7, 9.
  p.rcNormal = CRect(Num(mf, kPlacementNames[6]), Num(mf, kPlacementNames[8]), Num(mf, kPlacementNames[7]),
                     Num(mf, kPlacementNames[9]));
  if (const char* v = mf->Attribute(kFaceEffectRange)) {
    c.bHasFaceEffectRange = true;
    c.iFaceEffectRange = std::atoi(v);
  }
  // z from WindowCounts - 1 down to 0, each z taking its elements in file
  // order; only the z values that elements carry are visited, so a huge count
  // in an edited file costs nothing
  std::vector<std::pair<int, int>> order;  // (z, position)
  // Counts all the child elements, not only the ChildFrame ones, because it later indexes a list
  // of all of them.
  int pos = 0;
  for (TiXmlElement* e = mf->FirstChildElement(); e; e = e->NextSiblingElement(), ++pos) {
    if (std::strcmp(e->Value(), "ChildFrame") != 0) continue;
    const char* zi = e->Attribute("zindex");
    const int z = zi ? std::atoi(zi) : 0;
    // Elements outside the count are dropped: with WindowCounts 2 and zindex values 0, 1 and 2,
    // the last is left out. A missing WindowCounts reads as 0 and drops them all.
    if (z >= 0 && z < c.iWindowCounts) order.emplace_back(z, pos);
  }
  // Highest z first, and stable so that equal values keep their file order: z values 0, 2, 0 at
  // positions 0, 1, 2 come out as positions 1, 0, 2.
  std::stable_sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first > b.first; });
  std::vector<TiXmlElement*> all;
  for (TiXmlElement* e = mf->FirstChildElement(); e; e = e->NextSiblingElement()) all.push_back(e);
  for (auto [z, at] : order) c.aChildFrames.push_back(all[static_cast<size_t>(at)]);
  return true;
}

T_WorkspacePlacement CWorkspaceFile::AppliedPlacement(const T_WorkspaceContent& Content) {
  T_WorkspacePlacement p = Content.Placement;
  // This ends up as the showCmd of SetWindowPlacement, where 3 means maximized. The stored command
  // is ignored, while the normal rectangle is kept for a later restore.
  p.iShowCmd = 3;
  return p;
}

CWorkspaceFile::ESave CWorkspaceFile::Save(const char* pszPathUtf8, CMDIFrameWnd* pFrame, const CString& StrShowName,
                                           const CString& StrVersion, bool bReadOnly, const int* pFaceEffectRange,
                                           CString* pText) {
  if (!pszPathUtf8) return ESave::Failed;
  // A path that does not load is not read-only, so new and damaged files both pass on to the
  // write.
  if (IsWorkspaceReadOnly(pszPathUtf8)) return ESave::ReadOnly;
  std::vector<CString> frames;
  if (pFrame && pFrame->m_hWndMDIClient)
    for (HWND c = ::GetWindow(pFrame->m_hWndMDIClient, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
      auto* f = DYNAMIC_DOWNCAST(CMPIChildFrame, CWnd::FromHandlePermanent(c));
      if (f && f->GetPgfName().IsEmpty()) frames.push_back(f->ToXml(static_cast<int>(frames.size()), nullptr));
    }
  T_WorkspacePlacement p;
  if (pFrame && pFrame->m_hWnd) {
    WINDOWPLACEMENT wp{};
    wp.length = sizeof(wp);
    pFrame->GetWindowPlacement(&wp);
    p.iFlags = static_cast<int>(wp.flags);
    p.iShowCmd = static_cast<int>(wp.showCmd);
    p.ptMin = wp.ptMinPosition;
    p.ptMax = wp.ptMaxPosition;
    p.rcNormal = wp.rcNormalPosition;
  }
  const CString text = BuildText(StrVersion, StrShowName, bReadOnly, p, pFaceEffectRange, frames);
  // Handed out before the file is touched, so the caller has the text even if the backup or the
  // write then fails.
  if (pText) *pText = text;
  // a file there that no longer reads is kept beside before it is written over
  TiXmlDocument old;
  const CString path = qtstr::FromUtf8(pszPathUtf8);
  // FALSE lets the copy replace an older .bak. If the copy fails the save stops, leaving the
  // unreadable file as it was.
  if (GetFileAttributesW(path.GetString()) != INVALID_FILE_ATTRIBUTES && !LoadRoot(pszPathUtf8, old) &&
      !::CopyFileW(path.GetString(), (path + u".bak").GetString(), FALSE))
    return ESave::Failed;
  return SaveUtf8TextFile(pszPathUtf8, text) ? ESave::Written : ESave::Failed;
}

int CWorkspaceFile::Apply(const char* pszPathUtf8, CMDIFrameWnd* pFrame, CMPIDocTemplate* pTemplate, UINT nIdResource,
                          int& bApplyPlacement, int& bLoading, int* pFaceEffectRange) {
  // Stays 1 while the frames are opened; the guard below sets it back to 0 on every return.
  bLoading = 1;
  struct Done {
    int& flag;
    ~Done() { flag = 0; }
  } done{bLoading};
  TiXmlDocument doc;
  T_WorkspaceContent c;
  if (!pFrame || !Read(pszPathUtf8, doc, c)) return 0;
  if (c.bHasFaceEffectRange && pFaceEffectRange) *pFaceEffectRange = c.iFaceEffectRange;
  // Used once: the flag is cleared after placing, so a later call with the same variable leaves
  // the window where it is.
  if (bApplyPlacement && pFrame->m_hWnd) {
    const T_WorkspacePlacement p = AppliedPlacement(c);
    WINDOWPLACEMENT wp{};
    wp.length = sizeof(wp);
    wp.flags = static_cast<UINT>(p.iFlags);
    wp.showCmd = static_cast<UINT>(p.iShowCmd);
    wp.ptMinPosition = p.ptMin;
    wp.ptMaxPosition = p.ptMax;
    wp.rcNormalPosition = p.rcNormal;
    pFrame->SetWindowPlacement(&wp);
    bApplyPlacement = 0;
  }
  // the frames' numbers are counted once at the end, so applying stays linear in the frames
  struct Counts {
    CMPIDocTemplate* t;
    ~Counts() {
      if (t) t->SetDeferFrameCounts(false);
    }
  } counts{pTemplate && !pTemplate->IsDeferringFrameCounts() ? pTemplate : nullptr};
  // If the template was already deferring, counts.t is null and ending that is left to whoever
  // began it. The guard runs before the one for bLoading, so the counting happens while bLoading
  // is still 1.
  if (counts.t) counts.t->SetDeferFrameCounts(true);
  for (TiXmlElement* e : c.aChildFrames) {
    CMPIChildFrame* f = pTemplate ? pTemplate->OpenChildFrame(nIdResource) : nullptr;
    // The first element that fails ends the whole call with 0. The placement and the frames opened
    // before it are not undone.
    if (!f || !f->FromXml(e)) return 0;
    // each new frame on top, so the element of zindex 0 ends there
    ::SetWindowPos(f->m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  return 1;
}

// Gives an empty string when the file does not load or has no such attribute.
CString GetWorkspaceShowName(const char* pszPath) {
  TiXmlDocument doc;
  return LoadRoot(pszPath, doc) ? Text(doc.RootElement()->Attribute("FileShowName")) : CString();
}

CString GetWorkspaceVersion(const char* pszPath) {
  TiXmlDocument doc;
  return LoadRoot(pszPath, doc) ? Text(doc.RootElement()->Attribute(GetXmlRootElementAttrVersion())) : CString();
}

BOOL IsWorkspaceReadOnly(const char* pszPath) {
  TiXmlDocument doc;
  if (!LoadRoot(pszPath, doc)) return FALSE;
  const char* v = doc.RootElement()->Attribute(GetXmlRootElementAttrReadOnly());
  // Only a number above 0 marks the file; a missing attribute, "0" or plain words do not.
  return v && std::atoi(v) > 0;
}

// Loads the whole document, changes the one attribute and saves it back. The present mark is not
// consulted, so this can also clear it.
BOOL SetWorkspaceReadOnly(const char* pszPath, BOOL bReadOnly) {
  TiXmlDocument doc;
  if (!LoadRoot(pszPath, doc)) return FALSE;
  doc.RootElement()->SetAttribute(GetXmlRootElementAttrReadOnly(), bReadOnly ? "1" : "0");
  return SaveTiXmlDoc(doc, qtstr::FromUtf8(pszPath)) ? TRUE : FALSE;
}

bool SaveUtf8TextFile(const char* pszPathUtf8, const CString& StrText) { return SaveXmlFile(pszPathUtf8, StrText); }
