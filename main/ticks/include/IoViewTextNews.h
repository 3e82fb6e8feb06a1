// The text news view: short news titles of two categories of the news engine
// in two self-drawn lists over one area ("精品资讯" category 3, "实时解盘" the
// category the data centre names), the economic-calendar page beneath them,
// and a strip of tab buttons that picks what shows. Pushed titles come in at
// the top; the first category pages further back as its list is scrolled
// down. A click on a row asks for the item and opens it as text or, for an
// address, in the featured-news tabs. Linked to no merch.
//
// The view has no row in the view-type registry: pages name it by its own
// type name "IoViewTextNews", which the page loader knows through
// CIoViewManager's unlisted views.
//
// Threads: UI thread only (listener calls, timers, window messages).
#pragma once

#include <map>

#include "IoViewBase.h"
#include "ListEx.h"
#include "NCButton.h"
#include "NewsInfo.h"
#include "XScrollBar.h"

class CWndCef;

// A countdown record of a pushed item.
struct T_NewsInfoSAUpdate {
  int32_t m_iIndexId = 0;
  int32_t m_iTicks = 0;
  int32_t m_iRow = 0;
  int32_t m_iInfoIndex = 0;
};

class CIoViewTextNews : public CIoViewBase {
  DECLARE_DYNCREATE(CIoViewTextNews)

 public:
  static constexpr const char16_t* kXmlTypeName = u"IoViewTextNews";
  static constexpr UINT kFirstListId = 73, kSecondListId = 75, kCalendarId = 9880;
  static constexpr UINT kSecondVScrollId = 10221, kSecondHScrollId = 10222, kFirstScrollId = 10219;
  static constexpr UINT_PTR kTickTimerId = 100109, kPushTimerId = 100111;
  static constexpr UINT kTickPeriod = 1000, kPushPeriod = 120000;
  static constexpr int kFirstCategory = 3;
  static constexpr int kPageCount = 100;
  static constexpr DWORD kReplaceGapMs = 30000;
  static constexpr int kTabHeight = 25;
  static constexpr int kNewTicks = 7;
  static constexpr UINT kMsgScrollRange = 1792;

  CIoViewTextNews();
  ~CIoViewTextNews() override;

  // ---- the view base ----
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL TestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  void OnVDataMerchChanged(int, const CString&, CMerch*) override {}
  bool FromXml(TiXmlElement* pElement) override;
  CString ToXml() override;
  CString GetDefaultXml() override;
  void UpdateFrameTitle() override;
  void OnIoViewActive() override;
  void OnIoViewDeactive() override;
  bool FilterKeyMessage(MSG*) override { return false; }
  void LockRedraw() override;
  void UnlockRedraw() override;
  void RequestViewData() override;
  virtual void ForceUpdate() { OnVDataForceUpdate(); }
  void OnVDataForceUpdate() override { RequestViewData(); }
  void OnReloadMerchData() override { RequestViewData(); }

  // ---- the data centre ----
  void OnVDataNewsTitlePush(const T_NewsInfo& stNews) override;
  void OnVDataNewsTitleUpdate(const CArray<T_NewsInfo, const T_NewsInfo&>& aNews) override;
  void OnVDataNewsContentUpdate(int iNewsId, const CString& StrContent, const CString& StrTime) override;

  // ---- skin and language ----
  bool OnUiUpdateMsg() override;
  void OnSkinUpdateMsg(int iKind) override;

  // ---- its own operations ----
  void CreateLists();
  void RegisterNewsPush(bool bUpdate);
  void RequestNextPage();
  void LoadMoreNews(int iPos, bool bForce);
  void ClearFirstList();
  void ClearSecondList();
  void FillFirstList();
  void FillSecondList();
  void SetNewsRow(const T_NewsInfo* pItem, int iRow, int iCategory);
  void LayoutColumns();
  void ApplyListFonts(bool bApply);
  CSize MeasureText(const CString& StrText, CFont* pFont);
  int GetFirstListHeight();
  void CreateTabButtons();
  void AddTabButton(const CRect& rc, UINT nId, const CString& StrCaption);
  void DrawTabStrip(CDC* pDC);
  int TabHitTest(CPoint pt);
  LRESULT OnListRowClick(int iRow, UINT nListId);
  LRESULT OnListWantFocus(UINT nListId);
  virtual void OnNewsRowsChanged() {}
  virtual void MarkNewRow(int iRow, int iTicks, int iCategory) {}
  // The time column's text of an item's "YYYY-MM-DD hh:mm:ss" (today: hours and minutes).
  static CString TimeColumnText(const CString& StrTime, const CTime& Now);

  // ---- for hosts and tests ----
  CListEx& GetFirstList() { return m_FirstList; }
  CListEx& GetSecondList() { return m_SecondList; }
  const CArray<T_NewsInfo, const T_NewsInfo&>& GetFirstItems() const { return m_aFirstItems; }
  const CArray<T_NewsInfo, const T_NewsInfo&>& GetSecondItems() const { return m_aSecondItems; }
  const CArray<T_NewsInfoSAUpdate, const T_NewsInfoSAUpdate&>& GetFirstCountdowns() const { return m_aFirstUpdates; }
  // The item a row of a list shows (null for none).
  const T_NewsInfo* GetRowItem(UINT nListId, int iRow) const;
  int GetRowsLoaded() const { return m_iRowsLoaded; }
  int GetSecondCategory() const { return m_iSecondCategory; }
  int GetShowTab() const { return m_iShowTab; }
  const T_NewsInfo& GetCurrentItem() const { return m_CurrentItem; }
  std::map<UINT, CNCButton>& GetTabButtons() { return m_mapTabs; }
  CWndCef* GetCalendarWnd() const { return m_pCalendar; }
  static int GetViewCount() { return s_iViewCount; }
  // The tab every text news view shows (the main tool bar's tab of the news views).
  static int GetSharedTab() { return s_iSharedTab; }
  static void SetSharedTab(int iTab) {
    s_iSharedTab = iTab;
    s_bSharedTabSet = true;
  }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnDestroy();
  afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg void OnMouseMove(UINT nFlags, CPoint pt);
  afx_msg void OnMouseLeave();
  afx_msg void OnLButtonDown(UINT nFlags, CPoint pt);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint pt);
  afx_msg LRESULT OnRowPressed(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnListMouseMove(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnScrollRange(WPARAM, LPARAM) { return 1; }
  afx_msg void OnListDblClk(NMHDR*, LRESULT* pResult) { *pResult = 0; }
  DECLARE_MESSAGE_MAP()

 private:
  void SendNewsRequest(CMmiNewsBase& Req);
  void ShowTab(int iTab);
  void ShowNewsText(const CString& StrTitle, const CString& StrContent, const CString& StrTime);
  // Whether a title list of a list may replace its items now (or is appended after a page request).
  bool TakeReplace(bool& bSkipClear, DWORD& dwLastClear, INT_PTR nItems);
  void FillList(CListEx& List, const CArray<T_NewsInfo, const T_NewsInfo&>& aItems, int iCategory);
  void CountDown(CArray<T_NewsInfoSAUpdate, const T_NewsInfoSAUpdate&>& aRecords);

  CXScrollBar m_SecondVBar, m_SecondHBar, m_FirstVBar, m_FirstHBar;
  CListEx m_FirstList{0, 3};
  CListEx m_SecondList{0, 3};
  T_NewsInfo m_CurrentItem;
  int m_iRowsLoaded = 0;
  int m_iScrollPos = 0;
  bool m_bFirstSkipClear = false, m_bSecondSkipClear = false;
  UINT_PTR m_nTickTimer = 0, m_nPushTimer = 0;
  CArray<T_NewsInfo, const T_NewsInfo&> m_aFirstItems, m_aSecondItems;
  CArray<T_NewsInfoSAUpdate, const T_NewsInfoSAUpdate&> m_aFirstUpdates, m_aSecondUpdates;
  int m_iTickCount = 0;
  bool m_bPushing = false;
  DWORD m_dwFirstCleared = 0, m_dwSecondCleared = 0;
  int m_iSecondCategory = -1;
  std::map<UINT, CNCButton> m_mapTabs;
  int m_iHoverTab = -1;
  int m_iShowTab = 1;
  int m_iSecondSelRow = -1;
  CWndCef* m_pCalendar = nullptr;
  LOGFONT m_lfRow{};
  bool m_bTracking = false;
  bool m_bCounted = true;  // in the class-wide count until the window goes

  static inline int s_iViewCount = 0;
  static inline int s_iSharedTab = 0;  // 1 for a configuration without the member's tabs
  static inline bool s_bSharedTabSet = false;
};
