// The rich edit viewer with its object callback, RTF from files and
// resources, its one format; and RTF out of the formatting rich edit when the
// control hands a double-byte character over in two chunks.
#include "AutoRichEditCtrl.h"
#include "OleRichEditCtrl.h"
#include "TempInstall.h"
#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace wtest;

namespace {

// A rich edit whose RTF comes out in the chunks given, as a control may cut it.
class CChunkedRichEdit : public CAutoRichEditCtrl {
 public:
  std::vector<std::string> chunks;
  // Plays the control's side of EM_STREAMOUT: hands each chunk to the caller's callback, stops at
  // the first error it reports and returns the bytes it took. Every other message is the real
  // control's.
  LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
    if (m == EM_STREAMOUT) {
      auto* es = reinterpret_cast<EDITSTREAM*>(l);
      long total = 0;
      for (std::string& c : chunks) {
        LONG done = 0;
        es->dwError =
            es->pfnCallback(es->dwCookie, reinterpret_cast<LPBYTE>(c.data()), static_cast<LONG>(c.size()), &done);
        if (es->dwError) break;
        total += done;
      }
      return total;
    }
    return CAutoRichEditCtrl::WindowProc(m, w, l);
  }
};

CString Text(CWnd& w) {
  CString s;
  w.GetWindowText(s);
  return s;
}

// Two pictures: each becomes an object that asks for a storage.
const char kTwoPictures[] =
    "{\\rtf1 a{\\pict\\pngblip\\picwgoal300\\pichgoal300 89504e470d0a1a0a}b{\\pict\\pngblip 89504e470d0a1a0a}c}";

}  // namespace

// The cuts fall inside both characters, D0 | D0 C7 | E9, so converting chunk by chunk would spoil
// them. GetRTF has to join the bytes first and convert once.
TEST(AutoRichEditCtrl, RtfIsConvertedOnceSoASplitDoubleByteCharacterStaysWhole) {
  CTopWnd top;
  ASSERT_TRUE(top.Make(20, 20, 300, 100));
  CChunkedRichEdit edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(5, 5, 295, 95), &top, 3));
  // "行情" in the ANSI code page (936): D0 D0 C7 E9, cut after the first byte
  edit.chunks = {"{\\rtf1 \xD0", "\xD0\xC7", "\xE9}"};
  EXPECT_EQ(edit.GetRTF(), CString(u"{\\rtf1 行情}"));
  // An empty chunk in the middle must not be taken for the end: the text after it still has to
  // arrive.
  edit.chunks = {"{\\rtf1 ", "", "plain}"};
  EXPECT_EQ(edit.GetRTF(), CString(u"{\\rtf1 plain}"));
}

TEST(OleRichEditCtrl, ObjectsGetNumberedStoragesOfTheRoot) {
  CTopWnd top;
  ASSERT_TRUE(top.Make(20, 20, 300, 200));
  auto* view = new COleRichEditCtrl;
  ASSERT_TRUE(view->Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_READONLY, CRect(5, 5, 295, 195), &top, 4));
  auto* cb = static_cast<COleRichEditCtrl::CRichEditOleCallbackImpl*>(view->GetOleCallback());
  ASSERT_NE(cb, nullptr);

  // the callback answers for itself and IUnknown only
  void* out = nullptr;
  // Each successful query adds a reference, which the Release after it gives back. The failed
  // query for IStorage adds none, but must reset out, which still holds the previous pointer.
  EXPECT_EQ(cb->QueryInterface(IID_IRichEditOleCallback, &out), S_OK);
  EXPECT_EQ(out, static_cast<IRichEditOleCallback*>(cb));
  cb->Release();
  EXPECT_EQ(cb->QueryInterface(IID_IUnknown, &out), S_OK);
  cb->Release();
  EXPECT_EQ(cb->QueryInterface(IID_IStorage, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);

  std::string rtf = kTwoPictures;
  // The text and how far it has been read. The callback is a plain function pointer and can
  // capture nothing, so it finds this through the cookie.
  struct Feed {
    std::string* s;
    size_t at = 0;
  } feed{&rtf};
  EDITSTREAM es{};
  es.dwCookie = reinterpret_cast<DWORD_PTR>(&feed);
  es.pfnCallback = [](DWORD_PTR cookie, LPBYTE buf, LONG cb, LONG* pcb) -> DWORD {
    auto* f = reinterpret_cast<Feed*>(cookie);
    // Gives at most the cb bytes asked for and never more than are left. At the end n is 0, and a
    // count of 0 tells the control that the stream is over.
    const size_t n = std::min<size_t>(static_cast<size_t>(cb), f->s->size() - f->at);
    memcpy(buf, f->s->data() + f->at, n);
    f->at += n;
    *pcb = static_cast<LONG>(n);
    return 0;
  };
  view->StreamIn(SF_RTF, es);
  // Each picture takes up one character of the text, U+FFFC, the object replacement character.
  EXPECT_EQ(Text(*view), CString(u"a\ufffcb\ufffcc"));
  EXPECT_EQ(cb->GetStorageCount(), 2);
  IStorage* root = cb->GetRootStorage();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->ElementCount(), 2u);
  // Numbering starts at 1 and follows the number of objects, one storage for each.
  for (const char16_t* name : {u"REOLEStorage1", u"REOLEStorage2"}) {
    IStorage* sub = nullptr;
    EXPECT_EQ(root->OpenStorage(name, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, &sub), S_OK)
        << CStringA(name).GetString();
    if (sub) sub->Release();
  }
  view->DestroyWindow();
  delete view;  // the last reference goes with it
}

TEST(OleRichEditCtrl, ReadsRtfFromFilesAndResources) {
  qtest::TempDir dir;
  const auto good = dir / "notice.rtf";
  qtest::WriteFile(good, "{\\rtf1\\ansi Hello {\\b Alpha} Metals}");
  const auto empty = dir / "empty.rtf";
  qtest::WriteFile(empty, "");

  CTopWnd top;
  ASSERT_TRUE(top.Make(20, 20, 300, 200));
  COleRichEditCtrl view;
  ASSERT_TRUE(view.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(5, 5, 295, 195), &top, 4));
  EXPECT_TRUE(view.ReadRtfFile(good.u16string().c_str()));
  EXPECT_EQ(Text(view), CString(u"Hello Alpha Metals"));
  // A missing file and an empty one both report failure.
  EXPECT_FALSE(view.ReadRtfFile((dir / "missing.rtf").u16string().c_str()));
  EXPECT_FALSE(view.ReadRtfFile(empty.u16string().c_str()));

  const std::string rtf = "{\\rtf1\\ansi\\ansicpg936 Bravo \\'d0\\'d0\\'c7\\'e9}";
  ASSERT_TRUE(QtRegisterResource(nullptr, u"RTF", MAKEINTRESOURCEW(7401), rtf.data(), static_cast<DWORD>(rtf.size())));
  // The result counts characters, not bytes: "Bravo " is 6 and the two Chinese characters, written
  // as four escaped bytes of code page 936, make 8.
  EXPECT_EQ(view.StreamInFromResource(7401, u"RTF"), 8);
  EXPECT_EQ(Text(view), CString(u"Bravo 行情"));
  EXPECT_EQ(view.StreamInFromResource(7402, u"RTF"), 0);
  EXPECT_EQ(Text(view), CString(u"Bravo 行情"));  // left as it was
}

TEST(OleRichEditCtrl, OneFormatForAllText) {
  CTopWnd top;
  ASSERT_TRUE(top.Make(20, 20, 300, 120));
  COleRichEditCtrl view;
  ASSERT_TRUE(view.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(5, 5, 295, 115), &top, 4));
  // The format is set while the control is empty, so the text set next has to take it from the
  // default format.
  view.SetOneFormat(u"Arial", RGB(230, 230, 0), RGB(0, 0, 80));
  view.SetWindowText(u"Charlie Shipping 公告");
  Pump();
  CHARFORMAT2 cf{};
  cf.cbSize = sizeof cf;
  view.GetDefaultCharFormat(cf);
  EXPECT_EQ(CString(cf.szFaceName), CString(u"Arial"));
  EXPECT_EQ(cf.crTextColor, RGB(230, 230, 0));
  // With CFE_AUTOCOLOR set the control would ignore crTextColor and draw in the system's text
  // colour.
  EXPECT_FALSE(cf.dwEffects & CFE_AUTOCOLOR);
  CRect rc;
  view.GetClientRect(&rc);
  // The bottom right corner is clear of the one line of text, so it shows the background alone.
  EXPECT_EQ(Pixel(view.m_hWnd, rc.right - 3, rc.bottom - 3), RGB(0, 0, 80));
  EXPECT_GT(CountColour(view.m_hWnd, CRect(0, 0, rc.right, 30), RGB(230, 230, 0)), 20);
}
