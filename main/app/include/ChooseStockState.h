// The stock-pick status of the process: one integer of bits, one per strategy
// stock pool, as the data centre delivers it to the frame (0xBBF). Windows
// that show those pools register as listeners and are told whenever the
// status is set. A hidden popup window, so that it can take messages.
//
// Threads: UI thread only.
#pragma once

#include "AfxWin.h"
#include "Containers.h"

class CChooseStockStateNotify {
 public:
  virtual ~CChooseStockStateNotify() = default;
  virtual void OnChooseStockStateChanged() = 0;
};

class CChooseStockState : public CWnd {
 public:
  enum : UINT { kRequestTimer = 1008 };

  // The one holder; it makes its window when it has none.
  static CChooseStockState& Instance();

  // Stores the status (also when unchanged) and tells every listener.
  void SetState(int iStatus);
  int GetState() const { return m_iStatus; }
  // A null listener or one already registered is ignored.
  void AddNotify(CChooseStockStateNotify* pNotify);
  // Removes every entry of the listener.
  void RemoveNotify(CChooseStockStateNotify* pNotify);

  ~CChooseStockState() override;

 protected:
  CChooseStockState() = default;
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  DECLARE_MESSAGE_MAP()

 private:
  void EnsureWindow();

  int m_iStatus = 0;
  CArray<CChooseStockStateNotify*, CChooseStockStateNotify*> m_aNotify;
};
