/*
 * Two small message boxes are built and run here: a general one with a confirm button, and one
 * that offers a new login or a logoff. DoModal gives the box to an installed runner if there is
 * one, else to the base class's modal loop. OnInitDialog then creates the controls and
 * LayoutControls fits the window to the measured text. Both boxes paint their face and close cross
 * through the same helpers. Session boxes are also listed while they run, so that EndSessionBoxes
 * can cancel them from outside.
 */
#include "DlgTip.h"

#include <algorithm>
#include <vector>

#include "TradeInterfaces.h"

namespace {

// The function-local static is built on first use, so setting a runner during static
// initialisation doesn't depend on the order of source files.
CDlgTip::Runner& TipRunner() {
  static CDlgTip::Runner r;
  return r;
}

// The session boxes up now, innermost last.
std::vector<CDlgTip*>& OpenSessionBoxes() {
  // The pointers are not owned; DoModal adds a box before its run and erases it when the run
  // returns.
  static std::vector<CDlgTip*> s;
  return s;
}

CDlgCloseTradeTip::Runner& CloseTipRunner() {
  static CDlgCloseTradeTip::Runner r;
  return r;
}

constexpr COLORREF kTipBand = RGB(226, 234, 244);
constexpr COLORREF kTipFrame = RGB(217, 211, 194);
constexpr COLORREF kTipTitle = RGB(75, 89, 107);

void MakeCloseGlyph(CTradePanelDialog&, CNCButton& b) {
  b.SetCaption(CString(), FALSE);  // the face draws the cross
  b.SetTextColor(RGB(75, 89, 107), RGB(201, 19, 31), RGB(201, 19, 31));
  // The button wears the header's colour in all three slots, so it blends into the band and the
  // cross stands alone.
  b.SetTextBkgColor(kTipBand, kTipBand, kTipBand);
  b.SetTextFrameColor(kTipBand, kTipBand, kTipBand);
}

}  // namespace

// The close cross of a box, centred in its button.
void DrawTipCross(CDC& dc, const CRect& rc) {
  CPen pen(PS_SOLID, 2, kTipTitle);
  CPen* old = dc.SelectObject(&pen);
  const CPoint c = rc.CenterPoint();
  // In a 20 by 20 button the centre is (10, 10), so the strokes span 5 to 15 both ways.
  dc.MoveTo(c.x - 5, c.y - 5);
  dc.LineTo(c.x + 5, c.y + 5);
  dc.MoveTo(c.x + 5, c.y - 5);
  dc.LineTo(c.x - 5, c.y + 5);
  // The pen has to leave the DC before its destructor deletes it, since GDI can't delete a
  // selected object.
  dc.SelectObject(old);
}

// iBottomBand is the height of the coloured strip behind the buttons, and 0 leaves it out. Callers
// pass the button height plus 20: a 30 pixel button gets a 50 pixel band, 10 above and 10 below.
void DrawTradeTipFace(CDC& dc, const CRect& rc, const CString& StrTitle, int iBottomBand) {
  dc.FillSolidRect(&rc, RGB(255, 255, 255));
  dc.FillSolidRect(CRect(rc.left, rc.top, rc.right, rc.top + 35), kTipBand);
  if (iBottomBand > 0) dc.FillSolidRect(CRect(rc.left, rc.bottom - iBottomBand, rc.right, rc.bottom), kTipBand);
  CFont font;
  font.CreateFont(-15, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, PROOF_QUALITY, 0, TradeFaceName());
  CFont* old = dc.SelectObject(&font);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(kTipTitle);
  CRect title(rc.left + 20, rc.top, rc.right - 30, rc.top + 35);
  // DT_NOPREFIX shows an ampersand in a caller's title as it is, not as an underline.
  dc.DrawText(StrTitle, &title, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  dc.SelectObject(old);
  CPen pen(PS_SOLID, 1, kTipFrame);
  CPen* oldPen = dc.SelectObject(&pen);
  // The null brush makes Rectangle draw just the border; a filled one would wipe out the bands and
  // title.
  dc.SelectStockObject(NULL_BRUSH);
  dc.Rectangle(rc.left, rc.top, rc.right, rc.bottom);
  dc.SelectObject(oldPen);
}

// ---- CDlgTip ----

void CDlgTip::SetRunner(Runner f) { TipRunner() = std::move(f); }

CDlgTip::CDlgTip(CWnd* pParent) : CTradePanelDialog(IDD_TRADE_TIP, pParent) {}

CDlgTip::~CDlgTip() = default;

CString CDlgTip::WindowTitle() const {
  switch (m_iKind) {
    case 1:
    case 4: return u"提示";
    case 2: return u"错误";
    case 3: return m_StrTitle.IsEmpty() ? CString(u"提示") : m_StrTitle;
    default: return CString();
  }
}

INT_PTR CDlgTip::DoModal() {
  if (!m_bSessionBox) return TipRunner() ? TipRunner()(*this) : CTradePanelDialog::DoModal();
  // Cleared for each run, so a box object used again doesn't report the cancel of an earlier
  // session.
  m_bEndedWithSession = false;
  OpenSessionBoxes().push_back(this);
  const INT_PTR r = TipRunner() ? TipRunner()(*this) : CTradePanelDialog::DoModal();
  std::erase(OpenSessionBoxes(), this);
  // A session end outranks the run's own result, even if a runner returned IDOK.
  return m_bEndedWithSession ? IDCANCEL : r;
}

void CDlgTip::EndSessionBoxes() {
  // Walks a copy, so a box that joins or leaves the list meanwhile can't invalidate the iteration.
  // The flag is set even for a box without a window, whose DoModal then still returns IDCANCEL.
  for (CDlgTip* tip : std::vector<CDlgTip*>(OpenSessionBoxes())) {
    tip->m_bEndedWithSession = true;
    if (::IsWindow(tip->m_hWnd)) tip->EndDialog(IDCANCEL);
  }
}

BOOL CDlgTip::OnInitDialog() {
  CTradePanelDialog::OnInitDialog();
  m_staticMsg.SubclassDlgItem(IDC_TRADE_TIP_TEXT, this);
  m_staticMsg.SetBKColor(RGB(255, 255, 255));
  m_staticMsg.SetFontSize(14);
  m_staticMsg.SetTextColor(RGB(77, 77, 77));
  if (m_iKind == 3) m_staticMsg.SetTipMsgCenter(TRUE);
  // Buttons start with empty rectangles, as their place depends on the text height that
  // LayoutControls measures.
  CNCButton& ok = AddButton(IDOK, u"确认", CRect());
  ok.SetTextColor(RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255));
  SetButtonColours(IDOK, RGB(34, 124, 237), RGB(50, 124, 200), RGB(34, 124, 237));
  MakeCloseGlyph(*this, AddButton(IDCANCEL, u"×", CRect()));
  const CString title = WindowTitle();
  if (m_iKind >= 1 && m_iKind <= 4) {
    SetWindowText(title);
    m_staticMsg.SetWindowTextW(m_StrMsg);
  }
  LayoutControls();
  // Both coordinates must be non-negative to count as a position, so (0, 0) is valid and (-1, 50)
  // centres the box. This follows LayoutControls because centring needs the final size.
  if (m_ptPos.x >= 0 && m_ptPos.y >= 0)
    SetWindowPos(nullptr, m_ptPos.x, m_ptPos.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  else
    CentreOnOwner();
  return TRUE;
}

void CDlgTip::LayoutControls() {
  SetWindowPos(nullptr, 0, 0, 220, 180, SWP_NOMOVE | SWP_NOZORDER);
  CRect client;
  GetClientRect(&client);
  m_staticMsg.MoveWindow((client.Width() - 180) / 2, 40, 180, 20);
  // The text gets its width first and is then measured, with 16 as the least height. A height of
  // 32 puts the button at 90 to 120 and the client bottom at 130.
  const int textHeight = std::max(m_staticMsg.AdjustStaticHeight(), 16);
  m_staticMsg.MoveWindow((client.Width() - 180) / 2, 40, 180, textHeight);
  const int top = 40 + textHeight + 18;
  const int w = client.Width() / 2;
  CRect okRect((client.Width() - w) / 2, top, (client.Width() - w) / 2 + w, top + 30);
  if (CNCButton* ok = GetButton(IDOK)) ok->SetRect(&okRect);
  CRect close(client.right - 28, (35 - 20) / 2, client.right - 8, (35 - 20) / 2 + 20);
  if (CNCButton* c = GetButton(IDCANCEL)) c->SetRect(&close);
  CRect wnd;
  GetWindowRect(&wnd);
  // Window height minus client height is the frame's share, which is added to the wanted client
  // height.
  SetWindowPos(nullptr, 0, 0, wnd.Width(), wnd.Height() - client.Height() + okRect.bottom + 10,
               SWP_NOMOVE | SWP_NOZORDER);
}

void CDlgTip::CentreOnOwner() {
  if (m_pOwnerWnd && ::IsWindow(m_pOwnerWnd->m_hWnd) && m_pOwnerWnd->IsWindowVisible()) {
    CRect owner, me;
    m_pOwnerWnd->GetWindowRect(&owner);
    GetWindowRect(&me);
    const int x = owner.left + (owner.Width() - me.Width()) / 2;
    const int y = owner.top + (owner.Height() - me.Height()) / 2;
    const int sw = ::GetSystemMetrics(SM_CXSCREEN), sh = ::GetSystemMetrics(SM_CYSCREEN);
    // The metrics cover the primary screen alone, so a box that would reach past it is left to
    // CenterWindow.
    if (x >= 0 && y >= 0 && x + me.Width() <= sw && y + me.Height() <= sh) {
      SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
      return;
    }
  }
  CenterWindow();
}

BOOL CDlgTip::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  if (id == IDOK || id == IDC_TIP_RELOGIN) {
    EndDialog(IDOK);
    return TRUE;
  }
  if (id == IDCANCEL || id == IDC_TIP_LOGOFF) {
    // Cancelling brings a hidden owner back; confirming leaves it hidden, and so does
    // EndSessionBoxes, which ends the box directly.
    if (m_pOwnerWnd && ::IsWindow(m_pOwnerWnd->m_hWnd) && !m_pOwnerWnd->IsWindowVisible())
      m_pOwnerWnd->ShowWindow(SW_SHOW);
    EndDialog(IDCANCEL);
    return TRUE;
  }
  return CTradePanelDialog::OnCommand(wParam, lParam);
}

void CDlgTip::PaintFace(CDC& dc, const CRect& rc) {
  const CNCButton* ok = GetButton(IDOK);
  DrawTradeTipFace(dc, rc, WindowTitle(), ok ? ok->GetRect().Height() + 20 : 0);
}

void CDlgTip::PaintOver(CDC& dc, const CRect&) {
  if (const CNCButton* close = GetButton(IDCANCEL)) DrawTipCross(dc, close->GetRect());
}

// ---- CDlgCloseTradeTip ----

void CDlgCloseTradeTip::SetRunner(Runner f) { CloseTipRunner() = std::move(f); }

CDlgCloseTradeTip::CDlgCloseTradeTip(CWnd* pParent) : CTradePanelDialog(IDD_CLOSE_TRADE_TIP, pParent) {}

CDlgCloseTradeTip::~CDlgCloseTradeTip() = default;

INT_PTR CDlgCloseTradeTip::DoModal() {
  // The runner's result is returned unchanged, and this box never enters the session list.
  if (CloseTipRunner()) return CloseTipRunner()(*this);
  return CTradePanelDialog::DoModal();
}

BOOL CDlgCloseTradeTip::OnInitDialog() {
  CTradePanelDialog::OnInitDialog();
  m_staticMsg.SubclassDlgItem(IDC_CLOSE_TIP_TEXT, this);
  m_staticMsg.SetBKColor(RGB(255, 255, 255));
  m_staticMsg.SetFontSize(14);
  m_staticMsg.SetTextColor(RGB(77, 77, 77));
  CNCButton& again = AddButton(IDC_TIP_RELOGIN, u"重新登录", CRect());
  again.SetTextColor(RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255));
  SetButtonColours(IDC_TIP_RELOGIN, RGB(34, 124, 237), RGB(50, 124, 200), RGB(34, 124, 237));
  AddButton(IDC_TIP_LOGOFF, u"注销", CRect());
  SetButtonColours(IDC_TIP_LOGOFF, RGB(215, 215, 216), RGB(215, 215, 216), RGB(215, 215, 216));
  MakeCloseGlyph(*this, AddButton(IDC_CLOSE_TIP_CLOSE, u"×", CRect()));
  m_staticMsg.SetWindowTextW(m_StrMsg);
  LayoutControls();
  CenterWindow();
  return TRUE;
}

void CDlgCloseTradeTip::LayoutControls() {
  SetWindowPos(nullptr, 0, 0, 350, 140, SWP_NOMOVE | SWP_NOZORDER);
  CRect client;
  GetClientRect(&client);
  m_staticMsg.MoveWindow((client.Width() - 310) / 2, 40, 310, 20);
  const int h = std::max(m_staticMsg.AdjustStaticHeight(), 16);
  m_staticMsg.MoveWindow((client.Width() - 310) / 2, 40, 310, h);
  const int top = 40 + h + 18;
  // The row is 210 wide: two 80 pixel buttons with a gap of 50.
  const int left = (client.Width() - 210) / 2;
  CRect a(left, top, left + 80, top + 30), b(left + 130, top, left + 210, top + 30);
  // The buttons are used without a null check, so OnInitDialog must add all three before it calls
  // this.
  GetButton(IDC_TIP_RELOGIN)->SetRect(&a);
  GetButton(IDC_TIP_LOGOFF)->SetRect(&b);
  CRect close(client.right - 26, 9, client.right - 10, 25);
  GetButton(IDC_CLOSE_TIP_CLOSE)->SetRect(&close);
  CRect wnd;
  GetWindowRect(&wnd);
  SetWindowPos(nullptr, 0, 0, wnd.Width(), wnd.Height() - client.Height() + a.bottom + 10, SWP_NOMOVE | SWP_NOZORDER);
}

BOOL CDlgCloseTradeTip::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  if (id == IDC_TIP_RELOGIN) {
    EndDialog(IDOK);
    return TRUE;
  }
  // Logoff, the cross and IDCANCEL, which Escape sends, all end alike, so the caller can't tell
  // them apart.
  if (id == IDC_TIP_LOGOFF || id == IDC_CLOSE_TIP_CLOSE || id == IDCANCEL) {
    EndDialog(IDCANCEL);
    return TRUE;
  }
  return CTradePanelDialog::OnCommand(wParam, lParam);
}

void CDlgCloseTradeTip::PaintFace(CDC& dc, const CRect& rc) {
  const CNCButton* b = GetButton(IDC_TIP_RELOGIN);
  DrawTradeTipFace(dc, rc, u"提示", b ? b->GetRect().Height() + 20 : 0);
}

void CDlgCloseTradeTip::PaintOver(CDC& dc, const CRect&) {
  if (const CNCButton* close = GetButton(IDC_CLOSE_TIP_CLOSE)) DrawTipCross(dc, close->GetRect());
}
