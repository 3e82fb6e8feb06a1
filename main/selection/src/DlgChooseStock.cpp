/*
 * Lets the user screen merchs with formulas. Conditions are gathered in m_aConditions as clones
 * this class owns, next to a range of merchs, a target block, a period and either a bar count or a
 * date window. OnRun validates these, hands them to CSelectStockCenter and returns. The worker
 * then reports through kMsgProgress, and OnProgressMsg ends the run and offers to store the
 * results in the target block. m_bRunning guards the conditions, which the worker reads by
 * pointer. Schemes are named snapshots of the same settings, holding their own clones, and are
 * read from and written to a per-user file.
 */
#include "DlgChooseStock.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "AbsCenterManager.h"
#include "BlockManager.h"
#include "DlgAddToBlock.h"
#include "DlgDownLoad.h"
#include "DlgName.h"
#include "DlgSelectPlate.h"
#include "FormulaLib.h"
#include "FormularContent.h"
#include "Language.h"
#include "MainFrm.h"
#include "Merch.h"
#include "MessageBoxFront.h"
#include "NewMenu.h"
#include "PathFactory.h"
#include "QintorDoc.h"
#include "ReportBlockDesc.h"
#include "SelectStockCenter.h"
#include "SelectionCommon.h"
#include "SelectionInstall.h"
#include "TextCoding.h"
#include "TimeIntervalInfo.h"
#include "WorkspaceFile.h"

namespace {

CString Tr(const char16_t* pszKey, const char16_t* pszDefault) {
  return CLanguage::GetInistance().TranslateText(pszKey, pszDefault);
}

// Returns the button pressed, so a caller passing MB_YESNO compares the result with IDYES.
int Say(const CString& StrText, UINT uType = MB_OK | MB_ICONEXCLAMATION) {
  return LgMessageBox(StrText, selection::AppName(), uType);
}

// Shared by the formula combo and the condition list. Parameter values are not part of the text,
// so changing them needs no refresh of a row.
CString RowText(const CFormularContent* f) {
  CString s;
  s.Format(u"%s - %s", f->m_StrName.GetString(), f->m_StrDesc.GetString());
  return LgConvertTS(s);
}

// Goes through CTime because its getters split the time in the local zone. A local 14:35:10
// becomes 00:00:00 of that same local day, not midnight in GMT.
CGmtTime DayStart(const CGmtTime& t) {
  const CTime local(t.GetTime());
  return CGmtTime(CTime(local.GetYear(), local.GetMonth(), local.GetDay(), 0, 0, 0).GetTime());
}

// Gives the last whole second of the local day, so bars stamped during the end day still fall
// inside the window.
CGmtTime DayEnd(const CGmtTime& t) {
  const CTime local(t.GetTime());
  return CGmtTime(CTime(local.GetYear(), local.GetMonth(), local.GetDay(), 23, 59, 59).GetTime());
}

}  // namespace

// The four edit ids are not consecutive, unlike the description and note ids, which are reached by
// adding the slot number. The position in this array is the slot, 0 to 3.
const UINT CDlgChooseStock::kValueEdits[4] = {1223, 1254, 1259, 1260};

// The index here is the row in the period combo, and OnRun and ShowPeriodControls rely on that
// match. The last field is the interval code given to the run and differs from the row: row 5 has
// 5, but the weekly row 6 has 8. A reordered or inserted entry also changes what the m_iPeriodRow
// of a saved scheme means.
const CDlgChooseStock::T_Period CDlgChooseStock::kPeriods[10] = {
    {u"1分钟", u"dlgchoosestock_47_0", 0},  {u"日线", u"dlgchoosestock_48_0", 1},
    {u"5分钟", u"dlgchoosestock_49_0", 2},  {u"15分钟", u"dlgchoosestock_50_0", 3},
    {u"30分钟", u"dlgchoosestock_51_0", 4}, {u"60分钟", u"dlgchoosestock_52_0", 5},
    {u"周线", u"dlgchoosestock_55_0", 8},   {u"月线", u"dlgchoosestock_56_0", 9},
    {u"季线", u"dlgchoosestock_57_0", 10},  {u"年线", u"dlgchoosestock_58_0", 11},
};

// clang-format off
BEGIN_MESSAGE_MAP(CDlgChooseStock, CDialogEx)
  ON_WM_CLOSE()
  ON_BN_CLICKED(CDlgChooseStock::kIdUsage, OnUsage)
  ON_BN_CLICKED(CDlgChooseStock::kIdAddCondition, OnAddCondition)
  ON_BN_CLICKED(CDlgChooseStock::kIdDeleteCondition, OnDeleteCondition)
  ON_BN_CLICKED(CDlgChooseStock::kIdUpdateCondition, OnUpdateCondition)
  ON_BN_CLICKED(CDlgChooseStock::kIdAnd, OnAnd)
  ON_BN_CLICKED(CDlgChooseStock::kIdOr, OnOr)
  ON_BN_CLICKED(CDlgChooseStock::kIdChooseRange, OnChooseRange)
  ON_BN_CLICKED(CDlgChooseStock::kIdChooseTarget, OnChooseTarget)
  ON_BN_CLICKED(CDlgChooseStock::kIdAdvanced, OnAdvanced)
  ON_BN_CLICKED(CDlgChooseStock::kIdDateMode, OnDateMode)
  ON_BN_CLICKED(CDlgChooseStock::kIdRecentMode, OnRecentMode)
  ON_BN_CLICKED(CDlgChooseStock::kIdRun, OnRun)
  ON_BN_CLICKED(CDlgChooseStock::kIdLoadScheme, OnLoadScheme)
  ON_BN_CLICKED(CDlgChooseStock::kIdDeleteScheme, OnDeleteSchemeMenu)
  ON_BN_CLICKED(CDlgChooseStock::kIdSaveScheme, OnSaveScheme)
  ON_BN_CLICKED(CDlgChooseStock::kIdSaveSchemeAs, OnSaveSchemeAs)
  ON_CONTROL_RANGE(BN_CLICKED, CDlgChooseStock::kIdPage1, CDlgChooseStock::kIdPage1 + 3, OnPage)
  ON_CBN_SELCHANGE(CDlgChooseStock::kIdGroups, OnGroupChanged)
  ON_CBN_SELCHANGE(CDlgChooseStock::kIdFormulas, OnFormulaChanged)
  ON_CBN_SELCHANGE(CDlgChooseStock::kIdPeriod, OnPeriodChanged)
  ON_LBN_SELCHANGE(CDlgChooseStock::kIdConditions, OnConditionChanged)
  ON_CONTROL_RANGE(EN_CHANGE, 1223, 1260, OnValueChanged)
  ON_EN_CHANGE(CDlgChooseStock::kIdSignalCount, OnSignalCountChanged)
  ON_MESSAGE(CDlgChooseStock::kMsgProgress, OnProgressMsg)
END_MESSAGE_MAP()
// clang-format on

CDlgChooseStock::CDlgChooseStock(CWnd* pParent) : CDialogEx(IDD, pParent), m_pLib(CFormulaLib::instance()) {}

// The center is stopped and destroyed before the conditions are freed, because the parameters of a
// run hold raw pointers to them. The schemes own separate clones and are released on their own.
CDlgChooseStock::~CDlgChooseStock() {
  if (m_pCenter) m_pCenter->Stop();
  m_pCenter.reset();
  for (CFormularContent* f : m_aConditions) delete f;
  m_aConditions.clear();
  selstock::FreeSchemes(m_mapSchemes);
}

// ReadSchemeFile resets the period row and the and/or choice, so it has to run before FillPeriods
// and the radio buttons show them. OnAdvanced comes after FillPeriods because it looks at the
// selected period row.
BOOL CDlgChooseStock::OnInitDialog() {
  CDialogEx::OnInitDialog();
  CLanguage::GetInistance().TranslateDialog(m_hWnd, u"331");
  selection::ConvertChildTexts(this);
  CQintorDoc* doc = GetAppDocument();
  m_pCenter = std::make_unique<CSelectStockCenter>(m_hWnd, doc ? doc->m_pAbsCenterManager : nullptr);
  if (!m_Progress.m_hWnd) m_Progress.SubclassDlgItem(kIdProgress, this);
  m_BeginPicker.SubclassDlgItem(kIdBegin, this);
  m_EndPicker.SubclassDlgItem(kIdEnd, this);
  ResetProgress();
  ReadSchemeFile();
  // Without usable dates the window defaults to the last five days: 5 * 24 * 3600 = 432000 seconds
  // back from now.
  if (!(m_bApplying && m_Begin.GetTime() > 0 && m_End.GetTime() > 0)) {
    const CTime now = CTime::GetCurrentTime();
    m_End = CGmtTime(now.GetTime());
    m_Begin = CGmtTime(now.GetTime() - 5 * 24 * 3600);
  }
  FillGroups();
  FillPeriods();
  CheckRadioButton(kIdAnd, kIdOr, m_iAnd ? kIdAnd : kIdOr);
  OnAdvanced();
  ShowValues();
  return TRUE;
}

// ---- progress and values ----

void CDlgChooseStock::ResetProgress() {
  // Nothing can be drawn until OnInitDialog has subclassed the bar.
  if (!m_Progress.m_hWnd) return;
  m_Progress.SetBarColor(kBarColour);
  m_Progress.SetPos(0);
  m_Progress.SetText(u"");
  // no "0/N" on an idle bar
  m_Progress.SetShowText(FALSE);
  m_Progress.RedrawWindow();
}

// Copies the fields to the controls, the reverse of TakeValues, and so overwrites a typed count or
// date. A caller that wants to keep such input runs TakeValues first, as OnChooseRange and
// OnChooseTarget do. The flag makes OnValueChanged ignore change notices raised meanwhile.
void CDlgChooseStock::ShowValues() {
  m_bShowingValues = true;
  SetDlgItemInt(kIdMerchCount, static_cast<UINT>(m_iMerchCount), FALSE);
  SetDlgItemInt(kIdSelectedCount, static_cast<UINT>(m_iSelectedCount), FALSE);
  SetDlgItemInt(kIdSignalCount, static_cast<UINT>(m_iSignalCount), FALSE);
  if (m_BeginPicker.m_hWnd) {
    const CTime b(m_Begin.GetTime()), e(m_End.GetTime());
    m_BeginPicker.SetTime(&b);
    m_EndPicker.SetTime(&e);
  }
  m_bShowingValues = false;
}

void CDlgChooseStock::ShowNames() {
  SetDlgItemText(kIdTargetName, LgConvertTS(m_StrTargetName));
  SetDlgItemText(kIdRangeName, LgConvertTS(m_StrRangeName));
}

// A count that does not parse becomes 0 and a typed -3 stays -3; Validate refuses both. A picker
// without a valid date leaves the earlier date in place.
bool CDlgChooseStock::TakeValues() {
  BOOL ok = TRUE;
  const int n = static_cast<int>(GetDlgItemInt(kIdSignalCount, &ok, TRUE));
  m_iSignalCount = ok ? n : 0;
  if (m_BeginPicker.m_hWnd) {
    CTime b, e;
    if (m_BeginPicker.GetTime(b) == GDT_VALID) m_Begin = CGmtTime(b.GetTime());
    if (m_EndPicker.GetTime(e) == GDT_VALID) m_End = CGmtTime(e.GetTime());
  }
  return true;
}

// Nothing is stored while the user types; TakeValues reads the count when an action needs it.
void CDlgChooseStock::OnSignalCountChanged() {}

// ---- formulas and parameters ----

void CDlgChooseStock::FillGroups() {
  auto* groups = static_cast<CComboBox*>(GetDlgItem(kIdGroups));
  if (!groups || !m_pLib) return;
  groups->ResetContent();
  m_mapGroupRows.clear();
  CFormularGroupMap map;
  m_pLib->GetFomulars(2, 1, map);
  for (const auto& [group, formulas] : map) {
    const int row = groups->AddString(LgConvertTS(group));
    // The combo shows converted text, so the raw group name is kept by row. FillFormulas needs it
    // to find the group again.
    m_mapGroupRows[row] = group;
  }
  // Selecting a row from code sends no CBN_SELCHANGE, so the formulas have to be filled by a
  // direct call.
  groups->SetCurSel(0);
  FillFormulas();
}

void CDlgChooseStock::OnGroupChanged() { FillFormulas(); }

void CDlgChooseStock::FillFormulas() {
  auto* groups = static_cast<CComboBox*>(GetDlgItem(kIdGroups));
  auto* list = static_cast<CComboBox*>(GetDlgItem(kIdFormulas));
  if (!groups || !list || !m_pLib) return;
  list->ResetContent();
  // Cleared at once, since the rows that backed the current formula are gone.
  m_pCurFormula = nullptr;
  auto it = m_mapGroupRows.find(groups->GetCurSel());
  if (it != m_mapGroupRows.end()) {
    CFormularGroupMap map;
    m_pLib->GetFomulars(2, 1, map);
    for (CFormularContent* f : map[it->second]) {
      // Keeps formulas of the condition type that the library allows to be shown. The row holds
      // the raw pointer, which is used long after the local map has gone.
      if (!f || f->m_eFormularType != EFTCdtChose || !m_pLib->BeIndexShow(f->m_StrName)) continue;
      const int row = list->AddString(RowText(f));
      list->SetItemDataPtr(row, f);
    }
  }
  // On an empty list this leaves no selection, and OnFormulaChanged then sets the current formula
  // to null.
  list->SetCurSel(0);
  OnFormulaChanged();
}

// Choosing a formula takes the parameter area away from any selected condition. The list selection
// has to be cleared before ShowParams, because ShownSource prefers a selected condition. Values
// typed for the former source are dropped.
void CDlgChooseStock::OnFormulaChanged() {
  auto* list = static_cast<CComboBox*>(GetDlgItem(kIdFormulas));
  const int row = list ? list->GetCurSel() : -1;
  m_pCurFormula = row >= 0 ? static_cast<CFormularContent*>(list->GetItemDataPtr(row)) : nullptr;
  if (auto* conditions = static_cast<CListBox*>(GetDlgItem(kIdConditions))) conditions->SetCurSel(-1);
  CheckRadioButton(kIdPage1, kIdPage1 + 3, kIdPage1);
  ShowParams(0);
  ClearPending();
}

// Typed values belong to whatever was shown before, so they are discarded and not carried over to
// the newly selected condition.
void CDlgChooseStock::OnConditionChanged() {
  CheckRadioButton(kIdPage1, kIdPage1 + 3, kIdPage1);
  ShowParams(0);
  ClearPending();
}

// A selected condition wins over the formula in the combo. The pointer is borrowed: conditions
// belong to m_aConditions, and the result is null when neither is selected.
CFormularContent* CDlgChooseStock::ShownSource() const {
  auto* conditions = static_cast<CListBox*>(GetDlgItem(kIdConditions));
  const int row = conditions ? conditions->GetCurSel() : -1;
  if (row >= 0) return static_cast<CFormularContent*>(conditions->GetItemDataPtr(row));
  return m_pCurFormula;
}

// Shows the four parameters of one page: page 2 covers indexes 8 to 11. Each slot is first blanked
// and disabled, so a slot past the formula's parameter count stays empty and locked. The edits are
// unlocked only when m_bRunning is clear, which EnableForRun depends on.
void CDlgChooseStock::ShowParams(int iPage) {
  // Writing the edits raises EN_CHANGE. Without the flag the displayed values would be recorded as
  // typed by the user.
  m_bShowingValues = true;
  const CFormularContent* f = ShownSource();
  for (int k = 0; k < 4; ++k) {
    SetDlgItemText(kIdParamDesc1 + k, u"");
    SetDlgItemText(kValueEdits[k], u"");
    SetDlgItemText(kIdParamNote1 + k, u"");
    if (CWnd* e = GetDlgItem(kValueEdits[k])) e->EnableWindow(FALSE);
    const int p = iPage * 4 + k;
    if (!f || p >= f->m_iParamNum || p >= KMaxFormularParams) continue;
    const T_FormularParam& param = f->m_aParams[p];
    // The parameter's name stands in when it has no description.
    SetDlgItemText(kIdParamDesc1 + k, LgConvertTS(param.m_StrDesc.IsEmpty() ? param.m_StrName : param.m_StrDesc));
    CString v;
    v.Format(u"%g", static_cast<double>(param.m_fDefault));
    SetDlgItemText(kValueEdits[k], v);
    SetDlgItemText(kIdParamNote1 + k, LgConvertTS(param.m_StrNote));
    if (CWnd* e = GetDlgItem(kValueEdits[k])) e->EnableWindow(!m_bRunning);
  }
  // OnValueChanged needs the page to turn an edit's slot into a parameter index.
  m_iPage = iPage;
  m_bShowingValues = false;
}

// The four page ids are consecutive, so the offset is the page, 0 to 3. Pending values are not
// cleared here, which lets values typed on several pages be applied together.
void CDlgChooseStock::OnPage(UINT nId) {
  CheckRadioButton(kIdPage1, kIdPage1 + 3, nId);
  ShowParams(static_cast<int>(nId - kIdPage1));
}

// Zero marks a slot as untouched; ApplyPendingValues skips it.
void CDlgChooseStock::ClearPending() {
  for (float& v : m_afPending) v = 0.f;
}

// The message map routes the whole id range 1223 to 1260 here, so an id that is not one of the
// four edits must be ignored. For edit 1259, slot 2, on page 1 the index is 1 * 4 + 2 = 6. The
// value is only remembered; the formula changes when a condition is added or updated.
void CDlgChooseStock::OnValueChanged(UINT nId) {
  if (m_bShowingValues) return;
  int k = -1;
  for (int i = 0; i < 4; ++i)
    if (kValueEdits[i] == nId) k = i;
  const int index = m_iPage * 4 + k;
  if (k < 0 || index < 0 || index > 15) return;
  CString text;
  GetDlgItemText(nId, text);
  // Empty or unreadable text parses as 0 and so counts as untouched.
  m_afPending[index] = std::strtof(qtstr::ToUtf8(text).c_str(), nullptr);
}

// Writes the typed values into the formula's defaults, which serve as its current parameter
// values. On a value outside the parameter's limits it reports the 1-based number, so index 5 is
// named as 6, and returns false. Lower indexes may already be written by then, and the pending
// values stay for correction.
bool CDlgChooseStock::ApplyPendingValues(CFormularContent* pFormula) {
  if (!pFormula) return false;
  for (int i = 0; i < 16; ++i) {
    const float v = m_afPending[i];
    // A float within 1e-6 of zero means that nothing was typed for this parameter.
    if (v > -1e-6f && v < 1e-6f) continue;
    if (i >= pFormula->m_iParamNum) continue;
    T_FormularParam& p = pFormula->m_aParams[i];
    if (v > p.m_fMax || v < p.m_fMin) {
      CString s;
      s.Format(Tr(u"dlgchoosestock_param_0", u"第%d 个参数非法").GetString(), i + 1);
      Say(LgConvertTS(s));
      return false;
    }
    p.m_fDefault = v;
  }
  ClearPending();
  return true;
}

CString CDlgChooseStock::SelectedConditionText(CFormularContent* f) const { return RowText(f); }

// Rebuilds the rows after m_aConditions was replaced as a whole. Each row carries the pointer of
// its condition, so rows left from freed conditions must not survive.
void CDlgChooseStock::RefillConditions() {
  auto* conditions = static_cast<CListBox*>(GetDlgItem(kIdConditions));
  if (!conditions) return;
  conditions->ResetContent();
  for (CFormularContent* f : m_aConditions) {
    const int row = conditions->AddString(RowText(f));
    conditions->SetItemDataPtr(row, f);
  }
}

// Works on a clone, so the library's formula keeps its own defaults and the same formula can be
// added twice with different values. The clone belongs to this function until it is pushed into
// m_aConditions, hence the delete when a value is refused.
void CDlgChooseStock::OnAddCondition() {
  if (m_bRunning) return;
  TakeValues();
  if (!m_pCurFormula) return;
  CFormularContent* copy = m_pCurFormula->Clone();
  if (!copy) return;
  if (!ApplyPendingValues(copy)) {
    delete copy;
    return;
  }
  m_aConditions.push_back(copy);
  if (auto* conditions = static_cast<CListBox*>(GetDlgItem(kIdConditions))) {
    const int row = conditions->AddString(RowText(copy));
    conditions->SetItemDataPtr(row, copy);
  }
}

void CDlgChooseStock::OnDeleteCondition() {
  // the worker reads the conditions while a run lasts
  if (m_bRunning) return;
  auto* conditions = static_cast<CListBox*>(GetDlgItem(kIdConditions));
  const int row = conditions ? conditions->GetCurSel() : -1;
  if (row < 0) return;
  auto* f = static_cast<CFormularContent*>(conditions->GetItemDataPtr(row));
  // The row goes first and the object last, so the list never refers to a freed condition.
  conditions->DeleteString(static_cast<UINT>(row));
  std::erase(m_aConditions, f);
  delete f;
  // The parameters on display may have been those of the deleted condition.
  ShowParams(0);
}

// Changes the stored condition in place, without a clone. That is why it is barred during a run,
// when the worker reads the same object.
void CDlgChooseStock::OnUpdateCondition() {
  if (m_bRunning) return;
  auto* conditions = static_cast<CListBox*>(GetDlgItem(kIdConditions));
  const int row = conditions ? conditions->GetCurSel() : -1;
  if (row < 0) {
    Say(Tr(u"dlgchoosestock_61_0", u"请在右侧列表中选择公式"));
    return;
  }
  ApplyPendingValues(static_cast<CFormularContent*>(conditions->GetItemDataPtr(row)));
}

void CDlgChooseStock::OnUsage() {
  if (!m_pCurFormula) return;
  if (m_pCurFormula->m_StrExplain.IsEmpty())
    Say(Tr(u"dlgchoosestock_457_0", u"此指标无用法注释"));
  else
    Say(LgConvertTS(m_pCurFormula->m_StrExplain), MB_OK | MB_ICONINFORMATION);
}

void CDlgChooseStock::OnAnd() { m_iAnd = 1; }
void CDlgChooseStock::OnOr() { m_iAnd = 0; }

// ---- range, target, period and dates ----

void CDlgChooseStock::SetRange(const CString& StrName, int iId, const CArray<CMerch*, CMerch*>& aMerchs) {
  // The set drops null entries and duplicates, so the count shown is of distinct merchs: five
  // entries with one null and one repeat give 3.
  m_setRange.clear();
  for (INT_PTR i = 0; i < aMerchs.GetSize(); ++i)
    if (aMerchs[i]) m_setRange.insert(aMerchs[i]);
  m_iRangeId = iId;
  m_StrRangeName = StrName;
  m_iMerchCount = static_cast<int>(m_setRange.size());
  ShowValues();
  ShowNames();
}

// Keeps a copy of the block, but later steps go by its name: Validate looks the name up again, and
// the results are added under it.
void CDlgChooseStock::SetTarget(const T_Block& Block) {
  m_Target = Block;
  m_StrTargetName = Block.m_StrName;
  ShowValues();
  ShowNames();
}

// TakeValues runs first because SetRange ends in ShowValues, which would overwrite a count or date
// just typed. A cancelled dialog leaves the range as it was.
void CDlgChooseStock::OnChooseRange() {
  TakeValues();
  CDlgSelectPlate dlg(this);
  dlg.m_iResultId = m_iRangeId;
  dlg.m_StrResultName = m_StrRangeName;
  if (RunSelectionDialog(dlg) != IDOK) return;
  SetRange(dlg.m_StrResultName, dlg.m_iResultId, dlg.m_aResultMerchs);
}

void CDlgChooseStock::OnChooseTarget() {
  TakeValues();
  T_Block block;
  if (CDlgAddToBlock::ChooseBlock(block, this)) SetTarget(block);
}

void CDlgChooseStock::FillPeriods() {
  auto* periods = static_cast<CComboBox*>(GetDlgItem(kIdPeriod));
  if (!periods) return;
  periods->ResetContent();
  for (const T_Period& p : kPeriods) periods->AddString(LgConvertTS(Tr(p.pszKey, p.pszName)));
  // Rows 1 to 9 are taken as they are. Anything else, including the 0 set by ReadSchemeFile,
  // selects row 1, the daily period.
  periods->SetCurSel(m_iPeriodIndex >= 1 && m_iPeriodIndex <= 9 ? m_iPeriodIndex : 1);
}

// With the advanced options on, the date controls depend on the period and have to be laid out
// again.
void CDlgChooseStock::OnPeriodChanged() {
  auto* periods = static_cast<CComboBox*>(GetDlgItem(kIdPeriod));
  const int row = periods ? periods->GetCurSel() : -1;
  if (row >= 0) m_iPeriodIndex = row;
  if (IsDlgButtonChecked(kIdAdvanced) == BST_CHECKED) ShowPeriodControls();
}

// Shows or hides the options that the checkbox governs. When it is off, both ways of limiting the
// run are hidden, and date mode is cleared so that no invisible date window applies.
void CDlgChooseStock::OnAdvanced() {
  const bool on = IsDlgButtonChecked(kIdAdvanced) == BST_CHECKED;
  for (UINT id : {kIdRecentLabel, kIdSignalCount, kIdRecentUnit})
    if (CWnd* w = GetDlgItem(id)) w->ShowWindow(on ? SW_SHOW : SW_HIDE);
  if (on) {
    ShowPeriodControls();
    return;
  }
  for (UINT id : {kIdFromLabel, kIdToLabel, kIdBegin, kIdEnd, kIdDateMode, kIdRecentMode})
    if (CWnd* w = GetDlgItem(id)) w->ShowWindow(SW_HIDE);
  // without the advanced options the run looks at the last N bars
  m_iDateRange = 0;
}

// A date window is offered for the daily period only, so another period falls back to the
// recent-bars mode. Date mode survives this call only while a scheme is being applied; a user who
// changes the period starts again in recent mode.
void CDlgChooseStock::ShowPeriodControls() {
  auto* periods = static_cast<CComboBox*>(GetDlgItem(kIdPeriod));
  const int row = periods ? periods->GetCurSel() : -1;
  const bool day = row >= 0 && row < 10 && kPeriods[row].iInterval == 1;
  for (UINT id : {kIdFromLabel, kIdToLabel, kIdBegin, kIdEnd, kIdDateMode})
    if (CWnd* w = GetDlgItem(id)) w->ShowWindow(day ? SW_SHOW : SW_HIDE);
  if (CWnd* w = GetDlgItem(kIdRecentMode)) w->ShowWindow(SW_SHOW);
  ChooseDateMode(day && m_bApplying && m_iDateRange);
}

// Keeps the radio buttons, m_iDateRange and the enabled controls in step. The dates and the bar
// count exclude each other, so one group is enabled exactly when the other is not.
void CDlgChooseStock::ChooseDateMode(bool bDate) {
  CheckRadioButton(kIdDateMode, kIdRecentMode, bDate ? kIdDateMode : kIdRecentMode);
  m_iDateRange = bDate ? 1 : 0;
  for (UINT id : {kIdFromLabel, kIdToLabel, kIdBegin, kIdEnd})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(bDate);
  for (UINT id : {kIdRecentLabel, kIdSignalCount, kIdRecentUnit})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(!bDate);
}

void CDlgChooseStock::OnDateMode() { ChooseDateMode(true); }
void CDlgChooseStock::OnRecentMode() { ChooseDateMode(false); }

// ---- validation and the run ----

CString CDlgChooseStock::Validate() const {
  // Returns the first refusal found, or an empty string when the settings can be used. The target
  // check has to stay last: OnRun takes its text to mean that the other checks have passed.
  if (m_aConditions.empty()) return Tr(u"dlgchoosestock_834_0", u"请设置选股条件.");
  if (m_setRange.empty()) return Tr(u"dlgchoosestock_841_0", u"请设置选股商品.");
  // The order of the dates matters in date mode only, while the bar count below must be positive
  // in either mode.
  if (m_iDateRange && m_Begin.GetTime() > m_End.GetTime()) return Tr(u"dlgchoosestock_850_0", u"请设置正确的时间.");
  if (m_iSignalCount <= 0) return Tr(u"dlgchoosestock_xxx", u"最近发出信号K 线根数非法");
  // The name alone is not enough, since the block may have been deleted after it was chosen or
  // after a scheme was saved.
  if (m_Target.m_StrName.IsEmpty() || !CUserBlockManager::Instance()->GetBlock(m_Target.m_StrName))
    return TargetRefusal();
  return CString();
}

// A function of its own so that OnRun can recognise this refusal by comparing texts.
CString CDlgChooseStock::TargetRefusal() { return Tr(u"dlgchoosestock_859_0", u"请设置选股入板块!"); }

// Locks what could change the conditions under the worker. On the way back ShowParams enables just
// the edits that have a parameter, and it consults m_bRunning, so the caller must clear that
// first.
void CDlgChooseStock::EnableForRun(bool bRunning) {
  for (UINT id : {kIdLoadScheme, kIdSaveScheme, kIdDeleteScheme, kIdAddCondition, kIdDeleteCondition,
                  kIdUpdateCondition})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(!bRunning);
  if (bRunning) {
    for (UINT id : kValueEdits)
      if (CWnd* w = GetDlgItem(id)) w->EnableWindow(FALSE);
  } else {
    ShowParams(m_iPage);
  }
}

// The same button starts and stops. A start passes a first check, the offer to download data, a
// full validation and then the hand-over to the center. A refusal along the way leaves the dialog
// idle.
void CDlgChooseStock::OnRun() {
  if (m_bRunning) {
    StopStep();
    return;
  }
  auto* periods = static_cast<CComboBox*>(GetDlgItem(kIdPeriod));
  const int row = periods ? periods->GetCurSel() : -1;
  if (row < 0 || row >= 10) return;
  const T_Period& period = kPeriods[row];
  CQintorDoc* doc = GetAppDocument();
  CAbsCenterManager* center = doc ? doc->m_pAbsCenterManager : nullptr;
  int baseInterval = 0, baseType = 0;
  long multiple = 0;
  GetTimeIntervalInfo(0, 0, period.iInterval, &baseInterval, &baseType, &multiple);
  // The completeness check numbers its data kinds differently: base type 3 becomes 2, 4 becomes 1,
  // and other values pass unchanged.
  const int kind = baseType == 3 ? 2 : baseType == 4 ? 1 : baseType;
  // a run without conditions or a range is refused before any download is offered (it would be
  // for no merchs, and the download's own default list is another market's)
  if (!TakeValues()) return;
  CString refusal = Validate();
  // Refusals about dates, count or target wait until after the download offer.
  if (!refusal.IsEmpty() && (m_aConditions.empty() || m_setRange.empty())) {
    Say(LgConvertTS(refusal));
    return;
  }
  // Without a center the data counts as incomplete. Declining the download does not stop the run.
  if (!center || !center->IsLocalDataComplete(kind)) {
    const CString name = Tr(period.pszKey, period.pszName);
    CString ask;
    ask.Format(Tr(u"dlgchoosestock_local_0",
                  u"本地%s数据可能不全,本功能需要使用完整的%s数据,\n是否下载?(若不下载补全,可能会导致结果不准确)")
                   .GetString(),
               name.GetString(), name.GetString());
    if (Say(LgConvertTS(ask), MB_YESNO | MB_ICONQUESTION) == IDYES) {
      // the range's merchs, not the dialog's default Hong Kong list
      CDlgDownLoad download(1, this, center);
      download.SetMerchs(std::vector<CMerch*>(m_setRange.begin(), m_setRange.end()));
      RunSelectionDialog(download);
    }
  }
  // The controls are read and checked afresh, as the dialogs above may have come in between.
  if (!TakeValues()) return;
  refusal = Validate();
  if (refusal == TargetRefusal()) {
    // the rest is set but no target block yet: the block choice is offered first
    OnChooseTarget();
    refusal = Validate();
  }
  if (!refusal.IsEmpty()) {
    Say(LgConvertTS(refusal));
    return;
  }
  m_iSelectedCount = 0;
  ShowValues();
  SetDlgItemText(kIdRun, LgConvertTS(Tr(u"dlgchoosestock_346_0", u"停止选股")));
  // The bar ends at the number of merchs and moves one step with each progress message.
  m_Progress.SetRange32(0, static_cast<int>(m_setRange.size()));
  m_Progress.SetStep(1);
  m_Progress.SetPos(0);
  m_Progress.SetShowText(TRUE);
  // Whole days are searched: picks of 10:20 on day 3 and 09:00 on day 5 become 00:00:00 on day 3
  // to 23:59:59 on day 5. Repeating this on a later run changes nothing.
  if (m_iDateRange) {
    m_Begin = DayStart(m_Begin);
    m_End = DayEnd(m_End);
  }
  T_ChooseStockParam param;
  param.m_iReserved = m_iRangeId;
  param.m_setMerchs = m_setRange;
  // each copy under its own key: the same formula may be a condition twice
  int index = 0;
  for (CFormularContent* f : m_aConditions) {
    // Two conditions on a formula X get the keys "0000 X" and "0001 X"; with the name alone the
    // second would replace the first. The map holds the condition pointers themselves, not clones.
    CString key;
    key.Format(u"%04d %s", index++, f->m_StrName.GetString());
    param.m_mapFormulas[key] = f;
  }
  param.m_iBarCount = m_iSignalCount;
  param.m_bAnd = m_iAnd;
  param.m_bDateRange = m_iDateRange;
  param.m_TimeStart = m_Begin;
  param.m_TimeEnd = m_End;
  param.m_iPeriod = period.iInterval;
  // The parameters have to be in place before the worker starts.
  m_pCenter->SetChooseParam(param);
  m_pCenter->Start();
  // A completion posted early waits in the message queue until this handler returns, so
  // OnProgressMsg clears the flag after it is set here and not before.
  m_bRunning = 1;
  EnableForRun(true);
}

// An lParam of 0 is one step of progress; any other value ends the run. wParam carries a heap
// CString, possibly null, whose ownership passes to this handler, so the unique_ptr frees it on
// every return.
LRESULT CDlgChooseStock::OnProgressMsg(WPARAM wParam, LPARAM lParam) {
  std::unique_ptr<CString> text(reinterpret_cast<CString*>(wParam));
  if (lParam == 0) {
    m_Progress.StepIt();
    CString s;
    s.Format(u"%s [%s]", text ? text->GetString() : u"", m_Progress.GetPosText().GetString());
    m_Progress.SetText(s);
    m_Progress.RedrawWindow();
    return 0;
  }
  // Clears the step display first, so that the closing text stands on an empty bar.
  ResetProgress();
  if (text) {
    m_Progress.SetText(LgConvertTS(*text));
    m_Progress.SetShowText(TRUE);
  }
  m_Progress.RedrawWindow();
  // A minimised dialog is brought back before the question about the results appears.
  if (IsIconic()) ShowWindow(SW_RESTORE);
  // Must precede EnableForRun, whose ShowParams leaves the edits disabled while the flag is set.
  m_bRunning = 0;
  EnableForRun(false);
  std::set<CMerch*> results;
  if (m_pCenter) m_pCenter->GetResults(results);
  SetDlgItemText(kIdRun, LgConvertTS(Tr(u"dlgchoosestock_406_0", u"执行选股")));
  m_iSelectedCount = static_cast<int>(results.size());
  ShowValues();
  if (!results.empty()) {
    CString ask;
    ask.Format(Tr(u"dlgchoosestock_ask_0", u"本次筛选结果数%d个商品，是否收入到板块【%s】中?").GetString(),
               m_iSelectedCount, m_StrTargetName.GetString());
    if (LgMessageBox(LgConvertTS(ask), LgConvertTS(u"条件选股器"), MB_YESNO | MB_ICONQUESTION) == IDYES) {
      CArray<CMerch*, CMerch*> merchs;
      for (CMerch* m : results) merchs.Add(m);
      CUserBlockManager* blocks = CUserBlockManager::Instance();
      // saved and announced: the block's views and the next run see them
      if (blocks->AddMerchsToUserBlock(merchs, m_StrTargetName, true, true, true) > 0) {
        // The block is fetched again after the addition, so the page opens with its stored merchs
        // and not merely this run's results.
        if (const T_Block* block = blocks->GetBlock(m_StrTargetName); block && selection::Frame()) {
          T_BlockDesc desc;
          desc.m_eType = T_BlockDesc::EBTUser;
          desc.m_iMarketId = -1;
          desc.m_StrBlockName = m_StrTargetName;
          desc.m_aMerchs.Copy(block->m_aMerchs);
          selection::Frame()->OpenBlockInPage(u"自选股", desc, true);
        }
      }
    }
  }
  return 0;
}

// Returns true only when no run is active. A confirmed stop still returns false, because
// m_bRunning stays set until the completion message arrives and the dialog must be there to
// receive it.
bool CDlgChooseStock::StopStep() {
  if (!m_bRunning) return true;
  if (Say(Tr(u"dlgchoosestock_377_0", u"是否停止选股?"), MB_YESNO | MB_ICONQUESTION) != IDYES) return false;
  // the worker posts its completion also after a stop: the results are offered then
  if (m_pCenter) m_pCenter->Stop();
  return false;
}

// Closing during a run asks for a stop and keeps the dialog open; another close ends it once the
// run has finished.
void CDlgChooseStock::OnClose() {
  if (!StopStep()) return;
  EndDialog(IDCANCEL);
}

// OK and Cancel both become WM_CLOSE, so neither can end the dialog past the StopStep check in
// OnClose.
void CDlgChooseStock::OnOK() { PostMessage(WM_CLOSE); }
void CDlgChooseStock::OnCancel() { PostMessage(WM_CLOSE); }

namespace {

// The combo box of the dialog whose list is down and that a key of `hWnd` goes to, or null.
HWND DroppedComboOf(HWND hWnd, HWND hDialog) {
  // The key may go to a child of the combo, such as its edit, so the parents are searched up to
  // the dialog, which is itself excluded.
  for (HWND h = hWnd; h && h != hDialog; h = ::GetParent(h)) {
    WCHAR cls[16] = {};
    if (::GetClassNameW(h, cls, 16) > 0 && CString(cls).CompareNoCase(u"ComboBox") == 0 &&
        ::SendMessageW(h, CB_GETDROPPEDSTATE, 0, 0))
      return h;
  }
  return nullptr;
}

}  // namespace

BOOL CDlgChooseStock::PreTranslateMessage(MSG* pMsg) {
  // an open list takes Escape and Return itself: the window and its conditions stay
  if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_RETURN) &&
      DroppedComboOf(pMsg->hwnd, m_hWnd))
    return CDialogEx::PreTranslateMessage(pMsg);
  if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_RETURN)) {
    // When idle, the key closes the dialog. During a run it only offers the stop, since StopStep
    // then returns false. Returning TRUE consumes the key, so the default dialog handling does not
    // act on it as well.
    if (!m_bRunning || StopStep()) PostMessage(WM_CLOSE);
    return TRUE;
  }
  return CDialogEx::PreTranslateMessage(pMsg);
}

// ---- schemes ----

CString CDlgChooseStock::SchemePath() const {
  CQintorDoc* doc = GetAppDocument();
  CAbsCenterManager* center = doc ? doc->m_pAbsCenterManager : nullptr;
  const CString user = center ? center->GetUserName() : CString();
  // Without a user name there is no path; ReadSchemeFile then loads nothing and WriteSchemeFile
  // writes nothing.
  if (user.IsEmpty()) return CString();
  const char* path = CPathFactory::GetSelectStockPath(user);
  CString out;
  if (path && *path) Utf8ToUnicode(path, out);
  return out;
}

// Returns to defaults and frees the old conditions and schemes before looking for the file, so a
// missing or unreadable one leaves an empty, usable state.
void CDlgChooseStock::ReadSchemeFile() {
  m_iPeriodIndex = 0;
  m_iAnd = 1;
  for (CFormularContent* f : m_aConditions) delete f;
  m_aConditions.clear();
  m_StrCurrentScheme.Empty();
  selstock::FreeSchemes(m_mapSchemes);
  const CString path = SchemePath();
  if (path.IsEmpty()) return;
  std::ifstream in(qtstr::ToUtf8(path), std::ios::binary);
  if (!in) return;
  std::string bytes;
  // One byte more than the limit is requested, so an oversized file shows up as too long and is
  // not silently cut to a size that fits. The buffer is then shrunk to the bytes really read.
  bytes.resize(selstock::kMaxFileBytes + 1);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<size_t>(in.gcount()));
  CQintorDoc* doc = GetAppDocument();
  CMerchManager* merchs = doc && doc->m_pAbsCenterManager ? &doc->m_pAbsCenterManager->GetMerchManager() : nullptr;
  selstock::ReadSchemes(bytes, m_mapSchemes, m_pLib, merchs);
}

// Rewrites the file from the whole map, so any change to the schemes has to reach m_mapSchemes
// first.
void CDlgChooseStock::WriteSchemeFile() {
  const CString path = SchemePath();
  if (path.IsEmpty()) return;
  if (!SaveUtf8TextFile(qtstr::ToUtf8(path).c_str(), selstock::WriteSchemes(m_mapSchemes, m_StrCurrentScheme)))
    Say(LgConvertTS(u"方案文件保存失败"));
}

// Stores a snapshot of the settings, subject to the same validation as a run. The conditions are
// cloned, so later edits in the dialog do not reach the saved scheme.
void CDlgChooseStock::SaveSchemeUnder(const CString& StrName) {
  if (StrName.IsEmpty()) {
    Say(Tr(u"dlgchoosestock_60_2", u"方案名称不能为空"));
    return;
  }
  TakeValues();
  const CString refusal = Validate();
  if (!refusal.IsEmpty()) {
    Say(LgConvertTS(refusal));
    return;
  }
  T_SelStockScheme scheme;
  scheme.m_StrFormulaName = m_pCurFormula ? m_pCurFormula->m_StrName : CString();
  auto* periods = static_cast<CComboBox*>(GetDlgItem(kIdPeriod));
  scheme.m_iPeriodRow = periods ? periods->GetCurSel() : 0;
  scheme.m_iAdvanced = GetDlgItem(kIdAdvanced) ? (IsDlgButtonChecked(kIdAdvanced) == BST_CHECKED ? 1 : 0) : 0;
  scheme.m_iAnd = m_iAnd;
  scheme.m_iDateRange = m_iDateRange;
  scheme.m_Begin = m_Begin;
  scheme.m_End = m_End;
  scheme.m_iSignalCount = m_iSignalCount;
  scheme.m_Target = m_Target;
  scheme.m_StrRangeName = m_StrRangeName;
  scheme.m_setRange = m_setRange;
  for (CFormularContent* f : m_aConditions)
    if (CFormularContent* copy = f->Clone()) scheme.m_aConditions.push_back(copy);
  auto old = m_mapSchemes.find(StrName);
  // emplace leaves an existing key untouched, so an old scheme of this name must be erased first.
  // Its conditions are raw pointers and are freed by hand.
  if (old != m_mapSchemes.end()) {
    for (CFormularContent* f : old->second.m_aConditions) delete f;
    m_mapSchemes.erase(old);
  }
  m_mapSchemes.emplace(StrName, std::move(scheme));
  WriteSchemeFile();
}

// Replaces the dialog's settings with those of a scheme. The caller keeps m_bApplying set
// meanwhile; otherwise the saved dates would give way to the five-day default and date mode would
// be reset.
void CDlgChooseStock::ApplyScheme(const CString& StrName) {
  auto it = m_mapSchemes.find(StrName);
  if (it == m_mapSchemes.end()) return;
  const T_SelStockScheme& s = it->second;
  m_StrCurrentScheme = StrName;
  CheckDlgButton(kIdAdvanced, s.m_iAdvanced ? BST_CHECKED : BST_UNCHECKED);
  m_iPeriodIndex = s.m_iPeriodRow;
  m_iAnd = s.m_iAnd;
  m_iDateRange = s.m_iDateRange;
  m_StrRangeName = s.m_StrRangeName;
  m_Target = s.m_Target;
  m_setRange = s.m_setRange;
  m_iSignalCount = s.m_iSignalCount;
  for (CFormularContent* f : m_aConditions) delete f;
  m_aConditions.clear();
  // The dialog gets clones, so updating a condition leaves the scheme as it is until it is saved
  // again.
  for (const CFormularContent* f : s.m_aConditions)
    if (CFormularContent* copy = f->Clone()) m_aConditions.push_back(copy);
  ResetProgress();
  // A scheme without a date keeps the one the dialog already has.
  if (s.m_Begin.GetTime() > 0) m_Begin = s.m_Begin;
  if (s.m_End.GetTime() > 0) m_End = s.m_End;
  if (!(m_bApplying && m_Begin.GetTime() > 0 && m_End.GetTime() > 0)) {
    const CTime now = CTime::GetCurrentTime();
    m_End = CGmtTime(now.GetTime());
    m_Begin = CGmtTime(now.GetTime() - 5 * 24 * 3600);
  }
  CheckRadioButton(kIdAnd, kIdOr, m_iAnd == 1 ? kIdAnd : kIdOr);
  m_pCurFormula = nullptr;
  // The rows still point to the conditions freed above, so they are rebuilt before anything reads
  // the selection.
  RefillConditions();
  m_iMerchCount = static_cast<int>(m_setRange.size());
  m_StrTargetName = m_Target.m_StrName;
  if (m_iPeriodIndex > 0)
    if (auto* periods = static_cast<CComboBox*>(GetDlgItem(kIdPeriod))) periods->SetCurSel(m_iPeriodIndex);
  ShowValues();
  ShowNames();
  // Comes last because it works from the checkbox, the period row and m_iDateRange restored above.
  // If the scheme has the advanced options off, it sets m_iDateRange back to 0.
  OnAdvanced();
}

// The current scheme is refused, and the others need a confirmation. The conditions are freed
// before the entry is erased, since erasing drops only the pointers.
bool CDlgChooseStock::DeleteScheme(const CString& StrName) {
  auto it = m_mapSchemes.find(StrName);
  if (it == m_mapSchemes.end()) return false;
  if (StrName == m_StrCurrentScheme) {
    Say(Tr(u"dlgchoosestock_60_0", u"不能删除当前方案"));
    return false;
  }
  CString ask;
  ask.Format(u"%s [%s]?", Tr(u"dlgchoosestock_60_1", u"确认删除方案").GetString(), StrName.GetString());
  if (Say(LgConvertTS(ask), MB_YESNO | MB_ICONQUESTION) != IDYES) return false;
  for (CFormularContent* f : it->second.m_aConditions) delete f;
  m_mapSchemes.erase(it);
  WriteSchemeFile();
  return true;
}

// Commands count from 1 in map order, exactly as ShowSchemeMenu numbers them: with schemes A, B
// and C, command 2 gives B. A dismissed menu yields 0, which matches nothing and gives an empty
// name.
CString CDlgChooseStock::SchemeOfCommand(int iCommand) const {
  int i = 1;
  for (const auto& [name, scheme] : m_mapSchemes)
    if (i++ == iCommand) return name;
  return CString();
}

int CDlgChooseStock::ShowSchemeMenu(UINT nButton, bool bCheckCurrent) {
  CWnd* button = GetDlgItem(nButton);
  if (!button || m_mapSchemes.empty()) return 0;
  CNewMenu menu;
  if (!menu.CreatePopupMenu()) return 0;
  int id = 1;
  for (const auto& [name, scheme] : m_mapSchemes) {
    menu.AppendODMenu(LgConvertTS(name), MF_STRING, static_cast<UINT_PTR>(id));
    if (bCheckCurrent && name.CompareNoCase(m_StrCurrentScheme) == 0)
      menu.CheckMenuItem(static_cast<UINT>(id), MF_BYCOMMAND | MF_CHECKED);
    ++id;
  }
  CRect rc;
  button->GetWindowRect(&rc);
  // TPM_RETURNCMD makes the call return the chosen id, or 0 if the menu is dismissed, and
  // TPM_NONOTIFY keeps it from also sending a command message.
  const int chosen = static_cast<int>(
      menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RETURNCMD | TPM_NONOTIFY, rc.left, rc.bottom, this));
  menu.DestroyMenu();
  return chosen;
}

void CDlgChooseStock::OnLoadScheme() {
  if (m_bRunning) return;
  const CString name = SchemeOfCommand(ShowSchemeMenu(kIdLoadScheme, true));
  if (name.IsEmpty()) return;
  // The flag lasts just for the call; left set, it would let date mode persist through later
  // period changes.
  m_bApplying = 1;
  ApplyScheme(name);
  m_bApplying = 0;
}

void CDlgChooseStock::OnDeleteSchemeMenu() {
  if (m_bRunning) return;
  const CString name = SchemeOfCommand(ShowSchemeMenu(kIdDeleteScheme, false));
  if (!name.IsEmpty()) DeleteScheme(name);
}

// An already loaded scheme is overwritten without a question; otherwise a name is asked for.
void CDlgChooseStock::OnSaveScheme() {
  if (m_bRunning) return;
  if (!m_StrCurrentScheme.IsEmpty()) {
    SaveSchemeUnder(m_StrCurrentScheme);
    return;
  }
  CDlgName dlg(this);
  if (RunSelectionDialog(dlg) != IDOK) return;
  SaveSchemeUnder(dlg.m_StrName);
}

void CDlgChooseStock::OnSaveSchemeAs() {
  CDlgName dlg(this);
  if (RunSelectionDialog(dlg) != IDOK) return;
  // Unlike OnSaveScheme, this asks before it replaces a scheme of the same name.
  if (m_mapSchemes.count(dlg.m_StrName) &&
      Say(Tr(u"dlgchoosestock_60_3", u"方案已经存在, 是否覆盖?"), MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;
  SaveSchemeUnder(dlg.m_StrName);
}
