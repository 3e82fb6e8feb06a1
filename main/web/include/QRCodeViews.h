// The operator's fixed pictures: the broker-registration dialog (one per
// process) and the advertisement picture view, which fetches the top-right
// advertisement's picture on a worker with working time-outs and opens the
// advertisement's link (web addresses only) when clicked. Neither is on a
// menu or in the view registry. UI thread, but for the download.
#pragma once

#include "DialogEx.h"
#include "GdiPlus.h"
#include "IoViewBase.h"

class CDlgQRCode : public CDialogEx {
 public:
  enum { IDD = 488 };
  CDlgQRCode(CWnd* pParent);
  static CDlgQRCode* GetShared() { return s_pDlg; }
  static Gdiplus::Image* GetPicture() { return s_pImage; }

 protected:
  BOOL OnInitDialog() override;
  void OnCancel() override { DestroyWindow(); }
  void PostNcDestroy() override;
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnGetMinMaxInfo(MINMAXINFO* pMMI);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnContextMenu(CWnd*, CPoint) {}
  DECLARE_MESSAGE_MAP()

  static inline CDlgQRCode* s_pDlg = nullptr;
  static inline Gdiplus::Image* s_pImage = nullptr;
  friend void ShowQRCodeDlg();
};
void ShowQRCodeDlg();

class CIoViewQRCode : public CIoViewBase {
  DECLARE_DYNCREATE(CIoViewQRCode)

 public:
  static constexpr int kConnectTimeoutMs = 10000, kReceiveTimeoutMs = 20000;
  CIoViewQRCode();
  ~CIoViewQRCode() override;

  void OnVDataMerchChanged(int, const CString&, CMerch*) override {}
  bool FromXml(TiXmlElement* pElement) override;
  CString ToXml() override;
  CString GetDefaultXml() override;
  void UpdateFrameTitle() override;
  void OnIoViewActive() override;
  bool FilterKeyMessage(MSG*) override { return false; }
  void OnVDataForceUpdate() override {}
  bool OnUiUpdateMsg() override { return false; }
  Gdiplus::Image* GetPicture() const { return m_pImage; }
  void LoadPicture();
  // The top-right advertisement's link opened (web addresses only); false when none.
  bool OpenLink();
  static CString PicturePath();

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnLButtonDown(UINT nFlags, CPoint pt);
  afx_msg void OnRButtonUp(UINT nFlags, CPoint pt);
  DECLARE_MESSAGE_MAP()

  Gdiplus::Image* m_pImage = nullptr;
  CString m_StrLink;
};
