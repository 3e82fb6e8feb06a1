// Two small dialogs other parts of the terminal open: the floating detail
// window that shows one merch as tick trades, minute price lookup or volume
// by price, and the value dialog that asks for one number within a bound.
//
// Threads: UI thread only.
#pragma once

#include "AfxDialog.h"
#include "UiNotifyCenter.h"

class CIoViewBase;
class CMerch;

class CDlgShowDetailInfo : public CDialog, public IUiNotifyMsg {
 public:
  enum { IDD = 765 };
  static constexpr UINT kTickId = 12288, kMinutePriceId = 12289, kVolumePriceId = 12304;

  explicit CDlgShowDetailInfo(CWnd* pParent = nullptr);
  ~CDlgShowDetailInfo() override;
  bool CreateWindowOnce(CWnd* pParent);

  // Shows the merch in the view of the mode (0 ticks, 1 minute price, 2
  // volume by price); a null merch changes only the mode and the layout.
  bool ShowMerchDetail(int iMode, CMerch* pMerch);
  int GetMode() const { return m_iMode; }
  CMerch* GetMerch() const { return m_pMerch; }
  CIoViewBase* GetView(int iMode) const { return iMode >= 0 && iMode < 3 ? m_apViews[iMode] : nullptr; }
  // The volume-price view's two detail options (its business what they change).
  int GetDetailOption(int i) const { return m_aiDetail[i & 1]; }
  static CString ModeText(int iMode);
  CString TitleFor(CMerch* pMerch) const;

  bool UiNotifyUpdate() override;
  void SkinNotifyUpdate(const E_SkinFaceUpdate& eKind) override;

 protected:
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void OnOK() override {}
  void OnCancel() override;
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnPaint();
  afx_msg void OnClose();
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  void RecalcLayout();
  void DeleteViews();

  CIoViewBase* m_apViews[3] = {};
  int m_iMode = 0;
  CMerch* m_pMerch = nullptr;
  int m_aiDetail[2] = {0, 0};
};

class CDlgSetValue : public CDialog {
 public:
  enum { IDD = 771 };
  static constexpr UINT kIdDescription = 871, kIdRange = 873, kIdValue = 1228, kIdEnabled = 1802;

  explicit CDlgSetValue(CWnd* pParent = nullptr);

  // The message for a value out of its bound, empty when it is inside.
  CString CheckValue(float fValue) const;

  CString m_StrTitle, m_StrDescription, m_StrRange;
  float m_fValue = 0.f;
  int m_bEnabled = 0;
  int m_bLowerBound = 0;
  float m_fBound = 0.f;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  void ReadControls();
  void UpdateEnabling();
};
