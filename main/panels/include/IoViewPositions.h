// The position gauge, "持仓仓位": a needle meter over the whole view showing
// the last value of the line "工作线" of the formula "仓位统计" over the
// current merch's daily bars, capped at 60. The view asks for those bars
// itself; until the current merch is evaluated (and when the line has no
// value) the meter is hidden rather than showing another merch's value or 0.
//
// Threads: UI thread only.
#pragma once

#include "DailyFormula.h"
#include "Meter.h"

class CIoViewPositions : public CIoViewDailyFormula {
  DECLARE_DYNCREATE(CIoViewPositions)

 public:
  static constexpr int kCommandId = 33403;
  static constexpr int kMeterId = 2222;
  static constexpr float kCap = 60.f;

  CIoViewPositions();
  ~CIoViewPositions() override;

  // The needle's value for a last value of the line: capped at 60.
  static float NeedleFor(float fValue) { return fValue > kCap ? kCap : fValue; }

  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  void OnVDataMerchKLineUpdate(CMerch* pMerch, int iFlag) override;

  // ---- for tests ----
  bool HasValue() const { return m_bHasValue; }
  float GetNeedle() const { return m_fNeedle; }
  CMeter& GetMeter() { return m_Meter; }
  const CString& GetTitle() const { return m_StrTitle; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  DECLARE_MESSAGE_MAP()

 private:
  void ShowMeter();

  CMeter m_Meter;
  CRect m_RectMeter{0, 0, 0, 0};
  bool m_bHasValue = false;
  float m_fNeedle = 0.f;
};
