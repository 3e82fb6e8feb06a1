// The configuration service's answers: {"status":0,"msg":"...","data":...}.
// Each kind writes only its own part; the host reads a kind after its
// notification.
#pragma once

#include "NetSetup.h"

#include <mutex>
#include <string>
#include <vector>

namespace netsetup {

// The message of an answer that is no JSON object (an empty body, an error page).
inline constexpr char16_t kNotJsonAnswer[] = u"回包数据不是JSON格式";

class CConfigParser : public iServiceDispose {
 public:
  CConfigParser();
  ~CConfigParser();
  CConfigParser(const CConfigParser&) = delete;
  CConfigParser& operator=(const CConfigParser&) = delete;

  void FreeArray(void* p) override;
  void GetAdSettings(T_AdSetting** ppList, int* pCount) override;
  void GetQuoteTableTabs(T_QuoteTableTab** ppList, int* pCount) override;
  void GetCommonText(T_CommonText& out) override;
  const char* GetToolbarVersion() override;
  const char* GetUserData() override;
  bool IsToolbarModified() override;

  // The answer text and the message to fill; 1 accepted, 0 not.
  int ParseAdSetting(const char* answer, std::u16string& message);
  int ParseCommonText(const char* answer, std::u16string& message);
  int ParseQuoteTableTab(const char* answer, std::u16string& message);
  int ParseToolbarFile(const char* answer, std::u16string& message);
  int ParseDownloadUserData(const char* answer, std::u16string& message);
  int ParseUploadUserData(const char* answer, std::u16string& message);

  // Writes "CONFIG/toolbar_config.xml" through a temporary file.
  static bool WriteToolbarConfigFile(const char* data, size_t size);

 private:
  void Clear();

  std::mutex m_lock;
  T_CommonText m_commonText;
  std::vector<T_AdSetting> m_adSettings;
  std::vector<T_QuoteTableTab> m_tabs;
  char m_toolbarVersion[64];
  bool m_toolbarModified = false;
  std::string m_userData;
};

}  // namespace netsetup
