/*
 * Shows the strategy signals stored under one time key in a grid of four columns. The key and a
 * pointer to the signal map come in through the constructor; the map is read later, in Fill, so it
 * must outlive the dialog. OnInitDialog calls Fill, which creates the controls, formats the
 * default cell and then writes the header and one row for each matching signal.
 */
#include "DlgStrategyInfomation.h"

#include "FaceScheme.h"
#include "FormulaDialogCommon.h"

CDlgStrategyInfomation::CDlgStrategyInfomation(CGmtTime Key, const CStrategySignalMap* pSignals, CWnd* pParent)
    : CDialogEx(IDD, pParent), m_Key(Key) {
  if (pSignals) m_pSignals = pSignals;
}

CDlgStrategyInfomation::CDlgStrategyInfomation(CWnd* pParent) : CDialogEx(IDD, pParent), m_Key(0) {}

BOOL CDlgStrategyInfomation::OnInitDialog() {
  CDialogEx::OnInitDialog();
  formuladlg::SetSmallIcon(this);
  Fill();
  return FALSE;
}

void CDlgStrategyInfomation::Fill() {
  CRect rc;
  GetClientRect(&rc);
  // The scroll bars and the grid are created just once, so a repeated Fill reuses the windows and
  // replaces only the contents.
  if (!m_XSBVert.m_hWnd) {
    CRect zero(0, 0, 0, 0);
    m_XSBVert.Create(WS_CHILD | SBS_VERT, this, &zero, kIdVert);
    m_XSBHorz.Create(WS_CHILD, this, &zero, kIdHorz);
  }
  m_XSBVert.SetScrollRange(0, 10);
  m_XSBHorz.SetScrollRange(0, 0);
  m_XSBVert.ShowWindow(SW_SHOW);
  m_XSBHorz.ShowWindow(SW_SHOW);
  if (!m_Grid.m_hWnd && !m_Grid.Create(rc, this, kIdGrid, 0x50010000)) return;
  CFaceScheme* scheme = CFaceScheme::Instance();
  LOGFONTW* font = scheme ? scheme->GetSysFont(ESFSmall) : nullptr;
  if (CGridDefaultCell* cell = m_Grid.GetDefaultCell(FALSE, FALSE)) {
    cell->SetBackClr(0x0000FF);
    cell->SetTextClr(0xA0A0A0);
    cell->SetFormat(0x825);
    if (font) cell->SetFont(font);
  }
  m_Grid.DeleteAllItems();
  if (!m_Grid.SetColumnCount(4) || !m_Grid.SetFixedRowCount(1)) return;
  m_XSBVert.SetOwner(&m_Grid);
  m_XSBHorz.SetOwner(&m_Grid);
  m_Grid.SetXScrollBars(&m_XSBHorz, &m_XSBVert);
  if (scheme)
    if (CFont* f = scheme->GetSysFontObject(ESFSmall)) m_Grid.SetFont(f);
  const char16_t* heads[] = {u"策略名称", u"时间", u"交易方向", u"建议价格"};
  for (int c = 0; c < 4; ++c) {
    m_Grid.SetItemText(0, c, heads[c]);
    m_Grid.SetItemTextFormat(0, c, 0x825);
  }
  if (m_pSignals) {
    const int n = static_cast<int>(m_pSignals->count(m_Key));
    // All rows are reserved before the loop writes into them. With the header in row 0 and three
    // signals under the key, the grid gets 4 rows and row runs from 1 to 3.
    if (!m_Grid.SetRowCount(m_Grid.GetRowCount() + n)) return;
    int row = 1;
    for (const auto& [key, s] : *m_pSignals) {
      if (!(key == m_Key)) continue;
      CString time, price;
      time.Format(u"%02d-%02d %02d:%02d\n", s.m_Time.GetMonth(), s.m_Time.GetDay(), s.m_Time.GetHour(),
                  s.m_Time.GetMinute());
      price.Format(u"%.2f\n", s.m_fPrice);
      const CString cells[4] = {s.m_StrStrategyName, time, s.m_iDirection ? u"买入" : u"卖出", price};
      for (int c = 0; c < 4; ++c) {
        m_Grid.SetItemText(row, c, cells[c]);
        m_Grid.SetItemTextFormat(row, c, 0x825);
      }
      ++row;
    }
  }
  m_Grid.MoveWindow(&rc);
  m_Grid.ExpandColumnsToFit(TRUE);
  m_Grid.AutoSizeRows();
  m_Grid.Invalidate();
}
