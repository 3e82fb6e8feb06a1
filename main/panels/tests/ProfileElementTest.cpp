// The workspace element of the market profile and the hour glass: what one
// view writes, another of its kind reads back; an element of the other kind
// is refused and changes nothing.
#include <gtest/gtest.h>

#include "FaceScheme.h"
#include "IoViewHourGlass.h"
#include "IoViewMarketProfile.h"
#include "IoViewTypes.h"
#include "StringHelper.h"
#include "tinyxml.h"

namespace profileelement {

class ProfileElement : public ::testing::Test {
 protected:
  // These tests build views without a main frame, so the view type table is installed here before
  // each test.
  void SetUp() override { CFaceScheme::SetIoViewObjects(KIoViewTypeCount, g_aIoViewTypes); }

  // The element belongs to Doc and is valid only as long as Doc lives and is not parsed again; it
  // is null if the text holds no element.
  static TiXmlElement* Parse(TiXmlDocument& Doc, const CString& StrXml) {
    Doc.Parse(qtstr::ToUtf8(StrXml).c_str());
    return Doc.RootElement();
  }
};

TEST_F(ProfileElement, TheSettingsComeBackInAViewOfTheSameKindOnly) {
  CIoViewMarketProfile written;
  written.OnPeriodChanged(30);
  written.OnVolumeRangeChanged(60);
  written.OnPriceStepChanged(0.05f);
  TiXmlDocument doc;
  TiXmlElement* e = Parse(doc, written.ToXml());
  ASSERT_NE(e, nullptr);

  CIoViewMarketProfile read;
  ASSERT_TRUE(read.FromXml(e));
  EXPECT_EQ(read.GetPeriod(), 30);
  EXPECT_EQ(read.GetValueAreaPercent(), 60);
  EXPECT_FLOAT_EQ(read.GetPriceStep(), 0.05f);

  hourclass::CIoViewHourGlass other;
  EXPECT_FALSE(other.FromXml(e));
  // A negative step means none is set, so this shows that the refused element's 0.05 was not taken
  // over before the kind was checked.
  EXPECT_LT(other.GetPriceStep(), 0.f);
  EXPECT_FALSE(read.FromXml(nullptr));
}

TEST_F(ProfileElement, TheHourGlassReadsItsOwnAndTakesFifteenMinutesForNoPeriod) {
  hourclass::CIoViewHourGlass first;
  TiXmlDocument doc;
  TiXmlElement* e = Parse(doc, first.ToXml());
  ASSERT_NE(e, nullptr);
  EXPECT_STREQ(e->Attribute("IoViewType"), "IoViewHourGlass");
  // The attributes are changed in the parsed element, since "sgment" carries the period and 0
  // stands for none given.
  e->SetAttribute("sgment", 0);
  e->SetAttribute("skip", "0.1");
  e->SetAttribute("range", 80);

  hourclass::CIoViewHourGlass read;
  ASSERT_TRUE(read.FromXml(e));
  EXPECT_FLOAT_EQ(read.GetPriceStep(), 0.1f);
  TiXmlDocument again;
  // The period and the range are checked by writing the view out again: the 0 read above has
  // become 15, while 80 passes through unchanged.
  TiXmlElement* back = Parse(again, read.ToXml());
  ASSERT_NE(back, nullptr);
  EXPECT_STREQ(back->Attribute("sgment"), "15");
  EXPECT_STREQ(back->Attribute("range"), "80");

  CIoViewMarketProfile other;
  // The refusal works in this direction too: a market profile does not accept an hour glass
  // element.
  EXPECT_FALSE(other.FromXml(e));
}

}  // namespace profileelement
