#include "PatcherPages.h"

#include "PatcherDlg.h"
#include "UpdateDialogs.h"

namespace {

// clang-format off
const T_UpdDlgItem kShowMsgItems[] = {
  {u"Static", 1000, u"更新已经完成", WS_VISIBLE | SS_CENTER, 0, 40, 236, 30},
  {u"Button", 1,    u"确定(10)",     WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 93, 95, 50, 14},
};
const T_UpdDlgItem kUpdateMsgItems[] = {
  {u"Static", 1000, u"本程序已有新版本是否升级?", WS_VISIBLE, 10, 6, 216, 10},
  {u"Static", 1006, u"你当前的版本: 1.1.0.0",     WS_VISIBLE, 10, 19, 216, 10},
  {u"Edit",   1008, u"",                          WS_VISIBLE | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_READONLY,
                                                  10, 32, 216, 66},
  {u"Button", 1,    u"升级",                      WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 62, 104, 50, 14},
  {u"Button", 2,    u"取消",                      WS_VISIBLE | WS_TABSTOP, 124, 104, 50, 14},
};
const T_UpdDlgItem kCheckItems[] = {
  {u"Static", 1000, u"",         WS_VISIBLE | SS_CENTER, 0, 50, 234, 20},
  {u"Button", 1,    u"取消更新", WS_TABSTOP | BS_DEFPUSHBUTTON, 92, 96, 50, 14},
};
const T_UpdDlgItem kDownloadItems[] = {
  {u"Static",        1000, u"正在下载更新..",         WS_VISIBLE, 12, 16, 211, 10},
  {u"Static",        1001, u"共0个文件",              WS_VISIBLE, 12, 32, 211, 10},
  {u"Static",        1002, u"当前正在下载第0个文件", WS_VISIBLE, 12, 48, 211, 10},
  {PROGRESS_CLASS,   1003, u"",                       WS_VISIBLE | WS_BORDER, 12, 66, 211, 12},
  {u"Button",        1,    u"取消更新",               WS_TABSTOP | BS_DEFPUSHBUTTON, 92, 96, 50, 14},
};
const T_UpdDlgItem kTipItems[] = {
  {u"Edit",   1004, u"30",                                  WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_NUMBER, 40, 20, 30, 14},
  {u"Static", -1,   u"天不再提醒",                          WS_VISIBLE, 76, 23, 80, 10},
  {u"Static", -1,   u"你也可以通过客户端的菜单手动启动更新", WS_VISIBLE, 20, 44, 190, 10},
  {u"Button", 1,    u"确定",                                WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 50, 66, 50, 14},
  {u"Button", 2,    u"取消",                                WS_VISIBLE | WS_TABSTOP, 120, 66, 50, 14},
};
// clang-format on

bool AskCancelUpdate(CpatcherDlg* owner, HWND page) {
  return owner && owner->Box(u"确定要取消更新吗?", u"提示", MB_YESNOCANCEL) == IDYES;
}

}  // namespace

BOOL CPatcherPage::CreatePage(CpatcherDlg* owner, const char16_t* caption, short cx, short cy,
                              const T_UpdDlgItem* items, size_t count) {
  m_pOwner = owner;
  m_aTemplate = BuildUpdateDialogTemplate(caption, WS_CHILD | DS_CONTROL, cx, cy, items, count);
  return CreateIndirect(reinterpret_cast<const DLGTEMPLATE*>(m_aTemplate.data()), owner);
}

BEGIN_MESSAGE_MAP(CDlgShowMsg, CDialog)
ON_WM_TIMER()
END_MESSAGE_MAP()

BOOL CDlgShowMsg::Create(CpatcherDlg* owner) {
  return CreatePage(owner, u"", 236, 121, kShowMsgItems, std::size(kShowMsgItems));
}

void CDlgShowMsg::SetUp(const CString& text, const CString& caption, int seconds) {
  m_nCountdown = seconds;
  if (seconds > 0) {
    if (!m_bTimer) SetTimer(1, 1000, nullptr);
    m_bTimer = true;
    CString b;
    b.Format(u"确定(%d)", seconds);
    SetDlgItemText(1, b.GetString());
  } else {
    SetDlgItemText(1, u"确定");
  }
  SetWindowText(caption.GetString());
  SetDlgItemText(1000, text.GetString());
  ShowWindow(SW_SHOW);
}

void CDlgShowMsg::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != 1) return;
  --m_nCountdown;
  if (m_nCountdown < 0) {
    KillTimer(1);
    m_bTimer = false;
    OnOK();
    return;
  }
  CString b;
  b.Format(u"确定(%d)", m_nCountdown);
  SetDlgItemText(1, b.GetString());
}

void CDlgShowMsg::OnOK() {
  if (m_pOwner) m_pOwner->Quit(0);
}
void CDlgShowMsg::OnCancel() { OnOK(); }

BOOL CDlgUpdateMsg::Create(CpatcherDlg* owner) {
  return CreatePage(owner, u"", 236, 125, kUpdateMsgItems, std::size(kUpdateMsgItems));
}

void CDlgUpdateMsg::OnOK() {
  if (m_pOwner) m_pOwner->PostMessage(WM_PATCHER_DECISION, 1, 0);
  ShowWindow(SW_HIDE);
}
void CDlgUpdateMsg::OnCancel() {
  if (m_pOwner) m_pOwner->PostMessage(WM_PATCHER_DECISION, 0, 0);
}

BOOL CDlgCheckUpdate::Create(CpatcherDlg* owner) {
  return CreatePage(owner, u"", 234, 118, kCheckItems, std::size(kCheckItems));
}
void CDlgCheckUpdate::OnOK() {
  if (AskCancelUpdate(m_pOwner, m_hWnd)) m_pOwner->Quit(-1);
}

BOOL CDlgDownLoad::Create(CpatcherDlg* owner) {
  return CreatePage(owner, u"", 235, 124, kDownloadItems, std::size(kDownloadItems));
}
void CDlgDownLoad::SetTotal(int count) {
  m_nTotal = count;
  m_nFile = 0;
  CString t;
  t.Format(u"共%d个文件", count);
  SetDlgItemText(1001, t.GetString());
}
void CDlgDownLoad::OnFileStart(int) {
  ++m_nFile;
  CString t;
  t.Format(u"当前正在下载第%d个文件", m_nFile);
  SetDlgItemText(1002, t.GetString());
  ::SendDlgItemMessageW(m_hWnd, 1003, PBM_SETRANGE32, 0, 1000);
  ::SendDlgItemMessageW(m_hWnd, 1003, PBM_SETPOS, 0, 0);
}
void CDlgDownLoad::OnProgress(int total, int done) {
  const int pos = total <= 0 ? 0 : static_cast<int>(static_cast<float>(done) / static_cast<float>(total) * 1000.0f);
  ::SendDlgItemMessageW(m_hWnd, 1003, PBM_SETPOS, pos, 0);
}
void CDlgDownLoad::OnFileEnd(int expected, int result) {
  if (expected != result) return;
  SetDlgItemText(1002, u"下载完成");
  ::SendDlgItemMessageW(m_hWnd, 1003, PBM_SETPOS, 1000, 0);
}
bool CDlgDownLoad::OnProgress(ULONG progress, ULONG progressMax, ULONG, LPCWSTR) {
  OnProgress(static_cast<int>(progressMax), static_cast<int>(progress));
  return true;
}
void CDlgDownLoad::OnOK() {
  if (AskCancelUpdate(m_pOwner, m_hWnd)) m_pOwner->Quit(-1);
}

INT_PTR CDlgTipTime::DoModal() {
  m_aTemplate = BuildUpdateDialogTemplate(u"是否不再提示?",
                                          WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | WS_VISIBLE,
                                          225, 90, kTipItems, std::size(kTipItems));
  InitModalIndirect(reinterpret_cast<const DLGTEMPLATE*>(m_aTemplate.data()), m_pParentWnd);
  return CDialog::DoModal();
}

BOOL CDlgTipTime::OnInitDialog() {
  CDialog::OnInitDialog();
  ::SendDlgItemMessageW(m_hWnd, 1004, EM_LIMITTEXT, 3, 0);
  return TRUE;
}

void CDlgTipTime::OnOK() {
  char16_t text[8] = {};
  ::GetDlgItemTextW(m_hWnd, 1004, text, 8);
  m_nDays = 0;
  for (int i = 0; text[i] >= u'0' && text[i] <= u'9'; ++i) m_nDays = m_nDays * 10 + (text[i] - u'0');
  EndDialog(IDOK);
}
