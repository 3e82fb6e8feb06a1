#include "QRCodeViews.h"

#include <tinyxml.h>

#include <cstring>
#include <thread>

#include "IoViewTypeLookup.h"
#include "NewMenu.h"
#include "SysConfig.h"
#include "ViewFrameHost.h"
#include "WebDialogs.h"
#include "WinHttpClient.h"

namespace {
Gdiplus::Image* LoadImageFile(const CString& StrPath) {
  Gdiplus::Image* p = Gdiplus::Image::FromFile(StrPath.GetString());
  if (p && p->GetLastStatus() != Gdiplus::Ok) {
    delete p;
    p = nullptr;
  }
  return p;
}
}  // namespace

// ---- the broker-registration dialog ----

BEGIN_MESSAGE_MAP(CDlgQRCode, CDialogEx)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_GETMINMAXINFO()
ON_WM_SIZE()
ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

CDlgQRCode::CDlgQRCode(CWnd* pParent) : CDialogEx(IDD, pParent) {}

BOOL CDlgQRCode::OnInitDialog() {
  CDialogEx::OnInitDialog();
  CSysConfig* c = CSysConfig::Instance();
  const CString title = c->GetAdvertText(c->GetLoginLeftAdvs(), 0);
  if (!title.IsEmpty()) SetWindowText(title);
  delete s_pImage;
  s_pImage = LoadImageFile(u".//image//brokerReg.png");
  return FALSE;
}

void CDlgQRCode::PostNcDestroy() {
  CDialogEx::PostNcDestroy();
  s_pDlg = nullptr;
  delete s_pImage;
  s_pImage = nullptr;
  delete this;
}

void CDlgQRCode::OnPaint() {
  CPaintDC dc(this);
  if (!s_pImage) return;
  CRect rc;
  GetClientRect(&rc);
  CDC mem;
  mem.CreateCompatibleDC(&dc);
  CBitmap bmp;
  bmp.CreateCompatibleBitmap(&dc, rc.Width(), rc.Height());
  CBitmap* old = mem.SelectObject(&bmp);
  mem.FillSolidRect(&rc, RGB(255, 255, 255));
  {
    Gdiplus::Graphics g(mem.GetSafeHdc());
    g.DrawImage(s_pImage, 0, 0, static_cast<int>(s_pImage->GetWidth()), static_cast<int>(s_pImage->GetHeight()));
  }
  dc.BitBlt(0, 0, rc.Width(), rc.Height(), &mem, 0, 0, SRCCOPY);
  mem.SelectObject(old);
}

void CDlgQRCode::OnGetMinMaxInfo(MINMAXINFO* pMMI) {
  CDialogEx::OnGetMinMaxInfo(pMMI);
  pMMI->ptMinTrackSize = CPoint(640, 480);
}

void CDlgQRCode::OnSize(UINT nType, int cx, int cy) {
  CDialogEx::OnSize(nType, cx, cy);
  Invalidate();
}

void ShowQRCodeDlg() {
  CDlgQRCode* d = CDlgQRCode::GetShared();
  if (!d) {
    d = new CDlgQRCode(AfxGetMainWnd());
    if (!d->Create(CDlgQRCode::IDD, AfxGetMainWnd())) {
      delete d;
      return;
    }
    CDlgQRCode::s_pDlg = d;
  }
  int cx = 800, cy = 600, x = 275, y = 100;
  if (Gdiplus::Image* p = CDlgQRCode::GetPicture())
    cx = static_cast<int>(p->GetWidth()) + 6, cy = static_cast<int>(p->GetHeight()) + 30;
  d->SetWindowPos(nullptr, x, y, std::max(cx, 640), std::max(cy, 480), SWP_NOZORDER);
  d->CenterWindow();
  d->ShowWindow(SW_SHOW);
  d->UpdateWindow();
}

// ---- the advertisement picture view ----

IMPLEMENT_DYNCREATE(CIoViewQRCode, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewQRCode, CIoViewBase)
ON_WM_CREATE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_LBUTTONDOWN()
ON_WM_RBUTTONUP()
END_MESSAGE_MAP()

CString CIoViewQRCode::PicturePath() { return u".//image//AdvsPic.png"; }

CIoViewQRCode::CIoViewQRCode() {
  CSysConfig* c = CSysConfig::Instance();
  const CString address = c->GetAdvertText(c->GetTopRightAdvs(), 1);
  if (address.IsEmpty()) return;
  // on a worker with working time-outs: the terminal does not wait for the picture
  const CString target = u"image/AdvsPic.png";
  std::thread([address, target] {
    CWinHttpClient http(u"Mozilla/5.0");
    http.SetTimeouts(kConnectTimeoutMs, kReceiveTimeoutMs);
    http.DownloadFile(address, target);  // a failed download leaves the old picture
  }).detach();
}

CIoViewQRCode::~CIoViewQRCode() { delete m_pImage; }

void CIoViewQRCode::LoadPicture() {
  delete m_pImage;
  m_pImage = LoadImageFile(PicturePath());
  if (m_hWnd) Invalidate(FALSE);
}

int CIoViewQRCode::OnCreate(LPCREATESTRUCT lpcs) {
  if (CIoViewBase::OnCreate(lpcs) == -1) return -1;
  LoadPicture();
  return 0;
}

void CIoViewQRCode::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  if (rc.IsRectEmpty()) return;
  CDC mem;
  mem.CreateCompatibleDC(&dc);
  CBitmap bmp;
  bmp.CreateCompatibleBitmap(&dc, rc.Width(), rc.Height());
  CBitmap* old = mem.SelectObject(&bmp);
  mem.FillSolidRect(&rc, RGB(0, 0, 0));
  if (m_pImage) {
    Gdiplus::Graphics g(mem.GetSafeHdc());
    const float w = static_cast<float>(m_pImage->GetWidth()), h = static_cast<float>(m_pImage->GetHeight());
    g.DrawImage(m_pImage, (rc.Width() - w) / 2, (rc.Height() - h) / 2, w, h);
  }
  dc.BitBlt(0, 0, rc.Width(), rc.Height(), &mem, 0, 0, SRCCOPY);
  mem.SelectObject(old);
}

bool CIoViewQRCode::OpenLink() {
  CSysConfig* c = CSysConfig::Instance();
  m_StrLink = c->GetAdvertText(c->GetTopRightAdvs(), 0);
  return !m_StrLink.IsEmpty() && OpenWebAddress(m_StrLink);
}

void CIoViewQRCode::OnLButtonDown(UINT nFlags, CPoint pt) {
  OpenLink();
  CIoViewBase::OnLButtonDown(nFlags, pt);
}

void CIoViewQRCode::OnRButtonUp(UINT nFlags, CPoint pt) {
  if (!IsSplitLocked()) {
    CNewMenu menu;
    menu.CreatePopupMenu();
    CMenu sub;
    sub.CreatePopupMenu();
    if (CViewFrameHost* h = CViewFrameHost::Get()) h->AppendViewTypeMenu(&sub, false);
    menu.AppendMenu(MF_STRING, 34015, u"返回");
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub.Detach()), u"插入内容");
    menu.AppendMenu(MF_STRING, 34013, u"关闭内容");
    CPoint at = pt;
    ClientToScreen(&at);
    menu.TrackPopupMenu(TPM_LEFTALIGN, at.x, at.y, AfxGetMainWnd());
  }
  CIoViewBase::OnRButtonUp(nFlags, pt);
}

bool CIoViewQRCode::FromXml(TiXmlElement* e) {
  if (!e || std::strcmp(e->Value(), GetXmlElementValue()) != 0) return false;
  if (const char* t = e->Attribute(GetXmlElmAttrIoViewType()))
    if (qtstr::FromUtf8(t) != GetXmlTypeName()) return false;
  ColorsFromXml(e);
  FontsFromXml(e);
  return true;
}

CString CIoViewQRCode::ToXml() {
  TiXmlElement e(GetXmlElementValue());
  e.SetAttribute(GetXmlElmAttrTabName(), qtstr::ToUtf8(m_StrTabShowName).c_str());
  e.SetAttribute(GetXmlElmAttrTabTradName(), qtstr::ToUtf8(m_StrTabShowTradName).c_str());
  e.SetAttribute(GetXmlElmAttrIoViewType(), qtstr::ToUtf8(GetXmlTypeName()).c_str());
  return FinishXml(e) + u"\n";
}

CString CIoViewQRCode::GetDefaultXml() {
  TiXmlElement e(GetXmlElementValue());
  e.SetAttribute(GetXmlElmAttrIoViewType(), qtstr::ToUtf8(GetXmlTypeName()).c_str());
  TiXmlPrinter p;
  p.SetIndent("");
  e.Accept(&p);
  return qtstr::FromUtf8(p.CStr());
}

void CIoViewQRCode::UpdateFrameTitle() {
  CString title = GetIoViewMenuText(this);
  (void)title;  // the page's child frame keeps no title of its own
}

void CIoViewQRCode::OnIoViewActive() {
  CIoViewBase::OnIoViewActive();
  SetFocus();
  UpdateFrameTitle();
}
