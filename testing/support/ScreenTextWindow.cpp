/*
 * Turns the texts recorded as a window paints into the items ScreenText searches, and ties that
 * recording to the life of one object.
 */
#include "ScreenTextWindow.h"

#include "AfxString.h"
#include "TextRecord.h"

namespace qtest {

// The earlier state is kept, so an inner recording does not switch off an outer one when it ends.
TextRecording::TextRecording() : m_bWas(QtDrawnTextRecording()) { QtRecordDrawnText(true); }

TextRecording::~TextRecording() { QtRecordDrawnText(m_bWas); }

ScreenText ReadScreenText(HWND hWnd) {
  std::vector<T_ScreenItem> items;
  for (const QtDrawnText& t : QtDrawnTexts(hWnd, true)) {
    if (t.text.empty()) continue;
    T_ScreenItem i;
    i.text = qtstr::ToUtf8(t.text.c_str());
    i.left = t.client.left;
    i.top = t.client.top;
    i.right = t.client.right;
    i.bottom = t.client.bottom;
    i.height = t.height;
    i.color = t.color;
    items.push_back(std::move(i));
  }
  return ScreenText(std::move(items));
}

}  // namespace qtest
