// The smart stock-picking view ("智能选股"): two stock-selection result
// reports stacked one above the other, bound to the view's data centre, with
// the view's face and without their tab bars. The reports do all the work.
//
// UI thread only. The reports are members: made with the view, their windows
// destroyed with it (the lower one first).
#pragma once

#include "IoViewBase.h"
#include "IoViewReportSelect.h"

class CIoViewSmartChooseStock : public CIoViewBase {
  DECLARE_DYNCREATE(CIoViewSmartChooseStock)

 public:
  enum { kIdUpper = 12304, kIdLower = 12320 };
  CIoViewSmartChooseStock() = default;

  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override {}
  bool FromXml(TiXmlElement* pElement) override;
  CString ToXml() override;
  CString GetDefaultXml() override;
  void UpdateFrameTitle() override {}
  void OnIoViewActive() override;
  bool FilterKeyMessage(MSG* pMsg) override { return false; }
  void OnVDataForceUpdate() override {}
  bool OnUiUpdateMsg() override { return false; }

  CIoViewReportSelect& GetUpper() { return m_Upper; }
  CIoViewReportSelect& GetLower() { return m_Lower; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnContextMenu(CWnd* pWnd, CPoint pt);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  CIoViewReportSelect m_Upper;
  CIoViewReportSelect m_Lower;
};
