// The welcome picture shown after sign-in (modeless; a click opens the
// welcome advert's web address and closes it) and the modal disclaimer, an
// RTF document of the public configuration folder.
#pragma once

#include "DialogEx.h"
#include "OleRichEditCtrl.h"

namespace Gdiplus {
class Image;
}

enum : UINT { IDD_WELCOME = 603, IDD_RESPONSIBILITY = 450 };

class CDlgWelcome : public CDialogEx {
 public:
  explicit CDlgWelcome(CWnd* pParent = nullptr);
  ~CDlgWelcome() override;
  // Made on the heap, shown and brought to the top; it deletes itself.
  static CDlgWelcome* Open(CWnd* pFrame);
  bool HasPicture() const { return m_pImage != nullptr; }
  // Hands a web (http or https) address to the shell; false for anything else.
  static bool OpenLink(HWND hOwner, const CString& StrLink);

 protected:
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void PostNcDestroy() override;
  void OnOK() override { DestroyWindow(); }
  void OnCancel() override { DestroyWindow(); }
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC) { return TRUE; }
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg LRESULT OnQueryDragIcon(WPARAM, LPARAM) { return m_hIcon; }
  DECLARE_MESSAGE_MAP()

 private:
  Gdiplus::Image* m_pImage = nullptr;
  int32_t m_hIcon = 0;
};

class CDlgResponsibility : public CDialogEx {
 public:
  explicit CDlgResponsibility(CWnd* pParent = nullptr);
  COleRichEditCtrl& Text() { return m_RichEdit; }
  // The disclaimer of the current language in the public configuration folder.
  static CString ClausePath();

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

 private:
  COleRichEditCtrl m_RichEdit;
};
