// Two small windows of the broker family: the broker in/out window
// ("券商进出-经纪进出次数统计表", modal, one broker in/out view) and the broker
// watch window ("经济席位监察", modeless, command 33528 of the main frame).
//
// Threads: UI thread only.
#pragma once

#include <vector>

#include "DialogEx.h"
#include "GridCtrlSys.h"
#include "ImageList.h"
#include "IoViewListner.h"
#include "XScrollBar.h"

class CAbsCenterManager;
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

// The watch window follows one broker of the table: the seats listed down the
// broker grid (numbers, or names after 名称), the chosen one's number in the
// edit; the stocks whose bid and ask queues hold it fill the queue grid's two
// columns, asked again every 3 s while the window is open. It opens on the
// table's first seat.
class CDlgBrokerWatch : public CDialogEx {
 public:
  enum {
    IDD = 307,
    kNumberEditId = 1212,
    kBrokerComboId = 1211,
    kNamesButtonId = 1129,
    kNumbersButtonId = 1130,
    kGroupId = 1213,
    kVScrollId = 20203,
    kSecondBarId = 20204,
    kBrokerGridId = 20205,
    kQueueGridId = 20206,
  };
  static constexpr UINT_PTR kRefreshTimerId = 1;
  static constexpr UINT kRefreshMs = 3000;
  static constexpr int kBrokerMarket = 2002;

  explicit CDlgBrokerWatch(CWnd* pParent = nullptr);
  ~CDlgBrokerWatch() override;

  CGridCtrlSys& GetBrokerGrid() { return m_GridBroker; }
  CGridCtrlSys& GetQueueGrid() { return m_GridQueue; }
  // The broker followed (-1 none) and the table's seats as the broker grid lists them.
  int GetBroker() const { return m_iBroker; }
  const std::vector<int>& GetSeats() const { return m_aSeats; }
  // Follows a broker (a number outside the table: none, the grids empty).
  void ShowBroker(int iBroker);

 protected:
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void PostNcDestroy() override { delete this; }
  afx_msg void OnClose();
  afx_msg void OnDestroy();
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnNumberChanged();
  afx_msg void OnBrokerPicked();
  afx_msg void OnShowNames() { ShowSeatNames(true); }
  afx_msg void OnShowNumbers() { ShowSeatNames(false); }
  afx_msg void OnBrokerGridClick(NMHDR* pNotify, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

  // The answers for a broker reach the window through the data centre.
  class CListener : public CIoViewListner {
   public:
    explicit CListener(CDlgBrokerWatch& Owner) : m_Owner(Owner) {}
    void OnVDataBrokerBuySellUpdate(int iBrokerNo) override;

   private:
    CDlgBrokerWatch& m_Owner;
  };

  void ListSeats();
  void ShowSeatNames(bool bNames);
  void RequestStocks();
  void FillStocks();

  CGridCtrlSys m_GridBroker;
  CGridCtrlSys m_GridQueue;
  CImageList m_ImageList;
  CXScrollBar m_XSBVert;
  CXScrollBar m_XSBSecond;
  CListener m_Listener{*this};
  CAbsCenterManager* m_pCenter = nullptr;
  std::vector<int> m_aSeats;
  int m_iBroker = -1;
  bool m_bNames = false;
  bool m_bSettingNumber = false;
};
