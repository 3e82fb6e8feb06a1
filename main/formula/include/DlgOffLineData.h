// The two dialogs of features that work on downloaded day data: how to get
// the history data (a full, an incremental or no download), and the progress
// of a history download.
#pragma once

#include "AfxWin.h"
#include "DialogEx.h"
#include "PieChartCtrl.h"

class CDlgOffLineDataTypeChoose : public CDialogEx {
 public:
  enum { IDD = 444 };
  explicit CDlgOffLineDataTypeChoose(CWnd* pParent = nullptr);
  void DoDataExchange(CDataExchange* pDX) override;
  int GetChoice() const { return m_iChoice; }

  int m_iChoice = 0;  // 0 full, 1 incremental, 2 none
};

class CDlgMarketDataDownLoad : public CDialog {
 public:
  enum { IDD = 758 };
  static constexpr int kIdProgress = 1366;
  static constexpr int kIdText = 1294;

  explicit CDlgMarketDataDownLoad(CWnd* pParent = nullptr);
  void DoDataExchange(CDataExchange* pDX) override;
  void StartProgress(int iCount);
  void StepProgress(int iPos, const CString& StrText);

  CTextProgressCtrl m_Progress;
  CString m_StrText;
};
