#include "DlgIndexHelp.h"

#include <memory>

#include "ImageHelper.h"

BEGIN_MESSAGE_MAP(CDlgIndexHelp, CDialogEx)
ON_WM_PAINT()
ON_WM_SYSCOMMAND()
ON_MESSAGE(WM_QUERYDRAGICON, OnQueryDragIcon)
END_MESSAGE_MAP()

CDlgIndexHelp::CDlgIndexHelp(CWnd* pParent) : CDialogEx(IDD, pParent) { ++s_iLive; }

CDlgIndexHelp::~CDlgIndexHelp() {
  delete m_pImage;
  --s_iLive;
}

BOOL CDlgIndexHelp::OnInitDialog() {
  // the skinned base's opening is left out: the window keeps the plain frame it is sized by
  CDialog::OnInitDialog();
  m_pImage = Gdiplus::Image::FromFile(m_StrImagePath.GetString(), FALSE);
  if (m_pImage && (m_pImage->GetLastStatus() != Gdiplus::Ok || m_pImage->GetWidth() == 0)) {
    delete m_pImage;
    m_pImage = nullptr;
  }
  if (!m_pImage) return FALSE;
  MoveWindow(0, 0, static_cast<int>(m_pImage->GetWidth()) + 6, static_cast<int>(m_pImage->GetHeight()) + 33, TRUE);
  CenterWindow();
  return TRUE;
}

void CDlgIndexHelp::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetWindowRect(&rc);
  ScreenToClient(&rc);
  rc.left = rc.top = 0;
  rc.right -= 3;
  rc.bottom -= 3;
  if (!m_pImage) return;
  Gdiplus::Graphics g(dc.GetSafeHdc());
  DrawImage(g, m_pImage, Gdiplus::Rect(rc.left, rc.top, rc.Width(), rc.Height()), 1, 0, 1);
}

void CDlgIndexHelp::OnSysCommand(UINT nID, LPARAM lParam) { DefWindowProc(WM_SYSCOMMAND, nID, lParam); }

// The picture goes with the window; the object after the modal loop has
// finished with it (deleting it with the window would leave the loop's last
// steps on a freed object).
void CDlgIndexHelp::PostNcDestroy() {
  CDialogEx::PostNcDestroy();
  delete m_pImage;
  m_pImage = nullptr;
}

INT_PTR CDlgIndexHelp::DoModal() {
  const INT_PTR result = CDialogEx::DoModal();
  delete this;
  return result;
}

bool ShowIndexHelpPicture(const CString& StrPath, CWnd* pParent) {
  std::unique_ptr<Gdiplus::Image> probe(Gdiplus::Image::FromFile(StrPath.GetString(), FALSE));
  if (!probe || probe->GetLastStatus() != Gdiplus::Ok || probe->GetWidth() == 0) return false;
  probe.reset();
  auto* dlg = new CDlgIndexHelp(pParent);
  dlg->SetImagePath(StrPath);
  dlg->DoModal();  // the dialog deletes itself with its window
  return true;
}
