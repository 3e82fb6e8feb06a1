// The formula editor's help: words under the mouse, the description table
// lookup and the tip; RTF out and in through the ANSI code page.
#include "Language.h"
#include "RichEditFormular.h"
#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace wtest;

namespace {

std::vector<dataFunc> Table(std::initializer_list<const char16_t*> texts) {
  std::vector<dataFunc> t(texts.size());
  size_t i = 0;
  for (const char16_t* s : texts) lstrcpynW(t[i++].szText, s, 1026);
  return t;
}

}  // namespace

TEST(RichEditFormular, WordsAndTheirDescriptions) {
  auto table = Table({u"MAX(A,B)---取最大值", u"MA(X,N)---简单移动平均", u"CLOSE-收盘价", u"DYNAINFO(N)---动态行情"});
  dataFunc unterminated;
  std::fill(std::begin(unterminated.szText), std::end(unterminated.szText), u'Z');
  table.push_back(unterminated);
  CRichEditFormular::SetDataFunc(table.data(), static_cast<int>(table.size()));

  struct Case {
    const char16_t* word;
    const char16_t* title;  // nullptr: no entry
    const char16_t* description;
  };
  const Case cases[] = {
      {u"MA", u"MA(X,N)", u"简单移动平均"},
      {u"MAX", u"MAX(A,B)", u"取最大值"},
      {u"CLOSE", u"CLOSE", u"CLOSE-收盘价"},  // no "---": the whole entry
      {u"M", nullptr, nullptr},               // a prefix is not a name
      {u"MAXI", nullptr, nullptr},
      {u"ZZZ", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    CString title, description;
    BOOL found = CRichEditFormular::FindFuncHelp(c.word, title, description);
    EXPECT_EQ(found, c.title != nullptr) << CStringA(c.word).GetString();
    if (c.title) {
      EXPECT_EQ(title, CString(c.title));
      EXPECT_EQ(description, CString(c.description));
    }
  }

  CTopWnd top;
  ASSERT_TRUE(top.Make(20, 20, 400, 200));
  CRichEditFormular edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(10, 10, 390, 190), &top, 3));
  edit.SetWindowText(u"X:=MA(CLOSE, 5)+dynainfo( 4 )*2;");
  EXPECT_EQ(edit.GetWordByOffset(4), CString(u"MA"));
  EXPECT_EQ(edit.GetWordByOffset(8), CString(u"CLOSE"));
  EXPECT_EQ(edit.GetWordByOffset(18), CString(u"dynainfo(4)"));  // the call's arguments come along
  EXPECT_EQ(edit.GetWordByOffset(5), CString(u"MA"));            // from "(" over the word before it
  EXPECT_EQ(edit.GetWordByOffset(2), CString(u""));  // "=" after ":"
  EXPECT_EQ(edit.GetWordByOffset(200), CString(u""));

  // the mouse over "MA" shows its description
  Pump();
  POINT at = edit.PosFromChar(4);
  at.x += 2;
  at.y += 4;
  edit.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));  // creates the tip
  edit.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
  Pump();
  ASSERT_TRUE(::IsWindow(edit.GetTipWnd().m_hWnd));
  const auto& lines = edit.GetTipWnd().GetLines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], LgConvertTS(u"MA(X,N)"));
  EXPECT_EQ(lines[1], LgConvertTS(u"简单移动平均"));  // in the script of the current language
  CRichEditFormular::SetDataFunc(nullptr, 0);
}

TEST(RichEditFormular, RtfKeepsDoubleByteText) {
  CTopWnd top;
  ASSERT_TRUE(top.Make(20, 20, 400, 200));
  CAutoRichEditCtrl edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(10, 10, 390, 190), &top, 4));
  // long enough that the stream comes in several chunks
  CString text;
  for (int i = 0; i < 800; ++i) text += u"行情数据";
  edit.SetWindowText(text);
  CString rtf = edit.GetRTF();
  EXPECT_EQ(rtf.Left(5), CString(u"{\\rtf"));
  CAutoRichEditCtrl other;
  ASSERT_TRUE(other.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(10, 10, 390, 190), &top, 5));
  other.SetRTF(rtf);
  CString back;
  other.GetWindowText(back);
  EXPECT_EQ(back, text);

  // bold toggles over a uniform selection
  other.SetSel(0, 4);
  EXPECT_FALSE(other.SelectionIsBold());
  other.SetSelectionBold();
  EXPECT_TRUE(other.SelectionIsBold());
  other.SetSel(0, 8);  // partly bold: switched on for all
  other.SetSelectionBold();
  EXPECT_TRUE(other.SelectionIsBold());
  other.SetSelectionBold();
  EXPECT_FALSE(other.SelectionIsBold());
}
