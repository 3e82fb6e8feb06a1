// Page layouts ("TabSplitWnd" elements) read into a tab-split window: any
// document loads or is refused; what loaded has a visible page with its tab
// when it has pages, and writes XML that a new window reads again and writes
// to the same text.
#include "FuzzReach.h"
#include "LayoutHost.h"

#include "TextCoding.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 20)) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (!fuzzlayout::ShallowEnough(text.data(), text.size())) return 0;
  TiXmlDocument doc;
  doc.Parse(text.c_str());
  if (!doc.RootElement()) return 0;
  auto* frame = new fuzzlayout::CLayoutFrame;
  if (!frame->Create(nullptr, u"layout", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300))) std::abort();
  CTabSplitWnd* tabs = frame->m_pTabs;
  if (tabs->FromXml(doc.RootElement())) {
    FuzzReached();
    frame->RecalcLayout();
    const int count = tabs->GetTabWnd().GetCount();
    const int cur = tabs->GetTabWnd().GetCurtab();
    if (count > 0 && (cur < 0 || cur >= count)) std::abort();
    const CString written = tabs->ToXml();
    TiXmlDocument back;
    back.Parse(_UnicodeToUtf8(written.GetString()).c_str());
    if (!back.RootElement()) std::abort();
    auto* again = new fuzzlayout::CLayoutFrame;
    if (!again->Create(nullptr, u"layout", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300))) std::abort();
    if (!again->m_pTabs->FromXml(back.RootElement())) std::abort();
    again->RecalcLayout();
    if (again->m_pTabs->ToXml() != written) std::abort();
    again->DestroyWindow();
  }
  frame->DestroyWindow();
  return 0;
}
