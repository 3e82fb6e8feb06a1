// The class library's document, CDocument: its views (UpdateAllViews
// reaches every view but the sender), title and path, the modified flag,
// new/open/save/close and the questions before a frame or the program
// closes.
#pragma once

#include "Containers.h"
#include "FrameWnd.h"

class CView;
class CDocTemplate;

class CDocument : public CCmdTarget {
  DECLARE_DYNAMIC(CDocument)

 public:
  CDocument();
  ~CDocument() override;

  const CString& GetTitle() const { return m_strTitle; }
  virtual void SetTitle(LPCTSTR lpszTitle);
  const CString& GetPathName() const { return m_strPathName; }
  // Also sets the title from the file name; bAddToMRU puts it in the
  // program's recent-file list.
  virtual void SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU = TRUE);
  void ClearPathName() { m_strPathName.Empty(); }
  CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }
  virtual BOOL IsModified() { return m_bModified; }
  virtual void SetModifiedFlag(BOOL bModified = TRUE) { m_bModified = bModified; }

  // ---- views
  virtual POSITION GetFirstViewPosition() const { return m_viewList.GetHeadPosition(); }
  virtual CView* GetNextView(POSITION& rPosition) const;
  void AddView(CView* pView);
  void RemoveView(CView* pView);
  // OnUpdate of every view but pSender.
  void UpdateAllViews(CView* pSender, LPARAM lHint = 0, CObject* pHint = nullptr);
  // The document closes when its last view goes (m_bAutoDelete).
  virtual void OnChangedViewList();
  virtual void UpdateFrameCounts();
  // While deferred, a change of the view list does not count the frames (a
  // count visits every view): a caller adding many frames in a row counts
  // once at the end.
  void DeferFrameCounts(BOOL bDefer) { m_bDeferFrameCounts = bDefer; }
  virtual HACCEL GetDefaultAccelerator() { return nullptr; }

  // ---- life
  virtual void DeleteContents() {}
  virtual BOOL OnNewDocument();
  // The defaults check that the file can be read (written) and clear the
  // modified flag; documents with contents override them.
  virtual BOOL OnOpenDocument(LPCTSTR lpszPathName);
  virtual BOOL OnSaveDocument(LPCTSTR lpszPathName);
  // Destroys the document's frames, then the document (m_bAutoDelete).
  virtual void OnCloseDocument();
  virtual void ReportSaveLoadException(LPCTSTR lpszPathName, CException* e, BOOL bSaving, UINT nIDPDefault);
  // Asks whether to save a modified document: FALSE when the user cancels
  // or the save fails.
  virtual BOOL SaveModified();
  virtual BOOL CanCloseFrame(CFrameWnd* pFrame);
  virtual void PreCloseFrame(CFrameWnd* pFrame) {}
  virtual BOOL DoSave(LPCTSTR lpszPathName, BOOL bReplace = TRUE);
  virtual BOOL DoFileSave();

  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

  BOOL m_bAutoDelete = TRUE;
  BOOL m_bEmbedded = FALSE;
  CString m_strTitle;
  CString m_strPathName;
  CDocTemplate* m_pDocTemplate = nullptr;
  CPtrList m_viewList;
  BOOL m_bModified = FALSE;

 protected:
  BOOL m_bDeferFrameCounts = FALSE;

  afx_msg void OnFileClose();
  afx_msg void OnFileSave();
  afx_msg void OnFileSaveAs();

  DECLARE_MESSAGE_MAP()
};
