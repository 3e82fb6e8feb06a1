#include "DlgRecentMerch.h"

#include "AbsCenterManager.h"
#include "FloatFormat.h"
#include "GridQuoteCells.h"
#include "Language.h"
#include "MainFrm.h"
#include "Merch.h"
#include "MmiReqQuote.h"
#include "QintorDoc.h"
#include "RealtimePrice.h"
#include "ReportScheme.h"
#include "SelectionCommon.h"
#include "UtilTool.h"

namespace {

constexpr UINT kCellFormat = 0x825;  // centred, vertically centred, one line, no prefix
constexpr COLORREF kTextColour = 0xA0A0A0;
constexpr DWORD kKeepMinusOnly = 4;

CString RecentText(const char16_t* pszKey, const char16_t* pszDefault) {
  return CLanguage::GetInistance().TranslateText(pszKey, pszDefault);
}

}  // namespace

// clang-format off
BEGIN_MESSAGE_MAP(CDlgRecentMerch, CDialogEx)
  ON_MESSAGE(CDlgRecentMerch::kMsgMerchUpdate, OnMerchUpdate)
  ON_WM_SIZE()
  ON_WM_CLOSE()
END_MESSAGE_MAP()
// clang-format on

CDlgRecentMerch::CDlgRecentMerch(CWnd* pParent) : CDialogEx(IDD, pParent) {}

CDlgRecentMerch* CDlgRecentMerch::Open(CWnd* pFrame, CWnd** ppSlot) {
  if (!ppSlot) return nullptr;
  if (*ppSlot) return nullptr;  // one is open: nothing happens
  auto* dlg = new CDlgRecentMerch(pFrame);
  dlg->m_ppSlot = ppSlot;
  *ppSlot = dlg;
  if (!dlg->Create(IDD, pFrame)) {
    *ppSlot = nullptr;
    delete dlg;
    return nullptr;
  }
  dlg->ShowWindow(SW_SHOW);
  return dlg;
}

BOOL CDlgRecentMerch::OnInitDialog() {
  CDialogEx::OnInitDialog();
  CenterWindow();
  if (CQintorDoc* doc = GetAppDocument(); doc && doc->m_pAbsCenterManager) {
    m_pListened = doc->m_pAbsCenterManager;
    m_pListened->AddViewDataListner(this);
  }
  CreateGrid();
  FillRows();
  return TRUE;
}

void CDlgRecentMerch::CreateGrid() {
  CRect rc(0, 0, 0, 0);
  if (!m_XSBVert.m_hWnd) {
    m_XSBVert.Create(WS_CHILD | WS_VISIBLE | 0x100 | SBS_VERT, this, &rc, kIdVScroll);
    m_XSBVert.SetScrollRange(0, 10);
  }
  if (!m_XSBHorz.m_hWnd) {
    m_XSBHorz.Create(WS_CHILD | WS_VISIBLE | 0x100, this, &rc, kIdHScroll);
    m_XSBHorz.SetScrollRange(0, 0);
  }
  if (!m_Grid.m_hWnd && !m_Grid.Create(rc, this, kIdGrid, WS_CHILD | WS_VISIBLE | WS_TABSTOP)) return;
  CGridDefaultCell* cell = m_Grid.GetDefaultCell(FALSE, FALSE);
  cell->SetFormat(kCellFormat);
  cell->SetTextClr(kTextColour);
  cell->SetBackClr(0);
  m_Grid.DeleteAllItems();
  if (!m_Grid.SetColumnCount(kColumns) || !m_Grid.SetRowCount(kRows)) return;
  m_Grid.SetFixedRowCount(1);
  m_XSBVert.SetOwner(&m_Grid);
  m_XSBHorz.SetOwner(&m_Grid);
  m_Grid.SetXScrollBars(&m_XSBHorz, &m_XSBVert);
  WriteTitles();
  CRect client;
  GetClientRect(&client);
  m_Grid.MoveWindow(&client);
  m_Grid.ExpandToFit(TRUE);
}

void CDlgRecentMerch::WriteTitles() {
  if (!m_Grid.m_hWnd || m_Grid.GetColumnCount() < kColumns) return;
  const CString titles[kColumns] = {
      RecentText(u"DlgRecentMerch_152_0", u"名称"), RecentText(u"DlgRecentMerch_156_0", u"最新价"),
      RecentText(u"DlgRecentMerch_160_0", u"昨收价"), RecentText(u"DlgRecentMerch_164_0", u"涨幅")};
  for (int c = 0; c < kColumns; ++c) {
    m_Grid.SetItemText(0, c, titles[c]);
    m_Grid.SetItemTextFormat(0, c, kCellFormat);
  }
}

void CDlgRecentMerch::FillRows() {
  CMainFrame* frame = selection::Frame();
  CQintorDoc* doc = GetAppDocument();
  CAbsCenterManager* center = doc ? doc->m_pAbsCenterManager : nullptr;
  if (!frame || !center || !m_Grid.m_hWnd) return;
  CArray<T_RecentMerch> recent;
  frame->GetRecentMerchs(recent);
  CMmiReqRealtimePrice req;
  bool first = true;
  for (INT_PTR i = 0; i < recent.GetSize(); ++i) {
    CMerch* m = recent[i].m_pMerch;
    if (!m) continue;
    if (first) {
      req.m_iMarketId = m->m_iMarketId;
      req.m_StrMerchCode = m->m_StrMerchCode;
      first = false;
    } else {
      CMerchKey key;
      key.m_iMarketId = m->m_iMarketId;
      key.m_StrMerchCode = m->m_StrMerchCode;
      req.m_aAttachMerchs.Add(key);
    }
  }
  if (!first) center->RequestViewData(&req, -1);
  for (INT_PTR i = 0; i < recent.GetSize() && i + 1 < kRows; ++i) FillRow(static_cast<int>(i) + 1, recent[i].m_pMerch);
  m_Grid.Invalidate();
}

void CDlgRecentMerch::FillRow(int iRow, CMerch* pMerch) {
  for (int c = 1; c <= 3; c += 2) m_Grid.SetCellType(iRow, c, RUNTIME_CLASS(CGridCellSymbol));
  float price = 0, prevClose = 0, reference = 0;
  int decimals = 2;
  if (pMerch) {
    decimals = pMerch->m_iSaveDec;
    if (const CRealtimePrice* q = pMerch->m_pRealtimePrice) {
      price = q->m_fPriceNew;
      prevClose = q->m_fPricePrevClose;
      reference = CReportScheme::IsFuture(pMerch) ? q->GetPreSettle() : q->m_fPricePrevClose;
    }
  }
  const float change = price != 0 && reference != 0 ? (price - reference) * 100 / reference : 0;
  m_Grid.SetItemText(iRow, 0, pMerch ? CUtilTool::GetInistance().GetMerchNameUseLanguage(*pMerch) : CString(u"_"));
  m_Grid.SetItemText(iRow, 1, Float2SymbolString(price, prevClose, decimals, 0, 1));
  m_Grid.SetItemText(iRow, 2, Float2String(prevClose, decimals, 0, 1));
  m_Grid.SetItemText(iRow, 3, Float2SymbolString(change, 0, 2, 0, 1, 1));
  if (auto* cell = dynamic_cast<CGridCellSymbol*>(m_Grid.GetCell(iRow, 1))) cell->SetSignFlags(0);
  if (auto* cell = dynamic_cast<CGridCellSymbol*>(m_Grid.GetCell(iRow, 3))) cell->SetSignFlags(kKeepMinusOnly);
  for (int c = 0; c < kColumns; ++c) m_Grid.SetItemTextFormat(iRow, c, kCellFormat);
}

// wParam: the merch whose price came (only compared against the current list)
LRESULT CDlgRecentMerch::OnMerchUpdate(WPARAM wParam, LPARAM) {
  RefreshMerch(reinterpret_cast<CMerch*>(wParam));
  return 1;
}

void CDlgRecentMerch::OnRealtimePrice(const CRealtimePrice& Price, long, long, bool) {
  CMainFrame* frame = selection::Frame();
  if (!frame || !m_Grid.m_hWnd) return;
  CArray<T_RecentMerch> recent;
  frame->GetRecentMerchs(recent);
  for (INT_PTR i = 0; i < recent.GetSize(); ++i) {
    CMerch* m = recent[i].m_pMerch;
    if (m && m->m_iMarketId == Price.m_iMarketId && m->m_StrMerchCode.CompareNoCase(Price.m_StrMerchCode) == 0) {
      RefreshMerch(m);
      return;
    }
  }
}

void CDlgRecentMerch::RefreshMerch(CMerch* pMerch) {
  CMainFrame* frame = selection::Frame();
  if (!frame || !pMerch || !m_Grid.m_hWnd) return;
  CArray<T_RecentMerch> recent;
  frame->GetRecentMerchs(recent);
  bool filled = false;
  for (INT_PTR i = 0; i < recent.GetSize() && i + 1 < kRows; ++i)
    if (recent[i].m_pMerch == pMerch) {
      FillRow(static_cast<int>(i) + 1, pMerch);
      filled = true;
    }
  if (filled) m_Grid.Invalidate();
}

BOOL CDlgRecentMerch::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  auto* nm = reinterpret_cast<NM_GRIDVIEW*>(lParam);
  if (nm && nm->hdr.idFrom == kIdGrid && nm->hdr.code == NM_DBLCLK) {
    CMainFrame* frame = selection::Frame();
    CArray<T_RecentMerch> recent;
    if (frame) frame->GetRecentMerchs(recent);
    const int r = nm->iRow;
    if (frame && r >= 1 && r - 1 < recent.GetSize() && recent[r - 1].m_pMerch)
      frame->OnSelectMerch(recent[r - 1].m_pMerch->m_iMarketId, recent[r - 1].m_pMerch->m_StrMerchCode);
    *pResult = 0;
    return TRUE;
  }
  return CDialogEx::OnNotify(wParam, lParam, pResult);
}

void CDlgRecentMerch::OnSize(UINT nType, int cx, int cy) {
  CDialogEx::OnSize(nType, cx, cy);
  if (!m_Grid.m_hWnd) return;
  m_Grid.MoveWindow(0, 0, cx, cy);
  m_Grid.ExpandToFit(TRUE);
  m_Grid.Invalidate();
}

BOOL CDlgRecentMerch::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_RETURN)) {
    PostMessage(WM_CLOSE);
    return TRUE;
  }
  return CDialogEx::PreTranslateMessage(pMsg);
}

void CDlgRecentMerch::OnClose() {
  if (m_ppSlot && *m_ppSlot == this) *m_ppSlot = nullptr;
  m_ppSlot = nullptr;
  DestroyWindow();
}

void CDlgRecentMerch::OnOK() { OnClose(); }
void CDlgRecentMerch::OnCancel() { OnClose(); }

void CDlgRecentMerch::PostNcDestroy() {
  if (m_pListened) m_pListened->RemoveViewDataListner(this);
  m_pListened = nullptr;
  if (m_ppSlot && *m_ppSlot == this) *m_ppSlot = nullptr;
  delete this;
}

bool CDlgRecentMerch::UiNotifyUpdate() {
  if (!m_hWnd) return true;
  CLanguage::GetInistance().TranslateDialog(m_hWnd, u"319");
  WriteTitles();
  FillRows();
  return true;
}

void CDlgRecentMerch::SkinNotifyUpdate(const E_SkinFaceUpdate& eKind) {
  if (!m_hWnd) return;
  WriteTitles();
  if (eKind == ESFUSkin) {
    m_XSBVert.Invalidate();
    m_XSBHorz.Invalidate();
    ResetSkin(0);
    FillRows();
  }
}
