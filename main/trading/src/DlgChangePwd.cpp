/*
 * Runs the change of one of three trade passwords, from the typed texts to the trade bid's answer.
 * OnInitDialog makes the controls without a size and RecalcLayout places them. A click on the
 * drawn button reaches OnConfirm, which has BuildRequest check the texts and fill the request
 * before the bid sends it. The outcome comes back separately through OnChangePwdResult and is
 * shown in a tip. The counterpart in the request comes from the account copy that
 * OnAccountInfoChanged keeps.
 */
#include "DlgChangePwd.h"

#include <algorithm>

#include "DlgTip.h"

CDlgChangePwd::CDlgChangePwd(CWnd* pParent) : CTradePanelDialog(IDD_TRADE_CHANGE_PWD, pParent) {}

// Leaves the bid first, so it can't notify an object being destroyed. The window goes here, while
// messages still reach this class's WindowProc.
CDlgChangePwd::~CDlgChangePwd() {
  if (m_pTradeBid) m_pTradeBid->RemoveNotify(this);
  if (::IsWindow(m_hWnd)) DestroyWindow();
}

BOOL CDlgChangePwd::Create(CWnd* pParent) { return CTradePanelDialog::Create(IDD_TRADE_CHANGE_PWD, pParent); }

// Leaves the old bid before joining the new one, so setting the same bid twice doesn't register
// the page twice. Null only detaches.
void CDlgChangePwd::SetTradeBid(iTradeBid* pBid) {
  if (m_pTradeBid) m_pTradeBid->RemoveNotify(this);
  m_pTradeBid = pBid;
  if (m_pTradeBid) m_pTradeBid->AddNotify(this);
}

BOOL CDlgChangePwd::OnInitDialog() {
  CTradePanelDialog::OnInitDialog();
  m_font.CreateFont(20, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, PROOF_QUALITY, VARIABLE_PITCH | FF_ROMAN,
                    TradeFaceName());
  const CRect none(0, 0, 0, 0);
  const char16_t* labels[] = {u"密码类型:", u"旧的密码:", u"新的密码:", u"确认密码:"};
  const UINT labelIds[] = {IDC_PWD_KIND_LABEL, IDC_PWD_OLD_LABEL, IDC_PWD_NEW_LABEL, IDC_PWD_CONFIRM_LABEL};
  const UINT frameIds[] = {IDC_PWD_OLD_FRAME, IDC_PWD_NEW_FRAME, IDC_PWD_CONFIRM_FRAME};
  const UINT editIds[] = {IDC_PWD_OLD, IDC_PWD_NEW, IDC_PWD_CONFIRM};
  m_labels[0].Create(labels[0], WS_CHILD | WS_VISIBLE | SS_CENTER, none, this, labelIds[0]);
  m_comboKind.Create(0x50000013, CRect(0, 0, 0, 200), this, IDC_PWD_KIND);
  // The order of the entries is part of the request: BuildRequest sends the selected index as the
  // password kind, so the first entry goes out as "0" and the third as "2".
  for (const char16_t* kind : {u"交易密码", u"电话密码", u"资金密码"})
    m_comboKind.AddItemEx(kind, CString(), CString(), RGB(77, 77, 77));  // legible on the light face
  m_comboKind.SetCurSel(0);
  for (int i = 0; i < 3; ++i) {
    m_labels[i + 1].Create(labels[i + 1], WS_CHILD | WS_VISIBLE | SS_CENTER, none, this, labelIds[i + 1]);
    m_frames[i].Create(u"", WS_CHILD | WS_VISIBLE, none, this, frameIds[i]);
    m_edits[i].Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL | ES_PASSWORD, none, this, editIds[i]);
  }
  for (CStatic& s : m_labels) s.SetFont(&m_font);
  m_comboKind.SetFont(&m_font);
  for (CEdit& e : m_edits) e.SetFont(&m_font);
  CNCButton& ok = AddButton(IDC_PWD_OK, u"确 定", CRect());
  ok.SetTextColor(RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255));
  SetButtonColours(IDC_PWD_OK, RGB(237, 124, 34), RGB(200, 124, 50), RGB(237, 124, 34));
  RecalcLayout();
  return TRUE;
}

// WM_SIZE can arrive before OnInitDialog has made the controls, hence the test of the combo's
// window. The std::max calls keep widths from going negative in a narrow window.
void CDlgChangePwd::RecalcLayout() {
  if (!::IsWindow(m_comboKind.m_hWnd)) return;
  CRect c;
  GetClientRect(&c);
  m_labels[0].MoveWindow(c.left + 24, c.top + 35, 84, 25);
  m_comboKind.MoveWindow(c.left + 110, c.top + 30, std::max(0, c.right - 30 - (c.left + 110)), 30);
  int top = c.top + 75;
  for (int i = 0; i < 3; ++i, top += 40) {
    m_labels[i + 1].MoveWindow(c.left + 24, top, 84, 25);
    const CRect frame(c.left + 110, top - 5, std::max(c.left + 110, c.right - 30), top + 25);
    m_frames[i].MoveWindow(&frame);
    // The edit sits one pixel inside its frame static, whose grey then shows as the border.
    CRect edit(frame);
    edit.DeflateRect(1, 1);
    m_edits[i].MoveWindow(&edit);
  }
  // The loop has already stepped past the last row, so one step of 40 is taken back. With c.top 0
  // the rows start at 75, 115 and 155, top ends at 195, and the button starts at 190, ten pixels
  // below the last frame's bottom at 180.
  const int btnTop = top - 40 + 25 + 10;
  CRect btn(c.left + 30, btnTop, std::max(c.left + 30, c.right - 30), btnTop + 30);
  if (CNCButton* b = GetButton(IDC_PWD_OK)) b->SetRect(&btn);
}

// Returns the first problem in the order of the fields, or an empty text when the input passes;
// BuildRequest relies on empty meaning no problem.
CString CDlgChangePwd::CheckInput(const CString& StrOld, const CString& StrNew, const CString& StrConfirm) {
  if (StrOld.IsEmpty()) return u"请输入旧的密码";
  if (StrNew.IsEmpty()) return u"请输入新的密码";
  if (StrConfirm.IsEmpty()) return u"请输入确认密码";
  if (StrNew != StrConfirm) return u"确认密码不正确";
  return CString();
}

void CDlgChangePwd::SetPasswordKind(int iIndex) { m_comboKind.SetCurSel(iIndex); }

void CDlgChangePwd::SetTexts(const CString& StrOld, const CString& StrNew, const CString& StrConfirm) {
  m_edits[0].SetWindowText(StrOld);
  m_edits[1].SetWindowText(StrNew);
  m_edits[2].SetWindowText(StrConfirm);
}

// Kind 1 is used for success and 2 for a problem. The tip is modal, so the caller goes on only
// after it is closed.
void CDlgChangePwd::ShowTip(int iKind, const CString& StrText) {
  CDlgTip tip;
  tip.SetKind(iKind);
  tip.SetMessage(StrText);
  tip.SetOwner(GetParent());
  tip.DoModal();
}

// False has two meanings: with StrProblem empty the bid or the login is missing and OnConfirm
// stops silently; with a text the input was refused. The request is written only when all checks
// pass.
bool CDlgChangePwd::BuildRequest(T_TradeChangePwdReq& req, CString& StrProblem) {
  StrProblem.Empty();
  if (!m_pTradeBid || !m_pLoginParam) return false;
  CString old, fresh, confirm;
  m_edits[0].GetWindowText(old);
  m_edits[1].GetWindowText(fresh);
  m_edits[2].GetWindowText(confirm);
  StrProblem = CheckInput(old, fresh, confirm);
  if (!StrProblem.IsEmpty()) return false;
  req = T_TradeChangePwdReq();
  req.account = m_pLoginParam->account;
  // GetCurSel gives -1 when nothing is selected; the clamp then sends the first kind.
  req.passwordKind.Format(u"%d", std::max(0, m_comboKind.GetCurSel()));
  req.oldPassword = old;
  req.newPassword = fresh;
  req.sessionText1 = m_pLoginParam->sessionText1;
  req.sessionText2 = m_pLoginParam->sessionText2;
  req.counterpartId = m_AccountInfo.counterpartId;
  return true;
}

void CDlgChangePwd::OnConfirm() {
  T_TradeChangePwdReq req;
  CString problem;
  if (!BuildRequest(req, problem)) {
    if (!problem.IsEmpty()) ShowTip(2, problem);
    return;
  }
  CString msg;
  // BuildRequest has already checked the bid for null. A zero result shows the message at once;
  // otherwise nothing is shown until the answer arrives.
  const int sent = m_pTradeBid->ChangePassword(&req, &msg);
  req.oldPassword.Empty();
  req.newPassword.Empty();
  if (!sent) ShowTip(2, msg);
}

// Without account data the previous copy stays in use.
void CDlgChangePwd::OnAccountInfoChanged() {
  if (m_pTradeBid && m_pTradeBid->GetAccountInfo()) m_AccountInfo = *m_pTradeBid->GetAccountInfo();
}

void CDlgChangePwd::OnChangePwdResult() {
  const T_TradeResult* r = m_pTradeBid ? m_pTradeBid->GetChangePwdResult() : nullptr;
  if (r) ShowTip(r->code == 0 ? 1 : 2, r->text);
}

BOOL CDlgChangePwd::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_PWD_OK) {
    OnConfirm();
    return TRUE;
  }
  return CTradePanelDialog::OnCommand(wParam, lParam);
}

// Return and Escape are swallowed because the dialog's default handling would take them as OK and
// Cancel. F12 is caught with and without Alt, which turns it into WM_SYSKEYDOWN.
BOOL CDlgChangePwd::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_RETURN)) return TRUE;
  if ((pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN) && pMsg->wParam == VK_F12) return TRUE;
  return CTradePanelDialog::PreTranslateMessage(pMsg);
}

LRESULT CDlgChangePwd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SIZE) {
    const LRESULT r = CTradePanelDialog::WindowProc(message, wParam, lParam);
    RecalcLayout();
    return r;
  }
  if (message == WM_CTLCOLORSTATIC) {
    // Static brushes, because the system paints with the returned handle after this function has
    // ended.
    static CBrush s_frame(RGB(230, 230, 230));
    static CBrush s_face(RGB(242, 240, 235));
    auto* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
    const int id = ::GetDlgCtrlID(reinterpret_cast<HWND>(lParam));
    if (id == IDC_PWD_OLD_FRAME || id == IDC_PWD_NEW_FRAME || id == IDC_PWD_CONFIRM_FRAME) {
      dc->SetBkColor(RGB(230, 230, 230));
      return reinterpret_cast<LRESULT>(s_frame.GetSafeHandle());
    }
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(RGB(77, 77, 77));
    dc->SetBkColor(RGB(242, 240, 235));
    return reinterpret_cast<LRESULT>(s_face.GetSafeHandle());
  }
  return CTradePanelDialog::WindowProc(message, wParam, lParam);
}

void CDlgChangePwd::PaintFace(CDC& dc, const CRect& rc) {
  dc.FillSolidRect(&rc, RGB(242, 240, 235));
  CPen pen(PS_SOLID, 1, RGB(230, 230, 230));
  CPen* old = dc.SelectObject(&pen);
  // The null brush keeps Rectangle from filling over the face just painted. The old pen goes back
  // before the local one is destroyed.
  dc.SelectStockObject(NULL_BRUSH);
  dc.Rectangle(rc.left, rc.top, rc.right - 1, rc.bottom - 1);
  dc.SelectObject(old);
}
