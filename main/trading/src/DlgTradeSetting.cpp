#include "DlgTradeSetting.h"

#include "DlgTradeDownload.h"
#include "DlgTradeSettingData.h"
#include "FontFactory.h"
#include "PathFactory.h"
#include "TradePanelDialog.h"

namespace {

constexpr COLORREF kCaptionColor = RGB(0, 109, 255);
const CRect kCloseRect(545, 6, 565, 26);

}  // namespace

Gdiplus::Image* LoadTradePicture(const CString& StrPath) {
  Gdiplus::Image* img = Gdiplus::Image::FromFile(StrPath.GetString());
  if (img && (img->GetLastStatus() != Gdiplus::Ok || img->GetWidth() == 0)) {
    delete img;
    img = nullptr;
  }
  return img;
}

CDlgTradeSetting::CDlgTradeSetting(CWnd* pParent) : CDialog(IDD, pParent) {
  m_pSetupPage = std::make_unique<CDlgTradeSetup>(this);
  m_pDownloadPage = std::make_unique<CDlgTradeDownload>(this);
}

CDlgTradeSetting::~CDlgTradeSetting() {
  // the set-up page first (its downloads end, its list is written), then the download page
  if (m_pSetupPage && ::IsWindow(m_pSetupPage->m_hWnd)) m_pSetupPage->DestroyWindow();
  m_pSetupPage.reset();
  if (m_pDownloadPage && ::IsWindow(m_pDownloadPage->m_hWnd)) m_pDownloadPage->DestroyWindow();
}

BOOL CDlgTradeSetting::OnInitDialog() {
  MoveWindow(0, 0, 570, 400, FALSE);
  m_pCaption.reset(LoadTradePicture(u"./image/CapitonTrade.png"));
  m_pClose.reset(LoadTradePicture(CPathFactory::GetImageLoginClosePath()));
  CRect close = kCloseRect;
  m_btnClose.CreateButton(u"", &close, this, m_pClose.get(), 3, kIdClose);
  m_btnClose.SetShowCaption(FALSE, FALSE);
  if (m_pSetupPage->Create(CDlgTradeSetup::IDD, this))
    m_pSetupPage->MoveWindow(0, kCaption, 570, 400 - kCaption, TRUE);
  if (m_pDownloadPage->Create(CDlgTradeDownload::IDD, this))
    m_pDownloadPage->MoveWindow(0, kCaption, 570, 400 - kCaption, TRUE);
  ShowPage(0);
  CenterWindow();
  return TRUE;
}

void CDlgTradeSetting::ShowPage(int iPage) {
  m_iShownPage = iPage == 1 ? 1 : 0;
  if (m_pDownloadPage && ::IsWindow(m_pDownloadPage->m_hWnd))
    m_pDownloadPage->ShowWindow(m_iShownPage == 1 ? SW_SHOW : SW_HIDE);
  if (m_pSetupPage && ::IsWindow(m_pSetupPage->m_hWnd)) {
    m_pSetupPage->ShowWindow(m_iShownPage == 0 ? SW_SHOW : SW_HIDE);
    if (m_iShownPage == 0) m_pSetupPage->RefreshCards();
  }
  Invalidate();
}

CRect CDlgTradeSetting::CardRect(int iCard) const {
  CRect rc = m_pSetupPage->CardRect(iCard);
  if (!rc.IsRectEmpty()) rc.OffsetRect(0, kCaption);
  return rc;
}

CRect CDlgTradeSetting::CardButtonRect(int iCard, E_CardButton e) const {
  const CRect c = CardRect(iCard);
  if (c.IsRectEmpty()) return CRect();
  const UINT id = e == ECBRemove    ? CDlgTradeSettingData::kIdRemove
                  : e == ECBDefault ? CDlgTradeSettingData::kIdDefault
                                    : CDlgTradeSettingData::kIdStart;
  CRect b = CDlgTradeSettingData::ButtonRect(id);
  b.OffsetRect(c.TopLeft());
  return b;
}

void CDlgTradeSetting::Paint(CDC& dc) {
  CRect rc;
  GetClientRect(&rc);
  PaintTradeBuffered(dc, rc.Width(), rc.Height(), [&](CDC& mem) {
    Gdiplus::Graphics g(mem.GetSafeHdc());
    if (m_pCaption)
      g.DrawImage(m_pCaption.get(), Gdiplus::Rect(0, 0, rc.Width(), kCaption), 0, 0, rc.Width(), kCaption,
                  Gdiplus::UnitPixel);
    else
      mem.FillSolidRect(CRect(0, 0, rc.Width(), kCaption), kCaptionColor);
    if (m_pClose) m_btnClose.DrawButton(&g);
    CFont title;
    title.CreateFont(-27, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                     gFontFactory.GetExistFontName(u"微软雅黑"));
    CFont* old = mem.SelectObject(&title);
    mem.SetTextColor(RGB(255, 255, 255));
    CRect cap(0, 1, rc.Width(), kCaption);
    mem.DrawText(u"交易设置", &cap, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    mem.SelectObject(old);
  });
}

LRESULT CDlgTradeSetting::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const CPoint pt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
  switch (message) {
    case WM_ERASEBKGND: return TRUE;
    case WM_PAINT: {
      CPaintDC dc(this);
      Paint(dc);
      return 0;
    }
    // the close button's looks: hovered while the pointer is on it, pressed while held
    case WM_MOUSEMOVE: {
      const bool on = kCloseRect.PtInRect(pt) != FALSE;
      if (on != (m_btnClose.IsHover() != FALSE)) {
        if (on)
          m_btnClose.MouseHover(FALSE);
        else
          m_btnClose.MouseLeave(FALSE);
        InvalidateRect(kCloseRect, FALSE);
      }
      TrackTradeMouseLeave(m_hWnd, m_bCloseTracking);
      return 0;
    }
    case WM_MOUSELEAVE:
      m_bCloseTracking = false;
      if (!m_btnClose.IsNormal()) {
        m_btnClose.MouseLeave(FALSE);
        InvalidateRect(kCloseRect, FALSE);
      }
      return 0;
    case WM_LBUTTONDOWN:
      if (kCloseRect.PtInRect(pt)) {
        m_btnClose.MouseHover(FALSE);
        m_btnClose.LButtonDown(FALSE);
        InvalidateRect(kCloseRect, FALSE);
      }
      return 0;
    case WM_LBUTTONUP:
      // a release on the button closes, also one whose press came before the window heard it
      if (kCloseRect.PtInRect(pt)) {
        m_btnClose.SetPressed(FALSE);
        EndDialog(IDCANCEL);
      } else if (m_btnClose.IsPressed()) {
        m_btnClose.SetPressed(FALSE);
        InvalidateRect(kCloseRect, FALSE);
      }
      return 0;
    case WM_NCHITTEST: {
      CPoint p = pt;
      ScreenToClient(&p);
      return p.y < kCaption && !kCloseRect.PtInRect(p) ? HTCAPTION : HTCLIENT;
    }
    default: break;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}
