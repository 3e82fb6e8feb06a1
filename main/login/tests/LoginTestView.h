// A data view with no data of its own, for the dialogs that edit or host a
// view (the style page, the market-profile window).
#pragma once

#include "IoViewBase.h"

class CLoginTestView : public CIoViewBase {
  DECLARE_DYNCREATE(CLoginTestView)

 public:
  void OnVDataMerchChanged(int, const CString&, CMerch*) override {}
  bool FromXml(TiXmlElement*) override { return true; }
  CString ToXml() override { return CString(); }
  CString GetDefaultXml() override { return CString(); }
  void UpdateFrameTitle() override {}
};
