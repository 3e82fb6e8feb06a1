// The chip parameters' file: values read back or replaced by their safe
// defaults, the period lists, the round trip, and a write that cannot happen.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "ChouMaParamFile.h"
#include "RefusedFile.h"
#include "TempInstall.h"

namespace {

std::string ParamFile(const std::string& attrs, const std::string& inner = "") {
  return "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\n<XMLDATA version=\"1.0.0.1\" app=\"qintor\" "
         "data=\"ChouMaFenBu\" readonly=\"0\"><param " +
         attrs + ">" + inner + "</param></XMLDATA>";
}

void Write(const std::filesystem::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

std::string Read(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

TEST(ChouMaParamFile, ValuesOutOfRangeTakeTheirSafeDefaults) {
  struct Case {
    const char* attrs;
    float decay;
    int algorithm;
    int slots;
    float turnover;
  };
  const Case cases[] = {
      {"tradeRateRatio=\"2.5\"", 2.5f, 0, 600, 0.003f},
      {"tradeRateRatio=\"0.05\"", 1.f, 0, 600, 0.003f},
      {"tradeRateRatio=\"12\"", 1.f, 0, 600, 0.003f},
      {"divide=\"700\"", 1.f, 0, 700, 0.003f},
      {"divide=\"300\"", 1.f, 0, 600, 0.003f},
      {"divide=\"900\"", 1.f, 0, 600, 0.003f},
      {"divide=\"-5\"", 1.f, 0, 600, 0.003f},
      {"defaultTradeRate=\"1.5\"", 1.f, 0, 600, 0.001f},
      {"defaultTradeRate=\"0.02\"", 1.f, 0, 600, 0.02f},
      {"chengBenFenBuSuanFa=\"1\"", 1.f, 1, 600, 0.003f},
      {"chengBenFenBuSuanFa=\"2\"", 1.f, 0, 600, 0.003f},
      // a negative algorithm would make every chip view blank
      {"chengBenFenBuSuanFa=\"-3\"", 1.f, 0, 600, 0.003f},
      // numbers that are none pass no range
      {"tradeRateRatio=\"nan\"", 1.f, 0, 600, 0.003f},
      {"defaultTradeRate=\"nan\"", 1.f, 0, 600, 0.001f},
      {"tradeRateRatio=\"inf\" defaultTradeRate=\"-nan\"", 1.f, 0, 600, 0.001f},
  };
  qtest::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attrs);
    Write(dir / "chouMaParam.xml", ParamFile(c.attrs));
    T_ChouMaParam p;
    ASSERT_TRUE(LoadChouMaParam((dir / "chouMaParam.xml").string(), p));
    EXPECT_FLOAT_EQ(p.fDecay, c.decay);
    EXPECT_EQ(p.iAlgorithm, c.algorithm);
    EXPECT_EQ(p.iFourth, c.slots);
    EXPECT_FLOAT_EQ(p.fDefaultTurnover, c.turnover);
  }
}

TEST(ChouMaParamFile, PeriodListsAreSortedWithoutDuplicatesAndUnknownListsSkipped) {
  qtest::TempDir dir;
  Write(dir / "c.xml",
        ParamFile("", "<cycleArray id=\"0\"><cycle cycle=\"0\"/><cycle cycle=\"30\"/><cycle cycle=\"5\"/>"
                      "<cycle cycle=\"30\"/><cycle cycle=\"-2\"/><cycle cycle=\"100\"/></cycleArray>"
                      "<cycleArray id=\"2\"><cycle cycle=\"7\"/></cycleArray><cycleArray><cycle cycle=\"8\"/></cycleArray>"));
  T_ChouMaParam p;
  ASSERT_TRUE(LoadChouMaParam((dir / "c.xml").string(), p));
  EXPECT_EQ(p.aFarPeriods, (std::vector<int32_t>{0, 5, 30, 100}));
  EXPECT_EQ(p.aNearPeriods, (std::vector<int32_t>{0, 5, 10, 20, 30, 60, 100}));
}

TEST(ChouMaParamFile, MissingOrBrokenFilesLeaveTheSetAlone) {
  qtest::TempDir dir;
  Write(dir / "broken.xml", "<XMLDATA><param tradeRateRatio=\"2\"");
  Write(dir / "noparam.xml", "<XMLDATA/>");
  // nested past any stack (TinyXML's parser recursed per level), and a text cut inside a character (read past)
  std::string deep;
  for (int i = 0; i < 40000; ++i) deep += "<a>";
  Write(dir / "deep.xml", ParamFile("tradeRateRatio=\"2\"", deep));
  Write(dir / "cut.xml", "<XMLDATA><param tradeRateRatio=\"\xE4\xB8");
  for (const char* name : {"absent.xml", "broken.xml", "noparam.xml", "deep.xml", "cut.xml"}) {
    T_ChouMaParam p;
    p.fDecay = 3.f;
    EXPECT_FALSE(LoadChouMaParam((dir / name).string(), p)) << name;
    EXPECT_FLOAT_EQ(p.fDecay, 3.f);
  }
}

// A refused file is kept beside it (the next change writes over it) and
// noted for the user's box; a missing one is nothing to keep.
TEST(ChouMaParamFile, ARefusedFileIsKeptAndNotedBeforeAChangeReplacesIt) {
  qtest::TempDir dir;
  TakeRefusedFiles();
  const std::string broken = "<XMLDATA><param tradeRateRatio=\"2\"";
  Write(dir / "chouMaParam.xml", broken);
  T_ChouMaParam p;
  EXPECT_FALSE(LoadChouMaParam((dir / "chouMaParam.xml").string(), p));
  EXPECT_FALSE(LoadChouMaParam((dir / "absent.xml").string(), p));
  const std::vector<T_RefusedNote> notes = TakeRefusedFiles();
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].m_File.filename(), "chouMaParam.xml");
  ASSERT_FALSE(notes[0].m_Kept.empty());
  EXPECT_EQ(notes[0].m_Kept.filename().string().rfind("chouMaParam.xml.bad-", 0), 0u);
  EXPECT_TRUE(SaveChouMaParam((dir / "chouMaParam.xml").string(), p));
  std::ifstream in(notes[0].m_Kept, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), broken);
}

TEST(ChouMaParamFile, ASavedSetReadsBackAndAFailedWriteKeepsTheOldFile) {
  qtest::TempDir dir;
  const auto file = dir / "user one" / "chouMaParam.xml";
  T_ChouMaParam a;
  a.fDecay = 2.25f;
  a.iAlgorithm = 1;
  a.fDefaultTurnover = 0.0125f;
  a.iFourth = 512;
  a.aFarPeriods = {0, 3, 40};
  a.aNearPeriods = {0, 9};
  ASSERT_TRUE(SaveChouMaParam(file.string(), a));
  const std::string text = Read(file);
  EXPECT_NE(text.find("data=\"ChouMaFenBu\""), std::string::npos);
  EXPECT_NE(text.find("tradeRateRatio=\"2.250000\""), std::string::npos);
  T_ChouMaParam b;
  ASSERT_TRUE(LoadChouMaParam(file.string(), b));
  EXPECT_FLOAT_EQ(b.fDecay, a.fDecay);
  EXPECT_EQ(b.iAlgorithm, 1);
  EXPECT_FLOAT_EQ(b.fDefaultTurnover, a.fDefaultTurnover);
  EXPECT_EQ(b.iFourth, 512);
  EXPECT_EQ(b.aFarPeriods, a.aFarPeriods);
  EXPECT_EQ(b.aNearPeriods, a.aNearPeriods);
  // the file's folder turned into a file: the write is refused and says so
  const auto blocked = dir / "blocked";
  Write(blocked, "x");
  EXPECT_FALSE(SaveChouMaParam((blocked / "chouMaParam.xml").string(), a));
  // a write into a folder that cannot take the temporary file keeps the old content
  std::filesystem::permissions(file.parent_path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  a.fDecay = 5.f;
  const bool wrote = SaveChouMaParam(file.string(), a);
  std::filesystem::permissions(file.parent_path(), std::filesystem::perms::owner_all);
  if (!wrote) { EXPECT_EQ(Read(file), text); }
}
