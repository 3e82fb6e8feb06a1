// The capital-flow view ("资金流向"): how the volume and the amount of one
// merch split between buyers and sellers in four order sizes, for the day or
// the last five days, as a buy/sell pie, trade-detail bars and net-amount
// bars. Its figures are the extended ticks of the quote servers' plug-in
// service. Reserved to users with right 6.
//
// Threads: UI thread only.
#pragma once

#include <vector>

#include "IoViewBase.h"
#include "MmiRespPlugIn.h"

struct T_CapitalFlowDataPseudo {
  // 0-3 buy volumes, 4-7 sell volumes, 8-11 buy amounts, 12-15 sell amounts
  // (super-large, large, medium, small); 16-19 carried over, not shown
  float m_afValues[20] = {};
  bool operator==(const T_CapitalFlowDataPseudo& o) const;
  bool operator!=(const T_CapitalFlowDataPseudo& o) const { return !(*this == o); }
  void Add(const T_CapitalFlowDataPseudo& o);
};

class CIoViewCapitalFlow : public CIoViewBase {
  DECLARE_DYNCREATE(CIoViewCapitalFlow)

 public:
  static constexpr UINT_PTR kRequestTimer = 1002;
  static constexpr UINT kRequestPeriod = 300000;
  static constexpr int kRight = 6;

  CIoViewCapitalFlow();
  ~CIoViewCapitalFlow() override;

  static T_CapitalFlowDataPseudo TickExToCapitalFlow(const T_TickEx& Tick);
  // The divisor of a largest value and its unit word.
  static float Divisor(float fLargest) { return fLargest >= 10000.f ? 10000.f : 1.f; }

  // ---- the view ----
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  bool FromXml(TiXmlElement* pElement) override;
  CString ToXml() override;
  CString GetDefaultXml() override;
  void UpdateFrameTitle() override;
  void OnIoViewActive() override;
  void OnIoViewDeactive() override;
  void RequestViewData() override;
  void OnSkinUpdateMsg(int iKind) override;

  // ---- the data centre ----
  void OnVDataForceUpdate() override { RequestViewData(); }
  void OnVDataPlugInResp(const CMmiCommBase* pMsg) override;
  bool WantsPlugInResp() override { return true; }

  // ---- for hosts and tests ----
  void SetDayMode(int iMode);
  int GetDayMode() const { return m_iDayMode; }
  const T_CapitalFlowDataPseudo& GetShowData() const { return m_ShowData; }
  const std::vector<T_CapitalFlowDataPseudo>& GetStored() const { return m_aStored; }
  int GetRepaints() const { return m_iRepaints; }
  const CRect& GetDaySwitch() const { return m_RectDaySwitch; }
  const CRect& GetComparison() const { return m_RectComparison; }
  const CRect& GetDetail() const { return m_RectDetail; }
  const CRect& GetNet() const { return m_RectNet; }
  CString GetDayText() const { return m_iDayMode == 0 ? CString(u"一日") : CString(u"五日"); }
  void RecalcLayout();

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint pt);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  DECLARE_MESSAGE_MAP()

 private:
  bool HasRight() const;
  void OnTickExResp(const CArray<T_TickEx, const T_TickEx&>& aTicks);
  void OnHistoryTickExResp(const CArray<T_TickEx, const T_TickEx&>& aTicks);
  bool IsOwnTick(const T_TickEx& Tick);
  void RecalcShowData();
  void SetShowData(const T_CapitalFlowDataPseudo& Data);
  void DrawComparison(CDC& dc);
  void DrawDetail(CDC& dc);
  void DrawNet(CDC& dc);
  void DrawVolumeBar(CDC& dc, const CRect& rcRow, const CString& StrLabel, float fValue, float fScale, COLORREF clr);
  void DrawNetBar(CDC& dc, const CRect& rcColumn, int iZeroY, const CString& StrLabel, float fValue, float fScale,
                  COLORREF clr);

  CRect m_RectTitle, m_RectDaySwitch, m_RectComparison, m_RectDetail, m_RectNet;
  int m_iDayMode = 0;
  T_CapitalFlowDataPseudo m_ShowData;
  std::vector<T_CapitalFlowDataPseudo> m_aStored;
  int m_iRepaints = 0;
};
