// A listener for news answers (type 8 F10, 10 landmines). Calls come on the
// UI thread; the answer is borrowed for the call.
#pragma once

class CMerch;
class CMmiNewsBase;

class CViewNewsListner {
 public:
  CViewNewsListner() = default;
  CViewNewsListner(const CViewNewsListner&) = default;
  CViewNewsListner& operator=(const CViewNewsListner&) = default;
  virtual ~CViewNewsListner() = default;

  virtual void OnNewsResponse(int iSerial, const CMmiNewsBase* pResp, CMerch* pMerch) {}
  virtual bool IsAttendNews(int iNewsType) { return true; }
};
