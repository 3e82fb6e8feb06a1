// The main window's status bar: four index tickers of one of four groups
// (rotating every few seconds), the code entry field that opens the keyboard
// spirit, the recent-merch icon, the alarm bell and the network icon with
// the connection state and its balloons. The ticker list lives in
// "StatusBarMerch.xml". UI thread only; no locks.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "BarAlarmLink.h"
#include "GdiPlus.h"
#include "MainFrm.h"
#include "ServerInfo.h"
#include "CaptionImageEdit.h"
#include "StatusBar.h"
#include "UiNotifyCenter.h"
#include "XTipWnd.h"

class CAbsCenterManager;
class CMerch;

#define UM_STATUS_OPEN_SPIRIT 0x658

// One news connection as the bar reads it.
struct T_NewsConnState {
  int m_bConnected = 0;
  CString m_StrAddr;
  int m_iPort = 0;
  unsigned m_uiSeconds = 0;
};

class CStatusBarEx : public CStatusBar, public CMainFrame::IStatusBarPort, public IBarAlarmNotify, public IUiNotifyMsg {
  DECLARE_DYNAMIC(CStatusBarEx)

 public:
  static constexpr int kTickerCount = 16;
  static constexpr UINT kEditId = 5066;
  static constexpr UINT_PTR kRepaintTimer = 452136;
  static constexpr UINT kRepaintMs = 55;
  static constexpr UINT_PTR kRotateTimer = 45215;
  static constexpr int kCellWidth = 240;
  static constexpr int kMinHeight = 30;
  static constexpr int kMaxRotateSeconds = 3600;

  struct T_BarCell {
    CRect m_rect{0, 0, 0, 0};
    CStatusBarEx* m_pOwner = nullptr;
    CString m_StrName;
    CString m_StrPrice = u"-";
    CString m_StrChange = u"-";
    CString m_StrPercent = u"-";
  };
  struct T_TickerMerch {
    T_TickerMerch();
    CString m_StrName;
    int m_iMarket = 2002;
    CString m_StrCode = u"00001";
    int m_iHide = 0;
    CMerch* m_pMerch = nullptr;
  };

  // (quote connections, news connections) -> false when there is no quote engine.
  using ConnectionSource =
      std::function<bool(CAbsCenterManager*, CArray<CServerState, CServerState&>&, std::vector<T_NewsConnState>&)>;
  static void SetConnectionSource(ConnectionSource source);
  // Where balloons go (the program's balloon tips by default): title, text, kind, screen point.
  using BalloonSink = std::function<void(const CString&, const CString&, int, POINT)>;
  static void SetBalloonSink(BalloonSink sink);

  CStatusBarEx();
  ~CStatusBarEx() override;

  // IStatusBarPort
  CStatusBar& GetBar() override { return *this; }
  void OnStart() override;
  void OnStop() override;
  void UpdateTickerValues() override;
  void ShowSlowServerNotice(bool bShow) override;
  void ShowUnstableNetworkNotice(bool bShow) override;
  // Drawn in place of the tickers until the rotation has ticked twice.
  void ShowNotice(const CString& StrText) override;
  const CString& GetNotice() const { return m_StrNotice; }

  void RecalcLayout();
  void GetEditRect(CRect& rc) const { rc = m_rcEdit; }
  void SetEditText(const CString& StrText);
  void OpenKeySpirit();
  int ShowAlarmDialog(bool bCheckRight);
  void OpenTickerMerch(int iIndex);
  void LoadTickerConfig();
  // The 16 default entries: each slot as the installation's own list gives it
  // (the entry's first value where it names none).
  void GetDefaultTickers(T_TickerMerch* aOut) const;
  void SaveTickerConfig();
  void SetTickerEntry(int iIndex, const T_TickerMerch& Entry);
  void SetRotateInterval(int iSeconds);
  std::vector<CMerch*> CollectTickerMerchs();
  void AttendTickerMerchs(const std::vector<CMerch*>& aMerchs);
  void Rotate();
  void OnRepaintTick();
  // the keyboard spirits' shared index of a new list of the frame's hot keys
  void PrepareSpiritIndex();
  void BuildConnectionText();
  static CString FormatDuration(unsigned uiSeconds);

  // for the tests and the settings dialog
  const T_BarCell& GetCell(int i) const { return m_cells[i]; }
  const T_TickerMerch& GetTicker(int i) const { return m_tickers[i]; }
  const T_BarCell& GetNetworkCell() const { return m_cellNetwork; }
  const T_BarCell& GetAlarmCell() const { return m_cellAlarm; }
  const T_BarCell& GetRecentCell() const { return m_cellRecent; }
  const T_BarCell& GetChatCell() const { return m_cellChat; }
  int GetCurrentGroup() const { return m_iGroup; }
  void SetCurrentGroup(int iGroup) { m_iGroup = iGroup; }
  int GetRotateInterval() const { return m_iRotateSeconds; }
  int IsReadOnly() const { return m_bReadOnly; }
  int IsStarted() const { return m_bStarted; }
  const CString& GetConnectionText() const { return m_StrConnect; }
  int IsQuoteConnected() const { return m_bQuoteConnected; }
  int GetOutageCount(int iKind) const;
  CSpecialCEdit& GetEntryField() { return m_Edit; }
  void SetMouseOverTicker(bool bOver) { m_bOverTicker = bOver ? 1 : 0; }

  // IBarAlarmNotify
  void OnAlarmStateChanged(void* pArgument, int iKind) override;
  void OnMerchAlarm(CMerch* pMerch, const CString& StrText) override;
  void OnArbitrageAlarm(CArbitrage* pArbitrage, const CString& StrText) override;
  void OnAlarmOther() override {}

  // IUiNotifyMsg
  bool UiNotifyUpdate() override;
  void SkinNotifyUpdate(const E_SkinFaceUpdate& eKind) override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnPaint();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg LRESULT OnMouseHover(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
  afx_msg void OnDestroy();
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  afx_msg LRESULT OnSpiritResult(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSpiritClosed(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnOpenSpirit(WPARAM wParam, LPARAM lParam);
  afx_msg void OnEntryChange();
  DECLARE_MESSAGE_MAP()

  void LoadImages();
  void FreeImages();
  void DrawTicker(CDC& dc, const T_BarCell& c);
  void DrawIcon(CDC& dc, const T_BarCell& c, Gdiplus::Image* pReference, Gdiplus::Image* pPicture);
  void InvalidateBesideEntry();
  void ShowBalloon(const CString& StrTitle, const CString& StrText, int iKind, const CRect& rcAt);
  void CloseBalloon();
  void RegisterAlarm();
  void UnregisterAlarm();
  bool IsMainMinimized() const;
  static void DeliverBalloon(const CString& StrTitle, const CString& StrText, int iKind, POINT pt);
  static bool ReadConnections(CAbsCenterManager* pCenter, CArray<CServerState, CServerState&>& aQuotes,
                              std::vector<T_NewsConnState>& aNews);
  CAbsCenterManager* Center() const;
  static bool ReadTickerFile(const CString& StrPath, T_TickerMerch* aOut, std::optional<int>* pSeconds,
                             int* pReadOnly);
  void FindTickerMerchs(T_TickerMerch* aEntries) const;

  int m_bStarted = 0;
  int m_bQuoteConnected = 0;
  int m_bNewsConnected = 0;
  int m_iSignalLevel = 0;
  unsigned m_uiTicks = 0;
  uint64_t m_uSpiritRevision = 0;  // of the frame's hot keys whose spirit index was made
  std::map<int, int> m_outages{{1, 0}, {2, 0}};
  int m_iGroup = 0;
  T_BarCell m_cells[kTickerCount];
  T_TickerMerch m_tickers[kTickerCount];
  T_BarCell m_cellRecent, m_cellAlarm, m_cellNetwork, m_cellChat;
  CSpecialCEdit m_Edit;
  CRect m_rcEdit{0, 0, 0, 0};
  CFont m_fontEdit;
  CXTipWnd m_Tip;
  CString m_StrConnect;
  int m_bTracking = 0;
  CPoint m_ptLast{-1, -1};
  int m_iRotateSeconds = 5;
  int m_bOverTicker = 0;
  CString m_StrNotice;
  int m_iNoticeTicks = 0;  // rotation ticks the notice still stays
  Gdiplus::Image* m_pAlarmOn = nullptr;
  Gdiplus::Image* m_pAlarmOff = nullptr;
  Gdiplus::Image* m_pNetLevel[4] = {};
  Gdiplus::Image* m_pNetDown = nullptr;
  Gdiplus::Image* m_pRecent = nullptr;
  Gdiplus::Image* m_pEntryPicture = nullptr;
  int m_bReadOnly = 1;
  IBarAlarmCenter* m_pAlarmCenter = nullptr;  // the one registered with
  bool m_bSettingEntry = false;
};
