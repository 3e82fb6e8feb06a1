// Splitter layouts ("DualSplitWnd" elements) read as the terminal's frame
// reads them: any document builds a tree or is refused; a tree lays out with
// both pane positions inside the window and writes XML whose Scale is a share.
#include "FuzzReach.h"
#include "LayoutHost.h"

#include "TextCoding.h"

#include <cmath>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 20)) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (!fuzzlayout::ShallowEnough(text.data(), text.size())) return 0;
  TiXmlDocument doc;
  doc.Parse(text.c_str());
  if (!doc.RootElement()) return 0;
  auto* frame = new CFrameWnd;
  if (!frame->Create(nullptr, u"split", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300))) std::abort();
  if (CBiSplitterWnd* split = fuzzlayout::MakeSplitter(doc.RootElement(), frame, 0xE900, 0)) {
    FuzzReached();
    split->MoveWindow(0, 0, 400, 300);
    const int pos = split->GetSplitterPos();
    if (pos < 0 || pos > 400) std::abort();
    const std::string xml = _UnicodeToUtf8(split->ToXml(nullptr).GetString());
    const size_t at = xml.find("Scale=\"");
    if (at != std::string::npos) {
      const double scale = std::atof(xml.c_str() + at + 7);
      if (!std::isfinite(scale) || scale < 0 || scale > 100) std::abort();
    }
  }
  frame->DestroyWindow();
  return 0;
}
