// The manager's top button bar: read from and written to "ManagerTopBtn",
// windowless buttons in a left, a centre and a right group, their layout,
// painting, hit tests, the one checked button and the commands they send.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "BlockConfig.h"
#include "GdiPlus.h"
#include "IoViewBase.h"
#include "IoViewManager.h"
#include "IoViewTypeLookup.h"
#include "Merch.h"
#include "SkinManager.h"
#include "ViewFrameHost.h"

// Draws and operates the manager's buttons, which add an underline when checked and a line at the
// right edge to the base drawing. TopBarFromXml fills a map of settings keyed by control id, and
// CreateTopBarButtons turns it into button objects under the same ids, so a button's settings can
// be looked up at any later step. LayoutTopBar gives the buttons the rectangles that drawing and
// hit tests work with. Mouse messages go to the button under the pointer, and OnCommand acts by
// button type. The checked id is stored in m_iCheckedTopBtn and applied again by each layout.
void CTopBarButton::DrawButton(Gdiplus::Graphics* pGraphics) {
  if (!GetCreate() || !pGraphics) return;
  CNCButton::DrawButton(pGraphics);
  const CRect rc = GetRect();
  if (m_bUnderline && GetCheck()) {
    Gdiplus::Color c;
    c.SetFromCOLORREF(RGB(230, 60, 40));
    Gdiplus::Pen pen(c, 2);
    pGraphics->DrawLine(&pen, rc.left + 2, rc.bottom - 1, rc.right - 2, rc.bottom - 1);
  }
  if (m_bSeparator) {
    Gdiplus::Color c;
    c.SetFromCOLORREF(RGB(90, 90, 90));
    Gdiplus::Pen pen(c, 1);
    pGraphics->DrawLine(&pen, rc.right - 1, rc.top + 4, rc.right - 1, rc.bottom - 4);
  }
}

namespace {
// When read back, right gives 2, center gives 3, and any other text, an empty one included, gives
// 1.
const char* AlignmentText(int i) { return i == 1 ? "left" : i == 2 ? "right" : i == 3 ? "center" : ""; }
}  // namespace

// Replaces the settings only; the button objects change when CreateTopBarButtons runs. A missing
// ManagerTopBtn element is no error and leaves the map empty. Bar attributes that are absent keep
// their present values.
bool CIoViewManager::TopBarFromXml(TiXmlElement* pManagerElement) {
  if (!pManagerElement) return false;
  m_TopBar.m_mapBtnInfo.clear();
  TiXmlElement* bar = pManagerElement->FirstChildElement("ManagerTopBtn");
  if (!bar) return true;
  if (const char* a = bar->Attribute("ManagerBarHight")) m_TopBar.m_iBarHeight = std::atoi(a);
  if (const char* a = bar->Attribute("tabbarbtnWidth")) m_TopBar.m_iBtnWidth = std::atoi(a);
  if (const char* a = bar->Attribute("ManagerBarType")) m_TopBar.m_iBarType = std::atoi(a);
  int n = 0;
  for (TiXmlElement* t = bar->FirstChildElement(); t; t = t->NextSiblingElement()) {
    // Elements with another name are skipped and use up no id.
    if (std::strcmp(t->Value(), "tabbar") != 0) continue;
    T_TabBarBtnInfo info;
    if (const char* a = t->Attribute("name")) info.m_StrName = qtstr::FromUtf8(a);
    if (const char* a = t->Attribute("trad_name")) info.m_StrTradName = qtstr::FromUtf8(a);
    if (const char* a = t->Attribute("textSize")) info.m_fTextSize = static_cast<float>(std::atof(a));
    if (const char* a = t->Attribute("fontFamily")) info.m_StrFontFamily = qtstr::FromUtf8(a);
    if (const char* a = t->Attribute("btnType")) info.m_iBtnType = std::atoi(a);
    if (const char* a = t->Attribute("marketid")) info.m_iMarketId = std::atoi(a);
    if (const char* a = t->Attribute("blockId")) info.m_iBlockId = std::atoi(a);
    if (const char* a = t->Attribute("commandId")) info.m_iCommandId = std::atoi(a);
    if (const char* a = t->Attribute("MerchCode")) info.m_StrMerchCode = qtstr::FromUtf8(a);
    if (const char* a = t->Attribute("pgfname")) info.m_StrPgfName = qtstr::FromUtf8(a);
    if (const char* a = t->Attribute("ShrinkSize")) info.m_iShrinkSize = std::atoi(a);
    if (const char* a = t->Attribute("isSelected")) info.m_bSelected = std::atoi(a) == 1;
    if (const char* a = t->Attribute("Alignment")) {
      const CString s = qtstr::FromUtf8(a);
      // CompareNoCase returns 0 on a match. Unknown text counts as left, while a missing attribute
      // keeps the default of the settings structure.
      info.m_iAlignment = s.CompareNoCase(u"right") == 0 ? 2 : s.CompareNoCase(u"center") == 0 ? 3 : 1;
    }
    if (const char* a = t->Attribute("textInset")) {
      int l = 0, tp = 0, r = 0, b = 0;
      // The inset is taken only if all four numbers can be read: "4,2,4,2" is accepted, while
      // "4,2" leaves the default.
      if (std::sscanf(a, "%d,%d,%d,%d", &l, &tp, &r, &b) == 4) info.m_RectTextInset = CRect(l, tp, r, b);
    }
    // Ids follow the order of the elements, so the third button gets kTopBtnFirstId + 2. They are
    // not written out by TopBarToXml but counted anew on each read.
    info.m_iControlId = kTopBtnFirstId + n++;
    m_TopBar.m_mapBtnInfo[info.m_iControlId] = info;
  }
  return true;
}

CString CIoViewManager::TopBarToXml() const {
  TiXmlElement bar("ManagerTopBtn");
  bar.SetAttribute("ManagerBarHight", m_TopBar.m_iBarHeight);
  bar.SetAttribute("tabbarbtnWidth", m_TopBar.m_iBtnWidth);
  bar.SetAttribute("ManagerBarType", m_TopBar.m_iBarType);
  for (const auto& [id, info] : m_TopBar.m_mapBtnInfo) {
    TiXmlElement t("tabbar");
    t.SetAttribute("btnType", info.m_iBtnType);
    t.SetAttribute("name", qtstr::ToUtf8(info.m_StrName).c_str());
    t.SetAttribute("trad_name", qtstr::ToUtf8(info.m_StrTradName).c_str());
    t.SetAttribute("marketid", info.m_iMarketId);
    t.SetAttribute("MerchCode", qtstr::ToUtf8(info.m_StrMerchCode).c_str());
    t.SetAttribute("pgfname", qtstr::ToUtf8(info.m_StrPgfName).c_str());
    t.SetAttribute("ShrinkSize", info.m_iShrinkSize);
    t.SetAttribute("isSelected", info.m_bSelected ? 1 : 0);
    t.SetAttribute("Alignment", AlignmentText(info.m_iAlignment));
    char size[32];
    // One decimal is kept, so a size of 12 is written as 12.0.
    std::snprintf(size, sizeof size, "%.1f", info.m_fTextSize);
    t.SetAttribute("textSize", size);
    t.SetAttribute("fontFamily", qtstr::ToUtf8(info.m_StrFontFamily).c_str());
    t.SetAttribute("blockId", info.m_iBlockId);
    // TinyXML inserts a copy, so the local element may go out of scope at the end of each pass.
    bar.InsertEndChild(t);
  }
  TiXmlPrinter p;
  p.SetIndent("");
  bar.Accept(&p);
  return qtstr::FromUtf8(p.CStr());
}

// Clears the three groups and builds them again, so it can be called once more after the settings
// change. An alignment outside 1 to 3 makes no button.
void CIoViewManager::CreateTopBarButtons() {
  m_TopBar.m_mapLeft.clear();
  m_TopBar.m_mapCenter.clear();
  m_TopBar.m_mapRight.clear();
  for (const auto& [id, info] : m_TopBar.m_mapBtnInfo) {
    if (info.m_iAlignment < 1 || info.m_iAlignment > 3) continue;
    CTopBarButton btn;
    T_NcFont font;
    font.m_StrName = info.m_StrFontFamily;
    font.m_Size = info.m_fTextSize;
    font.m_iStyle = Gdiplus::FontStyleRegular;
    btn.SetFont(font);
    // Only the left and top of the inset are used, as an offset for the text.
    btn.SetTextOffPos(CPoint(info.m_RectTextInset.left, info.m_RectTextInset.top));
    CRect rc(0, 0, 0, 0);
    btn.CreateButton(info.m_StrName.GetString(), &rc, this, nullptr, info.m_iAlignment == 2 ? 3 : 1,
                     static_cast<UINT>(id), nullptr, nullptr, CString());
    btn.SetCaption(info.m_StrTradName, 0, 0);
    // Underline and separator are for the left group alone, and the separator also needs a
    // non-zero type.
    if (info.m_iAlignment == 1) {
      btn.m_bUnderline = 1;
      btn.m_bSeparator = info.m_iBtnType != 0;
    }
    if (info.m_bSelected) {
      btn.SetCheck(1, 1);
      // If several buttons are marked as selected, the last one visited is remembered, and the
      // next CheckTopButton call with this id clears the others.
      m_iCheckedTopBtn = id;
    }
    auto& group = info.m_iAlignment == 1   ? m_TopBar.m_mapLeft
                  : info.m_iAlignment == 2 ? m_TopBar.m_mapRight
                                           : m_TopBar.m_mapCenter;
    // The map stores a copy, so the button has to be fully set up before this point. Later changes
    // must go through the map's entry, which FindTopButton returns.
    group[id] = btn;
  }
  ApplyTopBarSkin();
}

void CIoViewManager::ApplyTopBarSkin() {
  if (m_TopBar.m_mapBtnInfo.empty()) return;
  CSkinManager& skin = CSkinManager::Ins();
  // The bar colour starts from its present value and the others from 0, and these stand wherever a
  // lookup writes nothing.
  unsigned long bar = m_TopBar.m_clrBar, frame = 0, t0 = 0, t1 = 0, t2 = 0, b0 = 0, b1 = 0, b2 = 0;
  skin.GetOneColor(0, bar);
  skin.GetOneColor(1, frame);
  skin.GetThreeColor(1, t0, t1, t2);
  skin.GetThreeColor(0, b0, b1, b2);
  m_TopBar.m_clrBar = bar;
  for (auto* group : {&m_TopBar.m_mapLeft, &m_TopBar.m_mapRight, &m_TopBar.m_mapCenter})
    for (auto& [id, btn] : *group) {
      btn.SetTextColor(t0, t1, t2);
      btn.SetTextBkgColor(b0, b1, b2);
      btn.SetTextFrameColor(frame, frame, frame);
      btn.SetBtnBkgColor(bar);
    }
}

// Places the left group from the left edge, the right group from the right edge inwards, and the
// centre group in what remains. Each group stops at the first button without room.
void CIoViewManager::LayoutTopBar(const CRect& rcArea) {
  const int W = rcArea.Width();
  const int nL = static_cast<int>(m_TopBar.m_mapLeft.size());
  const int nR = static_cast<int>(m_TopBar.m_mapRight.size());
  const int nC = static_cast<int>(m_TopBar.m_mapCenter.size());
  int w = 0;
  // A configured width is used as it is, while 0 shares the bar among all buttons: 600 for 6
  // buttons gives 100. The test for an empty bar prevents a division by zero.
  if (nL + nR + nC > 0) w = m_TopBar.m_iBtnWidth != 0 ? m_TopBar.m_iBtnWidth : W / (nL + nR + nC);
  m_RectTopBar = rcArea;
  m_RectTopBar.bottom = rcArea.top + m_TopBar.m_iBarHeight;
  // Shrinks the cell on all four sides: a 100 by 30 cell with a shrink size of 3 becomes 94 by 24.
  // The callers still advance by the full cell, so the difference shows as a gap.
  auto place = [&](CTopBarButton& btn, CRect cell) {
    const auto it = m_TopBar.m_mapBtnInfo.find(static_cast<int>(btn.GetControlId()));
    const int shrink = it != m_TopBar.m_mapBtnInfo.end() ? it->second.m_iShrinkSize : 0;
    cell.DeflateRect(shrink, shrink);
    btn.SetRect(&cell);
    btn.SetAreaOffset(CRect(0, 0, 0, 0));
  };
  const CRect& bar = m_RectTopBar;
  int x = bar.left;
  int leftEnd = bar.left;
  for (auto& [id, btn] : m_TopBar.m_mapLeft) {
    const CRect cell(x, bar.top, x + w, bar.bottom);
    // Keeps room for the whole right group. In a bar 600 wide with two right buttons, a right
    // width of 50 would let left cells end at 500 at most.
    if (nR > 0 && W - (cell.right - bar.left) < nR * kRightBtnWidth) break;
    place(btn, cell);
    x += w;
    leftEnd = x;
  }
  int rightStart = bar.right;
  x = bar.right;
  for (auto& [id, btn] : m_TopBar.m_mapRight) {
    const CRect cell(x - kRightBtnWidth, bar.top, x, bar.bottom);
    if (cell.left < 0) break;
    place(btn, cell);
    x -= kRightBtnWidth;
    rightStart = x;
  }
  // The centre group is centred in the bar and kept between the other two.
  if (nC > 0 && w > 0) {
    // In a bar from 0 to 600, two buttons of 100 start at 200. If the left group ends at 250 and
    // the right one starts at 420, the start becomes 250, since the left bound wins over the
    // right. The first button then fits up to 350, and the second would end at 450 and is not
    // placed.
    int start = bar.left + (W - nC * w) / 2;
    if (start < leftEnd) start = leftEnd;
    if (start + nC * w > rightStart) start = std::max(leftEnd, rightStart - nC * w);
    x = start;
    for (auto& [id, btn] : m_TopBar.m_mapCenter) {
      if (x + w > rightStart) break;
      place(btn, CRect(x, bar.top, x + w, bar.bottom));
      x += w;
    }
  }
}

void CIoViewManager::DrawTopBarButtons(CDC* pDC) {
  if (!pDC) return;
  // The bar is filled first because the buttons are drawn over it. The rectangle comes from the
  // last LayoutTopBar.
  pDC->FillSolidRect(&m_RectTopBar, m_TopBar.m_clrBar);
  Gdiplus::Graphics g(pDC->GetSafeHdc());
  for (auto* group : {&m_TopBar.m_mapLeft, &m_TopBar.m_mapRight, &m_TopBar.m_mapCenter})
    for (auto& [id, btn] : *group) btn.DrawButton(&g);
}

int CIoViewManager::HitTestTopButton(CPoint pt) {
  // Groups are tested left, right, then centre, and the first hit wins. Without a hit the result
  // is -1.
  for (auto* group : {&m_TopBar.m_mapLeft, &m_TopBar.m_mapRight, &m_TopBar.m_mapCenter})
    for (auto& [id, btn] : *group)
      if (btn.PtInButton(pt, 0) && btn.GetCreate()) return id;
  return -1;
}

// The pointer refers to the entry in the map, so it must not be kept across CreateTopBarButtons,
// which clears the groups.
CTopBarButton* CIoViewManager::FindTopButton(int iId) {
  for (auto* group : {&m_TopBar.m_mapLeft, &m_TopBar.m_mapRight, &m_TopBar.m_mapCenter})
    if (auto it = group->find(iId); it != group->end()) return &it->second;
  return nullptr;
}

// Makes iId the only checked button, and an id that matches none clears them all. Buttons already
// in the right state are not touched. m_iCheckedTopBtn is not changed, so the next layout returns
// to the id stored there.
void CIoViewManager::CheckTopButton(int iId) {
  for (auto* group : {&m_TopBar.m_mapLeft, &m_TopBar.m_mapRight, &m_TopBar.m_mapCenter})
    for (auto& [id, btn] : *group) {
      if (id == iId) {
        if (!btn.GetCheck()) btn.SetCheckStatus(1, 1);
      } else if (btn.GetCheck()) {
        btn.SetCheckStatus(0, 1);
      }
    }
}

void CIoViewManager::OnLButtonDown(UINT nFlags, CPoint point) {
  const int id = HitTestTopButton(point);
  if (id != -1) {
    const auto it = m_TopBar.m_mapBtnInfo.find(id);
    const int type = it != m_TopBar.m_mapBtnInfo.end() ? it->second.m_iBtnType : 0;
    // Types outside 1 to 5 have no action in OnCommand, so a press on such a button ends here.
    if (type < 1 || type > 5) return;
    if (CTopBarButton* b = FindTopButton(id)) {
      b->LButtonDown(1);
      // A button of the right group is pressed without being remembered, so a later layout gives
      // the check back to the stored button.
      if (m_TopBar.m_mapRight.count(id) == 0) m_iCheckedTopBtn = id;
    }
  }
  Default();
}

void CIoViewManager::OnLButtonUp(UINT nFlags, CPoint point) {
  const int id = HitTestTopButton(point);
  if (id != -1) {
    // The hit test is repeated on release, so the button under the pointer now gets the call,
    // whichever was pressed.
    if (CTopBarButton* b = FindTopButton(id)) b->LButtonUp(1);
    CheckTopButton(id);
  }
  Default();
}

BOOL CIoViewManager::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The low word holds the control id. An id that is not in the settings map goes on to the base
  // class.
  const int id = static_cast<int>(LOWORD(wParam));
  const auto it = m_TopBar.m_mapBtnInfo.find(id);
  if (m_TopBar.m_mapBtnInfo.empty() || it == m_TopBar.m_mapBtnInfo.end())
    return CControlBase::OnCommand(wParam, lParam);
  CViewFrameHost* h = CViewFrameHost::Get();
  // Without a host or its main toolbar the command is dropped and reported as not handled.
  if (!h || !h->HasMainToolBar()) return 0;
  const T_TabBarBtnInfo& info = it->second;
  switch (info.m_iBtnType) {
    case 1:
      // A market of -1 or an empty code means that no target is configured, and the same kind of
      // check guards types 2 to 4.
      if (info.m_iMarketId != -1 && !info.m_StrMerchCode.IsEmpty())
        h->OnSelectMerch(info.m_iMarketId, info.m_StrMerchCode);
      break;
    case 2:
      if (!info.m_StrPgfName.IsEmpty()) {
        h->OpenPgfPageByName(info.m_StrPgfName);
        CheckTopButton(id);
        return 1;
      }
      break;
    case 3:
      if (info.m_iBlockId != -1)
        if (CBlockLikeMarket* block = CBlockConfig::Instance()->FindBlock(info.m_iBlockId)) {
          CArray<CMerch*> merchs;
          // The host gets a separate array, so the block's own list is not handed out. The
          // pointers are copied, not the merchs they point to.
          for (INT_PTR i = 0; i < block->m_blockInfo.m_aSubMerchs.GetSize(); ++i)
            merchs.Add(block->m_blockInfo.m_aSubMerchs[i]);
          h->OpenBlockInReport(4, info.m_iBlockId, block->m_blockInfo.m_StrBlockName, merchs, true);
        }
      break;
    case 4:
      // Goes to the first non-null view only. The command id is added to 63001, so 5 is posted as
      // 63006. Being posted, it is handled after this call returns.
      if (info.m_iCommandId != -1)
        for (INT_PTR i = 0; i < m_IoViewsPtr.GetSize(); ++i)
          if (CIoViewBase* v = m_IoViewsPtr[i]) {
            v->PostMessage(WM_COMMAND, static_cast<WPARAM>(63001 + info.m_iCommandId), 0);
            break;
          }
      return 1;
    case 5: ShowIoViewByTabName(info); break;
    default: break;
  }
  return CControlBase::OnCommand(wParam, lParam);
}

// Works by tab name and leaves the tab selection alone. Several views may bear the name, and then
// all of them are shown and the rest hidden.
void CIoViewManager::ShowIoViewByTabName(const T_TabBarBtnInfo& Info) {
  CIoViewBase* last = nullptr;
  for (INT_PTR i = 0; i < m_IoViewsPtr.GetSize(); ++i) {
    CIoViewBase* v = m_IoViewsPtr[i];
    if (!v) continue;
    const bool show = v->m_StrTabShowName == Info.m_StrName;
    // Layout is left out, because RecalcLayout would park every view except the active one,
    // including others of the same name shown here.
    ShowView(v, show, false);
    if (!show) continue;
    last = v;
    // A view parked by the manager has no room: it takes the views' area.
    CRect rc;
    // A parked view still has a screen position but neither width nor height, which is what
    // IsRectEmpty detects.
    v->GetWindowRect(&rc);
    if (rc.IsRectEmpty() && v->m_hWnd) v->MoveWindow(&m_RectView, TRUE);
  }
  // The last view shown decides the pane's expansion, by the rule ShowCurrentTabView uses. Without
  // a match the pane stays as it is.
  if (!m_bClosing && last)
    if (const T_IoViewObject* row = GetIoViewTypeInfo(last)) {
      if (row->m_eExpandMode != 0 && !m_bExpanded)
        ExpandIoView(true, last, false);
      else if (row->m_eExpandMode == 0 && m_bExpanded)
        ExpandIoView(false, last, false);
    }
}
