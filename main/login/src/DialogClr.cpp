#include "DialogClr.h"

#include "ColorStep.h"
#include "SkinManager.h"
#include "WindowDC.h"

BEGIN_MESSAGE_MAP(CDialogClr, CDialog)
ON_WM_PAINT()
ON_WM_NCPAINT()
ON_WM_NCLBUTTONDOWN()
ON_WM_NCMOUSEMOVE()
ON_WM_ERASEBKGND()
ON_WM_CREATE()
ON_WM_CTLCOLOR()
ON_WM_NCACTIVATE()
ON_WM_NCHITTEST()
END_MESSAGE_MAP()

namespace {
constexpr int kBorder = 3;
constexpr UINT kAppIcon = 128, kCaptionIcon = 129;

HICON LoadOwnIcon(UINT id) {
  HICON icon = ::LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(id));
  return icon ? icon : ::LoadIconW(AfxGetInstanceHandle(), MAKEINTRESOURCEW(id));
}
}  // namespace

CDialogClr::CDialogClr(UINT nIDTemplate, CWnd* pParent) : CDialog(nIDTemplate, pParent) {
  m_hIcon = LoadOwnIcon(kAppIcon);
  unsigned long clr = 0;
  const CSkinManager& skin = CSkinManager::Ins();
  skin.GetOneColor(2, clr), m_clrCaptionBottom = clr;
  skin.GetOneColor(3, clr), m_clrCaptionTop = clr;
  skin.GetOneColor(4, clr), m_clrTitle = clr;
  skin.GetOneColor(5, clr), m_clrClose = clr;
  m_brStatic.CreateSolidBrush(kClientColor);
}

CDialogClr::~CDialogClr() = default;

int CDialogClr::CaptionBandHeight() { return ::GetSystemMetrics(SM_CYSIZE) + 4; }

CRect CDialogClr::GetCloseRect() const {
  CRect w;
  ::GetWindowRect(m_hWnd, &w);
  return CRect(w.Width() - 19, 2, w.Width() - 3, 17);
}

BOOL CDialogClr::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE)) return TRUE;
  return CDialog::PreTranslateMessage(pMsg);
}

LRESULT CDialogClr::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_QUERYDRAGICON) return reinterpret_cast<LRESULT>(m_hIcon);
  const LRESULT r = CDialog::WindowProc(message, wParam, lParam);
  if ((message == WM_MOVE || message == WM_PAINT || message == WM_NCACTIVATE) && ::IsWindow(m_hWnd)) DrawFrame();
  return r;
}

void CDialogClr::DrawFrame() {
  CRect w;
  GetWindowRect(&w);
  const int width = w.Width(), height = w.Height();
  if (width <= 0 || height <= 0) return;
  CWindowDC dc(this);
  if (!dc.GetSafeHdc()) return;
  const int band = std::min(CaptionBandHeight(), height);
  CColorStep step(m_clrCaptionTop, m_clrCaptionBottom, band + 1, true);
  step.SetColorSmooth(true);
  for (int y = 0; y < band; ++y) dc.FillSolidRect(0, y, width, 1, step.NextColor());
  const COLORREF side = step.GetColor();
  if (height - kBorder > band) {
    dc.FillSolidRect(0, band, kBorder, height - band, side);
    dc.FillSolidRect(width - kBorder, band, kBorder, height - band, side);
  }
  for (int y = std::max(band, height - kBorder); y < height; ++y) dc.FillSolidRect(0, y, width, 1, step.NextColor());

  if (HICON icon = LoadOwnIcon(kCaptionIcon)) ::DrawIconEx(dc.GetSafeHdc(), 3, 3, icon, 16, 15, 0, nullptr, DI_NORMAL);

  CFont title;
  title.CreateFontW(18, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    DEFAULT_QUALITY, DEFAULT_PITCH, u"Arial");
  CFont* old = dc.SelectObject(&title);
  const int oldMode = dc.SetBkMode(TRANSPARENT);
  const COLORREF oldText = dc.SetTextColor(m_clrTitle);
  CString text;
  GetWindowText(text);
  CRect rcTitle(22, 3, width - 3, 33);
  dc.DrawText(text, &rcTitle, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
  dc.SelectObject(old);
  dc.SetTextColor(oldText);
  dc.SetBkMode(oldMode);
  DrawClose(dc, m_bCloseHot);
}

void CDialogClr::DrawClose(CDC& dc, bool bHot) {
  CRect rc = GetCloseRect();
  CFont glyph;
  glyph.CreateFontW(rc.Height(), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SYMBOL_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, u"Marlett");
  CFont* old = dc.SelectObject(&glyph);
  const int oldMode = dc.SetBkMode(TRANSPARENT);
  const COLORREF oldText = dc.SetTextColor(bHot ? kCloseHotColor : m_clrClose);
  dc.DrawText(u"r", &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  dc.SelectObject(old);
  dc.SetTextColor(oldText);
  dc.SetBkMode(oldMode);
}

void CDialogClr::OnPaint() {
  if (!IsIconic()) {
    Default();
    return;
  }
  CPaintDC dc(this);
  SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
  CRect rc;
  GetClientRect(&rc);
  const int cx = ::GetSystemMetrics(SM_CXICON), cy = ::GetSystemMetrics(SM_CYICON);
  if (m_hIcon) dc.DrawIcon((rc.Width() - cx + 1) / 2, (rc.Height() - cy + 1) / 2, m_hIcon);
}

void CDialogClr::OnNcPaint() {
  Default();
  if (::IsWindow(m_hWnd)) DrawFrame();
}

void CDialogClr::OnNcMouseMove(UINT nHitTest, CPoint point) {
  CRect w;
  GetWindowRect(&w);
  const bool hot = GetCloseRect().PtInRect(CPoint(point.x - w.left, point.y - w.top)) != FALSE;
  if (hot != m_bCloseHot) {
    m_bCloseHot = hot;
    CWindowDC dc(this);
    if (dc.GetSafeHdc()) DrawClose(dc, hot);
  }
  CDialog::OnNcMouseMove(nHitTest, point);
}

void CDialogClr::OnNcLButtonDown(UINT nHitTest, CPoint point) {
  CRect w;
  GetWindowRect(&w);
  if (GetCloseRect().PtInRect(CPoint(point.x - w.left, point.y - w.top))) {
    SendMessage(WM_CLOSE);
    return;
  }
  if (!IsZoomed()) CDialog::OnNcLButtonDown(nHitTest, point);
}

LRESULT CDialogClr::OnNcHitTest(CPoint point) {
  CRect w;
  GetWindowRect(&w);
  if (GetCloseRect().PtInRect(CPoint(point.x - w.left, point.y - w.top))) return HTCLOSE;
  const LRESULT r = CDialog::OnNcHitTest(point);
  if (r == HTMINBUTTON || r == HTMAXBUTTON || r == HTCLOSE || r == HTSYSMENU) return HTCAPTION;
  return r;
}

BOOL CDialogClr::OnEraseBkgnd(CDC* pDC) {
  CDialog::OnEraseBkgnd(pDC);
  CRect rc;
  GetClientRect(&rc);
  pDC->FillSolidRect(&rc, kClientColor);
  return TRUE;
}

int CDialogClr::OnCreate(LPCREATESTRUCT lpCreateStruct) { return CDialog::OnCreate(lpCreateStruct) == -1 ? -1 : 0; }

HBRUSH CDialogClr::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  HBRUSH hbr = CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
  if (pWnd) {
    const int id = pWnd->GetDlgCtrlID();
    if (id == -1 || id == 0xFFFF) {
      pDC->SetTextColor(kLabelColor);
      pDC->SetBkMode(TRANSPARENT);
    }
  }
  if (nCtlColor == CTLCOLOR_STATIC) {
    pDC->SetBkMode(TRANSPARENT);
    hbr = static_cast<HBRUSH>(m_brStatic.GetSafeHandle());
  }
  return hbr;
}

BOOL CDialogClr::OnNcActivate(BOOL bActive) {
  m_bActive = bActive;
  return CDialog::OnNcActivate(bActive);
}
