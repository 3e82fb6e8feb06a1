/*
 * Asks for either a number or a merch code, as m_iInputMode says, and shows just the box that mode
 * needs. In merch mode typing opens the frame's key spirit list and passes it the text, while the
 * up, down, Enter and Escape keys are led from this dialog to the list. The list's answer comes
 * back as a message holding a CHotKey; if it names a merch that can be found, m_pChosenMerch is
 * set and the dialog ends with IDOK.
 */
#include "DlgAlarmField.h"

#include <memory>

#include "HotKey.h"
#include "KeyBoardOldDlg.h"
#include "MainFrm.h"
#include "MerchManager.h"
#include "SelectionCommon.h"

namespace {

// Null unless the frame has this kind of key spirit and its window still exists. It is asked
// afresh on each use, since the list can close between two messages.
CKeyBoardOldDlg* OpenListSpirit() {
  CMainFrame* frame = selection::Frame();
  auto* spirit = frame ? dynamic_cast<CKeyBoardOldDlg*>(frame->GetOldKeySpiritDlg()) : nullptr;
  return spirit && ::IsWindow(spirit->m_hWnd) ? spirit : nullptr;
}

}  // namespace

// clang-format off
BEGIN_MESSAGE_MAP(CDlgAlarmField, CDialogEx)
  ON_EN_CHANGE(CDlgAlarmField::kIdCode, OnCodeChanged)
  ON_EN_KILLFOCUS(CDlgAlarmField::kIdCode, OnCodeKillFocus)
  ON_MESSAGE(CDlgAlarmField::kMsgKeySpiritResult, OnSpiritResult)
END_MESSAGE_MAP()
// clang-format on

CDlgAlarmField::CDlgAlarmField(CWnd* pParent) : CDialogEx(IDD, pParent) {}

void CDlgAlarmField::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Text(pDX, kIdCode, m_StrMerchCode);
  DDX_Text(pDX, kIdLabel, m_StrLabel);
  // The value box is hidden in merch mode, so its text is left out there and can't fail the number
  // check.
  if (m_iInputMode == kModeNumber) DDX_Text(pDX, kIdValue, m_fValue);
}

BOOL CDlgAlarmField::OnInitDialog() {
  CDialogEx::OnInitDialog();
  CWnd* value = GetDlgItem(kIdValue);
  CWnd* code = GetDlgItem(kIdCode);
  UpdateData(FALSE);
  if (m_iInputMode == kModeMerch) {
    if (value) value->ShowWindow(SW_HIDE);
    if (code) {
      code->ShowWindow(SW_SHOW);
      code->SetFocus();
    }
  } else {
    if (code) code->ShowWindow(SW_HIDE);
    if (value) {
      value->ShowWindow(SW_SHOW);
      value->SetFocus();
      value->SendMessage(EM_SETSEL, 0, -1);
      value->SendMessage(EM_SCROLLCARET);
    }
  }
  // FALSE tells the dialog manager to keep the focus set above.
  return FALSE;
}

void CDlgAlarmField::OnOK() {
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDlgAlarmField::OnCodeChanged() {
  if (m_iInputMode != kModeMerch) return;
  UpdateData(TRUE);
  CWnd* code = GetDlgItem(kIdCode);
  CMainFrame* frame = selection::Frame();
  if (!code || !frame) return;
  if (!OpenListSpirit()) {
    CRect r;
    code->GetWindowRect(&r);
    T_KeySpiritRequest request;
    request.m_rc = CRect(r.left, r.bottom - 200, r.right, r.top);
    request.m_pTarget = this;
    request.m_iKind = 0;
    frame->ShowOldKeySpirit(request);
    if (CKeyBoardOldDlg* spirit = OpenListSpirit()) spirit->SetCloseAfterDeliver(TRUE);
  }
  if (CKeyBoardOldDlg* spirit = OpenListSpirit()) spirit->SetSearchText(m_StrMerchCode);
  // The list may have taken the focus; typing must go on in the code box.
  code->SetFocus();
}

void CDlgAlarmField::OnCodeKillFocus() {
  if (CKeyBoardOldDlg* spirit = OpenListSpirit()) spirit->PostMessage(WM_CLOSE);
}

BOOL CDlgAlarmField::PreTranslateMessage(MSG* pMsg) {
  const bool key = (pMsg->message == WM_KEYDOWN && m_iInputMode == kModeMerch) || pMsg->message == WM_SYSKEYDOWN;
  CKeyBoardOldDlg* spirit = key ? OpenListSpirit() : nullptr;
  if (spirit) {
    switch (pMsg->wParam) {
      case VK_UP: spirit->MoveSelection(TRUE); return TRUE;
      case VK_DOWN: spirit->MoveSelection(FALSE); return TRUE;
      case VK_RETURN: return spirit->PreTranslateMessage(pMsg);
      case VK_ESCAPE: spirit->PostMessage(WM_CLOSE); return TRUE;
      default: break;
    }
  }
  return CDialogEx::PreTranslateMessage(pMsg);
}

LRESULT CDlgAlarmField::OnSpiritResult(WPARAM wParam, LPARAM) {
  // This handler owns the entry, so it is freed on every path out, also when the result is no
  // merch.
  std::unique_ptr<CHotKey> entry(reinterpret_cast<CHotKey*>(wParam));
  CMainFrame* frame = selection::Frame();
  if (frame && frame->GetKeySpiritTargetWnd() == this) frame->SetKeySpiritTarget(static_cast<CWnd*>(nullptr), 6);
  if (!entry || entry->m_eHotKeyType != EHKTMerch) return 0;
  const CString code = entry->m_StrKey;
  const int market = entry->m_iParam1;
  entry.reset();
  CMerchManager* merchs = selection::DocumentMerchs();
  CMerch* merch = nullptr;
  // A code that is not found leaves the dialog open for another try.
  if (merchs && merchs->FindMerch(code, market, merch) && merch) {
    m_pChosenMerch = merch;
    EndDialog(IDOK);
  }
  return 0;
}
