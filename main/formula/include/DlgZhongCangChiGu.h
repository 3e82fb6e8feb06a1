// The funds that hold a merch among their latest ten largest holdings
// (dialog 541): a list of the funds and a pie of how the listed holding is
// shared. The data set of all stocks is the data centre's, asked for from
// the quote servers once and again after a time without an answer. UI
// thread only.
#pragma once

#include "DialogEx.h"
#include "ListView.h"
#include "PieChartCtrl.h"

class CMerch;

struct _ZhongCangChiGuPseudo {
  int iId = -1;
  CString StrSpare;
  CString StrFundName;
  float fHold = 0.f;
  float fCompanyRatio = 0.f;
  float fFundRatio = 0.f;
  float fPrevHold = 0.f;
  float fListedShare = 0.f;
};

class CDlgZhongCangChiGu : public CDialogEx {
 public:
  enum { IDD = 541 };
  static constexpr int kIdList = 1048, kIdPie = 1450, kIdLabel = 1331;
  static constexpr UINT_PTR kTimerPoll = 10000;
  // A request without an answer for this long is sent again.
  static constexpr uint64_t kRequestRetryMs = 30000;

  explicit CDlgZhongCangChiGu(CWnd* pParent = nullptr);
  ~CDlgZhongCangChiGu() override;

  void SetMerch(CMerch* pMerch) { m_pMerch = pMerch; }
  void Refresh();
  void Fill(const CArray<_ZhongCangChiGuPseudo>& aRows);
  void SortByColumn(int iColumn);
  // The poll: asks for the data when none is there (once per time-out), fills when it came.
  void Poll();
  // When the process last sent the request (0: never).
  static uint64_t& RequestSentAt();

  BOOL OnInitDialog() override;

  CMerch* m_pMerch = nullptr;
  CArray<_ZhongCangChiGuPseudo> m_aRows;
  CListCtrl m_List;
  CPieChartCtrl m_Pie;
  int m_iSortColumn = -1;
  int m_bDescending = 1;
  int m_bDataPresent = 0;
  int m_bFilled = 0;

 protected:
  afx_msg void OnTimer(UINT_PTR nId);
  afx_msg void OnColumnClick(NMHDR* pNotify, LRESULT* pResult);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  void SetLabel();
  void SetSortArrow(int iColumn, int iFlags);
};
