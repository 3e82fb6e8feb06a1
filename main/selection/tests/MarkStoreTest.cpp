// The merch marks of the logged-in user over the real data centre: the
// store's changes and its file, the reading rules, and the two mark dialogs.
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include "DlgCustomSockPt.h"
#include "DlgMarkText.h"
#include "FormulaLib.h"
#include "Merch.h"
#include "MerchMarkManager.h"
#include "SelStockScheme.h"
#include "SelectionTestSupport.h"
#include "UiPump.h"
#include "CalchubHarness.h"

namespace {

namespace fs = std::filesystem;

class CRecordingListener : public CMerchMarkChangeListener {
 public:
  std::vector<int> previous;
  void OnMerchMarkChanged(int32_t, const CString&, const T_MarkData& Previous) override {
    previous.push_back(Previous.m_iMarkType);
  }
};

class MarkStore : public seltest::SelectionTest {
 protected:
  void SetUp() override {
    SelectionTest::SetUp();
    fs::remove(Path());
    ASSERT_TRUE(Store().Load());
  }
  // A refused file is told from the message loop: the one message, while
  // the boxes are still recorded.
  static bool Told() {
    return calchubtest::CCalchubHarness::PumpUntil([] { return !s_said.empty(); }) &&
           s_said.back().Find(u"marks.xml") >= 0;
  }
  static CMerchMarkManager& Store() { return CMerchMarkManager::Instance(); }
  static fs::path Path() { return qtstr::ToUtf8(Store().GetFilePath()); }
  static std::string Bytes() {
    std::ifstream in(Path(), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static std::string Key(CMerch* m) { return qtstr::ToUtf8(CMerchMarkManager::MakeMarkKey(m->m_iMarketId, m->m_StrMerchCode)); }
};

TEST_F(MarkStore, ChangesGoToTheFileAndTheListenersOnlyWhenTheyChangeSomething) {
  CMerch* m = Merch(0);
  CRecordingListener listener;
  Store().AddListener(&listener);
  Store().AddListener(&listener);
  ASSERT_TRUE(Store().SetMarkType(m, 3));
  EXPECT_EQ(listener.previous, std::vector<int>{7}) << "one call for a listener added twice";
  EXPECT_NE(Bytes().find("<mark merchId=\"" + Key(m) + "\" markType=\"3\" />"), std::string::npos) << Bytes();
  EXPECT_EQ(Key(m).substr(0, 8), std::string(8 - std::to_string(m->m_iMarketId).size(), '0') + std::to_string(m->m_iMarketId));

  // an equal mark rewrites nothing and tells nobody
  fs::remove(Path());
  EXPECT_TRUE(Store().SetMarkType(m, 3));
  EXPECT_FALSE(fs::exists(Path()));
  EXPECT_EQ(listener.previous.size(), 1u);

  // refused: kind 7 and more, odd kinds, an empty text
  T_MarkData empty(0);
  for (const T_MarkData& refused : {T_MarkData(7), T_MarkData(9), T_MarkData(-1), empty})
    EXPECT_FALSE(Store().SetMark(m, refused)) << refused.m_iMarkType;
  T_MarkData now;
  ASSERT_TRUE(Store().QueryMark(m, now));
  EXPECT_EQ(now, T_MarkData(3));

  // a symbol turned into a text keeps its element and gains the text; back again loses it
  ASSERT_TRUE(Store().SetMarkType(Merch(1), 1));
  T_MarkData text(0);
  text.m_StrTip = u"留意<量>&价";
  ASSERT_TRUE(Store().SetMark(m, text));
  const std::string withText = Bytes();
  EXPECT_LT(withText.find(Key(m)), withText.find(Key(Merch(1)))) << withText;
  EXPECT_NE(withText.find("markTip=\"留意&lt;量&gt;&amp;价\""), std::string::npos) << withText;
  ASSERT_TRUE(Store().SetMarkType(m, 2));
  EXPECT_EQ(Bytes().find("markTip"), std::string::npos);

  // removing an unmarked merch still writes the file and tells nobody
  const size_t told = listener.previous.size();
  fs::remove(Path());
  Store().RemoveMark(Merch(2));
  EXPECT_TRUE(fs::exists(Path()));
  EXPECT_EQ(listener.previous.size(), told);
  Store().RemoveMark(m);
  EXPECT_EQ(listener.previous.back(), 2);
  EXPECT_FALSE(Store().QueryMark(m, now));
  Store().RemoveListener(&listener);
}

TEST_F(MarkStore, ReadingSkipsBadElementsAndKeepsUnknownMerchsByKey) {
  const std::string known = Key(Merch(0)), second = Key(Merch(1));
  std::ofstream(Path(), std::ios::binary)
      << "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\" ?>\n<XMLDATA version=\"1.0.0.1\" app=\"qintor\" "
         "data=\"markData\" readonly=\"0\">"
      << "<mark merchId=\"" << known << "\" markType=\"4\" />"
      << "<mark merchId=\"" << known << "\" markType=\"5\" />"             // the second of a key
      << "<mark merchId=\"" << second << "\" markType=\"0\" markTip=\"\" />"  // an empty text
      << "<mark merchId=\"" << second << "\" markType=\"9\" />"             // a kind out of range
      << "<mark merchId=\"00000077\" markType=\"1\" />"                     // no code
      << "<mark merchId=\"00000077ZZ9999\" markType=\"0\" markTip=\"远帆\" />"  // a merch the tree lacks
      << "</XMLDATA>";
  ASSERT_TRUE(Store().Load());
  T_MarkData mark;
  ASSERT_TRUE(Store().QueryMark(Merch(0), mark));
  EXPECT_EQ(mark, T_MarkData(4));
  EXPECT_FALSE(Store().QueryMark(Merch(1), mark));
  ASSERT_TRUE(Store().QueryMarkByKey(77, u"ZZ9999", mark));
  EXPECT_EQ(mark.m_StrTip, CString(u"远帆"));
  EXPECT_EQ(Store().GetMerchMarks().size(), 1u) << "only merchs the tree knows";

  // a file that is no XML: an empty store, written at the first change
  std::ofstream(Path(), std::ios::binary) << "<XMLDATA><mark";
  s_said.clear();
  ASSERT_TRUE(Store().Load());
  EXPECT_TRUE(Told());
  EXPECT_FALSE(Store().QueryMark(Merch(0), mark));
  ASSERT_TRUE(Store().SetMarkType(Merch(0), 6));
  EXPECT_NE(Bytes().find("data=\"markData\""), std::string::npos) << Bytes();

  // a file that reads but holds no element (a write cut after the declaration):
  // the next change is written, not kept in memory only
  std::ofstream(Path(), std::ios::binary) << "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n";
  Store().Load();
  ASSERT_TRUE(Store().SetMarkType(Merch(1), 2));
  ASSERT_TRUE(Store().Load());
  ASSERT_TRUE(Store().QueryMark(Merch(1), mark)) << Bytes();
  EXPECT_EQ(mark, T_MarkData(2));

  // a byte that is no UTF-8 where the reader lets it pass (a stray edit of the
  // declaration): the next change is written (its save failed each time)
  std::ofstream(Path(), std::ios::binary) << "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"y\xeas\" ?>\n"
                                          << "<XMLDATA data=\"markData\"><mark merchId=\"" << Key(Merch(0))
                                          << "\" markType=\"5\" /></XMLDATA>";
  ASSERT_TRUE(Store().Load());
  ASSERT_TRUE(Store().SetMarkType(Merch(1), 3));
  ASSERT_TRUE(Store().Load());
  ASSERT_TRUE(Store().QueryMark(Merch(1), mark)) << Bytes();
  EXPECT_EQ(mark, T_MarkData(3));
}

TEST_F(MarkStore, TheTextDialogBoundsItsTextAndTheManagerListsByKind) {
  CDlgMarkText none(m_pFrame);
  EXPECT_EQ(none.DoModal(), IDCANCEL) << "no merch: closed at once";

  const struct {
    int length;
    bool stored;
  } texts[] = {{0, false}, {2049, false}, {2048, true}};
  for (const auto& t : texts) {
    CDlgMarkText dlg(m_pFrame);
    dlg.SetMerch(Merch(0));
    ASSERT_TRUE(dlg.Create(CDlgMarkText::IDD, m_pFrame));
    CString text;
    for (int i = 0; i < t.length; ++i) text += u'字';
    dlg.SetDlgItemText(CDlgMarkText::kIdText, text);
    const size_t said = s_said.size();
    dlg.SendMessage(WM_COMMAND, IDOK);
    T_MarkData mark;
    EXPECT_EQ(Store().QueryMark(Merch(0), mark) && mark.m_iMarkType == 0, t.stored) << t.length;
    EXPECT_EQ(s_said.size() > said, t.length > 2048) << "only an overlong text is said";
    if (t.stored) {
      EXPECT_TRUE(dlg.HasTextMark());
      EXPECT_EQ(mark.m_StrTip.GetLength(), 2048);
    }
    dlg.DestroyWindow();
  }

  ASSERT_TRUE(Store().SetMarkType(Merch(1), 1));
  ASSERT_TRUE(Store().SetMarkType(Merch(2), 2));
  CDlgMarkManager manager(m_pFrame);
  ASSERT_TRUE(manager.Create(CDlgMarkManager::IDD, m_pFrame));
  CListCtrl& list = manager.GetList();
  auto tick = [&](int kind, bool on) {
    manager.CheckDlgButton(CDlgMarkManager::kKindBoxes[kind], on ? BST_CHECKED : BST_UNCHECKED);
    seltest::Click(manager.m_hWnd, CDlgMarkManager::kKindBoxes[kind]);
  };
  tick(1, true);
  tick(2, true);
  tick(0, true);
  EXPECT_EQ(list.GetItemCount(), 3);
  tick(1, false);
  EXPECT_EQ(list.GetItemCount(), 2) << "only the rows of kind 1 go";
  // nothing ticked: the block choice is not opened
  manager.OnAddToBlock();
  EXPECT_EQ(s_said.back(), seltest::Said(u"请勾选要加入板块的商品！"));
  // the ticked rows turned into ③ stay, though kind 3 is not listed
  manager.OnTickAll();
  manager.ChangeTicked(46016);
  ASSERT_EQ(list.GetItemCount(), 2);
  for (int r = 0; r < 2; ++r) EXPECT_EQ(list.GetItemText(r, 2), CString(u"③"));
  SavePicture(manager, "mark-manager.png");
  manager.ChangeTicked(46012);
  EXPECT_EQ(list.GetItemCount(), 0);
  EXPECT_EQ(Store().GetMerchMarks().size(), 1u);
  EXPECT_EQ(Store().GetMerchMarks().count(Merch(1)), 1u) << "the unticked ① stays";
  manager.DestroyWindow();
}

}  // namespace

// Every reader of the selection's files refuses a file of 40,000 nested
// elements (TinyXML's parser recursed per level and overflowed the stack).
TEST_F(MarkStore, EveryReaderRefusesADeeplyNestedFile) {
  std::string deep;
  for (int i = 0; i < 40000; ++i) deep += "<a>";
  for (int i = 0; i < 40000; ++i) deep += "</a>";
  deep = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<XMLDATA>" + deep + "</XMLDATA>";
  struct Reader {
    const char* name;
    std::function<bool()> read;  // true: the file's content was taken
  };
  const std::vector<Reader> readers = {
      {"marks.xml",
       [&] {
         std::ofstream(Path(), std::ios::binary) << deep;
         s_said.clear();
         return !Store().Load() || !Store().GetMerchMarks().empty() || !Told();
       }},
      {"a .cus screening file",
       [&] {
         CArray<T_BSSCell> cells;
         return customscheme::Read(deep, cells);
       }},
      {"the screening schemes",
       [&] {
         CSelStockSchemeMap schemes;
         return selstock::ReadSchemes(deep, schemes, CFormulaLib::instance(), &m_pHarness->Center().GetMerchManager());
       }},
  };
  for (const Reader& r : readers) EXPECT_FALSE(r.read()) << r.name;
}

// A marks.xml that does not read (cut off, nested too deeply) is kept aside
// under a name of its own before a change writes a new file, and the user is
// told once, from the message loop, where the copy is.
// A file the reader takes though a byte in it is no UTF-8: a mark set then is
// saved as a file that reads again, with it and the marks read before.
TEST_F(MarkStore, AFileTheReaderTakesIsSavedSoThatItReadsAgain) {
  const std::string first = Key(Merch(1));
  // declarations and an element of bytes that are no UTF-8, which the reader takes loosely
  const std::string loose = "<?xml ve\xff\xff~\xff<`\xbb\xaarsion=\"12rrrrrr\xdb standalone=\"y\xeas\" ?>\n<XML\xf7\xf7\xf7\xf7\xf7&quot;ATA version=\"2.0.0.1\" app\xa7=.0\" encoding=\"utf-8rrrrr\xdb standalone=\"y\xeas\" ?>\n<XMLDATA version=\"2.0.0.1\" app\xa7\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff""a=\"*markData\">\n<mark merchId=\"0000\xeb""0000\" markType=\"3\" />\n<mark merchId=\"00000001a\" m\xe1rkType=\"3\" />\n<mark merchId=\"00000001a\" Id=\"00001000000001\" markType=\"3\" />\n</XMLDATA>\n";
  for (const std::string& text :
       {std::string("<k e=\xe7/>m"), "<XMLDATA><x a=\xe7/><mark merchId=\"" + first + "\" markType=\"4\"/></XMLDATA>", loose}) {
    SCOPED_TRACE(text);
    std::ofstream(Path(), std::ios::binary) << text;
    T_MarkData held;
    ASSERT_TRUE(Store().Load());
    const bool had = Store().QueryMark(Merch(1), held);
    ASSERT_TRUE(Store().SetMarkType(Merch(0), 3));
    s_said.clear();
    ASSERT_TRUE(Store().Load());
    qtest::PumpMessages(5);
    EXPECT_TRUE(s_said.empty()) << "the saved file is taken as damaged";
    T_MarkData back;
    EXPECT_TRUE(Store().QueryMark(Merch(0), back) && back == T_MarkData(3)) << Bytes();
    if (had) {
      EXPECT_TRUE(Store().QueryMark(Merch(1), back) && back == held) << Bytes();
    }
  }
}

TEST_F(MarkStore, AnUnreadableFileIsKeptAsideBeforeTheNextSaveAndTold) {
  std::string deep;
  for (int i = 0; i < 40000; ++i) deep += "<a>";
  for (const std::string& text : {std::string("<XMLDATA><mark merchId=\"000000"), "<XMLDATA>" + deep}) {
    for (const auto& e : fs::directory_iterator(Path().parent_path()))
      if (e.path().filename().string().rfind("marks.xml.damaged-", 0) == 0) fs::remove(e.path());
    std::ofstream(Path(), std::ios::binary) << text;
    s_said.clear();
    ASSERT_TRUE(Store().Load());
    EXPECT_TRUE(s_said.empty()) << "told inside the reading";
    ASSERT_TRUE(Told());
    qtest::PumpMessages(5);
    ASSERT_EQ(s_said.size(), 1u);
    EXPECT_NE(s_said[0].Find(u"marks.xml"), -1) << qtstr::ToUtf8(s_said[0]);
    ASSERT_TRUE(Store().SetMarkType(Merch(0), 2));
    std::vector<fs::path> kept;
    for (const auto& e : fs::directory_iterator(Path().parent_path()))
      if (e.path().filename().string().rfind("marks.xml.damaged-", 0) == 0) kept.push_back(e.path());
    ASSERT_EQ(kept.size(), 1u) << text.substr(0, 40);
    EXPECT_NE(s_said[0].Find(qtstr::FromUtf8(fs::absolute(kept[0]).lexically_normal().string())), -1)
        << qtstr::ToUtf8(s_said[0]);
    std::ifstream in(kept[0], std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);
    EXPECT_NE(Bytes().find("markType=\"2\""), std::string::npos);
  }
}
