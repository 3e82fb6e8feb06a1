// The saved K-line files: a modeless list of the user's "*.cht" files; a
// click on a name opens it as a K-line page, a click on "-" deletes it after
// a question. The main frame does the file work and keeps one instance; the
// window deletes itself when it is destroyed.
#pragma once

#include "DialogEx.h"
#include "ListView.h"

enum : UINT { IDD_KLINE_FILES = 769 };

class CDlgKlineFiles : public CDialogEx {
 public:
  explicit CDlgKlineFiles(CWnd* pParent = nullptr);
  void FillList();
  // A click on (item, sub-item) of the list.
  void OnListClick(int iItem, int iSubItem);
  CListCtrl& List() { return m_List; }

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void PostNcDestroy() override;
  void OnOK() override {}
  void OnCancel() override { DestroyWindow(); }
  afx_msg void OnClickList(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

 private:
  CListCtrl m_List;
};
