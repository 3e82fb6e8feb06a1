// The market-profile settings panel's callbacks, implemented by the two
// profile views (panels) and called by the panel (formula dialogs).
#pragma once

class CDlgMarketProfileNotify {
 public:
  virtual ~CDlgMarketProfileNotify() = default;
  virtual void OnDlgMarketProfileDestroyed() = 0;
  virtual float GetMinPriceStep() = 0;
  virtual void OnPriceStepChanged(float fStep) = 0;
  virtual void OnPeriodChanged(int iMinutes) = 0;
  virtual void OnVolumeRangeChanged(int iPercent) = 0;
  virtual void OnDaysChanged(int) {}
  virtual void OnMergeDaysChanged(int) {}
};
