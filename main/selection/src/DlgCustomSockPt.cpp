/*
 * Lets the user build a list of stock-selection conditions, run them over a chosen range and put
 * the matches into a target block. The pickers feed TakeCell, which yields a T_BSSCell; m_aCells
 * and the rows of m_List hold these cells at equal indices, the newest on top. OnRun hands the
 * cells, oldest first, and the range to m_Selection, whose reports return as posted messages that
 * drive the progress display and OnFinished. The customscheme functions turn the cells into XML
 * and back. UpdateStates derives the enabled controls from the current state, so handlers that
 * change that state end by calling it.
 */
#include "DlgCustomSockPt.h"

#include <tinyxml.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "BlockManager.h"
#include "CommonDialogs.h"
#include "DlgAddToBlock.h"
#include "DlgSelectPlate.h"
#include "FloatFormat.h"
#include "Language.h"
#include "MainFrm.h"
#include "MessageBoxFront.h"
#include "QintorDoc.h"
#include "ReportBlockDesc.h"
#include "SelectionCommon.h"
#include "SelectionInstall.h"
#include "TextCoding.h"
#include "WorkspaceFile.h"
#include "XmlReader.h"

namespace {

// One comparison operator: the translation key and the text that CusTr takes along with it.
struct T_Operator {
  const char16_t* text;
  const char16_t* key;
};
// The position in this table is the value stored in m_iCompare and written to scheme files, and it
// is also the row in the operator box, so reordering entries would change the meaning of saved
// schemes. Rows 5 and 6 are the two crossing operators, which ChooseLeft leaves out for items
// without m_bCross. The limits in Read and RowText follow the size of 7.
const T_Operator kOperators[7] = {
    {u">(大于)", u"DlgCustomSockPt_156_0"},  {u">=(大于等于)", u"DlgCustomSockPt_161_0"},
    {u"==(等于)", u"DlgCustomSockPt_166_0"}, {u"<(小于)", u"DlgCustomSockPt_171_0"},
    {u"<=(小于等于)", u"DlgCustomSockPt_176_0"}, {u"上穿", u"DlgCustomSockPt_181_0"},
    {u"下穿", u"DlgCustomSockPt_186_0"},
};

// 4 MiB, or 4194304 bytes. Read passes it to the parser as the limit, and LoadScheme sizes its
// buffer from it.
constexpr size_t kMaxSchemeBytes = 4u << 20;
constexpr int kMaxConditions = 1000;

CString CusTr(const char16_t* pszKey, const char16_t* pszText) {
  return LgConvertTS(CLanguage::GetInistance().TranslateText(pszKey, pszText));
}

int CusSay(const CString& StrText, UINT uType = MB_OK) { return LgMessageBox(StrText, CString(), uType); }

// Returns a pointer into g_aBssItems, or nullptr for an id the table lacks. The loop has to bind
// by reference, since the address of a copy would dangle after the return.
const T_BssItem* FindItem(int iId) {
  for (const T_BssItem& item : g_aBssItems)
    if (item.m_iId == iId) return &item;
  return nullptr;
}

}  // namespace

// ---- the scheme file ----

namespace customscheme {

// Builds the XML by hand; nothing needs escaping because the attribute values are all numbers.
// Constants are written with three decimals, so 12.3456 is stored as 12.346. Cells go out in array
// order, newest first, and Read restores that same order.
CString Write(const CArray<T_BSSCell>& aCells) {
  CString s = u"<?xml version =\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?> \n";
  s += u"<XMLDATA version=\"1.0\" app = \"qintor\" data = \"CustomCondition\">\n";
  s += u"<CustomCondition>\r\n";
  for (INT_PTR i = 0; i < aCells.GetSize(); ++i) {
    const T_BSSCell& c = aCells[i];
    CString line;
    line.Format(u"<CustomItem CustomID=\"%d\" CustomCmp=\"%d\" CustomIDToCmp=\"%d\" CustomfValue=\"%.3f\" "
                u"CustomAndOr=\"%d\" />\r\n",
                c.m_iLeft, c.m_iCompare, c.m_iRight, static_cast<double>(c.m_fConst), c.m_iJoin);
    s += line;
  }
  s += u"</CustomCondition>\r\n";
  s += u"</XMLDATA>";
  return s;
}

// Returns false when the text cannot be parsed or has no CustomCondition element, and aCells is
// then empty. True can still mean that rows were dropped; their number goes to piRejected, which
// may be null.
bool Read(const std::string& Bytes, CArray<T_BSSCell>& aCells, int* piRejected) {
  aCells.RemoveAll();
  if (piRejected) *piRejected = 0;
  TiXmlDocument doc;
  if (ReadXmlText(doc, Bytes, TIXML_ENCODING_UTF8, {.maxBytes = kMaxSchemeBytes}) != XmlReadResult::Ok) return false;
  const TiXmlElement* root = doc.RootElement();
  const TiXmlElement* list = root ? root->FirstChildElement("CustomCondition") : nullptr;
  if (!list) return false;
  // one record serves every item: what an item lacks stays from the one before
  T_BSSCell cell;
  // For example, if the first item is complete and the second has only CustomfValue="5", the
  // second repeats the first one's field, operator and join with the constant 5. The values of a
  // rejected item carry over in the same way.
  for (const TiXmlElement* e = list->FirstChildElement("CustomItem"); e; e = e->NextSiblingElement("CustomItem")) {
    // An attribute that is not a number parses as 0 and then has to pass the table check below
    // like any other id.
    if (const char* v = e->Attribute("CustomID")) cell.m_iLeft = static_cast<int>(std::strtol(v, nullptr, 10));
    if (const char* v = e->Attribute("CustomCmp")) cell.m_iCompare = static_cast<int>(std::strtol(v, nullptr, 10));
    if (const char* v = e->Attribute("CustomIDToCmp")) cell.m_iRight = static_cast<int>(std::strtol(v, nullptr, 10));
    if (const char* v = e->Attribute("CustomfValue")) cell.m_fConst = std::strtof(v, nullptr);
    if (const char* v = e->Attribute("CustomAndOr")) cell.m_iJoin = static_cast<int>(std::strtol(v, nullptr, 10));
    // a field or operator the table does not know would be read out of range: the row is left out
    const T_BssItem* left = FindItem(cell.m_iLeft);
    // A right id of -1 means the comparison is against m_fConst, so it is accepted without a table
    // lookup.
    const bool known =
        left && cell.m_iCompare >= 0 && cell.m_iCompare <= 6 && (cell.m_iRight == -1 || FindItem(cell.m_iRight));
    // Once 1000 rows are held, further rows count as rejected even when they are valid.
    if (!known || aCells.GetSize() >= kMaxConditions) {
      if (piRejected) ++*piRejected;
      continue;
    }
    aCells.Add(cell);
  }
  return true;
}

}  // namespace customscheme

// ---- the dialog ----

// clang-format off
BEGIN_MESSAGE_MAP(CDlgCustomSockPt, CDialogEx)
  ON_BN_CLICKED(CDlgCustomSockPt::kIdAdd, OnAdd)
  ON_BN_CLICKED(CDlgCustomSockPt::kIdDelete, OnDelete)
  ON_BN_CLICKED(CDlgCustomSockPt::kIdModify, OnModify)
  ON_BN_CLICKED(CDlgCustomSockPt::kIdSave, OnSave)
  ON_BN_CLICKED(CDlgCustomSockPt::kIdLoad, OnLoad)
  ON_BN_CLICKED(CDlgCustomSockPt::kIdChooseRange, OnChooseRange)
  ON_BN_CLICKED(CDlgCustomSockPt::kIdChooseTarget, OnChooseTarget)
  ON_BN_CLICKED(CDlgCustomSockPt::kIdRun, OnRun)
  ON_BN_CLICKED(CDlgCustomSockPt::kIdModeValue, OnModeChanged)
  ON_BN_CLICKED(CDlgCustomSockPt::kIdModeItem, OnModeChanged)
  ON_MESSAGE(CDlgCustomSockPt::kMsgFinished, OnFinished)
  ON_MESSAGE(CDlgCustomSockPt::kMsgStarted, OnStarted)
  ON_MESSAGE(CDlgCustomSockPt::kMsgStopped, OnStopped)
  ON_MESSAGE(CDlgCustomSockPt::kMsgProgress, OnProgressMsg)
END_MESSAGE_MAP()
// clang-format on

CDlgCustomSockPt::CDlgCustomSockPt(CWnd* pParent)
    : CDialogEx(IDD, pParent), m_Selection(GetAppDocument() ? GetAppDocument()->m_pAbsCenterManager : nullptr) {
  CArray<T_Block, T_Block&> blocks;
  CUserBlockManager::Instance()->GetBlocks(blocks);
  // The first user block serves as the target until the user picks another; with no blocks
  // m_Target stays as constructed.
  if (blocks.GetSize() > 0) m_Target = blocks[0];
  m_Selection.m_pNotify = this;
}

CDlgCustomSockPt::~CDlgCustomSockPt() {
  // The selection is told to stop while its notify pointer still refers to this dialog, and the
  // pointer is cleared afterwards.
  m_Selection.Stop(false);
  m_Selection.m_pNotify = nullptr;
}

const T_BssItem* CDlgCustomSockPt::Item(int iId) const { return FindItem(iId); }

// Gives the item's path in the pickers, group and name joined by a line feed. The same string is
// used to add an entry and to select it later, so both uses must go through this method or
// SelectString would look for a different text.
CString CDlgCustomSockPt::PathOf(const T_BssItem& Item) const {
  const CString group = Item.m_iKind == 0   ? CusTr(u"DlgCustomSockPt_426_0", u"行情数据")
                        : Item.m_iKind == 2 ? CusTr(u"DlgCustomSockPt_428_0", u"财务数据")
                                            : CusTr(u"DlgCustomSockPt_427_0", u"指标数据");
  // Names of items with ids above 27 go through translation first; those up to 27 are converted
  // directly. RowText follows the same rule.
  return group + u"\n" + LgConvertTS(Item.m_iId > 27 ? LgTranslateTextDef(Item.m_StrName) : Item.m_StrName);
}

BOOL CDlgCustomSockPt::OnInitDialog() {
  CDialogEx::OnInitDialog();
  CLanguage::GetInistance().TranslateDialog(m_hWnd, u"870");
  selection::ConvertChildTexts(this);
  m_Left.SubclassDlgItem(kIdLeft, this);
  m_Right.SubclassDlgItem(kIdRight, this);
  // Must match the line feed that PathOf puts between group and name, or the pickers could not
  // split the path into levels.
  m_Left.SetPathDelimiter(u'\n');
  m_Right.SetPathDelimiter(u'\n');
  for (const T_BssItem& item : g_aBssItems) {
    if (item.m_iKind == 1) continue;  // indicator values are not offered
    for (ComboTree* picker : {&m_Left, &m_Right}) {
      HTREEITEM h = picker->AddString(PathOf(item));
      // The item id travels with the tree entry; PickerItem reads it back to find the table row.
      if (h) picker->SetItemData(h, static_cast<DWORD_PTR>(item.m_iId));
    }
  }
  const T_BssItem* first = nullptr;
  // Both pickers start on the first table item of kind 0, and the unit label shows that item's
  // unit.
  for (const T_BssItem& item : g_aBssItems)
    if (!first && item.m_iKind == 0) first = &item;
  if (first) {
    m_Left.SelectString(PathOf(*first));
    m_Right.SelectString(PathOf(*first));
    SetDlgItemText(kIdUnit, LgConvertTS(first->m_StrUnit));
  }
  if (auto* ops = static_cast<CComboBox*>(GetDlgItem(kIdOperator))) {
    for (const T_Operator& op : kOperators) ops->AddString(CusTr(op.key, op.text));
    ops->SetCurSel(0);
  }
  m_List.SubclassDlgItem(kIdList, this);
  m_List.SetExtendedStyle(m_List.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  m_List.InsertColumn(0, CusTr(u"DlgCustomSockPt_138_0", u"条件"), LVCFMT_LEFT, 350);
  m_List.InsertColumn(1, CusTr(u"DlgCustomSockPt_139_0", u"逻辑"), LVCFMT_LEFT, 100);
  SetDlgItemText(IDCANCEL, CusTr(u"DlgCustomSockPt_140_0", u"退出选股"));
  if (CWnd* place = GetDlgItem(kIdRightPlace)) place->EnableWindow(FALSE);
  m_Value.SubclassDlgItem(kIdValue, this);
  m_Value.SetLimitText(18);
  m_Value.SetMode(CNumberEditEx::kSignedDecimal);
  m_Value.SetMaxDecimals(3);
  SetDlgItemText(kIdValue, u"0");
  if (auto* logic = static_cast<CComboBox*>(GetDlgItem(kIdLogic))) {
    logic->AddString(LogicText(0));
    logic->AddString(LogicText(1));
    logic->SetCurSel(0);
  }
  m_Progress.SubclassDlgItem(kIdProgress, this);
  m_Progress.SetRange32(0, 100);
  CheckRadioButton(kIdModeValue, kIdModeItem, kIdModeValue);
  SetDlgItemText(kIdTargetName, LgConvertTS(m_Target.m_StrName));
  ShowCounts();
  // Comes last because it reads the pickers, the operator box and the list filled above.
  UpdateStates();
  return TRUE;
}

CString CDlgCustomSockPt::LogicText(int iLogic) const {
  return iLogic == 0 ? CusTr(u"与(AND)", u"与(AND)") : CusTr(u"或(OR)", u"或(OR)");
}

// Selects the left item and rebuilds what depends on it, the unit label and the operator choices.
// An unknown id changes nothing.
void CDlgCustomSockPt::ChooseLeft(int iItemId) {
  const T_BssItem* item = Item(iItemId);
  if (!item) return;
  m_Left.SelectString(PathOf(*item));
  SetDlgItemText(kIdUnit, LgConvertTS(item->m_StrUnit));
  if (auto* ops = static_cast<CComboBox*>(GetDlgItem(kIdOperator))) {
    // The operator chosen before is kept if it still exists. With row 6 selected, a change to an
    // item without m_bCross leaves five rows, so the selection falls back to 0; row 3 would stay
    // at 3.
    const int keep = ops->GetCurSel();
    ops->ResetContent();
    for (int i = 0; i < (item->m_bCross ? 7 : 5); ++i) ops->AddString(CusTr(kOperators[i].key, kOperators[i].text));
    ops->SetCurSel(keep >= 0 && keep < ops->GetCount() ? keep : 0);
  }
  UpdateStates();
}

void CDlgCustomSockPt::ChooseRight(int iItemId) {
  if (const T_BssItem* item = Item(iItemId)) m_Right.SelectString(PathOf(*item));
  UpdateStates();
}

// Yields nullptr when nothing is selected or the stored id is not in the table, so callers test
// the result.
const T_BssItem* CDlgCustomSockPt::PickerItem(ComboTree& Picker) {
  HTREEITEM h = Picker.GetCurSel();
  return h ? Item(static_cast<int>(Picker.GetItemData(h))) : nullptr;
}

void CDlgCustomSockPt::OnModeChanged() {
  m_iMode = IsDlgButtonChecked(kIdModeItem) == BST_CHECKED ? 1 : 0;
  UpdateStates();
}

// Recomputes the controls' state from m_iMode, the row count, the row selection and m_bRunning. In
// mode 1 the right picker replaces the value edit, and the placeholder is shown whenever the
// picker is hidden.
void CDlgCustomSockPt::UpdateStates() {
  const bool item = m_iMode == 1;
  for (UINT id : {UINT{kIdValue}, UINT{kIdUnit}})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(!item);
  m_Right.EnableWindow(item);
  m_Right.ShowWindow(item ? SW_SHOW : SW_HIDE);
  if (CWnd* place = GetDlgItem(kIdRightPlace)) place->ShowWindow(item ? SW_HIDE : SW_SHOW);
  // The window handle is tested first because the list has none until OnInitDialog subclasses it;
  // SelectedRow does the same.
  const bool rows = m_List.m_hWnd && m_List.GetItemCount() > 0;
  for (UINT id : {UINT{kIdLogic}, 877u})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(rows);
  auto* ops = static_cast<CComboBox*>(GetDlgItem(kIdOperator));
  // Adding needs a left item and an operator, and in mode 1 a right item too. The value edit is
  // not checked here.
  const bool canAdd = PickerItem(m_Left) && ops && ops->GetCurSel() >= 0 && (!item || PickerItem(m_Right));
  if (CWnd* w = GetDlgItem(kIdAdd)) w->EnableWindow(canAdd);
  const bool selected = SelectedRow() >= 0;
  for (UINT id : {UINT{kIdDelete}, UINT{kIdModify}})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(selected);
  for (UINT id : {UINT{kIdSave}, UINT{kIdRun}})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(rows);
  if (CWnd* w = GetDlgItem(IDCANCEL)) w->EnableWindow(!m_bRunning);
}

int CDlgCustomSockPt::SelectedRow() const { return m_List.m_hWnd ? m_List.GetNextItem(-1, LVNI_SELECTED) : -1; }

// Builds the first column: left name, operator, then the right name or StrValue. The caller
// supplies the constant as text, so a row added by hand shows it as typed while a loaded row shows
// it formatted by Float2String.
CString CDlgCustomSockPt::RowText(const T_BSSCell& Cell, const CString& StrValue) const {
  const T_BssItem* left = Item(Cell.m_iLeft);
  CString text = left ? LgConvertTS(left->m_iId > 27 ? LgTranslateTextDef(left->m_StrName) : left->m_StrName)
                      : CString();
  if (Cell.m_iCompare >= 0 && Cell.m_iCompare < 7) text += CusTr(kOperators[Cell.m_iCompare].key, kOperators[Cell.m_iCompare].text);
  if (Cell.m_iRight != -1) {
    if (const T_BssItem* right = Item(Cell.m_iRight))
      text += LgConvertTS(right->m_iId > 27 ? LgTranslateTextDef(right->m_StrName) : right->m_StrName);
  } else {
    text += StrValue;
  }
  return text;
}

// Reads the input controls into Cell and returns false if a needed choice is missing. The join is
// left to the caller, because whether it applies depends on the row's place in the list. StrValue
// is filled in value mode alone.
bool CDlgCustomSockPt::TakeCell(T_BSSCell& Cell, CString& StrValue) {
  const T_BssItem* left = PickerItem(m_Left);
  auto* ops = static_cast<CComboBox*>(GetDlgItem(kIdOperator));
  if (!left || !ops || ops->GetCurSel() < 0) return false;
  // Starting from a fresh cell drops whatever the caller's cell held, so in value mode m_iRight
  // keeps its default.
  Cell = T_BSSCell();
  Cell.m_iLeft = left->m_iId;
  // The box is filled in kOperators order, so its row number is already the operator index.
  Cell.m_iCompare = ops->GetCurSel();
  if (m_iMode == 1) {
    const T_BssItem* right = PickerItem(m_Right);
    if (!right) return false;
    Cell.m_iRight = right->m_iId;
  } else {
    GetDlgItemText(kIdValue, StrValue);
    // An empty edit gives 0, as strtof returns 0 when there is nothing to convert.
    Cell.m_fConst = std::strtof(qtstr::ToUtf8(StrValue).c_str(), nullptr);
  }
  return true;
}

// The constants are compared exactly as floats, which treats "1.5" and "1.50" as equal because
// both parse to the same value.
static bool SameCell(const T_BSSCell& a, const T_BSSCell& b) {
  return a.m_iLeft == b.m_iLeft && a.m_iCompare == b.m_iCompare && a.m_iRight == b.m_iRight &&
         a.m_fConst == b.m_fConst && a.m_iJoin == b.m_iJoin;
}

void CDlgCustomSockPt::OnAdd() {
  T_BSSCell cell;
  CString value;
  if (!TakeCell(cell, value)) return;
  auto* logic = static_cast<CComboBox*>(GetDlgItem(kIdLogic));
  const bool rows = m_List.GetItemCount() > 0;
  // A logic choice matters from the second condition on; the first one has nothing to be joined
  // to.
  if (rows && (!logic || logic->GetCurSel() < 0)) {
    CusSay(CusTr(u"DlgCustomSockPt_1245_1", u"请选择逻辑关系"));
    return;
  }
  for (INT_PTR i = 0; i < m_aCells.GetSize(); ++i)
    if (SameCell(m_aCells[i], cell)) {
      CusSay(CusTr(u"DlgCustomSockPt_1245_5", u"该条件已经存在，请添加其他条件！"));
      return;
    }
  if (rows) cell.m_iJoin = logic->GetCurSel();
  // Array and list both insert at index 0, which keeps equal indices for equal conditions. After
  // adding a first condition and then a second with OR, row 0 is the second with the OR text and
  // row 1 is the first with an empty logic column.
  m_aCells.InsertAt(0, cell);
  m_List.InsertItem(0, RowText(cell, value));
  if (rows) m_List.SetItemText(0, 1, LogicText(cell.m_iJoin));
  UpdateStates();
}

void CDlgCustomSockPt::OnModify() {
  const int row = SelectedRow();
  if (row < 0 || row >= m_aCells.GetSize()) return;
  T_BSSCell cell;
  CString value;
  if (!TakeCell(cell, value)) return;
  for (INT_PTR i = 0; i < m_aCells.GetSize(); ++i)
    if (SameCell(m_aCells[i], cell)) {
      CusSay(CusTr(u"DlgCustomSockPt_1245_5", u"该条件已经存在，请添加其他条件！"));
      return;
    }
  // The bottom row shows no logic, so a change there does not take one from the box.
  const bool last = row == m_List.GetItemCount() - 1;
  auto* logic = static_cast<CComboBox*>(GetDlgItem(kIdLogic));
  if (!last && logic && logic->GetCurSel() >= 0) cell.m_iJoin = logic->GetCurSel();
  m_aCells[row] = cell;
  m_List.SetItemText(row, 0, RowText(cell, value));
  if (!last) m_List.SetItemText(row, 1, LogicText(cell.m_iJoin));
  UpdateStates();
}

void CDlgCustomSockPt::OnDelete() {
  const int row = SelectedRow();
  if (row < 0 || row >= m_aCells.GetSize()) return;
  const bool wasLast = row == m_List.GetItemCount() - 1;
  m_aCells.RemoveAt(row);
  m_List.DeleteItem(row);
  // When the bottom row goes, the row above becomes the bottom one and its logic text is blanked
  // to keep that column's rule.
  if (wasLast && m_List.GetItemCount() > 0) m_List.SetItemText(m_List.GetItemCount() - 1, 1, u"");
  UpdateStates();
}

// Copies the selected condition back into the input controls, so that OnModify starts from its
// present values. With no row selected it just refreshes the control states.
void CDlgCustomSockPt::OnRowClicked() {
  const int row = SelectedRow();
  if (row >= 0 && row < m_aCells.GetSize()) {
    const T_BSSCell& c = m_aCells[row];
    if (const T_BssItem* left = Item(c.m_iLeft)) m_Left.SelectString(PathOf(*left));
    if (auto* ops = static_cast<CComboBox*>(GetDlgItem(kIdOperator))) ops->SetCurSel(c.m_iCompare);
    // The mode is derived from the cell: -1 on the right means a constant, any other id an item.
    // The radio buttons are then set to agree with it.
    m_iMode = c.m_iRight == -1 ? 0 : 1;
    CheckRadioButton(kIdModeValue, kIdModeItem, m_iMode ? kIdModeItem : kIdModeValue);
    if (m_iMode == 0) {
      SetDlgItemText(kIdValue, CNumberEditEx::TrimZeros(Float2String(c.m_fConst, 3)));
    } else if (const T_BssItem* right = Item(c.m_iRight)) {
      m_Right.SelectString(PathOf(*right));
    }
    if (auto* logic = static_cast<CComboBox*>(GetDlgItem(kIdLogic))) logic->SetCurSel(c.m_iJoin ? 1 : 0);
  }
  UpdateStates();
}

BOOL CDlgCustomSockPt::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  auto* hdr = reinterpret_cast<NMHDR*>(lParam);
  // LVN_ITEMCHANGED is handled along with the click, so moving the selection by keyboard also
  // loads the row into the inputs.
  if (hdr && hdr->idFrom == kIdList && (hdr->code == NM_CLICK || hdr->code == LVN_ITEMCHANGED)) OnRowClicked();
  if (hdr && hdr->idFrom == kIdList && hdr->code == NM_DBLCLK) UpdateStates();
  if (hdr && (hdr->idFrom == kIdLeft || hdr->idFrom == kIdRight) && hdr->code == 9) {
    // ChooseLeft also renews the unit and the operators; the right side has nothing that depends
    // on it.
    if (hdr->idFrom == kIdLeft)
      if (const T_BssItem* item = PickerItem(m_Left)) ChooseLeft(item->m_iId);
    UpdateStates();
  }
  return CDialogEx::OnNotify(wParam, lParam, pResult);
}

// Refills the list from m_aCells, row i from cell i, and leaves the logic column of the bottom row
// empty as OnAdd does.
void CDlgCustomSockPt::RebuildList() {
  m_List.DeleteAllItems();
  for (INT_PTR i = 0; i < m_aCells.GetSize(); ++i) {
    const T_BSSCell& c = m_aCells[i];
    const int row = m_List.InsertItem(static_cast<int>(i), RowText(c, Float2String(c.m_fConst, 3, 1)));
    if (i + 1 < m_aCells.GetSize()) m_List.SetItemText(row, 1, LogicText(c.m_iJoin));
  }
  UpdateStates();
}

bool CDlgCustomSockPt::SaveScheme(const CString& StrPath) {
  return SaveUtf8TextFile(qtstr::ToUtf8(StrPath).c_str(), customscheme::Write(m_aCells));
}

// Replaces the present conditions. Read empties m_aCells before parsing, so a file that cannot be
// opened or parsed leaves an empty list.
void CDlgCustomSockPt::LoadScheme(const CString& StrPath) {
  std::string bytes;
  {
    std::ifstream in(qtstr::ToUtf8(StrPath), std::ios::binary);
    if (in) {
      // One byte more than the limit is requested, so a file that is too long arrives with 4194305
      // bytes and exceeds the parser's limit instead of being cut to a length that passes.
      bytes.resize(kMaxSchemeBytes + 1);
      in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      bytes.resize(static_cast<size_t>(in.gcount()));
    }
  }
  customscheme::Read(bytes, m_aCells);
  RebuildList();
}

void CDlgCustomSockPt::OnSave() {
  CFileDialog dlg(FALSE, nullptr, CusTr(u"DlgCustomSockPt_765_0", u"定制选股方案.cus"), OFN_NOCHANGEDIR,
                  CusTr(u"DlgCustomSockPt_765_1", u"定制选股方案(*.cus)|*.cus||"), this);
  if (dlg.DoModal() != IDOK) return;
  const CString path = dlg.GetPathName();
  if (path.IsEmpty()) return;
  // The dialog flags do not include OFN_OVERWRITEPROMPT, so this question is what guards an
  // existing file.
  if (std::filesystem::exists(qtstr::ToUtf8(path)) &&
      CusSay(CusTr(u"DlgCustomSockPt_1245_4", u"该文件已经存在，是否覆盖保存？"), MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;
  if (!SaveScheme(path)) CusSay(LgConvertTS(u"方案文件保存失败: ") + path);
}

void CDlgCustomSockPt::OnLoad() {
  CFileDialog dlg(TRUE, nullptr, nullptr, OFN_NOCHANGEDIR,
                  CusTr(u"DlgCustomSockPt_797_0", u"定制选股方案(*.cus)|*.cus|所有类型文件(*.*)|*.*||"), this);
  if (dlg.DoModal() != IDOK || dlg.GetPathName().IsEmpty()) return;
  LoadScheme(dlg.GetPathName());
}

// Replaces the range. The array holds pointers to the merchs, not copies, and null entries are
// skipped.
void CDlgCustomSockPt::SetRange(const CString& StrName, const CArray<CMerch*, CMerch*>& aMerchs) {
  m_StrRangeName = StrName;
  m_aRange.RemoveAll();
  for (INT_PTR i = 0; i < aMerchs.GetSize(); ++i)
    if (aMerchs[i]) m_aRange.Add(aMerchs[i]);
  SetDlgItemText(kIdRangeName, LgConvertTS(StrName));
}

void CDlgCustomSockPt::SetTarget(const T_Block& Block) {
  m_Target = Block;
  SetDlgItemText(kIdTargetName, LgConvertTS(Block.m_StrName));
}

void CDlgCustomSockPt::OnChooseRange() {
  // The dialog opens on the last chosen tab and id; these are updated after IDOK, so cancelling
  // keeps the old range.
  CDlgSelectPlate dlg(this);
  dlg.SetShowAllGroups(1);
  dlg.m_iResultTab = m_iRangeTab;
  dlg.m_iResultId = m_iRangeId;
  dlg.m_StrResultName = LgConvertTS(m_StrRangeName);
  if (RunSelectionDialog(dlg) != IDOK) return;
  m_iRangeTab = dlg.m_iResultTab;
  m_iRangeId = dlg.m_iResultId;
  SetRange(dlg.m_StrResultName, dlg.m_aResultMerchs);
}

void CDlgCustomSockPt::OnChooseTarget() {
  T_Block block;
  if (CDlgAddToBlock::ChooseBlock(block)) SetTarget(block);
}

// One button both starts and stops. During a run it asks first, then stops and resets the button
// at once without waiting for the stopped message. Otherwise it checks that conditions and a range
// exist, fills the request and starts.
void CDlgCustomSockPt::OnRun() {
  if (m_bRunning) {
    if (CusSay(CusTr(u"DlgCustomSockPt_1245_2", u"正在进行选股操作，您确认要取消？"), MB_OKCANCEL | MB_ICONQUESTION) !=
        IDOK)
      return;
    m_Selection.Stop(true);
    m_bRunning = 0;
    SetDlgItemText(kIdRun, CusTr(u"dlgcustomstock_564_0", u"执行选股"));
    UpdateStates();
    return;
  }
  m_Selection.Stop(false);
  if (m_aCells.IsEmpty()) {
    CusSay(CusTr(u"DlgCustomSockPt_1162_0", u"没有选股条件，请添加选股条件！"));
    return;
  }
  if (m_aRange.IsEmpty()) {
    CusSay(CusTr(u"DlgCustomSockPt_1169_0", u"没有选择选股范围，请添加选股的范围！"));
    return;
  }
  m_Selection.Reset();
  m_Selection.m_Request.Clear();
  // The list keeps the newest condition at index 0, so copying backwards gives the request in the
  // order of entry.
  for (INT_PTR i = m_aCells.GetSize() - 1; i >= 0; --i) m_Selection.m_Request.m_aCells.Add(m_aCells[i]);
  m_Selection.m_Request.m_aMerchs.Copy(m_aRange);
  SetDlgItemText(kIdRun, CusTr(u"dlgcustomstock_507_0", u"停止选股"));
  m_Progress.SetRange32(0, 100);
  m_Progress.SetPos(0);
  // Set before Start, so the flag is already up when the first report arrives.
  m_bRunning = 1;
  m_Selection.Start();
  UpdateStates();
}

void CDlgCustomSockPt::ShowCounts() {
  SetDlgItemInt(kIdTotal, static_cast<UINT>(m_iTotal), FALSE);
  SetDlgItemInt(kIdSelected, static_cast<UINT>(m_iSelected), FALSE);
  SetDlgItemText(kIdProgressText, m_StrProgress);
}

// The worker's reports: posted, whole (counts past 65535 stay whole).
void CDlgCustomSockPt::OnSelectStockResult() { PostMessage(kMsgFinished); }
// PostMessage queues the report for the thread that owns the window, so the handlers below touch
// the controls there and the caller does not wait for them.
void CDlgCustomSockPt::OnSelectStockStart() { PostMessage(kMsgStarted); }
void CDlgCustomSockPt::OnSelectStockStop(const CString&) { PostMessage(kMsgStopped); }
void CDlgCustomSockPt::OnSelectStockProgress(int iProcessed, int iTotal, int iFound) {
  // Packs two 32-bit counts into one 64-bit WPARAM, found in the upper half and processed in the
  // lower. With 3 found and 70000 processed, the upper half holds 3 and the lower 70000. The cast
  // through uint32_t keeps a sign from spreading into the upper half.
  const WPARAM counts = (static_cast<WPARAM>(static_cast<uint32_t>(iFound)) << 32) | static_cast<uint32_t>(iProcessed);
  PostMessage(kMsgProgress, counts, static_cast<LPARAM>(iTotal));
}

// Unpacks the counts in the layout set by OnSelectStockProgress; the two must change together.
LRESULT CDlgCustomSockPt::OnProgressMsg(WPARAM wParam, LPARAM lParam) {
  const int evaluated = static_cast<int>(wParam & 0xFFFFFFFFu);
  m_iSelected = static_cast<int>(wParam >> 32);
  m_iTotal = static_cast<int>(lParam);
  // The product is taken in 64 bits because an int would overflow above 21474836 items. For 70000
  // of 100000 this gives 70, and a total of 0 gives 0 instead of a division by zero.
  const int percent = m_iTotal > 0 ? static_cast<int>(static_cast<int64_t>(evaluated) * 100 / m_iTotal) : 0;
  m_Progress.SetPos(percent);
  // The translated text is itself the format pattern, so a translation has to keep the %d and the
  // doubled percent sign.
  m_StrProgress.Format(CusTr(u"DlgCustomSockPt_1243_0", u"选股进度完成%d%%").GetString(), percent);
  ShowCounts();
  return 0;
}

LRESULT CDlgCustomSockPt::OnStarted(WPARAM, LPARAM) {
  m_bRunning = 1;
  UpdateStates();
  return 0;
}

LRESULT CDlgCustomSockPt::OnStopped(WPARAM, LPARAM) {
  m_bRunning = 0;
  SetDlgItemText(kIdRun, CusTr(u"dlgcustomstock_564_0", u"执行选股"));
  UpdateStates();
  return 0;
}

// Shows the run as complete, stores the matches in the target block, opens that block in the
// report and returns the button to its idle text.
LRESULT CDlgCustomSockPt::OnFinished(WPARAM, LPARAM) {
  CArray<CMerch*, CMerch*> results;
  results.Copy(m_Selection.m_aResults);
  m_StrProgress.Format(CusTr(u"DlgCustomSockPt_1243_0", u"选股进度完成%d%%").GetString(), 100);
  m_Progress.SetPos(100);
  m_iSelected = static_cast<int>(results.GetSize());
  ShowCounts();
  // With no matches the target block is left as it was and no report is opened.
  if (!results.IsEmpty()) {
    CUserBlockManager::Instance()->ReplaceUserBlockMerchs(results, m_Target.m_StrName, 0);
    if (CMainFrame* frame = selection::Frame()) {
      T_BlockDesc desc;
      desc.m_eType = T_BlockDesc::EBTUser;
      desc.m_iMarketId = -1;
      desc.m_StrBlockName = m_Target.m_StrName;
      desc.m_aMerchs.Copy(results);
      frame->OpenBlockInReport(desc, true);
    }
  }
  m_bRunning = 0;
  SetDlgItemText(kIdRun, CusTr(u"dlgcustomstock_564_0", u"执行选股"));
  UpdateStates();
  return 0;
}

// UpdateStates disables the exit button during a run, but the keyboard path in PreTranslateMessage
// still arrives here, so the refusal is needed as well.
void CDlgCustomSockPt::OnCancel() {
  if (m_bRunning) {
    CusSay(CusTr(u"DlgCustomSockPt_1245_3", u"正在进行选股操作，请先停止选股才能执行这命令！"));
    return;
  }
  CDialogEx::OnCancel();
}

BOOL CDlgCustomSockPt::PreTranslateMessage(MSG* pMsg) {
  // Enter and Esc both become a posted IDCANCEL, which passes through the running check in
  // OnCancel. Returning TRUE consumes the key, so Enter does not press a default button.
  if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE)) {
    PostMessage(WM_COMMAND, IDCANCEL);
    return TRUE;
  }
  return CDialogEx::PreTranslateMessage(pMsg);
}
