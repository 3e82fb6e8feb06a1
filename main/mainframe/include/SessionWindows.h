// The session's own windows until the embedded browser comes: a web window
// that shows a page's title and address (a modeless window each, deleted
// when it goes), and the push-message window that shows pushed and timed
// notices at the bottom right of the frame. UI thread only.
#pragma once

#include <string>
#include <vector>

#include "AfxWin.h"

// A notice of the push-message window.
struct T_PushMessageRecord {
  CString m_StrSource;
  CString m_StrTitle;
  CString m_StrContent;
  CString m_StrLink;
  std::string m_strExtra;
  int32_t m_iTypeCode = 0;
};

class CWebPageWindow : public CWnd {
 public:
  // A new modeless window on the address; rcPlace empty: 800 x 600. The
  // window is moved to the rectangle's size and centred on the screen.
  static CWebPageWindow* Open(CWnd* pParent, const CString& StrTitle, const CString& StrAddress, const CRect& rcPlace);
  const CString& GetAddress() const { return m_StrAddress; }
  const CString& GetTitle() const { return m_StrTitle; }
  // The id its page would have in the browser (from 1, in order of opening).
  int GetBrowserId() const { return m_iBrowserId; }
  // The open web windows (oldest first).
  static std::vector<CWebPageWindow*> OpenWindows();

 protected:
  void PostNcDestroy() override;
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

 private:
  CString m_StrTitle, m_StrAddress;
  int m_iBrowserId = 0;
};

class CPushMessageWnd : public CWnd {
 public:
  bool Make(CWnd* pOwner);
  void SetMessage(const T_PushMessageRecord& Record);
  const T_PushMessageRecord& GetMessage() const { return m_Record; }
  int GetShownCount() const { return m_iShown; }
  // The link button is shown only for a notice with a link.
  bool IsLinkShown() const { return !m_Record.m_StrLink.IsEmpty(); }

 protected:
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

 private:
  T_PushMessageRecord m_Record;
  int m_iShown = 0;
};
