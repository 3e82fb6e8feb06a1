#include "DlgSelectPlate.h"

#include "BlockConfig.h"
#include "BlockManager.h"
#include "Breed.h"
#include "Language.h"
#include "Market.h"
#include "MerchManager.h"
#include "MessageBoxFront.h"
#include "SelectionCommon.h"
#include "UtilTool.h"

// clang-format off
BEGIN_MESSAGE_MAP(CDlgSelectPlate, CDialogEx)
  ON_NOTIFY(LVN_ITEMCHANGED, CDlgSelectPlate::kIdList, OnListChanged)
  ON_NOTIFY(TCN_SELCHANGE, CDlgSelectPlate::kIdTabs, OnTabChanged)
  ON_NOTIFY(NM_DBLCLK, CDlgSelectPlate::kIdList, OnListDblClk)
END_MESSAGE_MAP()
// clang-format on

CDlgSelectPlate::CDlgSelectPlate(CWnd* pParent, CMerchManager* pMerchs)
    : CDialogEx(IDD, pParent), m_pMerchs(pMerchs ? pMerchs : selection::DocumentMerchs()) {}

void CDlgSelectPlate::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, kIdTabs, m_Tabs);
  DDX_Control(pDX, kIdList, m_List);
}

BOOL CDlgSelectPlate::OnInitDialog() {
  CDialogEx::OnInitDialog();
  CLanguage& lang = CLanguage::GetInistance();
  lang.TranslateDialog(m_hWnd, u"847");
  if (selection::MakeBlockImages(m_Images)) m_List.SetImageList(&m_Images, LVSIL_SMALL);
  m_List.SetExtendedStyle(m_List.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  m_List.InsertColumn(0, lang.TranslateText(u"DlgChooseStockVar_67_0", u"板块名称"), LVCFMT_LEFT, 100);
  m_List.SetColumnWidth(0, LVSCW_AUTOSIZE_USEHEADER);
  m_Tabs.InsertItem(TCIF_TEXT | TCIF_PARAM, 0, lang.TranslateText(u"DlgChooseStockVar_86_0", u"全部市场"), 0, 0);
  m_Tabs.InsertItem(TCIF_TEXT | TCIF_PARAM, 1, lang.TranslateText(u"DlgChooseStockVar_87_0", u"自定义组合"), 0, -1);
  if (CBlockConfig* config = CBlockConfig::Instance()) {
    CArray<int, int> ids;
    config->GetCollectionIdArray(ids);
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
      CBlockCollection* group = config->GetBlockCollectionById(ids[i]);
      if (!group) continue;
      bool system = false;
      const CString name = config->GetSysDefineBlockGroupName(group->m_StrName, system);
      if (system) continue;
      m_Tabs.InsertItem(TCIF_TEXT | TCIF_PARAM, m_Tabs.GetItemCount(), name, 0, ids[i]);
      if (!m_iShowAllGroups) break;
    }
  }
  m_iResultTab = 0;
  SelectTab(0);
  return TRUE;
}

void CDlgSelectPlate::SelectTab(int iTab) {
  m_Tabs.SetCurSel(iTab);
  FillList();
}

void CDlgSelectPlate::OnTabChanged(NMHDR*, LRESULT* pResult) {
  *pResult = 0;
  FillList();
}

void CDlgSelectPlate::FillList() {
  const int tab = m_Tabs.GetCurSel();
  m_iResultTab = tab < 0 ? 0 : tab;
  if (tab <= 0) {
    m_List.DeleteAllItems();
    if (m_pMerchs)
      for (INT_PTR b = 0; b < m_pMerchs->m_BreedListPtr.GetSize(); ++b) {
        CBreed* breed = m_pMerchs->m_BreedListPtr[b];
        for (INT_PTR m = 0; breed && m < breed->m_MarketListPtr.GetSize(); ++m) {
          CMarket* market = breed->m_MarketListPtr[m];
          if (!market) continue;
          const int row = m_List.InsertItem(m_List.GetItemCount(), LgConvertTS(market->m_MarketInfo.m_StrCnName),
                                            selection::kFolderImage);
          m_List.SetItemData(row, reinterpret_cast<DWORD_PTR>(market));
        }
      }
  } else if (tab == 1) {
    m_List.DeleteAllItems();
    m_mapUserBlockNames.clear();
    CArray<T_Block, T_Block&> blocks;
    CUserBlockManager::Instance()->GetBlocks(blocks);
    for (INT_PTR i = 0; i < blocks.GetSize(); ++i) {
      const int row =
          m_List.InsertItem(m_List.GetItemCount(), LgConvertTS(blocks[i].m_StrName), selection::kFolderImage);
      m_mapUserBlockNames[row] = blocks[i].m_StrName;
    }
  } else {
    TCITEMW item{};
    item.mask = TCIF_PARAM;
    m_Tabs.GetItem(tab, &item);
    CBlockConfig* config = CBlockConfig::Instance();
    CBlockCollection* group = config ? config->GetBlockCollectionById(static_cast<int>(item.lParam)) : nullptr;
    if (!group) return;
    m_List.DeleteAllItems();
    CArray<CBlockLikeMarket*, CBlockLikeMarket*> blocks;
    group->GetValidBlocks(blocks);
    for (INT_PTR i = 0; i < blocks.GetSize(); ++i) {
      if (!blocks[i]) continue;
      const int row =
          m_List.InsertItem(m_List.GetItemCount(), blocks[i]->m_blockInfo.m_StrBlockName, selection::kFolderImage);
      m_List.SetItemData(row, static_cast<DWORD_PTR>(blocks[i]->m_blockInfo.m_iBlockId));
    }
  }
  m_List.SetColumnWidth(0, LVSCW_AUTOSIZE_USEHEADER);
}

void CDlgSelectPlate::OnListChanged(NMHDR*, LRESULT* pResult) { *pResult = 0; }

void CDlgSelectPlate::OnListDblClk(NMHDR*, LRESULT* pResult) {
  *pResult = 0;
  OnOK();
}

bool CDlgSelectPlate::TakeSource(int iRow) {
  const int tab = m_Tabs.GetCurSel();
  if (tab <= 0) {
    auto* market = reinterpret_cast<CMarket*>(m_List.GetItemData(iRow));
    if (!market) return false;
    m_iResultId = market->m_MarketInfo.m_iMarketId;
    m_StrResultName = CUtilTool::GetInistance().GetNameUseLanguage(market->m_MarketInfo, EGMMDispFirst);
    m_aResultMerchs.RemoveAll();
    for (INT_PTR i = 0; i < market->m_MerchsPtr.GetSize(); ++i) m_aResultMerchs.Add(market->m_MerchsPtr[i]);
    return true;
  }
  if (tab == 1) {
    auto it = m_mapUserBlockNames.find(iRow);
    const CString name = it != m_mapUserBlockNames.end() ? it->second : m_List.GetItemText(iRow, 0);
    T_Block* block = CUserBlockManager::Instance()->GetBlock(name);
    if (!block) return false;
    m_iResultId = kUserBlockId;
    m_StrResultName = name;
    m_aResultMerchs.Copy(block->m_aMerchs);
    return true;
  }
  CBlockConfig* config = CBlockConfig::Instance();
  CBlockLikeMarket* block = config ? config->FindBlock(static_cast<int>(m_List.GetItemData(iRow))) : nullptr;
  if (!block) return false;
  m_iResultId = block->m_blockInfo.m_iBlockId;
  m_StrResultName = block->m_blockInfo.m_StrBlockName;
  m_aResultMerchs.Copy(block->m_blockInfo.m_aSubMerchs);
  return true;
}

void CDlgSelectPlate::OnOK() {
  const int row = m_List.GetNextItem(-1, LVNI_SELECTED);
  if (row < 0) {
    LgMessageBox(CLanguage::GetInistance().TranslateText(u"DlgSelectPlate_1_0", u"请选择一个物理板块或者市场!"),
                 CString(), 0);
    return;
  }
  // a source gone since it was listed: the list is refilled and the dialog stays
  if (!TakeSource(row)) {
    FillList();
    return;
  }
  m_iResultTab = m_Tabs.GetCurSel();
  CDialogEx::OnOK();
}

BOOL CDlgSelectPlate::PreTranslateMessage(MSG* pMsg) {
  if ((pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN) &&
      (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE))
    return TRUE;
  return CDialogEx::PreTranslateMessage(pMsg);
}
