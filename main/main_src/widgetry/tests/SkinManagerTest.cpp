/*
 * Drives the one shared skin manager through its tables of colours, fonts, image ids and paths,
 * and through the files it reads and writes. The manager outlives a single call, so the fixture
 * purges it around each test, inside a temporary install folder. A manager fresh from a purge is
 * white, and Initialize then takes the skin from the setup file, or black if there is none. That
 * is why tests call Initialize to get the black tables.
 */
#include "FaceScheme.h"
#include "PathFactory.h"
#include "Profile.h"
#include "SkinManager.h"
#include "TextCoding.h"
#include "TempInstall.h"

#include <gtest/gtest.h>

namespace {

class SkinManagerTest : public qtest::TempInstallTest {
 protected:
  void SetUp() override {
    TempInstallTest::SetUp();
    std::filesystem::create_directories(InstallDir() / "config");
    CSkinManager::Purge();
  }
  void TearDown() override {
    // Undoes SetUp in reverse: the manager goes before the install folder it worked in.
    CSkinManager::Purge();
    TempInstallTest::TearDown();
  }
};

}  // namespace

TEST_F(SkinManagerTest, AFreshManagerIsWhiteAndInitializeWithoutAFileGivesBlack) {
  EXPECT_EQ(CSkinManager::Ins().GetSkinType(), ESTWhite);
  CSkinManager::Ins().Initialize();
  EXPECT_EQ(CSkinManager::Ins().GetSkinType(), ESTBlack);
  EXPECT_EQ(CSkinManager::Ins().GetIoViewFaceFileName(), CString(u"IoViewFace_Black.xml"));
}

TEST_F(SkinManagerTest, TablesAnswerPerSkinAndUnknownValuesLeaveTheOutputs) {
  CSkinManager& m = CSkinManager::Ins();
  unsigned long c = 1, a = 0, b = 0;
  ASSERT_TRUE(m.GetOneColor(24, c));
  EXPECT_EQ(c, 0xD7D7D7u);
  // the side bars' ground: light on the white skin
  ASSERT_TRUE(m.GetOneColor(54, c));
  EXPECT_EQ(c, 0xF2F2F2u);
  // The preset 1 shows that a failed lookup leaves the output alone.
  c = 1;
  EXPECT_FALSE(m.GetOneColor(59, c));
  EXPECT_EQ(c, 1u);
  int id = 0;
  ASSERT_TRUE(m.GetImageID(4, id));
  EXPECT_EQ(id, 606);
  m.Initialize();  // black
  ASSERT_TRUE(m.GetOneColor(24, c));
  EXPECT_EQ(c, 0x232323u);
  ASSERT_TRUE(m.GetThreeColor(6, a, b, c));
  EXPECT_EQ(a, 0x544E4Cu);
  // As COLORREF values these are 0x00BBGGRR, so 0x0000B0 is a red of 176.
  EXPECT_EQ(b, 0x0000B0u);
  EXPECT_EQ(c, 0x0000B0u);
  EXPECT_FALSE(m.GetThreeColor(8, a, b, c));
  LOGFONTW lf;
  ASSERT_TRUE(m.GetFont(0, lf));
  EXPECT_EQ(CString(lf.lfFaceName), CString(u"宋体"));
  // A negative height asks for characters 15 units high, without the internal leading.
  EXPECT_EQ(lf.lfHeight, -15);
  EXPECT_FALSE(m.GetFont(1, lf));
}

TEST_F(SkinManagerTest, ImagePathsLieInTheSkinFolderOrTheCommonOne) {
  CSkinManager& m = CSkinManager::Ins();  // white
  CString path = u"x";
  ASSERT_TRUE(m.GetImagePath(5, path, u"Login"));
  EXPECT_EQ(path, CString(u"./image/SkinWhite/Login/spliter.png"));
  ASSERT_TRUE(m.GetImagePath(0, path, u"Login"));
  // A common picture ignores both the skin and the subfolder passed in, while the skin's own one
  // above has Login between folder and file name.
  EXPECT_EQ(path, CString(u"./image/logo.png"));
  ASSERT_TRUE(m.GetImagePath(526, path, u""));
  EXPECT_EQ(path, CString(u"./image/SkinWhite/delete.png"));
  ASSERT_TRUE(m.GetImagePath(41, path, u""));
  EXPECT_EQ(path, CString(u"./image/SkinWhite/delete.png"));
  EXPECT_FALSE(m.GetImagePath(83, path, u""));
  // Unlike the colour lookups, a failed path lookup empties its output.
  EXPECT_TRUE(path.IsEmpty());
  m.Initialize();
  ASSERT_TRUE(m.GetImagePath(82, path, u""));
  EXPECT_EQ(path, CString(u"./image/SkinBlack/fullScreen.png"));
}

TEST_F(SkinManagerTest, ChangingTheSkinSavesTheSchemeWritesTheTypeAndReloads) {
  CFaceScheme scheme;
  CString user = u"ava";
  CSkinManager::Ins().Initialize();
  scheme.Contruct(user);
  scheme.m_iFaceEffectRange = 4;
  E_SkinType white = ESTWhite;
  // The scheme in use is saved under the old skin's file name, IoViewFace_Black.xml, before the
  // switch to white; the second change below starts from white and so writes the white file.
  CSkinManager::Ins().ChangeSkinType(white, user);
  EXPECT_EQ(::GetPrivateProfileIntW(u"SkinType", u"Skin", -1, CPathFactory::GetSkinSetupFileName()), 1u);
  EXPECT_TRUE(
      std::filesystem::exists(qtstr::ToUtf8(CPathFactory::GetPrivateConfigPath(user)) + "IoViewFace_Black.xml"));
  EXPECT_EQ(scheme.GetSysColor(ESCBackground), scheme.GetStyleDataArray()[3].m_aColors[ESCBackground]);
  EXPECT_EQ(CFaceScheme::ConvertToSkinVal(u"ESCText"), CString(u"ESCText_White"));
  // the same skin again still saves and rewrites
  ::WritePrivateProfileStringW(u"SkinType", u"Skin", u"0", CPathFactory::GetSkinSetupFileName());
  CSkinManager::Ins().ChangeSkinType(white, user);
  EXPECT_EQ(::GetPrivateProfileIntW(u"SkinType", u"Skin", -1, CPathFactory::GetSkinSetupFileName()), 1u);
  EXPECT_TRUE(
      std::filesystem::exists(qtstr::ToUtf8(CPathFactory::GetPrivateConfigPath(user)) + "IoViewFace_White.xml"));
}

TEST_F(SkinManagerTest, AUserNameNeverLeadsTheFaceFileOutOfThePrivateFolder) {
  for (const char16_t* name : {u"../../etc", u"..", u"a/b", u"a\\b"}) {
    const CString path = CSkinManager::Ins().GetIoViewFacePath(name);
    // An empty path counts as a refusal of the name. One that is given must start in the private
    // folder and hold no step upwards.
    if (path.IsEmpty()) continue;
    EXPECT_EQ(path.Find(u"/../"), -1) << qtstr::ToUtf8(path);
    EXPECT_EQ(path.Find(u"./private/"), 0) << qtstr::ToUtf8(path);
  }
}

// Anything but an exact 1 gives black, including 2147483648, one more than an int can hold, and
// text that is no number. The same manager is initialized again for each value, so the white of
// the first case must not linger.
TEST_F(SkinManagerTest, OnlyTheTwoSkinsAreTakenFromTheSetupFile) {
  // clang-format off
  const struct { const char16_t* stored; E_SkinType skin; } cases[] = {
      {u"1", ESTWhite}, {u"0", ESTBlack}, {u"2", ESTBlack}, {u"-1", ESTBlack}, {u"2147483648", ESTBlack},
      {u"99999999999", ESTBlack}, {u"white", ESTBlack},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(_UnicodeToUtf8(c.stored));
    ASSERT_TRUE(::WritePrivateProfileStringW(u"SkinType", u"Skin", c.stored, CPathFactory::GetSkinSetupFileName()));
    CSkinManager::Ins().Initialize();
    EXPECT_EQ(CSkinManager::Ins().GetSkinType(), c.skin);
    EXPECT_FALSE(CSkinManager::Ins().GetIoViewFaceFileName().IsEmpty());
  }
}
