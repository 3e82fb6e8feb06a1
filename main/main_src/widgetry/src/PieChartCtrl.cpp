#include "PieChartCtrl.h"

#include "MemDC.h"

#include <cmath>
#include <new>

// ---- pie chart --------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CPieChartCtrl, CWnd)
ON_WM_PAINT()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {

void MakeFont(CFont& font, const char16_t* pszFace, int height) {
  LOGFONTW lf{};
  lf.lfHeight = height;
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  std::char_traits<char16_t>::copy(lf.lfFaceName, pszFace, std::char_traits<char16_t>::length(pszFace) + 1);
  font.CreateFontIndirect(&lf);
}

}  // namespace

BOOL CPieChartCtrl::RegisterWndClass(HINSTANCE hInstance) {
  WNDCLASSW wc{};
  if (::GetClassInfoW(hInstance, kClassName, &wc)) return TRUE;
  wc.style = CS_GLOBALCLASS;
  wc.lpfnWndProc = ::DefWindowProcW;
  wc.hInstance = hInstance;
  wc.hCursor = ::LoadCursorW(nullptr, IDC_CROSS);
  wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(LTGRAY_BRUSH));
  wc.lpszClassName = kClassName;
  return AfxRegisterClass(&wc);
}

CPieChartCtrl::CPieChartCtrl() : m_colorLine(::GetSysColor(COLOR_BTNFACE)) {
  RegisterWndClass(AfxGetInstanceHandle());
  MakeFont(m_fontTitle, u"Arial", 15);
  MakeFont(m_fontInfo, u"宋体", 12);
}

CPieChartCtrl::~CPieChartCtrl() { Reset(); }

int CPieChartCtrl::AddPiece(COLORREF colorBack, COLORREF colorText, float fShare, const CString& StrInfo) {
  CPieChartPiece* piece = new (std::nothrow) CPieChartPiece;
  if (!piece) return 0;
  piece->m_colorBack = colorBack;
  piece->m_colorText = colorText;
  piece->m_brushBack.CreateSolidBrush(colorBack);
  piece->m_dValue = fShare;
  piece->m_strInfo = StrInfo;
  try {
    m_chartPieces.push_back(piece);
  } catch (const std::bad_alloc&) {
    delete piece;
    return 0;
  }
  if (::IsWindow(m_hWnd)) Invalidate(FALSE);
  return 1;
}

void CPieChartCtrl::Reset() {
  for (CPieChartPiece* p : m_chartPieces) delete p;
  m_chartPieces.clear();
}

void CPieChartCtrl::SetTitle(const CString& StrTitle) {
  m_strTitle = StrTitle;
  RecalcRect();
  if (::IsWindow(m_hWnd)) Invalidate(FALSE);
}

void CPieChartCtrl::GetItemColor(int i, COLORREF& color) {
  if (i < 0 || m_chartPieces.empty()) AfxThrowInvalidArgException();
  if (static_cast<size_t>(i) >= m_chartPieces.size()) i = static_cast<int>(m_chartPieces.size()) - 1;
  color = m_chartPieces[static_cast<size_t>(i)]->m_colorBack;
}

void CPieChartCtrl::RecalcRect() {
  if (!::IsWindow(m_hWnd)) return;
  CRect rc;
  GetClientRect(&rc);
  CRect avail = rc;
  if (!m_strTitle.IsEmpty()) {
    CClientDC dc(this);
    CFont* old = dc.SelectObject(&m_fontTitle);
    m_nTitleHeight = dc.GetTextExtent(m_strTitle).cy;
    dc.SelectObject(old);
    avail.top += 2 * m_nTitleHeight;
  }
  const int b = std::min(avail.Height(), rc.Width());
  m_rectPie.left = rc.left + (rc.Width() - b) / 2;
  m_rectPie.top = rc.bottom - b;
  m_rectPie.right = m_rectPie.left + b;
  m_rectPie.bottom = rc.bottom;
}

void CPieChartCtrl::CountPoint(int nAngle, CPoint& pt, int bInner) {
  long long a = nAngle;
  if (a < 0)
    a = 359 - ((-a - 1) % 360);
  else if (a >= 360)
    a = (a - 360) % 360;
  const double theta = static_cast<double>(a) * 3.1415926535 / 180.0;
  double radius = m_rectPie.Height() / 2.0;
  if (bInner) radius = radius * 3 / 5;
  pt.x = static_cast<int>(std::sin(theta) * radius + m_rectPie.CenterPoint().x);
  pt.y = static_cast<int>(m_rectPie.CenterPoint().y - std::cos(theta) * radius);
}

void CPieChartCtrl::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  RecalcRect();
}

void CPieChartCtrl::OnPaint() {
  CPaintDC paint(this);
  CRect rc;
  GetClientRect(&rc);
  if (m_rectPie.IsRectEmpty()) RecalcRect();
  CMemDC dc(&paint, rc);
  dc.FillSolidRect(&rc, ::GetSysColor(COLOR_BTNFACE));
  CPen noPen(PS_NULL, 0, RGB(0, 0, 0));
  CPen line(PS_SOLID, 1, m_colorLine);
  CPen* oldPen = dc.SelectObject(&noPen);
  if (!m_chartPieces.empty()) {
    CBrush pie(m_colorPie);
    CBrush* oldBrush = dc.SelectObject(&pie);
    dc.Ellipse(&m_rectPie);
    dc.SelectObject(oldBrush);
  }
  CPoint A, B;
  CountPoint(m_nStartAngle, A);
  long long running = m_nStartAngle;
  int legend = 0;
  CFont* oldFont = dc.SelectObject(&m_fontInfo);
  dc.SetBkMode(TRANSPARENT);
  for (size_t i = 0; i < m_chartPieces.size(); ++i) {
    CPieChartPiece* piece = m_chartPieces[i];
    const float share = std::isfinite(piece->m_dValue) ? piece->m_dValue : 0.0f;
    const int w = static_cast<int>(std::fmax(std::fmin(share * 360.0, 1e6), -1e6));
    running += w;
    if (i + 1 == m_chartPieces.size()) running = static_cast<long long>(m_nStartAngle) + 360;
    CountPoint(static_cast<int>(running % 1000000), B);
    if (B != A || m_chartPieces.size() == 1) {
      CBrush* oldBrush = dc.SelectObject(&piece->m_brushBack);
      dc.SelectObject(&noPen);
      dc.Pie(&m_rectPie, B, A);
      dc.SelectObject(oldBrush);
    }
    dc.SelectObject(&line);
    dc.MoveTo(A);
    dc.LineTo(m_rectPie.CenterPoint());
    dc.LineTo(B);
    if (!piece->m_strInfo.IsEmpty()) {
      const int h = dc.GetTextExtent(piece->m_strInfo).cy;
      CRect box(rc.right - h, rc.top + legend * h, rc.right, rc.top + (legend + 1) * h);
      dc.FillSolidRect(&box, piece->m_colorBack);
      dc.DrawEdge(&box, EDGE_SUNKEN, BF_RECT);
      CRect text(rc.left, box.top, box.left - 3, box.bottom);
      dc.SetTextColor(::GetSysColor(COLOR_WINDOWTEXT));
      dc.DrawText(piece->m_strInfo, &text, DT_RIGHT | DT_VCENTER);
      ++legend;
    }
    if (w > 25) {
      CString label;
      label.Format(u"%.0f%%", static_cast<double>(share) * 100.0);
      CPoint at;
      CountPoint(static_cast<int>((running - w / 2) % 1000000), at, TRUE);
      dc.SetTextColor(piece->m_colorText);
      const CSize size = dc.GetTextExtent(label);
      dc.TextOut(at.x - size.cx / 2, at.y - size.cy / 2, label);
    }
    A = B;
  }
  dc.SelectObject(&line);
  CGdiObject* oldBrush = dc.SelectStockObject(NULL_BRUSH);
  dc.Ellipse(&m_rectPie);
  dc.SelectObject(oldBrush);
  if (!m_strTitle.IsEmpty()) {
    dc.SelectObject(&m_fontTitle);
    dc.SetTextColor(::GetSysColor(COLOR_WINDOWTEXT));
    dc.TextOut(1, 1, m_strTitle);
  }
  dc.SelectObject(oldFont);
  dc.SelectObject(oldPen);
}

void CPieChartCtrl::OnLButtonDown(UINT, CPoint point) {
  SetCapture();
  m_bCaptured = TRUE;
  m_ptLast = point;
}

void CPieChartCtrl::OnMouseMove(UINT, CPoint point) {
  if (!m_bCaptured) return;
  m_nStartAngle += point.x - m_ptLast.x;
  m_nStartAngle %= 360;
  m_ptLast = point;
  InvalidateRect(&m_rectPie, FALSE);
}

void CPieChartCtrl::OnLButtonUp(UINT, CPoint) {
  if (!m_bCaptured) return;
  m_bCaptured = FALSE;
  ReleaseCapture();
}

// ---- text progress bar ----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CTextProgressCtrl, CWnd)
ON_WM_ERASEBKGND()
ON_WM_PAINT()
ON_WM_SIZE()
ON_MESSAGE(WM_SETTEXT, OnSetText)
ON_MESSAGE(WM_GETTEXT, OnGetText)
END_MESSAGE_MAP()

CTextProgressCtrl::CTextProgressCtrl()
    : m_colFore(::GetSysColor(COLOR_HIGHLIGHT)),
      m_colBk(::GetSysColor(COLOR_WINDOW)),
      m_colTextFore(::GetSysColor(COLOR_HIGHLIGHT)),
      m_colTextBk(::GetSysColor(COLOR_WINDOW)) {}

CTextProgressCtrl::~CTextProgressCtrl() { delete m_pFont; }

BOOL CTextProgressCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  WNDCLASSW wc{};
  if (::GetClassInfoW(nullptr, PROGRESS_CLASS, &wc)) return CProgressCtrl::Create(dwStyle, rect, pParentWnd, nID);
  return CWnd::Create(AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW)), nullptr, dwStyle, rect, pParentWnd,
                      nID);
}

CString CTextProgressCtrl::GetPosText() const {
  CString s;
  s.Format(u"%d/%d", m_nPos, m_nMax);
  return s;
}

CString CTextProgressCtrl::GetShownText() const {
  if (!m_bShowText) return CString();
  return m_strText.IsEmpty() ? GetPosText() : m_strText;
}

int CTextProgressCtrl::BarWidth() const {
  CRect rc;
  GetClientRect(&rc);
  const double f =
      m_nMax == m_nMin ? 0.0 : (static_cast<double>(m_nPos) - m_nMin) / (static_cast<double>(m_nMax) - m_nMin);
  const double w = rc.Width() * f;
  return static_cast<int>(std::fmax(std::fmin(w, 1e9), -1e9));
}

int CTextProgressCtrl::SetPos(int nPos) {
  if (!::IsWindow(m_hWnd)) return -1;
  const int old = m_nPos;
  m_nPos = nPos;
  const int w = BarWidth();
  if (w != m_nBarWidth) {
    m_nBarWidth = w;
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  }
  return old;
}

void CTextProgressCtrl::SetShowText(int bShow) {
  if (::IsWindow(m_hWnd) && bShow != m_bShowText) Invalidate(TRUE);
  m_bShowText = bShow;
}

void CTextProgressCtrl::SetTextFont(CFont* pFont) {
  if (!pFont || !pFont->GetSafeHandle()) return;
  LOGFONTW lf{};
  pFont->GetLogFont(&lf);
  CFont* own = new CFont;
  own->CreateFontIndirect(&lf);
  delete m_pFont;
  m_pFont = own;
}

BOOL CTextProgressCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

void CTextProgressCtrl::OnSize(UINT nType, int cx, int cy) {
  CProgressCtrl::OnSize(nType, cx, cy);
  m_nBarWidth = -1;
}

LRESULT CTextProgressCtrl::OnSetText(WPARAM, LPARAM) { return Default(); }

LRESULT CTextProgressCtrl::OnGetText(WPARAM, LPARAM) { return 0; }

void CTextProgressCtrl::OnPaint() {
  CPaintDC paint(this);
  if (m_nMin > m_nMax) return;
  CRect rc;
  GetClientRect(&rc);
  CMemDC dc(&paint, rc);
  CRect bar = rc, rest = rc;
  bar.right = rc.left + BarWidth();
  rest.left = bar.right;
  dc.FillSolidRect(&bar, m_colFore);
  dc.FillSolidRect(&rest, m_colBk);
  if (!m_bShowText) return;
  if (!m_pFont) {
    CWnd* parent = GetParent();
    if (parent) {
      CFont* f = parent->GetFont();
      if (f) SetTextFont(f);
    }
  }
  CFont* old = m_pFont ? dc.SelectObject(m_pFont) : nullptr;
  const CString text = GetShownText();
  dc.SetBkMode(TRANSPARENT);
  CRgn clip;
  clip.CreateRectRgnIndirect(&bar);
  dc.SelectClipRgn(&clip);
  dc.SetTextColor(m_colTextBk);
  CRect all = rc;
  dc.DrawText(text, &all, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  clip.SetRectRgn(&rest);
  dc.SelectClipRgn(&clip);
  dc.SetTextColor(m_colTextFore);
  all = rc;
  dc.DrawText(text, &all, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  dc.SelectClipRgn(nullptr);
  if (old) dc.SelectObject(old);
}
