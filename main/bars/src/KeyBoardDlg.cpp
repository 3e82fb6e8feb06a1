#include "KeyBoardDlg.h"

#include <algorithm>
#include <set>
#include <string_view>

#include "AbsCenterManager.h"
#include "FaceScheme.h"
#include "Language.h"
#include "MainFrm.h"
#include "Market.h"
#include "Merch.h"
#include "MerchManager.h"
#include "QintorDoc.h"
#include "SkinManager.h"
#include "StatusBarEx.h"

namespace {

std::u16string KbdKey(const CString& s) { return std::u16string(s.GetString(), static_cast<size_t>(s.GetLength())); }

bool KbdAllDigits(const CString& s) {
  for (int i = 0; i < s.GetLength(); ++i)
    if (s[i] < u'0' || s[i] > u'9') return false;
  return true;
}

CMainFrame* KbdFrame() { return CMainFrame::GetInstance(); }

std::u16string_view KbdView(const CString& s) { return {s.GetString(), static_cast<size_t>(s.GetLength())}; }

// Where CString::Find finds a text (given up to its first nul), or -1.
int KbdFind(std::u16string_view s, std::u16string_view sub) {
  const size_t p = sub.size() == 1 ? s.find(sub[0]) : s.find(sub);
  return p == std::u16string_view::npos ? -1 : static_cast<int>(p);
}

// Copies the entries of one kind (-1: all) in one allocation: adding one by one
// grows the array in fixed steps, a copy of everything per step.
void KbdTakeKind(const CArray<CHotKey, CHotKey&>& source, int iKind, CArray<CHotKey, CHotKey&>& out) {
  auto wanted = [&](const CHotKey& k) { return iKind < 0 || static_cast<int>(k.m_eHotKeyType) == iKind; };
  INT_PTR count = 0;
  for (INT_PTR i = 0; i < source.GetSize(); ++i) count += wanted(source[i]) ? 1 : 0;
  out.SetSize(count);
  INT_PTR at = 0;
  for (INT_PTR i = 0; i < source.GetSize(); ++i)
    if (wanted(source[i])) out[at++] = source[i];
}

// Sorts search numbers that were made in the order of their low 24 bits (the
// place in the scan) by the bits above them, keeping that order among equals:
// so the whole numbers come out sorted. A stable radix sort, 10 bits a pass.
void SortPacked(std::vector<uint64_t>& keys, std::vector<uint64_t>& spare) {
  if (keys.size() < 512) {
    std::sort(keys.begin(), keys.end());
    return;
  }
  constexpr int kPasses = 3, kShift = 24, kBits = 10;
  constexpr size_t kBuckets = size_t{1} << kBits;
  std::vector<size_t> counts(kPasses * kBuckets, 0);
  for (const uint64_t k : keys)
    for (int p = 0; p < kPasses; ++p) ++counts[p * kBuckets + ((k >> (kShift + p * kBits)) & (kBuckets - 1))];
  spare.resize(keys.size());
  for (int p = 0; p < kPasses; ++p) {
    size_t* c = &counts[p * kBuckets];
    if (c[(keys[0] >> (kShift + p * kBits)) & (kBuckets - 1)] == keys.size()) continue;  // one digit for all
    size_t at = 0;
    for (size_t b = 0; b < kBuckets; ++b) {
      const size_t n = c[b];
      c[b] = at;
      at += n;
    }
    for (const uint64_t k : keys) spare[c[(k >> (kShift + p * kBits)) & (kBuckets - 1)]++] = k;
    keys.swap(spare);
  }
}

}  // namespace

bool T_HotKeyMatch::operator<(const T_HotKeyMatch& o) const {
  if (m_iPos != o.m_iPos) return m_iPos < o.m_iPos;
  if (m_HotKey.m_iShowId != o.m_HotKey.m_iShowId) return m_HotKey.m_iShowId < o.m_HotKey.m_iShowId;
  const LONG c = m_HotKey.CompareNoCase(o.m_HotKey);
  if (c != 0) return c < 0;
  return m_iSeq < o.m_iSeq;
}

BEGIN_MESSAGE_MAP(CKeyBoardDlg, CDialogEx)
ON_WM_CLOSE()
ON_WM_ACTIVATE()
ON_EN_CHANGE(CKeyBoardDlg::kEditId, OnEditChange)
ON_WM_CTLCOLOR()
ON_MESSAGE(UM_KEYSPIRIT_DELIVER, OnDeliver)
ON_WM_PAINT()
ON_WM_NCCREATE()
ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

CKeyBoardDlg::CKeyBoardDlg(const CArray<CHotKey, CHotKey&>& aSource, CWnd* pParent, int iKind, uint64_t uSourceRevision)
    : CDialogEx(kTemplateId, pParent) {
  if (iKind < 0) return;
  const int kind = iKind >= 6 ? -1 : iKind;
  if (uSourceRevision != 0) {
    m_pIdx = SharedIndex(aSource, kind, uSourceRevision);
    m_bShared = true;
    return;
  }
  KbdTakeKind(aSource, kind, m_pIdx->aCandidates);
}

CKeyBoardDlg::CKeyBoardDlg(int iKind, CWnd* pParent) : CDialogEx(kTemplateId, pParent) {
  CMainFrame* frame = KbdFrame();
  if (!frame || !GetAppDocument()) return;
  uint64_t revision = 0;
  const CArray<CHotKey, CHotKey&>& source = frame->GetHotKeys(revision);
  const bool all = iKind < 0 || iKind > 5;
  m_pIdx = SharedIndex(source, all ? -1 : iKind, revision);
  m_bShared = true;
}

std::shared_ptr<CKeyBoardDlg::T_Index> CKeyBoardDlg::SharedIndex(const CArray<CHotKey, CHotKey&>& aSource, int iKind,
                                                                 uint64_t uRevision) {
  // the newest index of each source and kind; an older one lives while a spirit holds it
  struct T_Slot {
    const void* pSource;
    int iKind;
    uint64_t uRevision;
    std::shared_ptr<T_Index> pIndex;
  };
  static std::vector<T_Slot> slots;
  for (T_Slot& s : slots)
    if (s.pSource == &aSource && s.iKind == iKind) {
      if (s.uRevision != uRevision) {
        s.uRevision = uRevision;
        s.pIndex = std::make_shared<T_Index>();
        KbdTakeKind(aSource, iKind, s.pIndex->aCandidates);
      }
      return s.pIndex;
    }
  auto index = std::make_shared<T_Index>();
  KbdTakeKind(aSource, iKind, index->aCandidates);
  if (slots.size() >= 8) slots.erase(slots.begin());  // lists gone with their frames
  slots.push_back({&aSource, iKind, uRevision, index});
  return index;
}

CKeyBoardDlg::~CKeyBoardDlg() { Unregister(); }

void CKeyBoardDlg::PrepareSharedIndex(const CArray<CHotKey, CHotKey&>& aSource, int iKind, uint64_t uSourceRevision) {
  if (uSourceRevision == 0 || iKind < 0) return;
  CKeyBoardDlg holder(aSource, nullptr, iKind, uSourceRevision);  // no window: it takes the shared index
  if (holder.m_pIdx->index.size() != static_cast<size_t>(holder.m_pIdx->aCandidates.GetSize()))
    holder.BuildSearchIndex();
}

void CKeyBoardDlg::Unregister() { CUiNotifyCenter::GetInistance().UnRegister(this); }

void CKeyBoardDlg::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, kEditId, m_Edit);
  DDX_Control(pDX, kListId, m_List);
}

CBrush& CKeyBoardDlg::BackBrush() {
  if (!m_brBk.GetSafeHandle()) m_brBk.CreateSolidBrush(m_clrBk);
  return m_brBk;
}

void CKeyBoardDlg::TakeColors() {
  if (CFaceScheme* f = CFaceScheme::Instance()) {
    m_clrText = f->GetSysColor(ESCText);
    m_clrBk = f->GetSysColor(ESCBackground);
  }
}

BOOL CKeyBoardDlg::OnNcCreate(LPCREATESTRUCT lpCreateStruct) {
  TakeColors();
  return CDialogEx::OnNcCreate(lpCreateStruct);
}

BOOL CKeyBoardDlg::OnInitDialog() {
  CDialogEx::OnInitDialog();
  CLanguage::GetInistance().TranslateDialog(m_hWnd, u"146");
  PlaceWindow();
  if (m_msgFirstKey.hwnd && m_Edit.m_hWnd)
    m_Edit.PostMessage(m_msgFirstKey.message, m_msgFirstKey.wParam, m_msgFirstKey.lParam);
  if (m_Edit.m_hWnd) {
    CRect rc;
    m_Edit.GetRect(&rc);
    if (rc.Width() > 20 && rc.Height() > 20) {
      rc.DeflateRect(8, 5);
      m_Edit.SetRect(&rc);
    }
    m_Edit.SetFocus();
  }
  if (m_List.m_hWnd) {
    // rows tall enough for the CJK glyphs of the list's font, with room above and below
    int height = 20;
    CClientDC dc(&m_List);
    CFont* font = m_List.GetFont();
    CFont* old = font ? dc.SelectObject(font) : nullptr;
    TEXTMETRIC tm{};
    if (dc.GetTextMetrics(&tm)) height = std::max(height, static_cast<int>(tm.tmHeight + tm.tmExternalLeading) + 8);
    if (old) dc.SelectObject(old);
    m_List.SendMessage(LB_SETITEMHEIGHT, 0, height);
    m_List.SetSelectionBand(RGB(222, 228, 240));  // a light band under the selected row's red text
  }
  CUiNotifyCenter::GetInistance().Register(this);
  return TRUE;
}

void CKeyBoardDlg::PlaceWindow() {
  CRect client;
  GetClientRect(&client);
  CRect rc;
  if (m_rcPlace.IsRectEmpty()) {
    CMainFrame* frame = KbdFrame();
    auto* bar = frame ? dynamic_cast<CStatusBarEx*>(&frame->GetStatusBar()) : nullptr;
    CRect field;
    if (bar && bar->GetSafeHwnd()) {
      bar->GetEditRect(field);
      bar->ClientToScreen(&field);
    } else if (frame && frame->GetSafeHwnd()) {
      frame->GetWindowRect(&field);
      field.top = field.bottom = field.bottom - 30;
    }
    CRect window;
    GetWindowRect(&window);
    rc.left = field.left;
    rc.bottom = field.bottom;
    rc.right = rc.left + window.Width();
    rc.top = rc.bottom - window.Height();
  } else {
    rc = m_rcPlace;
    const int screen = ::GetSystemMetrics(SM_CYFULLSCREEN);
    if (rc.bottom > screen && screen > rc.Height()) rc.OffsetRect(0, screen - rc.bottom);
  }
  MoveWindow(&rc, TRUE);
}

void CKeyBoardDlg::SetEditText(const CString& StrText) {
  if (!m_Edit.m_hWnd) return;
  m_bSettingText = true;
  m_Edit.SetWindowText(StrText);
  m_bSettingText = false;
}

void CKeyBoardDlg::SetSearchText(const CString& StrText) { RunSearch(StrText); }

void CKeyBoardDlg::OnEditChange() {
  if (m_bSettingText || !m_Edit.m_hWnd) return;
  CString text;
  m_Edit.GetWindowText(text);
  RunSearch(text);
}

void CKeyBoardDlg::RunSearch(const CString& StrText) {
  m_StrText = StrText;
  m_aShown.RemoveAll();
  CString text = StrText;
  text.Trim();
  text = CLanguage::GetInistance().ConvertTS(text, true);
  m_StrText = text;
  if (m_List.m_hWnd) m_List.ResetContent();
  if (text.IsEmpty()) return;
  const std::vector<int> found = FindMatches(text, kMaxRows);
  CMainFrame* frame = KbdFrame();
  CAbsCenterManager* center = frame ? frame->GetCenterManager() : nullptr;
  if (m_List.m_hWnd) m_List.SetRedraw(FALSE);
  int row = 0;
  for (int index : found) {
    if (row >= kMaxRows) break;
    CHotKey entry = m_pIdx->aCandidates[index];
    m_aShown.Add(entry);
    CString padded = entry.m_StrKey;
    while (padded.GetLength() < 6) padded += u' ';
    CString line;
    const int type = static_cast<int>(entry.m_eHotKeyType);
    if (type == EHKTLogicBlock) {
      line = entry.m_StrName;
    } else if (type != EHKTMerch) {
      line = padded + u"    " + entry.m_StrName;
    } else if (!frame) {
      line = padded + u"    " + entry.m_StrName;
    } else {
      CMerch* merch = nullptr;
      if (center && center->GetMerchManager().FindMerch(entry.m_StrKey, entry.m_iParam1, merch) && merch) {
        line = padded + u"    " + entry.m_StrName + u"    ";
        if (merch->m_pMarket) line += merch->m_pMarket->m_MarketInfo.m_StrCnName;
      }
    }
    if (m_List.m_hWnd) {
      m_List.InsertString(row, LgConvertTS(line));
      if (type >= 0 && type <= 4) m_List.SetItemColor(row, m_clrText, m_clrBk, static_cast<E_HotKeyType>(type));
    }
    ++row;
  }
  if (m_List.m_hWnd) {
    m_List.SetRedraw(TRUE);
    // the frame too: the scroll bar comes and goes with the row count
    m_List.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE);
    m_List.SetCurSel(0);
  }
}

void CKeyBoardDlg::BuildSearchIndex() {
  const CArray<CHotKey, CHotKey&>& candidates = m_pIdx->aCandidates;
  const size_t count = static_cast<size_t>(candidates.GetSize());
  std::vector<T_SearchEntry> entries(count);
  size_t chars = 0;
  for (size_t i = 0; i < count; ++i) {
    const CHotKey& entry = candidates[static_cast<INT_PTR>(i)];
    chars += static_cast<size_t>(entry.m_StrKey.GetLength() + entry.m_StrPinyin.GetLength() +
                                 entry.m_StrName.GetLength());
  }
  // the texts in candidate order first (the candidates read once, forwards): key and initials
  // upper-cased as MakeUpper does (a-z), one entry's texts side by side
  std::u16string texts;
  texts.reserve(chars);
  auto put = [&texts](const CString& s, bool upper, uint32_t& at) {
    at = static_cast<uint32_t>(texts.size());
    texts.append(s.GetString(), static_cast<size_t>(s.GetLength()));
    if (upper)
      for (size_t k = at; k < texts.size(); ++k)
        if (texts[k] >= u'a' && texts[k] <= u'z') texts[k] = static_cast<char16_t>(texts[k] - 32);
    return static_cast<uint32_t>(s.GetLength());
  };
  for (size_t i = 0; i < count; ++i) {
    const CHotKey& entry = candidates[static_cast<INT_PTR>(i)];
    T_SearchEntry& e = entries[i];
    e.iCandidate = static_cast<int32_t>(i);
    e.bMerch = entry.m_eHotKeyType == EHKTMerch;
    e.bShortCut = entry.m_eHotKeyType == EHKTShortCut;
    e.iShowId = entry.m_iShowId;
    e.uKeyLen = put(entry.m_StrKey, true, e.uKey);
    if (e.bMerch) e.uPinyinLen = put(entry.m_StrPinyin, true, e.uPinyin);
    e.uNameLen = put(entry.m_StrName, false, e.uName);
    // the length, then up to seven units folded to lower case as CompareNoCase folds them
    const int len = entry.m_StrKey.GetLength();
    uint64_t units[7] = {};
    for (int k = 0; k < len && k < 7; ++k) {
      char16_t c = entry.m_StrKey[k];
      if (c == 0) e.bSlowKey = true;
      if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
      units[k] = c;
    }
    if (len > 7) e.bSlowKey = true;
    e.uKeyHigh = (static_cast<uint64_t>(len) << 48) | (units[0] << 32) | (units[1] << 16) | units[2];
    e.uKeyLow = (units[3] << 48) | (units[4] << 32) | (units[5] << 16) | units[6];
  }
  // the entries stand in the order the search ranks merchs by (show order, key, candidate), their
  // texts too, so that a kept list, mostly runs of that order, is read forwards
  struct T_Rank {
    uint64_t high, low;
    int32_t showId, candidate;
    bool slow;
  };
  std::vector<T_Rank> order(count);
  for (size_t i = 0; i < count; ++i) {
    const T_SearchEntry& e = entries[i];
    order[i] = {e.uKeyHigh, e.uKeyLow, e.iShowId, e.iCandidate, e.bSlowKey};
  }
  // -1, 0, 1: show order, then key as CompareKeys orders it
  auto compare = [&candidates](const T_Rank& x, const T_Rank& y) -> int {
    if (x.showId != y.showId) return x.showId < y.showId ? -1 : 1;
    if (x.slow || y.slow) {
      const LONG c = candidates[x.candidate].CompareNoCase(candidates[y.candidate]);
      return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    if (x.high != y.high) return x.high < y.high ? -1 : 1;
    if (x.low != y.low) return x.low < y.low ? -1 : 1;
    return 0;
  };
  std::sort(order.begin(), order.end(), [&](const T_Rank& x, const T_Rank& y) {
    const int c = compare(x, y);
    return c != 0 ? c < 0 : x.candidate < y.candidate;
  });
  std::vector<T_SearchEntry> ranked(count);
  std::u16string& pool = m_pIdx->pool;
  pool.clear();
  pool.reserve(texts.size());
  uint32_t group = 0;
  for (size_t r = 0; r < count; ++r) {
    constexpr size_t kAhead = 16;
    if (r + kAhead < count) __builtin_prefetch(&entries[static_cast<size_t>(order[r + kAhead].candidate)]);
    if (r + kAhead / 2 < count)
      __builtin_prefetch(texts.data() + entries[static_cast<size_t>(order[r + kAhead / 2].candidate)].uKey);
    T_SearchEntry& e = ranked[r];
    e = entries[static_cast<size_t>(order[r].candidate)];
    if (r > 0 && compare(order[r - 1], order[r]) != 0) ++group;
    e.uGroup = group;
    // the entry's texts stand side by side: moved as one
    const uint32_t at = static_cast<uint32_t>(pool.size());
    pool.append(texts, e.uKey, static_cast<size_t>(e.uKeyLen) + e.uPinyinLen + e.uNameLen);
    e.uName = at + (e.uName - e.uKey);
    if (e.bMerch) e.uPinyin = at + (e.uPinyin - e.uKey);
    e.uKey = at;
  }
  m_pIdx->index = std::move(ranked);
}

bool CKeyBoardDlg::MatchEntry(const T_SearchEntry& e, std::u16string_view typed, std::u16string_view whole,
                              DWORD& bExact) const {
  const std::u16string_view key = PoolText(e.uKey, e.uKeyLen);
  if (key.find(typed) != std::u16string_view::npos) {
    if (key == whole) {
      bExact = 1;
      return true;
    }
    if (!e.bMerch) return true;
    // a code typed without its leading zeros
    const size_t len = key.size(), n = whole.size();
    if (len <= 6 && len > n && key[0] == u'0' && key.find_first_not_of(u'0') >= len - n &&
        key.substr(len - n) == whole)
      bExact = 1;
    return true;
  }
  if (e.bMerch) {
    const std::u16string_view pinyin = PoolText(e.uPinyin, e.uPinyinLen);
    if (pinyin.find(typed) != std::u16string_view::npos) {
      if (pinyin == whole) bExact = 1;
      return true;
    }
  }
  const std::u16string_view name = PoolText(e.uName, e.uNameLen);
  if (name.find(typed) == std::u16string_view::npos) return false;
  if (name == whole) bExact = 1;
  return true;
}

int CKeyBoardDlg::CompareKeys(const T_SearchEntry& x, const T_SearchEntry& y) const {
  if (x.bSlowKey || y.bSlowKey)
    return static_cast<int>(m_pIdx->aCandidates[x.iCandidate].CompareNoCase(m_pIdx->aCandidates[y.iCandidate]));
  if (x.uKeyHigh != y.uKeyHigh) return x.uKeyHigh < y.uKeyHigh ? -1 : 1;
  if (x.uKeyLow != y.uKeyLow) return x.uKeyLow < y.uKeyLow ? -1 : 1;
  return 0;
}

std::vector<int> CKeyBoardDlg::FindMatches(const CString& StrText, size_t nLimit) {
  CString text = StrText;
  text.Trim();
  text.MakeUpper();
  if (text.IsEmpty()) return {};
  if (m_pIdx->index.size() != static_cast<size_t>(m_pIdx->aCandidates.GetSize())) BuildSearchIndex();
  const std::vector<T_SearchEntry>& entries = m_pIdx->index;
  // the search and its kept lists work in places of the index; the caller gets candidates
  auto cut = [&](const std::vector<int>& places) {
    std::vector<int> out(std::min(places.size(), nLimit));
    for (size_t i = 0; i < out.size(); ++i) out[i] = entries[static_cast<size_t>(places[i])].iCandidate;
    return out;
  };
  const std::vector<int>* scan = nullptr;
  if (text.GetLength() > 1) {
    auto two = m_pIdx->cache.find(KbdKey(text.Left(2)));
    if (two != m_pIdx->cache.end()) {
      if (text.GetLength() == 2) return cut(two->second);
      scan = &two->second;
    }
  }
  if (!scan) {
    auto one = m_pIdx->cache.find(KbdKey(text.Left(1)));
    if (one != m_pIdx->cache.end()) {
      if (text.GetLength() == 1) return cut(one->second);
      scan = &one->second;
    }
  }
  // without a kept list every entry is read in the index's order, which stands for candidate
  // order: merchs of one group (all that candidate order breaks ties of) are in it
  const bool everything = !scan;
  const int count = everything ? static_cast<int>(entries.size()) : static_cast<int>(scan->size());
  const bool digits = KbdAllDigits(text);
  std::vector<int> shortCuts;  // exact short cuts ("06", "61"): before everything
  std::vector<int> front;      // other exact non-merchs, latest first
  std::vector<int> back;       // other non-merchs, in scan order
  std::vector<int> exactMerchs;
  // other merchs by place of the match, then show order and code (ties in scan order)
  const std::u16string_view whole = KbdView(text);
  const std::u16string_view typed = whole.substr(0, std::min(whole.size(), whole.find(u'\0')));
  std::vector<T_SearchHit>& others = m_scratch;
  others.clear();
  // while it can, each other merch is one number in its order: its place (126 at most, 127 for
  // none), its group of show order and code, its place in the scan
  bool packed = entries.size() < (size_t{1} << 23) && count < (1 << 24);
  std::vector<uint64_t>& keys = m_keys;
  keys.clear();
  auto placeAt = [&](int seq) { return everything ? seq : (*scan)[static_cast<size_t>(seq)]; };
  auto unpack = [&] {
    for (const uint64_t k : keys) {
      const int seq = static_cast<int>(k & 0xFFFFFF), pos = static_cast<int>(k >> 47);
      const int place = placeAt(seq);
      others.push_back({pos == 127 ? 100000 : pos, entries[static_cast<size_t>(place)].uGroup, seq, place});
    }
    keys.clear();
    packed = false;
  };
  for (int seq = 0; seq < count; ++seq) {
    const size_t place = static_cast<size_t>(placeAt(seq));
    if (!everything) {
      // a kept list comes in runs of the index: fetch its entries and their texts a little ahead
      constexpr int kAhead = 16;
      if (seq + kAhead < count) {
        const size_t ahead = static_cast<size_t>((*scan)[static_cast<size_t>(seq + kAhead)]);
        if (ahead < entries.size()) __builtin_prefetch(&entries[ahead]);
      }
      if (seq + kAhead / 2 < count) {
        const size_t near = static_cast<size_t>((*scan)[static_cast<size_t>(seq + kAhead / 2)]);
        if (near < entries.size()) __builtin_prefetch(m_pIdx->pool.data() + entries[near].uKey);
      }
    }
    if (place >= entries.size()) continue;
    const T_SearchEntry& e = entries[place];
    DWORD exact = 0;
    if (!MatchEntry(e, typed, whole, exact)) continue;
    if (!e.bMerch) {
      if (exact && e.bShortCut)
        shortCuts.push_back(static_cast<int>(place));
      else if (exact)
        front.push_back(static_cast<int>(place));
      else
        back.push_back(static_cast<int>(place));
      continue;
    }
    if (exact) {
      exactMerchs.push_back(static_cast<int>(place));
      continue;
    }
    // the initials are searched upper-cased, as the match itself does
    const int pos = KbdFind(digits ? PoolText(e.uKey, e.uKeyLen) : PoolText(e.uPinyin, e.uPinyinLen), typed);
    if (packed && pos >= 127) unpack();
    if (packed) {
      keys.push_back((static_cast<uint64_t>(pos < 0 ? 127 : pos) << 47) | (static_cast<uint64_t>(e.uGroup) << 24) |
                     static_cast<uint64_t>(seq));
      continue;
    }
    others.push_back({pos < 0 ? 100000 : pos, e.uGroup, seq, static_cast<int>(place)});
  }
  auto candidateOrder = [&](int a, int b) {
    return entries[static_cast<size_t>(a)].iCandidate < entries[static_cast<size_t>(b)].iCandidate;
  };
  if (everything) {
    std::sort(shortCuts.begin(), shortCuts.end(), candidateOrder);
    std::sort(front.begin(), front.end(), candidateOrder);
    std::sort(back.begin(), back.end(), candidateOrder);
  }
  std::reverse(front.begin(), front.end());
  auto otherBefore = [](const T_SearchHit& a, const T_SearchHit& b) {
    if (a.pos != b.pos) return a.pos < b.pos;
    if (a.group != b.group) return a.group < b.group;
    return a.seq < b.seq;
  };
  // exact merchs lead in ascending show order; of one show order a code that is the text itself
  // ("00001" typed) comes before codes the text only fills up with zeros ("000001"), each in
  // candidate order, whatever order the cached prefix scanned them in
  auto exactBefore = [&](int a, int b) {
    const T_SearchEntry& x = entries[static_cast<size_t>(a)];
    const T_SearchEntry& y = entries[static_cast<size_t>(b)];
    if (x.iShowId != y.iShowId) return x.iShowId < y.iShowId;
    const bool sa = PoolText(x.uKey, x.uKeyLen) == whole, sb = PoolText(y.uKey, y.uKeyLen) == whole;
    if (sa != sb) return sa;
    return x.iCandidate < y.iCandidate;
  };
  // the cached prefixes keep every match in order; otherwise only the rows asked for are ordered
  // (the orders are total: the first rows are those of the whole order)
  const bool keep = text.GetLength() <= 2;
  const size_t exactRows = shortCuts.size() < nLimit ? nLimit - shortCuts.size() : 0;
  if (!keep && exactMerchs.size() > exactRows) {
    std::partial_sort(exactMerchs.begin(), exactMerchs.begin() + static_cast<std::ptrdiff_t>(exactRows),
                      exactMerchs.end(), exactBefore);
    exactMerchs.resize(exactRows);
  } else {
    std::sort(exactMerchs.begin(), exactMerchs.end(), exactBefore);
  }
  const size_t ahead = shortCuts.size() + exactMerchs.size() + front.size() + back.size();
  const size_t hits = packed ? keys.size() : others.size();
  const size_t wanted = keep ? hits : std::min(hits, nLimit > ahead ? nLimit - ahead : 0);
  if (packed) {
    // the numbers are unique and hold the whole order
    if (wanted == hits)
      SortPacked(keys, m_keysSorted);
    else if (wanted > 0)
      std::partial_sort(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(wanted), keys.end());
  } else if (wanted == hits) {
    std::sort(others.begin(), others.end(), otherBefore);
  } else if (wanted > 0) {
    std::partial_sort(others.begin(), others.begin() + static_cast<std::ptrdiff_t>(wanted), others.end(), otherBefore);
  }
  std::vector<int> result;
  result.reserve(ahead + wanted);
  result.insert(result.end(), shortCuts.begin(), shortCuts.end());
  result.insert(result.end(), exactMerchs.begin(), exactMerchs.end());
  result.insert(result.end(), front.begin(), front.end());
  result.insert(result.end(), back.begin(), back.end());
  for (size_t i = 0; i < wanted; ++i)
    result.push_back(packed ? placeAt(static_cast<int>(keys[i] & 0xFFFFFF)) : others[i].place);
  if (keep) {
    std::vector<int>& kept = m_pIdx->cache[KbdKey(text)];
    kept = std::move(result);
    return cut(kept);
  }
  return cut(result);
}

void CKeyBoardDlg::MoveSelection(BOOL bUp) {
  if (!m_List.m_hWnd) return;
  const int sel = m_List.GetCurSel();
  if (bUp) {
    if (sel > 0) m_List.SetCurSel(sel - 1);
  } else if (sel + 1 < m_List.GetCount()) {
    m_List.SetCurSel(sel + 1);
  }
}

void CKeyBoardDlg::FocusEdit() {
  if (m_hWnd && IsWindowVisible() && m_Edit.m_hWnd) m_Edit.SetFocus();
}

BOOL CKeyBoardDlg::SendSelectedHotKey() {
  CMainFrame* frame = KbdFrame();
  CWnd* target = frame ? frame->GetKeySpiritTargetWnd() : nullptr;
  if (!frame || !target || !target->GetSafeHwnd()) return FALSE;
  const int sel = m_List.m_hWnd ? m_List.GetCurSel() : -1;
  if (sel < 0 || sel >= m_aShown.GetSize()) return FALSE;
  SetEditText(CString());
  auto* copy = new CHotKey(m_aShown[sel]);
  // a post that cannot be made leaves the copy with us
  if (!::PostMessageW(target->GetSafeHwnd(), WM_KEYSPIRIT_CHOSEN, reinterpret_cast<WPARAM>(copy), 0)) delete copy;
  if (m_bCloseOnAccept) SendMessage(WM_CLOSE);
  return TRUE;
}

LRESULT CKeyBoardDlg::OnDeliver(WPARAM, LPARAM) {
  if (m_hWnd) SendSelectedHotKey();
  return 0;
}

BOOL CKeyBoardDlg::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN) {
    switch (pMsg->wParam) {
      case VK_UP:
        MoveSelection(TRUE);
        if (m_Edit.m_hWnd) m_Edit.PostMessage(WM_KEYDOWN, VK_RIGHT, 0);
        break;
      case VK_ESCAPE:
        SendMessage(WM_CLOSE);
        if (CWnd* main = AfxGetMainWnd()) main->SetFocus();
        return TRUE;
      case VK_DOWN: MoveSelection(FALSE); break;
      case VK_RETURN:
        if (SendSelectedHotKey()) return TRUE;
        // nothing to deliver: the dialog's OK closes it
        PostMessage(WM_COMMAND, IDOK, 0);
        return TRUE;
      default: break;
    }
  } else if (pMsg->message == WM_MOUSEWHEEL) {
    MoveSelection(static_cast<short>(HIWORD(pMsg->wParam)) < 0 ? FALSE : TRUE);
  } else if (pMsg->message == WM_LBUTTONDBLCLK && m_List.m_hWnd && pMsg->hwnd == m_List.m_hWnd) {
    if (SendSelectedHotKey()) return TRUE;
  }
  return CDialogEx::PreTranslateMessage(pMsg);
}

void CKeyBoardDlg::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
  CDialogEx::OnActivate(nState, pWndOther, bMinimized);
  if (nState == WA_INACTIVE && m_hWnd && !m_bClosing) PostMessage(WM_CLOSE);
}

void CKeyBoardDlg::OnKillFocus(CWnd* pNewWnd) {
  CDialogEx::OnKillFocus(pNewWnd);
  if (m_hWnd && !m_bClosing) PostMessage(WM_CLOSE);
}

void CKeyBoardDlg::OnClose() {
  if (m_bClosing || !m_hWnd) return;
  m_bClosing = true;
  Unregister();
  if (!m_bShared) m_pIdx->cache.clear();
  CMainFrame* frame = KbdFrame();
  if (frame) {
    frame->ForgetKeySpiritDlg(this);
    if (auto* bar = dynamic_cast<CStatusBarEx*>(&frame->GetStatusBar()); bar && bar->GetSafeHwnd())
      bar->SetEditText(CString());
  }
  if (m_pParentWnd && m_pParentWnd->GetSafeHwnd()) m_pParentWnd->PostMessage(WM_KEYSPIRIT_CLOSED, 0, 0);
  SetEditText(CString());
  if (m_List.m_hWnd) m_List.ResetContent();
  m_aShown.RemoveAll();
  DestroyWindow();
}

void CKeyBoardDlg::OnOK() {
  Unregister();
  m_bClosing = true;
  SendSelectedHotKey();
  if (m_hWnd) DestroyWindow();
}

void CKeyBoardDlg::OnCancel() {
  Unregister();
  m_bClosing = true;
  if (m_hWnd) DestroyWindow();
}

void CKeyBoardDlg::PostNcDestroy() {
  Unregister();
  if (CMainFrame* frame = KbdFrame()) frame->ForgetKeySpiritDlg(this);
  CDialogEx::PostNcDestroy();
  delete this;
}

HBRUSH CKeyBoardDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  CDialogEx::OnCtlColor(pDC, pWnd, nCtlColor);
  if (pDC) {
    pDC->SetTextColor(m_clrText);
    pDC->SetBkColor(m_clrBk);
  }
  return static_cast<HBRUSH>(BackBrush().GetSafeHandle());
}

void CKeyBoardDlg::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  unsigned long clr = m_clrBk;
  CSkinManager::Ins().GetOneColor(static_cast<E_SkinOneColor>(10), clr);
  dc.FillSolidRect(rc, clr);
}

bool CKeyBoardDlg::UiNotifyUpdate() {
  if (!m_hWnd) return true;
  CLanguage::GetInistance().TranslateDialog(m_hWnd, u"146");
  OnEditChange();
  return true;
}

void CKeyBoardDlg::SkinNotifyUpdate(const E_SkinFaceUpdate& eKind) {
  if (static_cast<int>(eKind) != 2 || !m_hWnd) return;
  TakeColors();
  if (m_brBk.GetSafeHandle()) m_brBk.DeleteObject();
  BackBrush();
  Invalidate();
  ResetSkin(0);
}
