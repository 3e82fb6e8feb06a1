// What the Hong Kong list reports (futures, A+H) share: the cache of the last
// cell built per row key and column id, which tells whether a rebuilt cell
// really changed, the signed text as a virtual cell shows it, and their
// context menu ("期货").
#pragma once

#include <map>

#include "GridItem.h"

class CIoViewBase;
class CMerch;
class CMmiReqRealtimePrice;
class CRealtimePrice;

template <class Key>
class CReportCellCache {
 public:
  const T_GridItem* Find(const Key& key, int iColumn) const {
    auto r = m_map.find(key);
    if (r == m_map.end()) return nullptr;
    auto c = r->second.find(iColumn);
    return c == r->second.end() ? nullptr : &c->second;
  }
  // Stores a copy; true when the entry is new or differs in text, text colour, background or format.
  bool Update(const Key& key, int iColumn, const T_GridItem& Item) {
    auto& row = m_map[key];
    auto c = row.find(iColumn);
    if (c == row.end()) {
      row.emplace(iColumn, Item);
      return true;
    }
    const T_GridItem& old = c->second;
    const bool changed = old.strText != Item.strText || old.crFgClr != Item.crFgClr || old.crBkClr != Item.crBkClr ||
                         old.nFormat != Item.nFormat;
    c->second = Item;
    return changed;
  }
  // The item takes the cached cell's text, format and colours; without one
  // the cell is built from a copy of the item (Build(T_GridItem&)) and cached.
  template <class Build>
  void Fill(const Key& key, int iColumn, T_GridItem& Item, Build&& build) {
    T_GridItem built;
    const T_GridItem* from = Find(key, iColumn);
    if (!from) {
      built = Item;
      build(built);
      Update(key, iColumn, built);
      from = &built;
    }
    Item.strText = from->strText;
    Item.nFormat = from->nFormat;
    Item.crBkClr = from->crBkClr;
    Item.crFgClr = from->crFgClr;
  }
  bool Remove(const Key& key, int iColumn) {
    auto r = m_map.find(key);
    return r != m_map.end() && r->second.erase(iColumn) > 0;
  }
  void Clear() { m_map.clear(); }

 private:
  std::map<Key, std::map<int, T_GridItem>> m_map;
};

namespace hklist {

// A column of a list report's table: the caption and its translation key, the column id, the width and the format.
struct T_ListColumn {
  const char16_t* text;
  const char16_t* key;
  int id, width;
  UINT format;
};

// A signed cell text ("+", "-" or a blank first) as the list shows it: the
// sign picks the rise, fall or keep colour and is removed unless the mask
// keeps it (1 "+", 2 " ", 4 "-"). A text colour other than CLR_DEFAULT stays.
// The result starts with a blank, which the list's sign cell removes when drawing.
void ApplySign(CIoViewBase& View, T_GridItem& Item, DWORD dwSignMask);

// Adds a merch to a quote request: the first becomes the request's own key, the others follow it.
void AddPriceKey(CMmiReqRealtimePrice& Req, bool& bFirst, const CMerch* pMerch);

// A quote's time in local time, "%02d/%02d %02d:%02d" (month, day, hour, minute); "-" without a time.
CString QuoteTimeText(const CRealtimePrice& Quote);

// The context menu of the list reports, tracked at the cursor with the main frame as owner.
void ShowListMenu(CIoViewBase& View);

}  // namespace hklist
