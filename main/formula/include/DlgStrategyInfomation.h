// The strategy signals of one bar: name, time, direction and suggested price
// of every signal the K-line view's strategies gave there.
#pragma once

#include <map>

#include "DialogEx.h"
#include "GmtTime.h"
#include "GridCtrlSys.h"
#include "XScrollBar.h"

// One signal as the K-line view keeps it.
struct T_StrategySignal {
  CString m_StrStrategyName;
  CGmtTime m_Time;
  int m_iDirection = 0;  // non-zero buy, 0 sell
  float m_fPrice = 0.f;
  int m_iValue = 0;
  CString m_StrText;
};
typedef std::multimap<CGmtTime, T_StrategySignal> CStrategySignalMap;

class CDlgStrategyInfomation : public CDialogEx {
 public:
  enum { IDD = 740 };
  static constexpr int kIdVert = 10203;
  static constexpr int kIdHorz = 10204;
  static constexpr int kIdGrid = 54321;

  CDlgStrategyInfomation(CGmtTime Key, const CStrategySignalMap* pSignals, CWnd* pParent = nullptr);
  explicit CDlgStrategyInfomation(CWnd* pParent = nullptr);

  BOOL OnInitDialog() override;
  void Fill();

  CGmtTime m_Key;
  const CStrategySignalMap* m_pSignals = nullptr;
  CGridCtrlSys m_Grid;
  CXScrollBar m_XSBVert;
  CXScrollBar m_XSBHorz;
};
