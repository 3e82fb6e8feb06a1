/*
 * Lets the user pick a page to open or put pages back to their system form, with the page manager
 * singleton holding the data. The first dialog fills its list from two page maps and then works
 * from the selected row's text, which is turned back into a page name and looked up again for each
 * action. Its result is a page name left in m_StrResult. The second dialog keeps a vector parallel
 * to its check list and deletes the user versions of the ticked pages when OK is confirmed.
 */
#include "DlgOpenWorksheet.h"

#include "FaceScheme.h"
#include "Language.h"
#include "MessageBoxFront.h"

BEGIN_MESSAGE_MAP(CDlgOpenWorksheet, CDialog)
ON_LBN_SELCHANGE(CDlgOpenWorksheet::IDC_LIST, OnSelChange)
ON_LBN_DBLCLK(CDlgOpenWorksheet::IDC_LIST, OnDblClk)
ON_BN_CLICKED(CDlgOpenWorksheet::IDC_RESTORE, RestoreSelected)
ON_WM_CTLCOLOR()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CDlgRestoreWkSpace, CDialog)
END_MESSAGE_MAP()

namespace {
// Falls back when no scheme instance exists, so the dialog can still paint itself.
COLORREF SchemeColor(int i, COLORREF fallback) {
  CFaceScheme* face = CFaceScheme::Instance();
  return face ? face->GetSysColor(static_cast<E_SysColor>(i)) : fallback;
}
}  // namespace

CDlgOpenWorksheet::CDlgOpenWorksheet(CWnd* pParent) : CDialog(IDD, pParent) {}

BOOL CDlgOpenWorksheet::OnInitDialog() {
  CDialog::OnInitDialog();
  CLanguage::GetInistance().TranslateDialog(m_hWnd, u"174");
  SetWindowText(LgConvertTS(u"打开页面文件"));
  m_List.SubclassDlgItem(IDC_LIST, this);
  const COLORREF text = SchemeColor(1, RGB(220, 220, 220)), back = SchemeColor(0, CListBoxEx::kBkColor);
  m_brBack.CreateSolidBrush(back);
  CPgfManager* m = CPgfManager::Instance();
  PgfFileMap own, all;
  m->GetUserOnlyPgfs(own);
  m->GetAllPgfs(all);
  // The user's own pages come first, then the full set; the last argument of SetItemColor tells
  // the two sources apart. Secret pages get no row.
  for (const PgfFileMap* map : {&own, &all})
    for (const auto& [name, info] : *map) {
      if (info.bSecret) continue;
      const int i = m_List.AddString(LgConvertTS(info.strName));
      m_List.SetItemColor(i, text, back, map == &all ? 10 : 11);
    }
  m_List.SetCurSel(0);
  UpdateRestoreButton();
  return TRUE;
}

// Until OnInitDialog has created the brush, its handle is null and the base class supplies the
// background.
HBRUSH CDlgOpenWorksheet::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  if (nCtlColor == CTLCOLOR_DLG && m_brBack.GetSafeHandle()) return static_cast<HBRUSH>(m_brBack.GetSafeHandle());
  return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}

BOOL CDlgOpenWorksheet::OnEraseBkgnd(CDC* pDC) {
  CRect r;
  GetClientRect(&r);
  pDC->FillSolidRect(&r, SchemeColor(0, CListBoxEx::kBkColor));
  return TRUE;
}

// Returns false with no list window, no selected row or an unknown page. The row text was
// converted for display, so it is converted back with the second argument true before the lookup.
bool CDlgOpenWorksheet::GetSelectedPgf(T_PgfFileInfo& Info) {
  const int sel = m_List.m_hWnd ? m_List.GetCurSel() : -1;
  if (sel < 0) return false;
  CString text;
  m_List.GetText(sel, text);
  return CPgfManager::Instance()->QueryPgf(CLanguage::GetInistance().ConvertTS(text, true), &Info);
}

void CDlgOpenWorksheet::UpdateRestoreButton() {
  T_PgfFileInfo info;
  const bool restorable =
      GetSelectedPgf(info) && (CPgfManager::Instance()->GetPgfStateFlags(info) & KPgfRestorable) != 0;
  if (CWnd* b = GetDlgItem(IDC_RESTORE)) b->EnableWindow(restorable);
}

void CDlgOpenWorksheet::RestoreSelected() {
  T_PgfFileInfo info;
  // The flag is tested again here because the button state only reflects the last refresh.
  if (!GetSelectedPgf(info) || !(CPgfManager::Instance()->GetPgfStateFlags(info) & KPgfRestorable)) return;
  CString question;
  question.Format(u"确认恢复页面: %s\r\n确认将丢弃您以前对该页面所做的修改！", info.strName.GetString());
  // The second button is the default, so pressing Return at once keeps the user's changes.
  if (LgMessageBox(question, u"提示", MB_YESNO | MB_DEFBUTTON2) != IDYES) return;
  CPgfManager::Instance()->DeleteUserPgf(info.strName, false);
  // Deleting the user version can change the state flags, so the button is worked out afresh.
  UpdateRestoreButton();
}

void CDlgOpenWorksheet::OnOK() {
  T_PgfFileInfo info;
  if (!GetSelectedPgf(info)) {
    LgMessageBox(u"请选择打开的页面!", u"请选择", MB_OK);
    return;
  }
  OpenSelected();
}

// Looks the selection up itself and ends with IDOK even when that fails; m_StrResult is then
// empty, which a caller has to expect.
void CDlgOpenWorksheet::OpenSelected() {
  T_PgfFileInfo info;
  m_StrResult = GetSelectedPgf(info) ? info.strName : CString();
  MoveWindow(0, 0, 0, 0);
  EndDialog(IDOK);
}

// ---- restoring system pages ----

CDlgRestoreWkSpace::CDlgRestoreWkSpace(CWnd* pParent) : CDialog(IDD, pParent) {}

BOOL CDlgRestoreWkSpace::OnInitDialog() {
  CDialog::OnInitDialog();
  CLanguage::GetInistance().TranslateDialog(m_hWnd, u"574");
  m_List.SubclassDlgItem(IDC_LIST, this);
  m_List.SetExtendedStyle(m_List.GetExtendedStyle() | LVS_EX_CHECKBOXES);
  m_List.InsertColumn(0, LgConvertTS(u"系统屏幕列表"), LVCFMT_LEFT, 260);
  PgfFileMap all;
  CPgfManager::Instance()->GetAllPgfs(all);
  m_aPages.clear();
  for (const auto& [name, info] : all) {
    // The vector's size before push_back is the new row's index, so row i and m_aPages[i] describe
    // the same page.
    m_List.InsertItem(static_cast<int>(m_aPages.size()), LgConvertTS(info.strName));
    m_aPages.push_back(info);
  }
  return TRUE;
}

// With nothing ticked the dialog closes without a question. Answering anything but Yes leaves it
// open with the ticks intact.
void CDlgRestoreWkSpace::OnOK() {
  bool any = false;
  for (int i = 0; i < static_cast<int>(m_aPages.size()); ++i) any = any || m_List.GetCheck(i);
  if (any) {
    if (LgMessageBox(u"确认恢复系统页面，确认将丢弃您以前对该页面所做的修改！", u"提示", MB_YESNO | MB_DEFBUTTON2) !=
        IDYES)
      return;
    CPgfManager* m = CPgfManager::Instance();
    for (int i = 0; i < static_cast<int>(m_aPages.size()); ++i) {
      if (!m_List.GetCheck(i)) continue;
      // Noted before the deletion. If several ticked pages count as active, the last one stays in
      // m_Result.
      if (m->IsActivePgf(m_aPages[i].strName)) m_Result = m_aPages[i];
      m->DeleteUserPgf(m_aPages[i].strName, true);
    }
  }
  EndDialog(IDOK);
}
