// "买卖经纪", the floating broker buy/sell window: one broker buy/sell data
// view fills it and takes its two requests, a merch's queues or the stocks of
// one broker. The main frame keeps the single window (GetBuySellBrokerDlg).
//
// Threads: UI thread only.
#pragma once

#include "DialogEx.h"
#include "UiNotifyCenter.h"

class CIoViewHKBuySellData;

class CDlgBuySellBrokerData : public CDialogEx, public IUiNotifyMsg {
 public:
  enum { IDD = 764, kViewId = 8192 };
  static constexpr int kWidth = 855, kHeight = 500;

  explicit CDlgBuySellBrokerData(CWnd* pParent = nullptr);
  ~CDlgBuySellBrokerData() override;

  void ShowMerch(int iMarketId, const CString& StrCode, int bShowNumbers, int bSecond);
  void ShowBroker(int iBroker);
  CIoViewHKBuySellData* GetView() const { return m_pView; }

  bool UiNotifyUpdate() override { return OnUiUpdateMsg(); }
  void SkinNotifyUpdate(const E_SkinFaceUpdate& eKind) override { OnSkinUpdateMsg(static_cast<int>(eKind)); }
  bool OnUiUpdateMsg();
  void OnSkinUpdateMsg(int iKind);

 protected:
  BOOL OnInitDialog() override;
  void PostNcDestroy() override;
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC) { return TRUE; }
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

  void RecalcLayout();
  void SetTitle();

  CIoViewHKBuySellData* m_pView = nullptr;
};
