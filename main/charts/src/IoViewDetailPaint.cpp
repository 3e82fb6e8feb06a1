// The indicator detail view's face: the header with the merch, the three
// period slots and the current slot's statistics, the grid of signal rows,
// the layout, the context menu and the title-bar buttons.
#include <algorithm>

#include "AxisNode.h"
#include "FloatFormat.h"
#include "IoViewDetail.h"
#include "Language.h"
#include "MPIChildFrame.h"
#include "Merch.h"
#include "NewMenu.h"
#include "ReportScheme.h"
#include "ViewFrameHost.h"
#include "ViewMenuParts.h"

namespace {

CString T(const char16_t* key, const char16_t* text) { return CLanguage::GetInistance().TranslateText(key, text); }

constexpr UINT kCellLeft = 0x824, kCellCentre = 0x825, kCellRight = 0x826;

// Decides whether a row's time is shown as a clock time or as a date; code 0 is one minute, while
// 1 and 7 to 11 are a day or longer.
bool IsMinutePeriod(int p) { return p == 0 || (p >= 2 && p <= 6) || p == 12 || p == 13; }

}  // namespace

// ---- creation and layout ----

int CIoViewDetail::OnCreate(LPCREATESTRUCT lpcs) {
  // A view created without a manager takes the host's before the base class runs its own creation.
  if (!m_pCenterManager)
    if (CViewFrameHost* h = CViewFrameHost::Get()) SetCenterManager(h->GetDocCenterManager());
  if (CIoViewBase::OnCreate(lpcs) == -1) return -1;
  // The fonts are loaded ahead of the grid because CreateGrid hands them to the default cells and
  // UpdateRowHeights measures with them.
  LoadFaceFromScheme(this);
  CreateGrid();
  UpdateRowHeights();
  return 0;
}

// Everything is created with an empty rectangle; OnSize places the grid later. The scroll bars
// come first because the grid is given pointers to them.
void CIoViewDetail::CreateGrid() {
  CRect rc(0, 0, 0, 0);
  m_XSBHorz.Create(WS_CHILD | WS_VISIBLE | 0x0100, this, &rc, kHScrollId);
  m_XSBHorz.SetScrollRange(0, 10);
  m_XSBVert.Create(WS_CHILD | 0x0101, this, &rc, kVScrollId);
  m_XSBVert.SetScrollRange(0, 0);
  if (!m_Grid.Create(rc, this, kGridId, WS_CHILD | WS_VISIBLE | WS_TABSTOP)) return;
  m_Grid.SetEditable(FALSE);
  m_Grid.SetGridLines(0);
  m_Grid.SetListMode(TRUE);
  m_Grid.SetSingleRowSelection(TRUE);
  m_Grid.SetColumnCount(3);
  m_Grid.SetFixedRowCount(0);
  m_Grid.SetRowCount(100);
  // Covers the four combinations of fixed and scrolling rows and columns, each of which has its
  // own default cell.
  for (BOOL fr : {FALSE, TRUE})
    for (BOOL fc : {FALSE, TRUE}) {
      CGridDefaultCell* d = m_Grid.GetDefaultCell(fr, fc);
      d->SetBackClr(RGB(0, 0, 0));
      d->SetTextClr(RGB(160, 160, 160));
      d->SetFormat(kCellRight);
      d->SetFont(GetIoViewFont(0));
    }
  m_XSBHorz.SetOwner(&m_Grid);
  m_XSBVert.SetOwner(&m_Grid);
  m_Grid.SetXScrollBars(&m_XSBHorz, &m_XSBVert);
  m_XSBHorz.ShowWindow(SW_HIDE);
  m_XSBVert.ShowWindow(SW_HIDE);
}

// Takes the height of a sample text in the view's font plus 5 pixels, so 16 pixels of text give
// rows of 21. OnSize derives the header height from it, so it has to run before the layout.
void CIoViewDetail::UpdateRowHeights() {
  if (!m_hWnd) return;
  CClientDC dc(this);
  CFont* old = dc.SelectObject(GetIoViewFontObject(0));
  const int h = dc.GetTextExtent(T(u"IoViewDetail_1198_0", u"一二三四")).cy;
  // The view's font must leave the device context before the context goes away.
  if (old) dc.SelectObject(old);
  m_iRowHeight = h + 5;
  if (!m_Grid.GetSafeHwnd()) return;
  for (int r = 0; r < m_Grid.GetRowCount(); ++r) m_Grid.SetRowHeight(r, m_iRowHeight);
}

void CIoViewDetail::OnSize(UINT nType, int cx, int cy) {
  CIoViewBase::OnSize(nType, cx, cy);
  UpdateRowHeights();
  CRect rc;
  GetClientRect(&rc);
  // Six rows plus 30 pixels: a row height of 21 gives 156, which DrawHeader divides again into
  // rows of 26.
  const int headH = std::max(0, m_iRowHeight) * 6 + 30;
  m_RectHeader = rc;
  // In a window shorter than the header, the header takes all of it and the grid gets no height.
  m_RectHeader.bottom = std::min(rc.bottom, rc.top + headH);
  m_RectGrid = rc;
  m_RectGrid.top = m_RectHeader.bottom;
  if (m_XSBHorz.GetSafeHwnd()) m_XSBHorz.ShowWindow(SW_HIDE);
  if (m_Grid.GetSafeHwnd()) {
    m_Grid.MoveWindow(&m_RectGrid);
    m_Grid.ExpandColumnsToFit(TRUE);
    m_Grid.Refresh();
  }
}

void CIoViewDetail::OnSkinUpdateMsg(int iKind) {
  CIoViewBase::OnSkinUpdateMsg(iKind);
  if (iKind == 0 || iKind == 2) {
    // The default cells hold their own copy of the font setting, so a font change has to be handed
    // to them again before the rows are measured.
    if (m_Grid.GetSafeHwnd())
      for (BOOL fr : {FALSE, TRUE})
        for (BOOL fc : {FALSE, TRUE}) m_Grid.GetDefaultCell(fr, fc)->SetFont(GetIoViewFont(0));
    UpdateRowHeights();
  }
  if (m_Grid.GetSafeHwnd()) m_Grid.Refresh();
  if (iKind == 2) {
    if (m_XSBHorz.GetSafeHwnd()) m_XSBHorz.Invalidate();
    if (m_XSBVert.GetSafeHwnd()) m_XSBVert.Invalidate();
  }
  if (m_hWnd) Invalidate(FALSE);
}

// ---- painting ----

void CIoViewDetail::OnPaint() {
  // Constructed ahead of the early returns because it validates the update region; without that
  // Windows would keep sending WM_PAINT.
  CPaintDC paint(this);
  if (!IsWindowVisible()) return;
  // While the view is being sized or is frozen, nothing is drawn and redrawing is switched off
  // until a later paint or FillGrid releases it.
  if (IsInViewSizing() || IsFrozen()) {
    LockRedraw();
    return;
  }
  UnlockRedraw();
  CRect rc;
  GetClientRect(&rc);
  // Drawing goes to a memory bitmap first to avoid flicker. Just the header and any strip left of
  // the grid are copied to the screen, since the grid is a child window that paints itself.
  CDC mem;
  mem.CreateCompatibleDC(&paint);
  CBitmap bmp;
  bmp.CreateCompatibleBitmap(&paint, rc.Width(), rc.Height());
  CBitmap* oldBmp = mem.SelectObject(&bmp);
  const COLORREF bk = GetIoViewColor(ESCBackground);
  mem.FillSolidRect(&rc, bk);
  CRect frame = m_RectGrid;
  frame.left -= 1;
  CPen pen(PS_SOLID, 1, GetIoViewColor(2));
  CPen* oldPen = mem.SelectObject(&pen);
  mem.SelectStockObject(NULL_BRUSH);
  if (!frame.IsRectEmpty()) mem.Rectangle(&frame);
  // The pen and the bitmap are locals, so both are selected out of the memory context before their
  // destructors delete them.
  mem.SelectObject(oldPen);
  DrawHeader(mem);
  paint.BitBlt(0, 0, rc.Width(), m_RectHeader.Height(), &mem, 0, 0, SRCCOPY);
  if (m_RectGrid.left > 0) paint.BitBlt(0, m_RectGrid.top, m_RectGrid.left, m_RectGrid.Height(), &mem, 0, m_RectGrid.top, SRCCOPY);
  mem.SelectObject(oldBmp);
  if (m_Grid.GetSafeHwnd()) m_Grid.Invalidate();
}

// Marks the header area as dirty; the drawing itself happens in the next OnPaint. Before the first
// layout the rectangle is empty and nothing is done.
void CIoViewDetail::DrawHeaderNow() {
  if (!m_hWnd || m_RectHeader.IsRectEmpty()) return;
  InvalidateRect(&m_RectHeader, FALSE);
}

// Draws the header and, while doing so, stores each slot's tab rectangle that OnLButtonDown tests
// clicks against.
void CIoViewDetail::DrawHeader(CDC& dc) {
  const CRect head = m_RectHeader;
  if (head.Width() <= 10 || head.Height() <= 10) return;
  const int slotIndex = CurrentSlot();
  const int h = head.Height() / 6;
  const int w = head.Width();
  // The columns take 6, 4, 5 and 4 nineteenths of the width; at 380 pixels they start at 0, 120,
  // 200 and 300. The last one runs to the right edge and absorbs the rounding.
  const int c1 = head.left + w * 6 / 19, c2 = c1 + w * 4 / 19, c3 = c2 + w * 5 / 19;
  const int cols[5] = {head.left, c1, c2, c3, head.right};
  dc.FillSolidRect(&head, GetIoViewColor(ESCBackground));
  dc.SetBkMode(TRANSPARENT);
  CFont* oldFont = dc.SelectObject(GetIoViewFontObject(1));
  const COLORREF text = GetIoViewColor(ESCText);
  CPen line(PS_SOLID, 1, GetIoViewColor(2));
  CPen* oldPen = dc.SelectObject(&line);
  auto hline = [&](int y) {
    dc.MoveTo(head.left, y);
    dc.LineTo(head.right, y);
  };
  // Writes one cell with 4 pixels of margin on both sides. Rows count from 0, so the merch is row
  // 0, the slots are 1 to 3 and the statistics 4 and 5.
  auto put = [&](const CString& s, int l, int r, int row, COLORREF clr, UINT align) {
    CRect cell(l + 4, head.top + row * h, r - 4, head.top + (row + 1) * h);
    dc.SetTextColor(clr);
    dc.DrawText(s, &cell, align | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  };
  // row 1: the merch
  CRect title(head.left + 4, head.top, head.right - 4, head.top + h);
  if (m_pMerchXml) {
    dc.SetTextColor(text);
    DrawMerchTitle(&dc, m_pMerchXml, title, true, nullptr);
  }
  hline(head.top + h);
  // rows 2-4: the slots
  const int textMax = dc.GetTextExtent(T(u"IoViewDetail_1003_0", u"200分钟")).cx;
  for (int i = 0; i < kSlotCount; ++i) {
    T_DetailPeriodSlot& s = m_aSlots[i];
    const int top = head.top + (i + 1) * h;
    // A square at the left end of the row, as wide as the row is high; the visible box is drawn 5
    // pixels inside it, so the clickable area is larger than the box.
    s.m_RectTab = CRect(head.left, top, head.left + h, top + h);
    CRect box = s.m_RectTab;
    box.DeflateRect(5, 5);
    const bool cur = i == slotIndex;
    CPen boxPen(PS_SOLID, 1, cur ? GetIoViewColor(16) : text);
    CPen* prev = dc.SelectObject(&boxPen);
    dc.SelectStockObject(NULL_BRUSH);
    dc.Rectangle(&box);
    dc.SelectObject(prev);
    // The check mark is left out when the box is too small to hold its strokes.
    if (cur && box.Width() > 4 && box.Height() > 4) {
      CPen mark(PS_SOLID, 2, kValueColor);
      prev = dc.SelectObject(&mark);
      dc.MoveTo(box.left + 2, box.top + box.Height() / 2);
      dc.LineTo(box.left + box.Width() / 2 - 1, box.bottom - 3);
      dc.LineTo(box.right - 2, box.top + 2);
      dc.SelectObject(prev);
    }
    const CString period =
        TimeInterval2String(static_cast<E_NodeTimeInterval>(s.m_ePeriod), s.m_iUserMinutes, s.m_iUserDays);
    // The period text gets at most the width of the sample text and never runs past the first
    // column.
    CRect pr(s.m_RectTab.right + 2, top, std::min<int>(cols[1], s.m_RectTab.right + 2 + textMax), top + h);
    dc.SetTextColor(cur ? GetIoViewColor(16) : text);
    dc.DrawText(period, &pr, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    // A slot without nodes shows just its period. Otherwise the last node, which belongs to the
    // newest bar, supplies the three texts and its trend value picks their shared colour.
    if (s.m_aNodes.GetSize() > 0) {
      const T_SaneIndexNode& last = s.m_aNodes[s.m_aNodes.GetSize() - 1];
      const COLORREF clr = GetIoViewColor(last.m_iTrendValue == 0 ? 6 : last.m_iTrendValue == 2 ? 8 : 7);
      put(GetSaneNodeIntensityString(last), cols[1], cols[2], i + 1, clr, DT_RIGHT);
      put(GetSaneNodeStabilityString(last), cols[2], cols[3], i + 1, clr, DT_RIGHT);
      put(GetSaneNodeUpDownString(last), cols[3], cols[4], i + 1, clr, DT_RIGHT);
    }
  }
  hline(head.top + 4 * h);
  // rows 5-6: the current slot's statistics
  const T_DetailPeriodSlot& s = m_aSlots[slotIndex];
  CString v;
  put(T(u"IoViewDetail_1099_0", u" K 线数"), cols[0], cols[1], 4, text, DT_LEFT);
  v.Format(u"%d", static_cast<int>(s.m_lBarCount));
  put(v, cols[1], cols[2], 4, kValueColor, DT_RIGHT);
  put(T(u"IoViewDetail_1115_0", u"交易数"), cols[2], cols[3], 4, text, DT_LEFT);
  v.Format(u"%d", static_cast<int>(s.m_lTradeCount));
  put(v, cols[3], cols[4], 4, kValueColor, DT_RIGHT);
  // The statistics are stored as fractions: 0.625 is shown as 62.50%. Accuracy changes colour from
  // 50% up, and the return from zero up.
  const float acc = s.m_fAccuracy * 100.f, ret = s.m_fReturn * 100.f;
  put(T(u"IoViewDetail_1136_0", u"准确率"), cols[0], cols[1], 5, text, DT_LEFT);
  v.Format(u"%.2f%%", acc);
  put(v, cols[1], cols[2], 5, acc >= 50.f ? GetIoViewColor(6) : kValueColor, DT_RIGHT);
  put(T(u"IoViewDetail_1161_0", u"收益率"), cols[2], cols[3], 5, text, DT_LEFT);
  v.Format(u"%.2f%%", ret);
  put(v, cols[3], cols[4], 5, ret >= 0.f ? GetIoViewColor(6) : GetIoViewColor(8), DT_RIGHT);
  hline(head.bottom - 1);
  // The line pen is local while the device context belongs to the caller, so the old pen goes back
  // before this returns.
  dc.SelectObject(oldPen);
  if (oldFont) dc.SelectObject(oldFont);
}

// ---- the grid ----

void CIoViewDetail::FillGrid(int iKind) {
  if (!m_Grid.GetSafeHwnd()) return;
  const int cur = CurrentSlot();
  if (IsFrozen()) LockRedraw(); else UnlockRedraw();
  if (IsInViewSizing()) LockRedraw(); else UnlockRedraw();
  T_DetailPeriodSlot& s = m_aSlots[cur];
  const int n = static_cast<int>(s.m_aKLines.GetSize());
  // With no bars there is nothing to show, so the data is requested and the rows are left alone;
  // the update that follows calls back here.
  if (n == 0) {
    RequestViewData();
    return;
  }
  if (iKind == 1) {
    if (m_Grid.GetRowCount() > 0) FillSignalRow(1, 0, n - 1);
  } else if (iKind == 2) {
    if (m_Grid.GetRowCount() == 0) m_Grid.InsertRow(u"", -1); else m_Grid.InsertRow(u"", 0);
    FillSignalRow(2, 0, n - 1);
  } else if (iKind == 3) {
    m_Grid.DeleteNonFixedRows();
    // Clearing the time makes the first row of the rebuilt list carry its date as well as its
    // clock time when there are two bars or more.
    m_TimeLastRow = CGmtTime(int64_t(0));
    // Bars up to index GetMaxMoveNums() get no row. The loop runs from old to new and always
    // inserts at the top, so bars 5, 6, 7 end up as rows 7, 6, 5.
    for (int i = GetMaxMoveNums() + 1; i < n; ++i) {
      if (m_Grid.GetRowCount() == 0) m_Grid.InsertRow(u"", -1); else m_Grid.InsertRow(u"", 0);
      FillSignalRow(3, 0, i);
    }
    // At most the first 500 rows are set here, which bounds the work on a long list.
    const int rows = std::min(500, m_Grid.GetRowCount());
    for (int r = 0; r < rows; ++r) m_Grid.SetRowHeight(r, m_iRowHeight);
    if (m_Grid.GetRowCount() > 0) m_Grid.SetFocusCellRC(0, 0);
  }
  m_Grid.Refresh();
  if (m_hWnd) Invalidate(FALSE);
}

// Writes the signal of one bar into the top row. Nodes and bars are matched by index, so if their
// counts differ nothing is written, as the signal could belong to another bar.
void CIoViewDetail::FillSignalRow(int iKind, int iRow, int iIndex) {
  T_DetailPeriodSlot& s = m_aSlots[CurrentSlot()];
  const int bars = static_cast<int>(s.m_aKLines.GetSize());
  if (!m_Grid.GetSafeHwnd() || iRow < 0 || iRow >= m_Grid.GetRowCount() || s.m_aNodes.GetSize() != bars ||
      iIndex < 0 || iIndex >= bars)
    return;
  const T_SaneIndexNode& node = s.m_aNodes[iIndex];
  const int state = node.m_eSaneIndexState;
  // These states get no row. For kinds 2 and 3 the caller has just inserted a blank one, which is
  // taken out again; for kind 1 the top row belongs to an earlier signal and stays.
  if (state == 0 || state == 1 || state == 3 || state == 7) {
    if (iKind != 1) m_Grid.DeleteRow(0);
    return;
  }
  const CKLine& bar = s.m_aKLines[iIndex];
  const CGmtTime t = bar.m_TimeCurrent;
  CString time;
  const int p = s.m_ePeriod;
  if (!IsMinutePeriod(p)) {
    // The date is added when the day differs from that of the last row written: 10:05 on 15 March
    // reads "10:05 15/03" first, and a later bar that day reads just "10:35". Periods of a day or
    // more show "03-15".
    time.Format(u"%02d-%02d", t.GetMonth(), t.GetDay());
  } else if (bars < 2 || (m_TimeLastRow.GetTime() != 0 && m_TimeLastRow.GetYear() == t.GetYear() &&
                          m_TimeLastRow.GetMonth() == t.GetMonth() && m_TimeLastRow.GetDay() == t.GetDay())) {
    time.Format(u"%02d:%02d", t.GetHour(), t.GetMinute());
  } else {
    time.Format(u"%02d:%02d %02d/%02d", t.GetHour(), t.GetMinute(), t.GetDay(), t.GetMonth());
  }
  // Prices use the merch's own number of decimals, or 2 when there is no merch.
  const int dec = m_pMerchXml ? m_pMerchXml->m_iSaveDec : 2;
  const CString price = Float2String(bar.m_fPriceClose, dec, 0, 1, 0);
  const bool future = m_pMerchXml && CReportScheme::IsFuture(m_pMerchXml);
  auto write = [&](int iState, int iColor) {
    // The state is replaced in a copy, because a double signal is shown under two single states
    // while the stored node has to keep the original one.
    T_SaneIndexNode shown = node;
    shown.m_eSaneIndexState = iState;
    const COLORREF clr = GetIoViewColor(iColor);
    m_Grid.SetRowHeight(0, m_iRowHeight);
    m_Grid.SetItemText(0, 0, time);
    m_Grid.SetItemTextFormat(0, 0, kCellLeft);
    m_Grid.SetItemText(0, 1, GetNodeStateString(future, shown));
    m_Grid.SetItemTextFormat(0, 1, kCellCentre);
    m_Grid.SetItemText(0, 2, price);
    m_Grid.SetItemTextFormat(0, 2, kCellRight);
    for (int c = 0; c < 3; ++c) m_Grid.SetItemFgColour(0, c, clr);
  };
  if (state == 5 || state == 9) {
    // two signals on one bar: two rows, the later signal above
    write(state == 5 ? 4 : 8, 7);
    m_Grid.InsertRow(u"", 0);
    write(state == 5 ? 6 : 2, state == 5 ? 8 : 6);
  } else {
    write(state, state == 2 ? 6 : state == 6 ? 8 : 7);
  }
  // Remembered for two uses: the date test above and OnBarTimer, which compares it to decide
  // between a new row and a rewrite. Bars without a signal do not reach this line.
  m_TimeLastRow = t;
}

// ---- input ----

void CIoViewDetail::OnLButtonDown(UINT nFlags, CPoint pt) {
  // The tab rectangles come from the last DrawHeader, so a click follows what was last painted.
  for (int i = 0; i < kSlotCount; ++i)
    if (m_aSlots[i].m_RectTab.PtInRect(pt)) {
      // Set before FillGrid, which reads the current slot to choose the bars. A click on a tab
      // ends here and is not passed to the base class.
      m_iCurSlot = i;
      FillGrid(3);
      Invalidate(FALSE);
      return;
    }
  CIoViewBase::OnLButtonDown(nFlags, pt);
}

// Fills a popup with the periods, ordered for reading rather than by code. Each id is 32790 plus
// the period code, which OnPeriodMenuCommand undoes.
void CIoViewDetail::BuildPeriodMenu(CMenu& Menu) {
  struct Item {
    UINT id;
    const char16_t* text;
  };
  // clang-format off
  static const Item items[] = {
    {32790, u"1分钟图"}, {32792, u"5分钟图"}, {32793, u"15分钟图"}, {32794, u"30分钟图"}, {32795, u"60分钟图"},
    {32796, u"多分钟图"}, {32791, u"日线图"}, {32797, u"多日线图"}, {32798, u"周线图"}, {32799, u"月线图"},
    {32800, u"季度线图"}, {32801, u"年线图"},
  };
  // clang-format on
  Menu.CreatePopupMenu();
  for (const Item& it : items) Menu.AppendMenu(MF_STRING, it.id, LgConvertTS(it.text));
  // Periods 12 and 13, which FromXml accepts, have no entry in the list, so nothing is checked for
  // them.
  Menu.CheckMenuItem(32790 + m_aSlots[CurrentSlot()].m_ePeriod, MF_BYCOMMAND | MF_CHECKED);
}

void CIoViewDetail::BuildContextMenu(CMenu& Menu) {
  auto item = [](CMenu& m, UINT id, const char16_t* key, const char16_t* text) {
    m.AppendMenu(MF_STRING, id, T(key, text));
  };
  Menu.CreatePopupMenu();
  item(Menu, 34015, u"IoViewDetail_100_0", u"返回");
  Menu.AppendMenu(MF_SEPARATOR);
  item(Menu, 35146, u"IoViewDetail_101_0", u"加入到自选    ALT+Z");
  item(Menu, 35149, u"IoViewDetail_102_0", u"加入到板块");
  item(Menu, 35148, u"IoViewDetail_103_0", u"从板块中删除  ALT+D");
  menuparts::AppendMarkMenu(Menu, {u"IoViewDetail_104_0", u"IoViewDetail_104_1", u"IoViewDetail_104_2", u"IoViewDetail_104_3"});
  Menu.AppendMenu(MF_SEPARATOR);
  CMenu insert;
  insert.CreatePopupMenu();
  if (CViewFrameHost* h = CViewFrameHost::Get()) h->AppendViewTypeMenu(&insert, IsSplitLocked());
  // The submenu handle is detached because the parent menu owns it once appended; otherwise the
  // local CMenu would destroy it on leaving the function. The period and split submenus follow the
  // same rule.
  Menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(insert.Detach()), T(u"IoViewDetail_105_0", u"插入内容"));
  item(Menu, 34013, u"IoViewDetail_106_0", u"关闭内容");
  item(Menu, 34003, u"IoViewDetail_107_0", u"内容切换   TAB");
  item(Menu, 34004, u"IoViewDetail_108_0", u"选择商品");
  CMenu period;
  BuildPeriodMenu(period);
  Menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(period.Detach()), T(u"IoViewDetail_113_0", u"选择周期"));
  Menu.AppendMenu(MF_SEPARATOR);
  item(Menu, 34005, u"IoViewDetail_109_0", u"全屏/恢复   F7");
  item(Menu, 34006, u"IoViewDetail_110_0", u"字体放大");
  item(Menu, 34007, u"IoViewDetail_111_0", u"字体缩小");
  CMenu split;
  split.CreatePopupMenu();
  item(split, 34008, u"IoViewDetail_112_0", u"添加上视图");
  item(split, 34009, u"IoViewDetail_112_1", u"添加下视图");
  item(split, 34010, u"IoViewDetail_112_2", u"添加左视图");
  item(split, 34011, u"IoViewDetail_112_3", u"添加右视图");
  Menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(split.Detach()), T(u"IoViewDetail_114_0", u"分割窗口"));
  item(Menu, 34012, u"IoViewDetail_115_0", u"关闭窗口");
  Menu.AppendMenu(MF_SEPARATOR);
  item(Menu, 32780, u"IoViewDetail_116_0", u"风格设置     ");
  item(Menu, 32779, u"IoViewDetail_117_0", u"版面布局");
  CMPIChildFrame* frame = GetParentChildFrame();
  // Done last, so that the adjustment for a locked split sees the complete menu.
  if (frame && frame->IsLockSplit()) frame->AdjustViewContextMenu(&Menu, {});
}

BOOL CIoViewDetail::PreTranslateMessage(MSG* pMsg) {
  // Caught before dispatch so that a right click on the grid opens the view's menu too; the child
  // window never gets the message.
  if (pMsg->message == WM_RBUTTONDOWN &&
      (pMsg->hwnd == m_hWnd || (m_Grid.GetSafeHwnd() && ::IsChild(m_hWnd, pMsg->hwnd)))) {
    CNewMenu menu;  // drawn in the skin's menu style
    BuildContextMenu(menu);
    CPoint pt;
    ::GetCursorPos(&pt);
    CViewFrameHost* h = CViewFrameHost::Get();
    // The owner window receives the chosen command. That is the main frame when there is one,
    // otherwise this view.
    CWnd* owner = h && h->GetMDIFrame() ? static_cast<CWnd*>(h->GetMDIFrame()) : this;
    menu.TrackPopupMenu(TPM_LEFTALIGN, pt.x, pt.y, owner);
    menu.DestroyMenu();
    return TRUE;
  }
  return CIoViewBase::PreTranslateMessage(pMsg);
}

// Opens the menu for a title-bar button: 0 gives the periods and 1 the trend entry, while other
// values do nothing. The menu belongs to this view, so the choice arrives through its own message
// map.
LRESULT CIoViewDetail::OnTitleButton(WPARAM wParam, LPARAM) {
  CurrentSlot();
  CNewMenu menu;
  if (wParam == 0) {
    BuildPeriodMenu(menu);
  } else if (wParam == 1) {
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, 33573, LgConvertTS(u"Kestrum趋势"));
  } else {
    return 0;
  }
  // Replaces the ids of the previous menu, and is filled before tracking because TrackPopupMenu
  // does not return until the menu closes.
  m_aLastMenuIds.clear();
  for (int i = 0; i < static_cast<int>(menu.GetMenuItemCount()); ++i) m_aLastMenuIds.push_back(menu.GetMenuItemID(i));
  CPoint pt;
  ::GetCursorPos(&pt);
  menu.TrackPopupMenu(TPM_LEFTALIGN, pt.x, pt.y, this);
  menu.DestroyMenu();
  return 0;
}
