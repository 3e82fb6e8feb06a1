// The quote report's tabs: tab classes (the default class and the classes of
// ReportSimpleTabInfo.xml), the tab list and the tab bar, opening merch sets,
// the column schemes, the rows of a tab's page and the custom grid.
#include <algorithm>

#include "AbsCenterManager.h"
#include "EtcXmlConfig.h"
#include "IoViewManager.h"
#include "IoViewReport.h"
#include "Language.h"
#include "Market.h"
#include "Menu.h"
#include "GridCellSys.h"
#include "Merch.h"
#include "MerchManager.h"
#include "NewMenu.h"
#include "PathFactory.h"
#include "TextCoding.h"

namespace {

constexpr int kMaxClassSlots = 50;  // the "更多" command range holds 50 tab indexes
constexpr int kMenuColumn = 20;     // long block menus break into columns of this many entries

// A block's caption in a menu: past 7 characters the first 6 and "...".
CString MenuBlockName(const CString& StrName) { return StrName.GetLength() > 7 ? StrName.Left(6) + u"..." : StrName; }

// Starts a new menu column before entries 20, 40 and so on, counted from 0. An empty menu gets no
// break.
void AppendColumnItem(CMenu& Menu, UINT nFlags, UINT nId, const CString& StrText) {
  const int n = Menu.GetMenuItemCount();
  Menu.AppendMenu(nFlags | (n > 0 && n % kMenuColumn == 0 ? MF_MENUBARBREAK : 0), nId, StrText);
}

// The valid blocks of one collection, ids iCmdBase + block id, iChecked checked.
void AppendCollectionBlocks(CMenu& Menu, const CBlockCollection& c, int iCmdBase, int iChecked) {
  CArray<CBlockLikeMarket*, CBlockLikeMarket*> blocks;
  c.GetValidBlocks(blocks);
  for (INT_PTR i = 0; i < blocks.GetSize(); ++i) {
    // The menu id carries the block id as an offset from iCmdBase, so the command handler must
    // subtract the same base.
    const int id = blocks[i]->m_blockInfo.m_iBlockId;
    AppendColumnItem(Menu, MF_STRING | (id == iChecked ? MF_CHECKED : 0), static_cast<UINT>(iCmdBase + id),
                     MenuBlockName(blocks[i]->m_blockInfo.m_StrBlockName));
  }
}

// Every block collection but 2 whose first valid block is a user or market-class
// block, each as a sub-menu named by the collection.
void AppendAllCollections(CMenu& Menu, int iCmdBase, int iChecked) {
  CBlockConfig* bc = CBlockConfig::Instance();
  CArray<int, int> ids;
  bc->GetCollectionIdArray(ids);
  for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
    if (ids[i] == 2) continue;
    CBlockCollection* c = bc->GetBlockCollectionById(ids[i]);
    if (!c) continue;
    CArray<CBlockLikeMarket*, CBlockLikeMarket*> blocks;
    c->GetValidBlocks(blocks);
    if (blocks.GetSize() == 0) continue;
    // The first valid block alone decides for its whole collection; the others are not looked at.
    const int type = blocks[0]->m_blockInfo.GetBlockType();
    if (type != CBlockInfo::EBTUser && type != CBlockInfo::EBTMarketClass) continue;
    CMenu sub;
    sub.CreatePopupMenu();
    AppendCollectionBlocks(sub, *c, iCmdBase, iChecked);
    // Detach hands the menu handle to the parent. Without it the destructor of sub would destroy
    // the sub-menu at the end of this pass.
    Menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub.Detach()), LgConvertTS(c->m_StrName));
  }
}

CString TabText(const char16_t* pszKey, const char16_t* pszText) {
  return CLanguage::GetInistance().TranslateText(pszKey, pszText);
}

// For a block the id goes into m_iMarketId, and later FindBlock calls read it from there. The
// merchs are copied, so ValidateTabs has to refresh them when the block changes.
void CopyDesc(T_BlockDesc& d, const CBlockLikeMarket& b) {
  d.m_eType = T_BlockDesc::EBTBlockLogic;
  d.m_iMarketId = b.m_blockInfo.m_iBlockId;
  d.m_StrBlockName = b.m_blockInfo.m_StrBlockName;
  d.m_aMerchs.Copy(b.m_blockInfo.m_aSubMerchs);
}

// Leaves d untouched when m is null. The description's own list is emptied because TabMerchs reads
// a market's merchs through m_pMarket.
bool SetMarketDesc(T_BlockDesc& d, CMarket* m) {
  if (!m) return false;
  d.m_eType = T_BlockDesc::EBTMarket;
  d.m_iMarketId = m->m_MarketInfo.m_iMarketId;
  d.m_StrBlockName = m->m_MarketInfo.m_StrCnName;
  d.m_pMarket = m;
  d.m_aMerchs.RemoveAll();
  return true;
}

}  // namespace

// ---- tab classes ----

bool CIoViewReport::TabInfoFromXml(TiXmlElement* pElement, T_SimpleTabInfo& Info) {
  // Reads one tab entry. Info is written only after all checks have passed, so on false the
  // caller's values stand. The element name is compared without regard to case.
  if (!pElement || !pElement->Value()) return false;
  CString name = qtstr::FromUtf8(pElement->Value());
  if (name.CompareNoCase(u"tabinfo") != 0) return false;
  const char* show = pElement->Attribute("ShowName");
  const char* id = pElement->Attribute("id");
  const char* def = pElement->Attribute("IdDefault");
  const char* index = pElement->Attribute("TabIndex");
  const char* type = pElement->Attribute("TabType");
  const char* block = pElement->Attribute("BlockType");
  // All six attributes are required; one missing attribute drops the entry.
  if (!show || !id || !def || !index || !type || !block) return false;
  const int iType = atoi(type), iBlock = atoi(block), iIndex = atoi(index);
  // Types from 2 and block types from 8 are refused. ApplyTabClass uses 2 and 8 to mark a slot
  // that no entry fills.
  if (iType >= 2 || iBlock >= 8) return false;
  // a position below 0 has no slot; a large one would fall into the removal commands
  if (iIndex < 0 || iIndex >= kMaxClassSlots) return false;
  Info.ShowName = qtstr::FromUtf8(show);
  Info.id = atoi(id);
  Info.IdDefault = atoi(def);
  Info.TabIndex = iIndex;
  Info.TabType = iType;
  Info.BlockType = iBlock;
  return true;
}

// False means the file could not be read or has no root element. A faulty tab entry is skipped and
// the rest of its class is still loaded.
bool CIoViewReport::LoadTabClassFile(std::map<int, T_SimpleTabClass>& mapClasses, const CString& StrPath) {
  TiXmlDocument doc;
  if (!LoadTiXmlDoc(doc, StrPath.GetString(), TIXML_ENCODING_UTF8)) return false;
  TiXmlElement* root = doc.RootElement();
  if (!root) return false;
  for (TiXmlElement* c = root->FirstChildElement("class"); c; c = c->NextSiblingElement("class")) {
    T_SimpleTabClass cls;
    const char* id = c->Attribute("id");
    // A class without an id gets id 0.
    cls.id = id ? static_cast<int>(atol(id)) : 0;
    if (const char* n = c->Attribute("name")) cls.name = qtstr::FromUtf8(n);
    for (TiXmlElement* t = c->FirstChildElement(); t; t = t->NextSiblingElement()) {
      T_SimpleTabInfo info(1001, 1001, 10, CString(), 1, 0);
      if (!TabInfoFromXml(t, info)) continue;
      // Walks back from the end to keep the tabs ordered by TabIndex. With 0 and 2 present, 1 is
      // inserted between them, and a second entry for 2 replaces the first.
      int i = static_cast<int>(cls.tabs.size()) - 1;
      while (i >= 0 && cls.tabs[i].TabIndex > info.TabIndex) --i;
      if (i >= 0 && cls.tabs[i].TabIndex == info.TabIndex)
        cls.tabs[i] = info;
      else
        cls.tabs.insert(cls.tabs.begin() + (i + 1), info);
    }
    // A later class with the same id replaces the earlier one. The file is read after the default
    // class is stored, so an entry with id -1 replaces that one too.
    mapClasses[cls.id] = cls;
  }
  return true;
}

// Builds the map at the first call and then returns the same one, so all report views share it and
// the file is read once.
std::map<int, T_SimpleTabClass>& CIoViewReport::GetTabClassMap() {
  static std::map<int, T_SimpleTabClass> s_map;
  static bool s_bBuilt = false;
  if (!s_bBuilt) {
    s_bBuilt = true;
    T_SimpleTabClass def;
    // Id -1 is the fallback ApplyTabClass uses for an unknown class id.
    def.id = -1;
    def.name = TabText(u"IoViewReport_9523_0", u"默认");
    for (int i = 0; i < KReportDefaultTabCount; ++i) {
      T_SimpleTabInfo t = g_aReportDefaultTabs[i];
      def.tabs.push_back(t);
    }
    s_map[-1] = def;
    // The result is not needed: without the file the default class is still there.
    LoadTabClassFile(s_map, CPathFactory::GetPublicConfigPath() + u"ReportSimpleTabInfo.xml");
  }
  return s_map;
}

void CIoViewReport::ApplyTabClass() {
  auto& map = GetTabClassMap();
  auto it = map.find(m_TabClass.id);
  // An unknown class id shows the default class, while m_TabClass.id keeps the id that was asked
  // for.
  if (it == map.end()) it = map.find(-1);
  m_TabClass.tabs.clear();
  if (it == map.end()) return;
  const T_SimpleTabClass& cls = it->second;
  m_TabClass.name = cls.name;
  const int n = static_cast<int>(cls.tabs.size());
  for (int i = 0; i < n; ++i) {
    // Each position first gets a placeholder, and the real entries then overwrite theirs. With
    // three entries at 0, 1 and 5, position 2 stays a placeholder and the entry at 5 is dropped.
    // RebuildTabs has no case for a placeholder and gives it the default market.
    T_SimpleTabInfo empty(0, 0, i, CString(), 2, 8);
    m_TabClass.tabs.push_back(empty);
  }
  for (int i = 0; i < n; ++i) {
    const T_SimpleTabInfo& e = cls.tabs[i];
    if (e.TabIndex >= 0 && e.TabIndex < n) m_TabClass.tabs[e.TabIndex] = e;
  }
  // With more tabs than the bar holds, its last place opens the menu of the remaining ones and is
  // captioned for that.
  if (n >= kMaxBarTabs && n != kMaxBarTabs) m_TabClass.tabs[kMaxBarTabs - 1].ShowName = u"更多";
}

// The order matters: the slots come from the class, the tabs from the slots and the bar from the
// tabs. False means the class is unknown or already in use, and then nothing is rebuilt.
bool CIoViewReport::SelectTabClass(int iClassId) {
  auto& map = GetTabClassMap();
  if (iClassId == m_TabClass.id || map.find(iClassId) == map.end()) return false;
  m_TabClass.id = iClassId;
  ApplyTabClass();
  RebuildTabs();
  RebuildTabBar();
  Invalidate();
  return true;
}

// The pointer leads into m_TabClass.tabs and is no longer valid once ApplyTabClass has rebuilt
// that vector.
const T_SimpleTabInfo* CIoViewReport::FindClassSlot(int iTabIndex) const {
  for (int i = 0; i < static_cast<int>(m_TabClass.tabs.size()); ++i)
    if (m_TabClass.tabs[i].TabIndex == iTabIndex) return &m_TabClass.tabs[i];
  return nullptr;
}

// Turns each slot of the class into a tab with a merch set. A slot whose own set cannot be found
// falls back to a related block or market, and at last to a default market.
void CIoViewReport::RebuildTabs() {
  m_aTabInfos.RemoveAll();
  CBlockConfig* bc = CBlockConfig::Instance();
  CMerchManager* mm = m_pCenterManager ? &m_pCenterManager->GetMerchManager() : nullptr;
  for (int i = 0; i < static_cast<int>(m_TabClass.tabs.size()); ++i) {
    const T_SimpleTabInfo& s = m_TabClass.tabs[i];
    T_TabInfo tab;
    tab.m_iTabType = s.TabType;
    tab.m_StrShowName = s.ShowName;
    bool found = false;
    if (s.TabType == 0 && s.BlockType == 4) {
      CBlockLikeMarket* b = nullptr;
      // Three attempts: the default block within the named collection, then that block in any
      // collection, then the Hong Kong market class block.
      if (CBlockCollection* c = bc->GetBlockCollectionById(s.id)) b = c->FindBlock(s.IdDefault);
      if (!b) b = bc->FindBlock(s.IdDefault);
      if (!b) b = bc->GetHKMarketClassBlock();
      if (b) CopyDesc(tab.m_BlockDesc, *b), found = true;
    } else if (s.TabType == 0 && s.BlockType == 1) {
      CUserBlockManager* ub = CUserBlockManager::Instance();
      // The options block is preferred; without one the first user block is taken.
      T_Block* b = ub->GetUserOptionsBlock();
      if (!b && ub->GetBlockCount() > 0) b = ub->GetBlock(0);
      if (b) {
        tab.m_BlockDesc.m_eType = T_BlockDesc::EBTUser;
        tab.m_BlockDesc.m_iMarketId = 0;
        tab.m_BlockDesc.m_StrBlockName = b->m_StrName;
        tab.m_BlockDesc.m_aMerchs.Copy(b->m_aMerchs);
        found = true;
      }
    } else if (s.TabType == 1 && s.BlockType == 4) {
      CBlockLikeMarket* b = bc->FindBlock(s.id);
      if (!b) b = bc->FindBlock(bc->GetDefaultMarketClassBlockId());
      if (b) CopyDesc(tab.m_BlockDesc, *b), found = true;
    } else if (s.TabType == 1 && s.BlockType == 0) {
      // Without a data centre no market can be looked up. The tab is added without one, so the
      // slot keeps its place in the list.
      if (!mm) {
        m_aTabInfos.Add(tab);
        continue;
      }
      CMarket* m = nullptr;
      if (!mm->FindMarket(s.id, m)) mm->FindMarket(1001, m);
      found = SetMarketDesc(tab.m_BlockDesc, m);
    }
    if (!found && mm) {
      CMarket* m = nullptr;
      // The last resort: market 1001, or the first market of the first breed that has any.
      if (!mm->FindMarket(1001, m)) {
        m = nullptr;
        for (INT_PTR b = 0; !m && b < mm->m_BreedListPtr.GetSize(); ++b)
          if (mm->m_BreedListPtr[b]->m_MarketListPtr.GetSize() > 0) m = mm->m_BreedListPtr[b]->m_MarketListPtr[0];
      }
      found = SetMarketDesc(tab.m_BlockDesc, m);
    }
    // A slot that ends without a merch set gets no tab, so the tabs after it take lower indexes.
    if (found) m_aTabInfos.Add(tab);
  }
}

void CIoViewReport::RebuildTabBar() {
  // Refreshes the tabs first, since this may rebuild the whole list and so change both the count
  // and the captions used below.
  ValidateTabs(-1);
  m_GuiTabWnd.DeleteAll();
  const int n = static_cast<int>(m_aTabInfos.GetSize());
  CLanguage& lang = CLanguage::GetInistance();
  for (int i = 0; i < n && i < kMaxBarTabs; ++i) {
    T_TabInfo& t = m_aTabInfos[i];
    // The market's name is read again, so a name changed in the data centre reaches the caption.
    if (t.m_BlockDesc.m_eType == T_BlockDesc::EBTMarket && t.m_BlockDesc.m_pMarket)
      t.m_BlockDesc.m_StrBlockName = t.m_BlockDesc.m_pMarket->m_MarketInfo.m_StrCnName;
    const CString cap = t.m_StrShowName.IsEmpty() ? t.m_BlockDesc.m_StrBlockName : t.m_StrShowName;
    // m_iMaxTab can limit the bar further, below kMaxBarTabs.
    if (i < m_iMaxTab)
      m_GuiTabWnd.Addtab(lang.ConvertTS(cap, true), lang.ConvertTS(cap, false), cap, CString(), CString());
  }
  if (n == 0) {
    m_iCurTab = -1;
    return;
  }
  // The list may have become shorter, so the current index is brought back into range.
  if (m_iCurTab < 0) m_iCurTab = 0;
  if (m_iCurTab >= n) m_iCurTab = n - 1;
  // The current tab has no place of its own on the bar. Its last place is selected silently, so no
  // notification replaces m_iCurTab, and the tab is opened here.
  if (m_iCurTab > kMaxBarTabs - 1) {
    SelectTab(m_iCurTab, true);
    OpenCurrentTab();
  } else {
    const int before = m_iCurTab;
    SelectTab(m_iCurTab, false);
    // Selecting on the bar can end on another index, for example when the bar shows fewer tabs
    // than the list has. The index wanted is then restored and its tab opened.
    if (m_GuiTabWnd.GetCurtab() != before || m_iCurTab != before) {
      m_iCurTab = before;
      OpenCurrentTab();
    }
  }
  if (m_bShowCustomGrid) OpenCustomGrid();
}

// Selects a place on the bar. With bSilent neither m_iCurTab nor the grid is touched here, so
// callers set the index and call OpenCurrentTab themselves.
void CIoViewReport::SelectTab(int iTab, bool bSilent) {
  if (iTab < 0 || iTab >= m_aTabInfos.GetSize()) return;
  // Tabs beyond the bar share its last place, except in the stock selection view. There an index
  // outside the bar becomes -1 on the next line, which leaves nothing selected.
  if (iTab > kMaxBarTabs - 1 && !IsStockSelectView()) iTab = kMaxBarTabs - 1;
  if (iTab >= m_GuiTabWnd.GetCount()) iTab = -1;
  const int before = m_GuiTabWnd.GetCurtab();
  m_GuiTabWnd.SetCurtab(iTab, bSilent);
  // the bar does not notify a selection that does not change
  if (!bSilent && before == iTab && iTab >= 0) {
    m_iCurTab = iTab;
    m_iPreTab = iTab;
    OpenCurrentTab();
  }
}

void CIoViewReport::GetMoreMenuItems(CArray<int, int>& aTabs) const {
  aTabs.RemoveAll();
  if (m_aTabInfos.GetSize() <= kMaxBarTabs) return;
  // Starts at the last bar place, not after it: that place shows the menu, so its own tab can be
  // reached only through the menu.
  for (int i = kMaxBarTabs - 1; i < m_aTabInfos.GetSize() && i < kMaxClassSlots; ++i) aTabs.Add(i);
}

// Opens the menu that belongs to a tab. 0 means the tab has none, while 1 is returned even if the
// menu turned out empty and was not shown.
unsigned long CIoViewReport::OnLButtonDown2(CPoint, long lTab) {
  if (lTab < 0 || lTab >= m_aTabInfos.GetSize()) return 0;
  const T_SimpleTabInfo* slot = FindClassSlot(static_cast<int>(lTab));
  if (!slot) return 0;
  CNewMenu menu;  // drawn in the skin's menu style
  menu.CreatePopupMenu();
  if (slot->TabType != 0) {
    // A tab of a fixed market or block has no menu of its own, unless it is the last bar place and
    // more tabs follow.
    if (m_aTabInfos.GetSize() <= kMaxBarTabs || lTab != kMaxBarTabs - 1) return 0;
    CArray<int, int> items;
    GetMoreMenuItems(items);
    // The id is 35001 plus the tab index, which OnMoreTabCommand subtracts again.
    for (INT_PTR i = 0; i < items.GetSize(); ++i)
      menu.AppendMenu(MF_STRING | (items[i] == m_iCurTab ? MF_CHECKED : 0), 35001 + items[i],
                      LgConvertTS(m_aTabInfos[items[i]].m_BlockDesc.m_StrBlockName));
  } else {
    // Remembered for OnBlockMenuCommand, as the command id tells the block but not the tab to put
    // it in.
    m_iMenuTab = static_cast<int>(lTab);
    if (slot->BlockType == 1) {
      CArray<T_Block, T_Block&> blocks;
      CUserBlockManager::Instance()->GetBlocks(blocks);
      // User block ids count down from 20000: the third block has index 2 and id 19998.
      for (INT_PTR i = 0; i < blocks.GetSize(); ++i)
        menu.AppendMenu(MF_STRING, 20000 - i, LgConvertTS(blocks[i].m_StrName));
    } else if (slot->BlockType == 4 && slot->id == -1) {
      const T_BlockDesc& d = m_aTabInfos[lTab].m_BlockDesc;
      // INT_MIN is passed when the tab shows no such block, so that no entry is checked.
      AppendAllCollections(menu, 11000, d.m_eType == T_BlockDesc::EBTBlockLogic ? d.m_iMarketId : INT_MIN);
    } else if (slot->BlockType == 4) {
      CBlockCollection* c = CBlockConfig::Instance()->GetBlockCollectionById(slot->id);
      if (!c) return 0;
      if (c)
        for (INT_PTR i = 0; i < c->m_aBlocks.GetSize(); ++i)
          menu.AppendMenu(MF_STRING, 11000 + c->m_aBlocks[i]->m_blockInfo.m_iBlockId,
                          c->m_aBlocks[i]->m_blockInfo.m_StrBlockName);
    }
  }
  // (the tab's top left corner, on the screen already)
  const CPoint scr = m_GuiTabWnd.GetLeftTopPoint(lTab);
  if (menu.GetMenuItemCount() > 0) menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_BOTTOMALIGN, scr.x, scr.y, this);
  return 1;
}

// Fills the menu for one button of the top bar. False means there is nothing to pop up, which
// includes type 7, where the block is opened at once.
bool CIoViewReport::BuildTopTabbarBlockMenu(CMenu& Menu, const T_TopTabbarItem& Item) {
  const T_BlockDesc* d = GetCurrentTabBlock();
  if (!d) return false;
  if (!Menu.m_hMenu) Menu.CreatePopupMenu();
  switch (Item.BlockType) {
    case 4:
      if (Item.Blockid == -1) {
        // These ids start at 21000, apart from the 11000 range of the tab menus.
        AppendAllCollections(Menu, 21000, d->m_eType == T_BlockDesc::EBTBlockLogic ? d->m_iMarketId : INT_MIN);
      } else if (CBlockCollection* c = CBlockConfig::Instance()->GetBlockCollectionById(Item.Blockid)) {
        AppendCollectionBlocks(Menu, *c, 21000, d->m_eType == T_BlockDesc::EBTBlockLogic ? d->m_iMarketId : INT_MIN);
      }
      break;
    case 1: {
      CUserBlockManager* ub = CUserBlockManager::Instance();
      const CString option = ub->GetUserOptionsBlockName();
      CArray<T_Block, T_Block&> blocks;
      ub->GetBlocks(blocks);
      for (INT_PTR i = 0; i < blocks.GetSize(); ++i) {
        // The options block is left out of the menu, but i still counts it. The id 31000 - i
        // therefore remains the position in the full list of blocks.
        if (blocks[i].m_StrName == option) continue;
        const bool checked = d->m_eType == T_BlockDesc::EBTUser && d->m_StrBlockName == blocks[i].m_StrName;
        AppendColumnItem(Menu, MF_STRING | (checked ? MF_CHECKED : 0), static_cast<UINT>(31000 - i),
                         LgConvertTS(blocks[i].m_StrName));
      }
      AppendColumnItem(Menu, MF_STRING, 32912, LgConvertTS(u"自定义板块设置"));
      break;
    }
    case 7:
      if (CBlockConfig::Instance()->FindBlock(Item.Blockid)) {
        // Acts as if the block had been chosen in the menu of the first tab. OnBlockMenuCommand
        // takes the 11000 off again and does nothing if that slot offers no choice.
        m_iMenuTab = 0;
        OnBlockMenuCommand(static_cast<UINT>(Item.Blockid + 11000));
      }
      return false;
    default: break;
  }
  return Menu.GetMenuItemCount() > 0;
}

void CIoViewReport::ShowTopTabbarBlockMenu(UINT nId) {
  auto item = m_mapTopTabbarItems.find(static_cast<int>(nId));
  auto button = m_mapTopTabbarButtons.find(static_cast<int>(nId));
  if (item == m_mapTopTabbarItems.end() || button == m_mapTopTabbarButtons.end()) return;
  CNewMenu menu;  // drawn in the skin's menu style
  if (!BuildTopTabbarBlockMenu(menu, item->second)) return;
  const CRect rc = button->second.GetRect();
  // The menu hangs from the button's lower left corner. The rectangle is in client coordinates and
  // TrackPopupMenu wants screen ones, hence the conversion.
  CPoint pt(rc.left, rc.bottom);
  ClientToScreen(&pt);
  menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_VERTICAL, pt.x, pt.y, this);
}

unsigned long CIoViewReport::BlindLButtonBeforeRButtonDown(long lTab) { return lTab >= m_aTabInfos.GetSize() ? 1 : 0; }

// Opens a tab from the menu of further tabs. m_iCurTab is set before the bar is rebuilt, because
// RebuildTabBar opens whatever tab is current.
void CIoViewReport::OnMoreTabCommand(UINT nId) {
  const int i = static_cast<int>(nId) - 35001;
  if (m_aTabInfos.GetSize() <= kMaxBarTabs || i < 0 || i >= m_aTabInfos.GetSize()) return;
  m_iPreTab = m_iCurTab;
  m_iCurTab = i;
  ResetTabRange(i);
  RebuildTabBar();
}

void CIoViewReport::OnRemoveTabCommand(UINT nId) {
  // These ids begin right after the 50 tab ids from 35001, so 35051 removes tab 0. If the current
  // index now lies past the end, RebuildTabBar corrects it.
  const int i = static_cast<int>(nId) - 35051;
  if (m_aTabInfos.GetSize() <= kMaxBarTabs || i < 0 || i >= m_aTabInfos.GetSize()) return;
  m_aTabInfos.RemoveAt(i);
  RebuildTabBar();
}

// Puts the chosen block into the tab recorded in m_iMenuTab. The slot's type decides how nId is
// read, so m_iMenuTab must be set before this is called.
void CIoViewReport::OnBlockMenuCommand(UINT nId) {
  if (m_iMenuTab < 0 || m_iMenuTab >= m_aTabInfos.GetSize()) return;
  const T_SimpleTabInfo* slot = FindClassSlot(m_iMenuTab);
  if (!slot || slot->TabType != 0) return;
  T_TabInfo tab;
  tab.m_iTabType = m_aTabInfos[m_iMenuTab].m_iTabType;
  if (slot->BlockType == 1) {
    CUserBlockManager* ub = CUserBlockManager::Instance();
    if (ub->GetBlockCount() == 0) return;
    // Undoes the countdown: id 19998 gives index 2. An id outside the list takes the first block,
    // which exists because an empty list has returned already.
    int index = 20000 - static_cast<int>(nId);
    if (index < 0 || index >= ub->GetBlockCount()) index = 0;
    T_Block* b = ub->GetBlock(index);
    tab.m_BlockDesc.m_eType = T_BlockDesc::EBTUser;
    tab.m_BlockDesc.m_StrBlockName = b->m_StrName;
    tab.m_BlockDesc.m_aMerchs.Copy(b->m_aMerchs);
    tab.m_StrShowName = b->m_StrName;
  } else if (slot->BlockType == 4) {
    CBlockLikeMarket* b = CBlockConfig::Instance()->FindBlock(static_cast<int>(nId) - 11000);
    if (!b) return;
    CopyDesc(tab.m_BlockDesc, *b);
    tab.m_StrShowName = b->m_blockInfo.m_StrBlockName + u"▲";
  } else {
    return;
  }
  // The whole entry is replaced, row range included, so the new block does not inherit the page of
  // the old one.
  m_aTabInfos[m_iMenuTab] = tab;
  m_iPreTab = m_iCurTab;
  m_iCurTab = m_iMenuTab;
  CLanguage& lang = CLanguage::GetInistance();
  if (m_iMenuTab < m_GuiTabWnd.GetCount())
    m_GuiTabWnd.SetTabsTitle(m_iMenuTab, lang.ConvertTS(tab.m_StrShowName, true),
                             lang.ConvertTS(tab.m_StrShowName, false));
  // Selected silently, as m_iCurTab is set already; the tab is then opened once, by the next line.
  SelectTab(m_iCurTab, true);
  OpenCurrentTab();
}

// Points into m_aTabInfos. The pointer must not be kept across calls that add, remove or rebuild
// tabs.
T_BlockDesc* CIoViewReport::GetCurrentTabBlock() {
  return m_iCurTab >= 0 && m_iCurTab < m_aTabInfos.GetSize() ? &m_aTabInfos[m_iCurTab].m_BlockDesc : nullptr;
}

// iTab is written even on failure, iKind only on success.
bool CIoViewReport::GetCurrentTab(int& iTab, int& iKind) {
  iTab = m_iCurTab;
  if (m_iCurTab < 0 || m_iCurTab >= m_aTabInfos.GetSize()) return false;
  iKind = m_aTabInfos[m_iCurTab].m_BlockDesc.m_eType;
  return true;
}

// ---- opening merch sets ----

bool CIoViewReport::IsTabBlockValid(T_BlockDesc& Desc) {
  CMerchManager* mm = m_pCenterManager ? &m_pCenterManager->GetMerchManager() : nullptr;
  // More than a test: for markets, user blocks and system blocks Desc is also filled with current
  // data, which OpenBlock then stores in the tab.
  switch (Desc.m_eType) {
    case T_BlockDesc::EBTMarket: {
      if (!mm) return false;
      CMarket* m = nullptr;
      // A market is looked up by id, then taken from the pointer given, then searched by name.
      // SetMarketDesc brings the id, name and pointer into line with each other.
      if (Desc.m_iMarketId != -1 && mm->FindMarket(Desc.m_iMarketId, m)) return SetMarketDesc(Desc, m);
      if (Desc.m_pMarket) return SetMarketDesc(Desc, Desc.m_pMarket);
      if (!Desc.m_StrBlockName.IsEmpty() && mm->FindMarket(Desc.m_StrBlockName, m)) return SetMarketDesc(Desc, m);
      return false;
    }
    case T_BlockDesc::EBTUser:
      return !Desc.m_StrBlockName.IsEmpty() &&
             CUserBlockManager::Instance()->GetMerchsInBlock(Desc.m_StrBlockName, Desc.m_aMerchs);
    case T_BlockDesc::EBTSys:
      return !Desc.m_StrBlockName.IsEmpty() &&
             CSysBlockManager::Instance()->GetMerchsInBlock(Desc.m_StrBlockName, Desc.m_aMerchs);
    // These lists are computed or collected elsewhere, so there is no block or market to check
    // them against.
    case T_BlockDesc::EBTSelect:
    case T_BlockDesc::EBTMerchSort:
    case T_BlockDesc::EBTRecentView: return true;
    // Only the block's existence is checked; its merchs are refreshed later by ValidateTabs.
    case T_BlockDesc::EBTBlockLogic: return CBlockConfig::Instance()->FindBlock(Desc.m_iMarketId) != nullptr;
    default: return false;
  }
}

bool CIoViewReport::ShowBlockEx(const T_BlockDesc& Desc, int iSortType, int) {
  // The sort type travels in the description, where SetHeaderRow reads it and adds a column if the
  // scheme has none for it.
  T_BlockDesc d = Desc;
  d.m_iReqSortType = iSortType;
  return OpenBlock(d);
}

bool CIoViewReport::OpenBlock(const T_BlockDesc& DescIn) {
  // A copy, because the check below fills in fields and the caller's description must stay
  // unchanged.
  T_BlockDesc desc = DescIn;
  if (!IsTabBlockValid(desc)) return false;
  // Looks for a tab that already shows this set, and the first match is used again.
  int match = -1;
  for (int i = 0; match < 0 && i < m_aTabInfos.GetSize(); ++i) {
    const T_BlockDesc& t = m_aTabInfos[i].m_BlockDesc;
    switch (desc.m_eType) {
      case T_BlockDesc::EBTMarket:
        // The pointer was resolved by the check above, so it identifies the market even if the
        // caller gave only an id or a name.
        if (t.m_eType == 0 && t.m_pMarket == desc.m_pMarket) match = i;
        break;
      case T_BlockDesc::EBTUser:
      case T_BlockDesc::EBTSys:
      case T_BlockDesc::EBTBlockLogic:
        if (t.m_eType == desc.m_eType && t.m_StrBlockName == desc.m_StrBlockName) match = i;
        break;
      case T_BlockDesc::EBTRecentView:
        if (t.m_eType == desc.m_eType) match = i;
        break;
      case T_BlockDesc::EBTSelect:
      case T_BlockDesc::EBTMerchSort:
        // A condition result and a ranking result take each other's place.
        if (t.m_eType == 3 || t.m_eType == 5) match = i;
        break;
      default: break;
    }
  }
  if (match >= 0) {
    // Only the description is replaced; the tab keeps its caption and row range.
    m_aTabInfos[match].m_BlockDesc = desc;
    if (match != m_iCurTab) {
      m_iPreTab = m_iCurTab;
      m_iCurTab = match;
      SelectTab(match, true);
    }
    OpenCurrentTab();
    return true;
  }
  if (desc.m_eType == T_BlockDesc::EBTUser) {
    for (int i = 0; i < static_cast<int>(m_TabClass.tabs.size()); ++i) {
      // A user block with no tab of its own goes into the slot with id -2, if the class has one.
      // Only the first such slot is tried.
      if (m_TabClass.tabs[i].id != -2) continue;
      const int tab = m_TabClass.tabs[i].TabIndex;
      CArray<T_Block, T_Block&> blocks;
      CUserBlockManager::Instance()->GetBlocks(blocks);
      for (INT_PTR b = 0; b < blocks.GetSize(); ++b)
        if (blocks[b].m_StrName == desc.m_StrBlockName && tab < m_aTabInfos.GetSize()) {
          SelectTab(tab, true);
          m_iMenuTab = tab;
          // Uses the same countdown id as the tab's menu, so both ways run the same code.
          OnBlockMenuCommand(20000 - static_cast<UINT>(b));
          return true;
        }
      break;
    }
  }
  if (m_aTabInfos.GetSize() == 0) RebuildTabs();
  // The new tab takes the place of the last one, so opening sets one after another does not
  // lengthen the list.
  if (m_aTabInfos.GetSize() > 0) m_aTabInfos.RemoveAt(m_aTabInfos.GetSize() - 1);
  T_TabInfo tab;
  tab.m_BlockDesc = desc;
  m_aTabInfos.Add(tab);
  m_iPreTab = m_iCurTab;
  m_iCurTab = static_cast<int>(m_aTabInfos.GetSize()) - 1;
  ResetTabRange(m_iCurTab);
  // Opens the new tab as well, since it is now the current one.
  RebuildTabBar();
  return true;
}

bool CIoViewReport::SelectTabByName(const CString& StrName, bool bNotifySelection) {
  for (int i = 0; i < m_aTabInfos.GetSize(); ++i) {
    if (m_aTabInfos[i].m_BlockDesc.m_StrBlockName != StrName) continue;
    // For a tab beyond the bar this selects the bar's last place and opens the tab there. The
    // lines below then set the real index and open the wanted tab.
    SelectTab(i, false);
    if (i > 13) {
      m_iPreTab = m_iCurTab;
      m_iCurTab = i;
      OpenCurrentTab();
    }
    // Reports the selected row again, unless the custom grid has the focus.
    if (bNotifySelection && !m_bFocusCustomGrid && m_GridCtrl.m_hWnd) {
      const CCellRange r = m_GridCtrl.GetSelectedCellRange();
      if (r.IsValid()) OnGridSelChanged(r.GetMinRow());
    }
    return true;
  }
  return false;
}

void CIoViewReport::OnActivateWithTab(const CString& StrTabText) {
  // If no tab has this name, the first one is opened. An empty name leaves the current tab as it
  // is.
  if (!StrTabText.IsEmpty() && !SelectTabByName(StrTabText, true) && m_aTabInfos.GetSize() > 0) SelectTab(0, false);
  if (CMerch* m = GetCurrentMerch()) SelectMerchRow(m);
}

bool CIoViewReport::SelectTabByKind(int iKind) {
  for (int i = 0; i < m_aTabInfos.GetSize(); ++i)
    if (m_aTabInfos[i].m_BlockDesc.m_eType == iKind) {
      SelectTab(i, false);
      return true;
    }
  return false;
}

// Searches by the id of the class slot, not by that of the block shown, which the user may have
// changed from the menu. False is also returned when the slot's place is not on the bar.
bool CIoViewReport::SelectTabById(int iId) {
  for (int i = 0; i < static_cast<int>(m_TabClass.tabs.size()); ++i)
    if (m_TabClass.tabs[i].id == iId) {
      const int t = m_TabClass.tabs[i].TabIndex;
      if (t < 0 || t >= m_GuiTabWnd.GetCount()) return false;
      SelectTab(t, false);
      return true;
    }
  return false;
}

// ---- the rows of a tab ----

T_MerchSpan CIoViewReport::TabMerchs(const T_TabInfo& Tab) const {
  // Gives a view of the list without copying it, so it must not be used after the list has
  // changed. An empty list is valid; only a market tab without its market gives an invalid span.
  T_MerchSpan s;
  if (Tab.m_BlockDesc.m_eType == T_BlockDesc::EBTMarket) {
    if (!Tab.m_BlockDesc.m_pMarket) return s;
    const CArray<CMerch*>& a = Tab.m_BlockDesc.m_pMarket->m_MerchsPtr;
    s.p = a.GetData(), s.n = static_cast<int>(a.GetSize());
  } else {
    s.p = Tab.m_BlockDesc.m_aMerchs.GetData(), s.n = static_cast<int>(Tab.m_BlockDesc.m_aMerchs.GetSize());
  }
  s.valid = true;
  return s;
}

// Both ends are inclusive, counted from 0 within the merch list. -1 for both stands for an empty
// tab.
bool CIoViewReport::GetCurrentTabRange(int& iFirst, int& iLast) {
  if (m_iCurTab < 0 || m_iCurTab >= m_aTabInfos.GetSize()) return false;
  iFirst = m_aTabInfos[m_iCurTab].m_iFirstRow;
  iLast = m_aTabInfos[m_iCurTab].m_iLastRow;
  return true;
}

void CIoViewReport::SetTabRange(int iTab, int iFirst, int iLast) {
  if (iTab < 0 || iTab >= m_aTabInfos.GetSize()) return;
  m_aTabInfos[iTab].m_iFirstRow = iFirst;
  m_aTabInfos[iTab].m_iLastRow = iLast;
}

void CIoViewReport::SetTabBlock(int iTab, const T_BlockDesc& Desc) {
  if (iTab >= 0 && iTab < m_aTabInfos.GetSize()) m_aTabInfos[iTab].m_BlockDesc = Desc;
}

// Refreshes the merchs, market pointer and row range of one tab, or of all with -1. A tab whose
// market or block is gone makes the whole list be rebuilt.
void CIoViewReport::ValidateTabs(int iTab) {
  for (int pass = 0; pass < 2; ++pass) {
    int bad = 0;
    for (int i = static_cast<int>(m_aTabInfos.GetSize()) - 1; i >= 0; --i) {
      if (iTab != -1 && i != iTab) continue;
      // Works on a copy, so a tab that fails the check keeps its old contents.
      T_TabInfo t = m_aTabInfos[i];
      T_BlockDesc& d = t.m_BlockDesc;
      bool ok = true;
      int count = 0;
      if (d.m_eType == T_BlockDesc::EBTMarket) {
        CMarket* m = nullptr;
        ok = m_pCenterManager && m_pCenterManager->GetMerchManager().FindMarket(d.m_iMarketId, m);
        if (ok) d.m_pMarket = m, count = static_cast<int>(m->m_MerchsPtr.GetSize());
      } else if (d.m_eType == T_BlockDesc::EBTUser) {
        ok = CUserBlockManager::Instance()->GetMerchsInBlock(d.m_StrBlockName, d.m_aMerchs);
      } else if (d.m_eType == T_BlockDesc::EBTSys) {
        ok = CSysBlockManager::Instance()->GetMerchsInBlock(d.m_StrBlockName, d.m_aMerchs);
      } else if (d.m_eType == T_BlockDesc::EBTBlockLogic) {
        CBlockLikeMarket* b = CBlockConfig::Instance()->FindBlock(d.m_iMarketId);
        ok = b != nullptr;
        if (ok) d.m_aMerchs.Copy(b->m_blockInfo.m_aSubMerchs);
      }
      if (!ok) {
        ++bad;
        continue;
      }
      if (d.m_eType != T_BlockDesc::EBTMarket) count = static_cast<int>(d.m_aMerchs.GetSize());
      if (count == 0) {
        t.m_iFirstRow = t.m_iLastRow = -1;
      } else {
        // Each end is repaired by itself: 12 to 29 with 10 merchs becomes 0 to 9, while 3 to 29
        // becomes 3 to 9.
        if (t.m_iFirstRow < 0 || t.m_iFirstRow >= count) t.m_iFirstRow = 0;
        if (t.m_iLastRow < 0 || t.m_iLastRow >= count) t.m_iLastRow = count - 1;
      }
      SetTabRange(i, t.m_iFirstRow, t.m_iLastRow);
      SetTabBlock(i, d);
    }
    // an inconsistent data centre rebuilds the tabs once at most
    if (bad == 0 || pass == 1) return;
    RebuildTabs();
    // After a rebuild the old index may mean another tab, so the second pass checks all of them.
    iTab = -1;
  }
}

int CIoViewReport::PageSizeOf(int) const {
  CRect rc;
  if (!m_GridCtrl.m_hWnd) return 0;
  const_cast<CGridCtrlSys&>(m_GridCtrl).GetClientRect(&rc);
  // the rows wholly shown below the header: paging goes by the same count
  const int h = m_GridCtrl.GetRowCount() > 1 ? m_GridCtrl.GetRowHeight(1) : m_GridCtrl.GetDefCellHeight();
  // With a client height of 420, a header of 40 and rows of 20 the page has (420 - 40) / 20 = 19
  // rows. Without a window, or with no room below the header, it is 0.
  const int head = m_GridCtrl.GetFixedRowCount() > 0 && m_GridCtrl.GetRowCount() > 0 ? m_GridCtrl.GetRowHeight(0) : 0;
  return h > 0 && rc.Height() > head ? (rc.Height() - head) / h : 0;
}

// Fits the row range to the height of the grid and keeps the first row where it was.
void CIoViewReport::ResetTabRange(int iTab) {
  if (iTab < 0 || iTab >= m_aTabInfos.GetSize()) return;
  T_TabInfo& t = m_aTabInfos[iTab];
  int n = 0;
  const T_BlockDesc& d = t.m_BlockDesc;
  if (d.m_eType == T_BlockDesc::EBTUser) {
    CArray<CMerch*, CMerch*> a;
    // User and system blocks are counted at their source, as the tab's copy may be older than the
    // block.
    CUserBlockManager::Instance()->GetMerchsInBlock(d.m_StrBlockName, a);
    n = static_cast<int>(a.GetSize());
  } else if (d.m_eType == T_BlockDesc::EBTSys) {
    CArray<CMerch*, CMerch*> a;
    CSysBlockManager::Instance()->GetMerchsInBlock(d.m_StrBlockName, a);
    n = static_cast<int>(a.GetSize());
  } else if (d.m_eType >= 3 && d.m_eType <= 6) {
    n = static_cast<int>(d.m_aMerchs.GetSize());
  } else if (d.m_eType == T_BlockDesc::EBTMarket && d.m_pMarket) {
    n = static_cast<int>(d.m_pMarket->m_MerchsPtr.GetSize());
  } else {
    return;
  }
  if (n == 0) {
    SetTabRange(iTab, -1, -1);
    return;
  }
  CRect rc(0, 0, 0, 0);
  if (m_GridCtrl.m_hWnd) m_GridCtrl.GetClientRect(&rc);
  const int first = std::max(t.m_iFirstRow, 0);
  // Without a visible area there is no page size, so the range covers the whole list.
  if (rc.IsRectEmpty()) {
    SetTabRange(iTab, 0, n - 1);
    return;
  }
  // At least one row, so that a very low grid still gets a range. From row 40 with 20 rows to a
  // page and 50 merchs the range is 40 to 49.
  const int v = std::max(PageSizeOf(iTab), 1);
  SetTabRange(iTab, first, std::min(n - 1, first + v - 1));
}

void CIoViewReport::ResetTabPage(int iTab) {
  if (iTab < 0 || iTab >= m_aTabInfos.GetSize()) return;
  // ResetTabRange turns a negative first row into 0, so the tab goes back to its first page.
  m_aTabInfos[iTab].m_iFirstRow = -1;
  ResetTabRange(iTab);
}

// Chooses the column scheme for the current tab and loads it into m_aHeadInfo and
// m_iFixedColCount, which the header, the fonts and the export of the whole tab read.
bool CIoViewReport::SelectReportType() {
  T_BlockDesc* d = GetCurrentTabBlock();
  if (!d) return false;
  // Down while the scheme is being chosen, and set again at the end for a user block only.
  m_bUserBlockReady = 0;
  CReportScheme* s = CReportScheme::Instance();
  // Head types 1, 2 and 3 force the schemes 18, 19 and 16; other values leave the tab's own type.
  auto byHead = [&](int def) {
    switch (m_iReportHeadType) {
      case 1: return 18;
      case 2: return 19;
      case 3: return 16;
      default: return def;
    }
  };
  int type = 1;
  switch (d->m_eType) {
    case T_BlockDesc::EBTMarket: {
      if (!d->m_pMarket) return false;
      const int own = d->m_pMarket->m_MarketInfo.m_iMarketType;
      if (d->m_iMarketId == 17001) {
        // For market 17001 the report type and the columns differ: the type is the market's own,
        // while scheme 9 supplies the columns. The assignment further down leaves this case out,
        // so the type is not overwritten.
        m_eReportType = own;
        type = 9;
      } else {
        type = byHead(own);
      }
      break;
    }
    case T_BlockDesc::EBTUser: {
      T_Block* b = CUserBlockManager::Instance()->GetBlock(d->m_StrBlockName);
      // A user block carries its own scheme; 13 is used if the block cannot be found.
      type = b ? b->m_iHead : 13;
      break;
    }
    case T_BlockDesc::EBTSys: type = 1; break;
    case T_BlockDesc::EBTSelect: type = m_bShowMoreCol ? 15 : 17; break;
    case T_BlockDesc::EBTMerchSort: type = 17; break;
    case T_BlockDesc::EBTRecentView: type = 13; break;
    case T_BlockDesc::EBTBlockLogic: {
      CBlockLikeMarket* b = CBlockConfig::Instance()->FindBlock(d->m_iMarketId);
      // With head type 4 the block's first merch decides the type. An empty block has none, so the
      // kind of block decides between 0 and 1.
      if (m_iReportHeadType == 4 && b) {
        if (b->m_blockInfo.m_aSubMerchs.GetSize() > 0)
          type = GetMerchReportType(b->m_blockInfo.m_aSubMerchs[0]);
        else
          type = b->m_blockInfo.m_eType == CBlockInfo::EBTNormal ? 0 : 1;
      } else {
        type = byHead(1);
      }
      break;
    }
    default: break;
  }
  // This head type overrides whatever the tab has chosen.
  if (m_StrHeadType == u"QintorJ") type = 20;
  if (!(d->m_eType == T_BlockDesc::EBTMarket && d->m_iMarketId == 17001)) m_eReportType = type;
  s->GetReportHeadInfoList(type, m_aHeadInfo, m_iFixedColCount);
  if (d->m_eType == T_BlockDesc::EBTUser) m_bUserBlockReady = 1;
  return true;
}

// Overwrites the report type and columns that the main grid uses too. OpenCustomGrid therefore
// calls SelectReportType afterwards to bring back those of the current tab.
void CIoViewReport::LoadCustomScheme() {
  T_Block* b = CUserBlockManager::Instance()->GetBlock(CUserBlockManager::GetDefaultUserOptionsBlockName());
  m_eReportType = b ? b->m_iHead : 13;
  CReportScheme::Instance()->GetReportHeadInfoList(m_eReportType, m_aHeadInfo, m_iFixedColCount);
}

void CIoViewReport::SetHeaderRow(CGridCtrl& Grid, T_BlockDesc& Desc, bool bCustom) {
  CReportScheme* s = CReportScheme::Instance();
  struct T_Col {
    CString cap;
    int width, kind, sort;
  };
  std::vector<T_Col> cols;
  bool hasSort = false;
  for (INT_PTR i = 0; i < m_aHeadInfo.GetSize(); ++i) {
    T_Col c{m_aHeadInfo[i].m_StrHeadName, m_aHeadInfo[i].m_iHeadWidth,
            s->GetReportHeaderEType(m_aHeadInfo[i].m_StrHeadName), -1};
    // -1 marks a column that has no sort type.
    if (!GetSortTypeByHeader(c.kind, c.sort)) c.sort = -1;
    if (c.sort != -1 && c.sort == Desc.m_iReqSortType) hasSort = true;
    cols.push_back(c);
  }
  Desc.m_iExtraColumn = -1;
  int kind = 0;
  // The tab asks for an order that none of its columns shows, so the matching column is added at
  // the end. m_aHeadInfo does not get it, which means the grid can have one column more than the
  // scheme.
  if (Desc.m_iReqSortType != -1 && !hasSort && GetHeaderBySortType(Desc.m_iReqSortType, kind)) {
    Desc.m_iExtraColumn = kind;
    cols.push_back({s->GetReportHeaderCnName(static_cast<E_ReportHeader>(kind)),
                    s->GetReportColDefaultWidth(static_cast<E_ReportHeader>(kind)), kind, Desc.m_iReqSortType});
  }
  // Fixed columns are released first, so that the column count can fall below the old number of
  // fixed ones. They are set again once the new columns exist, limited to that number.
  Grid.SetFixedColumnCount(0);
  Grid.SetColumnCount(static_cast<int>(cols.size()));
  Grid.SetFixedRowCount(1);
  if (Grid.GetRowCount() < 1) Grid.SetRowCount(1);
  Grid.SetFixedColumnCount(std::min<int>(std::max(m_iFixedColCount, 0), static_cast<int>(cols.size())));
  if (!bCustom) Grid.SetRowHeight(0, 40);
  for (size_t i = 0; i < cols.size(); ++i) {
    const int col = static_cast<int>(i);
    CGridCellBase* cell = Grid.GetCell(0, col);
    if (!cell) continue;
    if (auto* sys = dynamic_cast<CGridCellSys*>(cell)) sys->SetTextColourIndex(ESCGridLine);
    // The header cell keeps its sort type as data, with -1 for none.
    cell->SetData(cols[i].sort);
    cell->SetFormat(cols[i].kind <= 2 ? 2084 : 2086);
    const CString cap = CLanguage::GetInistance().TranslateText(cols[i].cap, cols[i].cap);
    cell->SetText(cap);
    // a header wider than its column would lose its first characters (the
    // text is right-aligned): the column is made as wide as its header
    const int fit = ::IsWindow(Grid.GetSafeHwnd()) && !cap.IsEmpty()
                        ? cell->GetTextExtent(cap).cx + 2 * static_cast<int>(cell->GetMargin()) + 2
                        : 0;
    // The wider of the two wins: a caption of 70 with a margin of 4 needs 70 + 8 + 2 = 80, so a
    // column set to 60 becomes 80. Without a window the text cannot be measured and the set width
    // stands.
    Grid.SetColumnWidth(col, std::max(cols[i].width, fit));
  }
}

void CIoViewReport::BuildHeaderRow() {
  if (m_aTabInfos.GetSize() == 0 || m_iCurTab < 0 || m_iCurTab >= m_aTabInfos.GetSize()) return;
  m_aHeadInfo.RemoveAll();
  // If no scheme can be chosen, the grid keeps its old header although m_aHeadInfo is empty by
  // now.
  if (!SelectReportType()) return;
  SetHeaderRow(m_GridCtrl, m_aTabInfos[m_iCurTab].m_BlockDesc, false);
}

void CIoViewReport::RefitColumns() {
  if (!m_bAutoSizeCol) return;
  BuildHeaderRow();
  if (m_bShowCustomGrid && m_GridCtrlCustom.m_hWnd) {
    int sum = 0;
    for (int c = 0; c < m_GridCtrlCustom.GetColumnCount(); ++c) sum += m_GridCtrlCustom.GetColumnWidth(c);
    CRect rc;
    GetClientRect(&rc);
    // Columns are stretched only when they leave room; wider ones are left to scroll.
    if (sum > 0 && sum < rc.Width()) m_GridCtrlCustom.ExpandColumnsToFit(FALSE);
  }
}

void CIoViewReport::FillTabRows() {
  // Read before the rows are deleted and put back after the new ones are in, so that a refill does
  // not lose the sort column the user chose.
  const int sortCol = m_GridCtrl.GetSortColumn();
  const BOOL headerSort = m_GridCtrl.GetHeaderSort();
  // Drawing stays off until the last line, so that the half-filled grid is not shown. The branches
  // between must not return early, or the grid would stay frozen.
  m_GridCtrl.SetDrawingAllowed(FALSE, FALSE);
  m_GridCtrl.DeleteNonFixedRows();
  if (m_iCurTab >= 0 && m_iCurTab < m_aTabInfos.GetSize()) {
    // Must come before the range is read, since it refreshes the lists and corrects ranges that no
    // longer fit.
    ValidateTabs(-1);
    int first = -1, last = -1;
    const bool range = GetCurrentTabRange(first, last);
    if (range && first == -1 && last == -1) {
      if (m_aTabInfos[m_iCurTab].m_BlockDesc.m_eType == T_BlockDesc::EBTUser) CheckOptionBlockEmpty();
    } else if (range) {
      T_TabInfo& t = m_aTabInfos[m_iCurTab];
      // The report requests carry the tab's market or block, so they are set here, before
      // OpenCurrentTab sends one.
      if (t.m_BlockDesc.m_eType == T_BlockDesc::EBTMarket) m_reqReport.m_iMarketId = t.m_BlockDesc.m_iMarketId;
      if (t.m_BlockDesc.m_eType == T_BlockDesc::EBTBlockLogic) m_reqBlockReport.m_iMarketId = t.m_BlockDesc.m_iMarketId;
      const T_MerchSpan a = TabMerchs(t);
      if (first >= 0 && last >= first && a) {
        for (int j = first; j <= last && j < a.GetSize(); ++j) {
          CMerch* m = a[j];
          if (!m) continue;
          // The rows hold a blank and the merch pointer; the texts come later from
          // UpdateTableContent. The pointer in the first column is what ties a row to its merch.
          const int row = m_GridCtrl.InsertRowNoUpdate(u" ");
          m_GridCtrl.SetItemData(row, 0, reinterpret_cast<LPARAM>(m));
        }
      }
      if (headerSort) {
        m_GridCtrl.SetHeaderSort(TRUE);
        m_GridCtrl.SetSortColumn(sortCol);
      }
      for (int r = 1; r < m_GridCtrl.GetRowCount(); ++r) m_GridCtrl.SetRowHeight(r, m_GridCtrl.GetDefCellHeight());
      ApplyColumnFonts();
    }
  }
  m_GridCtrl.SetDrawingAllowed(TRUE, TRUE);
}

// Ties existing rows to the merchs of the current page without inserting or deleting any. i and j
// advance together even past a null merch, so the row for position j is 1 + j - first.
void CIoViewReport::BindPageRows() {
  if (m_iCurTab < 0 || m_iCurTab >= m_aTabInfos.GetSize()) return;
  const T_TabInfo& t = m_aTabInfos[m_iCurTab];
  const T_MerchSpan a = TabMerchs(t);
  if (!a) return;
  int i = 1;
  for (int j = t.m_iFirstRow; j <= t.m_iLastRow && i < m_GridCtrl.GetRowCount(); ++j, ++i) {
    if (j < 0 || j >= a.GetSize()) continue;
    if (a[j]) m_GridCtrl.SetItemData(i, 0, reinterpret_cast<LPARAM>(a[j]));
  }
  ApplyColumnFonts();
}

// The same for the custom grid, which reads its page from m_TabInfoCustom and not from the tab
// list.
void CIoViewReport::BindCustomPageRows() {
  const CArray<CMerch*, CMerch*>& a = m_TabInfoCustom.m_BlockDesc.m_aMerchs;
  int i = 1;
  for (int j = m_TabInfoCustom.m_iFirstRow; j <= m_TabInfoCustom.m_iLastRow && i < m_GridCtrlCustom.GetRowCount();
       ++j, ++i)
    if (j >= 0 && j < a.GetSize() && a[j]) m_GridCtrlCustom.SetItemData(i, 0, reinterpret_cast<LPARAM>(a[j]));
}

void CIoViewReport::ApplyColumnFonts() {
  if (!m_GridCtrl.m_hWnd || m_aHeadInfo.GetSize() == 0) return;
  CReportScheme* s = CReportScheme::Instance();
  // The smaller count is used, as SetHeaderRow may have added a column that m_aHeadInfo does not
  // have. That column keeps its font.
  const int cols = std::min<int>(m_GridCtrl.GetColumnCount(), static_cast<int>(m_aHeadInfo.GetSize()));
  std::vector<const LOGFONTW*> fonts(cols);
  for (int j = 0; j < cols; ++j) {
    const int k = s->GetReportHeaderEType(m_aHeadInfo[j].m_StrHeadName);
    // Three fonts by kind of column: 1 for kinds 0 and 1, 0 for kinds 2 and 125, and 2 for the
    // rest.
    fonts[j] = GetIoViewFont(k == 0 || k == 1 ? 1 : k == 2 || k == 125 ? 0 : 2);
  }
  for (int r = 1; r < m_GridCtrl.GetRowCount(); ++r)
    for (int j = 0; j < cols; ++j)
      if (CGridCellBase* c = m_GridCtrl.GetCell(r, j)) c->SetFont(fonts[j]);
}

// Shows the current tab from scratch. The header comes before the rows, the rows before the texts,
// and the request goes out in between, once the market or block id is set.
void CIoViewReport::OpenCurrentTab() {
  if (!m_GridCtrl.m_hWnd) return;
  m_GridCtrl.EndEditing();
  // The sort is dropped with the old tab, because the same column number may mean something else
  // in the new scheme.
  m_GridCtrl.SetSortColumn(-1);
  m_GridCtrl.SetScrollPos32(SB_VERT, 0, TRUE);
  m_GridCtrl.SetScrollPos32(SB_HORZ, 0, TRUE);
  if (m_iCurTab < 0 || m_iCurTab >= m_aTabInfos.GetSize()) return;
  m_XSBHorz.ShowWindow(SW_HIDE);
  m_XSBVertPage.ShowWindow(SW_HIDE);
  // Forgets when the last report came and that one had arrived, so the new tab starts as not yet
  // refreshed.
  m_TimeLastReport = CGmtTime(0);
  m_bReportRefresh = 0;
  BuildHeaderRow();
  FillTabRows();
  TRACE(u"report: tab %d \"%s\" opened with %d rows\n", m_iCurTab,
        m_aTabInfos[m_iCurTab].m_BlockDesc.m_StrBlockName.GetString(),
        m_GridCtrl.GetRowCount() - m_GridCtrl.GetFixedRowCount());
  if (!RequestReportData(true)) DelayRequestRealtimeData();
  ResetGridHeights();
  RefitColumns();
  UpdateTableContent(true, nullptr, false, nullptr);
  m_XSBHorz.ShowWindow(SW_SHOW);
  m_XSBHorz.Invalidate();
  UpdatePageScrollBar(false);
  // Selects the first merch, if there is one, so that LinkSelectedMerch has a row to work with.
  // Row 0 is the header.
  if (m_GridCtrl.GetRowCount() > 1) {
    m_GridCtrl.SetFocusCellRC(1, std::max(m_GridCtrl.GetFocusCell().col, 0));
    m_GridCtrl.SelectRow(1);
  }
  LinkSelectedMerch();
  SyncTopTabbarChecks();
  Invalidate();
}

// Leaves this view when there is nothing to show: the options block is empty and no other user
// block exists. This happens only if the view is the active one and the manager has another tab to
// go to.
void CIoViewReport::CheckOptionBlockEmpty() {
  CIoViewManager* manager = GetOwnerManager();
  CUserBlockManager* ub = CUserBlockManager::Instance();
  const T_Block* option = ub->GetUserOptionsBlock();
  if (!manager || !option) return;
  CArray<CMerch*, CMerch*> merchs;
  if (!ub->GetMerchsInBlock(option->m_StrName, merchs) || merchs.GetSize() > 0 || ub->GetBlockCount() > 1) return;
  if (manager->GetActiveIoView() != this || manager->GetTabCount() <= 1) return;
  manager->SwitchTab(-1);
}

// ---- the custom grid ----

void CIoViewReport::FillCustomRows() {
  m_GridCtrlCustom.DeleteNonFixedRows();
  CArray<T_Block, T_Block&> blocks;
  CUserBlockManager::Instance()->GetBlocks(blocks);
  if (blocks.GetSize() == 0) return;
  // Shows the second user block, or the first if there is no other.
  const T_Block& b = blocks[blocks.GetSize() > 1 ? 1 : 0];
  T_TabInfo t;
  t.m_iTabType = 1;
  t.m_BlockDesc.m_eType = T_BlockDesc::EBTUser;
  t.m_BlockDesc.m_iMarketId = 0;
  t.m_BlockDesc.m_StrBlockName = b.m_StrName;
  t.m_StrShowName = b.m_StrName;
  t.m_BlockDesc.m_aMerchs.Copy(b.m_aMerchs);
  const int n = static_cast<int>(b.m_aMerchs.GetSize());
  t.m_iFirstRow = n ? 0 : -1;
  t.m_iLastRow = n ? n - 1 : -1;
  // Kept for later use: BindCustomPageRows reads the merchs and the row range from here.
  m_TabInfoCustom = t;
  m_BlockDescCustom = t.m_BlockDesc;
  for (int j = 0; j < n; ++j) {
    const int row = m_GridCtrlCustom.InsertRowNoUpdate(u" ");
    m_GridCtrlCustom.SetItemData(row, 0, reinterpret_cast<LPARAM>(b.m_aMerchs[j]));
  }
}

void CIoViewReport::OpenCustomGrid() {
  m_GridCtrlCustom.EndEditing();
  m_GridCtrlCustom.SetSortColumn(-1);
  m_TimeLastReport = CGmtTime(0);
  m_bReportRefresh = 0;
  // Both grids share m_aHeadInfo, so for the rest of this method it holds the custom grid's
  // columns.
  m_aHeadInfo.RemoveAll();
  int idx = 0;
  for (int i = 0; i < m_aTabInfos.GetSize(); ++i)
    if (m_aTabInfos[i].m_BlockDesc.m_eType == T_BlockDesc::EBTUser) {
      idx = i;
      break;
    }
  T_BlockDesc desc;
  // A copy, so the extra column SetHeaderRow may note in it does not reach the tab. If no tab
  // shows a user block, index 0 is used.
  if (idx < m_aTabInfos.GetSize()) desc = m_aTabInfos[idx].m_BlockDesc;
  LoadCustomScheme();
  SetHeaderRow(m_GridCtrlCustom, desc, true);
  FillCustomRows();
  if (!RequestReportData(true)) DelayRequestRealtimeData();
  UpdateCustomTableContent(true, nullptr, false, nullptr);
  if (m_GridCtrlCustom.GetRowCount() > 1) m_GridCtrlCustom.SelectRow(1);
  // the main grid keeps its own columns
  if (m_iCurTab >= 0) SelectReportType();
}
