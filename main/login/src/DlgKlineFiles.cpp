/*
 * Lists K-line files by title; a click in the first column opens a file and one in the second
 * deletes it after a question. Listing, opening and deleting go through the link set with
 * SetLoginFrameLink; without a link the list is empty and both actions end in a failure message.
 * The dialog deletes itself when its window is gone, so it has to be created with new.
 */
#include "DlgKlineFiles.h"

#include "AfxFile.h"
#include "Language.h"
#include "LoginFrameLink.h"
#include "MessageBoxFront.h"

namespace {
// Not owned here: whoever sets the link must set null before destroying it.
CLoginFrameLink* s_pFrameLink = nullptr;
CString Text(const char16_t* key, const char16_t* def) { return CLanguage::GetInistance().TranslateText(key, def); }
}  // namespace

void SetLoginFrameLink(CLoginFrameLink* pLink) { s_pFrameLink = pLink; }
CLoginFrameLink* GetLoginFrameLink() { return s_pFrameLink; }

void ListKLineFilesIn(const CString& StrFolder, KLineFileMap& mapFiles) {
  mapFiles.clear();
  CString folder = StrFolder;
  folder.Replace(u'\\', u'/');
  if (!folder.IsEmpty() && folder[folder.GetLength() - 1] != u'/') folder += u'/';
  CFileFind find;
  BOOL more = find.FindFile(folder + u"*.cht");
  while (more) {
    // File details can be read only after this call, and its result says whether another file
    // follows, so the last file is still handled in the body.
    more = find.FindNextFile();
    if (find.IsDots() || find.IsDirectory()) continue;
    mapFiles[find.GetFileTitle()] = find.GetFilePath();
  }
}

// clang-format off
BEGIN_MESSAGE_MAP(CDlgKlineFiles, CDialogEx)
  ON_NOTIFY(NM_CLICK, 1873, OnClickList)
END_MESSAGE_MAP()
// clang-format on

CDlgKlineFiles::CDlgKlineFiles(CWnd* pParent) : CDialogEx(IDD_KLINE_FILES, pParent) {}

void CDlgKlineFiles::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, 1873, m_List);
}

BOOL CDlgKlineFiles::OnInitDialog() {
  CDialogEx::OnInitDialog();
  SetWindowTextEx(Text(u"CDlgKlineFiles_0_0", u"K线文件"));
  m_List.SetExtendedStyle(m_List.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  CenterWindow();
  CRect rc;
  m_List.GetClientRect(&rc);
  m_List.InsertColumn(0, Text(u"CDlgKlineFiles_0_1", u"打开文件"), LVCFMT_CENTER, 120);
  // Takes the remaining width less one pixel: a client width of 400 gives 279.
  m_List.InsertColumn(1, Text(u"CDlgKlineFiles_0_2", u"删除文件"), LVCFMT_CENTER, rc.Width() - 120 - 1);
  FillList();
  return TRUE;
}

void CDlgKlineFiles::FillList() {
  m_List.DeleteAllItems();
  KLineFileMap files;
  if (CLoginFrameLink* frame = GetLoginFrameLink()) frame->ListKLineFiles(files);
  for (const auto& [title, path] : files) {
    const int row = m_List.InsertItem(m_List.GetItemCount(), title);
    // The dash only marks the cell to click for deleting.
    m_List.SetItemText(row, 1, u"-");
  }
}

void CDlgKlineFiles::OnClickList(NMHDR* pNMHDR, LRESULT* pResult) {
  const auto* item = reinterpret_cast<NMITEMACTIVATE*>(pNMHDR);
  OnListClick(item->iItem, item->iSubItem);
  *pResult = 0;
}

void CDlgKlineFiles::OnListClick(int iItem, int iSubItem) {
  CLoginFrameLink* frame = GetLoginFrameLink();
  if (iSubItem == 0) {
    // A click beside the rows comes with index -1.
    if (iItem < 0 || iItem >= m_List.GetItemCount()) return;
    const CString name = m_List.GetItemText(iItem, 0);
    // After opening, the dialog is hidden and not destroyed, so its list stays filled.
    if (frame && frame->OpenKLineFile(name))
      ShowWindow(SW_HIDE);
    else
      LgPromptBox(Text(u"CDlgKlineFiles_0_3", u"打开文件失败"), MB_ICONEXCLAMATION);
  } else if (iSubItem == 1) {
    // An index outside the rows gives an empty name, which keeps DeleteKLineFile from being
    // called.
    const CString name = iItem >= 0 && iItem < m_List.GetItemCount() ? m_List.GetItemText(iItem, 0) : CString();
    if (LgPromptBox(Text(u"CDlgKlineFiles_0_5", u"确认删除文件?"), MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    if (frame && !name.IsEmpty() && frame->DeleteKLineFile(name))
      FillList();
    else
      LgPromptBox(Text(u"CDlgKlineFiles_0_4", u"删除文件失败"), MB_ICONEXCLAMATION);
    UpdateData(FALSE);
  }
}

void CDlgKlineFiles::PostNcDestroy() {
  // The link is told first, so it can forget the dialog; no member may be touched after the
  // delete.
  if (CLoginFrameLink* frame = GetLoginFrameLink()) frame->OnKLineFilesDlgGone();
  delete this;
}
