// The market's state number (bull, bear and the states between) as the quote
// server reports it, for the whole terminal: 5 until the first answer (the
// server sends 0 to 4). A hidden window that owns the refresh timer: every two
// minutes it asks again. The frame stores each answer (0xBBE); the pull-down
// selection panel reads it when it paints.
//
// Threads: UI thread only.
#pragma once

#include "AfxWin.h"

class CCowBearState : public CWnd {
 public:
  enum : UINT { kRequestTimer = 1001, kRequestPeriod = 120000 };
  enum : int { kNoState = 5 };

  // The one holder; it makes its window (and starts the timer) when it has none.
  static CCowBearState& Instance();

  void SetState(int iState) { m_iState = iState; }
  int GetState() const { return m_iState; }
  // Asks the data centre for the state (nothing without a document or centre).
  void RequestState();

  ~CCowBearState() override;

 protected:
  CCowBearState() = default;
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  DECLARE_MESSAGE_MAP()

 private:
  void EnsureWindow();

  int m_iState = kNoState;
};
