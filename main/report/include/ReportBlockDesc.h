// What a quote report shows: a market, a block or another merch set. The
// main frame, the block dialogs and the tool bars build one and hand it to a
// report, and the frame reaches the reports through the report port. Header
// only: the frame uses it without linking the reports.
#pragma once

#include "AfxWin.h"

class CMarket;
class CMerch;

// A merch set a report tab shows (kinds: 0 market, 1 user block, 2 system
// block by name, 3 server selection, 4 logic block by id, 5 merch sort,
// 6 recently viewed, 8 none).
struct T_BlockDesc {
  enum E_BlockType {
    EBTMarket = 0,
    EBTUser = 1,
    EBTSys = 2,
    EBTSelect = 3,
    EBTBlockLogic = 4,
    EBTMerchSort = 5,
    EBTRecentView = 6,
    EBTCount = 8
  };
  int m_eType = EBTCount;
  int m_iMarketId = -1;  // the market id (kind 0) or the block id (kind 4)
  CString m_StrBlockName;
  CMarket* m_pMarket = nullptr;
  CArray<CMerch*, CMerch*> m_aMerchs;
  int m_iReqSortType = -1;
  int m_iExtraColumn = -1;

  T_BlockDesc() = default;
  T_BlockDesc(const T_BlockDesc& o) { *this = o; }
  T_BlockDesc& operator=(const T_BlockDesc& o) {
    if (this == &o) return *this;
    m_eType = o.m_eType;
    m_iMarketId = o.m_iMarketId;
    m_StrBlockName = o.m_StrBlockName;
    m_pMarket = o.m_pMarket;
    m_aMerchs.Copy(o.m_aMerchs);
    m_iReqSortType = o.m_iReqSortType;
    m_iExtraColumn = o.m_iExtraColumn;
    return *this;
  }
  // The name under which the saved element stores the kind ("" for none).
  static CString TypeName(int eType);
};

class CIoViewBase;

// What the main frame asks of the quote reports (the report library installs
// the port when it loads; without it the frame's report commands do nothing).
// UI thread only.
class CReportPort {
 public:
  virtual ~CReportPort() = default;
  static CReportPort* Get() { return s_pPort; }
  static void Set(CReportPort* p) { s_pPort = p; }
  // False for a view that is not a quote report.
  virtual bool IsReport(CIoViewBase* pView) = 0;
  // A report locked in its saved element is not reused for another set.
  virtual bool IsLocked(CIoViewBase* pView) = 0;
  // The watch list's report (it shows the user's blocks): reused only for a
  // user block.
  virtual bool ShowsUserBlocks(CIoViewBase* pView) { return false; }
  virtual bool ShowBlockEx(CIoViewBase* pView, const T_BlockDesc& Desc, int iSortState, int iFlag) = 0;
  virtual bool SetBlock(CIoViewBase* pView, const T_BlockDesc& Desc) = 0;
  // A report that never becomes a window; the caller deletes it.
  virtual CIoViewBase* MakeFreshReport() = 0;
  // ---- the frame's report-menu commands ----
  // Selects the report's tab of a block kind; false when it has none.
  virtual bool SelectTabOfKind(CIoViewBase* pView, int iKind) { return false; }
  // Switches a report to the user-block tab set and lays it out again.
  virtual void ShowUserBlockTabs(CIoViewBase* pView) {}
  // The merch set of the report's current tab (a market's own merchs when the
  // tab names a market); false for no report or no tab.
  virtual bool GetShownBlock(CIoViewBase* pView, T_BlockDesc& Out) { return false; }
  // Ranks the report's current tab by a sort type, descending, with the header's mark (the
  // hot keys' rankings); false when no column sorts by it.
  virtual bool RankBySortType(CIoViewBase* pView, int iSortType) { return false; }

 private:
  static inline CReportPort* s_pPort = nullptr;
};

// What the reports ask of the main frame beyond their frame link; the frame
// installs it. UI thread only.
class CReportFrameSide {
 public:
  virtual ~CReportFrameSide() = default;
  static CReportFrameSide* Get() { return s_pSide; }
  static void Set(CReportFrameSide* p) { s_pSide = p; }
  // A market or configured block by id in the frame's choice of report.
  virtual void OpenMarketOrBlock(int iId) = 0;
  // The K-line and trend views beside a report show an index merch.
  virtual void ShowIndexMerch(CIoViewBase* pReport, CMerch* pIndexMerch) = 0;
  // The frame's recent merchs, the newest first.
  virtual void GetRecentMerchs(CArray<CMerch*, CMerch*>& aMerchs) = 0;

 private:
  static inline CReportFrameSide* s_pSide = nullptr;
};
