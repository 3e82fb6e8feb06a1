// The short-term monitor ("短线监控"): the short-term events that the quote
// servers report for the merchs of the default user block (trades of five
// million yuan or more, big orders, rapid rises and falls), oldest at the
// top and newest at the bottom of a six-column grid, at most 350 kept. A
// click makes the link group follow the event's merch; a double click on
// its name opens the minute-trend page.
//
// Threads: UI thread only.
#pragma once

#include <list>
#include <map>
#include <memory>
#include <set>

#include "BlockManager.h"
#include "GridCtrlNormal.h"
#include "IoViewBase.h"
#include "MmiMerchKey.h"
#include "MmiRespPlugIn.h"
#include "XScrollBar.h"

class CIoViewDuanXianJianKong : public CIoViewBase, public CObserverUserBlock {
  DECLARE_DYNCREATE(CIoViewDuanXianJianKong)

 public:
  static constexpr UINT kGridId = 12345, kVBarId = 10203, kHBarId = 10204;
  static constexpr UINT kFirstRequestMessage = 1284;
  static constexpr UINT_PTR kPushTimer = 100005, kRequestTimer = 1001;
  static constexpr UINT kPushPeriod = 40000, kRequestPeriod = 5000;
  static constexpr size_t kMaxEvents = 350;
  static constexpr size_t kEnoughEvents = 100;
  static constexpr int kItemCount = 10;
  static constexpr int32_t kCancelKind = 65536;

  // One record of the service: time, price, volume, sell flag, kind, change.
  struct T_Event {
    int32_t time = 0;
    float price = 0, volume = 0;
    uint8_t sell = 0, kind = 0;
    float change = 0;
    bool operator==(const T_Event& o) const {
      return time == o.time && price == o.price && volume == o.volume && sell == o.sell && kind == o.kind &&
             change == o.change;
    }
  };
  struct T_DuanXianJianKong {
    CMerch* m_pMerch = nullptr;
    T_Event m_Event;
  };

  CIoViewDuanXianJianKong();
  ~CIoViewDuanXianJianKong() override;

  // ---- the view ----
  void OnVDataMerchChanged(int, const CString&, CMerch*) override {}
  bool FromXml(TiXmlElement* pElement) override;
  CString ToXml() override;
  CString GetDefaultXml() override { return CString(); }
  void UpdateFrameTitle() override {}
  bool FilterKeyMessage(MSG*) override { return false; }
  void OnVDataForceUpdate() override;

  // ---- the data centre ----
  void OnVDataPlugInResp(const CMmiCommBase* pMsg) override;
  bool WantsPlugInResp() override { return true; }
  void OnUserBlockUpdate(CSubjectUserBlock::E_UserBlockUpdate eKind) override;

  // ---- the monitor ----
  void RequestShortMonitor();
  void RegisterMonitorPush();
  void CancelDroppedMerchPush();
  // The answer (10004), the push (10006) or the reset (10007), by command.
  void OnShortMonitorResp(int iCommand, const std::vector<std::pair<CMerchKey, std::vector<T_Event>>>& aEntries);
  bool AddMonitorEvent(CMerch* pMerch, const T_Event& Event);
  void RebuildGrid();
  void ResetMonitor();
  // Signal, value and content of an event, with its colour index (-1: none).
  static void EventTexts(const T_Event& e, CString& StrSignal, CString& StrValue, CString& StrContent, int& iColor);

  // ---- for hosts and tests ----
  const std::list<T_DuanXianJianKong>& GetEvents() const { return m_aEvents; }
  const std::set<CMerchKey>& GetWatched() const { return m_setWatched; }
  const std::set<CMerchKey>& GetPendingCancels() const { return m_setPendingCancel; }
  int GetSentCancels() const { return m_iSentCancels; }
  CGridCtrlNormalSys& GetGrid() { return m_Grid; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg LRESULT OnFirstRequest(WPARAM, LPARAM);
  afx_msg void OnGridClick(NMHDR* pHdr, LRESULT* pResult);
  afx_msg void OnGridDblClick(NMHDR* pHdr, LRESULT* pResult);
  afx_msg void OnGridRClick(NMHDR* pHdr, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

 private:
  T_Block* DefaultBlock();
  void SetEventRow(int iRow, const T_DuanXianJianKong& Entry);
  void CreateGridHeader();
  void RecalcLayout();
  void SendPendingCancels();
  void FollowRow(int iRow);

  std::list<T_DuanXianJianKong> m_aEvents;
  std::set<CMerchKey> m_setWatched;
  // merchs that left the block whose push is not cancelled yet: kept until
  // the cancel goes out
  std::set<CMerchKey> m_setPendingCancel;
  int m_iSentCancels = 0;
  CRect m_RectTitle;
  CGridCtrlNormalSys m_Grid;
  CXScrollBar m_VBar, m_HBar;
};
