// A windowless option button drawn into its parent: buttons of one parent
// and group are exclusive, and a click reports the selection by posting
// 0x464 (wParam the id, lParam the button). The parent's window procedure
// hands its mouse and paint messages to HandleMessage.
#pragma once

#include "AfxWin.h"

#include <map>

struct BTN_Info {
  UINT id = 0;
  int group = 0;
  CString text;
  CString image;  // a file under the resource path, or one character: a bitmap id
  COLORREF normalColor = 0xFFFFFF;
  COLORREF hoverColor = 0xFFFFFF;
  COLORREF selectColor = 0xFFFFFF;
  COLORREF fourthColor = 0xFFFFFF;
  LOGFONTW font = MakeFont();
  int orientation = 0;  // 0 frames stacked top to bottom, 1 side by side
  int frameCount = 1;

  static LOGFONTW MakeFont() {
    LOGFONTW lf{};
    lf.lfHeight = 18;
    lf.lfWeight = FW_NORMAL;
    const char16_t face[] = u"Arial";
    for (size_t i = 0; i < sizeof(face) / sizeof(face[0]); ++i) lf.lfFaceName[i] = face[i];
    return lf;
  }
};

class COptionButton : public CRect {
 public:
  static constexpr UINT kMsgSelected = 0x464;

  COptionButton();
  COptionButton(const COptionButton& other);
  COptionButton& operator=(const COptionButton& other);
  virtual ~COptionButton();

  BOOL Create(const BTN_Info* pInfo, CWnd* pParent, const CRect& rect, BOOL bFromResource = FALSE);
  void SetBtnInfo(const BTN_Info& info) { m_info = info; }
  const BTN_Info& GetBtnInfo() const { return m_info; }
  CWnd* GetParent() const { return m_pParent; }
  BOOL IsSelected() const { return m_bSelected; }
  BOOL IsHover() const { return m_bHover; }
  void SetSel();
  static void SetSel(COptionButton* pButton);
  static void HandleMessage(CWnd* pParent, UINT message, WPARAM wParam, LPARAM lParam);
  static void SetResourcePath(const CString& StrPath) { m_srcPath = StrPath; }

 protected:
  void WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  void OnPaint();
  void OnDraw(CDC* pDC, const CRect& rc);
  void Repaint() { OnPaint(); }

  BTN_Info m_info;
  CWnd* m_pParent = nullptr;
  BOOL m_bFromResource = FALSE;
  BOOL m_bHover = FALSE;
  BOOL m_bSelected = FALSE;

  static CString m_srcPath;
  static std::map<COptionButton*, COptionButton*> m_BtnMessage;
};
