// The smart stock-model store: the platform's answers as the frame hands them
// over (a table of answers and what the store holds after them), the model
// pages' addresses, and a page's "ChangeStockModle" through the frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SelectionHooks.h"
#include "SelectionInstall.h"
#include "SmartStockModelManager.h"
#include "WebUrl.h"

namespace {

// The store as "type(name): code#id:name ..." per type, in map order.
std::vector<std::string> Store(const CSmartStockModelManager& m) {
  std::vector<std::string> out;
  for (const auto& [code, type] : m.GetTypes()) {
    std::string row = qtstr::ToUtf8(code) + "(" + qtstr::ToUtf8(type.typeName) + "):";
    for (INT_PTR i = 0; i < type.models.GetSize(); ++i)
      row += " " + qtstr::ToUtf8(type.models[i].modeCode) + "#" + std::to_string(type.models[i].modeId) + ":" +
             qtstr::ToUtf8(type.models[i].modeName);
    out.push_back(row);
  }
  return out;
}

// The store is process-wide and only grows: each test uses its own codes.
TEST(SmartModels, AnswersFillTheStoreAsTheTableSays) {
  CSmartStockModelManager& m = CSmartStockModelManager::Instance();
  struct Case {
    const char* json;
    bool types;        // a type list, else models of a type
    int result;        // 1 true, 0 false, -1 abandoned (throws)
    const char* type;  // the type code given back (models)
  };
  const Case cases[] = {
      // models before their type: the type is made with an empty name; typeCode carries over
      {R"({"code":0,"message":"","result":[{"modeId":7,"modeCode":"ZA1","modeName":"青峰突破","typeCode":"ZT1"},)"
       R"({"modeId":8,"modeCode":"ZA2","modeName":"远帆回踩"}]})",
       false, 1, "ZT1"},
      // the same id and code replaces in place; the same code with another id is appended
      {R"({"code":0,"message":"","result":[{"modeId":7,"modeCode":"ZA1","modeName":"青峰突破二","typeCode":"ZT1"},)"
       R"({"modeId":9,"modeCode":"ZA1","modeName":"青峰三"}]})",
       false, 1, "ZT1"},
      // a later type list names the type and keeps its models; members of other kinds count as empty
      {R"({"code":0,"message":"ok","result":[{"typeSort":1,"typeId":3,"typeName":"趋势模型","typeCode":"ZT1"},)"
       R"({"typeName":"无码"},{"typeName":5,"typeCode":"ZT2"}]})",
       true, 1, ""},
      // not JSON, a failure code, a missing envelope member, a result that is no list
      {"{not json", true, 0, ""},
      {R"({"code":3,"message":"","result":[{"typeName":"坏","typeCode":"ZT9"}]})", true, -1, ""},
      {R"({"code":0,"result":[{"typeName":"坏","typeCode":"ZT9"}]})", true, -1, ""},
      {R"({"code":0,"message":"","result":{"typeCode":"ZT9"}})", true, -1, ""},
      {R"({"code":0,"message":"","result":[{"modeId":1,"modeCode":"ZA9"}]})", false, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    int got = -1;
    CString type = u"unchanged";
    try {
      got = c.types ? m.AnalysisStockModeType(c.json) : m.AnalysisModleInfo(c.json, type);
    } catch (const std::exception&) {
      got = -1;
    }
    EXPECT_EQ(got, c.result);
    if (!c.types && c.result == 1) {
      EXPECT_EQ(qtstr::ToUtf8(type), c.type);
    }
  }
  std::vector<std::string> store;
  for (const std::string& row : Store(m))
    if (row.rfind("ZT", 0) == 0) store.push_back(row);
  EXPECT_EQ(store, (std::vector<std::string>{"ZT1(趋势模型): ZA1#7:青峰突破二 ZA2#8:远帆回踩 ZA1#9:青峰三", "ZT2():"}));

  EXPECT_TRUE(m.IsTypeCode(u"ZT1"));
  EXPECT_EQ(m.GetTypeName(u"ZT1"), CString(u"趋势模型"));
  EXPECT_EQ(m.GetTypeCodeOf(u"ZA2"), CString(u"ZT1"));
  EXPECT_EQ(m.GetName(u"ZA2"), CString(u"远帆回踩"));
  EXPECT_EQ(m.GetModeId(u"ZA1"), 7) << "the first of its code within the type";
  EXPECT_EQ(m.GetModeIdText(u"ZQ-unknown"), CString(u"-1"));
  T_SmartStockModel first;
  EXPECT_FALSE(m.GetFirstModel(u"ZT2", first));
  ASSERT_TRUE(m.GetFirstModel(u"ZT1", first));
  EXPECT_EQ(first.modeCode, CString(u"ZA1"));
  EXPECT_TRUE(m.SetSubscribed(u"ZA2"));
  T_SmartStockModel found;
  ASSERT_TRUE(m.FindModel(u"ZT1", u"ZA2", found));
  EXPECT_EQ(found.subscribed, 1);
}

TEST(SmartModels, PageAddressesCarryTheirEncodedParameters) {
  CUrlAliasConfig::Instance().SetUrl(u"smartStockModle", u"http://models.example.invalid/model.html");
  CUrlAliasConfig::Instance().SetUrl(u"smartStockModleSubscriber", u"http://models.example.invalid/sub.html");
  CSmartStockModelManager& m = CSmartStockModelManager::Instance();
  CString type;
  ASSERT_TRUE(m.AnalysisModleInfo(
      R"({"code":0,"message":"","result":[{"modeId":41,"modeCode":"Y&B 1","modeName":"雨巷","typeCode":"YT=1"}]})",
      type));
  const CString model = m.MakeModelUrl(u"YT=1", u"Y&B 1");
  CWebUrl parsed(model);
  // the address keeps the codes percent-encoded
  EXPECT_EQ(parsed.GetParam(u"modelCode"), CString(u"Y%26B%201"));
  EXPECT_EQ(parsed.GetParam(u"modelTypeCode"), CString(u"YT%3D1"));
  EXPECT_EQ(parsed.GetParam(u"modeId"), CString(u"41"));
  EXPECT_EQ(model.Find(u"http://models.example.invalid/model.html?"), 0) << model;

  CWebUrl unknown(m.MakeModelUrl(u"YT=1", u"YQ-none"));
  EXPECT_EQ(unknown.GetParam(u"modeId"), CString(u"-1"));
  CWebUrl sub(m.MakeSubscriberUrl(u"YT=1", u"Y&B 1", true));
  EXPECT_EQ(sub.GetParam(u"isSubscription"), CString(u"1"));
  for (const CString& empty : {m.MakeModelUrl(u"", u"Y&B 1"), m.MakeModelUrl(u"YT=1", u""),
                               m.MakeDescriberUrl(u"", u""), m.MakeSubscriberUrl(u"", u"Y&B 1", false)})
    EXPECT_TRUE(empty.IsEmpty());
}

TEST(SmartModels, TheFramesAnswerRoadFillsTheStoreAndSurvivesABadAnswer) {
  InstallSelectionHooks();
  auto answer = GetSelectionHooks().pfnChooseAnswer;
  ASSERT_NE(answer, nullptr);
  CStringA types(R"({"code":0,"message":"","result":[{"typeName":"波段","typeCode":"WT1"}]})");
  answer(0xBC9, reinterpret_cast<WPARAM>(&types), 0);
  CStringA models(R"({"code":0,"message":"","result":[{"modeId":3,"modeCode":"WA1","modeName":"潮汐","typeCode":"WT1"}]})");
  answer(0xBC7, reinterpret_cast<WPARAM>(&models), 0);
  CStringA bad(R"({"code":9})");
  answer(0xBC9, reinterpret_cast<WPARAM>(&bad), 0);  // caught, nothing changes
  answer(0xBC7, 0, 0);
  CSmartStockModelManager& m = CSmartStockModelManager::Instance();
  EXPECT_EQ(m.GetTypeName(u"WT1"), CString(u"波段"));
  EXPECT_EQ(m.GetTypeCodeOf(u"WA1"), CString(u"WT1"));
}

}  // namespace
