#include "DlgSetMerch.h"

#include <algorithm>
#include <vector>

#include "DlgAddGroupName.h"
#include "Language.h"
#include "MessageBoxFront.h"
#include "SelectionCommon.h"

namespace {

const char16_t kHongKong[] = u"香港股票";
const char16_t kCustom[] = u"自定义";
const char16_t kCustomTraditional[] = u"自定義";
const char16_t kEmptyHead[] = u"空";

CString Shown(const CString& StrName) { return CLanguage::GetInistance().TranslateText(StrName, StrName); }

}  // namespace

// clang-format off
BEGIN_MESSAGE_MAP(CDlgSetMerch, CDialogEx)
  ON_BN_CLICKED(CDlgSetMerch::kIdAdd, OnAdd)
  ON_BN_CLICKED(CDlgSetMerch::kIdRemove, OnRemove)
  ON_BN_CLICKED(CDlgSetMerch::kIdUp, OnUp)
  ON_BN_CLICKED(CDlgSetMerch::kIdDown, OnDown)
  ON_BN_CLICKED(CDlgSetMerch::kIdNewHead, OnNewHead)
  ON_BN_CLICKED(CDlgSetMerch::kIdDeleteHead, OnDeleteHead)
  ON_NOTIFY(UDN_DELTAPOS, CDlgSetMerch::kIdWidthSpin, OnWidthSpin)
  ON_LBN_SELCHANGE(CDlgSetMerch::kIdShown, OnShownChanged)
  ON_EN_CHANGE(CDlgSetMerch::kIdWidth, OnWidthChanged)
  ON_EN_CHANGE(CDlgSetMerch::kIdFixed, OnFixedChanged)
  ON_WM_CTLCOLOR()
  ON_CBN_SELCHANGE(CDlgSetMerch::kIdHeads, OnHeadChanged)
END_MESSAGE_MAP()
// clang-format on

CDlgSetMerch::CDlgSetMerch(CWnd* pParent) : CDialogEx(IDD, pParent) {}

void CDlgSetMerch::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, kIdWidthSpin, m_WidthSpin);
  DDX_Control(pDX, kIdFixedSpin, m_FixedSpin);
  if (pDX->m_bSaveAndValidate) {
    // values outside their ranges are refused and the members keep theirs
    CString width, fixed;
    GetDlgItemText(kIdWidth, width);
    GetDlgItemText(kIdFixed, fixed);
    const int w = width.IsEmpty() ? -1 : _wtoi(width.GetString());
    const int f = fixed.IsEmpty() ? -1 : _wtoi(fixed.GetString());
    if (w >= 0 && w <= static_cast<int>(kMaxWidth)) m_uColumnWidth = static_cast<UINT>(w);
    if (f >= 0 && f <= kMaxFixed) m_iFixedCount = f;
  } else {
    m_bFilling = true;
    SetDlgItemInt(kIdWidth, m_uColumnWidth, FALSE);
    SetDlgItemInt(kIdFixed, static_cast<UINT>(m_iFixedCount), FALSE);
    m_bFilling = false;
  }
}

BOOL CDlgSetMerch::OnInitDialog() {
  CReportScheme::Instance()->GetAllReportHeadData(m_mapHeads, 0);
  CDialogEx::OnInitDialog();
  CLanguage::GetInistance().TranslateDialog(m_hWnd, u"158");
  m_WidthSpin.SetBuddy(GetDlgItem(kIdWidth));
  m_WidthSpin.SetRange32(0, static_cast<int>(kMaxWidth));
  m_WidthSpin.SetPos32(100);
  m_FixedSpin.SetBuddy(GetDlgItem(kIdFixed));
  m_FixedSpin.SetRange32(0, kMaxFixed);
  m_FixedSpin.SetPos32(3);
  if (CWnd* shown = GetDlgItem(kIdShown)) shown->SetFocus();
  FillHeadCombo(m_StrInitialHead);
  UpdateData(FALSE);
  return FALSE;
}

void CDlgSetMerch::FillHeadCombo(const CString& StrHead) {
  auto* combo = static_cast<CComboBox*>(GetDlgItem(kIdHeads));
  if (!combo) return;
  combo->ResetContent();
  CString wanted = StrHead;
  if (wanted.IsEmpty() || wanted.CompareNoCase(kHongKong) == 0) wanted = Shown(kHongKong);
  CArray<CString, const CString&> names;
  CReportScheme::Instance()->GetAllHeadNames(names);
  // heads made here and not yet handed to the scheme are offered too
  for (const auto& [name, node] : m_mapHeads) {
    bool listed = false;
    for (INT_PTR i = 0; i < names.GetSize() && !listed; ++i) listed = names[i] == name;
    if (!listed) names.Add(name);
  }
  m_aHeadNames.RemoveAll();
  bool custom = false;
  for (INT_PTR i = 0; i < names.GetSize(); ++i) {
    if (m_mapHeads.find(names[i]) == m_mapHeads.end()) continue;  // deleted here
    const CString shown = Shown(names[i]);
    if (shown == wanted) {
      combo->InsertString(0, shown);
      m_aHeadNames.InsertAt(0, names[i]);
    } else if (shown == kCustom || shown == kCustomTraditional) {
      custom = true;
    } else if (shown == kEmptyHead) {
      continue;
    } else {
      combo->AddString(shown);
      m_aHeadNames.Add(names[i]);
    }
  }
  if (custom) {
    combo->AddString(LgConvertTS(kCustom));
    m_aHeadNames.Add(CString(kCustom));
  }
  combo->SetCurSel(0);
  ShowCurrentHead();
}

CString CDlgSetMerch::GetCurrentHead() const {
  auto* combo = static_cast<CComboBox*>(GetDlgItem(kIdHeads));
  if (!combo) return CString();
  const int sel = combo->GetCurSel();
  if (sel >= 0 && sel < m_aHeadNames.GetSize()) return m_aHeadNames[sel];
  CString text;
  combo->GetWindowText(text);
  return text;
}

T_HeadNode* CDlgSetMerch::CurrentNode() {
  auto it = m_mapHeads.find(GetCurrentHead());
  return it == m_mapHeads.end() ? nullptr : &it->second;
}

void CDlgSetMerch::ShowCurrentHead() {
  T_HeadNode* node = CurrentNode();
  if (!node) return;
  if (CWnd* del = GetDlgItem(kIdDeleteHead)) del->EnableWindow(node->m_iProtected == 0);
  CArray<CString, const CString&> shownNames, others;
  for (INT_PTR i = 0; i < node->m_aHeadInfos.GetSize(); ++i) shownNames.Add(node->m_aHeadInfos[i].m_StrHeadName);
  CReportScheme::Instance()->GetHead(shownNames, others);
  CListBox* shown = List(kIdShown);
  CListBox* rest = List(kIdOthers);
  if (shown) {
    shown->ResetContent();
    for (INT_PTR i = 0; i < shownNames.GetSize(); ++i) shown->AddString(Shown(shownNames[i]));
    shown->Invalidate();
  }
  m_aOtherNames.Copy(others);
  if (rest) {
    rest->ResetContent();
    for (INT_PTR i = 0; i < others.GetSize(); ++i) rest->AddString(Shown(others[i]));
    rest->Invalidate();
  }
  m_uColumnWidth =
      node->m_aHeadInfos.GetSize() > 0 ? static_cast<UINT>(node->m_aHeadInfos[0].m_iHeadWidth) : kNoColumnWidth;
  m_iFixedCount = node->m_iFixedCols;
  UpdateData(FALSE);
}

void CDlgSetMerch::OnHeadChanged() { ShowCurrentHead(); }

std::vector<int> CDlgSetMerch::SelectedRows(CListBox* pList) const {
  std::vector<int> rows;
  if (!pList) return rows;
  const int n = pList->GetSelCount();
  if (n <= 0) return rows;
  rows.resize(static_cast<size_t>(n));
  pList->GetSelItems(n, rows.data());
  std::sort(rows.begin(), rows.end());
  return rows;
}

void CDlgSetMerch::OnAdd() {
  CListBox* rest = List(kIdOthers);
  CListBox* shown = List(kIdShown);
  T_HeadNode* node = CurrentNode();
  const std::vector<int> rows = SelectedRows(rest);
  if (rows.empty() || !node || !shown) return;
  CReportScheme* scheme = CReportScheme::Instance();
  for (int row : rows) {
    if (row < 0 || row >= m_aOtherNames.GetSize()) continue;
    CString text;
    rest->GetText(row, text);
    shown->AddString(text);
    // the column is the stored name's, not the shown text's
    T_HeadInfo info;
    info.m_eReportHeader = scheme->GetReportHeaderEType(m_aOtherNames[row]);
    info.m_iHeadWidth = scheme->GetReportColDefaultWidth(info.m_eReportHeader);
    info.m_StrHeadName = scheme->GetReportHeaderCnName(info.m_eReportHeader);
    node->m_aHeadInfos.Add(info);
  }
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    rest->DeleteString(*it);
    if (*it < m_aOtherNames.GetSize()) m_aOtherNames.RemoveAt(*it);
  }
}

void CDlgSetMerch::OnRemove() {
  CListBox* rest = List(kIdOthers);
  CListBox* shown = List(kIdShown);
  T_HeadNode* node = CurrentNode();
  const std::vector<int> rows = SelectedRows(shown);
  if (rows.empty() || !node || !rest) return;
  if (static_cast<int>(rows.size()) == shown->GetCount()) {
    LgMessageBox(CLanguage::GetInistance().TranslateText(u"dlgsetmerch_366_0", u"不允许全部删除!"),
                 selection::AppName(), 48);
    return;
  }
  for (int row : rows) {
    CString text;
    shown->GetText(row, text);
    rest->AddString(text);
    if (row < node->m_aHeadInfos.GetSize()) m_aOtherNames.Add(node->m_aHeadInfos[row].m_StrHeadName);
  }
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    shown->DeleteString(*it);
    if (*it < node->m_aHeadInfos.GetSize()) node->m_aHeadInfos.RemoveAt(*it);
  }
}

void CDlgSetMerch::MoveShown(bool bUp) {
  CListBox* shown = List(kIdShown);
  T_HeadNode* node = CurrentNode();
  const std::vector<int> rows = SelectedRows(shown);
  if (rows.size() != 1 || !node) return;
  const int row = rows[0];
  const int to = bUp ? row - 1 : row + 1;
  if (to < 0 || to >= shown->GetCount() || to >= node->m_aHeadInfos.GetSize() || row >= node->m_aHeadInfos.GetSize())
    return;
  CString text;
  shown->GetText(row, text);
  shown->DeleteString(row);
  shown->InsertString(to, text);
  shown->SetSel(-1, FALSE);
  shown->SetSel(to, TRUE);
  shown->SetCaretIndex(to);
  const T_HeadInfo moved = node->m_aHeadInfos[row];
  node->m_aHeadInfos[row] = node->m_aHeadInfos[to];
  node->m_aHeadInfos[to] = moved;
}

void CDlgSetMerch::OnUp() { MoveShown(true); }
void CDlgSetMerch::OnDown() { MoveShown(false); }

void CDlgSetMerch::OnShownChanged() {
  CListBox* shown = List(kIdShown);
  T_HeadNode* node = CurrentNode();
  if (!shown || !node) return;
  const int row = shown->GetCaretIndex();
  if (row < 0 || row >= node->m_aHeadInfos.GetSize()) return;
  m_bFilling = true;
  SetDlgItemInt(kIdWidth, static_cast<UINT>(node->m_aHeadInfos[row].m_iHeadWidth), FALSE);
  m_bFilling = false;
  m_uColumnWidth = static_cast<UINT>(node->m_aHeadInfos[row].m_iHeadWidth);
}

void CDlgSetMerch::OnWidthChanged() {
  CListBox* shown = List(kIdShown);
  if (m_bFilling || !shown) return;
  UpdateData(TRUE);
  T_HeadNode* node = CurrentNode();
  const int row = shown->GetCaretIndex();
  if (!node || row < 0 || row >= node->m_aHeadInfos.GetSize() || shown->GetSel(row) <= 0) return;
  node->m_aHeadInfos[row].m_iHeadWidth = static_cast<int32_t>(m_uColumnWidth);
}

void CDlgSetMerch::OnFixedChanged() {
  if (m_bFilling || !List(kIdShown)) return;
  UpdateData(TRUE);
  if (T_HeadNode* node = CurrentNode()) node->m_iFixedCols = m_iFixedCount;
}

void CDlgSetMerch::OnWidthSpin(NMHDR*, LRESULT* pResult) { *pResult = 0; }

void CDlgSetMerch::OnNewHead() {
  CArray<CString, const CString&> names;
  int highest = 22;
  for (const auto& [name, node] : m_mapHeads) {
    names.Add(name);
    names.Add(Shown(name));
    highest = std::max(highest, static_cast<int>(node.m_iReportType));
  }
  CDlgAddGroupName dlg(this);
  dlg.SetExistingNames(names);
  if (dlg.DoModal() != IDOK || dlg.GetName().IsEmpty()) return;
  T_HeadNode node;
  node.m_StrHeadName = dlg.GetName();
  node.m_iFixedCols = 3;
  node.m_iProtected = 0;
  node.m_iFlag = 1;
  node.m_iReportType = highest + 1;
  m_mapHeads[node.m_StrHeadName] = node;
  FillHeadCombo(node.m_StrHeadName);
}

void CDlgSetMerch::OnDeleteHead() {
  T_HeadNode* node = CurrentNode();
  if (!node || node->m_iProtected) return;
  // Escape or the close box keep the head: only OK deletes it
  if (LgMessageBox(CLanguage::GetInistance().TranslateText(u"dlgsetmerch_513_0", u"确认删除"), selection::AppName(),
                   MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
    return;
  m_mapHeads.erase(GetCurrentHead());
  FillHeadCombo(CString());
}

HBRUSH CDlgSetMerch::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  HBRUSH brush = CDialogEx::OnCtlColor(pDC, pWnd, nCtlColor);
  if (nCtlColor == CTLCOLOR_STATIC && pDC) pDC->SetTextColor(RGB(0, 0, 255));
  return brush;
}

BOOL CDlgSetMerch::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) return TRUE;
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) OnCancel();
  return CDialogEx::PreTranslateMessage(pMsg);
}

void CDlgSetMerch::OnOK() {
  CReportScheme::Instance()->ReSetAllReportHeadData(m_mapHeads);
  EndDialog(IDOK);
}
