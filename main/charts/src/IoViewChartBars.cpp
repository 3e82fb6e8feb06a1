// The chart's button bars: the top strip (period and zoom buttons, the
// K-line or trend group at its right end, the merch name with its arrows or
// a row of merch buttons, the user-block button), the bottom indicator tabs
// with their scroll buttons, their colours and pictures from the skin, and
// the language and skin updates of the chart.
#include <algorithm>

#include "BlockManager.h"
#include "ChartRegion.h"
#include "DrawnPicture.h"
#include "FontFactory.h"
#include "FormulaLib.h"
#include "FormularContent.h"
#include "ImageHelper.h"
#include "IndexParam.h"
#include "IoViewChart.h"
#include "IoViewManager.h"
#include "Language.h"
#include "MPIChildFrame.h"
#include "Merch.h"
#include "PgfManager.h"
#include "RegionViewParam.h"
#include "SkinManager.h"
#include "UtilTool.h"

namespace {

// Returns the skin's single colour number i. The local starts at 0, so the result is black if the
// skin manager writes nothing to it.
COLORREF SkinOne(int i) {
  unsigned long c = 0;
  CSkinManager::Ins().GetOneColor(i, c);
  return static_cast<COLORREF>(c);
}

void SkinThree(int i, COLORREF& a, COLORREF& b, COLORREF& c) {
  unsigned long x = 0, y = 0, z = 0;
  CSkinManager::Ins().GetThreeColor(i, x, y, z);
  a = static_cast<COLORREF>(x), b = static_cast<COLORREF>(y), c = static_cast<COLORREF>(z);
}

const char16_t* ArialFace() { return gFontFactory.GetExistFontName(u"Arial"); }

// The width of a caption in the bars' measuring font (height -13, Arial).
int CaptionWidth(CWnd* pWnd, const CString& StrText) {
  // With no window there is no DC to measure with, so the width is estimated at 7 pixels a
  // character: four characters give 28.
  if (!pWnd || !pWnd->m_hWnd) return StrText.GetLength() * 7;
  CClientDC dc(pWnd);
  CFont font;
  font.CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                  DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, ArialFace());
  CFont* old = dc.SelectObject(&font);
  const CSize sz = dc.GetTextExtent(StrText);
  // The old font has to go back before the function ends: font is declared after dc and so is
  // destroyed first, while it would still be selected.
  if (old) dc.SelectObject(old);
  return sz.cx;
}

// Returns the id of the first visible, enabled button under pt. The bar maps are walked in
// ascending id order, so on a pixel shared by two overlapping neighbours the lower id wins. A miss
// is -1 and must be tested as such, because 0 is the real id of the first general button.
template <class Map>
int HitFirst(Map& m, CPoint pt) {
  for (auto& [id, b] : m)
    if (b.IsVisiable() && b.IsEnable() && b.PtInButton(pt)) return id;
  return -1;
}

// One row of a button table. The row order sets the order on screen, and count is passed on to
// CreateButton as the image count.
struct T_BtnRow {
  UINT id;
  int width;
  // The simplified caption is given to CreateButton; trad then goes through SetCaption with FALSE
  // as its last argument, the form used for traditional text.
  const char16_t* caption;
  const char16_t* trad;
  UINT count;
};

// clang-format off
const T_BtnRow kGeneralRows[] = {
  {0, 60, u"分时", u"分時", 3},        {32790, 60, u"1分", u"1分", 3},      {32792, 60, u"5分", u"5分", 3},
  {32793, 60, u"15分", u"15分", 3},    {32794, 60, u"30分", u"30分", 3},    {32795, 60, u"60分", u"60分", 3},
  {32796, 60, u"多分钟", u"多分鐘", 3}, {32791, 60, u"日线", u"日線", 3},    {32798, 60, u"周线", u"周線", 3},
  {32804, 83, u"更多周期 ▼", u"更多周期 ▼", 0},
  {32820, 60, u"放大", u"放大", 0},    {32821, 60, u"缩小", u"縮小", 0},    {32822, 60, u"左移", u"左移", 0},
  {32823, 60, u"右移", u"右移", 0},
};
// clang-format on

// The two user-block pictures: a "+" square (not in the block) and a filled
// tick square (in it), 14 x 14.
Gdiplus::Image* MakeUserBlockImage(bool bIn) {
  // The caller owns the new bitmap; LoadBarImages keeps it in m_apBarImages and deletes it at the
  // next load.
  auto* bmp = new Gdiplus::Bitmap(14, 14);
  Gdiplus::Graphics g(bmp);
  g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
  const Gdiplus::Color edge(255, 200, 60, 60), face(255, 200, 60, 60), white(255, 255, 255, 255);
  if (bIn) {
    Gdiplus::SolidBrush fill(face);
    g.FillRectangle(&fill, 0.f, 0.f, 14.f, 14.f);
    Gdiplus::Pen tick(white, 2);
    const Gdiplus::PointF pts[] = {{3, 7}, {6, 10}, {11, 4}};
    g.DrawLines(&tick, pts, 3);
  } else {
    Gdiplus::Pen border(edge, 1);
    // The half-pixel origin and the size of 13 put the one-pixel pen on the centres of pixels 0 to
    // 13, so the border fills the outermost pixels of the 14 x 14 square.
    g.DrawRectangle(&border, 0.5f, 0.5f, 13.f, 13.f);
    Gdiplus::SolidBrush plus(edge);
    // Two bars, 8 x 2 and 2 x 8, cross at the centre (7, 7): the flat one covers x 3 to 11 and y 6
    // to 8, the upright one the reverse.
    g.FillRectangle(&plus, 3.f, 6.f, 8.f, 2.f);
    g.FillRectangle(&plus, 6.f, 3.f, 2.f, 8.f);
  }
  return bmp;
}

// Loads the skin picture numbered iPath, or returns null when the skin has no path for it or the
// file can't be read. The caller owns the result.
Gdiplus::Image* LoadSkinImage(int iPath) {
  CString path;
  if (!CSkinManager::Ins().GetImagePath(iPath, path, CString()) || path.IsEmpty()) return nullptr;
  auto* img = Gdiplus::Image::FromFile(path.GetString());
  // FromFile can return an object even when loading failed, so the status decides whether the
  // picture is usable; a failed one is deleted here and reported as null.
  if (img && img->GetLastStatus() != Gdiplus::Ok) {
    delete img;
    img = nullptr;
  }
  return img;
}

}  // namespace

// ---- building the top bar ----

void CIoViewChart::CreateTopBar() {
  // The pictures come first because the groups below take their pointers from m_apBarImages. The
  // colours come last because ApplyBarColors reaches just the buttons already in the maps, and it
  // replaces the background that FramedBarButton set.
  LoadBarImages();
  CreateGeneralGroup();
  CreateSecondGroup();
  CreateKLineGroup();
  CreateTrendGroup();
  CreateMorePeriodItems();
  if (m_bShowExpBtn) CreateMerchListGroup();
  ApplyBarColors();
}

// The tabs are created with no height; LayoutIndexTabs places them at the bottom edge later.
void CIoViewChart::CreateBottomBar() {
  BuildIndexTabs();
  ApplyBarColors();
}

void CIoViewChart::LayoutBars() {
  if (m_bNoBars) return;
  // The K-line and trend groups are both laid out whatever the chart kind, and each stores
  // m_iRightGroupWidth just for its own kinds. The merch list comes after them and moves
  // m_iGeneralEnd, which is why DrawTopBar compares the right-hand buttons with that limit again.
  LayoutKLineGroup();
  LayoutTrendGroup();
  LayoutSecondGroup();
  if (m_bShowExpBtn) LayoutMerchListGroup();
  if (m_bShowIndexToolBar) LayoutIndexTabs();
}

namespace {

// A bar button with its caption (the traditional one when given) in the bar's face.
CNCButton BarButton(CWnd* pOwner, LPRECT pRect, Gdiplus::Image* pImage, UINT nCount, UINT nId,
                    const char16_t* pszCaption, const char16_t* pszTradCaption, float fSize) {
  CNCButton b;
  // The button is created with the simplified caption, then given the traditional one; a null
  // pszTradCaption falls back to the simplified text.
  b.CreateButton(pszCaption, pRect, pOwner, pImage, nCount, nId);
  b.SetCaption(pszTradCaption ? pszTradCaption : pszCaption, FALSE, FALSE);
  b.SetFont(ArialFace(), fSize);
  b.SetTextOffPos(CPoint(0, 1));
  return b;
}

// The framed kind of the general, K-line and trend groups: on the view's
// background, its picture inset by a pixel.
CNCButton FramedBarButton(CWnd* pOwner, LPRECT pRect, Gdiplus::Image* pImage, UINT nCount, UINT nId,
                          const char16_t* pszCaption, const char16_t* pszTradCaption, COLORREF clrBkg) {
  CNCButton b = BarButton(pOwner, pRect, pImage, nCount, nId, pszCaption, pszTradCaption, 9.0f);
  b.SetBtnBkgColor(clrBkg);
  b.SetAreaOffset(CRect(1, 1, 1, 1));
  b.EnableDrawEx(1);
  return b;
}

}  // namespace

void CIoViewChart::AddFramedButton(std::map<int, CNCButton>& aGroup, LPRECT pRect, Gdiplus::Image* pImage, UINT nCount,
                                   UINT nId, const char16_t* pszCaption, const char16_t* pszTradCaption) {
  // Assigning through the id replaces an existing button, so creating a group again doesn't leave
  // duplicates.
  aGroup[static_cast<int>(nId)] =
      FramedBarButton(this, pRect, pImage, nCount, nId, pszCaption, pszTradCaption, GetIoViewColor(ESCBackground));
}

void CIoViewChart::AddSecondGroupButton(LPRECT pRect, Gdiplus::Image* pImage, UINT nCount, UINT nId,
                                        const char16_t* pszCaption, const char16_t* pszTradCaption) {
  // These buttons use a larger face, 11.8 against 9.0 in the other groups, and skip the framed
  // settings.
  m_mapBtnSecond[static_cast<int>(nId)] =
      BarButton(this, pRect, pImage, nCount, nId, pszCaption, pszTradCaption, 11.8f);
}

void CIoViewChart::AddMerchListButton(LPRECT pRect, Gdiplus::Image* pImage, UINT nCount, UINT nId,
                                      const char16_t* pszCaption, const char16_t* pszTradCaption) {
  CNCButton b = BarButton(this, pRect, pImage, nCount, nId, pszCaption, pszTradCaption, 9.0f);
  b.EnableDrawEx(1);
  m_mapBtnMerchList[static_cast<int>(nId)] = b;
}

// Builds the period and zoom buttons from kGeneralRows and the user-block button after them, all
// at fixed widths. m_iGeneralEnd ends up as the right edge of the last one and is the limit the
// right-hand groups may not cross.
void CIoViewChart::CreateGeneralGroup() {
  m_mapBtnGeneral.clear();
  m_iGeneralEnd = 60;
  const int top = m_iTopBarOffset;
  int x = 0;
  for (const T_BtnRow& r : kGeneralRows) {
    CRect rc(x, top, x + r.width, top + 22);
    AddFramedButton(m_mapBtnGeneral, &rc, nullptr, r.count, r.id, r.caption, r.trad);
    // Each button starts on the last pixel column of the one before, so their borders share a
    // line. Nine steps of 59, one of 82 and four of 59 bring x to 849; the user-block button then
    // spans 855 to 869.
    x = rc.right - 1;
  }
  CNCButton& first = m_mapBtnGeneral[0];
  first.SetCustomFrameLineSign(1);
  first.SetDrawCustomLine(0, 1, 1, 1);
  first.SetDrawExLine(0, 1);
  // the user-block button 5 pixels after the last one, 14 x 14
  const int left = x + 1 + 5;
  CRect rc(left, top + 4, left + 14, top + 18);
  AddFramedButton(m_mapBtnGeneral, &rc, m_apBarImages[0], 1, 25, u"", u"");
  // The state must match the picture just handed over, m_apBarImages[0], since
  // UpdateUserBlockButton swaps pictures only when the state and the block membership differ.
  m_iUserBlockImage = kUserBlockNotIn;
  m_iGeneralEnd = rc.right;
}

// Creates the arrows, 18 and 20, and the merch name between them, 19. Their rectangles stay empty,
// and DrawTopBar skips them, until LayoutSecondGroup has placed them.
void CIoViewChart::CreateSecondGroup() {
  if (m_bShowTopMerchBar) m_mapBtnSecond.clear();
  CRect rc(0, 0, 0, 0);
  AddSecondGroupButton(&rc, m_apBarImages[2], 3, 18, u"", u"");
  AddSecondGroupButton(&rc, nullptr, 3, 19, u"", u"");
  AddSecondGroupButton(&rc, m_apBarImages[3], 3, 20, u"", u"");
}

// The position on screen comes from the ids, not from the order of these calls: LayoutKLineGroup
// walks the map upwards from the right edge, so 10 stands rightmost, then 11, 12 and 17 towards
// the left.
void CIoViewChart::CreateKLineGroup() {
  CRect rc(0, 0, 0, 0);
  AddFramedButton(m_mapBtnKLine, &rc, nullptr, 0, 17, u"复权", u"復權");
  AddFramedButton(m_mapBtnKLine, &rc, nullptr, 0, 11, u"全屏", u"全屏");
  AddFramedButton(m_mapBtnKLine, &rc, nullptr, 0, 10, u"隐藏主图指标", u"隱藏主圖指標");
  AddFramedButton(m_mapBtnKLine, &rc, nullptr, 0, 12, u"画线", u"畫線");
}

// As in the K-line group the lowest id stands rightmost, so the full-screen button 1 is at the
// edge and the auction button 2 to its left.
void CIoViewChart::CreateTrendGroup() {
  CRect rc(0, 0, 0, 0);
  AddFramedButton(m_mapBtnTrend, &rc, nullptr, 0, 2, u"竞价", u"競價");
  AddFramedButton(m_mapBtnTrend, &rc, nullptr, 0, 1, u"全屏", u"全屏");
}

// Makes one button for each special merch, up to kMaxMerchListButtons. The id is kMerchListFirstId
// plus the index, so an id leads back to its entry in m_aSpecialMerchs as long as that list keeps
// its order.
void CIoViewChart::CreateMerchListGroup() {
  m_mapBtnMerchList.clear();
  for (size_t i = 0; i < m_aSpecialMerchs.size() && i < size_t(kMaxMerchListButtons); ++i) {
    CRect rc(0, 0, 0, 0);
    const CString cap = m_aSpecialMerchs[i].m_StrCaption;
    // The same caption serves both languages, and UpdateTopBarStates compares it with the current
    // merch's name to find the button to check.
    AddMerchListButton(&rc, nullptr, 3, static_cast<UINT>(kMerchListFirstId + i), cap.GetString(), cap.GetString());
  }
  if (m_bShowExpBtn) LayoutMerchListGroup();
}

// These entries live in a list of their own, outside the button maps, so the hit tests,
// ApplyBarColors and the top bar's painting don't touch them. LoadBarImages calls this again to
// give them the new m_apBarImages[4].
void CIoViewChart::CreateMorePeriodItems() {
  m_aMorePeriodItems.clear();
  const T_BtnRow rows[] = {{32799, 0, u"月线", u"月線", 3}, {32800, 0, u"季线", u"季線", 3}, {32801, 0, u"年线", u"年線", 3}};
  for (const T_BtnRow& r : rows) {
    CNCButton b;
    CRect rc(0, 0, 0, 0);
    b.CreateButton(r.caption, &rc, this, m_apBarImages[4], 3, r.id);
    b.SetCaption(r.trad, FALSE, FALSE);
    m_aMorePeriodItems.push_back(b);
  }
}

// ---- layouts ----

void CIoViewChart::LayoutKLineGroup() {
  if (!m_hWnd) return;
  CRect client;
  GetClientRect(&client);
  int total = 0;
  bool first = true;
  for (auto& [id, b] : m_mapBtnKLine) {
    const int w = CaptionWidth(this, b.GetCaption()) + 20;
    // Every button after the first adds a pixel less, so neighbours overlap by one. With a right
    // edge of 1000 and widths 60 and 50, the first spans 940 to 1000 and the second 891 to 941.
    total += first ? w : w - 1;
    first = false;
    const int left = client.right - total;
    CRect rc(left, m_iTopBarOffset, left + w, m_iTopBarOffset + 22);
    // A button that would run into the general group gets an empty rectangle, which DrawTopBar
    // takes as hidden. Its width still counts in total, so those further left are hidden too.
    if (left < m_iGeneralEnd) rc.SetRectEmpty();
    b.SetRect(&rc);
  }
  if (GetChartKind() == ECKKLine || GetChartKind() == ECKKLineArbitrage) m_iRightGroupWidth = total;
}

void CIoViewChart::LayoutTrendGroup() {
  if (!m_hWnd) return;
  CRect client;
  GetClientRect(&client);
  int total = 0;
  for (auto& [id, b] : m_mapBtnTrend) {
    const int w = CaptionWidth(this, b.GetCaption()) + 20;
    // Full widths are added here, so the buttons touch without overlapping: with a right edge of
    // 1000 and two widths of 50 they span 950 to 1000 and 900 to 950.
    total += w;
    const int left = client.right - total;
    CRect rc(left, m_iTopBarOffset, left + w, m_iTopBarOffset + 22);
    if (left < m_iGeneralEnd) rc.SetRectEmpty();
    b.SetRect(&rc);
  }
  if (GetChartKind() != ECKKLine && GetChartKind() != ECKKLineArbitrage) m_iRightGroupWidth = total;
}

void CIoViewChart::LayoutSecondGroup() {
  // The size test comes before the lookups by [] below, which would otherwise insert empty buttons
  // into the map. When the merch list is shown in its place, this group isn't laid out.
  if (!m_hWnd || !m_bShowTopMerchBar || m_bShowExpBtn || m_mapBtnSecond.size() < 3) return;
  CRect client;
  GetClientRect(&client);
  const int top = (m_iTopBarOffset - 20) / 2;
  // The name is at least 160 wide, which makes the whole group 220. In a client 1000 wide it then
  // starts at 390: arrow 390 to 410, name 420 to 580, arrow 590 to 610.
  const int name = std::max(160, CaptionWidth(this, m_mapBtnSecond[19].GetCaption()) + 15);
  const int whole = 20 + 10 + name + 10 + 20;
  int x = client.left + (client.Width() - whole) / 2;
  CRect prev(x, top, x + 20, top + 20);
  x = prev.right + 10;
  CRect mid(x, top, x + name, top + 20);
  x = mid.right + 10;
  CRect next(x, top, x + 20, top + 20);
  m_mapBtnSecond[18].SetRect(&prev);
  m_mapBtnSecond[19].SetRect(&mid);
  m_mapBtnSecond[20].SetRect(&next);
}

void CIoViewChart::LayoutMerchListGroup() {
  // each button as wide as its caption + 8, one after the other from the
  // general group's end (2 pixels gap); the group's end moves past them
  const int start = m_iGeneralEnd + 2;
  int x = start, last = 0;
  for (auto& [id, b] : m_mapBtnMerchList) {
    const int w = CaptionWidth(this, b.GetCaption()) + 8;
    CRect rc(x, 2, x + w, 24);
    b.SetRect(&rc);
    x = rc.right;
    last = rc.right;
  }
  m_iGeneralEnd = m_mapBtnMerchList.empty() ? 0 : last;
}

// ---- hit tests ----

int CIoViewChart::HitTestGeneralGroup(CPoint pt) { return HitFirst(m_mapBtnGeneral, pt); }
int CIoViewChart::HitTestSecondGroup(CPoint pt) { return HitFirst(m_mapBtnSecond, pt); }
int CIoViewChart::HitTestKLineGroup(CPoint pt) { return HitFirst(m_mapBtnKLine, pt); }
int CIoViewChart::HitTestTrendGroup(CPoint pt) { return HitFirst(m_mapBtnTrend, pt); }
int CIoViewChart::HitTestMerchListGroup(CPoint pt) { return HitFirst(m_mapBtnMerchList, pt); }

// ---- states ----

void CIoViewChart::UpdateTopBarStates(CWnd* pFrame) {
  const E_ChartKind k = GetChartKind();
  const bool bKLine = k == ECKKLine || k == ECKKLineArbitrage;
  // The checks are left alone while this window holds the mouse capture.
  if (pFrame && ::GetCapture() != m_hWnd) {
    const int period = bKLine ? GetShownPeriod() : -1;
    for (auto& [id, b] : m_mapBtnGeneral) {
      if (id >= 32790 && id <= 32805) {
        // A period button's id is 32790 plus the shown period, so period 1 checks 32791, the day
        // button. The id range keeps the zoom buttons, the user-block button and button 0 out of
        // this rule. On other charts every period in the range is unchecked and button 0 is
        // checked instead.
        const BOOL want = (bKLine && id == 32790 + period) ? TRUE : FALSE;
        if (b.GetCheck() != want) b.SetCheckStatus(want, FALSE);
      }
    }
    if (auto it = m_mapBtnGeneral.find(0); it != m_mapBtnGeneral.end()) it->second.SetCheckStatus(!bKLine, FALSE);
    if (k == ECKTrend)
      if (auto it = m_mapBtnTrend.find(2); it != m_mapBtnTrend.end())
        it->second.SetCheckStatus(IsAuctionShown() ? TRUE : FALSE, FALSE);
  }
  if (bKLine) {
    // bHide means there is something to hide: a main-chart index whose formula has the flag set,
    // or GetShowSaneIndexFlag being true. The caption then offers to hide, otherwise to show.
    bool bHide = false;
    if (T_MerchNodeUserData* p = GetMainNode())
      for (INT_PTR i = p->aIndexs.GetSize() - 1; i >= 0 && !bHide; --i) {
        T_IndexParam* x = p->aIndexs[i];
        if (!x || !x->bMainIndex) continue;
        CFormularContent* f = FindFormula(x->GetName());
        if (f && (f->m_dwFlag & 0x100000)) bHide = true;
      }
    if (!bHide && GetShowSaneIndexFlag()) bHide = true;
    if (auto it = m_mapBtnKLine.find(10); it != m_mapBtnKLine.end()) {
      // Both language texts are set, simplified with TRUE as the last argument and traditional
      // with FALSE, so they have to be changed together.
      it->second.SetCaption(bHide ? u"隐藏主图指标" : u"显示主图指标", TRUE, TRUE);
      it->second.SetCaption(bHide ? u"隱藏主圖指標" : u"顯示主圖指標", TRUE, FALSE);
    }
  }
  if (m_bShowExpBtn && m_pMerchXml)
    for (auto& [id, b] : m_mapBtnMerchList) {
      const bool same = b.GetCaption() == m_pMerchXml->m_StrMerchName;
      // The check is written only when it changes, so painting over and over doesn't set the same
      // state again.
      if (same && !b.GetCheck())
        b.SetCheckStatus(TRUE, FALSE);
      else if (!same && b.GetCheck())
        b.SetCheckStatus(FALSE, TRUE);
    }
}

// Turns a period and its count into a button id: period 6 with count 15 gives 32793, the 15-minute
// button. A pair without a case, such as 6 with count 7, leaves id at -1 and nothing is checked.
// The same happens when the general group has no button for the id.
void CIoViewChart::CheckPeriodButton(int iPeriod, int iCount) {
  int id = -1;
  if (iPeriod == 6 && iCount >= 1 && iCount <= 720) {
    switch (iCount) {
      case 1: id = 32790; break;
      case 5: id = 32792; break;
      case 15: id = 32793; break;
      case 30: id = 32794; break;
      case 60: id = 32795; break;
      case 180: id = 32802; break;
      case 240: id = 32803; break;
      default: break;
    }
  } else if (iPeriod == 7 && iCount == 1) {
    id = 32791;
  } else if (iPeriod == 8) {
    id = 32798;
  } else if (iPeriod == 9) {
    id = 32799;
  }
  if (id < 0) return;
  if (auto it = m_mapBtnGeneral.find(id); it != m_mapBtnGeneral.end()) it->second.SetCheck(TRUE, TRUE);
}

void CIoViewChart::SetMerchNameButtonText(const CString& StrText) {
  if (!m_bShowTopToolBar || m_mapBtnSecond.empty()) return;
  if (auto it = m_mapBtnSecond.find(19); it != m_mapBtnSecond.end()) it->second.SetCaption(StrText, TRUE, TRUE);
  // The name's width sets the width and start of the whole group, so a new caption needs a new
  // layout.
  LayoutSecondGroup();
}

void CIoViewChart::ResetTopBar() {
  // The offset has to be 0 before CreateGeneralGroup, which takes the top of its buttons from it.
  // The new buttons carry creation colours, hence the ApplyBarColors at the end.
  m_iTopBarOffset = 0;
  CreateGeneralGroup();
  CreateSecondGroup();
  ApplyBarColors();
}

// Shows whether the current merch is in the user's block and returns the picture state.
// m_iUserBlockImage remembers the picture last set, so repeated idle calls replace it only when
// membership changes. No merch counts as not in the block.
int CIoViewChart::UpdateUserBlockButton() {
  auto it = m_mapBtnGeneral.find(25);
  if (it == m_mapBtnGeneral.end() || !m_bShowTopToolBar) return m_iUserBlockImage;
  const bool bIn = m_pMerchXml && CUserBlockManager::Instance()->BeMerchInBlock(m_pMerchXml, u"我的自选");
  if (m_iUserBlockImage == kUserBlockIn && !bIn) {
    it->second.SetImageCount(1, FALSE);
    it->second.SetImage(m_apBarImages[0], TRUE);
    m_iUserBlockImage = kUserBlockNotIn;
  } else if (m_iUserBlockImage == kUserBlockNotIn && bIn) {
    it->second.SetImageCount(1, FALSE);
    it->second.SetImage(m_apBarImages[1], TRUE);
    m_iUserBlockImage = kUserBlockIn;
  }
  return m_iUserBlockImage;
}

LRESULT CIoViewChart::OnIdleUpdateCmdUI(WPARAM, LPARAM) {
  CWnd* frame = GetTopLevelFrame();
  if (!frame) frame = GetParentFrame();
  if (frame) UpdateUserBlockButton();
  return 0;
}

// ---- painting the top bar ----

void CIoViewChart::DrawTopBar(CDC* pDC) {
  if (!pDC || !m_hWnd || m_bNoBars || m_mapBtnGeneral.empty()) return;
  CRect client;
  GetClientRect(&client);
  CRect bar = client;
  bar.bottom = std::min(client.bottom, LONG(bar.top + m_iTopBarOffset + m_iTopBarHeight));
  if (bar.IsRectEmpty()) return;
  CDC mem;
  mem.CreateCompatibleDC(pDC);
  CBitmap bmp;
  // The bitmap has the size of the whole client area, so the buttons draw at their window
  // coordinates without a shift, though just the bar's part is filled and copied.
  bmp.CreateCompatibleBitmap(pDC, client.Width(), client.Height());
  CBitmap* oldBmp = mem.SelectObject(&bmp);
  mem.FillSolidRect(&bar, SkinOne(21));
  mem.SetBkMode(TRANSPARENT);
  UpdateTopBarStates(GetParentFrame());
  CRect clip;
  pDC->GetClipBox(&clip);
  const E_ChartKind k = GetChartKind();
  {
    // The GDI+ object lives in a block of its own so that it is finished with the memory DC before
    // GDI draws lines on it and copies it.
    Gdiplus::Graphics g(mem.GetSafeHdc());
    for (auto& [id, b] : m_mapBtnGeneral) {
      CRect rc, both;
      b.GetRect(rc);
      // An empty clip box counts as no limit and draws everything; otherwise buttons outside the
      // area being repainted are skipped.
      if (clip.IsRectEmpty() || both.IntersectRect(&rc, &clip)) b.DrawButton(&g);
    }
    if (k == ECKKLine || k == ECKKLineArbitrage) {
      for (auto& [id, b] : m_mapBtnKLine) {
        CRect rc;
        b.GetRect(rc);
        if (rc.IsRectEmpty() || rc.left < m_iGeneralEnd) continue;
        // Button 17 needs m_bMerchReportType14 and a chart that isn't an arbitrage one. It has the
        // highest id and so stands leftmost, which means leaving it out opens no gap between the
        // others.
        if (id == 17 && (!m_bMerchReportType14 || k == ECKKLineArbitrage)) continue;
        b.DrawButton(&g);
      }
    } else if (k != ECKTrendArbitrage) {
      for (auto& [id, b] : m_mapBtnTrend) {
        CRect rc;
        b.GetRect(rc);
        if (rc.IsRectEmpty() || rc.left < m_iGeneralEnd || !b.IsVisiable()) continue;
        b.DrawButton(&g);
      }
    }
    if (m_bShowTopMerchBar && k != ECKKLineArbitrage && k != ECKTrendArbitrage)
      for (auto& [id, b] : m_mapBtnSecond) {
        CRect rc;
        b.GetRect(rc);
        if (!rc.IsRectEmpty()) b.DrawButton(&g);
      }
    if (m_bShowExpBtn)
      for (auto& [id, b] : m_mapBtnMerchList) b.DrawButton(&g);
  }
  CPen pen(PS_SOLID, 1, SkinOne(22));
  CPen* oldPen = mem.SelectObject(&pen);
  // With the merch strip shown, lines mark its top and its last row, just above the period
  // buttons. The line under the whole bar is drawn in either case.
  if (m_bShowTopMerchBar) {
    mem.MoveTo(bar.left, bar.top);
    mem.LineTo(bar.right, bar.top);
    mem.MoveTo(bar.left, bar.top + m_iTopBarOffset - 1);
    mem.LineTo(bar.right, bar.top + m_iTopBarOffset - 1);
  }
  mem.MoveTo(bar.left, bar.bottom - 1);
  mem.LineTo(bar.right, bar.bottom - 1);
  if (oldPen) mem.SelectObject(oldPen);
  pDC->BitBlt(bar.left, bar.top, bar.Width(), bar.Height(), &mem, bar.left, bar.top, SRCCOPY);
  // bmp is destroyed before mem, so it must be deselected first.
  mem.SelectObject(oldBmp);
  // This removes the clip region of the caller's DC, so later drawing on pDC is no longer limited
  // by it.
  pDC->SelectClipRgn(nullptr);
}

// ---- the bottom tabs ----

void CIoViewChart::BuildIndexTabs() {
  m_mapBottomBtn.clear();
  // The default names are chosen by chart kind only while the list is empty; a filled list is used
  // as it stands. A tick chart with an empty list gets no tabs and switches the index toolbar off.
  if (m_aDefaultIndexNames.GetSize() == 0) {
    const E_ChartKind k = GetChartKind();
    if (k == ECKTick) {
      m_bShowIndexToolBar = 0;
      return;
    }
    static const char16_t* const kKLine[] = {u"狙击手", u"三线出击", u"主力吸筹", u"主力出货", u"MA",  u"BOLL",
                                             u"VOL",    u"MACD",     u"KDJ",      u"RSI",      u"BIAS", u"CCI",
                                             u"DMI",    u"CR",       u"PSY",      u"KD",       u"DMA"};
    static const char16_t* const kTrend[] = {u"VOL", u"主力吸筹", u"MACD", u"KDJ", u"RSI", u"BIAS", u"CCI",
                                             u"DMI", u"CR",       u"PSY",  u"KD",  u"DMA", u"TRIX"};
    const bool bKLine = k == ECKKLine || k == ECKKLineArbitrage;
    const auto* names = bKLine ? kKLine : kTrend;
    const size_t n = bKLine ? std::size(kKLine) : std::size(kTrend);
    for (size_t i = 0; i < n; ++i) {
      CString name(names[i]);
      if (!bKLine && i == 1) name = CLanguage::GetInistance().ConvertTS(name);
      // A name without a known formula is dropped here, so the tabs close up instead of leaving a
      // gap.
      if (FindFormula(name)) m_aDefaultIndexNames.Add(name);
    }
  }
  // Tabs are 60 wide and 59 apart, so tab 3 spans 177 to 237. The zero height keeps them undrawn
  // until LayoutIndexTabs shows them.
  CRect rc(0, 0, 60, 0);
  for (INT_PTR i = 0; i < m_aDefaultIndexNames.GetSize() && i < kMaxIndexTabs; ++i) {
    AddIndexTab(&rc, static_cast<UINT>(kFirstTabId + i), m_aDefaultIndexNames[i], CString());
    rc.OffsetRect(59, 0);
  }
}

void CIoViewChart::AddIndexTab(LPRECT pRect, UINT nId, const CString& StrCaption, const CString& StrValue) {
  CPolygonButton b;
  const CString cap = LgConvertTS(StrCaption);
  b.CreateButton(cap.GetString(), pRect, this, nId, 0, BTN_PARALLELOGRAM);
  // The value 0 marks an index tab. UpdateIndexTabStates matches such tabs with the chart's
  // indexes, while 1 or more is matched with the active page's name.
  b.SetOpenPgf(0);
  b.EnableDrawEx(1);
  if (!StrValue.IsEmpty()) b.SetValue(StrValue);
  b.SetFont(ArialFace(), 9.0f);
  // The first tab alone gets the extra line, so it must be added while the map is still empty.
  if (m_mapBottomBtn.empty()) b.SetDrawExLine(0, 1);
  m_mapBottomBtn[static_cast<int>(nId)] = b;
}

// Places the scroll buttons, carries out a pending scroll and shows the tabs that fit. Scrolling
// works on the tabs' present rectangles, so hidden tabs must keep their horizontal place.
void CIoViewChart::LayoutIndexTabs() {
  if (!m_hWnd) return;
  CRect client;
  GetClientRect(&client);
  const int R = client.right, B = client.bottom;
  for (int which = 0; which < 2; ++which) {
    CNCButton& b = which == 0 ? m_BtnTabRight : m_BtnTabLeft;
    const UINT id = which == 0 ? 101 : 100;
    // The scroll buttons are created at the first layout and known afterwards by their ids.
    // ApplyBarColors skips them until they have those ids, so it has to run again after the
    // creation.
    if (b.GetControlId() != id) {
      CRect none(0, 0, 0, 0);
      b.CreateButton(which == 0 ? u">>" : u"<<", &none, this, nullptr, 0, id);
      b.SetTextOffPos(which == 0 ? CPoint(-5, 0) : CPoint(5, 0));
      ApplyBarColors();
    }
  }
  m_BtnTabRight.SetMouseLeave();
  m_BtnTabLeft.SetMouseLeave();
  CRect rr(R - 30, B - 22, R, B - 1), rl(R - 70, B - 22, R - 40, B - 1);
  m_BtnTabRight.SetRect(&rr);
  m_BtnTabLeft.SetRect(&rl);
  // This needs the left scroll button's rectangle set just above. With no tabs the layout ends
  // here.
  if (!UpdateScrollButtons()) return;
  int move = 0;
  if (m_iTabScrollRequest == 1) {
    // Searching from the last tab backwards finds the hidden tab nearest the left edge. One 60
    // wide at -59 gives a move of 59 and lands on 0.
    for (auto it = m_mapBottomBtn.rbegin(); it != m_mapBottomBtn.rend(); ++it) {
      CRect rc;
      it->second.GetRect(rc);
      if (rc.left < 0) {
        move = rc.Width() - 1;
        break;
      }
    }
  } else if (m_iTabScrollRequest == 2) {
    for (auto& [id, b] : m_mapBottomBtn) {
      CRect rc;
      b.GetRect(rc);
      if (rc.left >= 0) {
        // The first tab at or right of 0 is pushed out by its width less the shared pixel: 0 to 60
        // becomes -59 to 1, and its neighbour moves from 59 to 0.
        move = -(rc.Width() - 1);
        break;
      }
    }
  }
  for (auto& [id, b] : m_mapBottomBtn) {
    CRect rc;
    b.GetRect(rc);
    rc.OffsetRect(move, 0);
    // A tab shows only when it fits whole: with R at 1000 its left must be 0 or more and its right
    // below 940. Others lose just their height; their left and right stay for the next scroll.
    if (rc.right >= R - 60 || rc.left < 0)
      rc.top = rc.bottom = 0;
    else
      rc.top = B - 22, rc.bottom = B;
    b.SetRect(&rc);
  }
  // The request is used up here, otherwise the next resize would scroll again.
  m_iTabScrollRequest = 0;
}

// Enables both scroll buttons together when the first tab is off the left side or the last one
// starts beyond the left scroll button. The return value says whether there are tabs at all, not
// whether scrolling is possible.
bool CIoViewChart::UpdateScrollButtons() {
  if (m_mapBottomBtn.empty()) return false;
  CRect first, last, left;
  m_mapBottomBtn.begin()->second.GetRect(first);
  m_mapBottomBtn.rbegin()->second.GetRect(last);
  m_BtnTabLeft.GetRect(left);
  const BOOL on = (first.left < 0 || last.left > left.left) ? TRUE : FALSE;
  m_BtnTabLeft.EnableButton(on, FALSE);
  m_BtnTabRight.EnableButton(on, FALSE);
  return true;
}

void CIoViewChart::ScrollTabsLeft() {
  // m_iFirstTab counts the tabs scrolled off the left side. The tests here and in ScrollTabsRight
  // stop it at 0 and at one less than the number of tabs, so with three tabs it ends at 2.
  if (m_iFirstTab <= 0) return;
  --m_iFirstTab;
  m_iTabScrollRequest = 1;
  LayoutIndexTabs();
  if (m_hWnd) Invalidate(FALSE);
}

void CIoViewChart::ScrollTabsRight() {
  if (m_iFirstTab + 1 >= static_cast<int>(m_mapBottomBtn.size())) return;
  ++m_iFirstTab;
  m_iTabScrollRequest = 2;
  LayoutIndexTabs();
  if (m_hWnd) Invalidate(FALSE);
}

// Returns a tab's id, 100 or 101 for the scroll buttons, or -1. Unlike the top bar's tests it
// doesn't ask whether a button is enabled.
int CIoViewChart::HitTestIndexTabBar(CPoint pt) {
  for (auto& [id, b] : m_mapBottomBtn)
    if (b.PtInButton(pt)) return id;
  if (m_BtnTabLeft.PtInButton(pt)) return 100;
  if (m_BtnTabRight.PtInButton(pt)) return 101;
  return -1;
}

void CIoViewChart::UpdateIndexTabStates() {
  T_MerchNodeUserData* p = GetMainNode();
  CMPIChildFrame* page = CPgfManager::Instance() ? CPgfManager::Instance()->GetActivePgfChildFrame() : nullptr;
  if (!p || !page) return;
  const CString pageName = page->GetPgfName();
  for (auto& [id, b] : m_mapBottomBtn) {
    // This pass writes the state of every tab and so clears old checks; the pass over the chart's
    // indexes below only adds checks and must come after it.
    const bool want = (b.GetCaption() == pageName && b.GetOpenPgf() >= 1) ||
                      (!m_StrIndexGroupName.IsEmpty() && b.GetCaption() == m_StrIndexGroupName);
    b.SetCheckStatus(want ? TRUE : FALSE, FALSE);
  }
  if (m_aDefaultIndexNames.GetSize() == 0 || !FindFormula(m_aDefaultIndexNames[0])) return;
  for (INT_PTR i = p->aIndexs.GetSize() - 1; i >= 0; --i) {
    T_IndexParam* x = p->aIndexs[i];
    if (!x) continue;
    for (auto& [id, b] : m_mapBottomBtn)
      if (b.GetOpenPgf() == 0 && b.GetCaption().CompareNoCase(LgConvertTS(x->GetName())) == 0) {
        b.SetCheckStatus(TRUE, FALSE);
        break;
      }
  }
}

void CIoViewChart::DrawIndexTabBar(CDC* pDC) {
  if (!pDC || !m_hWnd || m_bNoBars) return;
  CRect client;
  GetClientRect(&client);
  // The bar is one pixel taller than the 22-pixel tabs, which leaves its top row free for the
  // separator line.
  CRect bar(client.left, std::max(client.top, client.bottom - 23), client.right, client.bottom);
  if (bar.IsRectEmpty()) return;
  CDC mem;
  mem.CreateCompatibleDC(pDC);
  CBitmap bmp;
  bmp.CreateCompatibleBitmap(pDC, client.Width(), client.Height());
  CBitmap* oldBmp = mem.SelectObject(&bmp);
  mem.FillSolidRect(&bar, SkinOne(21));
  CPen pen(PS_SOLID, 1, SkinOne(22));
  CPen* oldPen = mem.SelectObject(&pen);
  mem.MoveTo(bar.left, bar.top);
  mem.LineTo(bar.right, bar.top);
  if (oldPen) mem.SelectObject(oldPen);
  mem.SetBkMode(TRANSPARENT);
  UpdateIndexTabStates();
  CRect clip;
  pDC->GetClipBox(&clip);
  {
    Gdiplus::Graphics g(mem.GetSafeHdc());
    for (auto& [id, b] : m_mapBottomBtn) {
      CRect rc, both;
      b.GetRect(rc);
      if (rc.Height() <= 0) continue;
      if (clip.IsRectEmpty() || both.IntersectRect(&rc, &clip)) b.DrawButton(&g);
    }
    m_BtnTabLeft.DrawButton(&g);
    m_BtnTabRight.DrawButton(&g);
  }
  pDC->BitBlt(bar.left, bar.top, bar.Width(), bar.Height(), &mem, bar.left, bar.top, SRCCOPY);
  mem.SelectObject(oldBmp);
  pDC->SelectClipRgn(nullptr);
}

void CIoViewChart::DrawBottomBar(CDC* pDC) { DrawIndexTabBar(pDC); }

// ---- colours, pictures, language and skin ----

void CIoViewChart::ApplyBarColors() {
  const COLORREF bk = SkinOne(21), frame = SkinOne(22);
  COLORREF f1, f2, f3, t1, t2, t3;
  SkinThree(2, f1, f2, f3);
  SkinThree(3, t1, t2, t3);
  auto paint = [&](CWindowlessButton& b) {
    b.SetTextColor(t1, t2, t3);
    b.SetTextBkgColor(f1, f2, f3);
    b.SetTextFrameColor(frame, frame, frame);
    b.SetBtnBkgColor(bk);
  };
  for (auto* m : {&m_mapBtnGeneral, &m_mapBtnSecond, &m_mapBtnKLine, &m_mapBtnTrend, &m_mapBtnMerchList})
    for (auto& [id, b] : *m) paint(b);
  if (auto it = m_mapBtnSecond.find(19); it != m_mapBtnSecond.end()) {
    // The merch name has the same colours in all three states, so it doesn't change under the
    // mouse. On the white skin its text is 0xB25F36, which a COLORREF reads as red 54, green 95,
    // blue 178. This has to follow the loop above, which would overwrite it.
    const COLORREF t = CSkinManager::Ins().GetSkinType() == ESTWhite ? COLORREF(0xB25F36) : t1;
    it->second.SetTextColor(t, t, t);
    it->second.SetTextBkgColor(f1, f1, f1);
    it->second.SetTextFrameColor(f1, f1, f1);
  }
  for (auto& [id, b] : m_mapBottomBtn)
    if (m_mapIndexBtnStyle.find(id) == m_mapIndexBtnStyle.end()) paint(b);
  for (CNCButton* b : {&m_BtnTabRight, &m_BtnTabLeft}) {
    if (b->GetControlId() != 100 && b->GetControlId() != 101) continue;
    b->SetTextColor(0xB3B2B2, 0xFFFFFF, 0xFFFFFF);
    b->SetTextBkgColor(bk, bk, bk);
    b->SetTextFrameColor(bk, bk, bk);
  }
}

// m_apBarImages owns its pictures: each load deletes the old set, then hands the new pointers to
// the buttons that already exist. On the first load there may be none, and the create functions
// pick the pictures up afterwards.
void CIoViewChart::LoadBarImages() {
  for (Gdiplus::Image*& p : m_apBarImages) {
    delete p;
    p = nullptr;
  }
  m_apBarImages[0] = MakeUserBlockImage(false);
  m_apBarImages[1] = MakeUserBlockImage(true);
  m_apBarImages[2] = LoadSkinImage(72);
  m_apBarImages[3] = LoadSkinImage(73);
  m_apBarImages[4] = LoadSkinImage(71);
  if (auto it = m_mapBtnSecond.find(18); it != m_mapBtnSecond.end() && m_apBarImages[2])
    it->second.SetImage(m_apBarImages[2], FALSE);
  if (auto it = m_mapBtnSecond.find(20); it != m_mapBtnSecond.end() && m_apBarImages[3])
    it->second.SetImage(m_apBarImages[3], FALSE);
  if (!m_aMorePeriodItems.empty()) CreateMorePeriodItems();
  if (auto it = m_mapBtnGeneral.find(25); it != m_mapBtnGeneral.end()) {
    it->second.SetImage(m_apBarImages[0], FALSE);
    it->second.SetImage(m_apBarImages[1], FALSE);
    // The tick was handed over last, so the state has to say it is showing. With kUserBlockNotIn,
    // UpdateUserBlockButton would find nothing to change for a merch outside the block and the
    // tick would stay.
    m_iUserBlockImage = kUserBlockIn;  // the next idle update corrects it
  }
}

COLORREF CIoViewChart::CrossColorOf(COLORREF clrBackground) {
  // Keeps each channel at least 30 away from the background's. Normally it is 180; a background of
  // 151 to 180 gives 210, and 181 to 209 gives 30 more. So 0 becomes 180, 170 becomes 210 and 200
  // becomes 230.
  auto channel = [](int c) { return std::abs(c - 180) < 30 ? (c > 180 ? (c + 30) % 256 : 210) : 180; };
  const int r = channel(GetRValue(clrBackground)), g = channel(GetGValue(clrBackground)),
            b = channel(GetBValue(clrBackground));
  return RGB(r, g, b);
}

void CIoViewChart::UpdateCrossColor() {
  const COLORREF cross = CrossColorOf(GetIoViewColor(ESCBackground));
  if (m_pRegionMain) m_pRegionMain->SetCrossColor(cross);
  for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i)
    if (m_SubRegions[i].m_pSubRegionMain) m_SubRegions[i].m_pSubRegionMain->SetCrossColor(cross);
  // The grid window may not have been created yet, so its handle is tested before its colour is
  // set.
  if (::IsWindow(m_GridDataWindow.m_hWnd)) m_GridDataWindow.SetGridBkColor(GetIoViewColor(ESCChartAxisLine));
  if (m_pRegionMain) m_pRegionMain->SetDrawFlag(kDrawAll);
}

bool CIoViewChart::OnUiUpdateMsg() {
  if (m_pMerchXml) SetMerchNameButtonText(CUtilTool::GetInistance().GetMerchNameUseLanguage(*m_pMerchXml, EGMMDispFirst));
  if (m_pRegionMain) {
    m_pRegionMain->SetDrawFlag(kDrawAll);
    SetDrawFlagAll(kDrawAll);
  }
  // The tabs' current captions are converted where they are, so the tabs keep their ids, checks
  // and positions.
  for (auto& [id, b] : m_mapBottomBtn) b.SetCaption(LgConvertTS(b.GetCaption()), FALSE);
  if (m_hWnd) Invalidate(TRUE);
  return true;
}

void CIoViewChart::OnSkinUpdateMsg(int iKind) {
  CIoViewBase::OnSkinUpdateMsg(iKind);
  // Kind 0 redraws the main region, 1 renews the cross colour and 2 reloads colours and pictures
  // and notifies every region. Any other kind returns without repainting, after the base class has
  // had the message.
  switch (iKind) {
    case 0:
      if (m_pRegionMain) m_pRegionMain->SetDrawFlag(kDrawAll);
      break;
    case 1: UpdateCrossColor(); break;
    case 2:
      ApplyBarColors();
      LoadBarImages();
      UpdateCrossColor();
      if (m_pRegionMain) m_pRegionMain->SkinNotifyUpdate();
      for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i)
        if (m_SubRegions[i].m_pSubRegionMain) m_SubRegions[i].m_pSubRegionMain->SkinNotifyUpdate();
      m_Outline.SetSkinType(CSkinManager::Ins().GetSkinType());
      break;
    default: return;
  }
  if (m_hWnd) Invalidate(TRUE);
}

BOOL CIoViewChart::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
  if (m_hDrawCursor && m_pRegionMain) {
    CPoint pt;
    ::GetCursorPos(&pt);
    // GetCursorPos gives screen coordinates, while the region rectangles are compared in client
    // coordinates.
    ScreenToClient(&pt);
    CRect area = m_pRegionMain->GetRectRegion();
    for (INT_PTR i = 0; i < m_SubRegions.GetSize(); ++i)
      if (m_SubRegions[i].m_pSubRegionMain) area.UnionRect(&area, &m_SubRegions[i].m_pSubRegionMain->GetRectRegion());
    // The area is the rectangle around the main and sub regions together, so gaps between them
    // count too. Returning TRUE ends the handling here; elsewhere the base class chooses the
    // cursor.
    if (area.PtInRect(pt)) {
      ::SetCursor(m_hDrawCursor);
      return TRUE;
    }
  }
  return CIoViewBase::OnSetCursor(pWnd, nHitTest, message);
}
