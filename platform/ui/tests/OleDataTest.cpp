// Data transfer inside the process: a data source's blocks on the clipboard,
// a data object reading them back, drop targets by window, and a drag run by
// real mouse input that ends with a drop on the target under the pointer.
#include "AfxOle.h"
#include "WindowTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace wintest;

namespace {

// Passes text blocks through a data source, by clipboard or by drag, and compares what comes out.
// Block builds the movable global memory handed to a source, and Text reads such a block back and
// frees it, so a handle can go to Text only once. CRecordingTarget stands at the receiving end of
// a drag and logs the calls it gets, which the test reads after DoDragDrop has returned.
HGLOBAL Block(const char* text) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, std::strlen(text) + 1);
  std::memcpy(GlobalLock(h), text, std::strlen(text) + 1);
  GlobalUnlock(h);
  return h;
}

std::string Text(HGLOBAL h) {
  std::string s(static_cast<const char*>(GlobalLock(h)));
  GlobalUnlock(h);
  GlobalFree(h);
  return s;
}

class CRecordingTarget : public COleDropTarget {
 public:
  std::vector<std::string> events;
  std::string dropped;
  DROPEFFECT OnDragEnter(CWnd*, COleDataObject*, DWORD keys, CPoint) override {
    events.push_back("enter");
    // The drag test holds no Ctrl, so it takes the move branch here, matching what OnDragOver
    // answers.
    return (keys & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
  }
  DROPEFFECT OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint) override {
    events.push_back("over");
    return DROPEFFECT_MOVE;
  }
  BOOL OnDrop(CWnd*, COleDataObject* data, DROPEFFECT, CPoint) override {
    events.push_back("drop");
    // A null handle leaves dropped empty, which the test would see as a mismatch with "Maple".
    if (HGLOBAL h = data->GetGlobalData(CF_TEXT)) dropped = Text(h);
    return TRUE;
  }
  void OnDragLeave(CWnd*) override { events.push_back("leave"); }
};

TEST(OleDataTest, SourceToClipboardAndBack) {
  WindowGuard guard;
  guard(MakeTop(20, 20, 100, 60));
  COleDataSource source;
  source.CacheGlobalData(CF_TEXT, Block("Quill\tInk"));
  EXPECT_TRUE(source.HasFormat(CF_TEXT));
  source.SetClipboard();
  COleDataObject data;
  ASSERT_TRUE(data.AttachClipboard());
  EXPECT_TRUE(data.IsDataAvailable(CF_TEXT));
  HGLOBAL h = data.GetGlobalData(CF_TEXT);
  ASSERT_NE(nullptr, h);
  EXPECT_EQ("Quill\tInk", Text(h));
  COleDataObject fromSource;
  fromSource.Attach(&source);
  // CF_UNICODETEXT is 13, so this asks for format 113, which the source was never given.
  EXPECT_FALSE(fromSource.IsDataAvailable(CF_UNICODETEXT + 100));
}

TEST(OleDataTest, TargetsAreFoundByWindowOnce) {
  WindowGuard guard;
  struct {
    HWND h;
  } top{guard(MakeTop(20, 20, 200, 100))};
  CRecordingTarget target;
  ASSERT_TRUE(target.Register(CWnd::FromHandle(top.h)));
  EXPECT_EQ(&target, COleDropTarget::FromWindow(top.h));
  CRecordingTarget other;
  // A window holds one target at a time; the second registration must fail while the first stands.
  EXPECT_FALSE(other.Register(CWnd::FromHandle(top.h)));
  target.Revoke();
  EXPECT_EQ(nullptr, COleDropTarget::FromWindow(top.h));
}

TEST(OleDataTest, DragEndsWithADropOnTheTargetUnderThePointer) {
  WindowGuard guard;
  struct {
    HWND h;
  } top{guard(MakeTop(20, 20, 300, 120))};
  HWND left = MakeChild(top.h, 1, 0, 0, 150, 100), right = MakeChild(top.h, 2, 150, 0, 150, 100);
  CRecordingTarget target;
  ASSERT_TRUE(target.Register(CWnd::FromHandle(right)));
  Pump();
  QtInjectMouse(top.h, WM_MOUSEMOVE, ScreenPoint(left, 20, 20));
  QtInjectMouse(top.h, WM_LBUTTONDOWN, ScreenPoint(left, 20, 20));
  Pump();
  // No Pump follows the moves and the release: they stay queued for DoDragDrop, whose own loop
  // runs until the button goes up.
  QtInjectMouse(top.h, WM_MOUSEMOVE, ScreenPoint(right, 30, 30));
  QtInjectMouse(top.h, WM_MOUSEMOVE, ScreenPoint(right, 40, 30));
  QtInjectMouse(top.h, WM_LBUTTONUP, ScreenPoint(right, 40, 30));
  COleDataSource source;
  source.CacheGlobalData(CF_TEXT, Block("Maple"));
  EXPECT_EQ(DROPEFFECT_MOVE, source.DoDragDrop());
  EXPECT_EQ("Maple", target.dropped);
  ASSERT_FALSE(target.events.empty());
  EXPECT_EQ("enter", target.events.front());
  EXPECT_EQ("drop", target.events.back());
  EXPECT_EQ(nullptr, COleDataSource::GetDragSource());
}

}  // namespace
