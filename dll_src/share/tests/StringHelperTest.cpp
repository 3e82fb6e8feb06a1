#include "LoadLibHelper.h"
#include "StringHelper.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

std::vector<CString> Items(const CStringArray& a) {
  std::vector<CString> v;
  for (INT_PTR i = 0; i < a.GetSize(); ++i) v.push_back(a[i]);
  return v;
}

TEST(StringHelperTest, Splitting) {
  CStringArray a;
  DivideStr(u"a,b;;c", a, u",;");
  EXPECT_EQ(Items(a), (std::vector<CString>{u"a", u"b", u"", u"c"}));
  DivideStr(u"a,", a, u",");  // appends
  EXPECT_EQ(Items(a).size(), 5u);
  EXPECT_EQ(a[4], CString(u"a"));
  CStringArray e;
  DivideStr(u"", e, u",");
  EXPECT_EQ(Items(e), (std::vector<CString>{u""}));
  CStringArray lead;
  DivideStr(u",x", lead, u",");
  EXPECT_EQ(Items(lead), (std::vector<CString>{u"", u"x"}));

  CStringArray s;
  s.Add(u"old");
  SplitString(u"a||b|", u'|', s);
  EXPECT_EQ(Items(s), (std::vector<CString>{u"a", u"b"}));
  SplitString(u"", u'|', s);
  EXPECT_EQ(s.GetSize(), 0);
}

TEST(StringHelperTest, ColoursAndFlags) {
  COLORREF c = RGB(0x33, 0x22, 0x11);
  EXPECT_EQ(ColorRefToStr(c), CString(u"332211"));
  EXPECT_EQ(StrToColorRef("332211"), c);
  EXPECT_EQ(StrToColorRef("ff00AA"), RGB(0xFF, 0x00, 0xAA));
  EXPECT_EQ(StrToColorRef(nullptr), 0u);
  EXPECT_EQ(StrToColorRef("zz"), 0u);

  DWORD f = 0;
  AddFlag(f, 0x0C);
  EXPECT_EQ(CheckFlag(f, 0x04), 1u);
  EXPECT_EQ(CheckFlag(f, 0x03), 0u);
  RemoveFlag(f, 0x04);
  EXPECT_EQ(f, 0x08u);
  ClearFlag(f);
  EXPECT_EQ(f, 0u);
}

TEST(StringHelperTest, MemcpyexHandlesOverlap) {
  char buf[12] = "0123456789";
  memcpyex(buf + 1, buf, 10);
  EXPECT_EQ(std::memcmp(buf, "00123456789", 11), 0);
  char down[12] = "0123456789";
  memcpyex(down, down + 1, 9);
  EXPECT_EQ(std::memcmp(down, "1234567899", 10), 0);
  EXPECT_EQ(memcpyex(nullptr, buf, 3), nullptr);
  EXPECT_EQ(memcpyex(buf, nullptr, 3), buf);
}

TEST(StringHelperTest, LoadLibHelperForAMissingLibrary) {
  CLoadLibHelper h(u"no_such_library.dll", "Entry");
  EXPECT_EQ(h.m_hModule, nullptr);
  EXPECT_EQ(h.m_pProc, nullptr);
}

}  // namespace
