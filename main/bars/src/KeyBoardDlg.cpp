#include "KeyBoardDlg.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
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

// The place of the match of a merch whose code or initials do not hold the text.
constexpr int kNoPlace = 100000;

// The first place in [from, end) where the unit c stands in p, or end. It reads whole steps of
// kPoolStep units: p + end is followed by at least a step more of the pool.
constexpr size_t kPoolStep = 8;
size_t KbdNext(const char16_t* p, size_t from, size_t end, char16_t c) {
#if defined(__SSE2__)
  const __m128i unit = _mm_set1_epi16(static_cast<short>(c));
  for (size_t k = from; k < end; k += kPoolStep) {
    const __m128i step = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k));
    const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(step, unit)));
    if (mask) return std::min(end, k + static_cast<size_t>(__builtin_ctz(mask)) / 2);
  }
  return end;
#else
  for (size_t k = from; k < end; ++k)
    if (p[k] == c) return k;
  return end;
#endif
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
    QueueBuild(*m_pIdx);  // unprepared: the worker begins it while the window is made
    return;
  }
  m_pIdx->pCandidates = TakeKind(aSource, kind);
}

CKeyBoardDlg::CKeyBoardDlg(int iKind, CWnd* pParent) : CDialogEx(kTemplateId, pParent) {
  CMainFrame* frame = KbdFrame();
  if (!frame || !GetAppDocument()) return;
  uint64_t revision = 0;
  const CArray<CHotKey, CHotKey&>& source = frame->GetHotKeys(revision);
  const bool all = iKind < 0 || iKind > 5;
  m_pIdx = SharedIndex(source, all ? -1 : iKind, revision);
  m_bShared = true;
  QueueBuild(*m_pIdx);
}

// An index in the worker's hands: queued, being made, or made (or passed by: a
// search took it before the worker began, and made it itself). Held by the
// index that asked (UI thread) and, while it makes it, by the worker; the
// candidates never change, the rest is under lock.
struct CKeyBoardDlg::T_Build {
  std::shared_ptr<const T_Candidates> pCandidates;
  std::mutex lock;
  std::condition_variable ended;
  enum E_State { kQueued, kMaking, kMade } eState = kQueued;  // under lock
  std::shared_ptr<const T_Built> pBuilt;                      // under lock, once made (null: the worker could not)
};

// The one worker thread that makes the shared indexes, in the order they were
// asked for, and frees the indexes of old lists nobody holds; it passes by
// those nobody holds any more and stops, leaving the one in hand unmade, when
// the process ends. Queue, Free and Hold are called on the UI thread; the
// thread starts at the first request and is stopped and joined by the
// destructor (a function's static, as the process ends); the queues under
// m_lock.
class CKeyBoardDlg::CIndexWorker {
 public:
  static CIndexWorker& Instance() {
    static CIndexWorker worker;
    return worker;
  }
  CIndexWorker(const CIndexWorker&) = delete;
  CIndexWorker& operator=(const CIndexWorker&) = delete;
  ~CIndexWorker() {
    {
      std::lock_guard<std::mutex> hold(m_lock);
      m_bStop = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable()) m_thread.join();
  }
  // false when no thread could be started
  bool Queue(const std::shared_ptr<T_Build>& pBuild) {
    std::lock_guard<std::mutex> hold(m_lock);
    if (!m_thread.joinable()) {
      try {
        m_thread = std::thread([this] { Run(); });
      } catch (const std::system_error&) {
        return false;
      }
    }
    m_jobs.push_back(pBuild);
    m_wake.notify_one();
    return true;
  }
  // Frees what only the caller held, on the worker (a list's copy is large).
  void Free(std::shared_ptr<const void> pGone) {
    std::lock_guard<std::mutex> hold(m_lock);
    if (!m_thread.joinable()) return;  // freed by the caller
    m_frees.push_back(std::move(pGone));
    m_wake.notify_one();
  }
  void Hold(bool bHold) {
    {
      std::lock_guard<std::mutex> hold(m_lock);
      m_bHold = bHold;
    }
    m_wake.notify_all();
  }

 private:
  CIndexWorker() = default;
  void Run() {
    std::unique_lock<std::mutex> hold(m_lock);
    for (;;) {
      m_wake.wait(hold, [this] { return m_bStop || (!m_bHold && !m_jobs.empty()) || !m_frees.empty(); });
      if (m_bStop) return;
      if (m_bHold || m_jobs.empty()) {
        std::shared_ptr<const void> gone = std::move(m_frees.front());
        m_frees.pop_front();
        hold.unlock();
        gone.reset();
        hold.lock();
        continue;
      }
      std::shared_ptr<T_Build> build = m_jobs.front().lock();
      m_jobs.pop_front();
      hold.unlock();
      if (build) Make(build);
      build.reset();  // the last holder frees it outside the lock
      hold.lock();
    }
  }
  void Make(const std::shared_ptr<T_Build>& build) {
    {
      std::lock_guard<std::mutex> hold(build->lock);
      if (build->eState != T_Build::kQueued) return;
      build->eState = T_Build::kMaking;
    }
    std::shared_ptr<const T_Built> built;
    try {
      // given up when the process ends or the index's last holder went (the worker holds the only reference)
      built = MakeSearchIndex(*build->pCandidates, [&] { return m_bStop.load() || build.use_count() == 1; });
    } catch (const std::exception&) {
      built.reset();  // the first search makes it
    }
    {
      std::lock_guard<std::mutex> hold(build->lock);
      build->pBuilt = std::move(built);
      build->eState = T_Build::kMade;
    }
    build->ended.notify_all();
  }

  std::mutex m_lock;
  std::condition_variable m_wake;
  std::deque<std::weak_ptr<T_Build>> m_jobs;        // under m_lock
  std::deque<std::shared_ptr<const void>> m_frees;  // under m_lock
  bool m_bHold = false;                             // under m_lock
  std::atomic<bool> m_bStop{false};                 // set under m_lock
  std::thread m_thread;                             // under m_lock
};

std::shared_ptr<const CKeyBoardDlg::T_Candidates> CKeyBoardDlg::TakeKind(const CArray<CHotKey, CHotKey&>& aSource,
                                                                         int iKind) {
  auto candidates = std::make_shared<T_Candidates>();
  KbdTakeKind(aSource, iKind, *candidates);
  return candidates;
}

std::shared_ptr<CKeyBoardDlg::T_Index> CKeyBoardDlg::SharedIndex(const CArray<CHotKey, CHotKey&>& aSource, int iKind,
                                                                 uint64_t uRevision, bool bMake) {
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
        if (!bMake) return nullptr;
        s.uRevision = uRevision;
        // the old list's index, when no spirit holds it, goes on the worker (every index is held on this thread)
        if (s.pIndex.use_count() == 1) CIndexWorker::Instance().Free(std::move(s.pIndex));
        s.pIndex = std::make_shared<T_Index>();
        s.pIndex->pCandidates = TakeKind(aSource, iKind);
      }
      return s.pIndex;
    }
  if (!bMake) return nullptr;
  auto index = std::make_shared<T_Index>();
  index->pCandidates = TakeKind(aSource, iKind);
  if (slots.size() >= 8) slots.erase(slots.begin());  // lists gone with their frames
  slots.push_back({&aSource, iKind, uRevision, index});
  return index;
}

CKeyBoardDlg::~CKeyBoardDlg() { Unregister(); }

void CKeyBoardDlg::PrepareSharedIndex(const CArray<CHotKey, CHotKey&>& aSource, int iKind, uint64_t uSourceRevision) {
  if (uSourceRevision == 0 || iKind < 0) return;
  QueueBuild(*SharedIndex(aSource, iKind >= 6 ? -1 : iKind, uSourceRevision));
}

void CKeyBoardDlg::QueueBuild(T_Index& index) {
  if (index.pBuilt || index.pBuild || index.pCandidates->IsEmpty()) return;
  auto build = std::make_shared<T_Build>();
  build->pCandidates = index.pCandidates;
  if (CIndexWorker::Instance().Queue(build)) index.pBuild = std::move(build);
}

bool CKeyBoardDlg::IsSharedIndexMade(const CArray<CHotKey, CHotKey&>& aSource, int iKind, uint64_t uSourceRevision) {
  if (uSourceRevision == 0 || iKind < 0) return false;
  const std::shared_ptr<T_Index> index = SharedIndex(aSource, iKind >= 6 ? -1 : iKind, uSourceRevision, false);
  if (!index) return false;
  if (!index->pBuilt && index->pBuild) {
    T_Build& build = *index->pBuild;
    std::lock_guard<std::mutex> hold(build.lock);
    if (build.eState == T_Build::kMade) index->pBuilt = build.pBuilt;
  }
  if (index->pBuilt) index->pBuild.reset();
  return index->pBuilt != nullptr;
}

void CKeyBoardDlg::HoldIndexWorker(bool bHold) { CIndexWorker::Instance().Hold(bHold); }

const CKeyBoardDlg::T_Built& CKeyBoardDlg::SearchIndex() {
  T_Index& idx = *m_pIdx;
  if (!idx.pBuilt && idx.pBuild) {
    const std::shared_ptr<T_Build> build = std::move(idx.pBuild);
    std::unique_lock<std::mutex> hold(build->lock);
    if (build->eState == T_Build::kQueued) build->eState = T_Build::kMade;  // not begun: made here, passed by there
    build->ended.wait(hold, [&] { return build->eState == T_Build::kMade; });
    idx.pBuilt = build->pBuilt;
  }
  if (!idx.pBuilt) idx.pBuilt = MakeSearchIndex(*idx.pCandidates, {});
  return *idx.pBuilt;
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
    CHotKey entry = (*m_pIdx->pCandidates)[index];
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

std::shared_ptr<const CKeyBoardDlg::T_Built> CKeyBoardDlg::MakeSearchIndex(const T_Candidates& candidates,
                                                                           const std::function<bool()>& bStop) {
  auto stopped = [&bStop] { return bStop && bStop(); };
  const size_t count = static_cast<size_t>(candidates.GetSize());
  // what orders the merchs: show order, then the key's length and up to seven units folded to
  // lower case as CompareNoCase folds them (slow: a longer key or one holding a nul, compared as
  // strings), then candidate order
  struct T_Rank {
    uint64_t high, low;
    int32_t showId, candidate;
    bool slow;
  };
  std::vector<T_Rank> order(count);
  std::vector<T_SearchEntry> entries(count);
  // the texts in candidate order first (the candidates read once, forwards): key and initials
  // upper-cased as MakeUpper does (a-z), one entry's texts side by side
  std::u16string texts;
  texts.reserve(count * 16);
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
    T_Rank& r = order[i];
    const int len = entry.m_StrKey.GetLength();
    uint64_t units[7] = {};
    r.slow = len > 7;
    for (int k = 0; k < len && k < 7; ++k) {
      char16_t c = entry.m_StrKey[k];
      if (c == 0) r.slow = true;
      if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
      units[k] = c;
    }
    r.high = (static_cast<uint64_t>(len) << 48) | (units[0] << 32) | (units[1] << 16) | units[2];
    r.low = (units[3] << 48) | (units[4] << 32) | (units[5] << 16) | units[6];
    r.showId = entry.m_iShowId;
    r.candidate = static_cast<int32_t>(i);
  }
  // -1, 0, 1: show order, then key as CHotKey::CompareNoCase orders them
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
  if (stopped()) return nullptr;
  std::sort(order.begin(), order.end(), [&](const T_Rank& x, const T_Rank& y) {
    const int c = compare(x, y);
    return c != 0 ? c < 0 : x.candidate < y.candidate;
  });
  if (stopped()) return nullptr;
  // the entries stand in that order, their texts too, so that a kept list, mostly runs of that
  // order, is read forwards
  auto built = std::make_shared<T_Built>();
  std::vector<T_SearchEntry>& ranked = built->index;
  ranked.resize(count);
  std::u16string& pool = built->pool;
  pool.reserve(texts.size() + kPoolStep);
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
  pool.append(kPoolStep, u'\0');  // room for a whole step of KbdNext past the last text
  return built;
}

bool CKeyBoardDlg::MatchEntry(const T_Built& b, const T_SearchEntry& e, std::u16string_view typed,
                              std::u16string_view whole, DWORD& bExact) {
  // the key, the initials (merchs) and the name stand side by side in the pool, in the order
  // they are tried: the first place of the text within one of them tells which holds it first
  const char16_t* texts = b.pool.data() + e.uKey;
  const size_t keyEnd = e.uKeyLen, pinyinEnd = keyEnd + e.uPinyinLen, end = pinyinEnd + e.uNameLen;
  size_t at = 0;
  if (!typed.empty()) {
    for (at = KbdNext(texts, 0, end, typed[0]); at < end; at = KbdNext(texts, at + 1, end, typed[0])) {
      const size_t fieldEnd = at < keyEnd ? keyEnd : at < pinyinEnd ? pinyinEnd : end;
      if (at + typed.size() <= fieldEnd && std::u16string_view(texts + at + 1, typed.size() - 1) == typed.substr(1))
        break;
    }
    if (at >= end) return false;
  }
  if (at < keyEnd || typed.empty()) {
    const std::u16string_view key = PoolText(b, e.uKey, e.uKeyLen);
    if (key == whole) {
      bExact = 1;
      return true;
    }
    if (!e.bMerch) return true;
    // a code typed without its leading zeros
    const size_t len = key.size(), n = whole.size();
    if (len <= 6 && len > n && key[0] == u'0' && key.find_first_not_of(u'0') >= len - n && key.substr(len - n) == whole)
      bExact = 1;
    return true;
  }
  if (at < pinyinEnd) {
    if (PoolText(b, e.uPinyin, e.uPinyinLen) == whole) bExact = 1;
    return true;
  }
  if (PoolText(b, e.uName, e.uNameLen) == whole) bExact = 1;
  return true;
}

bool CKeyBoardDlg::T_Rank::operator<(const T_Rank& o) const {
  return std::lexicographical_compare(part, part + count, o.part, o.part + o.count);
}

void CKeyBoardDlg::AppendRank(const T_Built& b, const T_SearchEntry& e, const std::vector<T_Level>& levels,
                              size_t level, int sign, T_Rank& rank) {
  auto put = [&](int64_t v) {
    if (rank.count < static_cast<int>(std::size(rank.part))) rank.part[rank.count++] = sign * v;
  };
  // below every kept prefix the order is the candidates'
  if (level == levels.size()) return put(e.iCandidate);
  const T_Level& at = levels[level];
  DWORD exact = 0;
  MatchEntry(b, e, at.typed, at.whole, exact);  // it matches: it matches a longer text
  if (!e.bMerch) {
    // exact short cuts, exact others latest first, the rest
    const int kind = exact && e.bShortCut ? 0 : exact ? 2 : 3;
    put(kind);
    if (kind == 2) sign = -sign;
    return AppendRank(b, e, levels, level + 1, sign, rank);
  }
  if (exact) {
    put(1);
    put(e.iShowId);
    put(PoolText(b, e.uKey, e.uKeyLen) == at.whole ? 0 : 1);
    return put(e.iCandidate);
  }
  int pos = KbdFind(at.digits ? PoolText(b, e.uKey, e.uKeyLen) : PoolText(b, e.uPinyin, e.uPinyinLen), at.typed);
  if (pos < 0) pos = kNoPlace;
  put(4);
  put(pos);
  put(e.uGroup);
  AppendRank(b, e, levels, level + 1, sign, rank);
}

std::vector<int> CKeyBoardDlg::FindMatches(const CString& StrText, size_t nLimit) {
  CString text = StrText;
  text.Trim();
  text.MakeUpper();
  if (text.IsEmpty()) return {};
  const T_Built& built = SearchIndex();
  const std::vector<T_SearchEntry>& entries = built.index;
  std::map<std::u16string, T_Kept>& cache = m_pIdx->cache;
  const std::u16string_view whole = KbdView(text);
  // A text of one or two characters is kept with the kept prefix it followed (two characters,
  // else one, else none): a later text follows the order of its kept prefix, ties of the text's
  // own order in that order, and so on down to candidate order. The levels: the text, then
  // each prefix it follows.
  std::vector<T_Level> levels;
  auto level = [](std::u16string_view w) {
    T_Level l;
    l.whole = w;
    l.typed = w.substr(0, std::min(w.size(), w.find(u'\0')));
    l.digits = std::all_of(w.begin(), w.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
    return l;
  };
  auto keptFollows = [&](size_t n) -> int {
    auto it = cache.find(std::u16string(whole.substr(0, n)));
    return it == cache.end() ? -1 : it->second.iFollows;
  };
  const bool keep = whole.size() <= 2;
  int follows = keep ? keptFollows(whole.size()) : -1;
  const bool known = follows >= 0;
  if (known) {
    // asked before for as many rows, or it had fewer
    const T_Kept& kept = cache.find(std::u16string(whole))->second;
    if (nLimit <= kept.nAsked || kept.rows.size() < kept.nAsked)
      return std::vector<int>(kept.rows.begin(),
                              kept.rows.begin() + static_cast<std::ptrdiff_t>(std::min(nLimit, kept.rows.size())));
  }
  if (!known) {
    follows = 0;
    if (whole.size() > 2 && keptFollows(2) >= 0)
      follows = 2;
    else if (whole.size() > 1 && keptFollows(1) >= 0)
      follows = 1;
  }
  levels.push_back(level(whole));
  for (int n = follows; n > 0; n = std::max(keptFollows(static_cast<size_t>(n)), 0))
    levels.push_back(level(whole.substr(0, static_cast<size_t>(n))));
  if (keep && !known) cache[std::u16string(whole)].iFollows = follows;
  if (nLimit == 0) return {};
  const std::u16string_view typed = levels[0].typed;
  const bool digits = levels[0].digits;

  std::vector<int> shortCuts;  // exact short cuts ("06", "61"): before everything
  std::vector<int> front;      // other exact non-merchs, latest first
  std::vector<int> back;       // other non-merchs
  std::vector<int> exactMerchs;
  // other merchs by place of the match (a bucket for each of the first places, a map for the
  // farther ones, the last bucket for none), then show order and code: the index's order, so
  // each bucket fills in order and keeps only the rows the list can show (and its last group whole)
  constexpr size_t kBuckets = 128;
  std::vector<std::vector<int>>& buckets = m_buckets;
  buckets.resize(kBuckets + 1);
  for (std::vector<int>& b : buckets) b.clear();
  std::map<int, std::vector<int>> farther;  // places of the match past the buckets
  auto add = [&](std::vector<int>& b, size_t place) {
    if (b.size() < nLimit || entries[static_cast<size_t>(b.back())].uGroup == entries[place].uGroup)
      b.push_back(static_cast<int>(place));
  };
  for (size_t place = 0; place < entries.size(); ++place) {
    const T_SearchEntry& e = entries[place];
    DWORD exact = 0;
    if (!MatchEntry(built, e, typed, whole, exact)) continue;
    if (!e.bMerch) {
      (exact && e.bShortCut ? shortCuts : exact ? front : back).push_back(static_cast<int>(place));
      continue;
    }
    if (exact) {
      exactMerchs.push_back(static_cast<int>(place));
      continue;
    }
    // the initials are searched upper-cased, as the match itself does
    const int pos =
        KbdFind(digits ? PoolText(built, e.uKey, e.uKeyLen) : PoolText(built, e.uPinyin, e.uPinyinLen), typed);
    if (pos >= 0 && static_cast<size_t>(pos) < kBuckets)
      add(buckets[static_cast<size_t>(pos)], place);
    else if (pos >= 0 && pos < kNoPlace)
      add(farther[pos], place);
    else
      add(buckets[kBuckets], place);
  }
  // ties of the text's own order go by the order of the prefix it follows
  const bool follow = levels.size() > 1;
  auto rankOf = [&](int place) {
    T_Rank r;
    AppendRank(built, entries[static_cast<size_t>(place)], levels, 1, 1, r);
    return r;
  };
  auto byRank = [&](std::vector<int>& places, bool descending) {
    if (!follow) {
      std::sort(places.begin(), places.end(), [&](int a, int b) {
        return entries[static_cast<size_t>(a)].iCandidate < entries[static_cast<size_t>(b)].iCandidate;
      });
    } else {
      std::vector<std::pair<T_Rank, int>> ranked;
      ranked.reserve(places.size());
      for (int p : places) ranked.emplace_back(rankOf(p), p);
      std::sort(ranked.begin(), ranked.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
      for (size_t i = 0; i < places.size(); ++i) places[i] = ranked[i].second;
    }
    if (descending) std::reverse(places.begin(), places.end());
  };
  byRank(shortCuts, false);
  byRank(front, true);
  byRank(back, false);
  // exact merchs lead in ascending show order; of one show order a code that is the text itself
  // ("00001" typed) comes before codes the text only fills up with zeros ("000001"), each in
  // candidate order, whatever order a kept prefix had them in
  auto exactBefore = [&](int a, int b) {
    const T_SearchEntry& x = entries[static_cast<size_t>(a)];
    const T_SearchEntry& y = entries[static_cast<size_t>(b)];
    if (x.iShowId != y.iShowId) return x.iShowId < y.iShowId;
    const bool sa = PoolText(built, x.uKey, x.uKeyLen) == whole, sb = PoolText(built, y.uKey, y.uKeyLen) == whole;
    if (sa != sb) return sa;
    return x.iCandidate < y.iCandidate;
  };
  const size_t exactRows = shortCuts.size() < nLimit ? nLimit - shortCuts.size() : 0;
  if (exactMerchs.size() > exactRows) {
    std::partial_sort(exactMerchs.begin(), exactMerchs.begin() + static_cast<std::ptrdiff_t>(exactRows),
                      exactMerchs.end(), exactBefore);
    exactMerchs.resize(exactRows);
  } else {
    std::sort(exactMerchs.begin(), exactMerchs.end(), exactBefore);
  }
  std::vector<int> result;
  auto take = [&](const std::vector<int>& places) {
    for (int p : places) {
      if (result.size() >= nLimit) return;
      result.push_back(p);
    }
  };
  take(shortCuts);
  take(exactMerchs);
  take(front);
  take(back);
  // a bucket in order: the members of a group (side by side) by the prefix's order
  auto takeBucket = [&](std::vector<int>& b) {
    if (result.size() >= nLimit || b.empty()) return;
    if (follow) {
      for (size_t i = 0; i < b.size() && i < nLimit - result.size();) {
        size_t j = i + 1;
        const uint32_t group = entries[static_cast<size_t>(b[i])].uGroup;
        while (j < b.size() && entries[static_cast<size_t>(b[j])].uGroup == group) ++j;
        if (j - i > 1) {
          std::vector<int> run(b.begin() + static_cast<std::ptrdiff_t>(i), b.begin() + static_cast<std::ptrdiff_t>(j));
          byRank(run, false);
          std::copy(run.begin(), run.end(), b.begin() + static_cast<std::ptrdiff_t>(i));
        }
        i = j;
      }
    }
    take(b);
  };
  for (size_t k = 0; k < kBuckets; ++k) takeBucket(buckets[k]);
  // none ranks as a place past every key, beside a real one as far (never met)
  auto same = farther.find(kNoPlace);
  if (same != farther.end()) {
    std::vector<int> both;
    std::merge(same->second.begin(), same->second.end(), buckets[kBuckets].begin(), buckets[kBuckets].end(),
               std::back_inserter(both));
    buckets[kBuckets].swap(both);
    farther.erase(same);
  }
  for (auto& [pos, b] : farther)
    if (pos < kNoPlace) takeBucket(b);
  takeBucket(buckets[kBuckets]);
  for (auto& [pos, b] : farther)
    if (pos > kNoPlace) takeBucket(b);
  for (int& p : result) p = entries[static_cast<size_t>(p)].iCandidate;
  if (keep) {
    T_Kept& kept = cache[std::u16string(whole)];
    kept.nAsked = nLimit;
    kept.rows = result;
  }
  return result;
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
