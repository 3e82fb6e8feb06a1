// The workspace dialogs: choosing a workspace file to load (or to restore from
// its public default), and naming one (overwriting or deleting existing
// files). The main frame gives the chooser what closes its pages and loads a
// workspace. UI thread only.
#pragma once

#include <functional>

#include "AfxDialog.h"
#include "ListBoxEx.h"

#include "QintorApp.h"

class CDlgWorkSpaceSet : public CDialog {
 public:
  enum { IDD = 174, IDC_LIST = 1154, IDC_RESTORE = 1129 };
  explicit CDlgWorkSpaceSet(CWnd* pParent = nullptr);

  void SetFiles(const CStringArray& aPaths, const CStringArray& aNames);
  void SetMode(int iKind) { m_iKind = iKind; }
  // What the main frame does for the dialog: close all pages; load a workspace file (1 when applied).
  std::function<void()> m_fnCloseAllPages;
  std::function<int(const char* pszPathUtf8)> m_fnLoadWorkspace;

  // Reads a workspace file in place: refused (with its message) when it is
  // missing or of another data kind; on a match the application's current
  // workspace becomes the path and the main frame loads it. True when loaded.
  bool LoadWorkspaceFile(const CString& StrPath);

  // ---- for the tests ----
  CListBoxEx& GetList() { return m_List; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override { OpenSelected(); }
  afx_msg void OnSelChange() { UpdateRestoreButton(); }
  afx_msg void OnDblClk() { OpenSelected(); }
  afx_msg void RestoreDefault();
  DECLARE_MESSAGE_MAP()

  void UpdateRestoreButton();
  void OpenSelected();
  CString PublicCopyOf(const CString& StrPath) const;

  CStringArray m_aPaths, m_aNames;
  int m_iKind = 13;
  CListBoxEx m_List;
};

class CDlgWspName : public CDialog {
 public:
  enum { IDD = 175, IDC_NAME = 1097, IDC_LIST = 1100, IDC_DELETE = 1029 };
  enum { KFlagName = 0x1, KFlagDeleted = 0x2 };
  explicit CDlgWspName(CWnd* pParent = nullptr);

  void SetItemKind(int iKind) { m_iKind = iKind; }
  // The refusal of a typed name (trimmed), or empty when it may be used.
  CString CheckName(const CString& StrName) const;

  CString m_StrName;
  // The file an overwrite removed (becomes the current workspace).
  CString m_StrResultPath;
  int m_iFlags = 0;

  // ---- for the tests ----
  CListBoxEx& GetList() { return m_List; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnDblClk();
  afx_msg void DeleteSelected();
  DECLARE_MESSAGE_MAP()

  bool IsReservedName(const CString& StrName) const;
  CString EntryText(int i) const;
  void RemoveFile(const CString& StrPath);

  CStringArray m_aPaths;
  CArray<T_WspFileInfo, T_WspFileInfo&> m_aSystem;
  int m_iKind = 13;
  CListBoxEx m_List;
};
