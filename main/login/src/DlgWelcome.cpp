/*
 * Shows the welcome picture and the disclaimer, both in simplified or traditional Chinese by the
 * language setting. The welcome window lives on the heap: Open creates it, a mouse press offers
 * the advert link to the shell, the release inside the window destroys it, and PostNcDestroy then
 * deletes the object. The disclaimer loads an RTF file into a rich edit control and colours it
 * from the skin.
 */
#include "DlgWelcome.h"

#include "DlgNewLogin.h"
#include "FontFactory.h"
#include "GdiPlus.h"
#include "Language.h"
#include "PathFactory.h"
#include "Shell.h"
#include "SkinManager.h"
#include "SysConfig.h"
#include "WinApp.h"

namespace {
constexpr int kWelcomeWidth = 740, kWelcomeHeight = 525;
bool Simplified() { return CLanguage::GetInistance().IsChinese(); }
COLORREF SkinColor(int iColor) {
  // Starts at 0, so a lookup that leaves it alone gives black.
  unsigned long clr = 0;
  CSkinManager::Ins().GetOneColor(iColor, clr);
  return static_cast<COLORREF>(clr);
}
}  // namespace

// ---- the welcome picture ----

// clang-format off
BEGIN_MESSAGE_MAP(CDlgWelcome, CDialogEx)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_LBUTTONDOWN()
  ON_MESSAGE(WM_QUERYDRAGICON, OnQueryDragIcon)
END_MESSAGE_MAP()
// clang-format on

CDlgWelcome::CDlgWelcome(CWnd* pParent) : CDialogEx(IDD_WELCOME, pParent) {}

CDlgWelcome::~CDlgWelcome() { delete m_pImage; }

// The window deletes itself when it closes, so the returned pointer is valid only until then and
// the caller must not delete it.
CDlgWelcome* CDlgWelcome::Open(CWnd* pFrame) {
  auto* dlg = new CDlgWelcome();
  if (!dlg->Create(IDD_WELCOME, pFrame)) {
    delete dlg;
    return nullptr;
  }
  dlg->ShowWindow(SW_SHOW);
  dlg->BringWindowToTop();
  return dlg;
}

BOOL CDlgWelcome::OnInitDialog() {
  // the base initialisation is left out: the picture is the whole window
  if (!AfxGetApp()) return TRUE;
  int width = kWelcomeWidth, height = kWelcomeHeight;
  const CString title = Simplified() ? u"欢迎" : u"歡迎";
  // The size is looked up under the simplified title whatever the language; only the caption
  // varies. With no entry the 740 by 525 default stands.
  if (const CWndSize* size = CSysConfig::Instance()->FindWndSize(u"欢迎")) {
    width = size->m_iWidth;
    height = size->m_iHeight;
  }
  const CString path =
      Simplified() ? CPathFactory::GetImageWelcomePathSimple() : CPathFactory::GetImageWelcomePathTraditional();
  auto* image = new Gdiplus::Image(path.GetString());
  // The image is kept only if it loaded and has a width. Otherwise m_pImage is not set here and
  // OnPaint draws nothing.
  if (image->GetLastStatus() == Gdiplus::Ok && image->GetWidth() > 0)
    m_pImage = image;
  else
    delete image;
  SetWindowText(title);
  MoveWindow(0, 0, width, height);
  CenterWindow();
  return TRUE;
}

void CDlgWelcome::OnPaint() {
  CPaintDC dc(this);
  if (!m_pImage) return;
  CRect rc;
  GetWindowRect(&rc);
  Gdiplus::Graphics g(dc.GetSafeHdc());
  // Stretches the picture to the window's size, whatever its own proportions are.
  g.DrawImage(m_pImage, 0, 0, rc.Width(), rc.Height());
}

bool CDlgWelcome::OpenLink(HWND hOwner, const CString& StrLink) {
  if (!CDlgNewLogin::IsOpenableLink(StrLink)) return false;
  // The result of the shell call is not looked at: true means that the link was accepted and
  // passed on, not that it opened.
  ShellExecuteW(hOwner, u"open", StrLink.GetString(), nullptr, nullptr, SW_SHOWNORMAL);
  return true;
}

void CDlgWelcome::OnLButtonDown(UINT nFlags, CPoint point) {
  CSysConfig* cfg = CSysConfig::Instance();
  OpenLink(m_hWnd, cfg->GetAdvertText(cfg->GetWelcomAdvs(), 0));
  CDialogEx::OnLButtonDown(nFlags, point);
}

BOOL CDlgWelcome::PreTranslateMessage(MSG* pMsg) {
  // Mouse coordinates are relative to the window that got the message, so the test against the
  // client area holds only for this window's own messages.
  if (pMsg->message == WM_LBUTTONUP && pMsg->hwnd == m_hWnd) {
    CRect rc;
    GetClientRect(&rc);
    if (rc.PtInRect(CPoint(GET_X_LPARAM(pMsg->lParam), GET_Y_LPARAM(pMsg->lParam)))) {
      // This runs PostNcDestroy, which deletes the object, so no member may be touched afterwards.
      DestroyWindow();
      return TRUE;
    }
  }
  return CDialogEx::PreTranslateMessage(pMsg);
}

void CDlgWelcome::PostNcDestroy() { delete this; }

// ---- the disclaimer ----

// clang-format off
BEGIN_MESSAGE_MAP(CDlgResponsibility, CDialogEx)
  ON_WM_PAINT()
END_MESSAGE_MAP()
// clang-format on

CDlgResponsibility::CDlgResponsibility(CWnd* pParent) : CDialogEx(IDD_RESPONSIBILITY, pParent, 1) {}

void CDlgResponsibility::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, 1167, m_RichEdit);
}

CString CDlgResponsibility::ClausePath() {
  return CPathFactory::GetPublicConfigPath() + (Simplified() ? u"notifyclause-simplified.rtf" : u"notifyclause-tw.rtf");
}

BOOL CDlgResponsibility::OnInitDialog() {
  // The base call runs DoDataExchange, which binds m_RichEdit; the control cannot be moved or
  // filled before that.
  CDialogEx::OnInitDialog();
  CLanguage::GetInistance().TranslateDialog(m_hWnd, u"450");
  CRect rc;
  GetClientRect(&rc);
  rc.left += 3;
  rc.right += 19;  // the scroll bar lies beyond the right edge
  // Leaves a 30-pixel strip below the text. A client area of 400 by 300 gives a control from x 3
  // to 419, ending at y 270.
  rc.bottom -= 30;
  m_RichEdit.MoveWindow(&rc);
  m_RichEdit.ReadRtfFile(ClausePath().GetString());
  // Applied after the file is read, so that it acts on the loaded text. Colour 9 also fills the
  // dialog in OnPaint.
  m_RichEdit.SetOneFormat(gFontFactory.GetExistFontName(u"微软雅黑"), SkinColor(8), SkinColor(9));
  m_RichEdit.SetSel(0, 0);
  UpdateData(FALSE);
  GotoDlgCtrl(GetDlgItem(IDOK));  // the text is read, not selected
  return FALSE;
}

void CDlgResponsibility::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  dc.FillSolidRect(&rc, SkinColor(9));
}
