/*
 * Shows the funds that hold one stock, as a sortable list and a pie. OnInitDialog needs m_pMerch
 * set beforehand and starts a timer whose Poll requests the fund data until the data centre has
 * some, then stops the timer and calls Refresh. Refresh copies the stock's entries into rows, and
 * Fill puts them into list and pie. Sorting works on the text shown in the list and leaves the pie
 * as it is.
 */
#include "DlgZhongCangChiGu.h"

#include <cstdlib>

#include "AbsCenterManager.h"
#include "Clock.h"
#include "HeaderCtrl.h"
#include "Language.h"
#include "LocaleCompare.h"
#include "Merch.h"
#include "MmiReqExtend.h"
#include "QintorDoc.h"
#include "UtilTool.h"

BEGIN_MESSAGE_MAP(CDlgZhongCangChiGu, CDialogEx)
ON_WM_TIMER()
ON_WM_DESTROY()
ON_NOTIFY(LVN_COLUMNCLICK, CDlgZhongCangChiGu::kIdList, OnColumnClick)
END_MESSAGE_MAP()

namespace {

struct T_Legend {
  int iText, iSwatch;
  COLORREF colour;
};
// The pie takes its colours from here by position. The tenth entry serves either the tenth fund or
// the remainder piece, as Fill decides.
const T_Legend kFundLegend[10] = {{1396, 1452, 0x1414E6}, {1397, 1453, 0x14AFE6}, {1398, 1454, 0x063D2B},
                              {1399, 1455, 0x27CB36}, {1400, 1456, 0xA4CD27}, {1401, 1457, 0xCD9527},
                              {1402, 1458, 0xE4451B}, {1403, 1459, 0xE41488}, {1404, 1460, 0xE414E6},
                              {1405, 1461, 0xFF0000}};

CAbsCenterManager* FundCenter() {
  CQintorDoc* doc = GetAppDocument();
  return doc ? doc->m_pAbsCenterManager : nullptr;
}

CString FundTwo(float v) {
  CString s;
  s.Format(u"%0.2f", v);
  return s;
}

struct T_FundSort {
  CListCtrl* pList;
  int iColumn;
  int bDescending;
};

// SortItemsEx passes item positions, not item data, so l1 and l2 can go straight to GetItemText.
// Comparing the shown text makes values that round alike equal: 1.001 and 1.004 both read 1.00.
int CALLBACK CompareFundItems(LPARAM l1, LPARAM l2, LPARAM lSort) {
  const auto* s = reinterpret_cast<const T_FundSort*>(lSort);
  const CString a = s->pList->GetItemText(static_cast<int>(l1), s->iColumn);
  const CString b = s->pList->GetItemText(static_cast<int>(l2), s->iColumn);
  int r = 0;
  if (s->iColumn == 1) {
    // CompareStringW returns 1, 2 or 3 for less, equal and greater; taking off 2 gives the -1, 0
    // and 1 a sort expects.
    r = CompareStringW(LOCALE_SYSTEM_DEFAULT, NORM_IGNORECASE, a.GetString(), -1, b.GetString(), -1) - 2;
  } else {
    const double x = std::strtod(qtstr::ToUtf8(a).c_str(), nullptr), y = std::strtod(qtstr::ToUtf8(b).c_str(), nullptr);
    r = x < y ? -1 : x > y ? 1 : 0;
  }
  return s->bDescending ? -r : r;
}

}  // namespace

CDlgZhongCangChiGu::CDlgZhongCangChiGu(CWnd* pParent) : CDialogEx(IDD, pParent) {}

CDlgZhongCangChiGu::~CDlgZhongCangChiGu() = default;

// Static, so all instances share it: closing and reopening the dialog does not send the request
// again before the retry time. Zero means not sent yet.
uint64_t& CDlgZhongCangChiGu::RequestSentAt() {
  static uint64_t s_at = 0;
  return s_at;
}

BOOL CDlgZhongCangChiGu::OnInitDialog() {
  CDialogEx::OnInitDialog();
  CLanguage::GetInistance().TranslateDialog(m_hWnd, u"541");
  SetTimer(kTimerPoll, 500, nullptr);
  m_Pie.SubclassDlgItem(kIdPie, this);
  if (!m_pMerch) {
    EndDialog(IDCANCEL);
    return TRUE;
  }
  m_List.SubclassDlgItem(kIdList, this);
  m_List.DeleteAllItems();
  // Removes the first column until none is left, because DeleteColumn then fails.
  while (m_List.DeleteColumn(0)) {
  }
  m_List.SetExtendedStyle(m_List.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  const std::pair<const char16_t*, int> columns[] = {{u"序号", 50},         {u"基金名称", 90},     {u"本期持股(万)", 100},
                                                     {u"占上市公司%", 90}, {u"占基金净值%", 90}, {u"上期持股(万)", 100}};
  for (int c = 0; c < 6; ++c) m_List.InsertColumn(c, LgConvertTS(columns[c].first), LVCFMT_LEFT, columns[c].second);
  if (CHeaderCtrl* h = m_List.GetHeaderCtrl()) h->ModifyStyle(0, HDS_BUTTONS);
  for (const T_Legend& l : kFundLegend)
    for (int id : {l.iText, l.iSwatch})
      if (CWnd* w = GetDlgItem(id)) w->ShowWindow(SW_HIDE);
  m_Pie.Reset();
  Refresh();
  CString title, caption;
  GetWindowText(caption);
  title.Format(u"[%s-%s] ", m_pMerch->m_StrMerchCode.GetString(),
               CUtilTool::GetInistance().GetMerchNameUseLanguage(*m_pMerch, static_cast<E_GETMINFNANE_MODE>(0)).GetString());
  SetWindowText(title + caption);
  return TRUE;
}

void CDlgZhongCangChiGu::Refresh() {
  m_bFilled = 0;
  CArray<_ZhongCangChiGuPseudo> rows;
  CAbsCenterManager* c = FundCenter();
  if (c && m_pMerch) {
    const CFundHoldMap& map = c->GetFundHoldMap();
    auto it = map.find(m_pMerch);
    if (it != map.end())
      for (INT_PTR i = 0; i < it->second.GetSize(); ++i) {
        const T_FundHold& f = it->second[i];
        _ZhongCangChiGuPseudo r;
        r.StrFundName = f.m_StrFundName;
        r.fHold = f.m_fHold;
        r.fCompanyRatio = f.m_fCompanyRatio;
        r.fFundRatio = f.m_fFundRatio;
        r.fPrevHold = f.m_fPrevHold;
        r.fListedShare = f.m_fListedShare;
        // Inserting at the front reverses the order: source entries A, B, C become rows C, B, A.
        // Numbering and pie colours follow the reversed order.
        rows.InsertAt(0, r);
      }
  }
  Fill(rows);
  SetLabel();
}

void CDlgZhongCangChiGu::Fill(const CArray<_ZhongCangChiGuPseudo>& aRows) {
  m_aRows.Copy(aRows);
  // The new rows are unsorted, so the old arrow is cleared while m_iSortColumn still tells where
  // it is.
  if (m_iSortColumn >= 0) SetSortArrow(m_iSortColumn, 0);
  m_iSortColumn = -1;
  if (m_List.m_hWnd) m_List.DeleteAllItems();
  m_Pie.Reset();
  const int n = static_cast<int>(m_aRows.GetSize());
  for (int i = 0; i < n && m_List.m_hWnd; ++i) {
    const _ZhongCangChiGuPseudo& r = m_aRows[i];
    CString no;
    no.Format(u"%d", i + 1);
    m_List.InsertItem(i, no);
    m_List.SetItemData(i, static_cast<DWORD_PTR>(i));
    m_List.SetItemText(i, 1, r.StrFundName);
    // Shares are shown in units of ten thousand and ratios as percentages: 1234567 reads 123.46
    // and 0.0512 reads 5.12.
    m_List.SetItemText(i, 2, FundTwo(r.fHold / 10000.f));
    m_List.SetItemText(i, 3, FundTwo(r.fCompanyRatio * 100.f));
    m_List.SetItemText(i, 4, FundTwo(r.fFundRatio * 100.f));
    m_List.SetItemText(i, 5, FundTwo(r.fPrevHold / 10000.f));
  }
  // Up to ten funds get a piece each. From eleven on only nine do, which keeps the tenth colour
  // for the rest: with 12 funds whose first nine sum to 0.85, the last piece stands for three
  // funds and 15.00%.
  const int named = n <= 10 ? n : 9;
  float sum = 0.f;
  for (int i = 0; i < named; ++i) {
    const _ZhongCangChiGuPseudo& r = m_aRows[i];
    CString label;
    label.Format(u"%s %0.2f%%", r.StrFundName.GetString(), r.fListedShare * 100.f);
    m_Pie.AddPiece(kFundLegend[i].colour, 0xFFFFFF, r.fListedShare, label);
    sum += r.fListedShare;
  }
  if (n >= 11) {
    const float rest = 1.f - sum;
    CString label;
    label.Format(LgConvertTS(u"其它 %0.2f%%"), rest * 100.f);
    m_Pie.AddPiece(kFundLegend[9].colour, 0xFFFFFF, rest, label);
    SetDlgItemText(kFundLegend[9].iText, label);
  }
  m_bFilled = 1;
  SetLabel();
  if (m_hWnd) Invalidate();
}

void CDlgZhongCangChiGu::SetLabel() {
  const CString text = m_bFilled ? LgConvertTS(u"重仓持股基金情况(以列表中列出的持仓总数为基准)")
                                 : LgConvertTS(u"数据更新，请稍候...");
  if (m_hWnd) SetDlgItemText(kIdLabel, text);
  m_Pie.SetTitle(text);
}

// Tests whether the whole map has data, not whether this stock is in it, so a stock that no fund
// holds ends the polling with an empty list.
void CDlgZhongCangChiGu::Poll() {
  CAbsCenterManager* c = FundCenter();
  m_bDataPresent = c && !c->GetFundHoldMap().empty();
  if (!m_bDataPresent) {
    // asked once; asked again when the answer did not come in time
    uint64_t& sent = RequestSentAt();
    const uint64_t now = qtclock::NowMs();
    if (c && (sent == 0 || now - sent >= kRequestRetryMs)) {
      CMmiReqFundHold req;
      c->RequestData(&req, -1);
      // A clock value of 0 is stored as 1, since 0 would read as not sent.
      sent = now == 0 ? 1 : now;
    }
    return;
  }
  if (m_hWnd) KillTimer(kTimerPoll);
  Refresh();
}

void CDlgZhongCangChiGu::OnTimer(UINT_PTR nId) {
  if (nId != kTimerPoll) return CDialogEx::OnTimer(nId);
  Poll();
}

// Reads the format first and changes only the arrow bits, so the column's alignment stays. Flags
// of 0 remove the arrow.
void CDlgZhongCangChiGu::SetSortArrow(int iColumn, int iFlags) {
  CHeaderCtrl* h = m_List.m_hWnd ? m_List.GetHeaderCtrl() : nullptr;
  if (!h || iColumn < 0) return;
  HDITEM item{};
  item.mask = HDI_FORMAT;
  if (!h->GetItem(iColumn, &item)) return;
  item.fmt = (item.fmt & ~(HDF_SORTUP | HDF_SORTDOWN)) | iFlags;
  h->SetItem(iColumn, &item);
}

// A newly chosen column starts descending, and another click on it flips the order. Fill resets
// m_iSortColumn to -1, so after new data the first click is descending again.
void CDlgZhongCangChiGu::SortByColumn(int iColumn) {
  if (iColumn == m_iSortColumn) {
    m_bDescending = !m_bDescending;
  } else {
    if (m_iSortColumn >= 0) SetSortArrow(m_iSortColumn, 0);
    m_bDescending = 1;
  }
  m_iSortColumn = iColumn;
  // May live on the stack, as the sort finishes before SortItemsEx returns.
  T_FundSort ctx{&m_List, iColumn, m_bDescending};
  if (m_List.m_hWnd) m_List.SortItemsEx(&CompareFundItems, reinterpret_cast<DWORD_PTR>(&ctx));
  SetSortArrow(iColumn, m_bDescending ? HDF_SORTDOWN : HDF_SORTUP);
}

void CDlgZhongCangChiGu::OnColumnClick(NMHDR* pNotify, LRESULT* pResult) {
  if (pResult) *pResult = 0;
  if (const auto* v = reinterpret_cast<const NMLISTVIEW*>(pNotify)) SortByColumn(v->iSubItem);
}

void CDlgZhongCangChiGu::OnDestroy() {
  // Detached while the pie's window still exists, before the dialog's children are destroyed.
  if (m_Pie.m_hWnd) m_Pie.UnsubclassWindow();
  CDialogEx::OnDestroy();
}
