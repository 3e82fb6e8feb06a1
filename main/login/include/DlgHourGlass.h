// The market-profile window: hosts the market-profile view (registry row
// 33359) for one merch of market 2002, filling the client area.
#pragma once

#include "AbsCenterManager.h"
#include "DialogEx.h"

class CMerch;
class CMerchManager;

enum : UINT {
  IDD_HOUR_GLASS = 891,
  kHourGlassViewId = 361,
  kHourGlassMarket = 2002,
};

class CDlgHourGlass : public CDialogEx {
 public:
  // The data centre is the document's unless one is given.
  explicit CDlgHourGlass(CWnd* pParent = nullptr, CAbsCenterManager* pCenter = nullptr);
  ~CDlgHourGlass() override;
  void SetMerch(CMerch* pMerch) { m_pMerch = pMerch; }
  CMerch* GetMerch() const { return m_pMerch; }
  CWnd* GetView() const { return m_pView; }

  // The merch the window shows: one of market 2002 as it is, any other (or
  // none) replaced by "00001" of market 2002 when that market exists.
  static CMerch* ResolveMerch(CMerch* pMerch, const CMerchManager* pMerchs);

 protected:
  BOOL OnInitDialog() override;
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnDestroy();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC) { return FALSE; }
  afx_msg void OnPaint() { ValidateRect(nullptr); }
  DECLARE_MESSAGE_MAP()

 private:
  void Layout();
  CAbsCenterManager* m_pCenter = nullptr;
  CWnd* m_pView = nullptr;
  bool m_bViewOwnsItself = false;
  CMerch* m_pMerch = nullptr;
};

// Opens the window modally over the main frame; 2 when there is no merch to show.
int ShowHourGlassDlg(CMerch* pMerch);
