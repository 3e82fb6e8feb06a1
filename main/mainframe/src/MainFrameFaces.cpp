// Faces: which views take a changed face by the scheme's effect range, the
// reset of every face, the skin switch (pages, views, the caption bar and
// the caption menus) and the font commands. UI thread only.
#include <cstring>

#include <tinyxml.h>

#include "AbsCenterManager.h"
#include "DlgPullDown.h"
#include "FaceScheme.h"
#include "IoViewBase.h"
#include "IoViewTypes.h"
#include "Language.h"
#include "MPIChildFrame.h"
#include "MainFrm.h"
#include "PgfManager.h"
#include "QintorApp.h"
#include "QintorDoc.h"
#include "SkinManager.h"
#include "TabSplitWnd.h"
#include "UiNotifyCenter.h"
#include "LiveWnd.h"

namespace {

// The report group: a face change by class reaches all of them together.
const char* const kReportGroup[] = {"CIoViewReport",          "CIoViewBlockReport",    "CIoViewMainWarrantsReport",
                                    "CIoViewReportArbitrage", "CIoViewReportRank",     "CIoViewPhaseSort",
                                    "CIoViewReportSelect",    "CIoViewWarrantsReport", "CIoViewSort20",
                                    "CIoViewAddUserBlock",    "CIoViewAHReport"};

// The group's classes: each by its name, and the class its registry row
// holds (a stand-in until the view's library loads, then the view).
std::vector<CRuntimeClass*> ReportGroupClasses() {
  // The add helper drops null, so a name that FromName can't resolve is skipped, and drops
  // duplicates, so a class found both by name and by registry row is listed once. ApplyFaceChange
  // walks the result and would otherwise update and notify the same class twice.
  std::vector<CRuntimeClass*> classes;
  auto add = [&](CRuntimeClass* c) {
    if (c && std::find(classes.begin(), classes.end(), c) == classes.end()) classes.push_back(c);
  };
  for (const char* name : kReportGroup) {
    add(CRuntimeClass::FromName(name));
    // Skips the leading "C" of the class name, since the registry rows are compared without it:
    // "CIoViewReport" is looked up as "IoViewReport".
    const CString StrXml(qtstr::FromUtf8(name + 1));
    for (const T_IoViewObject& row : g_aIoViewTypes)
      if (row.m_StrXmlName == StrXml) add(row.m_pRuntimeClass);
  }
  return classes;
}

// Compares the exact runtime class, not IsKindOf, so a view derived from a listed class is not in
// the group unless its own class is listed. The class list is built afresh on every call, so
// registry rows that changed since the last call are seen.
bool InReportGroup(const CObject* p) {
  if (!p) return false;
  const std::vector<CRuntimeClass*> classes = ReportGroupClasses();
  return std::find(classes.begin(), classes.end(), p->GetRuntimeClass()) != classes.end();
}


// The search starts at the parent, so a tab split passed in is not returned for itself. Null means
// there is no such ancestor, or pWnd was null.
CTabSplitWnd* NearestTabSplit(CWnd* pWnd) {
  for (CWnd* w = pWnd ? pWnd->GetParent() : nullptr; w; w = w->GetParent())
    if (auto* t = DYNAMIC_DOWNCAST(CTabSplitWnd, w)) return t;
  return nullptr;
}

void TakeFace(CIoViewBase* v, BOOL bFonts) {
  const E_SkinFaceUpdate kind = bFonts ? ESFUFont : ESFUColor;
  v->SkinNotifyUpdate(kind);
}

}  // namespace

// ---- face changes by range ----

void CMainFrame::ApplyFaceChange(BOOL bFonts, CIoViewBase* pView) {
  // The effect range picks the views: 0 the view itself, 1 its class or the whole report group, 2
  // its group number, 3 its tab page, 4 its child frame. Another value changes nothing. bFonts
  // decides whether the views are told of fonts or of colours.
  CFaceScheme* scheme = CFaceScheme::Instance();
  if (!pView || !GetCenterManager() || !scheme) return;
  switch (scheme->m_iFaceEffectRange) {
    case 0: TakeFace(pView, bFonts); break;
    case 1: {
      std::vector<CRuntimeClass*> classes;
      if (InReportGroup(pView)) {
        // every class of the report group, whether a view of it is open or not
        classes = ReportGroupClasses();
        for (int i = 0; i < m_ioViews.GetSize(); ++i)
          if (InReportGroup(m_ioViews[i])) {
            CRuntimeClass* c = m_ioViews[i]->GetRuntimeClass();
            if (std::find(classes.begin(), classes.end(), c) == classes.end()) classes.push_back(c);
          }
      } else {
        classes.push_back(pView->GetRuntimeClass());
      }
      unsigned long colors[ESCCount];
      CFontNode fonts[ESFCount];
      scheme->GetNowUseColors(colors);
      scheme->GetNowUseFonts(fonts);
      for (CRuntimeClass* c : classes) {
        T_IoViewTypeFaceObject face;
        // A class without a stored record starts with a new one, which must carry its class.
        // Below, only the fonts or only the colours are overwritten, so the other half of a stored
        // record stays as it was.
        if (!scheme->GetIoViewTypeFaceObject(c, face)) face.m_pIoViewClass = c;
        if (bFonts) {
          for (int i = 0; i < ESFCount; ++i) face.m_aFonts[i] = fonts[i];
        } else {
          for (int i = 0; i < ESCCount; ++i) face.m_aColors[i] = colors[i];
        }
        // The record is stored even when no view of the class is open. The open views are told
        // after it, matched by exact class.
        scheme->UpdateIoViewTypeFaceObjectList(face);
        for (int i = 0; i < m_ioViews.GetSize(); ++i)
          if (m_ioViews[i]->GetRuntimeClass() == c) TakeFace(m_ioViews[i], bFonts);
      }
      break;
    }
    case 2: {
      const int group = pView->GetGroupId();
      // Group numbers 1 to 16 count. With 0 or 17, for instance, not even pView takes the face.
      if (group < 1 || group > 16) break;
      for (int i = 0; i < m_ioViews.GetSize(); ++i)
        if (m_ioViews[i]->GetGroupId() == group) TakeFace(m_ioViews[i], bFonts);
      break;
    }
    case 3: {
      CTabSplitWnd* split = NearestTabSplit(pView);
      // A view outside a tab split has no page to share, so nothing is updated.
      if (!split) break;
      const long page = split->GetIoViewPage(pView);
      for (int i = 0; i < m_ioViews.GetSize(); ++i) {
        CTabSplitWnd* own = NearestTabSplit(m_ioViews[i]);
        if (own && own->GetIoViewPage(m_ioViews[i]) == page) TakeFace(m_ioViews[i], bFonts);
      }
      break;
    }
    case 4: {
      CMPIChildFrame* frame = pView->GetParentChildFrame();
      unsigned long colors[ESCCount];
      CFontNode fonts[ESFCount];
      scheme->GetNowUseColors(colors);
      scheme->GetNowUseFonts(fonts);
      // The frame's record takes COLORREF values while the scheme hands out unsigned long, so the
      // colours are converted one by one. The record gets both fonts and colours, though the views
      // are told only of the kind that changed.
      COLORREF c2[ESCCount];
      for (int i = 0; i < ESCCount; ++i) c2[i] = colors[i];
      scheme->UpdateChildFrameFaceObjectList(T_ChildFrameFaceObject(frame, c2, fonts));
      for (int i = 0; i < m_ioViews.GetSize(); ++i)
        if (m_ioViews[i]->GetParentChildFrame() == frame) TakeFace(m_ioViews[i], bFonts);
      break;
    }
    default: break;
  }
}

void CMainFrame::ApplyFaceToAllViews(CIoViewBase* pView, int iScope) {
  // Scope 0 refreshes pView alone; other scopes refresh every view and rewrite the stored class
  // faces. Scope 1 also drops the faces of the child frames. pView must not be null even where all
  // views are meant, or nothing happens.
  CFaceScheme* scheme = CFaceScheme::Instance();
  if (!pView || !scheme) return;
  if (iScope != 0) {
    for (int i = 0; i < m_ioViews.GetSize(); ++i) {
      TakeFace(m_ioViews[i], TRUE);
      TakeFace(m_ioViews[i], FALSE);
    }
    unsigned long colors[ESCCount];
    CFontNode fonts[ESFCount];
    scheme->GetNowUseColors(colors);
    scheme->GetNowUseFonts(fonts);
    // Works on a copy, so the loop does not walk the list that UpdateIoViewTypeFaceObjectList
    // changes.
    CArray<T_IoViewTypeFaceObject> faces;
    faces.Copy(scheme->GetIoViewTypeFaceObjects());
    for (int k = 0; k < faces.GetSize(); ++k) {
      for (int i = 0; i < ESFCount; ++i) faces[k].m_aFonts[i] = fonts[i];
      for (int i = 0; i < ESCCount; ++i) faces[k].m_aColors[i] = colors[i];
      scheme->UpdateIoViewTypeFaceObjectList(faces[k]);
    }
    // With the flag cleared, the next bold command in ChangeFonts turns bold on. Range 4 makes the
    // next face change cover the child frame, after which HandleFaceMessage puts the saved range
    // back.
    scheme->m_bFontBold = 0;
    scheme->m_iFaceEffectRange = 4;
    if (CPgfManager* pages = CPgfManager::Instance()) {
      pages->ResetAllPgfFaces();
      pages->ResetAllPgfColors();
    }
  } else {
    TakeFace(pView, TRUE);
    TakeFace(pView, FALSE);
  }
  if (!m_hWndMDIClient) return;
  for (HWND h = ::GetWindow(m_hWndMDIClient, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
    // Only frames with a page name lose their face for the current skin type and their record in
    // the scheme. The repaint below runs for every child window, whatever the scope.
    if (iScope == 1)
      if (auto* f = DYNAMIC_DOWNCAST(CMPIChildFrame, CWnd::FromHandlePermanent(h)); f && !f->GetPgfName().IsEmpty()) {
        f->ClearSkinFace(CSkinManager::Ins().GetSkinType());
        scheme->DelChildFrameFaceObject(f);
      }
    ::RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  }
}

bool CMainFrame::HandleFaceMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& lResult) {
  // wParam holds a view pointer for 0x606, 0x607 and 0x608 only. For 0xBC5 it is a command number,
  // so view must not be used there.
  CFaceScheme* scheme = CFaceScheme::Instance();
  auto* view = reinterpret_cast<CIoViewBase*>(wParam);
  switch (message) {
    case 0x606:
    case 0x607:
      ApplyFaceChange(message == 0x606, view);
      // A range set for one change lasts for that change alone; the saved range applies again
      // afterwards. This has to follow ApplyFaceChange, which reads the range.
      if (scheme) scheme->m_iFaceEffectRange = scheme->m_iFaceEffectRangeSave;
      if (message == 0x607 && m_hWndMDIClient)
        for (HWND h = ::GetWindow(m_hWndMDIClient, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
          ::RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
      lResult = 0;
      return true;
    case 0x608:
      ApplyFaceToAllViews(view, static_cast<int>(lParam));
      lResult = 0;
      return true;
    case 0x710: {
      // Zeroed first, so the answer is 0 when there is no scheme.
      unsigned long colors[ESCCount] = {};
      if (scheme) scheme->GetNowUseColors(colors);
      lResult = static_cast<LRESULT>(colors[15]);
      return true;
    }
    // Other command numbers do nothing but still count as handled.
    case 0xBC5:
      if (wParam == 32905)
        OnNewPage();
      else if (wParam == 46912)
        StartTradeProgram();
      lResult = 0;
      return true;
    default: return false;
  }
}

// ---- skins ----

void CMainFrame::ChangeSkin(int iSkinType) {
  // Visits the child frames that have a page name. The next window is asked for after fn returns,
  // so fn must not destroy or reorder the frame it is given.
  auto frames = [&](auto fn) {
    if (!m_hWndMDIClient) return;
    for (HWND h = ::GetWindow(m_hWndMDIClient, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
      if (auto* f = DYNAMIC_DOWNCAST(CMPIChildFrame, CWnd::FromHandlePermanent(h)); f && !f->GetPgfName().IsEmpty())
        fn(f);
  };
  // Frames and views write their faces out before ChangeSkinType, while the old skin type is still
  // set. The elements themselves are discarded. Moving these loops below the switch would run them
  // under the new type.
  frames([](CMPIChildFrame* f) {
    TiXmlElement e("ChildFrame");
    f->FaceToXml(e);
  });
  for (int i = 0; i < m_ioViews.GetSize(); ++i) {
    TiXmlElement e("IoView");
    m_ioViews[i]->ColorsToXml(e);
    m_ioViews[i]->FontsToXml(e);
  }
  // 0 is black, and any other number gives white.
  E_SkinType type = iSkinType == 0 ? ESTBlack : ESTWhite;
  CAbsCenterManager* c = GetCenterManager();
  CString user = c ? c->GetUserName() : CString();
  CSkinManager::Ins().ChangeSkinType(type, user);
  frames([](CMPIChildFrame* f) {
    f->ApplySkinFace();
    f->SendMessage(WM_NCPAINT, 1, 0);
    f->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  });
  for (int i = 0; i < m_ioViews.GetSize(); ++i) {
    CIoViewBase* v = m_ioViews[i];
    v->LoadFaceFromScheme(v);
    v->ApplySavedFace();
    v->ApplyFaceToScheme();
  }
  // Sent after the frames and views have taken their new faces, so a receiver that looks at them
  // finds the new skin.
  CUiNotifyCenter::GetInistance().SendSkinUpdateMsg(ESFUSkin);
  ApplySkinMenuColors();
}

void CMainFrame::ApplySkinToCaption() {
  // Must come first, because the image helper reads m_menuImages. Image numbers start at 3: number
  // 11 is element 8, and a number outside the list gives null.
  LoadMainMenuImages();
  auto image = [&](int n) -> Gdiplus::Image* {
    const int i = n - 3;
    return i >= 0 && i < static_cast<int>(m_menuImages.size()) ? m_menuImages[static_cast<size_t>(i)] : nullptr;
  };
  unsigned long c1 = 0xFFFFFF, c2 = 0xFFFFFF, c3 = 0xFFFFFF;
  CSkinManager::Ins().GetThreeColor(7, c1, c2, c3);
  auto reskin = [&](UINT id, int n, bool colour) {
    if (CNCButton* b = FindCaptionButton(id)) {
      b->SetImage(image(n), FALSE);
      if (colour) b->SetTextColor(c1, c2, c3);
    }
  };
  reskin(49007, 11, true);
  reskin(2001, 6, true);
  reskin(2002, 7, true);
  reskin(2004, 6, true);
  reskin(2005, 7, true);
  reskin(2006, 6, true);
  reskin(49008, 9, true);
  reskin(49009, 9, true);
  // This button takes a new image but keeps its text colours.
  reskin(49093, 8, false);
  if (CNCButton* b = FindCaptionButton(49011)) {
    unsigned long c = 0;
    CSkinManager::Ins().GetOneColor(51, c);
    b->SetTextFrameColor(c, c, c);
    b->SetTextBkgColor(c, c, c);
  }
  for (auto& [id, b] : m_mapSystemButtons) b.SetImage(image(10), FALSE);
  // The menus are rebuilt before their sub menus are coloured, so the new colours land on the
  // current buttons. Without a document both steps are skipped and only the caption is redrawn.
  if (GetDocument()) {
    BuildCaptionMenus();
    ApplySkinToSubMenus(CLanguage::GetInistance().IsChinese() != 0);
  }
  DrawCaption();
}

void CMainFrame::ApplySkinToSubMenus(bool bSimplified) {
  unsigned long c1 = 0xFFFFFF, c2 = 0xFFFFFF, c3 = 0xFFFFFF;
  CSkinManager::Ins().GetThreeColor(7, c1, c2, c3);
  for (const auto& [group, items] : m_mapMenuGroups)
    for (const T_MenuItem& item : items) {
      if (!item.m_bHasSubMenu) continue;
      const int subGroup = GetSubMenuGroup(item.m_iCommandId);
      const std::vector<T_MenuItem>* subItems = GetMenuGroup(subGroup);
      // The sub menu is found by its shown text, so bSimplified must match the language the menus
      // were built in. With the wrong one the item is skipped, as is an item without a group of
      // its own.
      CWnd* sub = FindSubMenu(bSimplified ? item.m_StrSimple : item.m_StrTraditional, bSimplified);
      if (!sub || !subItems) continue;
      std::vector<CNCButton*> buttons = PullDownButtonsOf(sub);
      for (const T_MenuItem& si : *subItems) {
        CNCButton& b = FindMenuButton(buttons, static_cast<UINT>(si.m_iCommandId));
        b.SetImage(GetPullDownImage(si.m_iImageType), FALSE);
        b.SetTextColor(c1, c2, c3);
      }
      if (sub->m_hWnd) sub->Invalidate(FALSE);
    }
}

// ---- fonts ----

void CMainFrame::ChangeFonts(int iKind) {
  // Kinds 0 and 1 change the size and kind 2 switches bold. The active view's fonts are the
  // starting point, so without an active view nothing happens.
  CFaceScheme* scheme = CFaceScheme::Instance();
  CIoViewBase* view = GetActiveIoView();
  if (!view || !scheme) return;
  // The null entry leaves the third font as the scheme has it; the others come from the view.
  LOGFONTW* own[ESFCount] = {view->GetNormalFontNode(), view->GetSmallFontNode(), nullptr, view->GetTextFontNode()};
  CFontNode fonts[ESFCount];
  scheme->GetNowUseFonts(fonts);
  for (int i = 0; i < ESFCount; ++i)
    if (own[i]) fonts[i].m_stLogfont = *own[i];
  const LONG firstHeight = fonts[0].m_stLogfont.lfHeight;
  for (int i = 0; i < ESFCount; ++i) {
    LOGFONTW& f = fonts[i].m_stLogfont;
    // Bold off gives every font weight 800; bold on goes back to 700 for the third font and 400
    // for the rest. The flag is flipped after the loop, so all fonts are judged by the same old
    // value.
    if (iKind == 0 || iKind == 1)
      f.lfHeight = CFaceScheme::GetFontHeight(iKind == 0, f.lfHeight);
    else if (iKind == 2)
      f.lfWeight = !scheme->m_bFontBold ? 800 : (i == 2 ? 700 : 400);
  }
  // When the first font's height did not move, the size change is dropped before anything is
  // stored or any view is told.
  if ((iKind == 0 || iKind == 1) && fonts[0].m_stLogfont.lfHeight == firstHeight) return;
  if (iKind == 2) scheme->m_bFontBold = !scheme->m_bFontBold;
  scheme->SetNowUseFonts(fonts);
  for (int i = 0; i < m_ioViews.GetSize(); ++i) m_ioViews[i]->SkinNotifyUpdate(ESFUFont);
  // A copy again, since the update changes the scheme's own list. Only fonts are replaced, so each
  // class keeps its colours.
  CArray<T_IoViewTypeFaceObject> faces;
  faces.Copy(scheme->GetIoViewTypeFaceObjects());
  for (int k = 0; k < faces.GetSize(); ++k) {
    for (int i = 0; i < ESFCount; ++i) faces[k].m_aFonts[i] = fonts[i];
    scheme->UpdateIoViewTypeFaceObjectList(faces[k]);
  }
  if (CPgfManager* pages = CPgfManager::Instance()) pages->ResetAllPgfFaces();
}
