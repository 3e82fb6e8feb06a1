// The market-trend judgement view: runs the formula "大势研判" over the
// daily bars of a market index and shows the judgement (bull, bear or range)
// as one of three pictures. The judged index is the view's merch when it is
// one of four indices, the Shanghai composite otherwise.
//
// Threads: UI thread only (data-centre callbacks, its timer, paints).
#pragma once

#include <vector>

#include "IoViewBase.h"

namespace Gdiplus {
class Image;
}
struct T_IndexOutArray;

struct T_TrendIndexKey {
  int32_t m_iMarketId = 0;
  CString m_StrName;
  CString m_StrCode;
  // Same market and the same code whatever its case; the name is not compared.
  bool operator==(const T_TrendIndexKey& o) const {
    return m_iMarketId == o.m_iMarketId && m_StrCode.CompareNoCase(o.m_StrCode) == 0;
  }
};

class CIoViewTrendAnalysis : public CIoViewBase {
  DECLARE_DYNCREATE(CIoViewTrendAnalysis)

 public:
  enum E_Picture { EPNone = -1, EPBull = 0, EPBear = 1, EPRange = 2 };
  static constexpr UINT_PTR kTimerRequest = 1002;

  CIoViewTrendAnalysis();
  ~CIoViewTrendAnalysis() override;

  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  bool FromXml(TiXmlElement* pElement) override;
  CString ToXml() override;
  CString GetDefaultXml() override;
  void UpdateFrameTitle() override;
  void OnIoViewActive() override;
  void OnIoViewDeactive() override;
  void LockRedraw() override;
  void UnlockRedraw() override;
  void RequestViewData() override;
  void OnVDataMerchKLineUpdate(CMerch* pMerch, int iFlag) override;
  bool IsAttendMerchData(CMerch* pMerch, DWORD uiDataKinds) override { return (uiDataKinds & m_iAttendKinds) != 0; }
  void OnVDataForceUpdate() override { RequestViewData(); }
  bool OnUiUpdateMsg() override { return false; }
  void OnSkinUpdateMsg(int iKind) override;

  static const std::vector<T_TrendIndexKey>& IndexTable();
  bool IsInIndexList(CMerch* pMerch) const;
  // The merch judged now (null when the default index is not known).
  CMerch* GetJudgedMerch();
  void JudgeTrend();
  // The line whose last valid value stands latest (0 on a tie or when none
  // has one), -1 when no line has a valid value at all.
  static int PickWinningLine(const T_IndexOutArray& Out);
  void LayoutImage();
  int GetPicture() const { return m_iPicture; }
  const CRect& GetImageRect() const { return m_RectImage; }

  int m_iAttendKinds = 2;
  CRect m_RectImage;
  int m_iDefaultMarketId = 0;
  CString m_StrDefaultCode = u"000001";
  std::vector<T_TrendIndexKey> m_aIndexs;
  int m_iPicture = EPNone;
  Gdiplus::Image* m_apImages[3] = {};
  bool m_bActive = false;
  int m_iJudgements = 0;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  DECLARE_MESSAGE_MAP()

 private:
  void RequestBars(CMerch* pIndex, bool bForce);
  void AttendJudged();
};
