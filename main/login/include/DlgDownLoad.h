// The offline download: the K-lines of one period over a day span, optionally
// after today's quotes, for every Hong Kong stock or a list the user puts
// together. The data centre moves the data; the dialog hands it a request
// and shows what its receiver hears. The receiver's slots may run on any
// thread: they only post UM_OFFLINE_PROGRESS (a heap CString in wParam, the
// code in lParam) to the window.
#pragma once

#include <atomic>
#include <functional>
#include <vector>

#include "AbsCenterManager.h"
#include "AbsDataManager.h"
#include "DateTimeCtrl.h"
#include "DialogEx.h"
#include "ListView.h"
#include "PieChartCtrl.h"

class CMerch;

enum : UINT {
  IDD_OFFLINE_DOWNLOAD = 520,
  UM_OFFLINE_PROGRESS = 1599,
  kTimerDownloadWatch = 1,
};

// The stock-choice dialog's entry: true when the user chose (iMode 1: many).
// A chooser set here replaces the merch chooser (CDlgChooseStockVar); null
// brings it back.
using PFN_ChooseMerchs = std::function<bool(std::vector<CMerch*>& aResult, int iMode, CMerch* pInitial, CWnd* pParent)>;
void SetChooseMerchsByDialog(PFN_ChooseMerchs pfn);
bool ChooseMerchsByDialog(std::vector<CMerch*>& aResult, int iMode, CMerch* pInitial, CWnd* pParent);

class CDlgDownLoad : public CDialogEx, public COffLineDataNotify {
 public:
  // Progress codes of UM_OFFLINE_PROGRESS.
  enum : int { kFailed = -1, kMerchDone = 0, kTodayDone = 1, kAllDone = 2 };

  // iMode 0 stays open when a download ends, 1 closes. The data centre is
  // the document's unless one is given.
  CDlgDownLoad(int iMode, CWnd* pParent, CAbsCenterManager* pCenter = nullptr);
  ~CDlgDownLoad() override;

  // The receiver.
  void OnOffLineDataNotice(int iValue) override {}
  void OnOffLineDataProgress(CMerch* pMerch, int iType) override;
  void OnOffLineDataFinished() override;
  void OnOffLineDataError(const CString& StrText) override;

  // The merchs a caller needs (a screening's range): the dialog opens with them
  // as the user's list instead of the Hong Kong one. Before the dialog is made.
  void SetMerchs(std::vector<CMerch*> aMerchs) { m_aPreset = std::move(aMerchs); }
  // The current UTC time for the end-of-span rule (the system clock unless set).
  void SetNow(std::function<CGmtTime()> now) { m_Now = std::move(now); }
  // Span and period as the next K-line request would carry them.
  void GetDownloadSpan(CGmtTime& Begin, CGmtTime& End, int& iPeriod);

  afx_msg void OnStart();
  afx_msg void OnDayPeriod() { OnPeriod(1, 1344, false); }
  afx_msg void OnMonthPeriod() { OnPeriod(4, 1351, true); }
  afx_msg void On5MinPeriod() { OnPeriod(2, 1345, true); }
  afx_msg void On1MinPeriod() { OnPeriod(0, 1346, true); }
  afx_msg void OnTodayToggled();
  afx_msg void OnHongKongToggled();
  afx_msg void OnAddMerchs();
  afx_msg void OnRemoveMerchs();

  int GetMode() const { return m_iMode; }
  bool IsTodayFirst() const { return m_bTodayFirst.load() != 0; }
  const std::vector<CMerch*>& HongKongMerchs() const { return m_aHKMerchs; }
  const std::vector<CMerch*>& ChosenMerchs() const { return m_aChosen; }
  CTextProgressCtrl& Progress() { return m_Progress; }
  const CString& GetBarText() const { return m_StrBarText; }
  CListCtrl& UserList() { return m_UserList; }
  CListCtrl& HongKongList() { return m_HKList; }
  CDateTimeCtrl& StartPicker() { return m_StartTime; }
  CDateTimeCtrl& EndPicker() { return m_EndTime; }
  // The pickers hold local times of UTC seconds.
  static CGmtTime PickerTime(const CDateTimeCtrl& Picker);
  static void SetPickerTime(CDateTimeCtrl& Picker, CGmtTime Time);

  BOOL m_bHongKong = TRUE;
  BOOL m_bToday = TRUE;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnCancel() override;
  void OnOK() override {}
  afx_msg LRESULT OnProgress(WPARAM wParam, LPARAM lParam);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  void OnPeriod(int iPeriod, UINT uiRadio, bool bClearToday);
  void SetStartFromLocalData(int iPeriod, bool bKeepHint = false);
  void FillList(CListCtrl& List, const std::vector<CMerch*>& aMerchs);
  std::vector<CMerch*> ReadUserList();
  void CollectMerchs();
  bool CheckChoice();
  void EnableChoice(bool bEnable);
  void CancelDownload();
  void ResetDownload();
  void ResetProgressBar();
  void SetBarText(const CString& StrText);
  void SendKLineRequest();
  void Post(int iCode, const CString& StrText);
  CAbsCenterManager* TakeDocumentCenter();

  int m_iMode = 0;
  std::vector<CMerch*> m_aPreset;
  std::atomic<int32_t> m_bTodayFirst{1};
  std::vector<CMerch*> m_aHKMerchs;
  std::vector<CMerch*> m_aChosen;
  CAbsCenterManager* m_pCenter = nullptr;
  DWORD m_dwLastStep = 0;
  CString m_StrBarText;
  CTextProgressCtrl m_Progress;
  CListCtrl m_UserList, m_HKList;
  CDateTimeCtrl m_StartTime, m_EndTime;
  CButton m_TodayCheck;
  std::function<CGmtTime()> m_Now;
};
