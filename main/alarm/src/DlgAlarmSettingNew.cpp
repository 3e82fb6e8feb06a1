/*
 * Edits the alarm settings on three pages: price conditions of merchs and spreads, formula alarms
 * on blocks, and the way an alarm is announced. The alarm centre holds the data; a click edits a
 * copy, hands it to the centre, saves, and refills the list from the centre. A merch or block that
 * was added but has no condition yet waits in a pending vector of this panel and is shown without
 * values. Merch rows are resolved through m_aMerchRows, formula rows through the block pointer in
 * the item data plus the formula names in column 1.
 */
#include "DlgAlarmSettingNew.h"

#include <algorithm>

#include "AbsCenterManager.h"
#include "BlockManager.h"
#include "CommonDialogs.h"
#include "DlgAlarmField.h"
#include "DlgAlarmFormularNew.h"
#include "FileSystem.h"
#include "FloatFormat.h"
#include "FormulaLib.h"
#include "FormularContent.h"
#include "Language.h"
#include "Merch.h"
#include "MerchManager.h"
#include "MessageBoxFront.h"
#include "NewMenu.h"
#include "PathFactory.h"
#include "QintorDoc.h"
#include "RealtimePrice.h"
#include "StringHelper.h"
#include "UtilTool.h"

namespace {

CString Tr(const char16_t* pszKey, const char16_t* pszText) {
  return CLanguage::GetInistance().TranslateText(pszKey, pszText);
}

CString AppName() {
  CWinApp* app = AfxGetApp();
  return app && app->m_pszAppName ? CString(app->m_pszAppName) : CString();
}

struct T_Column {
  const char16_t* key;
  const char16_t* text;
  int width;
};
// The click handlers address these columns by index: 1 formulas, 2 parameters, 3 cycle, 4 state, 5
// delete. The key suffixes do not follow that order, as state uses 108_6 and delete 108_5.
constexpr T_Column kFormulaColumns[6] = {{u"dlgalarmsetting_108_1", u"组合名称", 100},
                                         {u"dlgalarmsetting_108_2", u"预警公式", 100},
                                         {u"dlgalarmsetting_108_3", u"公式参数", 200},
                                         {u"dlgalarmsetting_108_4", u"周期", 100},
                                         {u"dlgalarmsetting_108_6", u"状态", 100},
                                         {u"dlgalarmsetting_108_5", u"删除", 100}};
// Cycle numbers in the order the menu shows them: 1, 5, 15 and 30 minutes, 1 hour, and the daily
// line, which is number 1, last.
constexpr int kCycleMenuOrder[6] = {0, 2, 3, 4, 5, 1};

CString Price(float f, int iDec) { return Float2String(f, iDec, 0, 1, 0); }
CString Percent(float f) { return Float2String(f, 2, 0, 1, 1); }

}  // namespace

// clang-format off
BEGIN_MESSAGE_MAP(CDlgAlarmSettingNew, CDialog)
  ON_WM_SIZE()
END_MESSAGE_MAP()
// clang-format on

CDlgAlarmSettingNew::CDlgAlarmSettingNew(CWnd* pParent) : CDialog(IDD, pParent) {
  if (CQintorDoc* doc = GetAppDocument()) m_pDataCenter = doc->m_pAbsCenterManager;
  // The listener registration is what brings price updates to OnRealtimePrice; the destructor
  // removes it.
  if (m_pDataCenter) m_pDataCenter->AddViewDataListner(this);
}

CDlgAlarmSettingNew::~CDlgAlarmSettingNew() {
  if (m_pDataCenter) m_pDataCenter->RemoveViewDataListner(this);
}

CString CDlgAlarmSettingNew::GetMerchColumnTitle(int iColumn) {
  static const T_Column columns[7] = {{u"dlgalarmsetting_97_0", u"品种代码", 100},
                                      {u"dlgalarmsetting_98_0", u"品种名称", 100},
                                      {u"dlgalarmsetting_99_0", u"昨收价", 100},
                                      {u"dlgalarmsetting_100_0", u"上破价", 100},
                                      {u"dlgalarmsetting_101_0", u"下破价", 100},
                                      {u"dlgalarmsetting_102_0", u"日涨幅", 100},
                                      {u"dlgalarmsetting_103_0", u"日跌幅", 100}};
  // Columns 0 to 6 are translated by key, 7 is the delete column, and other numbers give an empty
  // text. OnClickMerchList also uses the titles as labels for the value editor.
  if (iColumn >= 0 && iColumn < 7) return Tr(columns[iColumn].key, columns[iColumn].text);
  if (iColumn == 7) return u"删除";
  return CString();
}

// In the script of the rest of the panel: traditional only under 繁體.
CString CDlgAlarmSettingNew::GetCycleName(int iCycle) {
  // Indexed by the cycle number an alarm stores, which is not in order of length: 1 is the daily
  // line and 2 is five minutes.
  static const char16_t* simplified[6] = {u"1分钟", u"日线", u"5分钟", u"15分钟", u"30分钟", u"1小时"};
  static const char16_t* traditional[6] = {u"1分鐘", u"日線", u"5分鐘", u"15分鐘", u"30分鐘", u"1小時"};
  if (iCycle < 0 || iCycle >= 6) return CString();
  return CString(CLanguage::GetInistance().isHKChinese() ? traditional[iCycle] : simplified[iCycle]);
}

void CDlgAlarmSettingNew::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kIdMerchList, m_MerchList);
  DDX_Control(pDX, kIdFormulaList, m_FormulaList);
  // The radio group starting at kIdNoSound maps to 0 for no sound, 1 for the system sound and 2
  // for a custom one, the same numbers the two alarm type methods use.
  DDX_Radio(pDX, kIdNoSound, m_iSoundChoice);
}

void CDlgAlarmSettingNew::InsertColumns() {
  m_MerchList.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  for (int c = 0; c < 8; ++c) m_MerchList.InsertColumn(c, GetMerchColumnTitle(c), LVCFMT_CENTER, 100);
  m_FormulaList.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  for (int c = 0; c < 6; ++c)
    m_FormulaList.InsertColumn(c, Tr(kFormulaColumns[c].key, kFormulaColumns[c].text), LVCFMT_CENTER,
                               kFormulaColumns[c].width);
}

// The columns must exist before the lists are filled. The alarm type is read before that too,
// because each fill ends with UpdateData(FALSE), which sends m_iSoundChoice to the radio buttons.
BOOL CDlgAlarmSettingNew::OnInitDialog() {
  CDialog::OnInitDialog();
  CLanguage::GetInistance().TranslateDialog(m_hWnd, u"539");
  InsertColumns();
  if (m_pAlarmCenter) SetControlsFromAlarmType(m_pAlarmCenter->GetAlarmtType());
  ShowPage(0);
  CheckRadioButton(kIdMerchPage, kIdPromptPage, kIdMerchPage);
  FillAlarmLists(2);
  UpdateData(FALSE);
  return TRUE;
}

// Escape and Enter are swallowed, since CDialog would turn them into OnCancel and OnOK and so hide
// this embedded panel.
BOOL CDlgAlarmSettingNew::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_RETURN)) return TRUE;
  return CDialog::PreTranslateMessage(pMsg);
}

void CDlgAlarmSettingNew::OnSize(UINT nType, int cx, int cy) {
  CDialog::OnSize(nType, cx, cy);
  // WM_SIZE arrives before OnInitDialog has attached the list controls, so the first calls have
  // nothing to place.
  if (!m_MerchList.GetSafeHwnd() || !m_FormulaList.GetSafeHwnd()) return;
  CRect rc;
  GetClientRect(&rc);
  // Both lists get the same rectangle because at most one is visible at a time. The 50 pixels at
  // the top are left to the page buttons: a client area of 600 by 180 gives 5 to 595 across and 50
  // to 175 down.
  rc.left += 5, rc.right -= 5, rc.bottom -= 5, rc.top += 50;
  m_MerchList.MoveWindow(&rc);
  m_FormulaList.MoveWindow(&rc);
}

void CDlgAlarmSettingNew::ShowPage(int iPage) {
  // The page number also steers the clicks, DeleteSelectedItem and ClearAlarms, not just which
  // controls are visible.
  m_iPage = iPage;
  if (iPage < 0 || iPage > 2 || !GetSafeHwnd()) return;
  auto show = [&](UINT id, bool b) {
    if (CWnd* w = GetDlgItem(id)) w->ShowWindow(b ? SW_SHOW : SW_HIDE);
  };
  show(kIdMerchList, iPage == 0);
  show(kIdFormulaList, iPage == 1);
  for (UINT id : {kIdNoSound, kIdSystemSound, kIdCustomSound, kIdPopup, kIdStatusBar}) show(id, iPage == 2);
}

// If several sound bits are set, no sound wins over the system sound and that over a custom one;
// with none set the choice stays as it was. The sound reaches the radio buttons only with the
// caller's next UpdateData(FALSE), while the two check boxes are ticked directly.
void CDlgAlarmSettingNew::SetControlsFromAlarmType(int iType) {
  const DWORD t = static_cast<DWORD>(iType);
  if (CheckFlag(t, EATNoSound))
    m_iSoundChoice = 0;
  else if (CheckFlag(t, EATSystemSound))
    m_iSoundChoice = 1;
  else if (CheckFlag(t, EATCustomSound))
    m_iSoundChoice = 2;
  if (!GetSafeHwnd()) return;
  if (CheckFlag(t, EATDialog)) CheckDlgButton(kIdPopup, BST_CHECKED);
  if (CheckFlag(t, EATStatusBar)) CheckDlgButton(kIdStatusBar, BST_CHECKED);
}

// The reverse of SetControlsFromAlarmType. A choice outside 0 to 2 adds no sound bit, and without
// a window the popup and status bar bits stay off.
int CDlgAlarmSettingNew::GetAlarmTypeFromControls(int iSoundChoice) {
  int type = iSoundChoice == 0 ? EATNoSound : iSoundChoice == 1 ? EATSystemSound : iSoundChoice == 2 ? EATCustomSound : 0;
  if (GetSafeHwnd() && IsDlgButtonChecked(kIdPopup)) type |= EATDialog;
  if (GetSafeHwnd() && IsDlgButtonChecked(kIdStatusBar)) type |= EATStatusBar;
  return type;
}

void CDlgAlarmSettingNew::Save() {
  if (m_pAlarmCenter) m_pAlarmCenter->ToXml();
}

void CDlgAlarmSettingNew::ApplyAlarmType() {
  if (!m_pAlarmCenter) return;
  // Brings the clicked radio button into m_iSoundChoice first; otherwise the previous choice would
  // be stored.
  UpdateData(TRUE);
  m_pAlarmCenter->SetAlarmType(GetAlarmTypeFromControls(m_iSoundChoice));
  Save();  // the prompt page's changes are kept at once
}

int CDlgAlarmSettingNew::Box(const CString& StrText, UINT uType) {
  return LgMessageBoxOwner(GetSafeHwnd(), StrText, AppName(), uType);
}

void CDlgAlarmSettingNew::OnChooseCustomSound() {
  if (!m_pAlarmCenter) return;
  CString chosen;
  bool ok = false;
  // A runner in s_Runners stands in for a modal dialog. The field editor, the menu and the formula
  // dialog are replaced in the same way.
  if (s_Runners.fnSoundFile) {
    ok = s_Runners.fnSoundFile(chosen);
  } else {
    CString filter = Tr(u"dlgalarmsetting_853_0", u"声音文件 (*.wav)|*.wav|所有文件 (*.*)|*.*||");
    CFileDialog dlg(TRUE, nullptr, nullptr,
                    OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR | OFN_EXPLORER | OFN_ENABLESIZING,
                    filter, this);
    ok = dlg.DoModal() == IDOK;
    if (ok) chosen = dlg.GetPathName();
  }
  if (ok) {
    const CString target = CPathFactory::GetCustomAlarmPath(m_pDataCenter ? m_pDataCenter->GetUserName() : CString());
    if (target.IsEmpty()) return;
    // copied beside the old sound, then put in its place: a failed copy leaves it whole
    const CString part = target + u".part";
    // The move is tried only after a successful copy. Both names lie in the same folder, so it is
    // a rename over the old file.
    const bool copied = ::CopyFileW(chosen.GetString(), part.GetString(), FALSE) &&
                        ::MoveFileExW(part.GetString(), target.GetString(), MOVEFILE_REPLACE_EXISTING);
    if (!copied) {
      ::DeleteFileW(part.GetString());
      // the sound is not there: say so and keep the type the user had
      Box(Tr(u"dlgalarmsetting_854_0", u"复制声音文件失败, 仍使用原来的提示方式."), MB_ICONWARNING);
      // The value 3 matches no radio button. If the centre's type has no sound bit, no button ends
      // up marked, instead of the custom one that was just clicked.
      m_iSoundChoice = 3;
      SetControlsFromAlarmType(m_pAlarmCenter->GetAlarmtType());
      UpdateData(FALSE);
      return;
    }
  }
  // A cancelled file choice comes here as well: the sound file is left alone and the type is still
  // taken from the controls.
  ApplyAlarmType();
}

BOOL CDlgAlarmSettingNew::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  // Messages from controls carry their window handle in lParam, so 0 marks a menu command.
  if (lParam == 0 && id >= kCmdFirst && id <= kCmdLast) {
    OnFormulaMenuCommand(id);
    return TRUE;
  }
  if (code == BN_CLICKED) switch (id) {
      case kIdMerchPage: ShowPage(0); return TRUE;
      case kIdFormulaPage: ShowPage(1); return TRUE;
      case kIdPromptPage: ShowPage(2); return TRUE;
      case kIdNoSound:
      case kIdSystemSound:
      case kIdPopup:
      case kIdStatusBar: ApplyAlarmType(); return TRUE;
      case kIdCustomSound: OnChooseCustomSound(); return TRUE;
      case kIdDelete: DeleteSelectedItem(); return TRUE;
      case kIdClearList: ClearAlarms(); return TRUE;
      case kIdAdd:
      case kIdModify: return TRUE;
      default: break;
    }
  return CDialog::OnCommand(wParam, lParam);
}

BOOL CDlgAlarmSettingNew::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  auto* hdr = reinterpret_cast<NMHDR*>(lParam);
  // Double clicks are taken but do nothing. The first click of the pair has already arrived as
  // NM_CLICK and done the work.
  if (hdr && (hdr->idFrom == kIdMerchList || hdr->idFrom == kIdFormulaList) &&
      (hdr->code == NM_CLICK || hdr->code == NM_DBLCLK)) {
    if (pResult) *pResult = 0;
    if (hdr->code == NM_CLICK) {
      auto* item = reinterpret_cast<NMITEMACTIVATE*>(lParam);
      if (hdr->idFrom == kIdMerchList)
        OnClickMerchList(item->iItem, item->iSubItem);
      else
        OnClickFormulaList(item->iItem, item->iSubItem);
    }
    return TRUE;
  }
  return CDialog::OnNotify(wParam, lParam, pResult);
}

void CDlgAlarmSettingNew::RefreshAlarmLists() {
  if (m_pAlarmCenter) FillAlarmLists(2);
}

// 0 fills the merch list, 1 the formula list, and any other value, such as the 2 used by the
// callers, both.
void CDlgAlarmSettingNew::FillAlarmLists(int iWhich) {
  if (iWhich != 1) FillMerchAlarmList();
  if (iWhich != 0) FillFormulaAlarmList();
}

void CDlgAlarmSettingNew::OnLanguageChanged() {
  if (!GetSafeHwnd()) return;
  CLanguage::GetInistance().TranslateDialog(m_hWnd, u"539");
  // Column 0 is deleted until none is left, as the following column moves up each time. The rows
  // are then refilled, because they hold translated names too.
  while (m_MerchList.DeleteColumn(0)) {
  }
  while (m_FormulaList.DeleteColumn(0)) {
  }
  InsertColumns();
  FillMerchAlarmList();
  FillFormulaAlarmList();
  UpdateData(FALSE);
}

// ---- the merch page ----

// The lists are filled also while the alarm window is hidden (at log-in): the
// focus in a hidden window would make it the active one, and the keys go there.
static void FocusIfShown(CWnd& List) {
  if (List.IsWindowVisible()) List.SetFocus();
}

CString CDlgAlarmSettingNew::PrevCloseText(CMerch* pMerch) const {
  // The dash doubles as a marker: OnRealtimePrice replaces it once a price has come in.
  if (!pMerch || !pMerch->m_pRealtimePrice) return u"-";
  return Price(pMerch->m_pRealtimePrice->m_fPricePrevClose, pMerch->m_iSaveDec);
}

// Rebuilds the list in a fixed order: merchs with alarms, pending merchs, spreads, then the + row
// for adding. Clicks rely on the + row being last.
void CDlgAlarmSettingNew::FillMerchAlarmList() {
  if (!m_pAlarmCenter || !m_MerchList.GetSafeHwnd()) return;
  m_MerchList.DeleteAllItems();
  m_aMerchRows.clear();
  // Adds to the list and to m_aMerchRows together, so that index i means the same item in both.
  // The first text creates the row and the others fill the columns from 1 on.
  auto add = [&](const T_MerchRow& Row, std::initializer_list<CString> aTexts) {
    const int row = m_MerchList.InsertItem(m_MerchList.GetItemCount(), *aTexts.begin());
    int c = 0;
    for (const CString& t : aTexts) {
      if (c) m_MerchList.SetItemText(row, c, t);
      ++c;
    }
    m_MerchList.SetItemData(row, reinterpret_cast<DWORD_PTR>(Row.m_pMerch));
    m_aMerchRows.push_back(Row);
  };
  auto name = [](CMerch* m) { return CUtilTool::GetInistance().GetMerchNameUseLanguage(*m, EGMMDispFirst); };
  for (const auto& [merch, c] : m_pAlarmCenter->GetAlarmMap()) {
    if (!merch) continue;
    const int dec = merch->m_iSaveDec;
    add({merch}, {merch->m_StrMerchCode, name(merch), PrevCloseText(merch), Price(c.m_fPriceUp, dec),
                  Price(c.m_fPriceDown, dec), Percent(c.m_fRiseRate), Percent(c.m_fFallRate), u"-"});
  }
  // Pending merchs show no numbers, since they have no conditions in the centre yet.
  for (CMerch* merch : m_aPendingMerchs)
    if (merch) add({merch}, {merch->m_StrMerchCode, name(merch), PrevCloseText(merch), u"", u"", u"", u"", u"-"});
  for (const auto& [arb, c] : m_pAlarmCenter->GetArbitrageMap()) {
    if (!arb) continue;
    T_MerchRow row;
    row.m_bArbitrage = true;
    row.m_Arbitrage = *arb;
    // a spread alarm has break prices only; the percents stay empty
    add(row, {u"", arb->GetShowName(), u"-", Price(c.m_fPriceUp, arb->m_iSaveDec), Price(c.m_fPriceDown, arb->m_iSaveDec),
              u"", u"", u"-"});
  }
  // The + row gets an empty entry, so it has no merch and DeleteSelectedItem does nothing for it.
  add({}, {u"+"});
  m_MerchList.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  FocusIfShown(m_MerchList);
  UpdateData(FALSE);
}

bool CDlgAlarmSettingNew::RowHasAlarmMerch(CMerch* pMerch) const {
  return pMerch && m_pAlarmCenter && m_pAlarmCenter->GetAlarmMap().count(pMerch);
}

// Brings the row into range, so a caller may pass the index of a row it has just deleted. If row 3
// of 0 to 3 is gone, row 2 is selected. An empty list is left alone.
void CDlgAlarmSettingNew::SelectRow(CListCtrl& List, int iRow) {
  const int n = List.GetItemCount();
  if (n <= 0) return;
  iRow = std::clamp(iRow, 0, n - 1);
  for (int i = 0; i < n; ++i) List.SetItemState(i, 0, LVIS_SELECTED | LVIS_FOCUSED);
  List.SetItemState(iRow, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  List.EnsureVisible(iRow, FALSE);
  List.SetFocus();
}

int CDlgAlarmSettingNew::FirstSelected(CListCtrl& List) const {
  POSITION pos = List.GetFirstSelectedItemPosition();
  return pos ? List.GetNextSelectedItem(pos) : -1;
}

// In the dialog path a cancel leaves fValue and pMerch as they were, and callers act on them only
// after true.
bool CDlgAlarmSettingNew::RunField(int iMode, const CString& StrLabel, float& fValue, CMerch*& pMerch) {
  if (s_Runners.fnField) return s_Runners.fnField(iMode, StrLabel, fValue, pMerch);
  CDlgAlarmField dlg(this);
  dlg.SetInput(iMode, StrLabel);
  dlg.SetValue(fValue);
  if (dlg.DoModal() != IDOK) return false;
  fValue = dlg.m_fValue;
  pMerch = dlg.GetMerch();
  return true;
}

void CDlgAlarmSettingNew::OnClickMerchList(int iRow, int iColumn) {
  if (!m_pAlarmCenter || m_iPage != 0) return;
  const int last = m_MerchList.GetItemCount() - 1;
  if (iRow < 0 || iRow > last) return;
  // The delete column works on the selection, so the clicked row is selected first. The + row has
  // nothing to delete.
  if (iColumn == 7) {
    if (iRow != last) {
      SelectRow(m_MerchList, iRow);
      DeleteSelectedItem();
    }
    return;
  }
  // The code column reacts only on the + row, where it asks for a new merch.
  if (iColumn == 0) {
    if (iRow == last) AddMerchByCode();
    return;
  }
  // Only the four condition columns can be edited. The size test protects the row lookup that
  // follows.
  if (iColumn < 3 || iColumn > 6 || iRow >= static_cast<int>(m_aMerchRows.size())) return;
  CMerch* merch = m_aMerchRows[static_cast<size_t>(iRow)].m_pMerch;
  const bool pending = std::find(m_aPendingMerchs.begin(), m_aPendingMerchs.end(), merch) != m_aPendingMerchs.end();
  // Rows without a merch of their own stop here, as does a merch that is neither in the centre nor
  // pending.
  if (!merch || (!RowHasAlarmMerch(merch) && !pending)) return;
  CAlarmConditions c;
  const bool held = m_pAlarmCenter->GetMerchFixAlarms(merch, c);
  // Maps columns 3 to 6 to the fields: column 5 is index 2, the rise rate. The whole set goes back
  // to the centre, so the other three conditions keep their values.
  float* fields[4] = {&c.m_fPriceUp, &c.m_fPriceDown, &c.m_fRiseRate, &c.m_fFallRate};
  float value = held ? *fields[iColumn - 3] : 0.f;
  CMerch* unused = nullptr;
  if (!RunField(CDlgAlarmField::kModeNumber, GetMerchColumnTitle(iColumn), value, unused)) return;
  *fields[iColumn - 3] = value;
  // A pending merch has nothing to modify, so its first value adds the alarm. It leaves the
  // pending list only if the centre accepted it.
  if (held) {
    m_pAlarmCenter->ModifyMerchAlarms(merch, c);
  } else if (m_pAlarmCenter->AddMerchAlarms(merch, c)) {
    m_aPendingMerchs.erase(std::remove(m_aPendingMerchs.begin(), m_aPendingMerchs.end(), merch),
                           m_aPendingMerchs.end());
  }
  FillMerchAlarmList();
  SelectRow(m_MerchList, iRow);
  UpdateData(FALSE);
  Save();
}

// A merch that is already listed is just selected. A new one is held as pending and nothing is
// saved, because it becomes an alarm only when a value is entered for it.
void CDlgAlarmSettingNew::AddMerchByCode() {
  float unused = 0;
  CMerch* merch = nullptr;
  if (!RunField(CDlgAlarmField::kModeMerch, Tr(u"dlgalarmsetting_97_0", u"品种代码"), unused, merch) || !merch) return;
  for (size_t i = 0; i < m_aMerchRows.size(); ++i)
    if (!m_aMerchRows[i].m_bArbitrage && m_aMerchRows[i].m_pMerch == merch) {
      SelectRow(m_MerchList, static_cast<int>(i));
      return;
    }
  if (std::find(m_aPendingMerchs.begin(), m_aPendingMerchs.end(), merch) == m_aPendingMerchs.end())
    m_aPendingMerchs.push_back(merch);
  FillMerchAlarmList();
}

void CDlgAlarmSettingNew::DeleteSelectedItem() {
  if (GetSafeHwnd()) UpdateData(TRUE);
  if (!m_pAlarmCenter) return;
  if (m_iPage == 0) {
    const int row = FirstSelected(m_MerchList);
    if (row < 0) {
      Box(Tr(u"dlgalarmsetting_539_0", u"请选择商品"), MB_ICONWARNING);
      return;
    }
    if (Box(Tr(u"dlgalarmsetting_893_0", u"是否删除"), MB_YESNO) != IDYES) return;
    // Tested after the question, as messages are still handled while the box is open and the list
    // may have been refilled.
    if (row >= static_cast<int>(m_aMerchRows.size())) return;
    // A copy, since a refill clears m_aMerchRows while the item is still needed.
    const T_MerchRow item = m_aMerchRows[static_cast<size_t>(row)];
    if (item.m_bArbitrage) {
      m_pAlarmCenter->DelArbitrageAlarms(item.m_Arbitrage);
    } else if (!item.m_pMerch) {
      return;
    } else if (RowHasAlarmMerch(item.m_pMerch)) {
      m_pAlarmCenter->DelMerchAlarms(item.m_pMerch);
    } else {
      // A pending merch is not known to the centre, so it is only dropped from this panel.
      m_aPendingMerchs.erase(std::remove(m_aPendingMerchs.begin(), m_aPendingMerchs.end(), item.m_pMerch),
                             m_aPendingMerchs.end());
    }
    FillMerchAlarmList();
    SelectRow(m_MerchList, row);
  } else if (m_iPage == 1) {
    const int row = FirstSelected(m_FormulaList);
    // The + row carries no block, so nothing is asked or deleted for it.
    T_Block* block = row >= 0 ? RowBlock(row) : nullptr;
    if (!block) return;
    if (Box(Tr(u"dlgalarmsetting_893_0", u"是否删除"), MB_YESNO) != IDYES) return;
    // Block and formula names together identify an alarm in the centre. An empty names column
    // marks a block that is still pending.
    const CString names = m_FormulaList.GetItemText(row, 1);
    if (names.IsEmpty())
      RemovePendingBlock(block);
    else
      m_pAlarmCenter->DelFormularAlarms(block->m_StrName, names);
    FillFormulaAlarmList();
    SelectRow(m_FormulaList, row);
  } else {
    return;
  }
  UpdateData(FALSE);
  Save();
}

// Works on the page shown and asks first. Pending merchs and blocks are not removed here and
// appear again after the refill. On the prompt page nothing is deleted.
void CDlgAlarmSettingNew::ClearAlarms() {
  if (Box(Tr(u"dlgalarmsetting_765_0", u"清除所有项目?"), MB_YESNO) != IDYES || !m_pAlarmCenter) return;
  UpdateData(TRUE);
  if (m_iPage == 0) {
    m_pAlarmCenter->DelAllMerchAlarms();
    FillMerchAlarmList();
  } else if (m_iPage == 1) {
    m_pAlarmCenter->DelAllFormularAlarms();
    FillFormulaAlarmList();
  }
  Save();
}

// Fills in the previous close for rows that were listed before a price was known; a number already
// shown is left alone. Inside this method Price is the parameter and hides the formatting helper
// of that name, so the text comes from PrevCloseText.
void CDlgAlarmSettingNew::OnRealtimePrice(const CRealtimePrice& Price, long, long, bool) {
  if (!m_pDataCenter || !m_MerchList.GetSafeHwnd()) return;
  CMerch* merch = nullptr;
  if (!m_pDataCenter->GetMerchManager().FindMerch(Price.m_StrMerchCode, Price.m_iMarketId, merch) || !merch) return;
  for (size_t i = 0; i < m_aMerchRows.size(); ++i) {
    if (m_aMerchRows[i].m_bArbitrage || m_aMerchRows[i].m_pMerch != merch) continue;
    const CString shown = m_MerchList.GetItemText(static_cast<int>(i), 2).Left(100);
    if (shown == u"-" && merch->m_pRealtimePrice)
      m_MerchList.SetItemText(static_cast<int>(i), 2, PrevCloseText(merch));
  }
}

// ---- the formula page ----

T_Block* CDlgAlarmSettingNew::RowBlock(int iRow) {
  // Gives null for a row out of range and for the + row, whose item data is 0.
  if (iRow < 0 || iRow >= m_FormulaList.GetItemCount()) return nullptr;
  return reinterpret_cast<T_Block*>(m_FormulaList.GetItemData(iRow));
}

void CDlgAlarmSettingNew::FillFormulaAlarmList() {
  if (!m_pAlarmCenter || !m_FormulaList.GetSafeHwnd()) return;
  m_FormulaList.DeleteAllItems();
  for (const auto& [block, held] : m_pAlarmCenter->GetFormularMap()) {
    const T_AlarmFormularCdts cdts = held;
    // An alarm without formulas gets no row. This also guarantees that the first formula read
    // below exists.
    if (!block || cdts.m_aFormulars.empty()) continue;
    const int row = m_FormulaList.InsertItem(m_FormulaList.GetItemCount(), block->m_StrName);
    m_FormulaList.SetItemData(row, reinterpret_cast<DWORD_PTR>(block));
    // This text is more than display: the other methods read it back and pass it to the centre as
    // part of the alarm's key.
    m_FormulaList.SetItemText(row, 1, cdts.GetNames());
    CString params;
    // Only the parameters of the first formula are listed. Values of 5 and 10 are shown as 5.00,
    // 10.00.
    const CFormularContent* first = *cdts.m_aFormulars.begin();
    for (int p = 0; p < first->m_iParamNum && p < KMaxFormularParams; ++p) {
      CString v;
      v.Format(u"%.2f", static_cast<double>(first->m_aParams[p].m_fDefault));
      params += p ? u", " + v : v;
    }
    m_FormulaList.SetItemText(row, 2, params);
    m_FormulaList.SetItemText(row, 3, GetCycleName(cdts.m_iCycle));
    m_FormulaList.SetItemText(row, 4, cdts.m_bOn ? Tr(u"dlgalarmsetting_108_7", u"启用") : Tr(u"dlgalarmsetting_108_8", u"停用"));
    m_FormulaList.SetItemText(row, 5, u"-");
  }
  // A pending block gets its name only. The empty column 1 is how the other methods recognise it.
  for (T_Block* block : m_aPendingBlocks) {
    if (!block) continue;
    const int row = m_FormulaList.InsertItem(m_FormulaList.GetItemCount(), block->m_StrName);
    m_FormulaList.SetItemData(row, reinterpret_cast<DWORD_PTR>(block));
  }
  const int add = m_FormulaList.InsertItem(m_FormulaList.GetItemCount(), u"+");
  m_FormulaList.SetItemData(add, 0);
  m_FormulaList.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  FocusIfShown(m_FormulaList);
  UpdateData(FALSE);
}

// Fills the menu for the clicked cell: blocks for the + row, formulas for column 1, cycles for
// column 3. False means there is nothing to choose; the caller must have tested m_pAlarmCenter.
bool CDlgAlarmSettingNew::BuildFormulaMenu(int iRow, int iColumn, CNewMenu& Menu) {
  const int last = m_FormulaList.GetItemCount() - 1;
  if (!Menu.CreatePopupMenu()) return false;
  if (iColumn == 0 && iRow == last) {
    CArray<T_Block, T_Block&> blocks;
    CUserBlockManager::Instance()->GetBlocks(blocks);
    // The command id is kCmdBlock plus the position in the block list. OnFormulaMenuCommand
    // fetches the list again and uses the same position.
    for (INT_PTR i = 0; i < blocks.GetSize() && i < kMaxMenuBlocks; ++i)
      Menu.AppendMenu(MF_STRING, kCmdBlock + static_cast<UINT>(i),
                      CUserBlockManager::GetSysDefienBlockNameLanguageEx(blocks[i].m_StrName, 0));
    return true;
  }
  if (iColumn == 1) {
    CFormulaLib* lib = CFormulaLib::Existing();
    T_Block* block = RowBlock(iRow);
    if (!lib || !block) return false;
    // The map translates the ids of the latest formula menu back to formulas, so the entries of an
    // earlier menu must go.
    m_mapFormulaCommands.clear();
    CFormularGroupMap groups;
    lib->GetFomulars(2, 1, groups);
    const T_AlarmFormularCdts* held = m_pAlarmCenter->GetFormularCdts(block, m_FormulaList.GetItemText(iRow, 1));
    UINT number = 0;
    for (const auto& [group, formulas] : groups) {
      CNewMenu* sub = Menu.AppendODPopupMenu(group);
      if (!sub) continue;
      for (CFormularContent* f : formulas) {
        // The number runs on across all groups, which keeps the ids unique. The third formula gets
        // kCmdFormula + 2 whatever its group, and those beyond kMaxMenuFormulas are left out.
        if (!f || number >= kMaxMenuFormulas) continue;
        CString text;
        text.Format(u"%s - %s", f->m_StrName.GetString(), f->m_StrDesc.GetString());
        const UINT id = kCmdFormula + number++;
        bool ticked = false;
        // Ticks the formulas the alarm already holds, comparing names without regard to case. With
        // no alarm held nothing is ticked.
        if (held)
          for (const CFormularContent* h : held->m_aFormulars) ticked = ticked || h->m_StrName.CompareNoCase(f->m_StrName) == 0;
        sub->AppendMenu(MF_STRING | (ticked ? MF_CHECKED : 0), id, text);
        m_mapFormulaCommands[id] = f;
      }
    }
    return true;
  }
  if (iColumn == 3) {
    // The id carries the cycle number and not the menu position, so the daily line is kCmdCycle +
    // 1 although it comes last.
    for (int cycle : kCycleMenuOrder) Menu.AppendMenu(MF_STRING, kCmdCycle + static_cast<UINT>(cycle), GetCycleName(cycle));
    return true;
  }
  return false;
}

void CDlgAlarmSettingNew::OnClickFormulaList(int iRow, int iColumn) {
  if (!m_pAlarmCenter || m_iPage != 1) return;
  const int last = m_FormulaList.GetItemCount() - 1;
  if (iRow < 0 || iRow > last) return;
  // Must come before the calls below: toggling, deleting and the menu commands all find their row
  // through the selection.
  SelectRow(m_FormulaList, iRow);
  if (iRow != last && iColumn == 4) return ToggleFormulaAlarmState();
  if (iRow != last && iColumn == 5) return DeleteSelectedItem();
  // On the + row only column 0 reacts; on the other rows column 0 is the one that does not.
  if ((iRow == last && iColumn != 0) || (iRow != last && iColumn == 0)) return;
  if (iColumn == 2) return EditFormulaParameters(iRow);
  CNewMenu menu;  // owner-drawn, in the program's menu face
  if (!BuildFormulaMenu(iRow, iColumn, menu)) return;
  UINT chosen = 0;
  if (s_Runners.fnMenu) {
    chosen = s_Runners.fnMenu(menu);
  } else {
    CPoint pt;
    ::GetCursorPos(&pt);
    // TPM_RETURNCMD makes the call return the chosen id instead of sending a command, so it is
    // passed on by hand below. A dismissed menu returns 0.
    chosen = static_cast<UINT>(menu.TrackPopupMenu(TPM_LEFTALIGN | 0x40 | TPM_RETURNCMD, pt.x, pt.y, this));
  }
  menu.DestroyMenu();
  if (chosen) OnFormulaMenuCommand(chosen);
}

// Changes a copy and hands it to the centre, saving only if the centre accepts it. A block without
// formulas has no state to switch.
void CDlgAlarmSettingNew::ToggleFormulaAlarmState() {
  const int row = FirstSelected(m_FormulaList);
  T_Block* block = RowBlock(row);
  const CString names = block ? m_FormulaList.GetItemText(row, 1) : CString();
  if (!block || names.IsEmpty()) return;
  if (T_AlarmFormularCdts* held = m_pAlarmCenter->GetFormularCdts(block, names)) {
    T_AlarmFormularCdts changed = *held;
    changed.m_bOn = changed.m_bOn ? 0 : 1;
    if (m_pAlarmCenter->ModifyFormularAlarms(block, names, changed)) Save();
    FillFormulaAlarmList();
  }
}

void CDlgAlarmSettingNew::EditFormulaParameters(int iRow) {
  T_Block* block = RowBlock(iRow);
  const CString names = block ? m_FormulaList.GetItemText(iRow, 1) : CString();
  if (!block || names.IsEmpty()) return;
  T_AlarmFormularCdts* held = m_pAlarmCenter->GetFormularCdts(block, names);
  if (!held) return;
  T_AlarmFormularCdts edited = *held;  // its own copies of the formulas
  bool ok = false;
  if (s_Runners.fnFormulas) {
    ok = s_Runners.fnFormulas(edited.m_aFormulars);
  } else {
    CDlgAlarmFormularNew dlg(this);
    dlg.SetFormulars(edited.m_aFormulars);
    ok = dlg.DoModal() == IDOK;
  }
  if (!ok) return;
  // The names read before the edit identify the alarm to replace. The list is refilled even on a
  // refusal, so it shows what the centre holds.
  if (m_pAlarmCenter->ModifyFormularAlarms(block, names, edited)) Save();
  FillFormulaAlarmList();
}

// Returns false silently for null or for a block already pending. Only a refusal by the centre
// brings up the message.
bool CDlgAlarmSettingNew::AddPendingBlock(T_Block* pBlock) {
  if (!pBlock || std::find(m_aPendingBlocks.begin(), m_aPendingBlocks.end(), pBlock) != m_aPendingBlocks.end())
    return false;
  // The centre is given the pending blocks too, so its decision can take them into account along
  // with the new one.
  if (!m_pAlarmCenter || !m_pAlarmCenter->CanAddFormularAlarms(m_aPendingBlocks, pBlock)) {
    Box(Tr(u"dlgarbiformular_141_0", u"已超过公示预警最大允许商品个数, 操作失败!"), MB_ICONWARNING);
    return false;
  }
  m_aPendingBlocks.push_back(pBlock);
  return true;
}

void CDlgAlarmSettingNew::RemovePendingBlock(T_Block* pBlock) {
  m_aPendingBlocks.erase(std::remove(m_aPendingBlocks.begin(), m_aPendingBlocks.end(), pBlock), m_aPendingBlocks.end());
}

// Carries out a menu choice, whether it comes from the click handler or through OnCommand. The id
// range tells blocks, formulas and cycles apart, and the list is refilled at the end in each case.
void CDlgAlarmSettingNew::OnFormulaMenuCommand(UINT nId) {
  if (!m_pAlarmCenter) return;
  if (nId >= kCmdBlock && nId < kCmdBlock + kMaxMenuBlocks) {
    CArray<T_Block, T_Block&> blocks;
    CUserBlockManager::Instance()->GetBlocks(blocks);
    const INT_PTR index = static_cast<INT_PTR>(nId - kCmdBlock);
    if (index < blocks.GetSize()) {
      // The array holds block objects of its own, while the list and the pending vector keep
      // pointers, so the manager is asked for its block by name.
      T_Block* block = CUserBlockManager::Instance()->GetBlock(blocks[index].m_StrName);
      if (block && std::find(m_aPendingBlocks.begin(), m_aPendingBlocks.end(), block) == m_aPendingBlocks.end())
        AddPendingBlock(block);
    }
  } else if (nId >= kCmdFormula && nId < kCmdFormula + kMaxMenuFormulas) {
    const int row = FirstSelected(m_FormulaList);
    T_Block* block = RowBlock(row);
    auto it = m_mapFormulaCommands.find(nId);
    if (block && it != m_mapFormulaCommands.end() && it->second) {
      CFormularContent* chosen = it->second;
      const CString names = m_FormulaList.GetItemText(row, 1);
      // The first formula chosen for a pending block creates its alarm; for an existing alarm the
      // choice switches one formula on or off.
      if (names.IsEmpty()) {
        T_AlarmFormularCdts made;
        made.AddFormular(*chosen);
        RemovePendingBlock(block);
        if (m_pAlarmCenter->AddFormularAlarms(block->m_StrName, made)) Save();
      } else if (T_AlarmFormularCdts* held = m_pAlarmCenter->GetFormularCdts(block, names)) {
        // Changes are made on a copy that has its own formula objects, so the centre's alarm stays
        // whole if the change is refused.
        T_AlarmFormularCdts changed = *held;
        auto same = std::find_if(changed.m_aFormulars.begin(), changed.m_aFormulars.end(),
                                 [&](const CFormularContent* f) { return f->m_StrName.CompareNoCase(chosen->m_StrName) == 0; });
        // the only formula stays: an alarm without one could not be seen or deleted
        const bool only = same != changed.m_aFormulars.end() && changed.m_aFormulars.size() == 1;
        // With formulas A and B held, choosing A removes it and leaves B. Choosing B after that
        // does nothing, as it is the only one left. The centre can also veto the change through
        // BeFormularCdtExsit.
        if (!only && !m_pAlarmCenter->BeFormularCdtExsit(block, changed, chosen)) {
          if (same != changed.m_aFormulars.end()) {
            // The copy owns this formula and the container holds only the pointer, so it is
            // deleted before its entry is erased.
            delete *same;
            changed.m_aFormulars.erase(same);
          } else {
            changed.AddFormular(*chosen);
          }
          // names is still the key from before the change. The new names reach column 1 with the
          // refill below.
          if (m_pAlarmCenter->ModifyFormularAlarms(block, names, changed)) Save();
        }
      }
    }
  } else if (nId >= kCmdCycle && nId < kCmdLast) {
    const int row = FirstSelected(m_FormulaList);
    T_Block* block = RowBlock(row);
    const CString names = block ? m_FormulaList.GetItemText(row, 1) : CString();
    if (block && !names.IsEmpty())
      if (T_AlarmFormularCdts* held = m_pAlarmCenter->GetFormularCdts(block, names)) {
        T_AlarmFormularCdts changed = *held;
        // Undoes the numbering of the menu: kCmdCycle + 3 gives cycle 3, which is 15 minutes.
        changed.m_iCycle = static_cast<int>(nId - kCmdCycle);
        if (m_pAlarmCenter->ModifyFormularAlarms(block, names, changed)) Save();
      }
  }
  FillFormulaAlarmList();
}
