// The native F10 window: the F10 tree of one merch as a row of tabs over a
// rich edit with the selected item's text, fetched over the news protocol
// through the data centre, with the merch's name and code at the left and
// the previous and next merch at the right. Modeless and self-deleting; no
// command of the terminal opens it. UI thread only.
#pragma once

#include <map>

#include "AutoRichEditCtrl.h"
#include "DialogEx.h"
#include "ViewNewsListner.h"

class CAbsCenterManager;
class CIoViewBase;
class CMerch;

struct T_NewsNode {
  int32_t m_iInfoIndex = -1;
  int32_t m_iDataType = 3;
  int32_t m_iInfoType = 9;
  int32_t m_iChildDataType = 3;
  CString m_StrContent;
  CString m_StrUpdateTime;
  CString m_StrCRC32;
  CRect m_rect{-1, -1, -1, -1};
  void Reset() { *this = T_NewsNode(); }
  bool operator==(const T_NewsNode& o) const {
    return m_iInfoIndex == o.m_iInfoIndex && m_iDataType == o.m_iDataType && m_iInfoType == o.m_iInfoType &&
           m_iChildDataType == o.m_iChildDataType && m_StrContent == o.m_StrContent &&
           m_StrUpdateTime == o.m_StrUpdateTime && m_StrCRC32 == o.m_StrCRC32 && m_rect == o.m_rect;
  }
};

struct T_F10Head {
  int32_t m_iInfoIndex = 0, m_iBeginPos = 0, m_iTotalCount = 0, m_iMarket = 0;
  CString m_StrCode;
  bool m_bHasMarket = false, m_bHasCode = false, m_bHasIndex = false;
};

// One F10 answer parsed: the head, and the rows as nodes. A tree answer
// (iCurrentIndex 2) appends fresh nodes to aTree; a content answer fills
// Content (the last row wins). Tokens of any length. 0 with the message on
// an error; the nodes parsed before it stay.
int ParseF10Text(const CString& StrText, int iCurrentIndex, T_F10Head& Head, CArray<T_NewsNode, T_NewsNode&>& aTree,
                 T_NewsNode& Content, CString& StrError);

class CDlgF10 : public CDialogEx, public CViewNewsListner {
 public:
  enum { IDD = 456, kEditId = 1168, kMenuId = 458, kFirstNodeCmd = 34900, kLastNodeCmd = 35000 };
  static constexpr UINT_PTR kAnswerTimerId = 1;
  // An answer not come by then frees the merch for the next request.
  static constexpr UINT kAnswerTimeout = 15000;

  CDlgF10(CIoViewBase* pOwner, CMerch* pMerch, CWnd* pParent);
  ~CDlgF10() override;

  int RequestF10(CMerch* pMerch, int iIndex);
  void SetMerch(CMerch* pMerch, bool bForced);
  void SelectNode(int iIndex);
  void OnNewsResponse(int iSerial, const CMmiNewsBase* pResp, CMerch* pMerch) override;
  void OnF10Answer(const CString& StrText);
  void OnNewsServerDisconnected();
  void OnNewsServerReconnected();
  void GetPrevNextMerch(CMerch*& pPrev, CMerch*& pNext);
  void FitToMainFrame();
  void DrawContent();
  BOOL PreTranslateMessage(MSG* pMsg) override;
  // The overflow menu's entries (command id, text, checked) for the nodes from the anchor on.
  struct T_MenuEntry {
    UINT nId;
    CString StrText;
    bool bChecked;
  };
  std::vector<T_MenuEntry> OverflowEntries() const;

  CMerch* GetMerch() const { return m_pMerch; }
  const CArray<T_NewsNode, T_NewsNode&>& GetTree() const { return m_aTree; }
  const T_NewsNode& GetContentNode() const { return m_Content; }
  int GetCurrentIndex() const { return m_iCurrentIndex; }
  int IsForced() const { return m_iForce; }
  int IsMoreShown() const { return m_bMoreShown; }
  const CRect& GetMoreRect() const { return m_rcMore; }
  const CRect& GetPrevRect() const { return m_rcPrev; }
  const CRect& GetNextRect() const { return m_rcNext; }
  int GetTabWidth() const { return m_iTabWidth; }
  CAutoRichEditCtrl& GetEdit() { return m_wndEdit; }
  const CString& GetLastError() const { return m_StrLastError; }
  void Click(CPoint pt);

 protected:
  BOOL OnInitDialog() override;
  void PostNcDestroy() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnGetMinMaxInfo(MINMAXINFO* pMMI);
  afx_msg void OnNcLButtonDblClk(UINT nHitTest, CPoint pt);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint pt);
  afx_msg void OnClose();
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg LRESULT OnKeySpiritResult(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  CAbsCenterManager* m_pCenter = nullptr;
  CMerch* m_pMerch = nullptr;
  CIoViewBase* m_pOwnerView = nullptr;
  int m_iForce = 1;
  int m_iCurrentIndex = -1;
  CRect m_rcMore{-1, -1, -1, -1}, m_rcPrev{-1, -1, -1, -1}, m_rcNext{-1, -1, -1, -1};
  int m_bMoreShown = 0;
  int m_bFitToFrame = 0;
  int m_bDisconnected = 0;
  T_NewsNode m_Anchor;
  T_F10Head m_Head;
  T_NewsNode m_Content;
  CArray<T_NewsNode, T_NewsNode&> m_aTree;
  CAutoRichEditCtrl m_wndEdit;
  CFont m_font;
  CMerch* m_pAskedMerch = nullptr;  // the merch of the request in flight
  int m_iTabWidth = 0;
  CString m_StrLastError;
  bool m_bListening = false;
};
