// A view that stands in for one not built yet: it keeps nothing and draws one
// line, its StandInText, centred in the skin's text colour. UI thread only.
#pragma once

#include "IoViewBase.h"

class CTextStandInView : public CIoViewBase {
 public:
  void OnVDataMerchChanged(int, const CString&, CMerch*) override {}
  bool FromXml(TiXmlElement*) override { return false; }
  CString ToXml() override { return CString(); }
  CString GetDefaultXml() override { return CString(); }
  void UpdateFrameTitle() override {}

 protected:
  virtual CString StandInText() = 0;
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()
};
