/*
 * Shows four label and value pairs of account texts on a dialog page. OnInitDialog attaches the
 * static controls and shows only the pairs in kHomePairs; SetAccountTexts then fills the values
 * and lays the pairs out again, and PaintFace fits the background to the login mode.
 */
#include "SimulationHomePage.h"

namespace {
// label id, value id, pair of the account texts
constexpr struct {
  UINT label, value;
  size_t pair;
} kHomePairs[] = {{1567, 1568, 6}, {1573, 1574, 13}, {1575, 1576, 5}, {1587, 1588, 8}};
}  // namespace

CSimulationHomePage::CSimulationHomePage(CWnd* pParent) : CTradePanelDialog(IDD_SIMULATION_HOME, pParent) {}

BOOL CSimulationHomePage::Create(CWnd* pParent) { return CTradePanelDialog::Create(IDD_SIMULATION_HOME, pParent); }

BOOL CSimulationHomePage::OnInitDialog() {
  CTradePanelDialog::OnInitDialog();
  for (UINT id = IDC_HOME_FIRST; id <= IDC_HOME_LAST; ++id) {
    Text(id).SubclassDlgItem(id, this);
    Text(id).SetBKColor(RGB(241, 242, 234));
    Text(id).SetTextColor(RGB(77, 77, 77));
  }
  for (UINT id : {1572u, 1580u, 1582u, 1586u}) Text(id).SetTextColor(RGB(201, 19, 31));
  // only the four pairs of the row show
  for (UINT id = IDC_HOME_FIRST; id <= IDC_HOME_LAST; ++id) Text(id).ShowWindow(SW_HIDE);
  for (const auto& p : kHomePairs) {
    Text(p.label).ShowWindow(SW_SHOW);
    Text(p.value).ShowWindow(SW_SHOW);
  }
  return TRUE;
}

void CSimulationHomePage::SetAccountTexts(const AccountTexts& texts) {
  // A list too short for a pair, or a value control without a window, skips that pair and leaves
  // its earlier text.
  for (const auto& p : kHomePairs)
    if (p.pair < texts.size() && ::IsWindow(Text(p.value).m_hWnd)) Text(p.value).SetWindowTextW(texts[p.pair].second);
  RecalcLayout();
}

void CSimulationHomePage::RecalcLayout() {
  if (!::IsWindow(m_hWnd)) return;
  CRect client;
  GetClientRect(&client);
  for (const auto& p : kHomePairs) {
    CBeautifulStatic& label = Text(p.label);
    CBeautifulStatic& value = Text(p.value);
    if (!::IsWindow(label.m_hWnd) || !::IsWindow(value.m_hWnd)) continue;
    // both in this page's client coordinates
    CRect l = label.AdjustStaticSize();
    CRect v = value.AdjustStaticSize();
    // Centres the label: with a client height of 40 and a label height of 16, the top is at 12.
    const int lTop = client.top + (client.Height() - l.Height()) / 2;
    label.MoveWindow(l.left, lTop, l.Width(), l.Height());
    CString text;
    value.GetWindowText(text);
    const int vTop = client.top + (client.Height() - v.Height()) / 2;
    // The value starts 5 pixels to the right of its label; an empty text gets width 0, so it
    // covers nothing.
    value.MoveWindow(l.right + 5, vTop, text.IsEmpty() ? 0 : v.Width(), v.Height());
  }
}

BOOL CSimulationHomePage::PreTranslateMessage(MSG* pMsg) {
  // Swallowing Escape and Enter keeps the dialog's default handling from closing the page.
  if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_RETURN)) return TRUE;
  return CTradePanelDialog::PreTranslateMessage(pMsg);
}

void CSimulationHomePage::PaintFace(CDC& dc, const CRect& rc) {
  const bool simulated = m_pLoginParam && m_pLoginParam->mode == kTradeModeSimulated;
  const COLORREF face = simulated ? RGB(236, 239, 243) : RGB(241, 242, 234);
  // The flag makes the recolouring happen once and not on each paint.
  if (simulated && !m_bSimulatedFace) {
    m_bSimulatedFace = true;
    for (const auto& p : kHomePairs) {
      Text(p.label).SetBKColor(face);
      Text(p.value).SetBKColor(face);
    }
  }
  dc.FillSolidRect(&rc, face);
  CPen pen(PS_SOLID, 1, RGB(230, 230, 230));
  CPen* old = dc.SelectObject(&pen);
  dc.SelectStockObject(NULL_BRUSH);
  dc.Rectangle(rc.left, rc.top, rc.right - 1, rc.bottom - 1);
  // The old pen goes back before the local one is destroyed, since GDI does not delete a pen that
  // is still selected in a device context.
  dc.SelectObject(old);
}
