// The quote report showing the current stock selection's result in its one
// selection tab ("条件选股", kind 3 for condition selection, 5 for plug-in
// sort selection). Condition results are pushed by the server per type
// mask; sort selections ask for the top 15 of each chosen sort, keep the
// first four rising merchs of each and show the ones common to all. Embedded
// by the smart stock-picking view; never made by the view manager.
//
// UI thread only: listener calls, the main frame's result hand-over, the
// manager's notices and the two-minute timer.
#pragma once

#include <map>

#include "IoViewReport.h"
#include "MmiReqPlugIn.h"
#include "StockSelectManager.h"

class CMmiRespChooseStock;
class CMmiRespMerchSort;

// A merch list that can be the value of a map.
class CArrayWithCopy : public CArray<CMerch*, CMerch*> {
 public:
  CArrayWithCopy() = default;
  CArrayWithCopy(const CArrayWithCopy& o) : CArray<CMerch*, CMerch*>() { Copy(o); }
  CArrayWithCopy& operator=(const CArrayWithCopy& o) {
    if (this != &o) Copy(o);
    return *this;
  }
};

class CIoViewReportSelect : public CIoViewReport, public CStockSelectTypeChanged {
  DECLARE_DYNCREATE(CIoViewReportSelect)

 public:
  enum { kTimerRequest = 7842, kTimerPeriod = 120000, kSortCount = 15, kRisingKept = 4 };

  CIoViewReportSelect();
  ~CIoViewReportSelect() override;

  // ---- the view and the report ----
  void OnIoViewActive() override;
  void RequestViewData() override;
  BOOL FromXmlEx(TiXmlElement* pElement) override { return pElement != nullptr; }
  CString ToXmlEx() override { return CString(); }
  void RefreshAttendMerchs() override;
  void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
  void OnVDataForceUpdate() override;
  void OnVDataPlugInUpdate(const CMmiCommBase* pResp) override;
  bool OnUiUpdateMsg() override { return false; }
  bool IsPlugInDataView() override { return true; }
  bool IsStockSelectView() override { return true; }

  // ---- the manager and the main frame ----
  void OnStockSelectTypeChanged() override;
  void OnChooseStockResult(const CMmiRespChooseStock* pResp) override;

  // The request mask of a set of condition types (each row whose type bits
  // are all chosen adds its flag).
  static DWORD ConditionTypesToMask(DWORD dwTypes);
  static bool IsRising(const CMerch* pMerch);
  // Whether the columns hold a main-force column (kinds 155-157, by caption).
  static bool HasMainForceColumn(const CHeadInfoArray& aHeads);
  // The main-force request and its push registration over the attended
  // merchs: the first in the requests' own fields, the others in their
  // lists (push kind 0); false when no merch is attended.
  static bool BuildMainForceRequests(const CArray<CSmartAttendMerch, CSmartAttendMerch&>& aAttends,
                                     CMmiReqMainMasukura& MainForce, CMmiReqPushPlugInMerchData& Push);

  // What tests read.
  const CArray<DWORD, DWORD>& GetWaitTypes() const { return m_aWaitTypes; }
  const CArray<int, int>& GetSortPlugIns() const { return m_aSortPlugIns; }
  bool HasSortResult(long lKey) const { return m_mapSortMerchs.count(lKey) != 0; }
  int IsRightPromptShown() const { return m_bRightPromptShown; }
  bool FindSelectTab(int& iTab, bool& bCurrent);
  void MergeSelectResults(DWORD dwMask, CArrayWithCopy& aMerchs);
  void OnMerchSortResult(const CMmiRespMerchSort* pResp);
  bool FilterSortResult(int iSortKind);
  void SetSelectTabMerchs(CArrayWithCopy& aMerchs);

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  DECLARE_MESSAGE_MAP()

 private:
  bool OpenSelectTab(int iTabKind);
  bool IsSelectTabKind(int iKind) const {
    return iKind == T_BlockDesc::EBTSelect || iKind == T_BlockDesc::EBTMerchSort;
  }
  bool CurrentSelectTab(int& iTab, int& iKind);
  void RequestSelectData(CMmiCommBase* pReq);
  void ShowRightPromptOnce(int iRight);
  bool IsAwaitedType(DWORD dwMask) const;
  static long GetSortResultKey(int iSortKind) { return iSortKind + 1000; }
  void AttendMerchs(const CArrayWithCopy& aMerchs, bool bRequest);
  // Writes a result into the tab (keeping its page when it still fits) and
  // refills the grid when the tab is current.
  void ShowResult(int iTab, bool bCurrent, const CArrayWithCopy& aResult);
  void Refill(int iTab, const CArrayWithCopy* pMerchs);
  static void Intersect(const std::map<long, CArrayWithCopy>& mapLists, size_t nLists, CArrayWithCopy& aResult);

  int m_bActivating = 0;
  CMmiReqCRTEStategyChooseStock m_reqChooseStock;
  CMmiReqPushPlugInChooseStock m_reqPushChooseStock;
  CArray<int, int> m_aSortPlugIns;
  std::map<long, CArrayWithCopy> m_mapSortMerchs;
  CArray<DWORD, DWORD> m_aWaitTypes;
  std::map<long, CArrayWithCopy> m_mapSelectMerchs;
  int m_bRightPromptShown = 0;
  long m_lForcedTypes = -1;
};
