/*
 * Serves offline K-lines, ticks, realtime prices and public files, and lets one writer thread
 * bring queued data to disk. Queue calls take just m_LockQueue and return; the writer, or the next
 * K-line or tick read or write, swaps the queue out, merges its blocks into the memory buffers and
 * saves the changed ones. K-lines, ticks and realtime prices each have a lock for their buffers;
 * where it is held together with m_LockQueue or m_LockCalendar it is taken first, as the reverse
 * order could deadlock. Construct starts the writer; without it the destructor empties the queues.
 */
#include "OfflineDataManager.h"

#include "AfxTime.h"
#include "Clock.h"
#include "FileSystem.h"
#include "MerchKLineNode.h"
#include "MerchTimeSales.h"
#include "OfflineCalendar.h"
#include "OfflineFileBuffer.h"
#include "OfflineFiles.h"
#include "OfflineMerge.h"

#include <cstring>
#include <vector>

using namespace offlinestore;

namespace {

// The buffer with the key, else a new one loaded from its file (left empty
// when `load` is false: the caller replaces its content whole), evicting the
// least recently loaded or written buffer when the list is full.
template <class B, class Match, class Make>
B* FindOrLoad(CArray<B*>& list, Match match, Make make, bool load = true) {
  // A hit leaves m_dwLastUse alone, so reading does not protect a buffer from eviction.
  for (INT_PTR i = 0; i < list.GetSize(); ++i)
    if (match(*list[i])) return list[i];
  // Eviction may free a buffer that an earlier call returned, so a returned pointer holds only
  // under the list's lock and until another key is looked up in that list.
  if (list.GetSize() >= COfflineDataManager::KMaxBuffers) {
    INT_PTR oldest = 0;
    for (INT_PTR i = 1; i < list.GetSize(); ++i)
      if (list[i]->m_dwLastUse < list[oldest]->m_dwLastUse) oldest = i;
    // Nothing is written here: K-line and tick callers save a changed buffer before they look up
    // another key, and WriterPass keeps its own copies of the prices.
    delete list[oldest];
    list.RemoveAt(oldest);
  }
  B* b = make();
  if (load) b->Load();
  list.Add(b);
  return b;
}

template <class B>
void DeleteAll(CArray<B*>& list) {
  for (INT_PTR i = 0; i < list.GetSize(); ++i) delete list[i];
  list.RemoveAll();
}

template <class R>
void CopyRange(const CArray<R>& from, long first, long last, CArray<R>& out) {
  out.RemoveAll();
  // An index below 0 means that a search found nothing. first > last happens when the range falls
  // between two records: with times 10 and 20, a range of 12 to 18 gives first 1 and last 0, and
  // the result stays empty.
  if (first < 0 || first > last || last >= (long)from.GetSize()) return;
  // Both ends count, so 3 to 5 gives 3 records. They are copied as raw bytes, so R must stay a
  // type that owns no memory.
  out.SetSize(last - first + 1);
  std::memcpy(static_cast<void*>(out.GetData()), from.GetData() + first, (size_t)(last - first + 1) * sizeof(R));
}

// The run next to a time: lCount records ending at the last one at or before
// it (lCount < 0), or starting at the first one at or after it (lCount > 0).
template <class R, class FindLE, class FindGE>
void CopyNear(const CArray<R>& from, long lCount, FindLE lastAtOrBefore, FindGE firstAtOrAfter, CArray<R>& out) {
  out.RemoveAll();
  const long n = (long)from.GetSize();
  if (lCount < 0) {
    const long e = lastAtOrBefore();
    if (e < 0) return;
    // With e = 9 and lCount = -4, f is 6 and records 6 to 9 are copied; with lCount = -20, f = -10
    // becomes 0 and the run is shorter than asked.
    long f = e + lCount + 1;
    if (f < 0) f = 0;
    CopyRange(from, f, e, out);
  } else if (lCount > 0) {
    const long f = firstAtOrAfter();
    if (f < 0) return;
    // With f = 6 and lCount = 4, e is 9; in a series of 8 records it is cut to 7 and two records
    // come out.
    long e = f + lCount - 1;
    if (e > n - 1) e = n - 1;
    CopyRange(from, f, e, out);
  }
}

void DeleteIfExists(const CString& path) {
  if (!path.IsEmpty() && PathFileExistsW(path)) DeleteFileW(path);
}

}  // namespace

void COfflineDataManager::Writer::Run() {
  COfflineDataManager& m = m_owner;
  for (;;) {
    // Read before the queues are emptied: when it is true, the passes below still take what was
    // queued before the stop. Read after them, a block queued between the last pass and the stop
    // could stay unwritten.
    const bool stop = m.m_bStop.load();
    m.FlushQueuedKLines();
    m.FlushQueuedTicks();
    m.FlushQueuedPublicFiles();
    m.WriterPass();
    if (stop) return;
    std::unique_lock<std::mutex> lock(m.m_LockWake);
    // Queue calls do not signal m_Wake, so new data may wait for KWriterPauseMs; the predicate
    // lets just a stop end the pause early.
    qtclock::WaitUntil(lock, m.m_Wake, qtclock::NowMs() + KWriterPauseMs, [&m] { return m.m_bStop.load(); });
  }
}

COfflineDataManager::COfflineDataManager() : m_Writer(*this), m_Thread("OfflineDataWriter", &m_Writer) {}

COfflineDataManager::~COfflineDataManager() {
  {
    // The flag is set under the lock the writer waits with; otherwise the notify could fall
    // between its test of the flag and its sleep, and the join would have to sit out the pause.
    std::lock_guard<std::mutex> lock(m_LockWake);
    m_bStop.store(true);
  }
  m_Wake.notify_all();
  // The writer must have ended before the buffers are deleted below, since its last round still
  // merges into them.
  if (m_bStarted) m_Thread.Join();
  if (!m_bStarted) {  // nothing ran the queues
    FlushQueuedKLines();
    FlushQueuedTicks();
    FlushQueuedPublicFiles();
    WriterPass();
  }
  DeleteAll(m_aKLineBuffers);
  DeleteAll(m_aTickBuffers);
  DeleteAll(m_aRealtimeBuffers);
}

// A repeated call gives 1 without a second thread. A failed start gives 0 and leaves m_bStarted
// false, so the destructor does the writing itself.
unsigned long COfflineDataManager::Construct() {
  if (m_bStarted) return 1;
  m_bStarted = m_Thread.Start();
  return m_bStarted ? 1 : 0;
}

// A market's calendar is replaced, not changed: a merge that already got the old one from
// CalendarOf keeps it alive through its shared_ptr.
void COfflineDataManager::SetMarketInfo(const CMarketInfo& info) {
  auto calendar = std::make_shared<const COfflineCalendar>(info);
  std::lock_guard<std::mutex> lock(m_LockCalendar);
  m_mapCalendars[info.m_iMarketId] = std::move(calendar);
}

// Gives null for a market that SetMarketInfo was not called for; the merges accept that.
std::shared_ptr<const COfflineCalendar> COfflineDataManager::CalendarOf(long m) {
  std::lock_guard<std::mutex> lock(m_LockCalendar);
  auto it = m_mapCalendars.find(m);
  return it == m_mapCalendars.end() ? nullptr : it->second;
}

// m_LockKLine must be held. An unknown key gets a new buffer even for a read; if the key gives no
// file, the buffer has an empty path and lives in memory only.
COfflineKLineFileBuffer* COfflineDataManager::GetKLineBuffer(long m, const CString& code, E_KLineTypeBase base,
                                                             E_OffKLineType root) {
  return FindOrLoad(
      m_aKLineBuffers, [&](const COfflineKLineFileBuffer& b) { return b.IsKey(m, code, base, root); },
      [&] { return new COfflineKLineFileBuffer(m, code, base, root); });
}

COfflineTickFileBuffer* COfflineDataManager::GetTickBuffer(long m, const CString& code) {
  return FindOrLoad(
      m_aTickBuffers, [&](const COfflineTickFileBuffer& b) { return b.IsKey(m, code); },
      [&] { return new COfflineTickFileBuffer(m, code); });
}

// With load false a new buffer holds just its key and default values, which suits only a caller
// that overwrites the price at once, as WriterPass does.
COfflineRealtimePriceFileBuffer* COfflineDataManager::GetRealtimeBuffer(long m, const CString& code, bool load) {
  return FindOrLoad(
      m_aRealtimeBuffers, [&](const COfflineRealtimePriceFileBuffer& b) { return b.IsKey(m, code); },
      [&] { return new COfflineRealtimePriceFileBuffer(m, code); }, load);
}

// ---- K-lines ----

unsigned long COfflineDataManager::GetOfflineKLinesSnapshot(long m, const CString& code, E_KLineTypeBase base,
                                                            E_OffKLineType root, CGmtTime& first, CGmtTime& last,
                                                            long& count) {
  first = last = 0;
  count = 0;
  std::lock_guard<std::mutex> lock(m_LockKLine);
  // Queued blocks are merged first, so the caller sees data the writer has not reached yet. This
  // may write files while m_LockKLine is held.
  MergeQueuedKLines();
  const CArray<CKLine>& bars = GetKLineBuffer(m, code, base, root)->m_aKLines;
  if (bars.GetSize() <= 0) return 0;
  first = bars[0].m_TimeCurrent;
  last = bars[bars.GetSize() - 1].m_TimeCurrent;
  count = (long)bars.GetSize();
  return 1;
}

void COfflineDataManager::WriteOfflineKLines(long m, const CString& code, E_KLineTypeBase base, E_OffKLineType root,
                                             const CArray<CKLine>& block) {
  std::lock_guard<std::mutex> lock(m_LockKLine);
  // Blocks queued earlier go in first: the order of arrival matters, as an overlapping block
  // replaces stored records.
  MergeQueuedKLines();
  const std::shared_ptr<const COfflineCalendar> calendar = CalendarOf(m);
  COfflineKLineFileBuffer* b = GetKLineBuffer(m, code, base, root);
  b->m_dwLastUse = timeGetTime();
  if (MergeKLines(b->m_aKLines, block, base, root, calendar.get())) b->Save();
}

void COfflineDataManager::QueueOfflineKLines(long m, const CString& code, E_KLineTypeBase base, E_OffKLineType root,
                                             const CArray<CKLine>& block) {
  CArray<CKLine> copy;
  copy.Copy(block);
  QueueOfflineKLines(m, code, base, root, std::move(copy));
}

void COfflineDataManager::QueueOfflineKLines(long m, const CString& code, E_KLineTypeBase base, E_OffKLineType root,
                                             CArray<CKLine>&& block) {
  if (block.IsEmpty()) return;
  // The entry is built before the lock, so m_LockQueue is held just for the push.
  T_QueuedKLines q{m, code, base, root, std::move(block)};
  std::lock_guard<std::mutex> lock(m_LockQueue);
  m_aKLineQueue.push_back(std::move(q));
}

void COfflineDataManager::FlushQueuedKLines() {
  std::lock_guard<std::mutex> lock(m_LockKLine);
  MergeQueuedKLines();
}

// The caller must hold m_LockKLine: between the swap and the merge the blocks are in neither the
// queue nor a buffer, and the lock hides that gap from readers.
void COfflineDataManager::MergeQueuedKLines() {
  std::vector<T_QueuedKLines> queued;
  {
    std::lock_guard<std::mutex> lock(m_LockQueue);
    queued.swap(m_aKLineQueue);
  }
  // blocks of one series in a row are merged first and saved once
  bool changed = false;
  for (size_t i = 0; i < queued.size(); ++i) {
    const T_QueuedKLines& q = queued[i];
    const std::shared_ptr<const COfflineCalendar> calendar = CalendarOf(q.iMarketId);
    COfflineKLineFileBuffer* b = GetKLineBuffer(q.iMarketId, q.StrMerchCode, q.eBase, q.eRoot);
    b->m_dwLastUse = timeGetTime();
    // MergeKLines stands left of ||, so it runs even when changed is already true; the other way
    // round, a second block of the series would be skipped.
    changed = MergeKLines(b->m_aKLines, q.aKLines, q.eBase, q.eRoot, calendar.get()) || changed;
    // If each block changes something, a queue of A, A, B saves A once and B once, while A, B, A
    // saves A twice. No other buffer is looked up within a run, so the unsaved one cannot be
    // evicted.
    const bool sameNext = i + 1 < queued.size() && queued[i + 1].iMarketId == q.iMarketId &&
                          queued[i + 1].eBase == q.eBase && queued[i + 1].eRoot == q.eRoot &&
                          queued[i + 1].StrMerchCode.CompareNoCase(q.StrMerchCode) == 0;
    if (sameNext) continue;
    if (changed) b->Save();
    changed = false;
  }
}

void COfflineDataManager::ReadOfflineKLines(long m, const CString& code, E_KLineTypeBase base, E_OffKLineType root,
                                            const CGmtTime& t, long lCount, CArray<CKLine>& out) {
  std::lock_guard<std::mutex> lock(m_LockKLine);
  MergeQueuedKLines();
  out.RemoveAll();
  const CArray<CKLine>& bars = GetKLineBuffer(m, code, base, root)->m_aKLines;
  // This kind is handed out whole, whatever the time and the count.
  if (root == EOKTOfflineData) {
    out.Copy(bars);
    return;
  }
  CopyNear(
      bars, lCount, [&] { return CMerchKLineNode::QuickFindKLineWithSmallOrEqualReferTime(bars, t); },
      [&] { return CMerchKLineNode::QuickFindKLineWithBigOrEqualReferTime(bars, t); }, out);
}

void COfflineDataManager::ReadOfflineKLines(long m, const CString& code, E_KLineTypeBase base, E_OffKLineType root,
                                            const CGmtTime& begin, const CGmtTime& end, CArray<CKLine>& out) {
  std::lock_guard<std::mutex> lock(m_LockKLine);
  MergeQueuedKLines();
  out.RemoveAll();
  const CArray<CKLine>& bars = GetKLineBuffer(m, code, base, root)->m_aKLines;
  if (root == EOKTOfflineData) {
    out.Copy(bars);
    return;
  }
  // Both bounds are included: the run goes from the first bar at or after begin to the last one at
  // or before end.
  CopyRange(bars, CMerchKLineNode::QuickFindKLineWithBigOrEqualReferTime(bars, begin),
            CMerchKLineNode::QuickFindKLineWithSmallOrEqualReferTime(bars, end), out);
}

void COfflineDataManager::ReadOfflineKLines(long m, const CString& code, E_KLineTypeBase base, E_OffKLineType root,
                                            CArray<CKLine>& out) {
  std::lock_guard<std::mutex> lock(m_LockKLine);
  MergeQueuedKLines();
  out.Copy(GetKLineBuffer(m, code, base, root)->m_aKLines);
}

void COfflineDataManager::RemoveOfflineKLines(long m, const CString& code, E_KLineTypeBase base,
                                              E_OffKLineType root) {
  std::lock_guard<std::mutex> lock(m_LockKLine);
  // Without this, a block still queued for the key would bring the file back after its deletion.
  MergeQueuedKLines();
  for (INT_PTR i = 0; i < m_aKLineBuffers.GetSize(); ++i) {
    COfflineKLineFileBuffer* b = m_aKLineBuffers[i];
    if (!b->IsKey(m, code, base, root)) continue;
    // The buffer's own path is the one its saves went to; IsKey ignores case, so the code given
    // here may be spelled differently.
    DeleteIfExists(b->m_StrFilePath);
    delete b;
    m_aKLineBuffers.RemoveAt(i);
    return;
  }
  DeleteIfExists(KLineFilePath(m, code, base, root));
}

// ---- ticks ----

unsigned long COfflineDataManager::GetOfflineTicksSnapshot(long m, const CString& code, CGmtTime& first,
                                                           CGmtTime& last, long& count) {
  first = last = 0;
  count = 0;
  std::lock_guard<std::mutex> lock(m_LockTick);
  MergeQueuedTicks();
  const CArray<CTick>& ticks = GetTickBuffer(m, code)->m_aTicks;
  if (ticks.GetSize() <= 0) return 0;
  first = ticks[0].m_TimeCurrent.m_time;
  last = ticks[ticks.GetSize() - 1].m_TimeCurrent.m_time;
  count = (long)ticks.GetSize();
  return 1;
}

void COfflineDataManager::QueueOfflineTicks(long m, const CString& code, CArray<CTick>&& block) {
  if (block.IsEmpty()) return;
  T_QueuedTicks q{m, code, std::move(block)};
  std::lock_guard<std::mutex> lock(m_LockQueue);
  m_aTickQueue.push_back(std::move(q));
}

void COfflineDataManager::FlushQueuedTicks() {
  std::lock_guard<std::mutex> lock(m_LockTick);
  MergeQueuedTicks();
}

// Works like MergeQueuedKLines and needs m_LockTick held for the same reason; a run of blocks is
// told by market and code alone.
void COfflineDataManager::MergeQueuedTicks() {
  std::vector<T_QueuedTicks> queued;
  {
    std::lock_guard<std::mutex> lock(m_LockQueue);
    queued.swap(m_aTickQueue);
  }
  // blocks of one merch in a row are merged first and saved once
  bool changed = false;
  for (size_t i = 0; i < queued.size(); ++i) {
    const T_QueuedTicks& q = queued[i];
    const std::shared_ptr<const COfflineCalendar> calendar = CalendarOf(q.iMarketId);
    COfflineTickFileBuffer* b = GetTickBuffer(q.iMarketId, q.StrMerchCode);
    b->m_dwLastUse = timeGetTime();
    changed = MergeTicks(b->m_aTicks, q.aTicks, calendar.get()) || changed;
    const bool sameNext = i + 1 < queued.size() && queued[i + 1].iMarketId == q.iMarketId &&
                          queued[i + 1].StrMerchCode.CompareNoCase(q.StrMerchCode) == 0;
    if (sameNext) continue;
    if (changed) b->Save();
    changed = false;
  }
}

void COfflineDataManager::WriteOfflineTicks(long m, const CString& code, const CArray<CTick>& block) {
  const std::shared_ptr<const COfflineCalendar> calendar = CalendarOf(m);
  std::lock_guard<std::mutex> lock(m_LockTick);
  // This block arrived after those already queued, so they are merged before it.
  MergeQueuedTicks();
  COfflineTickFileBuffer* b = GetTickBuffer(m, code);
  b->m_dwLastUse = timeGetTime();
  if (MergeTicks(b->m_aTicks, block, calendar.get())) b->Save();
}

void COfflineDataManager::ReadOfflineTicks(long m, const CString& code, const CGmtTime& t, long lCount,
                                           CArray<CTick>& out) {
  std::lock_guard<std::mutex> lock(m_LockTick);
  MergeQueuedTicks();
  const CArray<CTick>& ticks = GetTickBuffer(m, code)->m_aTicks;
  const CMsTime at(t);
  CopyNear(
      ticks, lCount, [&] { return CMerchTimeSales::QuickFindTickWithSmallOrEqualReferTime(ticks, at); },
      [&] { return CMerchTimeSales::QuickFindTickWithBigOrEqualReferTime(ticks, at); }, out);
}

void COfflineDataManager::ReadOfflineTicks(long m, const CString& code, const CGmtTime& begin, const CGmtTime& end,
                                           CArray<CTick>& out) {
  std::lock_guard<std::mutex> lock(m_LockTick);
  MergeQueuedTicks();
  const CArray<CTick>& ticks = GetTickBuffer(m, code)->m_aTicks;
  // When no tick lies in the range, a search gives a negative index or first comes after last, and
  // CopyRange leaves the result empty.
  CopyRange(ticks, CMerchTimeSales::QuickFindTickWithBigOrEqualReferTime(ticks, CMsTime(begin)),
            CMerchTimeSales::QuickFindTickWithSmallOrEqualReferTime(ticks, CMsTime(end)), out);
}

void COfflineDataManager::ReadOfflineTicks(long m, const CString& code, CArray<CTick>& out) {
  std::lock_guard<std::mutex> lock(m_LockTick);
  MergeQueuedTicks();
  out.Copy(GetTickBuffer(m, code)->m_aTicks);
}

// ---- realtime prices ----

unsigned long COfflineDataManager::GetOffLineRealtimePriceSnapshot(long m, const CString& code, CGmtTime& t) {
  t = 0;
  std::lock_guard<std::mutex> lock(m_LockRealtime);
  // The queue is asked first because it holds the newer price; the buffer gets it in the next
  // WriterPass.
  if (CRealtimePrice queued; QueuedPrice(m, code, queued)) {
    t = queued.m_TimeCurrent.m_time;
    return 1;
  }
  // The result is 1 even when there is no file; t is then the time of a newly made price.
  t = GetRealtimeBuffer(m, code)->m_RealtimePrice.m_TimeCurrent.m_time;
  return 1;
}

namespace {
// Changes a to z and leaves other characters alone: u'b' gives 98 - 97 + 65 = 66, which is u'B'.
char16_t Capital(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; }
}  // namespace

// Codes that differ only in the case of a to z must hash alike, since SameCode calls them equal;
// both therefore go through Capital. The product wraps at 64 bits, as unsigned numbers may.
size_t COfflineDataManager::T_QueueKeyHash::Of(long iMarketId, std::u16string_view code) {
  uint64_t h = 1469598103934665603ull ^ static_cast<uint64_t>(iMarketId);  // FNV-1a over the capitals
  for (char16_t c : code) h = (h ^ Capital(c)) * 1099511628211ull;
  return static_cast<size_t>(h);
}

bool COfflineDataManager::T_QueueKeyEqual::SameCode(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Capital(a[i]) != Capital(b[i])) return false;
  return true;
}

void COfflineDataManager::WriteOfflineRealtimePrice(const CRealtimePrice& price) {
  // a merch pushed again before the writer's pass keeps one place, with its last price:
  // the queue never holds more prices than there are merchs, however slow the disk
  const T_QueueKeyView key{static_cast<long>(price.m_iMarketId),
                           {price.m_StrMerchCode.GetString(), static_cast<size_t>(price.m_StrMerchCode.GetLength())}};
  std::lock_guard<std::mutex> lock(m_LockQueue);
  // The map holds each price's index in m_aQueue, which stays right when the vector grows; a
  // pointer would not.
  if (auto it = m_mapQueued.find(key); it != m_mapQueued.end()) {
    m_aQueue[it->second] = price;
    return;
  }
  // The lookup key merely points into price, so the map needs a string of its own.
  std::u16string code(key.StrCode);
  for (char16_t& c : code) c = Capital(c);
  // The size before the push is the new price's index: with 3 prices queued it is 3. Map and queue
  // must change together under m_LockQueue.
  m_mapQueued.emplace(T_QueueKey{key.iMarketId, std::move(code)}, m_aQueue.size());
  m_aQueue.push_back(price);
}

void COfflineDataManager::ReadOfflineRealtimePrice(long m, const CString& code, CRealtimePrice& price) {
  std::lock_guard<std::mutex> lock(m_LockRealtime);
  if (QueuedPrice(m, code, price)) return;
  price = GetRealtimeBuffer(m, code)->m_RealtimePrice;
}

// On false the price is left as it was and the caller goes on to the buffer.
bool COfflineDataManager::QueuedPrice(long m, const CString& code, CRealtimePrice& price) {
  const T_QueueKeyView key{m, {code.GetString(), static_cast<size_t>(code.GetLength())}};
  std::lock_guard<std::mutex> lock(m_LockQueue);
  auto it = m_mapQueued.find(key);
  if (it == m_mapQueued.end()) return false;
  price = m_aQueue[it->second];
  return true;
}

void COfflineDataManager::WriterPass() {
  // m_aWriting and m_aQueue trade their storage in each pass, so the memory of both is used again.
  std::vector<CRealtimePrice>& queued = m_aWriting;
  queued.clear();
  // A price is always either queued or in its buffer for a reader (who holds
  // the buffers' lock): the buffers take the queue over under that lock; the
  // files are written after it, so readers never wait for the disk. Only this
  // thread writes these files.
  std::vector<CString> paths;
  {
    std::lock_guard<std::mutex> buffers(m_LockRealtime);
    {
      std::lock_guard<std::mutex> lock(m_LockQueue);
      if (m_aQueue.empty()) return;
      queued.swap(m_aQueue);
      // The indexes belong to the queue just taken; if kept, they would point past the end of the
      // new, empty one.
      m_mapQueued.clear();
    }
    // each merch is there once, with its last price
    paths.reserve(queued.size());
    for (const CRealtimePrice& p : queued) {
      // the file is not read first: the new price replaces what it holds
      COfflineRealtimePriceFileBuffer* b = GetRealtimeBuffer(p.m_iMarketId, p.m_StrMerchCode, false);
      b->m_RealtimePrice = p;
      b->m_dwLastUse = timeGetTime();
      // The path is copied because the buffer may be gone before the save: a reader, or a later
      // price in this loop, may evict it.
      paths.push_back(b->m_StrFilePath);
    }
  }
  // paths[i] belongs to queued[i]. A price whose key gives no file has an empty path, and nothing
  // is written for it.
  for (size_t i = 0; i < queued.size(); ++i) SaveRealtimeFile(paths[i], queued[i]);
}

// ---- public files ----

bool COfflineDataManager::QueuePublicFile(E_PublicFileType type, long m, const CString& code, std::string bytes) {
  if (type != EPFTWeight && type != EPFTFinance) return false;
  CString path = PublicFilePath(type, m, code);
  if (path.IsEmpty()) return false;
  std::u16string key(path.GetString(), static_cast<size_t>(path.GetLength()));
  std::lock_guard<std::mutex> lock(m_LockQueue);
  // For a new path the size is the index the file gets below; for a known one it->second still
  // names the earlier entry, whose bytes are replaced in place.
  auto [it, added] = m_mapPublicQueued.try_emplace(std::move(key), m_aPublicQueue.size());
  if (!added) {
    m_aPublicQueue[it->second].second = std::move(bytes);  // only the last one is written
    return true;
  }
  m_aPublicQueue.emplace_back(std::move(path), std::move(bytes));
  return true;
}

void COfflineDataManager::FlushQueuedPublicFiles() {
  // Held through the save, so a second caller cannot write a newer batch before an older one is
  // done. m_LockQueue is released earlier, and queueing goes on meanwhile.
  std::lock_guard<std::mutex> writing(m_LockPublic);
  std::vector<std::pair<CString, std::string>> queued;
  {
    std::lock_guard<std::mutex> lock(m_LockQueue);
    queued.swap(m_aPublicQueue);
    m_mapPublicQueued.clear();
  }
  // all with one flush of the disk (a log-in brings a file or two for every merch)
  if (!queued.empty()) SavePublicFiles(queued);
}

unsigned long COfflineDataManager::GetPublishFilePath(E_PublicFileType type, long m, const CString& code,
                                                      CString& path) {
  if (type != EPFTWeight && type != EPFTFinance) return 0;
  const CString built = PublicFilePath(type, m, code);
  // A key that gives no file leaves path unchanged and the result is still 1; 0 stands for another
  // file kind. Whether the file exists is not checked.
  if (!built.IsEmpty()) path = built;
  return 1;
}
