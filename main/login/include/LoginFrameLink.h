// What the small dialogs of this library ask of the main frame: its copy of
// the signed-in user, the saved K-line files, the merch a view shows. The
// main frame implements it and registers itself; without one those asks
// find nothing and do nothing.
#pragma once

#include <map>

#include "AfxWin.h"
#include "ServiceDispose.h"

class CMerch;

// The saved K-line files: title (name without folder and extension) to full
// path, in ordinal order of the titles.
using KLineFileMap = std::map<CString, CString>;

class CLoginFrameLink {
 public:
  virtual bool GetLoginUserInfo(T_LoginUserInfo& Info) = 0;
  virtual void ListKLineFiles(KLineFileMap& mapFiles) = 0;
  virtual bool OpenKLineFile(const CString& StrTitle) = 0;
  virtual bool DeleteKLineFile(const CString& StrTitle) = 0;
  // The saved K-line files window is gone (the frame forgets its pointer).
  virtual void OnKLineFilesDlgGone() {}
  virtual void OnViewMerchChanged(CWnd* pView, CMerch* pMerch) {}

 protected:
  virtual ~CLoginFrameLink() = default;
};

void SetLoginFrameLink(CLoginFrameLink* pLink);
CLoginFrameLink* GetLoginFrameLink();

// The "*.cht" files of a folder, by title (what the frame's list gives).
void ListKLineFilesIn(const CString& StrFolder, KLineFileMap& mapFiles);
