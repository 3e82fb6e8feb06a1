// The stock-pick status bits the data centre delivers, one bit per strategy
// stock pool, for the whole process; listeners hear every new status. A
// hidden pop-up window named "ChooseStock". UI thread only.
#pragma once

#include "AfxWin.h"

class CChooseStockStateNotify {
 public:
  virtual ~CChooseStockStateNotify() = default;
  virtual void OnChooseStockStateChanged() = 0;
};

class CChooseStockState : public CWnd {
 public:
  static CChooseStockState& Instance();
  void SetState(int iStatus);
  int GetState() const { return m_iStatus; }
  void AddNotify(CChooseStockStateNotify* pNotify);
  void RemoveNotify(CChooseStockStateNotify* pNotify);

 private:
  CChooseStockState() = default;
  ~CChooseStockState() override;
  int m_iStatus = 0;
  CArray<CChooseStockStateNotify*, CChooseStockStateNotify*> m_aNotify;
};
