/*
 * Asks for a new page name and lists the defined pages, which can be deleted or restored here.
 * FillList shows the names converted for the user's language, and GetSelectedPage converts the
 * selected text back to find its page. The page's state flags then decide the button's caption and
 * what OnDeleteOrRestore asks. What happened is gathered as bits in m_iResult, with the accepted
 * name in m_StrName.
 */
#include "DlgPgfName.h"

#include "Dialog.h"
#include "FaceScheme.h"
#include "Language.h"
#include "PgfManager.h"

BEGIN_MESSAGE_MAP(CDlgPgfName, CDialogEx)
ON_BN_CLICKED(CDlgPgfName::IDC_DELETE, OnDeleteOrRestore)
ON_LBN_SELCHANGE(CDlgPgfName::IDC_LIST, OnSelChange)
ON_LBN_DBLCLK(CDlgPgfName::IDC_LIST, OnDblClk)
END_MESSAGE_MAP()

namespace {

struct T_NameItem {
  const char16_t* pszClass;
  int iId;
  const char16_t* pszText;
  DWORD dwStyle;
  short x, y, cx, cy;
};
// clang-format off
const T_NameItem kNameItems[] = {
  {u"Edit",    1097, u"",               WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 28, 5, 95, 16},
  {u"ListBox", 1100, u"",               WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_OWNERDRAWFIXED |
                                        LBS_HASSTRINGS, 5, 33, 117, 87},
  {u"Button",  1,    u"确定",           WS_TABSTOP | BS_DEFPUSHBUTTON, 5, 124, 33, 14},
  {u"Button",  1029, u"删除",           WS_TABSTOP, 47, 124, 33, 14},
  {u"Button",  2,    u"取消",           WS_TABSTOP, 89, 124, 33, 14},
  {u"Static",  1923, u"名称:",          SS_LEFT, 4, 8, 21, 11},
  {u"Static",  1924, u"已定义的文件名:", SS_LEFT, 6, 22, 61, 9},
};
// clang-format on

}  // namespace

CDlgPgfName::CDlgPgfName(CWnd* pParent) : CDialogEx(IDD, pParent) {}

const DLGTEMPLATE* CDlgPgfName::GetTemplate() {
  if (m_aTemplate.empty()) {
    QtDialogTemplate t;
    t.style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT;
    t.cx = 130, t.cy = 143;
    t.caption = u"设置名称";
    t.pointSize = 9;
    t.face = u"宋体";
    for (const T_NameItem& i : kNameItems) {
      QtDialogItem d;
      d.style = WS_CHILD | WS_VISIBLE | i.dwStyle;
      d.x = i.x, d.y = i.y, d.cx = i.cx, d.cy = i.cy;
      d.id = static_cast<DWORD>(i.iId);
      d.className = i.pszClass;
      d.text = i.pszText;
      t.items.push_back(d);
    }
    m_aTemplate = QtBuildDialogTemplate(t);
  }
  return reinterpret_cast<const DLGTEMPLATE*>(m_aTemplate.data());
}

INT_PTR CDlgPgfName::DoModal() {
  // With no template name, the base class takes the template in memory instead of a resource.
  m_lpszTemplateName = nullptr;
  InitModalIndirect(GetTemplate(), m_pParentWnd);
  return CDialogEx::DoModal();
}

BOOL CDlgPgfName::CreateModeless(CWnd* pParent) { return CreateIndirect(GetTemplate(), pParent); }

// s_fnBox, when set, answers in place of the real message box, so the dialog's messages should all
// go through here.
int CDlgPgfName::Box(const CString& StrText, const CString& StrCaption, UINT uType) {
  if (s_fnBox) return s_fnBox(StrText, StrCaption, uType);
  return ::MessageBoxW(m_hWnd, StrText, StrCaption, uType);
}

BOOL CDlgPgfName::OnInitDialog() {
  CDialogEx::OnInitDialog();
  CLanguage::GetInistance().TranslateDialog(m_hWnd, u"175");
  if (!AfxGetApp()) {
    EndDialog(IDCANCEL);
    return FALSE;
  }
  m_Edit.SubclassDlgItem(IDC_NAME, this);
  m_List.SubclassDlgItem(IDC_LIST, this);
  FillList();
  m_List.SetCurSel(-1);
  UpdateDeleteButton();
  return TRUE;
}

void CDlgPgfName::FillList() {
  CFaceScheme* face = CFaceScheme::Instance();
  const COLORREF text = face ? face->GetSysColor(static_cast<E_SysColor>(1)) : RGB(220, 220, 220);
  const COLORREF back = face ? face->GetSysColor(static_cast<E_SysColor>(0)) : CListBoxEx::kBkColor;
  m_List.ResetContent();
  CPgfManager* m = CPgfManager::Instance();
  PgfFileMap own, all;
  m->GetUserOnlyPgfs(own);
  m->GetAllPgfs(all);
  // The user's own pages come before the full list; secret pages are left out of both.
  for (const PgfFileMap* map : {&own, &all})
    for (const auto& [name, info] : *map) {
      if (info.bSecret) continue;
      const int i = m_List.AddString(LgConvertTS(info.strName));
      m_List.SetItemColor(i, text, back, info.bSystem ? 10 : 11);
    }
  // ResetContent dropped the selection, so this disables the button until a row is selected.
  UpdateDeleteButton();
}

bool CDlgPgfName::GetSelectedPage(T_PgfFileInfo& Info) {
  const int sel = m_List.GetCurSel();
  if (sel < 0) return false;
  CString text;
  // The list is owner-drawn, but LBS_HASSTRINGS makes it keep the texts, so they can be read back.
  m_List.GetText(sel, text);
  return CPgfManager::Instance()->QueryPgf(CLanguage::GetInistance().ConvertTS(text, true), &Info);
}

void CDlgPgfName::UpdateDeleteButton() {
  CWnd* button = GetDlgItem(IDC_DELETE);
  if (!button) return;
  T_PgfFileInfo info;
  CString caption = u"删除";
  bool enable = false;
  // With no selection or an unknown page the button keeps the delete caption and stays disabled.
  if (GetSelectedPage(info)) {
    const int bits = CPgfManager::Instance()->GetPgfStateFlags(info);
    if (bits & KPgfRestorable)
      caption = u"恢复", enable = true;
    else if (bits & KPgfDeletable)
      enable = true;
  }
  button->SetWindowText(LgConvertTS(caption));
  button->EnableWindow(enable);
}

void CDlgPgfName::OnSelChange() { UpdateDeleteButton(); }

void CDlgPgfName::OnDeleteOrRestore() {
  T_PgfFileInfo info;
  if (!GetSelectedPage(info)) return;
  const int bits = CPgfManager::Instance()->GetPgfStateFlags(info);
  CString question;
  if (bits & KPgfDeletable)
    question.Format(u"确认删除页面: %s", info.strName.GetString());
  else if (bits & KPgfRestorable)
    question.Format(u"确认恢复页面: %s\r\n确认将丢弃您以前对该页面所做的修改！", info.strName.GetString());
  // Still empty when the page has neither flag; the user is told so and nothing changes.
  if (question.IsEmpty()) {
    CString text;
    text.Format(u"不能删除或者恢复工作页面: %s", info.strName.GetString());
    Box(text, u"提示", 48);
    return;
  }
  // 292 is 256 + 32 + 4: Yes and No, a question icon, and No as the default, so a hasty Enter
  // deletes nothing.
  if (Box(question, u"提示", 292) != IDYES) return;
  // Added to the bits already there, so the change stays recorded even if the dialog is later
  // cancelled.
  m_iResult |= KResultChanged;
  // Restoring takes the same call as deleting: removing the user's version of the page.
  CPgfManager::Instance()->DeleteUserPgf(info.strName, false);
  FillList();
}

void CDlgPgfName::SelectAllName() {
  // 0 to -1 selects the whole text, so typing replaces the refused name.
  m_Edit.SendMessage(EM_SETSEL, 0, -1);
  m_Edit.SendMessage(EM_SCROLLCARET);
  m_Edit.SetFocus();
}

void CDlgPgfName::OnOK() {
  CString name;
  m_Edit.GetWindowText(name);
  // Trimmed first, so a name of blanks counts as empty and the stored name has none around it.
  name.Trim();
  if (name.IsEmpty()) {
    Box(u"请输入页面名称", u"错误", 64);
    SelectAllName();
    return;
  }
  // Any result but 0 refuses the name. The dialog stays open for another try, with m_StrName
  // untouched.
  if (CPgfManager::Instance()->CheckPgfName(name) != 0) {
    CString text;
    text.Format(u"[%s]与系统关键字或者已存在的页面文件名字冲突!\r\n请重新命名", name.GetString());
    Box(text, u"错误", 16);
    SelectAllName();
    return;
  }
  m_StrName = name;
  m_iResult |= KResultName;
  EndDialog(IDOK);
}
