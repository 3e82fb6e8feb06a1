#include "AboutDlg.h"

#include "GdiPlus.h"
#include "Language.h"
#include "LoginDialog.h"
#include "PathFactory.h"
#include "QintorApp.h"
#include "Shell.h"
#include "SysConfig.h"
#include "VersionText.h"

namespace {
const COLORREF kBack = 0x004D4137;
const COLORREF kText = 0x00DBD9D7;
}  // namespace

T_AboutLayout GetAboutLayout(const CSysConfig& Config) {
  T_AboutLayout layout;
  int pictureHeight = 360;
  if (const CWndSize* size = Config.FindWndSize(u"关于")) {
    layout.m_iWidth = size->m_iWidth;
    layout.m_iHeight = size->m_iHeight;
    pictureHeight = size->m_iHeight - 80 - 30;
  }
  layout.m_rcHeader = CRect(0, 0, layout.m_iWidth, 80);
  layout.m_rcPicture = CRect(0, 80, layout.m_iWidth, 80 + pictureHeight);
  return layout;
}

BEGIN_MESSAGE_MAP(CAboutDlg, CDialogEx)
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CAboutDlg::CAboutDlg() : CDialogEx(IDD_ABOUTBOX, nullptr), m_hBackBrush(CreateSolidBrush(kBack)) {}

CAboutDlg::~CAboutDlg() {
  delete m_pImage;
  DeleteObject(m_hBackBrush);
}

BOOL CAboutDlg::OnInitDialog() {
  CDialogEx::OnInitDialog();
  T_AboutLayout layout = GetAboutLayout(*CSysConfig::Instance());
  m_rcHeader = layout.m_rcHeader;
  m_rcPicture = layout.m_rcPicture;
  MoveWindow(0, 0, layout.m_iWidth, layout.m_iHeight);
  CenterWindow();
  CLanguage::GetInistance().TranslateDialog(GetSafeHwnd(), u"103");
  // the program's own name, as in its caption, and its version
  const CString name = GetQintorApp() && GetQintorApp()->m_pszAppName ? GetQintorApp()->m_pszAppName : u"";
  CString caption, first;
  GetWindowText(caption);
  GetDlgItemText(IDC_ABOUT_TEXT1, first);
  if (!name.IsEmpty()) {
    caption.Replace(u"Ostrel", name);
    first.Replace(u"Ostrel", name);
    SetWindowText(caption);
  }
  const CString version = GetFileVersionText(CString());
  if (!version.IsEmpty()) first += u"  " + CLanguage::GetInistance().TranslateText(u"版本", u"版本") + u" " + version;
  SetDlgItemText(IDC_ABOUT_TEXT1, first);
  if (g_nLoginCmd1129Flag)
    if (CWnd* text = GetDlgItem(IDC_ABOUT_TEXT3)) text->ShowWindow(SW_HIDE);
  CString path = CLanguage::GetInistance().IsChinese() ? CPathFactory::GetImageAboutImgPathSimple()
                                                       : CPathFactory::GetImageAboutImgPathTraditional();
  m_pImage = Gdiplus::Image::FromFile(path.GetString());
  if (m_pImage && m_pImage->GetLastStatus() != Gdiplus::Ok) {
    delete m_pImage;
    m_pImage = nullptr;
  }
  // no control takes the keys: the box does, so Escape closes it
  SetFocus();
  return FALSE;
}

void CAboutDlg::OnPaint() {
  CPaintDC dc(this);
  dc.FillSolidRect(&m_rcHeader, kBack);
  if (!m_pImage || m_bHidePicture) return;
  CRect client;
  GetClientRect(&client);
  CDC mem;
  mem.CreateCompatibleDC(&dc);
  CBitmap bmp;
  bmp.CreateCompatibleBitmap(&dc, client.Width(), client.Height());
  CBitmap* old = mem.SelectObject(&bmp);
  {
    Gdiplus::Graphics g(mem.GetSafeHdc());
    g.DrawImage(m_pImage, Gdiplus::Rect(0, 0, m_rcPicture.Width(), m_rcPicture.Height()), 0, 0,
                static_cast<INT>(m_pImage->GetWidth()), static_cast<INT>(m_pImage->GetHeight()), Gdiplus::UnitPixel);
  }
  dc.BitBlt(m_rcPicture.left, m_rcPicture.top, m_rcPicture.Width(), m_rcPicture.Height(), &mem, 0, 0, SRCCOPY);
  mem.SelectObject(old);
}

void CAboutDlg::OnLButtonDown(UINT nFlags, CPoint point) {
  if (m_rcPicture.PtInRect(point)) {
    CString link = CSysConfig::Instance()->GetAdvertText(CSysConfig::Instance()->GetAboutUsAdvs(), 0);
    if (!link.IsEmpty()) ShellExecuteW(nullptr, u"open", link.GetString(), nullptr, nullptr, SW_SHOWNORMAL);
  }
  CDialogEx::OnLButtonDown(nFlags, point);
}

HBRUSH CAboutDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  HBRUSH brush = CDialogEx::OnCtlColor(pDC, pWnd, nCtlColor);
  pDC->SetTextColor(kText);
  if (nCtlColor == CTLCOLOR_STATIC || nCtlColor == CTLCOLOR_BTN) {
    pDC->SetBkMode(TRANSPARENT);
    return m_hBackBrush;
  }
  return brush;
}

void CQintorApp::OnAppAbout() {
  CAboutDlg dlg;
  dlg.DoModal();
}

// The disclaimer dialog belongs to the log-in dialogs: the main frame runs it (its command 2551).
void CQintorApp::OnResponsibility() {
  if (m_pMainWnd && ::IsWindow(m_pMainWnd->m_hWnd)) m_pMainWnd->SendMessage(WM_COMMAND, 2551, 0);
}
