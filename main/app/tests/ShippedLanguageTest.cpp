// The language setup the program ships: a new installation starts in
// simplified Chinese (simplified unit words), and the log-in dialog's two
// language buttons find traditional first, simplified second.
#include <filesystem>

#include "FloatFormat.h"
#include "InstalledLanguages.h"
#include "Language.h"
#include "TempInstall.h"

namespace fs = std::filesystem;

namespace {

class ShippedLanguage : public qtest::TempInstallTest {
 protected:
  void SetUp() override {
    qtest::TempInstallTest::SetUp();
    qtest::InstalledLanguages::Forget();  // as before any start-up
  }
  void TearDown() override {
    qtest::InstalledLanguages::Forget();
    SetLanguageType(false);
    qtest::TempInstallTest::TearDown();
  }
};

TEST_F(ShippedLanguage, ANewInstallationStartsInSimplifiedChinese) {
  CLanguage& l = CLanguage::GetInistance();
  l.Initialize(nullptr);
  l.InitLanguageList();
  EXPECT_TRUE(l.IsChinese());
  EXPECT_EQ(CString(u"默认文字"), l.TranslateText(u"Nowhere_1_0", u"默认文字"));
  ASSERT_EQ(2, l.GetLanguageListCount());
  EXPECT_EQ(CString(u"3076"), l.GetLangeIdFromList(0));
  EXPECT_EQ(CString(u"2052"), l.GetLangeIdFromList(1));
  SetLanguageType(l.IsChinese() != 0);
  EXPECT_EQ(CString(u"万"), CString(Float2String(3200000.f, 0, true).Right(1)));
  // the traditional file applies too
  l.Set(3076u);
  EXPECT_TRUE(l.isHKChinese());
}

}  // namespace
