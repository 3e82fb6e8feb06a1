/*
 * Shows the stored favourite brokers in a four-column grid and lets the user recolour or delete
 * one by clicking its cell. The store holds the data and the grid is only a copy: FillGrid turns
 * the store into rows, a click is traced back to its record through the merch pointer kept in
 * column 0 and the name in column 1, the store is changed, and the grid is filled again. The
 * scroll bar and the grid must be created before they are filled or placed, so FillGrid and
 * RecalcLayout return at once while the grid has no window, as when a size message comes early.
 */
#include "DlgFavBroker.h"

#include <cstdlib>

#include "CommonDialogs.h"
#include "FaceScheme.h"
#include "FavBrokerManager.h"
#include "Language.h"
#include "Merch.h"

BEGIN_MESSAGE_MAP(CDlgFavBroker, CDialog)
ON_WM_SIZE()
ON_NOTIFY(LVN_ITEMCHANGING, CDlgFavBroker::kGridId, OnGridSelChanging)
END_MESSAGE_MAP()

namespace {
constexpr DWORD kCentred = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
}  // namespace

CDlgFavBroker::CDlgFavBroker(CWnd* pParent) : CDialog(IDD, pParent) {}

BOOL CDlgFavBroker::OnInitDialog() {
  CDialog::OnInitDialog();
  CLanguage& lg = CLanguage::GetInistance();
  SetWindowText(lg.TranslateText(u"IoViewSingleReport_2473_5", u"关注经纪管理"));
  if (CFont* f = GetFont()) f->GetLogFont(&m_Font);
  // lfHeight is negative when it gives a character height, hence the absolute value: -12 makes
  // rows of 32 pixels.
  m_iRowHeight = std::abs(m_Font.lfHeight) + 20;

  CRect rc(0, 0, 0, 0);
  m_XSBVert.Create(0x50000101, this, &rc, kBarId);
  m_XSBVert.SetScrollRange(0, 10);
  if (!m_Grid.Create(rc, this, kGridId, 0x50010000)) return TRUE;
  CFaceScheme* scheme = CFaceScheme::Instance();
  CGridDefaultCell* d = m_Grid.GetDefaultCell(FALSE, FALSE);
  if (scheme) {
    d->SetBackClr(scheme->GetSysColor(ESCBackground));
    d->SetTextClr(scheme->GetSysColor(ESCText));
  }
  d->SetFormat(kCentred);
  // The four defaults cover each mix of fixed and scrolling rows and columns, so header and body
  // get the same font and height.
  for (BOOL r : {FALSE, TRUE})
    for (BOOL c : {FALSE, TRUE}) {
      CGridDefaultCell* cell = m_Grid.GetDefaultCell(r, c);
      cell->SetFont(&m_Font);
      cell->SetHeight(m_iRowHeight);
    }
  m_XSBVert.SetOwner(&m_Grid);
  m_Grid.SetXScrollBars(nullptr, &m_XSBVert);
  m_Grid.SetHeaderSort(FALSE);
  m_Grid.ShowGridLines(FALSE);
  m_Grid.EnableSelection(FALSE);
  m_Grid.SetColumnCount(4);
  m_Grid.SetFixedRowCount(1);
  m_Grid.SetRowCount(1);
  const CString heads[4] = {
      lg.TranslateText(u"IoViewSingleReport_2473_1", u"商品"), lg.TranslateText(u"IoViewSingleReport_2473_2", u"经纪"),
      lg.TranslateText(u"IoViewSingleReport_2473_3", u"颜色"), lg.TranslateText(u"IoViewSingleReport_2473_4", u"删除")};
  for (int c = 0; c < 4; ++c) {
    m_Grid.SetItemText(0, c, heads[c]);
    m_Grid.SetItemFont(0, c, &m_Font);
    m_Grid.SetItemTextFormat(0, c, kCentred);
  }
  FillGrid();
  RecalcLayout();
  return TRUE;
}

void CDlgFavBroker::FillGrid() {
  if (!m_Grid.GetSafeHwnd()) return;
  const CFavBrokerManager::FavMap all = CFavBrokerManager::Instance()->GetAllFavBrokers();
  m_Grid.DeleteNonFixedRows();
  m_Grid.PrepareRowsChange();
  for (const auto& [merch, brokers] : all) {
    if (!merch) continue;
    for (const auto& [no, fav] : brokers) {
      // the broker's name in the current language, as the views show it
      const CString name = CFavBrokerManager::Instance()->GetDisplayName(fav);
      const int row = m_Grid.InsertRowNoUpdate(merch->m_StrMerchCode);
      m_Grid.SetItemTextFormat(row, 0, kCentred);
      m_Grid.SetItemFont(row, 0, &m_Font);
      m_Grid.SetItemText(row, 0, merch->m_StrMerchCode);
      // OnGridSelChanging reads this pointer back to learn which merch the row belongs to; without
      // it a click on the row is ignored.
      m_Grid.SetItemData(row, 0, reinterpret_cast<LPARAM>(merch));
      m_Grid.SetItemTextFormat(row, 1, kCentred);
      m_Grid.SetItemFont(row, 1, &m_Font);
      m_Grid.SetItemText(row, 1, name);
      m_Grid.SetItemText(row, 2, u"");
      m_Grid.SetItemBkColour(row, 2, fav.m_clrBroker);
      m_Grid.SetItemFont(row, 3, &m_Font);
      m_Grid.SetItemTextFormat(row, 3, kCentred);
      m_Grid.SetItemText(row, 3, u"×");
      m_Grid.SetRowHeight(row, m_iRowHeight);
    }
  }
  m_Grid.FinishRowsChange();
  m_Grid.RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

void CDlgFavBroker::RecalcLayout() {
  if (!m_Grid.GetSafeHwnd()) return;
  CRect rc;
  GetClientRect(&rc);
  // Without a bar window the width is 0 and the grid takes the whole client area; with a bar of 12
  // in a client width of 400 the grid gets 388.
  const int w = m_XSBVert.GetSafeHwnd() ? m_XSBVert.GetFitHorW() : 0;
  if (m_XSBVert.GetSafeHwnd()) m_XSBVert.MoveWindow(rc.right - w, rc.top, w, rc.Height());
  m_Grid.MoveWindow(rc.left, rc.top, rc.Width() - w, rc.Height());
  m_Grid.ExpandColumnsToFit(TRUE);
}

void CDlgFavBroker::OnSize(UINT nType, int cx, int cy) {
  CDialog::OnSize(nType, cx, cy);
  RecalcLayout();
}

void CDlgFavBroker::OnGridSelChanging(NMHDR* pNotifyStruct, LRESULT* pResult) {
  if (pResult) *pResult = 1;
  const auto* nm = reinterpret_cast<const NM_GRIDVIEW*>(pNotifyStruct);
  // Row 0 is the header, so a click there does nothing.
  if (!nm || nm->iRow <= 0 || nm->iRow >= m_Grid.GetRowCount()) return;
  auto* merch = reinterpret_cast<CMerch*>(m_Grid.GetItemData(nm->iRow, 0));
  if (!merch) return;
  CFavBrokerManager* store = CFavBrokerManager::Instance();
  T_FavBroker fav;
  if (!store->FindFavBroker(merch, m_Grid.GetItemText(nm->iRow, 1), fav)) return;
  if (nm->iColumn <= 0) return;
  // Column 2 recolours and column 3 deletes. A click on column 1, or a cancelled colour dialog,
  // changes nothing in the store but still reaches the refill below.
  if (nm->iColumn == 2) {
    CColorDialog dlg(fav.m_clrBroker, 0, nullptr);
    if (dlg.DoModal() == IDOK) store->SetFavBrokerColor(fav, dlg.GetColor());
  } else if (nm->iColumn == 3) {
    store->RemoveFavBroker(fav);
  } else if (nm->iColumn != 1) {
    return;
  }
  FillGrid();
}
