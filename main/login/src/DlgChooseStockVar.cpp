#include "DlgChooseStockVar.h"

#include <algorithm>

#include "BlockConfig.h"
#include "BlockManager.h"
#include "Breed.h"
#include "HotKey.h"
#include "Language.h"
#include "LoginPictures.h"
#include "Market.h"
#include "Merch.h"
#include "MerchManager.h"
#include "QintorDoc.h"
#include "UtilTool.h"
#include "WinApp.h"

namespace {

constexpr UINT kTabs = 1000, kSource = 1048, kMerchs = 1348, kCode = 845, kHint = 1331, kSelectAll = 3;
constexpr int kSourceImage = 2, kMerchImage = 4;
constexpr COLORREF kOddRow = RGB(246, 242, 238), kEvenRow = RGB(244, 232, 223);

CMerchManager* DocumentMerchs() {
  CQintorDoc* doc = GetAppDocument();
  return doc && doc->m_pAbsCenterManager ? &doc->m_pAbsCenterManager->GetMerchManager() : nullptr;
}

T_ChooserSpiritLink& SpiritLink() {
  static T_ChooserSpiritLink s_link;
  return s_link;
}

CWnd* OpenSpirit() {
  CWnd* spirit = SpiritLink().pfnSpirit ? SpiritLink().pfnSpirit() : nullptr;
  return spirit && ::IsWindow(spirit->m_hWnd) ? spirit : nullptr;
}

}  // namespace

void SetChooserSpiritLink(const T_ChooserSpiritLink& Link) { SpiritLink() = Link; }

// clang-format off
BEGIN_MESSAGE_MAP(CDlgChooseStockVar, CDialogEx)
  ON_NOTIFY(TCN_SELCHANGE, kTabs, OnTabChanged)
  ON_NOTIFY(LVN_ITEMCHANGED, kSource, OnSourceChanged)
  ON_NOTIFY(LVN_GETDISPINFOW, kMerchs, OnGetDispInfo)
  ON_NOTIFY(NM_DBLCLK, kMerchs, OnDblClickMerchs)
  ON_NOTIFY(NM_CUSTOMDRAW, kMerchs, OnCustomDrawMerchs)
  ON_BN_CLICKED(kSelectAll, OnSelectAll)
  ON_EN_CHANGE(kCode, OnCodeChanged)
  ON_EN_KILLFOCUS(kCode, OnCodeKillFocus)
  ON_WM_MOVING()
  ON_MESSAGE(CDlgChooseStockVar::kMsgKeySpiritResult, OnKeySpiritResult)
END_MESSAGE_MAP()
// clang-format on

CDlgChooseStockVar::CDlgChooseStockVar(CWnd* pParent, CMerchManager* pMerchs)
    : CDialogEx(IDD_CHOOSE_STOCK, pParent), m_pMerchs(pMerchs ? pMerchs : DocumentMerchs()) {}

int CDlgChooseStockVar::ChooseMerchsByDialog(CArray<CMerch*, CMerch*>& aResult, int iMulti, CMerch*, CWnd* pParent) {
  aResult.RemoveAll();
  if (!pParent) pParent = AfxGetMainWnd();
  CDlgChooseStockVar dlg(pParent);
  dlg.SetMulti(iMulti);
  if (dlg.DoModal() != IDOK) return 0;
  aResult.Copy(dlg.m_aChosen);
  return 1;
}

void CDlgChooseStockVar::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, kTabs, m_Tabs);
  DDX_Control(pDX, kSource, m_ListSource);
  DDX_Control(pDX, kMerchs, m_ListMerchs);
  DDX_Text(pDX, kCode, m_StrCode);
}

BOOL CDlgChooseStockVar::OnInitDialog() {
  CDialogEx::OnInitDialog();
  CLanguage& lang = CLanguage::GetInistance();
  lang.TranslateDialog(m_hWnd, u"512");
  RegisterLoginPictures();
  m_Images.Create(287, 16, 1, RGB(255, 255, 255));
  m_ListSource.SetImageList(&m_Images, LVSIL_SMALL);
  m_ListMerchs.SetImageList(&m_Images, LVSIL_SMALL);
  m_ListSource.SetExtendedStyle(m_ListSource.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  m_ListSource.InsertColumn(0, lang.TranslateText(u"DlgChooseStockVar_67_0", u"板块名称"), LVCFMT_LEFT, 100);
  CRect rc;
  m_ListMerchs.GetClientRect(&rc);
  m_ListMerchs.InsertColumn(0, lang.TranslateText(u"DlgChooseStockVar_81_0", u"代码"), LVCFMT_LEFT, 100);
  m_ListMerchs.InsertColumn(1, lang.TranslateText(u"DlgChooseStockVar_82_0", u"商品名称"), LVCFMT_LEFT,
                            std::max(0, static_cast<int>(rc.Width()) - 200));
  m_ListMerchs.InsertColumn(2, lang.TranslateText(u"DlgChooseStockVar_83_0", u"交易代码"), LVCFMT_LEFT, 100);

  CWnd* selectAll = GetDlgItem(kSelectAll);
  if (!m_iMulti) {
    m_ListMerchs.ModifyStyle(0, LVS_SINGLESEL);
    if (selectAll) selectAll->ShowWindow(SW_HIDE);
    SetDlgItemText(kHint, lang.TranslateText(u"DlgChooseStockVar_74_0", u"仅单选，可使用键盘精灵快速选择"));
  } else {
    m_ListMerchs.ModifyStyle(LVS_SINGLESEL, 0);
    if (selectAll) selectAll->ShowWindow(SW_SHOWNOACTIVATE);
    SetDlgItemText(kHint, lang.TranslateText(u"DlgChooseStockVar_80_0", u"可多选，使用键盘精灵仅快速选择一个商品"));
  }

  m_Tabs.InsertItem(TCIF_TEXT | TCIF_PARAM, 0, lang.TranslateText(u"DlgChooseStockVar_86_0", u"全部市场"), 0, 0);
  if (CBlockConfig* blocks = CBlockConfig::Instance()) {
    CArray<int, int> ids;
    blocks->GetCollectionIdArray(ids);
    for (int i = 0; i < ids.GetSize(); ++i) {
      CBlockCollection* group = blocks->GetBlockCollectionById(ids[i]);
      if (!group) continue;
      bool isSystem = false;
      const CString name = blocks->GetSysDefineBlockGroupName(group->m_StrName, isSystem);
      const int tab = m_Tabs.GetItemCount();
      m_Tabs.InsertItem(TCIF_TEXT | TCIF_PARAM, tab, LgConvertTS(name), 0, ids[i]);
      if (isSystem) m_iSystemGroupTab = tab;
    }
  }
  SelectTab(0);
  return TRUE;
}

void CDlgChooseStockVar::SelectTab(int iTab) {
  m_Tabs.SetCurSel(iTab);
  FillSource();
  ShowSelectedSource();
}

void CDlgChooseStockVar::OnTabChanged(NMHDR*, LRESULT* pResult) {
  *pResult = 0;
  FillSource();
  ShowSelectedSource();
}

void CDlgChooseStockVar::FillSource() {
  const int tab = m_Tabs.GetCurSel();
  if (tab <= 0) {
    m_bSourceIsMarkets = 1;
    m_ListSource.DeleteAllItems();
    if (m_pMerchs)
      for (int b = 0; b < m_pMerchs->m_BreedListPtr.GetSize(); ++b) {
        CBreed* breed = m_pMerchs->m_BreedListPtr[b];
        if (!breed) continue;
        for (int m = 0; m < breed->m_MarketListPtr.GetSize(); ++m) {
          CMarket* market = breed->m_MarketListPtr[m];
          if (!market) continue;
          const int row = m_ListSource.InsertItem(m_ListSource.GetItemCount(),
                                                  LgConvertTS(market->m_MarketInfo.m_StrCnName), kSourceImage);
          m_ListSource.SetItemData(row, reinterpret_cast<DWORD_PTR>(market));
        }
      }
  } else {
    TCITEMW item{};
    item.mask = TCIF_PARAM;
    m_Tabs.GetItem(tab, &item);
    CBlockConfig* blocks = CBlockConfig::Instance();
    CBlockCollection* group = blocks ? blocks->GetBlockCollectionById(static_cast<int>(item.lParam)) : nullptr;
    if (!group) return;
    m_bSourceIsMarkets = 0;
    m_ListSource.DeleteAllItems();
    CArray<CBlockLikeMarket*, CBlockLikeMarket*> list;
    group->GetValidBlocks(list);
    for (int i = 0; i < list.GetSize(); ++i) {
      CBlockLikeMarket* block = list[i];
      if (!block) continue;
      CString name = block->m_blockInfo.m_StrBlockName;
      if (tab == m_iSystemGroupTab) name = CUserBlockManager::GetSysDefienBlockNameLanguage(name);
      const int row = m_ListSource.InsertItem(m_ListSource.GetItemCount(), LgConvertTS(name), kSourceImage);
      m_ListSource.SetItemData(row, static_cast<DWORD_PTR>(block->m_blockInfo.m_iBlockId));
    }
  }
  m_ListSource.SetColumnWidth(0, LVSCW_AUTOSIZE_USEHEADER);
}

void CDlgChooseStockVar::OnSourceChanged(NMHDR*, LRESULT* pResult) {
  *pResult = 0;
  ShowSelectedSource();
}

void CDlgChooseStockVar::ShowSelectedSource() {
  const int row = m_ListSource.GetNextItem(-1, LVNI_SELECTED);
  if (row < 0) {
    if (m_aShown.GetSize() > 0) {
      m_aShown.RemoveAll();
      m_ListMerchs.DeleteAllItems();
    }
    return;
  }
  const DWORD_PTR data = m_ListSource.GetItemData(row);
  if (m_bSourceIsMarkets) {
    auto* market = reinterpret_cast<CMarket*>(data);
    if (!market) return;
    m_aShown.RemoveAll();
    for (int i = 0; i < market->m_MerchsPtr.GetSize(); ++i) m_aShown.Add(market->m_MerchsPtr[i]);
  } else {
    CBlockConfig* blocks = CBlockConfig::Instance();
    CBlockLikeMarket* block = blocks ? blocks->FindBlock(static_cast<int>(data)) : nullptr;
    if (!block) return;
    m_aShown.Copy(block->m_blockInfo.m_aSubMerchs);
  }
  m_ListMerchs.DeleteAllItems();
  m_ListMerchs.SetItemCount(static_cast<int>(m_aShown.GetSize()));
  m_ListMerchs.Invalidate();
}

void CDlgChooseStockVar::OnGetDispInfo(NMHDR* pNMHDR, LRESULT* pResult) {
  *pResult = 0;
  auto* info = reinterpret_cast<NMLVDISPINFOW*>(pNMHDR);
  LVITEMW& item = info->item;
  if (item.iItem < 0 || item.iItem >= m_aShown.GetSize()) return;
  CMerch* merch = m_aShown[item.iItem];
  if (item.mask & LVIF_IMAGE) item.iImage = kMerchImage;
  if (item.mask & LVIF_PARAM) item.lParam = reinterpret_cast<LPARAM>(merch);
  if (!(item.mask & LVIF_TEXT) || !item.pszText || item.cchTextMax < 1) return;
  CString text;
  if (merch) {
    if (item.iSubItem == 0) text = merch->m_StrMerchCode;
    if (item.iSubItem == 1) text = CUtilTool::GetInistance().GetMerchNameUseLanguage(*merch, EGMMNameFirst);
    if (item.iSubItem == 2) text = merch->m_StrTradeCode;
  }
  const int n = std::min(text.GetLength(), item.cchTextMax - 1);
  std::copy(text.GetString(), text.GetString() + n, item.pszText);
  item.pszText[n] = 0;
}

void CDlgChooseStockVar::OnCustomDrawMerchs(NMHDR* pNMHDR, LRESULT* pResult) {
  auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(pNMHDR);
  *pResult = CDRF_DODEFAULT;
  switch (draw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT: *pResult = CDRF_NOTIFYITEMDRAW; break;
    case CDDS_ITEMPREPAINT: *pResult = CDRF_NOTIFYSUBITEMDRAW; break;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM: draw->clrTextBk = (draw->nmcd.dwItemSpec % 2) ? kOddRow : kEvenRow; break;
    default: break;
  }
}

void CDlgChooseStockVar::SelectAll() { m_ListMerchs.SetItemState(-1, LVIS_SELECTED, LVIS_SELECTED); }

void CDlgChooseStockVar::Collect() {
  m_aChosen.RemoveAll();
  for (int row = m_ListMerchs.GetNextItem(-1, LVNI_SELECTED); row >= 0;
       row = m_ListMerchs.GetNextItem(row, LVNI_SELECTED))
    if (row < m_aShown.GetSize()) m_aChosen.Add(m_aShown[row]);
}

void CDlgChooseStockVar::OnOK() {
  // the spirit's highlighted entry comes as 0x600 and ends the dialog with its merch
  m_bSpiritChose = 0;
  if (OpenSpirit() && SpiritLink().pfnCommit) SpiritLink().pfnCommit();
  if (m_bSpiritChose) return;
  Collect();
  if (m_aChosen.GetSize() > 0) CDialogEx::OnOK();
}

void CDlgChooseStockVar::OnDblClickMerchs(NMHDR*, LRESULT* pResult) {
  *pResult = 0;
  Collect();
  if (m_aChosen.GetSize() > 0) CDialogEx::OnOK();
}

void CDlgChooseStockVar::OnCodeChanged() {
  UpdateData(TRUE);
  CWnd* edit = GetDlgItem(kCode);
  const T_ChooserSpiritLink& link = SpiritLink();
  if (!edit || !link.pfnOpen) return;
  if (!OpenSpirit()) {
    CRect r;
    edit->GetWindowRect(&r);
    // standing above the edit, as wide as it
    link.pfnOpen(this, CRect(r.left, r.bottom - 200, r.right, r.top));
  }
  if (OpenSpirit() && link.pfnSetText) link.pfnSetText(m_StrCode);
  edit->SetFocus();
}

void CDlgChooseStockVar::OnCodeKillFocus() {
  if (CWnd* spirit = OpenSpirit()) spirit->PostMessage(WM_CLOSE);
}

void CDlgChooseStockVar::OnMoving(UINT fwSide, LPRECT pRect) {
  CDialogEx::OnMoving(fwSide, pRect);
  if (SpiritLink().pfnClose) SpiritLink().pfnClose();
}

BOOL CDlgChooseStockVar::PreTranslateMessage(MSG* pMsg) {
  const T_ChooserSpiritLink& link = SpiritLink();
  if ((pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN) && OpenSpirit()) {
    switch (pMsg->wParam) {
      case VK_UP:
      case VK_DOWN:
        if (link.pfnMove) link.pfnMove(pMsg->wParam == VK_UP);
        return TRUE;
      case VK_RETURN: return link.pfnKey ? link.pfnKey(pMsg) : TRUE;
      case VK_ESCAPE:
        // Escape closes the spirit, not the dialog
        if (CWnd* spirit = OpenSpirit()) spirit->SendMessage(WM_CLOSE);
        return TRUE;
      default: break;
    }
  }
  return CDialogEx::PreTranslateMessage(pMsg);
}

LRESULT CDlgChooseStockVar::OnKeySpiritResult(WPARAM wParam, LPARAM) {
  if (SpiritLink().pfnReleaseTarget) SpiritLink().pfnReleaseTarget(this);
  CHotKey* entry = reinterpret_cast<CHotKey*>(wParam);
  if (!entry) return 0;
  if (entry->m_eHotKeyType != EHKTMerch) {
    delete entry;
    return 0;
  }
  const CString code = entry->m_StrKey;
  const int market = entry->m_iParam1;
  delete entry;
  CMerch* merch = nullptr;
  if (m_pMerchs && m_pMerchs->FindMerch(code, market, merch) && merch) {
    m_aChosen.RemoveAll();
    m_aChosen.Add(merch);
    m_bSpiritChose = 1;
    CDialogEx::OnOK();
  }
  return 0;
}
