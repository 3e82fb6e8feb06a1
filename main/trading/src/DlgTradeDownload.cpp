#include "DlgTradeDownload.h"

#include "DlgTradeSetting.h"
#include "FontFactory.h"
#include "MessageBoxFront.h"
#include "WebUrl.h"
#include "WndCef.h"

CDlgTradeDownload::CDlgTradeDownload(CDlgTradeSetting* pOwner) : CDialog(IDD, nullptr), m_pOwner(pOwner) {}

CDlgTradeDownload::~CDlgTradeDownload() {
  if (m_pWeb && ::IsWindow(m_pWeb->m_hWnd)) m_pWeb->DestroyWindow();
}

BOOL CDlgTradeDownload::OnInitDialog() {
  m_pImgButton.reset(LoadTradePicture(u"./image/Broker/btnMyTrade.png"));
  const int w = m_pImgButton ? (int)m_pImgButton->GetWidth() : 96;
  const int h = m_pImgButton ? (int)m_pImgButton->GetHeight() / 3 : 28;
  m_rcMyTrade = CRect(CPoint(570 - w - 38, 340 - h - 16), CSize(w, h));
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
  if (!IsTradeSetOrigin(StrPageUrl, CWebUrl(u"alias://tradeSet").GetUrl())) return 0;
  if (!m_pOwner->IsDownloadIdle()) {
    PostMessage(kMsgBusy, 0, 0);  // told once the sending call has returned
    return 0;
  }
  m_pOwner->OnTradeChoice(json, StrPageUrl);
  m_pOwner->ShowPage(0);
  return 0;
}

void CDlgTradeDownload::Paint(CDC& dc) {
  CRect rc;
  GetClientRect(&rc);
  dc.FillSolidRect(rc, RGB(255, 255, 255));
  Gdiplus::Graphics g(dc.GetSafeHdc());
  const int state = m_bDown ? 2 : m_bHot ? 1 : 0;
  if (m_pImgButton)
    g.DrawImage(m_pImgButton.get(),
                Gdiplus::Rect(m_rcMyTrade.left, m_rcMyTrade.top, m_rcMyTrade.Width(), m_rcMyTrade.Height()), 0,
                state * m_rcMyTrade.Height(), m_rcMyTrade.Width(), m_rcMyTrade.Height(), Gdiplus::UnitPixel);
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
    case WM_ERASEBKGND: return TRUE;
    case WM_PAINT: {
      CPaintDC dc(this);
      Paint(dc);
      return 0;
    }
    case WM_MOUSEMOVE: {
      const bool hot = m_rcMyTrade.PtInRect(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))) != FALSE;
      if (hot != m_bHot) {
        m_bHot = hot;
        InvalidateRect(m_rcMyTrade, FALSE);
      }
      TRACKMOUSEEVENT t{sizeof(t), TME_LEAVE, m_hWnd, 0};
      ::TrackMouseEvent(&t);
      break;
    }
    case WM_MOUSELEAVE:
      m_bHot = m_bDown = false;
      InvalidateRect(m_rcMyTrade, FALSE);
      return 0;
    case WM_LBUTTONDOWN:
      m_bDown = m_rcMyTrade.PtInRect(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))) != FALSE;
      InvalidateRect(m_rcMyTrade, FALSE);
      return 0;
    case WM_LBUTTONUP: {
      const bool click = m_bDown && m_rcMyTrade.PtInRect(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
      m_bDown = false;
      InvalidateRect(m_rcMyTrade, FALSE);
      if (click) PostMessage(WM_COMMAND, kIdMyTrade, 0);
      return 0;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == kIdMyTrade && m_pOwner) {
        m_pOwner->ShowPage(0);
        return 0;
      }
      break;
    case kMsgBusy: LgPromptBox(u"当前正在下载，请稍候...", 0); return 0;
    case kMsgTradeChoice:
      return OnTradeAppDownload(reinterpret_cast<const char*>(wParam),
                                lParam ? CString(reinterpret_cast<const WCHAR*>(lParam)) : CString());
    default: break;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}
