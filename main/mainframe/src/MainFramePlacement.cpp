// The main window's own place and size, kept in the user's private settings
// at the exit and given back when the first session of the next run starts.
#include <algorithm>

#include "EtcXmlConfig.h"
#include "FolderOps.h"
#include "MainFrm.h"
#include "PathFactory.h"

namespace {
const char kPlacementElement[] = "MainFramePlacement";

int IntAttr(TiXmlElement* e, const char* pszName, bool& bOk) {
  int v = 0;
  if (!e || e->QueryIntAttribute(pszName, &v) != TIXML_SUCCESS) bOk = false;
  return v;
}
}  // namespace

CString CMainFrame::FramePlacementFile(const CString& StrUserName) {
  if (StrUserName.IsEmpty()) return CString();
  return CPathFactory::GetPrivateConfigPath(StrUserName) + u"frame_placement.xml";
}

bool CMainFrame::SaveFramePlacement(const CString& StrUserName) {
  const CString file = FramePlacementFile(StrUserName);
  if (file.IsEmpty() || !m_hWnd) return false;
  WINDOWPLACEMENT wp{};
  wp.length = sizeof wp;
  if (!GetWindowPlacement(&wp)) return false;
  TiXmlDocument doc;
  TiXmlElement* root = ConstructQintorAppXmlDocHeader(doc, kPlacementElement);
  if (!root) return false;
  TiXmlElement e(kPlacementElement);
  // a minimised window comes back as it was before
  const bool maximised = IsZoomed() || (IsIconic() && (wp.flags & WPF_RESTORETOMAXIMIZED));
  e.SetAttribute("maximised", maximised ? 1 : 0);
  e.SetAttribute("left", wp.rcNormalPosition.left);
  e.SetAttribute("top", wp.rcNormalPosition.top);
  e.SetAttribute("right", wp.rcNormalPosition.right);
  e.SetAttribute("bottom", wp.rcNormalPosition.bottom);
  root->InsertEndChild(e);
  _tcheck_if_mkdir(CPathFactory::GetPrivateConfigPath(StrUserName).GetString());
  return SaveTiXmlDoc(doc, file.GetString());
}

bool CMainFrame::RestoreFramePlacement(const CString& StrUserName) {
  const CString file = FramePlacementFile(StrUserName);
  if (file.IsEmpty() || !m_hWnd) return false;
  TiXmlDocument doc;
  if (!LoadTiXmlDoc(doc, file.GetString())) return false;
  TiXmlElement* root = doc.RootElement();
  TiXmlElement* e = root ? root->FirstChildElement(kPlacementElement) : nullptr;
  bool ok = e != nullptr;
  const bool maximised = IntAttr(e, "maximised", ok) != 0;
  CRect rc(IntAttr(e, "left", ok), IntAttr(e, "top", ok), IntAttr(e, "right", ok), IntAttr(e, "bottom", ok));
  if (!ok || rc.Width() <= 0 || rc.Height() <= 0) return false;
  // on the screen as it is now: no larger than it, and not beyond its edges
  const int cx = ::GetSystemMetrics(SM_CXSCREEN), cy = ::GetSystemMetrics(SM_CYSCREEN);
  if (cx > 0 && cy > 0) {
    const int w = std::min(rc.Width(), cx), h = std::min(rc.Height(), cy);
    const int x = std::clamp(static_cast<int>(rc.left), 0, cx - w), y = std::clamp(static_cast<int>(rc.top), 0, cy - h);
    rc = CRect(x, y, x + w, y + h);
  }
  WINDOWPLACEMENT wp{};
  wp.length = sizeof wp;
  GetWindowPlacement(&wp);
  // the restore size first, then maximised over it (a maximised window keeps the size it is restored to)
  wp.flags = 0;
  wp.showCmd = SW_SHOWNORMAL;
  wp.rcNormalPosition = rc;
  if (!SetWindowPlacement(&wp)) return false;
  if (maximised) ShowWindow(SW_SHOWMAXIMIZED);
  return true;
}
