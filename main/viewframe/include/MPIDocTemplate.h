// The template of the page frames: one document, hidden child frames made on
// request with a menu and accelerators chosen by resource id (loaded once per
// id and kept).
#pragma once

#include <map>

#include "AfxWin.h"

class CMPIChildFrame;

class CMPIDocTemplate : public CMultiDocTemplate {
 public:
  CMPIDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass);
  ~CMPIDocTemplate() override;

  CDocument* CreateNewDocument() override;
  // The template's first document; opens no file and makes no frame.
  CDocument* OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible = TRUE) override;
  CMPIChildFrame* OpenChildFrame(UINT nIDResource);
  // While many frames are opened or closed in a row (a workspace applied,
  // the pages closed), the documents' frame numbers are not counted at each
  // frame or view (each count visits every frame); ending the deferral
  // counts each document once.
  void SetDeferFrameCounts(bool bDefer);
  bool IsDeferringFrameCounts() const { return m_bDeferFrameCounts; }
  // The page template of a frame's document, if any.
  static CMPIDocTemplate* OfFrame(CFrameWnd* pFrame);
  int GetLoadedMenuCount() const { return static_cast<int>(m_mapMenus.size()); }

 protected:
  std::map<UINT, HMENU> m_mapMenus;
  std::map<UINT, HACCEL> m_mapAccels;
  bool m_bDeferFrameCounts = false;
};
