/*
 * Shows a single news item in a dialog filled by a scrolling view. CDlgNews sizes and centres
 * itself, hides its template controls, then creates the view and hands it the title, time and text
 * from its members, which must be set before the dialog opens. SetNews lays that text out in
 * m_Label and sets the scroll range; OnDraw later paints the icon header and the laid-out text
 * from that state. The view deletes itself with its window, so the dialog only borrows the pointer
 * and clears it in OnDestroy.
 */
#include "DlgNews.h"

#include "FontFactory.h"
#include "SysConfig.h"

IMPLEMENT_DYNCREATE(CNewsShowView, CScrollView)

BEGIN_MESSAGE_MAP(CNewsShowView, CScrollView)
ON_WM_MOUSEACTIVATE()
ON_WM_MOUSEWHEEL()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {
constexpr COLORREF kPaper = RGB(240, 255, 240);
void MakeFont(CGraphTextFont& f, COLORREF clr, int iHeight, int iWeight = FW_NORMAL) {
  f.SetFontColor(clr);
  LOGFONTW* lf = f.GetLogFont();
  // A negative lfHeight asks GDI for the character height, not the cell height with its internal
  // leading.
  lf->lfHeight = -iHeight;
  lf->lfWeight = iWeight;
}
}  // namespace

CNewsShowView::CNewsShowView() {
  m_pIcon = ImageFromResource(kIconId);
  // The icon height plus 20 pixels, so a 40-pixel icon gives a 60-pixel header. It is 0 without an
  // icon, and OnDraw relies on that before it uses m_pIcon.
  m_iHeaderHeight = m_pIcon ? static_cast<int>(m_pIcon->GetHeight()) + 20 : 0;
}

CNewsShowView::~CNewsShowView() { delete m_pIcon; }

// Returns an image the caller must delete, or null when the resource is absent, empty or cannot be
// decoded. The resource memory itself needs no release.
Gdiplus::Image* CNewsShowView::ImageFromResource(UINT nId) {
  HRSRC res = ::FindResourceW(nullptr, MAKEINTRESOURCEW(nId), u"PNG");
  HGLOBAL data = res ? ::LoadResource(nullptr, res) : nullptr;
  const void* bytes = data ? ::LockResource(data) : nullptr;
  const DWORD size = res ? ::SizeofResource(nullptr, res) : 0;
  if (!bytes || !size) return nullptr;
  Gdiplus::Image* p = Gdiplus::Image::FromMemory(static_cast<const BYTE*>(bytes), size);
  if (p && p->GetLastStatus() != Gdiplus::Ok) {
    delete p;
    p = nullptr;
  }
  return p;
}

void CNewsShowView::OnInitialUpdate() {
  CScrollView::OnInitialUpdate();
  // CScrollView needs a mapping mode and a size before its first paint; SetNews replaces this
  // size.
  SetScrollSizes(MM_TEXT, CSize(100, 100));
}

void CNewsShowView::SetNews(const CString& StrTitle, const CString& StrTime, const CString& StrContent) {
  CRect rc;
  GetClientRect(&rc);
  rc.right -= 20;
  // Destroys and rebuilds the label in place, so text from an earlier call is gone and caret can
  // start at 0 again.
  m_Label.~CNewTextLable();
  new (&m_Label) CNewTextLable();
  m_Label.InitStatus(rc, CPoint(10, 10), CPoint(10, 10));
  CGraphTextFont title, time, body, rule, red, small, grey;
  MakeFont(title, RGB(105, 105, 105), 17, 600);
  MakeFont(time, RGB(105, 105, 105), 14);
  MakeFont(body, RGB(0, 0, 0), 15);
  MakeFont(rule, RGB(105, 105, 105), 14);
  MakeFont(red, RGB(153, 0, 0), 12);
  MakeFont(small, RGB(105, 105, 105), 12);
  MakeFont(grey, RGB(155, 155, 155), 12);
  long caret = 0;
  // Each piece goes in at caret, which then moves on by the length of that piece. With a title of
  // 5 characters and a time of 16, the first line flag lands at 5 + 1 + 16 + 1 = 23 and takes one
  // position itself.
  auto add = [&](const CString& text, CGraphTextFont* f, GrapText_MkMode mode) {
    m_Label.SetNewsText(text, caret, f, mode);
    caret += text.GetLength();
  };
  auto mark = [&](CGraphTextFont* f, int style) {
    m_Label.AddLineFlag(caret, f, style);
    caret += 1;
  };
  add(StrTitle, &title, GrapText_MkCenter);
  add(u"\n", nullptr, GrapText_MkLeft);
  add(StrTime, &time, GrapText_MkCenter);
  add(u"\n", &time, GrapText_MkLeft);
  mark(&rule, 0);
  add(u"\n", &time, GrapText_MkLeft);
  add(CString(u"\u3000\u3000") + StrContent, &body, GrapText_MkLeft);
  add(u"\n\n", &time, GrapText_MkLeft);
  add(u"\r\n", &time, GrapText_MkLeft);
  mark(&red, 2);
  add(u"\n", &time, GrapText_MkLeft);
  add(u"【免责声明】", &small, GrapText_MkLeft);
  add(CSysConfig::Instance()->m_StrResponsibility, &grey, GrapText_MkLeft);
  m_Label.MakeUpText();
  const CPoint size = m_Label.GetTextMaxSize();
  const CSize total(size.x, size.y + m_iHeaderHeight);
  if (total != GetTotalSize()) SetScrollSizes(MM_TEXT, total);
  Invalidate(FALSE);
}

void CNewsShowView::OnDraw(CDC* pDC) {
  const int saved = pDC->SaveDC();
  const CPoint scroll = GetScrollPosition();
  CRect client;
  GetClientRect(&client);
  const CSize total = GetTotalSize();
  pDC->FillSolidRect(CRect(scroll.x, scroll.y, scroll.x + std::max<LONG>(client.Width(), total.cx),
                           scroll.y + std::max<LONG>(client.Height(), total.cy)),
                     kPaper);
  if (m_iHeaderHeight > 0) {
    CDC mem;
    mem.CreateCompatibleDC(pDC);
    CBitmap bmp;
    bmp.CreateCompatibleBitmap(pDC, client.Width(), m_iHeaderHeight);
    CBitmap* old = mem.SelectObject(&bmp);
    mem.FillSolidRect(0, 0, client.Width(), m_iHeaderHeight, kPaper);
    Gdiplus::Graphics g(mem.GetSafeHdc());
    const int iw = static_cast<int>(m_pIcon->GetWidth()), ih = static_cast<int>(m_pIcon->GetHeight());
    g.DrawImage(m_pIcon, Gdiplus::Rect(20, 10, iw, ih));
    CFont font;
    font.CreatePointFont(140, gFontFactory.GetExistFontName(u"微软雅黑"));
    LOGFONTW lf{};
    font.GetLogFont(&lf);
    lf.lfWeight = FW_BOLD;
    CFont bold;
    bold.CreateFontIndirect(&lf);
    CFont* of = mem.SelectObject(&bold);
    const CSize ext = mem.GetTextExtent(m_StrHeader);
    CRect box(20 + iw + 8, 1, 20 + iw + 8 + ext.cx, m_iHeaderHeight);
    mem.SetBkMode(TRANSPARENT);
    mem.SetTextColor(RGB(255, 180, 0));
    mem.DrawText(m_StrHeader, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    mem.SelectObject(of);
    // Drawn at the scroll position, which cancels the view's scroll offset and keeps the header at
    // the top of the window.
    pDC->BitBlt(scroll.x, scroll.y, client.Width(), m_iHeaderHeight, &mem, 0, 0, SRCCOPY);
    mem.SelectObject(old);
  }
  CRect text(0, m_iHeaderHeight, client.Width(), total.cy + m_iHeaderHeight);
  // Moves the label's origin below the header: with a header of 60, label y 0 falls on y 60.
  pDC->SetWindowOrg(0, -m_iHeaderHeight);
  m_Label.Draw(pDC, CRect(0, 0, client.Width(), total.cy), CPoint(0, 0), -1, -1, 1.f, 1.f, 0);
  pDC->RestoreDC(saved);
}

int CNewsShowView::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message) {
  const int r = CScrollView::OnMouseActivate(pDesktopWnd, nHitTest, message);
  SetFocus();
  return r;
}

BOOL CNewsShowView::OnMouseWheel(UINT fFlags, short zDelta, CPoint pt) {
  // one notch, one wheel step (not two)
  return DoMouseWheel(fFlags, zDelta, pt);
}

// ---- the dialog ----

BEGIN_MESSAGE_MAP(CDlgNews, CDialogEx)
ON_WM_PAINT()
ON_WM_DESTROY()
ON_WM_TIMER()
END_MESSAGE_MAP()

CDlgNews::CDlgNews(CWnd* pParent) : CDialogEx(IDD, pParent) {}

BOOL CDlgNews::OnInitDialog() {
  CDialogEx::OnInitDialog();
  int cx = 672, cy = 448;
  if (const CWndSize* e = CSysConfig::Instance()->FindWndSize(u"Jpzx")) cx = e->m_iWidth, cy = e->m_iHeight;
  SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER);
  CenterWindow(GetParent());
  if (CWnd* w = GetDlgItem(kStaticId)) w->ShowWindow(SW_HIDE);
  if (CWnd* w = GetDlgItem(kEditId)) {
    w->ShowWindow(SW_HIDE);
    w->SetWindowText(m_StrContent);
  }
  if (CWnd* w = GetDlgItem(IDOK)) w->ShowWindow(SW_HIDE);
  if (!m_StrTitle.IsEmpty()) SetWindowText(m_StrTitle);
  if (!m_pView) {
    CRect rc;
    GetClientRect(&rc);
    m_pView = new CNewsShowView;
    if (!m_pView->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_VSCROLL, rc, this, AFX_IDW_PANE_FIRST)) {
      m_pView = nullptr;  // the view deletes itself with its window
      return FALSE;
    }
    // No frame creates this view, so OnInitialUpdate is called by hand. SetNews comes later
    // because it measures the client area and replaces the scroll size set there.
    m_pView->OnInitialUpdate();
    m_pView->ShowWindow(SW_SHOW);
    m_pView->SetNews(m_StrTitle, m_StrTime, m_StrContent);
  }
  // Takes the focus once more after 100 ms; OnTimer kills the timer on that first tick.
  if (!m_nFocusTimer) m_nFocusTimer = SetTimer(kFocusTimerId, 100, nullptr);
  m_pView->SetFocus();
  return FALSE;
}

void CDlgNews::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kFocusTimerId) {
    if (m_pView) m_pView->SetFocus();
    KillTimer(kFocusTimerId);
    m_nFocusTimer = 0;
    return;
  }
  CDialogEx::OnTimer(nIDEvent);
}

void CDlgNews::OnDestroy() {
  if (m_pView && m_pView->m_hWnd) m_pView->DestroyWindow();
  m_pView = nullptr;
  CDialogEx::OnDestroy();
}
