/*
 * Holds two small dialogs: one stores a radio choice in m_iChoice, the other shows a progress bar
 * and a line of text that its caller drives step by step.
 */
#include "DlgOffLineData.h"

CDlgOffLineDataTypeChoose::CDlgOffLineDataTypeChoose(CWnd* pParent) : CDialogEx(IDD, pParent) {}

void CDlgOffLineDataTypeChoose::DoDataExchange(CDataExchange* pDX) { DDX_Radio(pDX, 1260, m_iChoice); }

CDlgMarketDataDownLoad::CDlgMarketDataDownLoad(CWnd* pParent) : CDialog(IDD, pParent) {}

void CDlgMarketDataDownLoad::DoDataExchange(CDataExchange* pDX) {
  // StepProgress comes through here by UpdateData(FALSE), so the bar is attached on the first pass
  // alone.
  if (!m_Progress.m_hWnd) DDX_Control(pDX, kIdProgress, m_Progress);
  DDX_Text(pDX, kIdText, m_StrText);
}

void CDlgMarketDataDownLoad::StartProgress(int iCount) {
  if (!m_Progress.m_hWnd) return;
  m_Progress.SetRange32(0, iCount);
  m_Progress.SetBarColor(0x921B01);
  m_Progress.SetPos(0);
}

void CDlgMarketDataDownLoad::StepProgress(int iPos, const CString& StrText) {
  if (m_Progress.m_hWnd) m_Progress.SetPos(iPos);
  m_StrText = StrText;
  if (m_hWnd) UpdateData(FALSE);
}
