// The main-force monitor window "主力监控": a top-level window beside any
// page that holds the main-force monitor view (the registry's view 33370)
// over its whole client area, bound to the document's data centre. At most
// one exists; it deletes itself when closed. UI thread only.
#pragma once

#include "DialogEx.h"
#include "UiNotifyCenter.h"

class CIoViewBase;

class CDlgMainTimeSale : public CDialogEx, public IUiNotifyMsg {
 public:
  enum { IDD = 476 };
  static constexpr int kIdView = 515, kViewCommand = 33370;

  CDlgMainTimeSale();
  ~CDlgMainTimeSale() override;

  // Creates the window when needed; shows it (centred when it was hidden),
  // brings it forward and focuses it: 1, or 2 when it could not be made.
  static int ShowMainTimeSale();
  static CDlgMainTimeSale* GetMainTimeSale();

  BOOL OnInitDialog() override;
  void OnCancel() override { DestroyWindow(); }
  void PostNcDestroy() override;
  bool UiNotifyUpdate() override;
  void SkinNotifyUpdate(const E_SkinFaceUpdate& eKind) override;

  // The embedded view (a stand-in view until the monitor view is built).
  CWnd* GetView() const { return m_pView; }
  int m_iSkinResets = 0;

 protected:
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  void SetTitle();
  void Layout();
  CWnd* m_pView = nullptr;
};
