// Small helpers the block and merch dialogs share.
#pragma once

#include "AfxWin.h"
#include "Containers.h"

class CMerch;
class CMerchManager;
class CMainFrame;
class CImageList;
class CQintorApp;
class CListCtrl;
class CListBox;

namespace selection {

constexpr int kFolderImage = 2;  // closed book
constexpr int kMerchImage = 4;   // page

CString AppName();
CMainFrame* Frame();
// The merch tree of the document's data centre, null without one.
CMerchManager* DocumentMerchs();
// Bitmap 287: closed folder, open folder, closed book, open book, page.
bool MakeBlockImages(CImageList& Images);

// Lowers the application's keyboard-spirit count by one for its life, so
// that typing into a nested dialog does not open the spirit.
class CKeySpiritPause {
 public:
  CKeySpiritPause();
  ~CKeySpiritPause();
  CKeySpiritPause(const CKeySpiritPause&) = delete;
  CKeySpiritPause& operator=(const CKeySpiritPause&) = delete;

 private:
  CQintorApp* m_pApp = nullptr;
};

// Opens the frame's keyboard spirit (merch entries only, kept open after each
// choice) for pOwner, placed by its bottom-left (bLeft) or bottom-right corner
// against the owner's client area with the given gap; the owner becomes the
// spirit's target. The spirit window, null when none could be made.
CWnd* OpenMerchSpirit(CWnd* pOwner, bool bLeft, int iGap);
// Closes the frame's keyboard spirit when it is pSpirit.
void CloseMerchSpirit(CWnd* pSpirit);
// Gives the spirit target back to the frame when pOwner still holds it.
void ReleaseSpiritTarget(CWnd* pOwner);

// The user blocks' names into a list box (converted for the language) and
// their stored names by row into aStored; the first row selected.
void ListUserBlocks(CListBox* pList, CArray<CString, const CString&>& aStored);

// The selected row of a list control (or -1) and a row made the only selected, focused and visible one.
void SelectOnlyRow(CListCtrl& List, int iRow);

// The template texts of a dialog's statics and buttons in the current script.
void ConvertChildTexts(CWnd* pDlg);

}  // namespace selection
