// The pane of a view that a page names but the program cannot show (a type
// it does not know, or one not built yet): it keeps the view's element as it
// was read and writes it back unchanged, and draws the view's name, so that
// saving the page loses nothing. UI thread only.
#pragma once

#include <memory>

#include "IoViewBase.h"

class CIoViewKept : public CIoViewBase {
  DECLARE_DYNCREATE(CIoViewKept)

 public:
  CIoViewKept() = default;
  ~CIoViewKept() override;

  // Keeps a copy of the element and the name to draw.
  void Keep(const TiXmlElement& Element, const CString& StrName);
  const CString& GetKeptName() const { return m_StrName; }
  const TiXmlElement* GetKeptElement() const { return m_pElement.get(); }

  void OnVDataMerchChanged(int, const CString&, CMerch*) override {}
  bool FromXml(TiXmlElement* pElement) override;
  CString ToXml() override;
  CString GetDefaultXml() override { return ToXml(); }
  void UpdateFrameTitle() override {}

 protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  DECLARE_MESSAGE_MAP()

 private:
  std::unique_ptr<TiXmlElement> m_pElement;
  CString m_StrName;
};
