// The import of other quote programs' watch lists into one user block
// (dialog 805) and the window that shows one list's merchs (dialog 804).
// Threads: the search runs once per opening on a worker that touches only
// the searcher's lists and posts to the dialog's windows; the dialog maps the
// found codes to merchs and fills its list on the UI thread when the worker
// is done; the worker is joined when the dialog goes.
#pragma once

#include <atomic>
#include <thread>

#include "AfxDialog.h"
#include "CustomProgress.h"
#include "ImageButton.h"
#include "ListView.h"
#include "SoftBlockSearcher.h"
#include "StaticEx.h"

class CDlgImpUserBlockDetails : public CDialog {
 public:
  enum : UINT { IDD = 804, kIdSoft = 1322, kIdCount = 1379, kIdList = 1048 };
  CDlgImpUserBlockDetails() : CDialog(IDD, nullptr) {}
  void SetSoftBlock(const T_SoftUserBlock* pBlock);
  void FillMerchList();
  CListCtrl& GetList() { return m_List; }

 protected:
  BOOL OnInitDialog() override;

 private:
  const T_SoftUserBlock* m_pBlock = nullptr;
  CListCtrl m_List;
};

class CDlgImportUserBlockBySoft : public CDialog {
 public:
  enum : UINT {
    IDD = 805,
    kIdList = 1048,
    kIdImport = 1683,
    kIdQuit = 1112,
    kIdExcel = 1655,
    kIdStatus = 1680,
    kIdProgress = 1682,
    kMsgSearchDone = WM_APP + 0x2B1,
  };
  CDlgImportUserBlockBySoft(const CString& StrBlockName, CWnd* pParent);
  ~CDlgImportUserBlockBySoft() override;

  bool IsSearching() const { return m_bSearching.load(); }
  CListCtrl& GetList() { return m_List; }
  CDlgImpUserBlockDetails& GetDetails() { return m_Details; }
  const CSoftBlockSearcher& GetSearcher() const { return m_Searcher; }
  void OnImport();

 protected:
  BOOL OnInitDialog() override;
  void OnCancel() override;
  void OnOK() override {}
  void OnClose();
  void OnQuit();
  void OnExcelImport();
  void OnMove(int x, int y);
  void OnDestroy();
  LRESULT OnSearchDone(WPARAM, LPARAM);
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  DECLARE_MESSAGE_MAP()

 private:
  void SearchUserBlockFileThread();
  void FillSoftList();
  void PlaceDetailsWindow();
  bool RefuseCloseWhileSearching();

  CString m_StrBlockName;
  CListCtrl m_List;
  CSoftBlockSearcher m_Searcher;
  CCustomProgress m_Progress;
  CStaticEx m_Status;
  CHButton m_BtnExcel;
  CDlgImpUserBlockDetails m_Details;
  std::atomic<bool> m_bSearching{false};
  std::thread m_Worker;
};
