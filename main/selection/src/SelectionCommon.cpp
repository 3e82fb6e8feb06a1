/*
 * Shared footing for the selection dialogs: access to the frame and the document's merch tree, the
 * life of the keyboard spirit, and filling or translating controls. The spirit belongs to the
 * frame, so the functions here fetch the frame afresh and compare window pointers before they
 * close or release anything. OpenMerchSpirit makes a dialog its target, and CloseMerchSpirit and
 * ReleaseSpiritTarget undo that when the dialog goes.
 */
#include "SelectionCommon.h"

#include "AbsCenterManager.h"
#include "BlockManager.h"
#include "Language.h"
#include "ImageList.h"
#include "KeyBoardDlg.h"
#include "ListView.h"
#include "LoginPictures.h"
#include "MainFrm.h"
#include "QintorApp.h"
#include "QintorDoc.h"
#include "WinApp.h"

namespace selection {

CString AppName() {
  CWinApp* app = AfxGetApp();
  return app && app->m_pszAppName ? CString(app->m_pszAppName) : CString();
}

CMainFrame* Frame() { return CMainFrame::GetInstance(); }

CMerchManager* DocumentMerchs() {
  CQintorDoc* doc = GetAppDocument();
  return doc && doc->m_pAbsCenterManager ? &doc->m_pAbsCenterManager->GetMerchManager() : nullptr;
}

bool MakeBlockImages(CImageList& Images) {
  RegisterLoginPictures();
  return Images.Create(287, 16, 1, RGB(255, 255, 255)) != FALSE;
}

CKeySpiritPause::CKeySpiritPause() : m_pApp(GetQintorApp()) {
  if (m_pApp) --m_pApp->m_iKeySpiritDialogs;
}

CKeySpiritPause::~CKeySpiritPause() {
  // the application of the dialog's time, when it is still the one
  if (m_pApp && m_pApp == GetQintorApp()) ++m_pApp->m_iKeySpiritDialogs;
}

CWnd* OpenMerchSpirit(CWnd* pOwner, bool bLeft, int iGap) {
  CMainFrame* frame = Frame();
  if (!frame || !pOwner || !pOwner->m_hWnd) return nullptr;
  frame->CloseKeySpirit();
  uint64_t revision = 0;
  const CArray<CHotKey, CHotKey&>& keys = frame->GetHotKeys(revision);
  auto* dlg = new CKeyBoardDlg(keys, frame, 0, revision);
  // The frame learns of the dialog before the window exists, so a failed Create must take it back
  // with ForgetKeySpiritDlg before the delete, or the frame would keep a pointer to freed memory.
  frame->AdoptKeySpiritDlg(dlg);
  if (!dlg->Create(CKeyBoardDlg::kTemplateId, frame)) {
    frame->ForgetKeySpiritDlg(dlg);
    delete dlg;
    return nullptr;
  }
  dlg->SetCloseOnAccept(FALSE);
  CRect client, spirit;
  pOwner->GetClientRect(&client);
  pOwner->ClientToScreen(&client);
  dlg->GetWindowRect(&spirit);
  // With a client area of left 100, right 900, bottom 700, a 200 by 300 spirit and a gap of 5,
  // left is 95 or 695 and top is 405.
  const int left = bLeft ? client.left - iGap : client.right - spirit.Width() - iGap;
  const int top = client.bottom - spirit.Height() + iGap;
  dlg->SetWindowPos(&CWnd::wndTopMost, left, top, 0, 0, SWP_NOSIZE | SWP_NOREDRAW);
  dlg->ShowWindow(SW_SHOW);
  frame->SetKeySpiritTarget(pOwner, 6);
  return dlg;
}

void CloseMerchSpirit(CWnd* pSpirit) {
  CMainFrame* frame = Frame();
  if (frame && pSpirit && frame->GetKeySpiritDlg() == pSpirit) frame->CloseKeySpirit();
}

void ReleaseSpiritTarget(CWnd* pOwner) {
  CMainFrame* frame = Frame();
  if (frame && pOwner && frame->GetKeySpiritTargetWnd() == pOwner)
    frame->SetKeySpiritTarget(static_cast<CWnd*>(nullptr), 6);
}

void ListUserBlocks(CListBox* pList, CArray<CString, const CString&>& aStored) {
  aStored.RemoveAll();
  CArray<T_Block, T_Block&> blocks;
  CUserBlockManager::Instance()->GetBlocks(blocks);
  for (INT_PTR i = 0; i < blocks.GetSize(); ++i) {
    aStored.Add(blocks[i].m_StrName);
    // Row i matches aStored[i] only if the list box came in empty and does not sort, since
    // AddString places rows by text under LBS_SORT.
    if (pList) pList->AddString(LgConvertTS(blocks[i].m_StrName));
  }
  if (pList && pList->GetCount() > 0) pList->SetCurSel(0);
}

void SelectOnlyRow(CListCtrl& List, int iRow) {
  // The search goes on from row i, so clearing that row does not lose the place. An iRow out of
  // range, such as -1, just clears the selection.
  for (int i = List.GetNextItem(-1, LVNI_SELECTED); i >= 0; i = List.GetNextItem(i, LVNI_SELECTED))
    if (i != iRow) List.SetItemState(i, 0, LVIS_SELECTED | LVIS_FOCUSED);
  if (iRow < 0 || iRow >= List.GetItemCount()) return;
  List.SetItemState(iRow, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  List.EnsureVisible(iRow, FALSE);
}

void ConvertChildTexts(CWnd* pDlg) {
  if (!pDlg || !pDlg->m_hWnd) return;
  for (HWND h = ::GetWindow(pDlg->m_hWnd, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
    char16_t cls[32] = {};
    ::GetClassNameW(h, cls, 32);
    const CString name(cls);
    // Check boxes, radio buttons and group boxes are of class Button too. Edit fields are skipped,
    // so typed text stays as it is.
    if (name.CompareNoCase(u"Static") != 0 && name.CompareNoCase(u"Button") != 0) continue;
    CWnd* w = CWnd::FromHandle(h);
    CString text;
    w->GetWindowText(text);
    if (!text.IsEmpty()) w->SetWindowText(LgConvertTS(text));
  }
}

}  // namespace selection
