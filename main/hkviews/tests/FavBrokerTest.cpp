// The favourite-broker store over the real data centre: the file's lines,
// escaping, the load point that keeps what was stored, the listeners, and a
// failed write that is tried again.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "FavBrokerManager.h"
#include "HKTestSupport.h"
#include "Merch.h"
#include "RefusedFile.h"

namespace {

class FavBroker : public hktest::HKFrame {
 protected:
  T_FavBroker Fav(CMerch* m, const char16_t* name, COLORREF clr = CFavBrokerManager::kDefaultColor) {
    T_FavBroker f;
    f.m_pMerch = m;
    f.m_StrBrokerName = name;
    f.m_clrBroker = clr;
    return f;
  }
  void WriteFile(const std::string& text) {
    std::filesystem::create_directories(FavFilePath().parent_path());
    std::ofstream(FavFilePath(), std::ios::binary) << text;
  }
  CFavBrokerManager& Store() { return *CFavBrokerManager::Instance(); }
};

// A listener that reads the file when it is called.
struct CFileListener : CBrokerFollowNotify {
  std::function<std::string()> read;
  std::vector<std::string> seen;
  void OnBrokerFollowChanged() override { seen.push_back(read()); }
};

constexpr const char* kHead =
    "<?xml version =\"1.0\" encoding=\"utf-8\" ?> \n"
    "<XMLDATA version=\"1.0.1.0\" app = \"qintor\" data = \"favbroker\" >\n";

TEST_F(FavBroker, ChangesWriteTheExactLinesThenTellEveryListenerOnce) {
  CMerch* a = Merch(u"00001");
  ASSERT_NE(a, nullptr);
  CFileListener one, two;
  one.read = two.read = [&] { return FavFileText(); };
  Store().AddNotify(&one);
  Store().AddNotify(&two);
  Store().AddNotify(&one);  // once only

  Store().AddFavBroker(Fav(a, u"青岚资本", 0x00112233));
  Store().AddFavBroker(Fav(a, u"松禾证券"));
  const std::string want = std::string(kHead) + "<Merch c=\"00001\" m=\"2002\">\n" +
                           "  <Broker n=\"松禾证券\"  clr=\"11755318\" />\n" +
                           "  <Broker n=\"青岚资本\"  clr=\"1122867\" />\n" + "</Merch>\n</XMLDATA>\n";
  EXPECT_EQ(FavFileText(), want);
  ASSERT_EQ(one.seen.size(), 2u);
  ASSERT_EQ(two.seen.size(), 2u);
  EXPECT_EQ(one.seen[1], want) << "listeners run after the file is written";

  // re-adding keeps the colour, writes nothing and tells nobody
  std::filesystem::remove(FavFilePath());
  Store().AddFavBroker(Fav(a, u"松禾证券", 0x00FFFFFF));
  EXPECT_FALSE(std::filesystem::exists(FavFilePath()));
  EXPECT_EQ(one.seen.size(), 2u);
  EXPECT_EQ(Store().GetBrokerColors(a)[u"松禾证券"], CFavBrokerManager::kDefaultColor);

  // a null merch changes nothing; a name in another case finds nothing
  Store().AddFavBroker(Fav(nullptr, u"松禾证券"));
  Store().RemoveFavBroker(Fav(nullptr, u"松禾证券"));
  EXPECT_EQ(one.seen.size(), 2u);
  T_FavBroker out;
  EXPECT_FALSE(Store().FindFavBroker(a, u"songhe securities", out));
  EXPECT_TRUE(Store().GetBrokerColors(Merch(u"00002")).empty());

  // removing the last favourites of the merch leaves the frame lines only
  Store().RemoveFavBroker(Fav(a, u"松禾证券"));
  Store().RemoveFavBroker(Fav(a, u"青岚资本"));
  EXPECT_EQ(FavFileText(), std::string(kHead) + "</XMLDATA>\n");
  EXPECT_EQ(one.seen.size(), 4u);
  Store().RemoveNotify(&one);
  Store().RemoveNotify(&two);
}

TEST_F(FavBroker, FavouritesAreKeyedByBrokerNumberNotByTheNameOfOneLanguage) {
  CMerch* a = Merch(u"00001");
  ASSERT_NE(a, nullptr);
  Store().AddFavBroker(Fav(a, u"松禾证券"));
  // the same seat named in English is the same favourite, not a second one
  Store().AddFavBroker(Fav(a, u"Songhe Securities", 0x00FF0000));
  const auto all = Store().GetAllFavBrokers();
  ASSERT_EQ(all.at(a).size(), 1u);
  EXPECT_EQ(all.at(a).begin()->first, 1001);
  Store().SetFavBrokerColor(Fav(a, u"Songhe Securities"), 0x00010203);
  EXPECT_EQ(Store().GetBrokerColors(a)[u"松禾证券"], 0x00010203u);
}

TEST_F(FavBroker, TheStoredFileIsReadBeforeTheFirstChangeAndNothingItHoldsIsLost) {
  // a favourite of a known merch, one of a merch the tree lacks, one of an
  // unknown broker whose name needs escaping, one without a colour, one with
  // a colour that is no number
  WriteFile(std::string(kHead) +
            "<Merch c=\"00002\" m=\"2002\">\n  <Broker n=\"青岚资本\"  clr=\"255\" />\n"
            "  <Broker n=\"澄湖经纪\" />\n  <Broker n=\"蓝屿证券\"  clr=\"abc\" />\n</Merch>\n"
            "<Merch c=\"99999\" m=\"2002\">\n  <Broker n=\"松禾证券\"  clr=\"7\" />\n</Merch>\n"
            "<Merch c=\"00003\" m=\"2002\">\n  <Broker n=\"A&amp;B &quot;东&quot; &lt;x&gt;\"  clr=\"9\" />\n</Merch>\n"
            "</XMLDATA>\n");
  CMerch* a = Merch(u"00001");
  CMerch* b = Merch(u"00002");
  ASSERT_TRUE(a && b);
  EXPECT_FALSE(Store().IsLoaded());
  // the first change after start-up: the stored favourites stay
  Store().AddFavBroker(Fav(a, u"松禾证券"));
  EXPECT_TRUE(Store().IsLoaded());
  auto colours = Store().GetBrokerColors(b);
  EXPECT_EQ(colours[u"青岚资本"], 255u);
  EXPECT_EQ(colours[u"蓝屿证券"], 0u) << "a colour that is no number reads as 0";
  EXPECT_EQ(colours.count(u"澄湖经纪"), 0u) << "a broker without a colour is dropped";
  const std::string text = FavFileText();
  EXPECT_NE(text.find("<Merch c=\"00001\" m=\"2002\">\n  <Broker n=\"松禾证券\"  clr=\"11755318\" />"),
            std::string::npos);
  EXPECT_NE(text.find("<Merch c=\"99999\" m=\"2002\">\n  <Broker n=\"松禾证券\"  clr=\"7\" />"), std::string::npos)
      << "a merch the tree does not know yet is kept\n"
      << text;
  EXPECT_NE(text.find("  <Broker n=\"A&amp;B &quot;东&quot; &lt;x&gt;\"  clr=\"9\" />"), std::string::npos)
      << "an unknown broker is kept, its name read back and escaped again\n"
      << text;
}

// A favbroker.xml that does not read (nested past any stack: the parser
// recursed per level; larger than the store reads) is kept aside before the
// first change writes anew.
TEST_F(FavBroker, AnUnreadableFileIsKeptAsideBeforeTheFirstChangeWritesANewOne) {
  CMerch* a = Merch(u"00001");
  ASSERT_NE(a, nullptr);
  std::string deep, large = std::string(kHead) + "<Merch c=\"00002\" m=\"2002\">\n";
  for (int i = 0; i < 40000; ++i) deep += "<Merch>";
  while (large.size() <= (size_t(4) << 20)) large += "  <Broker n=\"远帆\"  clr=\"5\" />\n";
  for (const std::string& text : {std::string(kHead) + deep, large + "</Merch>\n</XMLDATA>\n"}) {
    SCOPED_TRACE(text.size());
    for (const auto& e : std::filesystem::directory_iterator(FavFilePath().parent_path()))
      if (e.path().filename().string().rfind("favbroker.xml.damaged-", 0) == 0) std::filesystem::remove(e.path());
    Store().ResetForTest();
    WriteFile(text);
    TakeRefusedFiles();
    Store().AddFavBroker(Fav(a, u"松禾证券"));
    EXPECT_TRUE(Store().IsLoaded());
    std::vector<std::filesystem::path> kept;
    for (const auto& e : std::filesystem::directory_iterator(FavFilePath().parent_path()))
      if (e.path().filename().string().rfind("favbroker.xml.damaged-", 0) == 0) kept.push_back(e.path());
    ASSERT_EQ(kept.size(), 1u);
    // noted for the user's box with its copy
    const std::vector<T_RefusedNote> notes = TakeRefusedFiles();
    EXPECT_TRUE(std::any_of(notes.begin(), notes.end(), [&](const T_RefusedNote& n) {
      return n.m_Kept.filename() == kept[0].filename();
    })) << notes.size() << " noted";
    std::ifstream in(kept[0], std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);
    EXPECT_NE(FavFileText().find("松禾证券"), std::string::npos);
  }
}

// Favourites the broker table cannot place yet are kept by merch: a store of
// more of them than the reader takes merchs (10,000) is written as it was read,
// and read whole again.
TEST_F(FavBroker, ManyKeptFavouritesAreWrittenByMerchAndReadWholeAgain) {
  CMerch* a = Merch(u"00001");
  ASSERT_NE(a, nullptr);
  std::string text = kHead;
  for (const char* code : {"00002", "99999"}) {
    text += std::string("<Merch c=\"") + code + "\" m=\"2002\">\n";
    for (int i = 0; i < 6000; ++i) text += "  <Broker n=\"远帆" + std::to_string(i) + "\"  clr=\"5\" />\n";
    text += "</Merch>\n";
  }
  WriteFile(text + "</XMLDATA>\n");
  auto brokers = [](const std::string& t) {
    size_t n = 0;
    for (size_t at = t.find("<Broker "); at != std::string::npos; at = t.find("<Broker ", at + 1)) ++n;
    return n;
  };
  Store().AddFavBroker(Fav(a, u"松禾证券"));
  EXPECT_EQ(brokers(FavFileText()), 12001u);
  // read again by a new session, and changed: nothing of it is lost
  Store().ResetForTest();
  Store().AddFavBroker(Fav(a, u"青岚资本"));
  EXPECT_EQ(brokers(FavFileText()), 12002u);
}

TEST_F(FavBroker, AWriteThatFailsIsToldAndTriedAgainAtTheNextUse) {
  CMerch* a = Merch(u"00001");
  ASSERT_NE(a, nullptr);
  Store().EnsureLoaded();
  // a folder in the file's place: the write cannot replace it
  std::filesystem::create_directories(FavFilePath());
  Store().AddFavBroker(Fav(a, u"松禾证券"));
  EXPECT_TRUE(Store().HasPendingSave());
  EXPECT_EQ(Store().GetBrokerColors(a).size(), 1u) << "the change itself stays";
  std::filesystem::remove_all(FavFilePath());
  Store().GetBrokerColors(a);
  EXPECT_FALSE(Store().HasPendingSave());
  EXPECT_NE(FavFileText().find("松禾证券"), std::string::npos);
}

// What a read takes, a save writes back so that the next read takes the same:
// names and codes with bytes that are not text, a stray byte between the
// elements, a known broker beside each.
TEST_F(FavBroker, WhatAReadTakesASaveGivesBackTheSame) {
  struct Case {
    const char* what;
    std::string body;
    bool reads = true;
  };
  const std::string known = "  <Broker n=\"松禾证券\"  clr=\"255\" />\n";
  // clang-format off
  const Case cases[] = {
      {"a control byte in a name", "<Merch c=\"00001\" m=\"2002\">\n" + known + "  <Broker n=\"松禾\x0f证券\"  clr=\"3\" />\n</Merch>\n"},
      {"a written-out control byte", "<Merch c=\"00001\" m=\"2002\">\n" + known + "  <Broker n=\"松禾&#x1C;证券\"  clr=\"3\" />\n</Merch>\n"},
      {"a control byte in a code", "<Merch c=\"0\x1c" "0001\" m=\"2002\">\n" + known + "</Merch>\n<Merch c=\"00001\" m=\"2002\">\n  <Broker n=\"青岚资本\"  clr=\"3\" />\n</Merch>\n"},
      {"a byte that is no UTF-8 in a name", "<Merch c=\"00001\" m=\"2002\">\n" + known + "  <Broker n=\"松禾\xe7证券\"  clr=\"3\" />\n</Merch>\n"},
      {"a lone continuation byte in a name", "<Merch c=\"00001\" m=\"2002\">\n" + known + "  <Broker n=\"松禾\x8a证券\"  clr=\"3\" />\n</Merch>\n"},
      {"a lone byte before an element", "\x8a<Merch c=\"00001\" m=\"2002\">\n" + known + "</Merch>\n"},
      {"a control byte between elements", "<Merch c=\"00001\" m=\"2002\">\x0f\n" + known + "\x0f</Merch>\n"},
      {"a lone byte between elements", "<Merch c=\"00001\" m=\"2002\">\n" + known + "\xe7\n</Merch>\n", false},
      {"a tab and line ends in a name", "<Merch c=\"00001\" m=\"2002\">\n" + known + "  <Broker n=\"远\t帆\n号\r\"  clr=\"3\" />\n</Merch>\n"},
      {"an unquoted attribute", "<Merch c=00001 m=\"2002\">\n" + known + "</Merch>\n"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Store().ResetForTest();
    WriteFile(std::string(kHead) + c.body + "</XMLDATA>\n");
    ASSERT_EQ(Store().LoadFavBrokers(), c.reads);
    if (!c.reads) continue;  // refused and kept aside
    const CString held = Store().BuildFileText();
    ASSERT_TRUE(Store().SaveFavBrokers());
    Store().ResetForTest();
    ASSERT_TRUE(Store().LoadFavBrokers()) << FavFileText();
    EXPECT_EQ(std::u16string(Store().BuildFileText().GetString()), std::u16string(held.GetString())) << FavFileText();
  }
}

}  // namespace
