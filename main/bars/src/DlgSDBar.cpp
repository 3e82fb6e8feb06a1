/*
 * Shows a floating palette of picture buttons and turns their clicks into commands for the active
 * chart view. ToggleBar makes, shows or hides the one instance, which s_pInstance points to and
 * which deletes itself once its window is gone. The button id ties the parts together: it picks
 * the picture, the tip, the map entry and the branch in OnCommand. Mouse handlers find a button
 * through HitTest and pass the event to it, while tips are shown from PreTranslateMessage and
 * hidden by a timer.
 */
#include "DlgSDBar.h"

#include "BarsViewKinds.h"
#include "ChartRegionData.h"
#include "CommonDialogs.h"
#include "IoViewBase.h"
#include "Language.h"
#include "MainFrm.h"
#include "MessageBoxFront.h"
#include "SkinManager.h"

namespace {

// A row is found by its position alone, so a new button needs its row at the matching place.
struct T_SdTip {
  const char16_t* key;
  const char16_t* text;
};
// 33497..33526 in order
const T_SdTip kSdTips[] = {
    {u"UserBlockManager_838_0", u"线段"},        {u"UserBlockManager_841_0", u"直线"},
    {u"UserBlockManager_844_0", u"价格通道线"},  {u"UserBlockManager_847_0", u"比例对称线"},
    {u"UserBlockManager_850_0", u"圆弧线"},      {u"UserBlockManager_853_0", u"黄金分割线"},
    {u"UserBlockManager_856_0", u"百分比线"},    {u"UserBlockManager_859_0", u"波段线"},
    {u"UserBlockManager_862_0", u"矩形"},        {u"UserBlockManager_865_0", u"矩形回归带"},
    {u"UserBlockManager_868_0", u"延长线型回归带"}, {u"UserBlockManager_871_0", u"线型回归带"},
    {u"UserBlockManager_874_0", u"周期线"},      {u"UserBlockManager_877_0", u"费波拉契线"},
    {u"UserBlockManager_880_0", u"阻速线"},      {u"UserBlockManager_883_0", u"江恩角度线"},
    {u"UserBlockManager_898_0", u"45°向上"},     {u"UserBlockManager_899_0", u"45°向下"},
    {u"UserBlockManager_900_0", u"竖线"},        {u"UserBlockManager_901_0", u"水平线"},
    {u"UserBlockManager_886_0", u"涨标记"},      {u"UserBlockManager_889_0", u"跌标记"},
    {u"UserBlockManager_892_0", u"文字注释"},    {u"UserBlockManager_896_0", u"最高价"},
    {u"UserBlockManager_897_0", u"最低价"},      {u"UserBlockManager_905_0", u"开盘价"},
    {u"UserBlockManager_906_0", u"收盘价"},      {u"UserBlockManager_902_0", u"设置颜色"},
    {u"UserBlockManager_904_0", u"设置线型"},    {u"UserBlockManager_895_0", u"删除全部"},
};

// The caller owns the picture returned. Null means no path, an unreadable file or a picture
// without width; CreateButtons then leaves the button out, and ReloadButtonImages keeps the old
// picture.
Gdiplus::Image* SdLoad(UINT nId) {
  CString path;
  // The picture number is the id less 33000: button 33500 loads picture 500 of the "Drawline" set.
  if (!CSkinManager::Ins().GetImagePath(static_cast<E_SkinImgPath>(nId - 33000), path, u"Drawline")) return nullptr;
  Gdiplus::Image* p = Gdiplus::Image::FromFile(path.GetString());
  if (p && (p->GetLastStatus() != Gdiplus::Ok || p->GetWidth() == 0)) {
    delete p;
    return nullptr;
  }
  return p;
}

CString SdTip(UINT nId) {
  // The id must be one of the bar's own. Counting from 33497, id 33500 takes row 3, 比例对称线.
  const T_SdTip& t = kSdTips[nId - CDlgSDBar::kFirstId];
  return CLanguage::GetInistance().TranslateText(t.key, t.text);
}

void SdMessage(const char16_t* pszText) {
  LgMessageBox(LgConvertTS(pszText), AfxGetAppName(), MB_ICONEXCLAMATION | MB_OK);
}

// On cancel clrOut keeps its old value, so the caller must look at the result before using it.
bool SdAskColor(COLORREF clrInit, COLORREF& clrOut) {
  CColorDialog dlg(clrInit, CC_FULLOPEN | CC_RGBINIT, AfxGetMainWnd());
  if (dlg.DoModal() != IDOK) return false;
  clrOut = dlg.GetColor();
  return true;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgSDBar, CDialogEx)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_MOUSEMOVE()
ON_WM_MOUSELEAVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_TIMER()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgSDBar::CDlgSDBar(CWnd* pParent) : CDialogEx(kTemplateId, pParent) {
  SetNeedChangeColor(1);
  SetNeedDrawSpliter(1);
}

CDlgSDBar::~CDlgSDBar() {
  // The check keeps a dying bar from wiping out the pointer to a newer one.
  if (s_pInstance == this) s_pInstance = nullptr;
}

// The result comes from ShowWindow, which reports the earlier visibility: nonzero after hiding a
// visible bar, 0 after showing a hidden one. A failed creation gives 0 too.
int CDlgSDBar::ToggleBar() {
  if (CDlgSDBar* bar = s_pInstance; bar && bar->GetSafeHwnd()) {
    if (bar->IsWindowVisible()) return bar->ShowWindow(SW_HIDE);
    bar->PlaceAtActiveView();
    bar->ReloadButtonImages();
    return bar->ShowWindow(SW_SHOW);
  }
  auto* bar = new CDlgSDBar(AfxGetMainWnd());
  // Recorded before Create, so code that runs while the window is being made already finds the
  // bar; a failure takes it back.
  s_pInstance = bar;
  if (!bar->Create(kTemplateId, nullptr)) {
    s_pInstance = nullptr;
    delete bar;
    return 0;
  }
  bar->PlaceAtActiveView();
  return bar->ShowWindow(SW_SHOW);
}

void CDlgSDBar::EnableInstanceButtons() {
  if (s_pInstance) s_pInstance->EnableAllButtons(TRUE);
}

void CDlgSDBar::EnableAllButtons(BOOL bRedraw) {
  for (auto& [id, b] : m_mapButtons) b.EnableButton(TRUE, FALSE);
  if (bRedraw && GetSafeHwnd()) Invalidate(FALSE);
}

BOOL CDlgSDBar::OnInitDialog() {
  CDialogEx::OnInitDialog();
  UiNotifyUpdate();
  CreateButtons();
  m_wndTip.Create(this);
  SetTimer(kTipTimer, 2000, nullptr);
  // FALSE tells the dialog manager not to set the focus itself.
  return FALSE;
}

void CDlgSDBar::OnOK() {
  CDialogEx::OnOK();
  // The base only hides a modeless dialog, so the window must be destroyed here. That ends in
  // PostNcDestroy, which deletes the object: touch no member afterwards.
  DestroyWindow();
}

void CDlgSDBar::OnCancel() {
  CDialogEx::OnCancel();
  DestroyWindow();
}

void CDlgSDBar::OnDestroy() {
  if (m_wndTip.GetSafeHwnd()) m_wndTip.DestroyWindow();
  CDialogEx::OnDestroy();
  if (s_pInstance == this) s_pInstance = nullptr;
}

void CDlgSDBar::PostNcDestroy() { delete this; }

bool CDlgSDBar::UiNotifyUpdate() {
  if (GetSafeHwnd()) SetWindowTextEx(LgConvertTS(u"画线工具"));
  return true;
}

void CDlgSDBar::SkinNotifyUpdate(const E_SkinFaceUpdate& eKind) {
  if (static_cast<int>(eKind) != 2 || !GetSafeHwnd()) return;
  ResetSkin(0);
  ReloadButtonImages();
  Invalidate(FALSE);
}

void CDlgSDBar::CreateButtons() {
  m_mapButtons.clear();
  int x = 10, y = 17;
  for (UINT id = kFirstId; id <= kLastId; ++id) {
    Gdiplus::Image* p = SdLoad(id);
    if (!p) continue;
    // A picture holds three frames one above the other, so a button is a third of its height. A 24
    // by 72 picture makes a 24 by 24 button, and the next one starts at 10 + 24 + 9 = 43.
    const int w = static_cast<int>(p->GetWidth()), h = static_cast<int>(p->GetHeight()) / 3;
    AddButton(id, CRect(x, y, x + w, y + h), p);
    x += w + 9;
    // These ids end a row of four. The next row is placed by the height of the row's last button:
    // with 24 pixels it starts at 17 + 24 + 12 = 53.
    if (id == 33500 || id == 33504 || id == 33508 || id == 33512 || id == 33516 || id == 33520 || id == 33524) {
      x = 10;
      y += h + 12;
    }
  }
}

void CDlgSDBar::AddButton(UINT nId, const CRect& rc, Gdiplus::Image* pImage) {
  CNCButton b;
  CRect r = rc;
  b.CreateButton(u"", &r, this, pImage, 3, nId);
  b.SetParentFocus(FALSE);
  b.SetFont(u"Arial", 10.5f, Gdiplus::FontStyleBold);
  b.SetClientDC(TRUE);
  b.SetCreate();
  // Auto-free is turned on for the map's entry only, not for b, which is destroyed on return.
  m_mapButtons[nId] = b;
  // the map's copy frees the picture
  m_mapButtons[nId].SetAutoFreeImage(TRUE);
}

void CDlgSDBar::ReloadButtonImages() {
  for (auto& [id, b] : m_mapButtons)
    if (Gdiplus::Image* p = SdLoad(id)) b.ChangeImage(p, TRUE);
}

// Null unless the active view is a CIoViewChart or derived from it, so callers must be ready for
// no chart.
CIoViewBase* CDlgSDBar::ActiveChartView() {
  CMainFrame* f = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
  CIoViewBase* v = f ? f->GetActiveIoView() : nullptr;
  return BarsIsKindOfName(v, "CIoViewChart") ? v : nullptr;
}

void CDlgSDBar::PlaceAtActiveView() {
  CMainFrame* f = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
  CIoViewBase* v = f ? f->GetActiveIoView() : nullptr;
  if (!v || !v->GetSafeHwnd() || !GetSafeHwnd()) return;
  CRect view, bar;
  v->GetWindowRect(&view);
  GetWindowRect(&bar);
  // Sets the bar against the view's right edge, 25 pixels below its top. A view with right 1200
  // and top 100 puts a 180 wide bar at 1020, 125. Any kind of view will do here.
  MoveWindow(view.right - bar.Width(), view.top + 25, bar.Width(), bar.Height(), TRUE);
}

void CDlgSDBar::OnPaint() {
  // Needed although nothing is drawn with it: it validates the update region, without which
  // WM_PAINT would keep coming. The client DC used for drawing isn't clipped to that region.
  CPaintDC paint(this);
  CClientDC dc(this);
  DrawBar(dc);
}

void CDlgSDBar::DrawBar(CDC& dc) {
  CRect rc;
  GetClientRect(&rc);
  // At least one pixel each way, since a bitmap of zero size would not be a usable colour surface.
  const int w = std::max(1, rc.Width()), h = std::max(1, rc.Height());
  CDC mem;
  mem.CreateCompatibleDC(&dc);
  CBitmap bmp;
  bmp.CreateCompatibleBitmap(&dc, w, h);
  CBitmap* old = mem.SelectObject(&bmp);
  mem.FillSolidRect(0, 0, w, h, GetBkgndColor());
  mem.SetBkMode(TRANSPARENT);
  CRect clip;
  dc.GetClipBox(&clip);
  {
    // The inner block ends the Graphics before the BitBlt, so GDI+ has finished with the memory DC
    // when GDI reads it.
    Gdiplus::Graphics g(mem.GetSafeHdc());
    for (auto& [id, b] : m_mapButtons) {
      // An empty clip box counts as no limit, and every button is drawn.
      CRect br = b.GetRect(), x;
      if (clip.IsRectEmpty() || x.IntersectRect(&br, &clip)) b.DrawButton(&g);
    }
  }
  dc.BitBlt(0, 0, w, h, &mem, 0, 0, SRCCOPY);
  // The bitmap must be out of the DC before its destructor runs, as a selected bitmap can't be
  // deleted.
  mem.SelectObject(old);
}

// A disabled button counts as no hit, so it neither hovers nor takes clicks.
int CDlgSDBar::HitTest(CPoint pt) {
  for (auto& [id, b] : m_mapButtons)
    if (b.PtInButton(pt, FALSE) && b.IsEnable()) return static_cast<int>(id);
  return -1;
}

void CDlgSDBar::OnMouseMove(UINT nFlags, CPoint point) {
  const int id = HitTest(point);
  // Only a change of button is acted on, the old one being left before the new one is entered.
  // With no hover the id is -1, which as UINT matches no map key, so the lookup finds nothing.
  if (id != m_iHoverId) {
    if (auto it = m_mapButtons.find(static_cast<UINT>(m_iHoverId)); it != m_mapButtons.end())
      it->second.MouseLeave(TRUE);
    m_iHoverId = -1;
    if (id != -1) {
      m_mapButtons[static_cast<UINT>(id)].MouseHover(TRUE);
      m_iHoverId = id;
    }
  }
  // A leave request is used up by one WM_MOUSELEAVE, so it is renewed on each move.
  TRACKMOUSEEVENT t{sizeof t, TME_LEAVE, m_hWnd, 0};
  TrackMouseEvent(&t);
  CDialogEx::OnMouseMove(nFlags, point);
}

void CDlgSDBar::OnMouseLeave() {
  if (auto it = m_mapButtons.find(static_cast<UINT>(m_iHoverId)); it != m_mapButtons.end())
    it->second.MouseLeave(TRUE);
  m_iHoverId = -1;
}

void CDlgSDBar::OnLButtonDown(UINT nFlags, CPoint point) {
  // HitTest returns only ids found in the map, so the index operator can't insert an empty button
  // here.
  if (const int id = HitTest(point); id != -1) m_mapButtons[static_cast<UINT>(id)].LButtonDown(TRUE);
  CDialogEx::OnLButtonDown(nFlags, point);
}

void CDlgSDBar::OnLButtonUp(UINT nFlags, CPoint point) {
  if (const int id = HitTest(point); id != -1) m_mapButtons[static_cast<UINT>(id)].LButtonUp(TRUE);
  CDialogEx::OnLButtonUp(nFlags, point);
}

BOOL CDlgSDBar::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_MOUSEMOVE && pMsg->hwnd == m_hWnd) {
    CPoint pt;
    GetCursorPos(&pt);
    ScreenToClient(&pt);
    CRect client;
    GetClientRect(&client);
    if (!client.PtInRect(pt)) return FALSE;
    int found = -1;
    // Goes by the rectangle and not by HitTest, so a disabled button still has its tip.
    for (auto& [id, b] : m_mapButtons)
      if (b.GetRect().PtInRect(pt)) found = static_cast<int>(id);
    if (found == -1) return FALSE;
    const CString tip = SdTip(static_cast<UINT>(found));
    if (!tip.IsEmpty() && m_wndTip.GetSafeHwnd()) {
      // A tip already showing this text is left alone to avoid flicker; only its two seconds start
      // again.
      const bool same = m_wndTip.IsWindowVisible() && !m_wndTip.GetLines().empty() && m_wndTip.GetLines()[0] == tip;
      if (!same) m_wndTip.Show(pt, tip.GetString(), nullptr, ESTShowIfAny, false);
      SetTimer(kTipTimer, 2000, nullptr);
    }
  }
  return CDialogEx::PreTranslateMessage(pMsg);
}

void CDlgSDBar::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kTipTimer) return;
  // Windows timers repeat, so it is stopped after the first tick.
  KillTimer(kTipTimer);
  if (m_wndTip.GetSafeHwnd()) m_wndTip.Hide();
}

BOOL CDlgSDBar::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  // Commands from anything but the bar's buttons go straight to the base.
  if (!m_mapButtons.count(id)) return CDialogEx::OnCommand(wParam, lParam);
  EnableAllButtons(FALSE);
  CIoViewBase* chart = ActiveChartView();
  if (id == 33526) {
    // the chart view deletes its drawings on its own command
    if (chart) chart->SendMessage(WM_COMMAND, id, 0);
    return CDialogEx::OnCommand(wParam, lParam);
  }
  if (id == 33525) {
    // This button works for K-line views only. It is posted to the main window and ends here,
    // leaving m_iSelectedType as it was.
    if (chart && BarsIsKindOfName(chart, "CIoViewKLine"))
      if (CWnd* main = AfxGetMainWnd()) main->PostMessage(WM_COMMAND, 33525, 0);
    return TRUE;
  }
  m_iSelectedType = static_cast<int>(id - kFirstId);
  if (id == 33524) {
    // A cast across from the view to its data interface; a null chart simply gives null, and the
    // first message covers both cases.
    auto* data = dynamic_cast<IChartRegionData*>(chart);
    if (!chart || !data) {
      SdMessage(u"没有激活视图可以设置");
    } else if (!data->GetSelectedDrawing()) {
      SdMessage(u"请选中需要设置的自画线");
    } else {
      COLORREF clr = RGB(255, 255, 0);
      // A chooser set in s_pfnAskColor stands in for the colour dialog. Yellow goes in by value
      // and the choice comes back through the reference; only an accepted colour is posted to the
      // chart, as wParam.
      if ((s_pfnAskColor ? s_pfnAskColor : &SdAskColor)(clr, clr)) {
        EnableInstanceButtons();
        chart->PostMessage(0x900, static_cast<WPARAM>(clr), 0);
      }
    }
    if (auto it = m_mapButtons.find(33524); it != m_mapButtons.end()) it->second.EnableButton(TRUE, FALSE);
    if (GetSafeHwnd()) Invalidate(FALSE);
  } else if (chart) {
    // the chart view starts a drawing of the type on its own drawing command;
    // without a chart view nothing is handed on
    chart->SendMessage(WM_COMMAND, id, 0);
  }
  if (HCURSOR c = AfxGetApp() ? AfxGetApp()->LoadCursor(305) : nullptr) SetCursor(c);
  return CDialogEx::OnCommand(wParam, lParam);
}
