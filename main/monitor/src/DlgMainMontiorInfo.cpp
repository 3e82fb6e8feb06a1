/*
 * Filters main-force trades of a chosen set of merchs by direction, size and threshold, and shows
 * the hits in a grid inside a dialog panel. ToggleMonitoring starts or stops a run: it fixes the
 * range and threshold, registers for pushes and requests the hits the server already holds.
 * Answers and pushes arrive in OnMonitorData, pass through AddRecord into the record store, and
 * become text rows through MakeRow and FillGridRow. The store, the row list and the grid are
 * separate copies: list row i sits in grid row i + 1, below the header, and code that changes one
 * has to keep the others in step. Settings and the top rows travel through XML, and FromXml can
 * restart monitoring from them.
 */
#include "DlgMainMontiorInfo.h"

#include <tinyxml.h>

#include <ctime>

#include "AbsCenterManager.h"
#include "BlockConfig.h"
#include "BlockManager.h"
#include "Breed.h"
#include "EtcXmlConfig.h"
#include "FinanceData.h"
#include "FloatFormat.h"
#include "GridCellSys.h"
#include "GridQuoteCells.h"
#include "IoViewMainMonitoring.h"
#include "Language.h"
#include "Market.h"
#include "Merch.h"
#include "MerchManager.h"
#include "MessageBoxFront.h"
#include "MmiReqPlugIn.h"
#include "MmiReqQuote.h"
#include "MmiRespPlugIn.h"
#include "NewMenu.h"
#include "QintorDoc.h"
#include "RealtimePrice.h"
#include "SelectionHooks.h"
#include "TextCoding.h"
#include "UtilTool.h"

// Button clicks and combo changes are not in this map, because the OnCommand override takes them
// before the map is searched.
BEGIN_MESSAGE_MAP(CDlgMainMontiorInfo, CResizingDialog)
ON_WM_SIZE()
ON_WM_TIMER()
ON_WM_ERASEBKGND()
ON_WM_CTLCOLOR()
ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

namespace {
// One set of alert callbacks serves all panels of the process. The function-local static is built
// on first use, so SetMainMonitorAlerts can run before any panel exists. A callback may stay null,
// and OnMonitorData tests each one before calling it.
T_MainMonitorAlerts& MmAlerts() {
  static T_MainMonitorAlerts s_alerts;
  return s_alerts;
}
// A null pointer, as TinyXML returns for a missing attribute, gives an empty string.
CString MmFromUtf8(const char* s) { return s ? CString(_Utf8ToUnicode(s).c_str()) : CString(); }
// Null and text without leading digits both give 0, so a damaged number in the settings turns into
// index or flag 0 and is not reported.
int MmInt(const char* s) { return s ? static_cast<int>(strtol(s, nullptr, 10)) : 0; }
// Writes a leading space before the attribute, so calls can follow one another directly after a
// tag name. %S takes the narrow name inside the wide format string.
void MmAttribute(CString& out, const char* name, const CString& value) {
  // outside texts (server names, user names) are escaped
  out.AppendFormat(u" %S=\"%s\"", name, XmlEscapeString(value).GetString());
}
}  // namespace

// Records without a merch go behind those with one, which also keeps the last comparison from
// following a null pointer. Volume, price and code break ties within one time. The direction is
// not compared, so two records that differ in nothing else count as equivalent.
bool T_MMRecordLess::operator()(const T_MMRecord& a, const T_MMRecord& b) const {
  if (!a.m_pMerch) return false;
  if (!b.m_pMerch) return true;
  if (a.m_iTime != b.m_iTime) return a.m_iTime < b.m_iTime;
  if (a.m_fVolume != b.m_fVolume) return a.m_fVolume < b.m_fVolume;
  if (a.m_fPrice != b.m_fPrice) return a.m_fPrice < b.m_fPrice;
  return a.m_pMerch->m_StrMerchCode.CompareNoCase(b.m_pMerch->m_StrMerchCode) < 0;
}

void SetMainMonitorAlerts(const T_MainMonitorAlerts& Alerts) { MmAlerts() = Alerts; }
const T_MainMonitorAlerts& GetMainMonitorAlerts() { return MmAlerts(); }

// The grid starts with no rows or columns; its window and header come later, in SetupGrid. The
// choice lists are filled here already because they need no window.
CDlgMainMontiorInfo::CDlgMainMontiorInfo(CAbsCenterManager* pCenter)
    : CResizingDialog(IDD, nullptr), m_pCenter(pCenter), m_Grid(0, 0, 0, 0) {
  // Without a center from the caller, the one of the open document is used. It can still be null
  // afterwards, so methods that need it check it.
  if (!m_pCenter)
    if (CQintorDoc* doc = GetAppDocument()) m_pCenter = doc->m_pAbsCenterManager;
  BuildChoiceLists();
}

CDlgMainMontiorInfo::~CDlgMainMontiorInfo() {
  // The window has to go while this object is still complete. In the base destructor the overrides
  // of this class would no longer be reached.
  if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
}

// Fills the three choice lists in the order MatchesCondition relies on: directions 0 = A, 1 = B, 2
// = no filter; items 0 = volume, 1 = amount, 2 = market value; conditions 0 = greater, 1 = less.
// The saved settings hold these positions too, so reordering the rows would change the meaning of
// stored files.
void CDlgMainMontiorInfo::BuildChoiceLists() {
  struct Row {
    CArray<T_BssItem>* list;
    const char16_t* text;
    const char16_t* key;
  };
  // clang-format off
  const Row rows[] = {
      {&m_aDirections, u"A(买)", u"DlgMainMontiorInfo_104_0"}, {&m_aDirections, u"B(卖)", u"DlgMainMontiorInfo_107_0"},
      {&m_aDirections, u"X(不指定)", u"DlgMainMontiorInfo_110_0"},
      {&m_aItems, u"成交量", u"DlgMainMontiorInfo_118_0"}, {&m_aItems, u"成交额", u"DlgMainMontiorInfo_122_0"},
      {&m_aItems, u"市值", u"DlgMainMontiorInfo_123_0"},
      {&m_aConditions, u"大于", u"DlgMainMontiorInfo_128_0"}, {&m_aConditions, u"小于", u"DlgMainMontiorInfo_131_0"},
  };
  // clang-format on
  m_aDirections.RemoveAll();
  m_aItems.RemoveAll();
  m_aConditions.RemoveAll();
  for (const Row& r : rows) {
    // The list size before the insert serves as the item's number, so numbering starts at 0 in
    // each list. Since the lists are emptied first, a second call after a language change gives
    // the same numbers.
    T_BssItem item{static_cast<int32_t>(r.list->GetSize()), LgTranslateText(r.key, r.text), EBSNone, -1, 0, 0, 0, u""};
    r.list->Add(item);
  }
}

// Tests one record against the direction, item and condition chosen in the panel. Direction index
// 2 lets any direction through. With item 1, greater and a threshold of 4000, a trade of 500 at
// 10.0 gives 5000 and passes; with item 0 the same trade is judged by 500 and fails.
bool CDlgMainMontiorInfo::MatchesCondition(const T_MMRecord& r) const {
  if (m_iDirectionIndex == 0 && r.m_cDirection != 'A') return false;
  if (m_iDirectionIndex == 1 && r.m_cDirection != 'B') return false;
  const float t = m_fThreshold;
  if (m_iItemIndex == 0 || m_iItemIndex == 1) {
    const float v = m_iItemIndex == 0 ? r.m_fVolume : r.m_fVolume * r.m_fPrice;
    // Volume and amount must differ from the threshold, while the market value below also passes
    // as greater when it equals it.
    if (m_iConditionIndex == 0) return v > t;
    if (m_iConditionIndex == 1) return v < t;
    return false;
  }
  if (m_iItemIndex == 2) {
    const CMerch* m = r.m_pMerch;
    // The market value needs the merch's share count, so its records are rejected until the
    // finance data is there. ToggleMonitoring requests that data when a run with this item starts.
    if (!m || !m->m_pFinanceDataNew) return false;
    const float x = m->m_pRealtimePrice ? m->m_pRealtimePrice->m_fPriceNew * m->m_pFinanceDataNew->m_fTotalShares
                                        : m->m_pFinanceDataNew->GetSlotFloat(8) * 0.f;
    if (m_iConditionIndex == 0) return x >= t;
    if (m_iConditionIndex == 1) return x < t;
  }
  return false;
}

// Compares pointers, not codes, so the merch must be the same object the range was loaded with.
// The scan is linear, and AddRecord runs it once per record.
bool CDlgMainMontiorInfo::IsInRange(const CMerch* pMerch) const {
  if (!pMerch || !m_bHasOwner) return false;
  for (INT_PTR i = 0; i < m_aRangeMerchs.GetSize(); ++i)
    if (m_aRangeMerchs[i] == pMerch) return true;
  return false;
}

// Puts a record that passes the range and the condition into the store. The result is true only
// for a live hit that was also listed. A record from a full answer returns false even when stored,
// because OnMonitorData builds the list in one go afterwards.
bool CDlgMainMontiorInfo::AddRecord(CMerch* pMerch, const T_MMRecord& Record, bool bLive) {
  if (!pMerch || !IsInRange(pMerch)) return false;
  T_MMRecord r = Record;
  // The merch is set before the test, since the market value condition reads it from the record.
  r.m_pMerch = pMerch;
  if (!MatchesCondition(r)) return false;
  m_setRecords.insert(r);
  if (m_setRecords.size() >= kStoreLimit) m_setRecords.erase(std::prev(m_setRecords.end()));
  if (!bLive) return false;
  // the newest push on top, directly under the header
  m_aListRows.insert(m_aListRows.begin(), MakeRow(pMerch, r));
  if (m_Grid.m_hWnd) {
    // With only the header present there is no row 1 to insert before, so -1 asks the grid to
    // append.
    const int at = m_Grid.GetRowCount() > 1 ? 1 : -1;
    const int row = m_Grid.InsertRow(u"", at);
    if (row >= 0) FillGridRow(row, m_aListRows.front());
  }
  return true;
}

// Cuts the store and, on request, the list back to the limit. List and grid lose their last rows
// together, which keeps list row i in grid row i + 1.
void CDlgMainMontiorInfo::TrimRecords(bool bList) {
  while (m_setRecords.size() > kStoreLimit) m_setRecords.erase(std::prev(m_setRecords.end()));
  // the list's limit counts its header row
  if (bList)
    while (m_aListRows.size() + 1 > kStoreLimit) {
      m_aListRows.pop_back();
      if (m_Grid.m_hWnd && m_Grid.GetRowCount() > 1) m_Grid.DeleteRow(m_Grid.GetRowCount() - 1);
    }
}

// Fills the range from its kind: 0 is a market found by id, 1 a user block found by name, 2 a
// configured block found by id. The old range is emptied first, so a failed lookup leaves none
// behind. An unknown market id still returns true with an empty range, so test the array size and
// not the result, as ToggleMonitoring does.
bool CDlgMainMontiorInfo::LoadRange() {
  m_aRangeMerchs.RemoveAll();
  if (m_iRangeKind == 0) {
    if (!m_pCenter) return false;
    for (CBreed* breed : m_pCenter->GetMerchManager().m_BreedListPtr) {
      if (!breed) continue;
      for (CMarket* market : breed->m_MarketListPtr)
        if (market && market->m_MarketInfo.m_iMarketId == m_iRangeId) {
          for (INT_PTR i = 0; i < market->m_MerchsPtr.GetSize(); ++i) m_aRangeMerchs.Add(market->m_MerchsPtr[i]);
          return true;
        }
    }
    return true;
  }
  if (m_iRangeKind == 1) {
    T_Block* block = CUserBlockManager::Instance()->GetBlock(m_StrRangeName);
    if (!block) return false;
    m_aRangeMerchs.Copy(block->m_aMerchs);
    return true;
  }
  if (m_iRangeKind == 2) {
    CBlockLikeMarket* block = CBlockConfig::Instance()->FindBlock(m_iRangeId);
    if (!block) return false;
    m_aRangeMerchs.Copy(block->m_blockInfo.m_aSubMerchs);
    return true;
  }
  return false;
}

// Writes the settings as attributes for FromXml to read back. Several names differ from their
// content: RangeIndex is the direction, ValueIndex the item, MMLeft the kind of range, and
// MM_MarketName also carries block names. Renaming them would make existing files lose those
// settings.
CString CDlgMainMontiorInfo::SettingsToXml() const {
  CString out, n;
  n.Format(u"%d", m_iRangeId);
  MmAttribute(out, "MM_MarketId", n);
  MmAttribute(out, "MM_MarketName", m_StrRangeName);
  n.Format(u"%d", m_iDirectionIndex);
  MmAttribute(out, "RangeIndex", n);
  n.Format(u"%d", m_iItemIndex);
  MmAttribute(out, "ValueIndex", n);
  n.Format(u"%d", m_iConditionIndex);
  MmAttribute(out, "CondictIndex", n);
  // Three decimals are kept, so a threshold of 0.0004 is stored as 0.000.
  n.Format(u"%.03f", m_fThreshold);
  MmAttribute(out, "MMValue", n);
  n.Format(u"%d", m_iSound ? 1 : 0);
  MmAttribute(out, "Sound", n);
  n.Format(u"%d", m_iTipWnd ? 1 : 0);
  MmAttribute(out, "Tipwind", n);
  n.Format(u"%d", m_iRangeKind);
  MmAttribute(out, "MMLeft", n);
  // The closing space separates the last attribute from whatever the caller appends.
  out += u" ";
  return out;
}

// Saves the display texts of the top rows, at most kSavedRows of them. Neither record nor merch is
// stored, so restored rows can be shown but not filtered or recalculated.
CString CDlgMainMontiorInfo::RowsToXml() const {
  if (m_aListRows.empty()) return CString();
  CString out = u"<MM_Data>\n";
  const size_t n = std::min<size_t>(m_aListRows.size(), kSavedRows);
  for (size_t i = 0; i < n; ++i) {
    const T_MMdataXml& r = m_aListRows[i];
    out += u"<MM_Row";
    MmAttribute(out, "time", r.m_StrTime);
    MmAttribute(out, "code", r.m_StrCode);
    MmAttribute(out, "name", r.m_StrName);
    MmAttribute(out, "new", r.m_StrNew);
    MmAttribute(out, "rise", r.m_StrRise);
    MmAttribute(out, "rise_per", r.m_StrRisePer);
    MmAttribute(out, "dir", r.m_StrDir);
    MmAttribute(out, "vol", r.m_StrVol);
    out += u" />\n";
  }
  out += u"</MM_Data>\n";
  return out;
}

// Takes over the settings and rows written by SettingsToXml and RowsToXml. An attribute that is
// missing leaves its member as it was. The window part at the end runs only once the panel has
// both an owner and a window.
void CDlgMainMontiorInfo::FromXml(TiXmlElement* e) {
  if (!e) return;
  // While this flag is set, RebuildRows leaves the list alone. Without it, the start of monitoring
  // below would clear the rows just restored. A full answer that arrives after the flag is reset
  // does replace them.
  m_bLoading = true;
  if (const char* v = e->Attribute("MM_MarketId")) m_iRangeId = MmInt(v);
  if (const char* v = e->Attribute("MM_MarketName")) m_StrRangeName = MmFromUtf8(v).Left(kNameChars);
  if (const char* v = e->Attribute("RangeIndex")) m_iDirectionIndex = MmInt(v);
  if (const char* v = e->Attribute("ValueIndex")) m_iItemIndex = MmInt(v);
  if (const char* v = e->Attribute("CondictIndex")) m_iConditionIndex = MmInt(v);
  if (const char* v = e->Attribute("MMValue")) {
    m_fThreshold = static_cast<float>(strtod(v, nullptr));
    // The text is set along with the number, because the edit box shows the text and
    // ToggleMonitoring parses the threshold from it again.
    m_StrThreshold.Format(u"%.3f", m_fThreshold);
  }
  if (const char* v = e->Attribute("Sound")) m_iSound = MmInt(v);
  if (const char* v = e->Attribute("Tipwind")) m_iTipWnd = MmInt(v);
  if (const char* v = e->Attribute("MMLeft")) m_iRangeKind = MmInt(v);
  // The first child element is taken as the row container whatever its name.
  if (TiXmlElement* first = e->FirstChildElement()) {
    m_aSavedRows.RemoveAll();
    T_MMdataXml row;
    int count = 0;
    for (TiXmlElement* r = first->FirstChildElement(); r && count < kStoreLimit; r = r->NextSiblingElement(), ++count) {
      struct Field {
        const char* name;
        CString* text;
      };
      const Field fields[] = {{"time", &row.m_StrTime}, {"code", &row.m_StrCode}, {"name", &row.m_StrName},
                              {"new", &row.m_StrNew},   {"rise", &row.m_StrRise}, {"rise_per", &row.m_StrRisePer},
                              {"dir", &row.m_StrDir},   {"vol", &row.m_StrVol}};
      for (const Field& f : fields)
        if (const char* v = r->Attribute(f.name)) *f.text = MmFromUtf8(v);
      m_aSavedRows.Add(row);
    }
    m_aListRows.assign(m_aSavedRows.GetData(), m_aSavedRows.GetData() + m_aSavedRows.GetSize());
    // The mark makes FillGridRow draw the row as an old one and OnRangeQuote pass over it.
    for (T_MMdataXml& r : m_aListRows) r.m_bSaved = true;
  }
  if (m_pOwner && m_hWnd) {
    FillSavedRows();
    WriteControls();
    UpdateRunState();
    ToggleMonitoring();
  }
  m_bLoading = false;
}

// ---- the panel window ----

namespace {

// One grid column: its place in the table is its place on screen, while kind tells FillGridRow how
// to colour it. The two differ at the end, where column 6 has kind 8 and column 7 has kind 7, so a
// test on kind must not be given a column index.
struct T_MmColumn {
  int kind;
  const char16_t* key;
  const char16_t* text;
  int width;
};
// clang-format off
const T_MmColumn kMmColumns[8] = {
  {0, u"DlgMainMontiorInfo_58_0", u"时间", 50},      {1, u"DlgMainMontiorInfo_66_0", u"代码", 80},
  {2, u"DlgMainMontiorInfo_59_0", u"商品", 150},     {3, u"DlgMainMontiorInfo_60_0", u"最新价格", 70},
  {4, u"DlgMainMontiorInfo_61_0", u"涨跌", 70},      {5, u"DlgMainMontiorInfo_62_0", u"涨幅", 70},
  {8, u"DlgMainMontiorInfo_65_0", u"方向", 50},      {7, u"DlgMainMontiorInfo_64_0", u"成交量", 120},
};
// clang-format on
constexpr UINT kMmCellFormat = 2086, kMmHeadFormat = 38;
// Background that sets rows restored from XML apart from the hits of the current run.
constexpr COLORREF kMmSavedBack = 12829635;

}  // namespace

// Falls back to black and light grey when no owner is set, so the panel can be painted before it
// is attached to a view.
COLORREF CDlgMainMontiorInfo::Color(int iIndex) const {
  if (m_pOwner) return m_pOwner->GetIoViewColor(iIndex);
  return iIndex == ESCBackground ? RGB(0, 0, 0) : RGB(200, 200, 200);
}

const LOGFONT* CDlgMainMontiorInfo::SmallFont() const { return m_pOwner ? m_pOwner->GetIoViewFont(1) : nullptr; }

// The last column is named after what MakeRow puts there: the volume for item 0, the amount for
// the other two. Choosing the market value therefore also shows the amount.
CString CDlgMainMontiorInfo::ColumnHeader(int iColumn) const {
  if (iColumn < 0 || iColumn >= 8) return CString();
  if (iColumn == 7 && m_iItemIndex != 0) return LgTranslateText(u"DlgMainMontiorInfo_64_1", u"成交额");
  return LgTranslateText(kMmColumns[iColumn].key, kMmColumns[iColumn].text);
}

// Marks the panel as a child before the window exists, since messages can arrive during creation
// and the key and closing handlers depend on the mark.
bool CDlgMainMontiorInfo::CreatePanel(CWnd* pParent) {
  m_bChild = true;
  if (!Create(IDD, pParent)) return false;
  ShowWindow(SW_SHOW);
  return true;
}

// The order matters. The scroll bars must exist before SetupGrid attaches them, and the combo
// boxes must be filled before WriteControls selects an entry. The timer runs from here on, but
// OnTimer does no work for it until monitoring is running.
BOOL CDlgMainMontiorInfo::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  CRect bar(0, 0, 0, 0);
  if (m_VBar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, this, &bar, kVBarId)) m_VBar.SetScrollRange(0, 10, TRUE);
  if (m_HBar.Create(WS_CHILD | SBS_HORZ, this, &bar, kHBarId)) m_HBar.SetScrollRange(0, 10, TRUE);
  LoadRange();
  InitChoices();
  SetupGrid();
  WriteControls();
  SetTimer(kPushTimer, kPushPeriod, nullptr);
  RecalcLayout();
  return TRUE;
}

// Resetting a combo box also drops its selection, so callers with a window follow this with
// WriteControls.
void CDlgMainMontiorInfo::InitChoices() {
  BuildChoiceLists();
  if (!m_hWnd) return;
  const struct {
    UINT id;
    CArray<T_BssItem>* list;
  } combos[] = {{kIdDirection, &m_aDirections}, {kIdItem, &m_aItems}, {kIdCondition, &m_aConditions}};
  for (const auto& c : combos) {
    SendDlgItemMessage(c.id, CB_RESETCONTENT, 0, 0);
    for (INT_PTR i = 0; i < c.list->GetSize(); ++i)
      SendDlgItemMessage(c.id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(c.list->GetAt(i).m_StrName.GetString()));
  }
}

void CDlgMainMontiorInfo::WriteControls() {
  if (!m_hWnd) return;
  SetDlgItemText(kIdRangeName, m_StrRangeName);
  SendDlgItemMessage(kIdDirection, CB_SETCURSEL, static_cast<WPARAM>(m_iDirectionIndex), 0);
  SendDlgItemMessage(kIdItem, CB_SETCURSEL, static_cast<WPARAM>(m_iItemIndex), 0);
  SendDlgItemMessage(kIdCondition, CB_SETCURSEL, static_cast<WPARAM>(m_iConditionIndex), 0);
  SetDlgItemText(kIdThreshold, m_StrThreshold);
  CheckDlgButton(kIdSound, m_iSound ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kIdTipWnd, m_iTipWnd ? BST_CHECKED : BST_UNCHECKED);
}

// Copies the controls into the members. The threshold is taken as text only; m_fThreshold keeps
// its value until ToggleMonitoring parses the text, so an edit does not shift the filter by
// itself. The sound box is not read here because OnCommand records each click on it.
void CDlgMainMontiorInfo::ReadControls() {
  if (!m_hWnd) return;
  GetDlgItemText(kIdRangeName, m_StrRangeName);
  auto sel = [&](UINT id, int& out) {
    const int v = static_cast<int>(SendDlgItemMessage(id, CB_GETCURSEL, 0, 0));
    // CB_GETCURSEL returns -1 when nothing is selected, and the former choice then stays.
    if (v >= 0) out = v;
  };
  sel(kIdDirection, m_iDirectionIndex);
  sel(kIdItem, m_iItemIndex);
  sel(kIdCondition, m_iConditionIndex);
  GetDlgItemText(kIdThreshold, m_StrThreshold);
  m_StrThreshold.Trim();
  m_iTipWnd = IsDlgButtonChecked(kIdTipWnd) == BST_CHECKED ? 1 : 0;
}

// Creates the grid window on the first call and reuses it later. Colours, format and font go to
// the four default cells, one for each mix of fixed and normal row and column.
void CDlgMainMontiorInfo::SetupGrid() {
  if (!m_Grid.m_hWnd) {
    const CRect empty(0, 0, 0, 0);
    if (!m_Grid.Create(empty, this, kGridId, WS_CHILD | WS_VISIBLE | WS_TABSTOP)) return;
  }
  m_Grid.SetDefCellWidth(50);
  m_Grid.SetGridBkColor(Color(ESCBackground));
  for (BOOL fr : {FALSE, TRUE})
    for (BOOL fc : {FALSE, TRUE}) {
      CGridDefaultCell* d = m_Grid.GetDefaultCell(fr, fc);
      d->SetBackClr(Color(ESCBackground));
      d->SetTextClr(Color(ESCText));
      d->SetFormat(kMmCellFormat);
      d->SetFont(SmallFont());
    }
  m_Grid.SetXScrollBars(m_HBar.m_hWnd ? &m_HBar : nullptr, m_VBar.m_hWnd ? &m_VBar : nullptr);
  m_Grid.SetGridLines(0);
  m_Grid.SetSingleRowSelection(TRUE);
  m_Grid.SetHeaderSort(FALSE);
  m_Grid.SetEditable(FALSE);
  SetupHeader(true);
}

// With bStructure the columns, the fixed header row and the default widths are set up as well.
// Without it only the look and captions are renewed, so widths scaled by OnFontChanged survive.
void CDlgMainMontiorInfo::SetupHeader(bool bStructure) {
  if (!m_Grid.m_hWnd) return;
  if (bStructure) {
    m_Grid.SetColumnCount(8);
    // A row must exist before it can be made the fixed header. Rows already present are kept.
    if (m_Grid.GetRowCount() < 1) m_Grid.SetRowCount(1);
    m_Grid.SetFixedRowCount(1);
  }
  for (int c = 0; c < 8 && c < m_Grid.GetColumnCount(); ++c) {
    if (bStructure) m_Grid.SetColumnWidth(c, kMmColumns[c].width);
    m_Grid.SetItemFont(0, c, SmallFont());
    m_Grid.SetItemBkColour(0, c, Color(ESCBackground));
    m_Grid.SetItemFgColour(0, c, Color(ESCText));
    m_Grid.SetItemTextFormat(0, c, kMmHeadFormat);
    m_Grid.SetItemText(0, c, ColumnHeader(c));
    m_Grid.SetItemData(0, c, kMmColumns[c].kind);
    if (auto* cell = dynamic_cast<CGridCellSys*>(m_Grid.GetCell(0, c))) cell->SetBorderFlags(0x80, true);
  }
}

// Turns a record into display texts. For an item other than 0, 300 shares at 10.50 show as the
// amount 3150 with two decimals; for item 0 the 300 itself is shown.
T_MMdataXml CDlgMainMontiorInfo::MakeRow(CMerch* pMerch, const T_MMRecord& r) const {
  T_MMdataXml row;
  const time_t t = static_cast<time_t>(r.m_iTime);
  struct tm lt {};
  // The time already carries the market's clock, so converting to local time would shift it a
  // second time. A value of 34200 seconds gives 09:30 on any machine.
  gmtime_r(&t, &lt);  // the market's fields (zone +8) kept as GMT
  row.m_StrTime.Format(u"%02d:%02d", lt.tm_hour, lt.tm_min);
  row.m_StrCode = pMerch->m_StrMerchCode;
  row.m_StrName = CUtilTool::GetInistance().GetMerchNameUseLanguage(*pMerch);
  row.m_StrNew = Float2String(r.m_fPrice, pMerch->m_iSaveDec, 0, 0, 0);  // the merch's own decimals
  // This exact text, with its leading space, marks a change that is not known yet. OnRangeQuote
  // looks for it to find the rows it has to complete.
  row.m_StrRise = u" -";
  row.m_StrRisePer = u" -";
  const float prev = pMerch->m_pRealtimePrice ? pMerch->m_pRealtimePrice->m_fPricePrevClose : 0.f;
  // Both prices must be present, which also rules out a division by zero. At 10.50 against a
  // previous close of 10.00 the change is 0.50 and the percentage 5.00.
  if (r.m_fPrice != 0.f && prev != 0.f) {
    row.m_StrRise = Float2SymbolString(r.m_fPrice - prev, 0.f, pMerch->m_iSaveDec, 0, 0, 0, 0);
    row.m_StrRisePer = Float2SymbolString((r.m_fPrice - prev) / prev * 100.f, 0.f, 2, 0, 0, 0, 0);
  }
  const float value = m_iItemIndex != 0 ? r.m_fVolume * r.m_fPrice : r.m_fVolume;
  // shares are whole; an amount keeps its cents
  row.m_StrVol = m_bHasOwner ? Float2MorvaneString2(0, value, m_iItemIndex != 0 ? 2 : 0, 0, 0) : CString(u"-");
  // A record without a direction shows X. The step through unsigned char keeps a byte above 127
  // from becoming a negative value when widened.
  row.m_StrDir = CString(static_cast<char16_t>(static_cast<unsigned char>(r.m_cDirection ? r.m_cDirection : 'X')));
  return row;
}

// Writes one list row into an existing grid row. The texts array must follow the column order of
// kMmColumns, because both are read with the same index.
void CDlgMainMontiorInfo::FillGridRow(int iRow, const T_MMdataXml& row) {
  const CString* texts[8] = {&row.m_StrTime, &row.m_StrCode, &row.m_StrName, &row.m_StrNew,
                             &row.m_StrRise, &row.m_StrRisePer, &row.m_StrDir, &row.m_StrVol};
  const COLORREF back = row.m_bSaved ? kMmSavedBack : Color(ESCBackground);
  for (int c = 0; c < 8; ++c) {
    const int kind = kMmColumns[c].kind;
    const bool symbol = !row.m_bSaved && kind >= 3 && kind <= 5;
    // The cell type is set before the other properties, as the cast further down needs the symbol
    // cell in place. Price, change and percentage of live rows get symbol cells; a restored row
    // has plain ones and one text colour.
    m_Grid.SetCellType(iRow, c, symbol ? RUNTIME_CLASS(CGridCellSymbol) : RUNTIME_CLASS(CGridCellSys));
    m_Grid.SetItemTextFormat(iRow, c, kMmCellFormat);
    m_Grid.SetItemBkColour(iRow, c, back);
    m_Grid.SetItemFont(iRow, c, SmallFont());
    COLORREF fg = Color(ESCText);
    if (!row.m_bSaved) {
      if (kind == 3) fg = Color(ESCLatestPrice);
      if (kind == 4) fg = Color(ESCChange);
      if (kind == 5) fg = Color(ESCChangeVolume);
      if (kind == 7) fg = Color(ESCSingleVolume);
      if (kind == 8) fg = row.m_StrDir == u"A" ? Color(ESCRise) : row.m_StrDir == u"B" ? Color(ESCFall) : Color(ESCKeep);
    }
    m_Grid.SetItemFgColour(iRow, c, fg);
    if (auto* sym = dynamic_cast<CGridCellSymbol*>(m_Grid.GetCell(iRow, c))) {
      // the price keeps its own colour; the changes show only a leading "-"
      sym->SetKeepTextColour(kind == 3);
      sym->SetSignFlags(kind == 3 ? 0x7 : 0x4);
    }
    m_Grid.SetItemText(iRow, c, *texts[c]);
  }
}

// Rewrites the whole grid from the list, with one row more for the header. Cells hold their own
// colours and fonts, so this is also how a new colour or font reaches rows already shown.
void CDlgMainMontiorInfo::SyncList() {
  if (!m_Grid.m_hWnd) return;
  m_Grid.PrepareRowsChange();
  m_Grid.SetRowCount(static_cast<int>(m_aListRows.size()) + 1);
  for (size_t i = 0; i < m_aListRows.size(); ++i) FillGridRow(static_cast<int>(i) + 1, m_aListRows[i]);
  m_Grid.FinishRowsChange();
  RecalcLayout();
  m_Grid.Refresh();
}

void CDlgMainMontiorInfo::FillSavedRows() {
  // With nothing saved the method leaves early, so it does not clear a list that holds live hits.
  if (!m_pOwner || m_aSavedRows.GetSize() == 0) return;
  m_aListRows.clear();
  for (INT_PTR i = 0; i < m_aSavedRows.GetSize(); ++i) {
    T_MMdataXml row = m_aSavedRows[i];
    row.m_bSaved = true;
    m_aListRows.push_back(row);
  }
  SyncList();
}

// Builds the list anew from the store and thereby drops rows restored from XML. The range and
// condition are tested again, because the settings may have changed since a record was stored.
void CDlgMainMontiorInfo::RebuildRows() {
  m_bListReady = false;
  if (!m_bLoading) {
    m_aListRows.clear();
    for (const T_MMRecord& r : m_setRecords) {
      // The header counts towards the limit, so the list ends at kStoreLimit - 1 rows, the same
      // bound TrimRecords keeps.
      if (m_aListRows.size() + 1 >= kStoreLimit) break;
      if (IsInRange(r.m_pMerch) && MatchesCondition(r)) m_aListRows.push_back(MakeRow(r.m_pMerch, r));
    }
    SetupHeader(m_Grid.m_hWnd && m_Grid.GetRowCount() <= 1);
    SyncList();
  }
  // Set even when loading skipped the rebuild. RegisterPush and incoming pushes are refused while
  // this flag is false.
  m_bListReady = true;
}

// Places the grid below the marker control, with 18 pixels at the right for the vertical bar. The
// default columns add up to 660, so a client area 600 wide and 400 high shows the horizontal bar.
// With the marker at 60, the grid then gets 582 by 322 pixels.
void CDlgMainMontiorInfo::RecalcLayout() {
  // Size messages arrive while the dialog is still being created, before there is a grid to place.
  if (!m_hWnd || !m_Grid.m_hWnd) return;
  CRect rc;
  GetClientRect(&rc);
  int top = 0;
  if (CWnd* mark = GetDlgItem(kIdListTop)) {
    CRect m;
    mark->GetWindowRect(&m);
    ScreenToClient(&m);
    top = m.top;
  }
  int total = 0;
  for (int c = 0; c < m_Grid.GetColumnCount(); ++c) total += m_Grid.GetColumnWidth(c);
  const bool hbar = total > rc.Width();
  const int bottom = hbar ? rc.bottom - 18 : rc.bottom;
  m_Grid.MoveWindow(0, top, std::max(0, rc.Width() - 18), std::max(0, bottom - top), TRUE);
  if (m_VBar.m_hWnd) m_VBar.MoveWindow(rc.right - 18, top, 18, std::max(0, bottom - top), TRUE);
  if (m_HBar.m_hWnd) {
    m_HBar.ShowWindow(hbar ? SW_SHOW : SW_HIDE);
    if (hbar) m_HBar.MoveWindow(0, rc.bottom - 18, rc.Width(), 18, TRUE);
  }
}

void CDlgMainMontiorInfo::OnSize(UINT nType, int cx, int cy) {
  CResizingDialog::OnSize(nType, cx, cy);
  RecalcLayout();
}

// With bOnlyActive the message appears only if the owner is the active view, so a panel restarted
// by FromXml in the background does not interrupt the user.
void CDlgMainMontiorInfo::ShowRefusal(const CString& StrKey, const CString& StrText, bool bOnlyActive) {
  if (bOnlyActive && !(m_pOwner && m_pOwner->IsActiveIoView())) return;
  LgMessageBox(LgTranslateText(StrKey, StrText), CString(), MB_OK);
}

// Starts a stopped panel or stops a running one; returns true if the state was switched. It needs
// a range with merchs and a threshold text, and otherwise explains the refusal. The store is
// emptied in both directions, but on a stop the listed rows remain visible.
bool CDlgMainMontiorInfo::ToggleMonitoring() {
  // For range id -2 the merchs are read again at every call, so changes to that range are picked
  // up.
  if (m_iRangeId == -2 || m_aRangeMerchs.GetSize() == 0) LoadRange();
  if (m_aRangeMerchs.GetSize() > 0 && !m_StrThreshold.IsEmpty()) {
    // Text that is not a number is parsed as 0 and is accepted as that threshold.
    m_fThreshold = static_cast<float>(_wtof(m_StrThreshold.GetString()));
    m_setRecords.clear();
    if (m_pOwner) m_pOwner->ClearAttendMerchs();
    if (!m_bRunning) {
      // Must come before RegisterPush, which sends nothing until the rebuild has set m_bListReady.
      // The store is empty here, so this also clears the rows of the previous run, except while
      // FromXml is loading.
      RebuildRows();
      RegisterPush(m_iRangeId, CString(), true);
      if (m_pOwner) {
        m_pOwner->RefreshRangePrices();
        if (m_iItemIndex == 2)
          for (INT_PTR i = 0; i < m_aRangeMerchs.GetSize(); ++i) m_pOwner->RequestFinanceFile(m_aRangeMerchs[i]);
      }
    }
    m_bRunning = !m_bRunning;
    UpdateRunState();
    if (m_bRunning)
      RequestMonitorData();
    else
      CancelPush();
    return true;
  }
  if (m_aRangeMerchs.GetSize() > 0) {
    m_bRunning = false;
    UpdateRunState();
    ShowRefusal(u"DlgMainMontiorInfo_797_0", u"请输入一个数值!", true);
    return false;
  }
  if (m_iRangeId < 1) {
    ShowRefusal(u"DlgMainMontiorInfo_800_0", u"当前组合内没有商品!", false);
  } else {
    m_bRunning = false;
    UpdateRunState();
    ShowRefusal(u"DlgMainMontiorInfo_796_0", u"请选择一个市场或者板块!", true);
  }
  return false;
}

// Lets the user pick a range through the selection hook; without a hook nothing happens. The
// controls are read first, as WriteControls at the end would otherwise overwrite a threshold typed
// but not yet taken over.
void CDlgMainMontiorInfo::SelectRange() {
  ReadControls();
  // the plate choice comes with the selection library
  auto pfnSelect = GetSelectionHooks().pfnSelectPlate;
  if (!pfnSelect) return;
  // The hook works on copies, so a cancelled choice leaves the current range untouched.
  int iTab = m_iRangeKind, iId = m_iRangeId;
  CString StrName = m_StrRangeName;
  CArray<CMerch*, CMerch*> aMerchs;
  if (!pfnSelect(this, m_pCenter ? &m_pCenter->GetMerchManager() : nullptr, iTab, iId, StrName, aMerchs)) return;
  m_iRangeKind = iTab == 0 ? 0 : iTab == 1 ? 1 : 2;
  m_iRangeId = iId;
  m_StrRangeName = LgConvertTS(StrName);
  m_aRangeMerchs.Copy(aMerchs);
  WriteControls();
}

// Locks the range and filter controls during a run, so the records in the store and the rows on
// screen stay under one condition. The sound and tip boxes remain usable.
void CDlgMainMontiorInfo::UpdateRunState() {
  if (!m_hWnd) return;
  SetDlgItemText(kIdStart, m_bRunning ? LgTranslateText(u"DlgMainMontiorInfo_766_0", u"取消监控")
                                      : LgTranslateText(u"DlgMainMontiorInfo_765_0", u"执行监控"));
  for (UINT id : {kIdSelectRange, kIdDirection, kIdItem, kIdCondition, kIdThreshold})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(m_bRunning ? FALSE : TRUE);
}

// ---- requests ----

void CDlgMainMontiorInfo::RequestMonitorData() {
  // Nothing is sent for range id -1 or an empty range.
  if (!m_pOwner || m_iRangeId == -1 || m_aRangeMerchs.GetSize() == 0) return;
  CMmiReqMainMonitor req;
  req.m_iCount = 20;
  for (INT_PTR i = 0; i < m_aRangeMerchs.GetSize(); ++i) {
    CMerch* m = m_aRangeMerchs[i];
    if (!m) continue;
    // The request names its first merch in its own fields and the others in an array. A range of
    // three merchs gives one in the fields and two array entries, with a count of 20 for each.
    if (req.m_StrMerchCode.IsEmpty()) {
      req.m_iMarketId = m->m_iMarketId;
      req.m_StrMerchCode = m->m_StrMerchCode;
      continue;
    }
    T_ReqMainMonitor e;
    e.m_iCount = 20;
    e.m_iMarketId = m->m_iMarketId;
    e.m_StrMerchCode = m->m_StrMerchCode;
    req.m_aMonitorMerchs.Add(e);
  }
  m_pOwner->RequestPanelData(&req, true);
}

// Registers for main-force pushes. Range id -2 is sent merch by merch, the first in the request's
// own fields; another id goes out as a market id, narrowed to one merch if a code is given.
void CDlgMainMontiorInfo::RegisterPush(int iMarketId, const CString& StrCode, bool bForce) {
  if (!m_pOwner || !m_bListReady) return;
  CMmiReqPushPlugInMerchData req;
  req.m_eCommTypePlugIn = ECTPIReqPushMainMonitor;
  req.m_wPushKind = 2;
  if (iMarketId == -2) {
    bool first = true;
    for (INT_PTR i = 0; i < m_aRangeMerchs.GetSize(); ++i) {
      CMerch* m = m_aRangeMerchs[i];
      if (!m) continue;
      if (first) {
        req.m_iMarketId = m->m_iMarketId;
        req.m_StrMerchCode = m->m_StrMerchCode;
        first = false;
        continue;
      }
      T_ReqPushMerchData e;
      e.m_iMarketId = m->m_iMarketId;
      e.m_StrMerchCode = m->m_StrMerchCode;
      e.m_wPushKind = 2;
      req.m_aPushMerchs.Add(e);
    }
  } else {
    req.m_iMarketId = iMarketId;
    if (!StrCode.IsEmpty()) req.m_StrMerchCode = StrCode;
  }
  m_pOwner->RequestPanelData(&req, bForce);
}

void CDlgMainMontiorInfo::CancelPush() {
  // a stopped panel keeps no main-force push of its merchs on the server
  if (!m_pOwner || m_aRangeMerchs.GetSize() == 0) return;
  CMmiReqRemovePushPlugInMerchData req;
  // The same push kind that RegisterPush asks for. The merchs are listed one by one here even when
  // the registration named only a market id.
  req.m_iPushKind = 2;
  for (INT_PTR i = 0; i < m_aRangeMerchs.GetSize(); ++i)
    if (CMerch* m = m_aRangeMerchs[i]) req.m_aMerchKeys.Add(CMerchKey(m->m_iMarketId, m->m_StrMerchCode));
  m_pOwner->RequestPanelData(&req, true);
}

// Asks for the price of one merch if both market id and code are given, otherwise for the whole
// range.
void CDlgMainMontiorInfo::RequestRangePrices(int iMarketId, const CString& StrCode) {
  if (!m_pCenter) return;
  CMmiReqRealtimePrice req;
  if (iMarketId <= 0 || StrCode.IsEmpty()) {
    bool first = true;
    for (INT_PTR i = 0; i < m_aRangeMerchs.GetSize(); ++i) {
      CMerch* m = m_aRangeMerchs[i];
      if (!m) continue;
      if (first) {
        req.m_iMarketId = m->m_iMarketId;
        req.m_StrMerchCode = m->m_StrMerchCode;
        first = false;
        continue;
      }
      CMerchKey k;
      k.m_iMarketId = m->m_iMarketId;
      k.m_StrMerchCode = m->m_StrMerchCode;
      req.m_aAttachMerchs.Add(k);
    }
    // No usable merch was found, so no request without a code is sent.
    if (first) return;
  } else {
    req.m_iMarketId = iMarketId;
    req.m_StrMerchCode = StrCode;
  }
  m_pCenter->RequestData(&req, -1);
}

// ---- answers and pushes ----

void CDlgMainMontiorInfo::OnMonitorData(const CMmiCommBase* pMsg) {
  if (!m_pOwner || !m_bRunning || !m_pCenter) return;
  const auto* resp = dynamic_cast<const CMmiRespMainMonitor*>(pMsg);
  if (!resp) return;
  const bool push = resp->m_eCommTypePlugIn == ECTPIPushMainMonitor;
  if (!push && resp->m_eCommTypePlugIn != ECTPIRespMainMonitor) return;
  // A push needs a list that is ready, because AddRecord inserts its row directly. An answer does
  // not, since it rebuilds the list itself.
  if (push && !m_bListReady) return;
  if (!push) m_setRecords.clear();
  bool any = false;
  for (const T_MainMonitorData& group : resp->m_aMonitorData) {
    CMerch* merch = nullptr;
    // Merchs the center does not know are skipped with all their items.
    if (!m_pCenter->GetMerchManager().FindMerch(group.m_MerchKey.m_StrMerchCode, group.m_MerchKey.m_iMarketId, merch) ||
        !merch)
      continue;
    for (const T_MainMonitorItem& item : group.m_aItems) {
      T_MMRecord r;
      r.m_pMerch = merch;
      r.m_iTime = item.m_iValue1;
      r.m_fPrice = item.m_fValue2;
      r.m_fVolume = item.m_fValue3;
      r.m_cDirection = static_cast<char>(item.m_ucValue4);
      // AddRecord has to stay first in this test, so that items of an answer are stored too. They
      // then go on to the next item, and old hits cause no sound or tip line.
      if (!AddRecord(merch, r, push) || !push) continue;
      any = true;
      ++m_iAlerts;
      if (m_iSound && MmAlerts().pfnPlaySound) MmAlerts().pfnPlaySound(kAlarmSound);
      if (m_iTipWnd && MmAlerts().pfnAlarmLine) {
        // Chosen as in MakeRow, so the alert line names the same figure as the last column.
        const float value = m_iItemIndex != 0 ? r.m_fVolume * r.m_fPrice : r.m_fVolume;
        MmAlerts().pfnAlarmLine(merch, r, r.m_fPrice, value, LgTranslateText(u"DlgMainMontiorInfo_764_0", u"主力监控"));
      }
    }
  }
  if (!push) {
    // the day's hits the server holds are listed at once, not only those pushed from now on
    RebuildRows();
    return;
  }
  TrimRecords(true);
  if (any && m_Grid.m_hWnd) {
    RecalcLayout();
    m_Grid.Invalidate();
  }
}

// Waits for a previous close, because MakeRow would otherwise return the same placeholder again.
void CDlgMainMontiorInfo::OnRangeQuote(CMerch* pMerch) {
  if (!pMerch || !m_bRunning || !m_bListReady || !pMerch->m_pRealtimePrice ||
      pMerch->m_pRealtimePrice->m_fPricePrevClose == 0.f)
    return;
  // Rows of the merch made before its quote came get their change now (after the close no hit
  // comes to list them again); each keeps its place, the newest hits on top. The store holds hits
  // of the range only, so a merch outside it finds no record of a row.
  bool changed = false;
  for (size_t i = 0; i < m_aListRows.size(); ++i) {
    T_MMdataXml& row = m_aListRows[i];
    // Restored rows have no record in the store to calculate from, and rows with a known change
    // are left as they are.
    if (row.m_bSaved || row.m_StrRise != u" -" || row.m_StrCode != pMerch->m_StrMerchCode) continue;
    // A list row holds no link to its record. The record is found by making its row again and
    // comparing time, price, volume and direction as texts.
    for (const T_MMRecord& r : m_setRecords) {
      if (r.m_pMerch != pMerch) continue;
      const T_MMdataXml made = MakeRow(pMerch, r);
      if (made.m_StrTime != row.m_StrTime || made.m_StrNew != row.m_StrNew || made.m_StrVol != row.m_StrVol ||
          made.m_StrDir != row.m_StrDir)
        continue;
      row.m_StrRise = made.m_StrRise;
      row.m_StrRisePer = made.m_StrRisePer;
      // The grid may hold fewer rows than the list, so the row is checked before it is written.
      if (m_Grid.m_hWnd && static_cast<int>(i) + 1 < m_Grid.GetRowCount()) FillGridRow(static_cast<int>(i) + 1, row);
      changed = true;
      break;
    }
  }
  if (changed && m_Grid.m_hWnd) m_Grid.Refresh();
}

// ---- commands, timer, keys ----

BOOL CDlgMainMontiorInfo::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  if (id == kIdStart && code == BN_CLICKED) {
    ReadControls();
    ToggleMonitoring();
    return TRUE;
  }
  if (id == kIdSelectRange && code == BN_CLICKED) {
    SelectRange();
    return TRUE;
  }
  if (id == kIdSound && code == BN_CLICKED) {
    m_iSound = IsDlgButtonChecked(kIdSound) == BST_CHECKED ? 1 : 0;
    return TRUE;
  }
  if (id == kIdTipWnd && code == BN_CLICKED) {
    m_iTipWnd = m_iTipWnd ? 0 : 1;
    WriteControls();
    return TRUE;
  }
  if (id == kIdItem && code == CBN_SELCHANGE) {
    const int before = m_iItemIndex;
    ReadControls();
    if (before != m_iItemIndex) {
      // Only the caption of the last column changes with the item. Rows already listed keep the
      // figures they were made with until a new run.
      SetupHeader(false);
      m_Grid.Refresh();
    }
    return TRUE;
  }
  return CResizingDialog::OnCommand(wParam, lParam);
}

// Renews the push registration and the prices at each tick while monitoring runs.
void CDlgMainMontiorInfo::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kPushTimer && m_bRunning) {
    RegisterPush(m_iRangeId, CString(), true);
    if (m_pOwner) m_pOwner->RefreshRangePrices();
  }
  CResizingDialog::OnTimer(nIDEvent);
}

BOOL CDlgMainMontiorInfo::PreTranslateMessage(MSG* pMsg) {
  // Escape and Return do not end the panel; Escape goes on to the window holding it
  if ((pMsg->message == WM_KEYDOWN || pMsg->message == WM_KEYUP) && (pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_RETURN))
    return !(m_bChild && pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE);
  if (m_pOwner && m_pOwner->PreTranslateMessage(pMsg)) return TRUE;
  return CResizingDialog::PreTranslateMessage(pMsg);
}

bool CDlgMainMontiorInfo::BuildContextMenu(CMenu& Menu) {
  if (!Menu.CreatePopupMenu()) return false;
  Menu.AppendMenu(MF_STRING, 32779, LgTranslateText(u"IoViewBase_1939_0", u"版面布局"));
  Menu.AppendMenu(MF_STRING, 32780, LgTranslateText(u"IoViewBase_1940_0", u"风格设置(&O)\tAlt+O"));
  return true;
}

void CDlgMainMontiorInfo::OnContextMenu(CWnd*, CPoint pt) {
  // the panel of a view: the view's menu
  if (auto* view = DYNAMIC_DOWNCAST(CIoViewBase, GetParent())) {
    view->ShowContextMenu();
    return;
  }
  CNewMenu menu;
  if (!BuildContextMenu(menu)) return;
  // A menu opened from the keyboard reports the position -1, -1, so the cursor position is used in
  // its place.
  if (pt.x == -1 && pt.y == -1) ::GetCursorPos(&pt);
  CWnd* owner = AfxGetMainWnd();
  // The main window is the menu's owner where there is one, so the chosen command is sent there
  // and not to this panel.
  menu.TrackPopupMenu(TPM_LEFTALIGN, pt.x, pt.y, owner ? owner : this);
  menu.DestroyMenu();
}

// The base version is not called because it would end a modal dialog, and this one is created
// modeless. A child panel destroys its window instead; otherwise the controls are read and the
// window stays.
void CDlgMainMontiorInfo::OnOK() {
  ReadControls();
  if (m_bChild) DestroyWindow();
}

void CDlgMainMontiorInfo::OnCancel() {
  if (m_bChild) DestroyWindow();
}

void CDlgMainMontiorInfo::PostNcDestroy() {
  // the owner view deletes the panel
}

// Fills the whole client area in the panel colour and returns TRUE, so that no default erasing
// paints over it.
BOOL CDlgMainMontiorInfo::OnEraseBkgnd(CDC* pDC) {
  CRect rc;
  GetClientRect(&rc);
  pDC->FillSolidRect(&rc, Color(ESCBackground));
  return TRUE;
}

HBRUSH CDlgMainMontiorInfo::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  if (nCtlColor == CTLCOLOR_EDIT || nCtlColor == CTLCOLOR_LISTBOX || nCtlColor == CTLCOLOR_BTN)
    return CResizingDialog::OnCtlColor(pDC, pWnd, nCtlColor);
  // The brush is made on first use and kept as a member, since the returned handle must stay valid
  // while the control paints. RefreshColors replaces it when the colours change.
  if (!m_BrushBack.GetSafeHandle()) m_BrushBack.CreateSolidBrush(Color(ESCBackground));
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetBkColor(Color(ESCBackground));
  pDC->SetTextColor(Color(ESCText));
  return static_cast<HBRUSH>(m_BrushBack.GetSafeHandle());
}

// ---- face changes ----

void CDlgMainMontiorInfo::RefreshColors() {
  // The cached brush still has the old colour, so it is deleted before a new one is created in the
  // same object.
  m_BrushBack.DeleteObject();
  m_BrushBack.CreateSolidBrush(Color(ESCBackground));
  SetupHeader(false);
  if (m_Grid.m_hWnd) {
    m_Grid.SetGridBkColor(Color(ESCBackground));
    SyncList();
  }
  if (m_hWnd) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

// Scales the columns to the new font and then rewrites the rows, as their cells keep the font they
// were given.
void CDlgMainMontiorInfo::OnFontChanged() {
  SetupHeader(false);
  if (m_Grid.m_hWnd) {
    CClientDC dc(this);
    CFont font;
    if (const LOGFONT* lf = SmallFont()) font.CreateFontIndirect(lf);
    CFont* old = font.GetSafeHandle() ? dc.SelectObject(&font) : nullptr;
    const int one = std::max(1, static_cast<int>(dc.GetTextExtent(CString(u"一")).cx));
    // The local font is destroyed before the device context, so it must be deselected first.
    if (old) dc.SelectObject(old);
    // The table widths count as widths for a 13 pixel character. If the character measures 16
    // pixels, the column of 150 becomes 16 * 150 / 13 = 184, rounded down.
    for (int c = 0; c < 8 && c < m_Grid.GetColumnCount(); ++c) m_Grid.SetColumnWidth(c, one * kMmColumns[c].width / 13);
    SyncList();
    m_Grid.AutoSizeRows();
  }
  RecalcLayout();
}

void CDlgMainMontiorInfo::OnSkinChanged() {
  m_VBar.InitResurceId();
  m_HBar.InitResurceId();
  SyncList();
  SetupHeader(false);
  if (m_hWnd) Invalidate();
}

// The controls are read before InitChoices empties the combo boxes, and written back afterwards.
// The selections survive because the lists are rebuilt in the same order. Listed rows keep the
// merch names they were made with.
void CDlgMainMontiorInfo::OnLanguageChanged() {
  ReadControls();
  InitChoices();
  WriteControls();
  SetupHeader(false);
  UpdateRunState();
  if (m_hWnd) Invalidate();
}
