/*
 * Lets the user pick a market or block from three tree pages in a property sheet and keeps the
 * pick as a T_BlockDesc. The sheet owns the pages and passes itself to each, so a page reaches the
 * centre through it when filling its tree and calls it back on a selection change to refresh the
 * OK button. Pressing OK turns the selected item of the active page into the description, and the
 * dialog ends only if that succeeds. A page's kind number decides both how its tree is filled and
 * how a choice is read back, so the two sets of branches must stay in step.
 */
#include "BlockSelect.h"

#include "AbsCenterManager.h"
#include "BlockConfig.h"
#include "BlockManager.h"
#include "Breed.h"
#include "Language.h"
#include "LoginPictures.h"
#include "Market.h"
#include "MerchManager.h"
#include "MessageBoxFront.h"

IMPLEMENT_DYNAMIC(CDlgBlockSelect, CPropertyPage)
IMPLEMENT_DYNAMIC(CBlockSelect, CPropertySheetEX)

namespace {

void Say(const CString& StrText) { LgMessageBox(StrText, AfxGetAppName() ? AfxGetAppName() : u"", MB_OK); }

}  // namespace

CDlgBlockSelect::CDlgBlockSelect(int iKind, CBlockSelect* pSheet)
    : CPropertyPage(IDD), m_iKind(iKind), m_pSheet(pSheet) {}

BOOL CDlgBlockSelect::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  CLanguage::GetInistance().TranslateDialog(m_hWnd, u"178");
  m_Tree.SubclassDlgItem(kIdTree, this);
  RegisterLoginPictures();
  // The bitmap is cut into pictures 16 pixels wide with white as the transparent colour. The 2 and
  // 3 passed to InsertItem in FillTree are indexes into it.
  if (m_Images.Create(287, 16, 1, RGB(255, 255, 255))) m_Tree.SetImageList(&m_Images, TVSIL_NORMAL);
  FillTree();
  return TRUE;
}

// Kinds 0 and 4 build two levels, a heading with its markets or blocks below it; kinds 1 and 2
// build a flat list. Kind 0 without a centre leaves the tree empty.
void CDlgBlockSelect::FillTree() {
  if (!m_Tree.m_hWnd) return;
  m_Tree.DeleteAllItems();
  CAbsCenterManager* center = m_pSheet ? m_pSheet->GetCenter() : nullptr;
  if (m_iKind == 0 && center) {
    CMerchManager& mm = center->GetMerchManager();
    for (INT_PTR b = 0; b < mm.m_BreedListPtr.GetSize(); ++b) {
      CBreed* breed = mm.m_BreedListPtr[b];
      HTREEITEM root = m_Tree.InsertItem(LgConvertTS(breed->m_StrBreedCnName), 2, 2);
      // TakeChoice finds the market again by the text inserted here, so this must stay the name
      // that FindMarket knows.
      for (INT_PTR m = 0; m < breed->m_MarketListPtr.GetSize(); ++m)
        m_Tree.InsertItem(breed->m_MarketListPtr[m]->m_MarketInfo.m_StrCnName, 3, 3, root);
    }
  } else if (m_iKind == 1) {
    CArray<T_Block, T_Block&> blocks;
    CUserBlockManager::Instance()->GetBlocks(blocks);
    for (INT_PTR i = 0; i < blocks.GetSize(); ++i) m_Tree.InsertItem(blocks[i].m_StrName, 2, 2);
  } else if (m_iKind == 2) {
    CArray<T_Block, T_Block&> blocks;
    CSysBlockManager::Instance()->GetBlocks(blocks);
    for (INT_PTR i = 0; i < blocks.GetSize(); ++i) m_Tree.InsertItem(blocks[i].m_StrName, 2, 2);
  } else if (m_iKind == 4) {
    CBlockConfig* bc = CBlockConfig::Instance();
    CArray<int, int> ids;
    bc->GetCollectionIdArray(ids);
    for (INT_PTR c = 0; c < ids.GetSize(); ++c) {
      CBlockCollection* coll = bc->GetBlockCollectionById(ids[c]);
      if (!coll || coll->IsUserBlockCollection()) continue;
      HTREEITEM root = m_Tree.InsertItem(coll->m_StrName, 2, 2);
      CArray<CBlockLikeMarket*, CBlockLikeMarket*> blocks;
      coll->GetValidBlocks(blocks);
      for (INT_PTR b = 0; b < blocks.GetSize() && blocks[b]; ++b) {
        HTREEITEM item = m_Tree.InsertItem(blocks[b]->m_blockInfo.m_StrBlockName, 3, 3, root);
        // The id travels as item data because TakeChoice looks a block up by id, not by its shown
        // name.
        m_Tree.SetItemData(item, static_cast<DWORD_PTR>(blocks[b]->m_blockInfo.m_iBlockId));
      }
    }
  }
}

BOOL CDlgBlockSelect::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* nm = reinterpret_cast<const NMHDR*>(lParam);
  if (nm && nm->idFrom == kIdTree && nm->code == TVN_SELCHANGED && m_pSheet) m_pSheet->UpdateOk();
  return CPropertyPage::OnNotify(wParam, lParam, pResult);
}

// The pages only store the sheet pointer at this point. They read the centre through it when their
// own windows are created, and m_pCenter is set by then.
CBlockSelect::CBlockSelect(const T_BlockDesc& Initial, const CString&, CWnd* pParent, UINT iSelectPage,
                           CAbsCenterManager* pCenter)
    : CPropertySheetEX(u"选择板块", pParent, iSelectPage),
      m_BlockDesc(Initial),
      m_PageMarket(0, this),
      m_PageBlock(4, this),
      m_PageUser(1, this),
      m_pCenter(pCenter) {
  m_PageMarket.m_strCaption = u"物理板块";
  m_PageBlock.m_strCaption = u"股票板块";
  m_PageUser.m_strCaption = u"用户板块";
  AddPage(&m_PageMarket);
  AddPage(&m_PageBlock);
  AddPage(&m_PageUser);
}

CBlockSelect::~CBlockSelect() = default;

// Gives null for a kind that has no page here, such as 2.
CDlgBlockSelect* CBlockSelect::GetKindPage(int iKind) {
  for (CDlgBlockSelect* p : {&m_PageMarket, &m_PageBlock, &m_PageUser})
    if (p->GetKind() == iKind) return p;
  return nullptr;
}

BOOL CBlockSelect::OnInitDialog() {
  const BOOL r = CPropertySheetEX::OnInitDialog();
  // no Apply; Cancel and OK move into its place
  if (CWnd* apply = GetDlgItem(12321)) {
    apply->ShowWindow(SW_HIDE);
    apply->EnableWindow(FALSE);
  }
  // GetWindowRect answers in screen coordinates while MoveWindow wants the parent's client
  // coordinates, hence the conversion. A button at x 200 ends up at 250 with its size unchanged.
  for (int id : {IDCANCEL, IDOK})
    if (CWnd* b = GetDlgItem(id)) {
      CRect rc;
      b->GetWindowRect(&rc);
      ScreenToClient(&rc);
      rc.OffsetRect(50, 0);
      b->MoveWindow(&rc);
    }
  // The kinds tested are exactly those with a page, so GetKindPage cannot give null here. Any
  // other kind leaves the page chosen by iSelectPage.
  const int kind = m_BlockDesc.m_eType;
  if (kind == 0 || kind == 1 || kind == 4) SetActivePage(GetKindPage(kind));
  UpdateOk();
  return r;
}

// A breed or collection without children does not count as a heading, so OK is enabled on it and
// TakeChoice is what turns it down.
void CBlockSelect::UpdateOk() {
  auto* page = dynamic_cast<CDlgBlockSelect*>(GetActivePage());
  CWnd* ok = m_hWnd ? GetDlgItem(IDOK) : nullptr;
  if (!page || !ok || !page->GetTree().m_hWnd) return;
  CTreeCtrl& tree = page->GetTree();
  HTREEITEM item = tree.GetSelectedItem();
  // a breed or a collection that holds blocks is a heading, not a choice
  const bool heading =
      item && (page->GetKind() == 0 || page->GetKind() == 4) && !tree.GetParentItem(item) && tree.GetChildItem(item);
  ok->EnableWindow(item && !heading);
}

bool CBlockSelect::TakeChoice() {
  auto* page = dynamic_cast<CDlgBlockSelect*>(GetActivePage());
  HTREEITEM item = page && page->GetTree().m_hWnd ? page->GetTree().GetSelectedItem() : nullptr;
  if (!item) {
    Say(u"请您先选中板块");
    return false;
  }
  CTreeCtrl& tree = page->GetTree();
  const CString name = tree.GetItemText(item);
  // Work goes on in a copy, so a refusal further down leaves m_BlockDesc as it was.
  T_BlockDesc d = m_BlockDesc;
  d.m_eType = page->GetKind();
  d.m_aMerchs.RemoveAll();
  if (d.m_eType == 0) {
    CMarket* market = nullptr;
    if (!m_pCenter || !tree.GetParentItem(item) || !m_pCenter->GetMerchManager().FindMarket(name, market) || !market) {
      Say(u"请您选择正确板块");
      return false;
    }
    d.m_iMarketId = market->m_MarketInfo.m_iMarketId;
    d.m_pMarket = market;
  } else if (d.m_eType == 4) {
    CBlockLikeMarket* block = tree.GetParentItem(item)
                                  ? CBlockConfig::Instance()->FindBlock(static_cast<int>(tree.GetItemData(item)))
                                  : nullptr;
    if (!block) {
      Say(u"请您选择正确板块");
      return false;
    }
    d.m_iMarketId = block->m_blockInfo.m_iBlockId;
    d.m_aMerchs.Copy(block->m_blockInfo.m_aSubMerchs);
  } else {
    // A user block is identified by its name alone, so it carries no market id.
    d.m_iMarketId = -1;
  }
  d.m_StrBlockName = name;
  m_BlockDesc = d;
  return true;
}

// A control sends its window handle in lParam, while a menu or accelerator sends zero. Returning
// TRUE without calling the base keeps the sheet open when TakeChoice refuses.
BOOL CBlockSelect::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDOK && lParam) {
    if (TakeChoice()) EndDialog(IDOK);
    return TRUE;
  }
  return CPropertySheetEX::OnCommand(wParam, lParam);
}
