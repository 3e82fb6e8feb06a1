// Two small windows of the broker family: the broker in/out window
// ("券商进出-经纪进出次数统计表", modal, one broker in/out view) and the broker
// watch window ("经济席位监察", modeless, command 33528 of the main frame).
//
// Threads: UI thread only.
#pragma once

#include "DialogEx.h"
#include "GridCtrlSys.h"
#include "ImageList.h"
#include "XScrollBar.h"

class CIoViewBrokerIO;
class CMerch;

class CDlgBrokerIO : public CDialogEx {
 public:
  enum { IDD = 808, kViewId = 358 };
  static constexpr int kWidth = 870, kHeight = 500;

  explicit CDlgBrokerIO(CWnd* pParent = nullptr);
  ~CDlgBrokerIO() override;

  CMerch* m_pMerch = nullptr;  // set before the window runs
  CIoViewBrokerIO* GetView() const { return m_pView; }

 protected:
  BOOL OnInitDialog() override;
  void PostNcDestroy() override;
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnPaint() { ValidateRect(nullptr); }
  DECLARE_MESSAGE_MAP()

  CIoViewBrokerIO* m_pView = nullptr;
};

// Runs the broker in/out window for a merch ("00001" of market 2002 for none
// or one of another market); the window's result.
INT_PTR ShowBrokerIODialog(CMerch* pMerch);
// How the window is run (DoModal unless set; tests replace it).
void SetBrokerIODialogRunner(INT_PTR (*f)(CDlgBrokerIO& Dialog));

class CDlgBrokerWatch : public CDialogEx {
 public:
  enum { IDD = 307, kGroupId = 1213, kVScrollId = 20203, kSecondBarId = 20204 };

  explicit CDlgBrokerWatch(CWnd* pParent = nullptr);

  CGridCtrlSys& GetBrokerGrid() { return m_GridBroker; }
  CGridCtrlSys& GetQueueGrid() { return m_GridQueue; }

 protected:
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void PostNcDestroy() override { delete this; }
  afx_msg void OnClose();
  DECLARE_MESSAGE_MAP()

  CGridCtrlSys m_GridBroker;
  CGridCtrlSys m_GridQueue;
  CImageList m_ImageList;
  CXScrollBar m_XSBVert;
  CXScrollBar m_XSBSecond;
};
