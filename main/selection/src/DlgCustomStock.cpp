/*
 * Runs a stock selection from field conditions over a hand-picked set of merchs and adds the
 * matches to a user block. A field from the current page goes through CDlgCustomCondition, which
 * sets its comparison and value, and the result joins m_aCells. The condition list box shows
 * m_aCells in the same order, so a row number serves as an array index. OnRun passes copies of the
 * conditions and merchs to m_pCenter, which reports back to the window through messages handled by
 * OnCenter. The last message ends the run, stores the matches and opens the report.
 */
#include "DlgCustomStock.h"

#include <cstdlib>

#include "BlockManager.h"
#include "DlgAddToBlock.h"
#include "DlgDownLoad.h"
#include "Language.h"
#include "MainFrm.h"
#include "Merch.h"
#include "MessageBoxFront.h"
#include "QintorDoc.h"
#include "ReportBlockDesc.h"
#include "ReportScheme.h"
#include "SelectionCommon.h"
#include "SelectionInstall.h"
#include "TextCoding.h"
#include "UtilTool.h"

namespace {

// One selectable field: the id given to T_CustomSelectItem and the unit shown beside the value.
struct T_Field {
  int id;
  const char16_t* unit;
};
// Indexed by m_iPage, then by the row number that ShowPage stores as item data. The order here is
// the order on screen.
const std::vector<T_Field> kPages[3] = {
    {{76, u"万股"}, {77, u"万股"}, {78, u"万元"}, {79, u"万元"}, {80, u"元"}, {81, u"万元"}, {82, u"元"},
     {83, u"元"}, {84, u"元"}, {85, u"元"}, {86, u""}},
    {{6, u"元"}, {5, u"元"}, {8, u"元"}, {9, u"元"}, {3, u"元"}, {11, u"手"}, {12, u"元"}, {15, u"%"}, {16, u"%"},
     {17, u""}},
    {{1000, u""}, {1001, u""}, {1002, u""}},
};

CString CsTr(const char16_t* pszKey, const char16_t* pszText) {
  return LgConvertTS(CLanguage::GetInistance().TranslateText(pszKey, pszText));
}

int CsSay(const CString& StrText, UINT uType) { return LgMessageBox(StrText, selection::AppName(), uType); }

// Borrows a temporary item to get the name, so the field list and the condition texts take their
// names from the same source.
CString FieldName(int iId) {
  T_CustomSelectItem item;
  item.m_iId = iId;
  return LgConvertTS(item.GetName());
}

}  // namespace

// ---- one condition ----

CDlgCustomCondition::CDlgCustomCondition(CWnd* pParent) : CDialogEx(IDD, pParent) {}

BOOL CDlgCustomCondition::OnInitDialog() {
  CDialogEx::OnInitDialog();
  CLanguage::GetInistance().TranslateDialog(m_hWnd, u"524");
  selection::ConvertChildTexts(this);
  if (auto* list = static_cast<CComboBox*>(GetDlgItem(kIdCompare))) {
    list->ResetContent();
    list->AddString(CsTr(u"dlgcustomcondition_56_0", u"小于"));
    list->AddString(CsTr(u"dlgcustomcondition_57_0", u"等于"));
    list->AddString(CsTr(u"dlgcustomcondition_58_0", u"大于"));
    // The stored comparison runs from -1 to 1 and the box rows from 0 to 2: less is -1 and row 0,
    // equal is 0 and row 1, greater is 1 and row 2. The clamp brings other values to the nearest
    // row.
    list->SetCurSel(std::clamp(m_Cell.m_iCompare + 1, 0, 2));
  }
  SetWindowTextEx(m_iMode ? CsTr(u"dlgcustomcondition_55_0", u"增加定制条件")
                          : CsTr(u"dlgcustomcondition_59_0", u"修改定制条件"));
  CString value;
  value.Format(u"%g", static_cast<double>(m_Cell.m_fValue));
  SetDlgItemText(kIdValue, value);
  SetDlgItemText(kIdName, m_StrName);
  SetDlgItemText(kIdUnit, m_StrUnit);
  return TRUE;
}

// Accepts the input if the whole text is a number. Otherwise it shows a prompt and returns with
// the dialog open and m_Cell unchanged.
void CDlgCustomCondition::OnOK() {
  CString text;
  GetDlgItemText(kIdValue, text);
  const std::string s = qtstr::ToUtf8(text);
  char* end = nullptr;
  const float v = std::strtof(s.c_str(), &end);
  // strtof stops at the first character it cannot use, so "12abc" leaves end at "a" and is
  // refused. Empty text needs its own test, because there end points at the terminator and looks
  // like success.
  if (s.empty() || !end || *end) {
    LgPromptBox(LgConvertTS(u"请输入一个数字."), MB_ICONEXCLAMATION);
    return;
  }
  auto* list = static_cast<CComboBox*>(GetDlgItem(kIdCompare));
  // Reverses the shift made in OnInitDialog, so row 2 is stored as 1. Without the box the result
  // is 0, meaning equal.
  m_Cell.m_iCompare = (list ? list->GetCurSel() : 1) - 1;
  m_Cell.m_fValue = v;
  CDialogEx::OnOK();
}

// ---- the screen ----

// clang-format off
BEGIN_MESSAGE_MAP(CDlgCustomStock, CDialogEx)
  ON_WM_CLOSE()
  ON_CONTROL_RANGE(BN_CLICKED, CDlgCustomStock::kIdPage1, CDlgCustomStock::kIdPage2, OnPage)
  ON_BN_CLICKED(CDlgCustomStock::kIdAdd, OnAdd)
  ON_BN_CLICKED(CDlgCustomStock::kIdModify, OnModify)
  ON_BN_CLICKED(CDlgCustomStock::kIdDelete, OnDelete)
  ON_BN_CLICKED(CDlgCustomStock::kIdChooseMerchs, OnChooseMerchs)
  ON_BN_CLICKED(CDlgCustomStock::kIdClearMerchs, OnClearMerchs)
  ON_BN_CLICKED(CDlgCustomStock::kIdChooseTarget, OnChooseTarget)
  ON_BN_CLICKED(CDlgCustomStock::kIdRun, OnRun)
  ON_LBN_DBLCLK(CDlgCustomStock::kIdConditions, OnModify)
  ON_MESSAGE(CSelectStockCenter::kMsgSelect, OnCenter)
END_MESSAGE_MAP()
// clang-format on

CDlgCustomStock::CDlgCustomStock(CWnd* pParent) : CDialogEx(IDD, pParent) {}

CDlgCustomStock::~CDlgCustomStock() {
  // The center holds this window's handle, so a run is stopped before the dialog's members go
  // away.
  if (m_pCenter) m_pCenter->Stop();
}

BOOL CDlgCustomStock::OnInitDialog() {
  CDialogEx::OnInitDialog();
  InitCustomSelectUnits();
  CLanguage::GetInistance().TranslateDialog(m_hWnd, u"523");
  selection::ConvertChildTexts(this);
  m_Fields.SubclassDlgItem(kIdFields, this);
  if (selection::MakeBlockImages(m_Images)) m_Fields.SetImageList(&m_Images, LVSIL_SMALL);
  m_Progress.SubclassDlgItem(kIdProgress, this);
  CheckRadioButton(kIdAnd, kIdOr, kIdAnd);
  CheckRadioButton(kIdPage1, kIdPage2, kIdPage1);
  // Agrees with the radio button checked just above, since ShowPage does not touch the buttons.
  ShowPage(1);
  FillMerchs();
  CQintorDoc* doc = GetAppDocument();
  // Created here and not in the constructor because it needs m_hWnd, which exists once the dialog
  // window does. OnRun does nothing while it is null.
  m_pCenter = std::make_unique<CSelectStockCenter>(m_hWnd, doc ? doc->m_pAbsCenterManager : nullptr);
  ShowCounts();
  return TRUE;
}

void CDlgCustomStock::OnPage(UINT nId) { ShowPage(nId == kIdPage2 ? 2 : 1); }

void CDlgCustomStock::ShowPage(int iPage) {
  m_iPage = std::clamp(iPage, 0, 2);
  m_Fields.DeleteAllItems();
  const std::vector<T_Field>& page = kPages[m_iPage];
  for (size_t i = 0; i < page.size(); ++i) {
    const int row = m_Fields.InsertItem(static_cast<int>(i), FieldName(page[i].id), selection::kMerchImage);
    // OnAdd uses this index to find the field in kPages, so the row data is valid just for the
    // page now in m_iPage.
    m_Fields.SetItemData(row, static_cast<DWORD_PTR>(i));
  }
}

// Returns a row usable as an index into m_aCells, or -1. If the list box and the array differ in
// length, the row is not trusted and -1 is returned.
int CDlgCustomStock::SelectedCondition() const {
  auto* list = static_cast<CListBox*>(GetDlgItem(kIdConditions));
  const int sel = list ? list->GetCurSel() : -1;
  return list && sel >= 0 && list->GetCount() == m_aCells.GetSize() ? sel : -1;
}

void CDlgCustomStock::FillConditions() {
  auto* list = static_cast<CListBox*>(GetDlgItem(kIdConditions));
  if (!list) return;
  const int keep = list->GetCurSel();
  list->ResetContent();
  for (INT_PTR i = 0; i < m_aCells.GetSize(); ++i) {
    const int row = list->AddString(LgConvertTS(m_aCells[i].GetText()));
    list->SetItemData(row, static_cast<DWORD_PTR>(i));
  }
  // Keeps the selected row number if it still exists. After deleting row 2 of three, two rows
  // remain and the selection moves to row 0; with no rows left it becomes -1.
  list->SetCurSel(keep >= 0 && keep < list->GetCount() ? keep : (list->GetCount() ? 0 : -1));
}

void CDlgCustomStock::FillMerchs() {
  auto* list = static_cast<CListBox*>(GetDlgItem(kIdMerchs));
  if (!list) return;
  list->ResetContent();
  for (CMerch* m : m_setMerchs) list->AddString(CUtilTool::GetInistance().GetMerchNameUseLanguage(*m));
  ShowCounts();
}

void CDlgCustomStock::ShowCounts() {
  SetDlgItemInt(kIdMerchCount, static_cast<UINT>(m_setMerchs.size()), FALSE);
  SetDlgItemInt(kIdSelectedCount, static_cast<UINT>(m_iSelected), FALSE);
}

void CDlgCustomStock::AddCondition(const T_CustomSelectItem& Cell) {
  m_aCells.Add(Cell);
  if (auto* list = static_cast<CListBox*>(GetDlgItem(kIdConditions))) {
    const int row = list->AddString(LgConvertTS(Cell.GetText()));
    list->SetItemData(row, static_cast<DWORD_PTR>(m_aCells.GetSize() - 1));
  }
}

void CDlgCustomStock::OnAdd() {
  const int row = m_Fields.GetNextItem(-1, LVNI_SELECTED);
  if (row < 0) {
    CsSay(CsTr(u"dlgcustomstock_309_0", u"请选择条件"), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  const T_Field& field = kPages[m_iPage][static_cast<size_t>(m_Fields.GetItemData(row))];
  CDlgCustomCondition dlg(this);
  dlg.m_iMode = 1;
  dlg.m_Cell.m_iId = field.id;
  // Row 0, less than, is preselected for a new condition, since the dialog adds 1 to this value.
  dlg.m_Cell.m_iCompare = -1;
  dlg.m_StrName = m_Fields.GetItemText(row, 0);
  dlg.m_StrUnit = m_iPage == 2 ? CString() : LgConvertTS(field.unit);
  if (RunSelectionDialog(dlg) != IDOK) return;
  AddCondition(dlg.m_Cell);
}

void CDlgCustomStock::OnModify() {
  const int sel = SelectedCondition();
  if (sel < 0) return;
  CDlgCustomCondition dlg(this);
  dlg.m_iMode = 0;
  // The dialog edits a copy, so cancelling leaves the condition as it was.
  dlg.m_Cell = m_aCells[sel];
  dlg.m_StrName = LgConvertTS(m_aCells[sel].GetName());
  dlg.m_StrUnit = LgConvertTS(m_aCells[sel].GetUnit());
  if (RunSelectionDialog(dlg) != IDOK) return;
  // the field stays; only the comparison and the value change
  m_aCells[sel].m_iCompare = dlg.m_Cell.m_iCompare;
  m_aCells[sel].m_fValue = dlg.m_Cell.m_fValue;
  FillConditions();
}

void CDlgCustomStock::OnDelete() {
  const int sel = SelectedCondition();
  if (sel < 0) return;
  if (CsSay(CsTr(u"dlgcustomstock_406_0", u"确认删除?"), MB_YESNO) != IDYES) return;
  m_aCells.RemoveAt(sel);
  FillConditions();
}

void CDlgCustomStock::AddMerchs(const std::vector<CMerch*>& aMerchs) {
  for (CMerch* m : aMerchs)
    if (m) m_setMerchs.insert(m);
  FillMerchs();
}

void CDlgCustomStock::OnChooseMerchs() {
  std::vector<CMerch*> picked;
  if (ChooseMerchsByDialog(picked, 1, nullptr, this)) AddMerchs(picked);
}

void CDlgCustomStock::OnClearMerchs() {
  if (CsSay(CsTr(u"dlgcustomstock_444_0", u"确认清空所有商品?"), MB_YESNO) != IDYES) return;
  m_setMerchs.clear();
  FillMerchs();
}

void CDlgCustomStock::OnChooseTarget() {
  T_Block block;
  if (CDlgAddToBlock::ChooseBlock(block)) m_Target = block;
}

// Acts as a stop button during a run. Otherwise it reports the first thing missing, in the order
// conditions, merchs, target block, and starts when all three are present.
void CDlgCustomStock::OnRun() {
  if (m_bRunning) {
    StopStep();
    return;
  }
  if (!m_pCenter) return;
  CString refusal;
  if (m_aCells.IsEmpty())
    refusal = CsTr(u"dlgcustomstock_266_0", u"请设置选股条件.");
  else if (m_setMerchs.empty())
    refusal = CsTr(u"dlgcustomstock_273_0", u"请设置选股商品.");
  else if (m_Target.m_StrName.IsEmpty() || !CUserBlockManager::Instance()->GetBlock(m_Target.m_StrName))
    refusal = CsTr(u"dlgcustomstock_282_0", u"请设置选股入板块!");
  if (!refusal.IsEmpty()) {
    CsSay(refusal, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  SetDlgItemText(kIdRun, CsTr(u"dlgcustomstock_507_0", u"停止选股"));
  // The range equals the number of merchs and the step is 1, so each step message from the center
  // moves the bar by one merch.
  m_Progress.SetRange32(0, static_cast<int>(m_setMerchs.size()));
  m_Progress.SetStep(1);
  m_Progress.SetPos(0);
  T_CustomSelectParam param;
  // The run gets its own copies, so editing the lists while it works does not alter its
  // parameters.
  param.m_setMerchs = m_setMerchs;
  param.m_aItems.Copy(m_aCells);
  param.m_bAnd = IsDlgButtonChecked(kIdAnd) == BST_CHECKED ? 1 : 0;
  m_pCenter->SetCustomParam(param);
  m_pCenter->Start();
  m_bRunning = 1;
}

// Returns true when the caller may go on, either because nothing runs or because the user agreed
// to stop. A refusal gives false, which makes OnClose keep the window open. The running flag is
// cleared in OnCenter, not here.
bool CDlgCustomStock::StopStep() {
  if (!m_bRunning) return true;
  if (CsSay(CsTr(u"dlgcustomstock_535_0", u"是否停止选股?"), MB_YESNO) != IDYES) return false;
  if (m_pCenter) m_pCenter->Stop();
  return true;
}

LRESULT CDlgCustomStock::OnCenter(WPARAM wParam, LPARAM lParam) {
  // The message hands over ownership of a heap CString, or null. Taking it into a unique_ptr first
  // frees it on each return path below.
  std::unique_ptr<CString> text(reinterpret_cast<CString*>(wParam));
  // An lParam of 0 reports one step of the run; any other value reports its end.
  if (lParam == 0) {
    m_Progress.StepIt();
    CString s;
    s.Format(u"%s [%s]", text ? text->GetString() : u"", m_Progress.GetPosText().GetString());
    m_Progress.SetText(s);
    m_Progress.RedrawWindow();
    return 0;
  }
  m_Progress.SetForeColour(65280);
  m_Progress.SetPos(0);
  m_Progress.SetText(text ? LgConvertTS(*text) : CString());
  m_Progress.RedrawWindow();
  if (!m_pCenter) return 0;
  m_bRunning = 0;
  std::set<CMerch*> results;
  m_pCenter->GetResults(results);
  SetDlgItemText(kIdRun, CsTr(u"dlgcustomstock_564_0", u"执行选股"));
  m_iSelected = static_cast<int>(results.size());
  ShowCounts();
  CArray<CMerch*, CMerch*> merchs;
  // The set is copied into a CArray because the block manager and the report description take that
  // type.
  for (CMerch* m : results) merchs.Add(m);
  CUserBlockManager::Instance()->AddMerchsToUserBlock(merchs, m_Target.m_StrName, false, true, true);
  if (CMainFrame* frame = selection::Frame()) {
    T_BlockDesc desc;
    desc.m_eType = T_BlockDesc::EBTUser;
    desc.m_iMarketId = -1;
    desc.m_StrBlockName = m_Target.m_StrName;
    desc.m_aMerchs.Copy(merchs);
    frame->OpenBlockInReport(desc, false);
  }
  return 0;
}

BOOL CDlgCustomStock::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  auto* hdr = reinterpret_cast<NMHDR*>(lParam);
  // A double-click on a field works like the add button. Returning TRUE marks the notification as
  // handled, so the base class does not see it.
  if (hdr && hdr->idFrom == kIdFields && hdr->code == NM_DBLCLK) {
    OnAdd();
    *pResult = 0;
    return TRUE;
  }
  return CDialogEx::OnNotify(wParam, lParam, pResult);
}

void CDlgCustomStock::OnClose() {
  // If the user declines to stop the run, the dialog stays open.
  if (!StopStep()) return;
  EndDialog(IDCANCEL);
}
