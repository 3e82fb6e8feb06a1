// What the bar tests share: the main-frame fixture with the data centre
// logged in to a loopback quote server, hot keys built from its market tree,
// and a hook that records the messages a window receives.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "MainFrameTestSupport.h"
#include "QuoteServer.h"
#include "SubclassWnd.h"

namespace barstest {

constexpr uint32_t kWait = 20000;

// Records the messages of one window from WM_USER on, then passes them on.
class CMessageRecorder : public CSubclassWnd {
 public:
  struct T_Seen {
    UINT msg;
    WPARAM wp;
    LPARAM lp;
  };
  std::vector<T_Seen> seen;
  size_t Count(UINT msg) const;
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
};

class BarsFrameTest : public mftest::MainFrameTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Logs in to the loopback quote server and creates the frame; the frame's
  // hot keys are the data centre's merchs and `extra`.
  bool StartFrame(const std::vector<CHotKey>& extra = {});
  CMerch* FindMerch(int iMarket, const CString& StrCode);

  std::unique_ptr<peers::QuoteServer> m_pQuotes;
};

std::string U8(const CString& s);

CHotKey MakeHotKey(E_HotKeyType eType, const CString& StrKey, const CString& StrName, const CString& StrPinyin = {},
                   int iMarket = 0, int iShowId = 1);

}  // namespace barstest
