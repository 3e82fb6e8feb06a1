/*
 * Shows the blocks a merch belongs to in a modeless window that can follow the active view. Open
 * keeps one window per slot, and the window clears the slot when it goes and then deletes itself.
 * The timer only posts kMsgRefresh; the handler then reads the view's current merch and refills
 * the list if it differs from m_ShownKey. The timer and the window share m_hPostTo and
 * m_bRefreshPosted, which are read and written atomically. Double-clicking a row opens that block
 * in the report and selects the merch there.
 */
#include "DlgBelongBlock.h"

#include "BlockConfig.h"
#include "IoViewBase.h"
#include "IoViewReport.h"
#include "Language.h"
#include "MainFrm.h"
#include "Merch.h"
#include "ReportBlockDesc.h"
#include "SelectionCommon.h"

namespace {

CString BelongText(const char16_t* pszKey, const char16_t* pszDefault) {
  return LgConvertTS(CLanguage::GetInistance().TranslateText(pszKey, pszDefault));
}

// Sectors (the server's logic blocks and the block files' ones) and the
// user's own blocks are listed; the market-class lists (a whole market as a
// block) are not.
bool IsListedBlock(const CBlockLikeMarket& Block) {
  const CBlockInfo::E_BlockType t = Block.m_blockInfo.GetBlockType();
  return t == CBlockInfo::EBTNormal || t == CBlockInfo::EBTLogic || t == CBlockInfo::EBTUser;
}

}  // namespace

// clang-format off
BEGIN_MESSAGE_MAP(CDlgBelongBlock, CDialogEx)
  ON_MESSAGE(CDlgBelongBlock::kMsgRefresh, OnRefresh)
  ON_BN_CLICKED(CDlgBelongBlock::kIdFollow, OnFollow)
  ON_WM_CLOSE()
END_MESSAGE_MAP()
// clang-format on

CDlgBelongBlock::CDlgBelongBlock(CMerch* pMerch, CWnd* pParent) : CDialogEx(IDD, pParent), m_pMerch(pMerch) {
  // Market -1 stands for no merch shown, so the first merch a view reports counts as a change.
  m_ShownKey.m_iMarketId = -1;
}

// A slot that already holds this kind of window is reused and its window just shown again; a new
// window starts with the active view's current merch, which may be null.
CDlgBelongBlock* CDlgBelongBlock::Open(CWnd* pFrame, CWnd** ppSlot) {
  if (!ppSlot) return nullptr;
  auto* dlg = dynamic_cast<CDlgBelongBlock*>(*ppSlot);
  if (!dlg) {
    CMerch* merch = nullptr;
    if (CMainFrame* frame = selection::Frame())
      if (CIoViewBase* view = frame->GetActiveIoView()) merch = view->GetCurrentMerch();
    dlg = new CDlgBelongBlock(merch, pFrame);
    // RefreshFromActiveView works only while the slot points back at this window, so both ends of
    // the link are set before Create runs OnInitDialog.
    dlg->m_ppSlot = ppSlot;
    *ppSlot = dlg;
    if (!dlg->Create(IDD, pFrame)) {
      *ppSlot = nullptr;
      delete dlg;
      return nullptr;
    }
    dlg->CenterWindow();
  }
  dlg->ShowWindow(SW_SHOW);
  return dlg;
}

BOOL CDlgBelongBlock::OnInitDialog() {
  CDialogEx::OnInitDialog();
  CLanguage::GetInistance().TranslateDialog(m_hWnd, u"499");
  selection::ConvertChildTexts(this);
  SetDlgItemText(kIdFollow, BelongText(u"DlgBelongBlock_1328_0", u"随个股联动。"));
  SetDlgItemText(kIdHint, BelongText(u"DlgBelongBlock_1329_0", u"请双击查看并定位个股。"));
  m_List.SubclassDlgItem(kIdBlocks, this);
  m_List.SetExtendedStyle(m_List.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  if (selection::MakeBlockImages(m_Images)) m_List.SetImageList(&m_Images, LVSIL_SMALL);
  MakeColumns();
  CheckDlgButton(kIdFollow, m_bFollow ? BST_CHECKED : BST_UNCHECKED);
  // Stored before the timer starts, so that the first tick already finds a window to post to.
  m_hPostTo.store(m_hWnd);
  StartTimer(kPollTimer, kPollMs);
  if (m_pMerch) {
    m_ShownKey.m_iMarketId = m_pMerch->m_iMarketId;
    m_ShownKey.m_StrMerchCode = m_pMerch->m_StrMerchCode;
    m_ShownKey.m_StrMerchName = m_pMerch->m_StrMerchName;
    ShowTitle();
    FillList();
  } else {
    ShowNoMerch();
  }
  return TRUE;
}

void CDlgBelongBlock::MakeColumns() {
  // Runs until no column 0 is left. UiNotifyUpdate calls this again on a list that has its three
  // columns, which would otherwise end up with six.
  while (m_List.DeleteColumn(0)) {
  }
  m_List.InsertColumn(0, BelongText(u"DlgBelongBlock_80_0", u"板块名称"), LVCFMT_CENTER, 110);
  m_List.InsertColumn(1, BelongText(u"DlgBelongBlock_81_0", u"板块类别"), LVCFMT_CENTER, 125);
  m_List.InsertColumn(2, BelongText(u"DlgBelongBlock_82_0", u"股票数"), LVCFMT_CENTER, 55);
}

void CDlgBelongBlock::ShowTitle() {
  if (!m_pMerch) return;
  CString title = m_pMerch->m_StrMerchName + u"(" + m_pMerch->m_StrMerchCode + u")" +
                  CLanguage::GetInistance().TranslateText(u"DlgBelongBlock_120_0", u"所属板块");
  SetWindowTextEx(LgConvertTS(title));
}

void CDlgBelongBlock::FillList() {
  m_List.DeleteAllItems();
  m_aShownNames.RemoveAll();
  if (!m_pMerch) return;
  CBlockConfig* config = CBlockConfig::Instance();
  CArray<CBlockLikeMarket*, CBlockLikeMarket*> blocks;
  config->GetBlocksByMerch(m_pMerch, blocks);
  for (INT_PTR i = 0; i < blocks.GetSize(); ++i) {
    CBlockLikeMarket* block = blocks[i];
    if (!block || !IsListedBlock(*block)) continue;
    const CString& name = block->m_blockInfo.m_StrBlockName;
    bool shown = false;
    // Rows go by block name: when two listed blocks share a name, the first one is shown and the
    // later one skipped.
    for (INT_PTR k = 0; k < m_aShownNames.GetSize() && !shown; ++k) shown = m_aShownNames[k] == name;
    if (shown) continue;
    const int row = m_List.InsertItem(m_List.GetItemCount(), LgConvertTS(name), selection::kFolderImage);
    CString category = block->m_pCollection ? block->m_pCollection->m_StrName
                                            : config->GetCollectionName(block->m_blockInfo.m_iCollectionId);
    m_List.SetItemText(row, 1, LgConvertTS(category));
    CString count;
    count.Format(u"%d", static_cast<int>(block->m_blockInfo.m_aSubMerchs.GetSize()));
    m_List.SetItemText(row, 2, count);
    // Passing through uint32_t stops a negative id from being widened with its sign: -5 is kept as
    // 4294967291, and OpenRow turns it back into -5.
    m_List.SetItemData(row, static_cast<DWORD_PTR>(static_cast<uint32_t>(block->m_blockInfo.m_iBlockId)));
    m_aShownNames.Add(name);
  }
  m_List.SetColumnWidth(2, LVSCW_AUTOSIZE_USEHEADER);
}

// With following off the last merch's list stays on screen. Otherwise the key is reset along with
// the list, so that when the same merch comes back it counts as new and the list is filled again.
void CDlgBelongBlock::ShowNoMerch() {
  if (!m_bFollow) return;
  SetWindowTextEx(BelongText(u"DlgBelongBlock_160_0", u"该视图还没有关注商品"));
  m_List.DeleteAllItems();
  m_aShownNames.RemoveAll();
  m_pMerch = nullptr;
  m_ShownKey = CMerchInfo();
  m_ShownKey.m_iMarketId = -1;
}

void CDlgBelongBlock::OnXTimer(long lTimerId) {
  if (lTimerId != kPollTimer) return;
  // one refresh waits at a time; the UI thread clears the mark when it runs it
  HWND target = m_hPostTo.load();
  if (!target || m_bRefreshPosted.exchange(true)) return;
  if (!::PostMessage(target, kMsgRefresh, 0, 0)) m_bRefreshPosted.store(false);
}

LRESULT CDlgBelongBlock::OnRefresh(WPARAM, LPARAM) {
  // Cleared before the work, so a tick that falls during the refresh can queue the next one.
  m_bRefreshPosted.store(false);
  RefreshFromActiveView();
  return 0;
}

void CDlgBelongBlock::RefreshFromActiveView() {
  CMainFrame* frame = selection::Frame();
  if (!frame || !m_ppSlot || *m_ppSlot != this) return;
  CIoViewBase* view = frame->GetActiveIoView();
  CMerch* merch = view ? view->GetCurrentMerch() : nullptr;
  if (!merch) {
    ShowNoMerch();
  } else if (m_bFollow &&
             (merch->m_iMarketId != m_ShownKey.m_iMarketId || merch->m_StrMerchCode != m_ShownKey.m_StrMerchCode)) {
    m_pMerch = merch;
    m_ShownKey.m_iMarketId = merch->m_iMarketId;
    m_ShownKey.m_StrMerchCode = merch->m_StrMerchCode;
    m_ShownKey.m_StrMerchName = merch->m_StrMerchName;
    ShowTitle();
    FillList();
  }
  RedrawWindow();
}

// Ticking the box does not refill the list at once; the next refresh from the timer does.
void CDlgBelongBlock::OnFollow() { m_bFollow = IsDlgButtonChecked(kIdFollow) == BST_CHECKED; }

BOOL CDlgBelongBlock::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  auto* hdr = reinterpret_cast<NMHDR*>(lParam);
  if (hdr && hdr->idFrom == kIdBlocks && hdr->code == NM_DBLCLK) {
    OpenRow(reinterpret_cast<NMITEMACTIVATE*>(lParam)->iItem);
    *pResult = 0;
    return TRUE;
  }
  return CDialogEx::OnNotify(wParam, lParam, pResult);
}

void CDlgBelongBlock::OpenRow(int iRow) {
  if (iRow < 0 || iRow >= m_List.GetItemCount()) return;
  const int id = static_cast<int>(static_cast<uint32_t>(m_List.GetItemData(iRow)));
  CBlockConfig* config = CBlockConfig::Instance();
  // Looked up again by id, because the block may have gone since the list was filled.
  CBlockLikeMarket* block = config->FindBlock(id);
  CMainFrame* frame = selection::Frame();
  if (!block || !frame) return;
  T_BlockDesc desc;
  desc.m_StrBlockName = block->m_blockInfo.m_StrBlockName;
  desc.m_aMerchs.Copy(block->m_blockInfo.m_aSubMerchs);
  // A user block is described by its name and merchs alone; for the others the block id also goes
  // in as the market id.
  if (config->IsUserBlock(id)) {
    desc.m_eType = T_BlockDesc::EBTUser;
  } else {
    desc.m_eType = T_BlockDesc::EBTBlockLogic;
    desc.m_iMarketId = id;
  }
  if (auto* report = dynamic_cast<CIoViewReport*>(frame->OpenBlockInReport(desc, true)); report && m_pMerch)
    report->SelectMerchRow(m_pMerch);
}

// Enter closes the window just as Escape does. While there is a frame, other key presses go to its
// key spirit and are used up here, so Tab and the arrows don't move within the dialog.
BOOL CDlgBelongBlock::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN) {
    if (pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_RETURN) {
      PostMessage(WM_CLOSE);
      return TRUE;
    }
    if (CMainFrame* frame = selection::Frame()) {
      frame->ProcessKeySpiritKey(pMsg);
      return TRUE;
    }
  }
  return CDialogEx::PreTranslateMessage(pMsg);
}

void CDlgBelongBlock::OnClose() {
  // the timer first: nothing is posted to a window that goes
  m_hPostTo.store(nullptr);
  StopTimer(kPollTimer);
  if (m_ppSlot && *m_ppSlot == this) *m_ppSlot = nullptr;
  m_ppSlot = nullptr;
  DestroyWindow();
}

void CDlgBelongBlock::OnOK() { OnClose(); }
void CDlgBelongBlock::OnCancel() { OnClose(); }

// Also reached when the window is destroyed without WM_CLOSE, for instance along with its owner,
// so the timer and the slot are settled here again. Nothing may touch the object after the delete.
void CDlgBelongBlock::PostNcDestroy() {
  m_hPostTo.store(nullptr);
  StopTimer(kPollTimer);
  if (m_ppSlot && *m_ppSlot == this) *m_ppSlot = nullptr;
  delete this;
}

bool CDlgBelongBlock::UiNotifyUpdate() {
  if (!m_hWnd) return true;
  CLanguage::GetInistance().TranslateDialog(m_hWnd, u"499");
  MakeColumns();
  if (m_pMerch) {
    ShowTitle();
    FillList();
  } else {
    ShowNoMerch();
  }
  return true;
}

void CDlgBelongBlock::SkinNotifyUpdate(const E_SkinFaceUpdate& eKind) {
  if (m_hWnd && eKind == ESFUSkin) ResetSkin(0);
}
