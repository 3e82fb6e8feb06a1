// The two new-share lists (listed and not yet listed), parsed from the
// sign-on service's JSON answers that reach the main frame as 0xBCC. A list
// flag picks the list: true the listed shares, false the unlisted ones.
// UI thread only.
#pragma once

#include <vector>

#include "AfxString.h"
#include "AfxWin.h"
#include "Containers.h"

struct T_NewStockInfo {
  int32_t m_iNetPubTotal = 0;
  CString m_StrPurchaseCode;
  uint32_t m_uiPurchaseDate = 0;  // seconds since 1970
  CString m_StrCode;
  float m_fPubWinRate = 0;
  uint32_t m_uiListedDate = 0;
  float m_fIndustryWinRate = 0;
  int32_t m_iPubTotal = 0;  // units of 10,000 shares
  uint32_t m_uiSignDate = 0;
  CString m_StrStockName;
  float m_fPubPrice = 0;
  float m_fPurchaseLimit = 0;  // units of 10,000 shares
  float m_fFirstDayClosePrice = 0;
};

class CNewStockNotify {
 public:
  virtual ~CNewStockNotify() = default;
  // A list was replaced; readers refill from GetList.
  virtual void OnNewStockUpdate() = 0;
};

class CNewStockManager : public CWnd {
 public:
  static CNewStockManager& Instance();

  // Asks the sign-on client for both lists, when there is one.
  void RequestData();
  // Replaces the flag's list with the answer's records (empty on any fault),
  // then tells the listeners.
  void SetData(const char* pszJson, bool bListed);
  // Element addresses do not survive the next SetData.
  const std::vector<T_NewStockInfo>& GetList(bool bListed) const { return bListed ? m_aListed : m_aUnlisted; }

  void AddNotify(CNewStockNotify* pNotify);
  void RemoveNotify(CNewStockNotify* pNotify);

 private:
  CNewStockManager() = default;
  ~CNewStockManager() override;
  void EnsureWindow();

  CArray<CNewStockNotify*, CNewStockNotify*> m_aNotify;
  std::vector<T_NewStockInfo> m_aListed;
  std::vector<T_NewStockInfo> m_aUnlisted;
};
