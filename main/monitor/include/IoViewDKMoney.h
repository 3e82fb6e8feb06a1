// The long/short money view ("多空资金"): for the current merch the long and
// the short side's share of the market's money, asked of the quote servers'
// plug-in service and drawn as two gradient bars with their percentages, a
// base line and a legend. Users without feature right 6 see the right text
// only, and nothing is asked for them.
//
// Threads: UI thread only.
#pragma once

#include "AfxString.h"
#include "IoViewBase.h"

class CIoViewDKMoney : public CIoViewBase {
  DECLARE_DYNCREATE(CIoViewDKMoney)

 public:
  static constexpr UINT_PTR kRequestTimer = 1002;
  static constexpr UINT kRequestPeriod = 300000;
  static constexpr int kRight = 6;
  static constexpr COLORREF kLongBottom = RGB(246, 48, 62), kLongTop = RGB(255, 76, 34);
  static constexpr COLORREF kShortBottom = RGB(20, 188, 76), kShortTop = RGB(50, 204, 102);

  CIoViewDKMoney();
  ~CIoViewDKMoney() override;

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
  bool IsAttendMerchData(CMerch*, DWORD uiDataKinds) override { return (uiDataKinds & 2u) != 0; }
  void OnVDataForceUpdate() override { RequestViewData(); }
  void OnVDataPlugInResp(const CMmiCommBase* pMsg) override;
  bool WantsPlugInResp() override { return true; }

  // ---- for hosts and tests ----
  // long value, short value, long percent, short percent
  const float* GetValues() const { return m_afValues; }
  const CRect& GetLongBar() const { return m_RectLong; }
  const CRect& GetShortBar() const { return m_RectShort; }
  const CRect& GetLongLabel() const { return m_RectLongLabel; }
  const CRect& GetShortLabel() const { return m_RectShortLabel; }
  const CRect& GetLegend() const { return m_RectLegend; }
  const CString& GetTitle() const { return m_StrTitle; }
  // The height a bar of this height fills for a percentage: at least 1 %
  // of it, at most all of it.
  static int FillHeight(int iBarHeight, float fPercent);
  // The label of a percentage: the true value, at most 100.
  static CString PercentText(float fPercent);
  bool HasRight() const;
  CString GetRightText() const;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  DECLARE_MESSAGE_MAP()

 private:
  void RecalcLayout();
  void DrawBar(CDC& dc, const CRect& rcBar, float fPercent, CRect& rcLabel, COLORREF clrBottom, COLORREF clrTop);
  void DrawLegend(CDC& dc);

  float m_afValues[4] = {};
  CRect m_RectLegend, m_RectLong, m_RectShort, m_RectLongLabel, m_RectShortLabel;
  CFont m_FontPlain, m_FontBold;
  CString m_StrTitle;
};
