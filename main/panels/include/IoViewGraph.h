// The market-trend graph, "图表管理": four stacked bands for the merch of its
// group: a notice line, the market's trend ("大势研判", a bull, bear or
// consolidation picture from that formula over an index's day bars), the long
// and short money of the merch (the quote server's plug-in answer) and the
// suggested position ("建议仓位", a 30 %, 50 % or 80 % picture). It asks for
// the day bars each analysis reads (the merch's own and the judged index's),
// takes only money answers for its merch, and polls only while shown; a
// formula without a valid value shows no picture. Right 6.
//
// Threads: UI thread only.
#pragma once

#include <vector>

#include "GdiPlus.h"
#include "IGraph.h"
#include "IoViewBase.h"
#include "IoViewTrendAnalysis.h"

using T_TrendIndexMerch = T_TrendIndexKey;

class CIoViewGraph : public CIoViewBase {
  DECLARE_DYNCREATE(CIoViewGraph)

 public:
  static constexpr int kCommandId = 33406;
  static constexpr int kRight = 6;
  static constexpr UINT_PTR kRequestTimer = 1;
  static constexpr int kCaptionHeight = 42;
  static constexpr int kDayBars = 300;
  enum E_Kind { EGKCaption = 1, EGKAnalysis = 2, EGKMoney = 3, EGKSuggest = 4 };

  CIoViewGraph();
  ~CIoViewGraph() override;

  // The bands' rectangles for a client size: captions 42 high, the rest share.
  static std::vector<CRect> LayoutBands(const std::vector<int>& aKinds, int cx, int cy);
  // The suggested position of a last valid value: 1 (30 %), 2 (50 %), 3 (80 %), 0 for none.
  static int PositionFor(float fValue, bool bValid);

  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  bool FromXml(TiXmlElement* pElement) override;
  CString ToXml() override;
  CString GetDefaultXml() override { return CString(); }
  void UpdateFrameTitle() override;
  void OnIoViewActive() override;
  void OnIoViewDeactive() override { m_bActive = 0; }
  void LockRedraw() override;
  void UnlockRedraw() override;
  void RequestViewData() override;
  bool OnUiUpdateMsg() override { return false; }
  void OnSkinUpdateMsg(int iKind) override;

  void OnVDataMerchKLineUpdate(CMerch* pMerch, int iFlag) override;
  bool IsAttendMerchData(CMerch* pMerch, DWORD uiDataKinds) override;
  void OnVDataForceUpdate() override { RequestViewData(); }
  void OnVDataPlugInResp(const CMmiCommBase* pMsg) override;
  bool IsAttendPlugInData() override { return true; }

  bool UpdateTrendJudgement();
  bool UpdateSuggestPosition();
  void RedrawGraphs(bool bErase);
  IGraph* FindGraph(int iKind);
  // The index whose bars the trend reads: the merch when it is one of the
  // four indexes, else the composite (null when not in the tree).
  CMerch* GetTrendMerch();

  // ---- for tests ----
  int GetTrendState() const { return m_iTrendState; }
  int GetPosition() const { return m_iPosition; }
  const float* GetMoney() const { return m_afMoney; }
  int GetMoneyAnswers() const { return m_iMoneyAnswers; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  DECLARE_MESSAGE_MAP()

 private:
  void RequestDKMoney();
  void RequestIndexKLine();
  void RequestDayBars(CMerch* pMerch);

  std::vector<T_TrendIndexMerch> m_aIndexs;
  int m_iCompositeMarket = 0;
  CString m_StrCompositeCode = u"000001";
  Gdiplus::Image* m_pImgBear = nullptr;
  Gdiplus::Image* m_pImgBull = nullptr;
  Gdiplus::Image* m_pImgConsolidation = nullptr;
  CArray<IGraph*, IGraph*> m_aGraphs;
  Gdiplus::Image* m_pImg80 = nullptr;
  Gdiplus::Image* m_pImg50 = nullptr;
  Gdiplus::Image* m_pImg30 = nullptr;
  CFont m_FontNotice;
  bool m_bLocked = false;
  int m_iTrendState = -1;
  int m_iPosition = 0;
  float m_afMoney[4] = {};
  int m_iMoneyAnswers = 0;
  CString m_StrTitle;
};
