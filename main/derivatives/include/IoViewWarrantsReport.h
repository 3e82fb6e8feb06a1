// The warrants view ("认股证", view 33383) as far as the warrant-underlying
// report drives it: it is told an underlying, asks the data centre for the
// merchs linked to it and lists the warrants among them with their latest
// price. The full warrants report is the warrants view's own work.
//
// Threads: UI thread only.
#pragma once

#include "IoViewBase.h"

class CIoViewWarrantsReport : public CIoViewBase {
  DECLARE_DYNCREATE(CIoViewWarrantsReport)

 public:
  // Shows the warrants of the underlying (null: none) and asks for its links.
  void SetUnderlyingMerch(CMerch* pMerch);
  CMerch* GetUnderlyingMerch() const { return m_pUnderlying; }
  // The linked warrants as the data centre last told them.
  void GetWarrants(CArray<CMerch*>& aOut) const;

  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  bool FromXml(TiXmlElement* pElement) override { return CommonFromXml(pElement); }
  CString ToXml() override;
  CString GetDefaultXml() override { return CString(); }
  void UpdateFrameTitle() override {}
  void OnVDataLinkMerchUpdate(CMerch* pMerch) override;
  void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;

 protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  DECLARE_MESSAGE_MAP()

 private:
  CMerch* m_pUnderlying = nullptr;
};
