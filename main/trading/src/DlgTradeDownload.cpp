/*
 * Shows the trade web page in an embedded browser window above a drawn button that leads back to
 * page 0 of the owning settings dialog. A choice made on the page arrives as kMsgTradeChoice, is
 * checked for its origin, and is handed to the setup page only when that page is idle. The button
 * is no window: WindowProc hit-tests m_rcMyTrade, drives the hover and press states, and gets the
 * click back as WM_COMMAND.
 */
#include "DlgTradeDownload.h"

#include "DlgTradeSetting.h"
#include "FontFactory.h"
#include "MessageBoxFront.h"
#include "TradePanelDialog.h"
#include "WebUrl.h"
#include "WndCef.h"

CDlgTradeDownload::CDlgTradeDownload(CDlgTradeSetting* pOwner) : CDialog(IDD, nullptr), m_pOwner(pOwner) {}

CDlgTradeDownload::~CDlgTradeDownload() {
  // The browser window may already be gone together with its parent, so its handle is tested
  // first.
  if (m_pWeb && ::IsWindow(m_pWeb->m_hWnd)) m_pWeb->DestroyWindow();
}

BOOL CDlgTradeDownload::OnInitDialog() {
  m_pImgButton.reset(LoadTradePicture(u"./image/Broker/btnMyTrade.png"));
  const int w = m_pImgButton ? (int)m_pImgButton->GetWidth() : 96;
  // The picture stacks three states vertically, so one button is a third of its height.
  const int h = m_pImgButton ? (int)m_pImgButton->GetHeight() / 3 : 28;
  // The button keeps 38 pixels from the right and 16 from the bottom of a 570 by 340 page. Without
  // a picture, 96 by 28 gives left 436 and top 296.
  m_rcMyTrade = CRect(CPoint(570 - w - 38, 340 - h - 16), CSize(w, h));
  m_btnMyTrade.CreateButton(u"", &m_rcMyTrade, this, m_pImgButton.get(), 3, kIdMyTrade);
  m_btnMyTrade.SetShowCaption(FALSE, FALSE);
  m_btnMyTrade.SetParentFocus(FALSE);
  m_pWeb = std::make_unique<CWndCef>();
  m_pWeb->SetBackColor(Gdiplus::Color(255, 255, 255, 255));
  CString url = CWebUrl(u"alias://tradeSet").GetUrl();
  if (url.IsEmpty()) url = u"about:blank";
  m_pWeb->CreateCefWnd(kIdWeb, this, CRect(60, 38, 570 - 60, 340 - 80), url);
  return TRUE;
}

LRESULT CDlgTradeDownload::OnTradeAppDownload(const char* pszJson, const CString& StrPageUrl) {
  if (!pszJson || !m_pOwner) return 0;
  const std::string json = pszJson;
  // The origin is checked before the text is parsed or the setup page is touched.
  if (!IsTradeSetOrigin(StrPageUrl, CWebUrl(u"alias://tradeSet").GetUrl())) return 0;
  CDlgTradeSetup* setup = m_pOwner->GetSetupPage();
  if (!setup) return 0;
  if (!setup->IsIdle()) {
    PostMessage(kMsgBusy, 0, 0);  // told once the sending call has returned
    return 0;
  }
  T_TradeAppInfo app;
  if (ParseTradeChoice(json, app)) setup->AddTradeProgram(app);
  m_pOwner->ShowPage(0);
  return 0;
}

void CDlgTradeDownload::Paint(CDC& dc) {
  CRect rc;
  GetClientRect(&rc);
  dc.FillSolidRect(rc, RGB(255, 255, 255));
  Gdiplus::Graphics g(dc.GetSafeHdc());
  // normal, hovered or pressed
  if (m_pImgButton) m_btnMyTrade.DrawButton(&g);
  CFont font;
  font.CreatePointFont(100, gFontFactory.GetExistFontName(u"微软雅黑"));
  CFont* old = dc.SelectObject(&font);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(RGB(255, 255, 255));
  CRect text = m_rcMyTrade;
  dc.DrawText(u"我的交易", &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  dc.SelectObject(old);
}

LRESULT CDlgTradeDownload::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // Paint fills the whole client area, so a separate erase would only flicker.
    case WM_ERASEBKGND: return TRUE;
    case WM_PAINT: {
      CPaintDC dc(this);
      Paint(dc);
      return 0;
    }
    case WM_MOUSEMOVE: {
      const bool hot = m_rcMyTrade.PtInRect(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))) != FALSE;
      if (hot != (m_btnMyTrade.IsHover() != FALSE)) {
        // leaving lets go of a held press: a release elsewhere clicks nothing
        if (hot)
          m_btnMyTrade.MouseHover(FALSE);
        else
          m_btnMyTrade.MouseLeave(FALSE);
        InvalidateRect(m_rcMyTrade, FALSE);
      }
      TrackTradeMouseLeave(m_hWnd, m_bTracking);
      break;
    }
    case WM_MOUSELEAVE:
      m_bTracking = false;
      m_btnMyTrade.MouseLeave(FALSE);
      InvalidateRect(m_rcMyTrade, FALSE);
      return 0;
    case WM_LBUTTONDOWN:
      if (m_rcMyTrade.PtInRect(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)))) {
        // A press can arrive without a preceding move, so the hover state is set first.
        m_btnMyTrade.MouseHover(FALSE);
        m_btnMyTrade.LButtonDown(FALSE);
        InvalidateRect(m_rcMyTrade, FALSE);
      }
      return 0;
    case WM_LBUTTONUP: {
      const bool on = m_rcMyTrade.PtInRect(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))) != FALSE;
      if (on && m_btnMyTrade.IsPressed())
        m_btnMyTrade.LButtonUp(FALSE);  // posts 1675
      else
        m_btnMyTrade.SetPressed(FALSE);
      InvalidateRect(m_rcMyTrade, FALSE);
      return 0;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == kIdMyTrade && m_pOwner) {
        m_pOwner->ShowPage(0);
        return 0;
      }
      break;
    case kMsgBusy: LgPromptBox(u"当前正在下载，请稍候...", 0); return 0;
    // Both parameters carry pointers, so the sender must keep the buffers alive until the call
    // returns. A null page address becomes an empty string.
    case kMsgTradeChoice:
      return OnTradeAppDownload(reinterpret_cast<const char*>(wParam),
                                lParam ? CString(reinterpret_cast<const WCHAR*>(lParam)) : CString());
    default: break;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}
