#include "DlgTradeSettingData.h"

#include <algorithm>

#include "DlgTradeSetup.h"
#include "FontFactory.h"
#include "TradePanelDialog.h"

CDlgTradeSettingData::CDlgTradeSettingData(CDlgTradeSetup* pPage, bool bMore)
    : CDialog(IDD, nullptr), m_pPage(pPage), m_bMore(bMore) {}

CDlgTradeSettingData::~CDlgTradeSettingData() {
  if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
}

bool CDlgTradeSettingData::InitCard() {
  if (!m_pPage || !m_pPage->m_hWnd) return false;
  return Create(IDD, m_pPage) != FALSE;
}

BOOL CDlgTradeSettingData::OnInitDialog() {
  MoveWindow(0, 0, kWidth, kHeight, FALSE);
  if (!m_bMore) {
    struct T_Button {
      CNCButton& b;
      UINT id;
      const char16_t* picture;
      UINT states;
    } buttons[] = {{m_btnRemove, kIdRemove, u"./image/Broker/tradeExit.png", 1},
                   {m_btnDefault, kIdDefault, u"./image/Broker/btnDefault.png", 4},
                   {m_btnStart, kIdStart, u"./image/Broker/btnLogin.png", 3}};
    for (T_Button& b : buttons) {
      CRect rc = ButtonRect(b.id);
      b.b.CreateButton(u"", &rc, this, m_pPage->Picture(b.picture), b.states, b.id);
      b.b.SetShowCaption(FALSE, FALSE);
      b.b.SetParentFocus(FALSE);
    }
  }
  UpdateButtons();
  return TRUE;
}

const T_TradeAppInfo* CDlgTradeSettingData::Info() const {
  if (m_bMore || !m_pPage || m_iIndex < 0) return nullptr;
  const std::vector<T_TradeAppInfo>& apps = m_pPage->List().Apps();
  return m_iIndex < (int)apps.size() ? &apps[m_iIndex] : nullptr;
}

CRect CDlgTradeSettingData::ButtonRect(UINT nId) {
  switch (nId) {
    case kIdRemove: return CRect(159, 6, 175, 22);
    case kIdDefault: return CRect(64, 81, 112, 101);
    case kIdStart: return CRect(118, 81, 166, 101);
    default: return CRect();
  }
}

CNCButton* CDlgTradeSettingData::Button(UINT nId) {
  if (m_bMore) return nullptr;
  switch (nId) {
    case kIdRemove: return &m_btnRemove;
    case kIdDefault: return &m_btnDefault;
    case kIdStart: return &m_btnStart;
    default: return nullptr;
  }
}

// "默认" only for a card that is not the default, "登录" only once installed.
void CDlgTradeSettingData::UpdateButtons() {
  const T_TradeAppInfo* a = Info();
  if (!a) return;
  if ((m_btnDefault.IsEnable() != FALSE) == (a->isDefault != 0)) m_btnDefault.EnableButton(!a->isDefault, FALSE);
  if ((m_btnStart.IsEnable() != FALSE) != (a->isDownload != 0)) m_btnStart.EnableButton(a->isDownload != 0, FALSE);
}

UINT CDlgTradeSettingData::HitButton(CPoint pt) const {
  if (m_bMore) return 0;
  for (UINT id : {UINT(kIdRemove), UINT(kIdDefault), UINT(kIdStart)}) {
    const CNCButton* b = const_cast<CDlgTradeSettingData*>(this)->Button(id);
    if (b && b->IsEnable() && ButtonRect(id).PtInRect(pt)) return id;
  }
  return 0;
}

void CDlgTradeSettingData::Paint(CDC& dc) {
  UpdateButtons();
  const CRect c(0, 0, kWidth, kHeight);
  PaintTradeBuffered(dc, kWidth, kHeight, [&](CDC& mem) {
    Gdiplus::Graphics g(mem.GetSafeHdc());
    const T_TradeAppInfo* a = Info();
    if (m_bMore) {
      if (Gdiplus::Image* m = m_pPage->Picture(u"./image/Broker/MoreBK.png"))
        g.DrawImage(m, Gdiplus::Rect(0, 0, kWidth, kHeight));
    } else if (a) {
      Gdiplus::Image* back =
          m_pPage->Picture(a->isDefault ? u"./image/Broker/DefaultBkg.png" : u"./image/Broker/Bkg.png");
      if (back)
        g.DrawImage(back, Gdiplus::Rect(0, 0, kWidth, kHeight));
      else
        mem.FillSolidRect(c, a->isDefault ? RGB(255, 244, 214) : RGB(238, 240, 248));
      Gdiplus::Image* logo = m_pPage->Logo(a->logo);
      if (!logo) logo = m_pPage->Picture(u"./image/Broker/brokerLogo.bmp");
      if (logo) g.DrawImage(logo, Gdiplus::Rect(4, 36, 45, 45));
      // the kind tag and the program's name
      CFont small, bold;
      small.CreatePointFont(90, gFontFactory.GetExistFontName(u"微软雅黑"));
      bold.CreateFont(-15, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                      gFontFactory.GetExistFontName(u"微软雅黑"));
      CFont* old = mem.SelectObject(&small);
      CRect tag(6, 6, 40, 22);
      mem.FillSolidRect(tag, RGB(254, 178, 59));
      mem.SetTextColor(RGB(255, 255, 255));
      mem.DrawText(a->type ? u"股票" : u"期货", &tag, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      mem.SetTextColor(RGB(0, 0, 0));
      CRect app(56, 58, kWidth - 4, 78);
      mem.DrawText(a->appName, &app, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
      if (!a->brokerName.IsEmpty()) {
        mem.SelectObject(&bold);
        CRect name(56, 30, kWidth - 4, 56);
        mem.DrawText(a->brokerName, &name, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
      }
      mem.SelectObject(&small);
      // the buttons in their looks (normal, hovered, pressed, disabled) and their captions
      for (CNCButton* b : {&m_btnRemove, &m_btnDefault, &m_btnStart})
        if (b->GetImage()) b->DrawButton(&g);
      CRect t = ButtonRect(kIdDefault);
      mem.SetTextColor(RGB(255, 255, 255));
      mem.DrawText(u"默认", &t, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      t = ButtonRect(kIdStart);
      mem.SetTextColor(a->isDownload ? RGB(0, 109, 255) : RGB(170, 176, 186));
      mem.DrawText(u"登录", &t, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      // the download's progress under the buttons, or what became of it
      int pos = 0, range = 0;
      if (m_pPage->DownloadProgress(m_iIndex, pos, range)) {
        const CRect bar(0, 101 + 4, kWidth, 101 + 9);
        mem.FillSolidRect(bar, RGB(220, 226, 236));
        const int done = (int)std::min<long long>(kWidth, (long long)kWidth * pos / range);
        mem.FillSolidRect(CRect(bar.left, bar.top, bar.left + done, bar.bottom), RGB(0, 109, 255));
      }
      const LPARAM r = m_pPage->LastResult(a->shortcut);
      if (r < 0) {
        mem.SetTextColor(RGB(200, 0, 0));
        CRect msg(4, 102, kWidth - 4, kHeight - 1);
        mem.DrawText(r == ETDVerifyFailed || r == ETDNoTrustedDigest ? u"校验失败，未安装" : u"下载失败", &msg,
                     DT_LEFT | DT_SINGLELINE);
      }
      mem.SelectObject(old);
    }
  });
}

void CDlgTradeSettingData::OnMouseMove(CPoint pt) {
  const UINT hit = HitButton(pt);
  if (hit != m_nHover) {
    if (CNCButton* b = Button(m_nHover)) b->MouseLeave(FALSE);
    if (CNCButton* b = Button(hit)) {
      b->MouseHover(FALSE);
      if (hit == m_nPressed) b->SetPressed(TRUE);  // back on the held button
    }
    m_nHover = hit;
    Invalidate(FALSE);
  }
  TrackTradeMouseLeave(m_hWnd, m_bTracking);
}

void CDlgTradeSettingData::OnMouseLeave() {
  m_bTracking = false;
  if (CNCButton* b = Button(m_nHover)) b->MouseLeave(FALSE);
  m_nHover = m_nPressed = 0;
  Invalidate(FALSE);
}

void CDlgTradeSettingData::OnButtonDown(CPoint pt) {
  if (m_bMore) {
    // the "more" card leads to the brokers' offer
    m_pPage->PostMessage(CDlgTradeSetup::kMsgShowDownloadPage, 0, 0);
    return;
  }
  OnMouseMove(pt);
  if (CNCButton* b = Button(m_nHover)) {
    b->LButtonDown(FALSE);
    m_nPressed = m_nHover;
    Invalidate(FALSE);
  }
}

void CDlgTradeSettingData::OnButtonUp(CPoint pt) {
  CNCButton* b = Button(m_nPressed);
  m_nPressed = 0;
  if (!b) return;
  if (ButtonRect(b == &m_btnRemove ? kIdRemove : b == &m_btnDefault ? kIdDefault : kIdStart).PtInRect(pt))
    b->LButtonUp(FALSE);  // posts its command to the card
  else
    b->SetPressed(FALSE);
  Invalidate(FALSE);
}

LRESULT CDlgTradeSettingData::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const CPoint pt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
  switch (message) {
    case WM_ERASEBKGND: return TRUE;
    case WM_PAINT: {
      CPaintDC dc(this);
      Paint(dc);
      return 0;
    }
    case WM_MOUSEMOVE: OnMouseMove(pt); return 0;
    case WM_MOUSELEAVE: OnMouseLeave(); return 0;
    case WM_LBUTTONDOWN: OnButtonDown(pt); return 0;
    case WM_LBUTTONUP: OnButtonUp(pt); return 0;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case kIdRemove:
          m_pPage->PostMessage(CDlgTradeSetup::kMsgRemoveCard, reinterpret_cast<WPARAM>(this), 0);
          return 0;
        case kIdDefault:
          m_pPage->PostMessage(CDlgTradeSetup::kMsgMakeDefault, reinterpret_cast<WPARAM>(this), 0);
          return 0;
        case kIdStart: m_pPage->StartProgram(m_iIndex); return 0;
        default: break;
      }
      break;
    default: break;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}
