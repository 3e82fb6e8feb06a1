// The Hong Kong small quote panel ("小利市"): one Hong Kong merch in a fixed
// grid of 27 rows and 4 columns: code and name, the day quote, the last
// price, best bid and ask with five levels, and both sides' broker queues
// (names or numbers, switched by a click on the queue or command 63046).
//
// Threads: UI thread only.
#pragma once

#include "GridCtrlSys.h"
#include "IoViewBase.h"

class CIoViewSmLucky : public CIoViewBase {
  DECLARE_DYNCREATE(CIoViewSmLucky)

 public:
  static constexpr int kRows = 27, kColumns = 4;
  static constexpr UINT kGridId = 1, kReapplyMessage = 1291, kToggleCommand = 63046;

  CIoViewSmLucky();
  ~CIoViewSmLucky() override;

  // The code cell: the code without leading zeros and the VCM/CAS marks.
  static CString CodeText(const CString& StrCode, DWORD uiFlags);
  // The order count of a level padded for a width of 2 or 3 digits.
  static CString FormatOrderCount(int iCount, int iWidth);
  // 3 when any of the first five counts is above 99, else 2.
  static int CountWidth(const T_RealtimeLevel* pLevels);
  static bool IsHKMarketMerch(const CMerch* pMerch);

  void ToggleBrokerNames();
  int IsBrokerNumbers() const { return m_bBrokerNumbers; }
  void UpdateValues();
  void UpdateBrokerQueue(bool bBuy);
  // rows 1-5 of column 2: the last five trades of the day, the oldest first
  void UpdateTicks();
  void SetLabels();
  CGridCtrlSys& GetGrid() { return m_Grid; }

  // ---- the view ----
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  bool FromXml(TiXmlElement* pElement) override;
  CString ToXml() override;
  CString GetDefaultXml() override { return CString(); }
  void UpdateFrameTitle() override {}
  bool FilterKeyMessage(MSG*) override { return false; }
  bool AddCompareMerch(CMerch*) override { return true; }
  void LockRedraw() override {}
  void UnlockRedraw() override {}
  void RequestViewData() override;

  // ---- the data centre ----
  void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
  void OnVDataRealtimeLevel2Update(CMerch* pMerch) override;
  // the finance file: the yield and market value rows
  void OnVDataPublicFileUpdate(CMerch* pMerch, int iFileType) override;
  void OnVDataMerchTimeSalesUpdate(CMerch* pMerch, int iPushed) override;
  void OnVDataForceUpdate() override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg LRESULT OnReapply(WPARAM, LPARAM);
  afx_msg void OnGridClick(NMHDR* pHdr, LRESULT* pResult);
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()

 private:
  void Put(int r, int c, const CString& StrText, UINT nFormat, COLORREF clr);

  CGridCtrlSys m_Grid;
  int m_bBrokerNumbers = 0;
};
