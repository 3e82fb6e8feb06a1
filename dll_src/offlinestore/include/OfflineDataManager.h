// The offline store: up to 24 cached files of each kind (K-lines, ticks,
// realtime prices), each kind behind its own lock, and a writer thread that
// every 100 ms saves the realtime prices and merges and saves the K-line
// blocks queued since its last pass.
//
// Locks: the queue and calendar locks are only ever taken last and briefly
// (never while a file is written); the K-line lock is held while the queued blocks are
// merged, so a K-line read sees every block queued before it, and the realtime lock
// while the queued prices go to their buffers, so a price read sees the last one
// written. No other operation holds two of the store's locks at once. Every change made
// through WriteOfflineKLines or WriteOfflineTicks is saved when it is made;
// queued prices and blocks are saved at the latest when the manager is
// destroyed.
#pragma once

#include "AbsOfflineDataManager.h"
#include "MarketInfo.h"
#include "ShareThread.h"

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class COfflineKLineFileBuffer;
class COfflineTickFileBuffer;
class COfflineRealtimePriceFileBuffer;
class COfflineCalendar;

class OFFLINESTORE_EXPORT COfflineDataManager : public CAbsOfflineDataManager {
 public:
  enum { KMaxBuffers = 24, KWriterPauseMs = 100 };

  COfflineDataManager();
  virtual ~COfflineDataManager();
  COfflineDataManager(const COfflineDataManager&) = delete;
  COfflineDataManager& operator=(const COfflineDataManager&) = delete;

  // Starts the writer thread; 1 when it runs. Called once before any operation.
  unsigned long Construct();

  unsigned long GetOfflineKLinesSnapshot(long iMarketId, const CString& StrMerchCode, E_KLineTypeBase eKLineTypeBase,
                                         E_OffKLineType eOffKLineType, CGmtTime& TimeStart, CGmtTime& TimeEnd,
                                         long& lCount) override;
  void WriteOfflineKLines(long iMarketId, const CString& StrMerchCode, E_KLineTypeBase eKLineTypeBase,
                          E_OffKLineType eOffKLineType, const CArray<CKLine>& aKLines) override;
  void ReadOfflineKLines(long iMarketId, const CString& StrMerchCode, E_KLineTypeBase eKLineTypeBase,
                         E_OffKLineType eOffKLineType, const CGmtTime& Time, long lCount,
                         CArray<CKLine>& aKLines) override;
  void ReadOfflineKLines(long iMarketId, const CString& StrMerchCode, E_KLineTypeBase eKLineTypeBase,
                         E_OffKLineType eOffKLineType, const CGmtTime& TimeBegin, const CGmtTime& TimeEnd,
                         CArray<CKLine>& aKLines) override;
  void ReadOfflineKLines(long iMarketId, const CString& StrMerchCode, E_KLineTypeBase eKLineTypeBase,
                         E_OffKLineType eOffKLineType, CArray<CKLine>& aKLines) override;
  void RemoveOfflineKLines(long iMarketId, const CString& StrMerchCode, E_KLineTypeBase eKLineTypeBase,
                           E_OffKLineType eOffKLineType) override;
  // Hands a block to the writer thread, which merges and saves it as
  // WriteOfflineKLines would; the caller never waits for the disk.
  void QueueOfflineKLines(long iMarketId, const CString& StrMerchCode, E_KLineTypeBase eKLineTypeBase,
                          E_OffKLineType eOffKLineType, const CArray<CKLine>& aKLines);
  // The same, taking the bars over.
  void QueueOfflineKLines(long iMarketId, const CString& StrMerchCode, E_KLineTypeBase eKLineTypeBase,
                          E_OffKLineType eOffKLineType, CArray<CKLine>&& aKLines);
  // Merges and saves every K-line block queued so far, on the calling thread.
  void FlushQueuedKLines();

  unsigned long GetOfflineTicksSnapshot(long iMarketId, const CString& StrMerchCode, CGmtTime& TimeStart,
                                        CGmtTime& TimeEnd, long& lCount) override;
  void WriteOfflineTicks(long iMarketId, const CString& StrMerchCode, const CArray<CTick>& aTicks) override;
  // Hands ticks to the writer thread, which merges and saves them as WriteOfflineTicks would.
  void QueueOfflineTicks(long iMarketId, const CString& StrMerchCode, CArray<CTick>&& aTicks);
  // Merges and saves every tick block queued so far, on the calling thread.
  void FlushQueuedTicks();
  void ReadOfflineTicks(long iMarketId, const CString& StrMerchCode, const CGmtTime& Time, long lCount,
                        CArray<CTick>& aTicks) override;
  void ReadOfflineTicks(long iMarketId, const CString& StrMerchCode, const CGmtTime& TimeBegin,
                        const CGmtTime& TimeEnd, CArray<CTick>& aTicks) override;
  void ReadOfflineTicks(long iMarketId, const CString& StrMerchCode, CArray<CTick>& aTicks) override;

  unsigned long GetOffLineRealtimePriceSnapshot(long iMarketId, const CString& StrMerchCode, CGmtTime& Time) override;
  void WriteOfflineRealtimePrice(const CRealtimePrice& RealtimePrice) override;
  void ReadOfflineRealtimePrice(long iMarketId, const CString& StrMerchCode, CRealtimePrice& RealtimePrice) override;

  unsigned long GetPublishFilePath(E_PublicFileType eType, long iMarketId, const CString& StrMerchCode,
                                   CString& StrPath) override;
  // Hands a public file's bytes to the writer thread, which writes them to the file's path
  // (replacing the old file whole); false for a kind or key without a path.
  bool QueuePublicFile(E_PublicFileType eType, long iMarketId, const CString& StrMerchCode, std::string bytes);
  // Writes every public file queued so far, on the calling thread.
  void FlushQueuedPublicFiles();

  // The trading calendar of a market (sessions and trading days), by which a
  // block after closed market time counts as following the stored bars. A
  // market without one is judged by the bar period alone.
  void SetMarketInfo(const CMarketInfo& MarketInfo);

 private:
  struct Writer : shareThread::Runnable {
    explicit Writer(COfflineDataManager& owner) : m_owner(owner) {}
    void Run() override;
    COfflineDataManager& m_owner;
  };

  COfflineKLineFileBuffer* GetKLineBuffer(long iMarketId, const CString& StrMerchCode, E_KLineTypeBase eBase,
                                          E_OffKLineType eRoot);
  COfflineTickFileBuffer* GetTickBuffer(long iMarketId, const CString& StrMerchCode);
  // load false: a buffer not held yet starts empty instead of from its file
  COfflineRealtimePriceFileBuffer* GetRealtimeBuffer(long iMarketId, const CString& StrMerchCode, bool load = true);
  std::shared_ptr<const COfflineCalendar> CalendarOf(long iMarketId);
  struct T_QueuedKLines {
    long iMarketId;
    CString StrMerchCode;
    E_KLineTypeBase eBase;
    E_OffKLineType eRoot;
    CArray<CKLine> aKLines;
  };
  struct T_QueuedTicks {
    long iMarketId;
    CString StrMerchCode;
    CArray<CTick> aTicks;
  };
  // Saves the prices queued so far.
  void WriterPass();
  // The price queued for a merch and not yet taken by the writer, copied; the
  // caller holds m_LockRealtime (the writer takes the queue over under it).
  bool QueuedPrice(long iMarketId, const CString& StrMerchCode, CRealtimePrice& RealtimePrice);
  // Merges the queued tick blocks; the caller holds m_LockTick.
  void MergeQueuedTicks();
  // Merges the queued K-line blocks; the caller holds m_LockKLine.
  void MergeQueuedKLines();

  CArray<COfflineKLineFileBuffer*> m_aKLineBuffers;
  CArray<COfflineTickFileBuffer*> m_aTickBuffers;
  CArray<COfflineRealtimePriceFileBuffer*> m_aRealtimeBuffers;
  std::mutex m_LockKLine;
  std::mutex m_LockTick;
  std::mutex m_LockRealtime;
  std::mutex m_LockQueue;
  std::vector<CRealtimePrice> m_aQueue;  // one price per merch, its last
  // A merch as queued (its code in capitals) and as pushed (the code as it
  // comes): a push finds its place without making a key.
  struct T_QueueKey {
    long iMarketId;
    std::u16string StrCode;
  };
  struct T_QueueKeyView {
    long iMarketId;
    std::u16string_view StrCode;
  };
  struct T_QueueKeyHash {
    using is_transparent = void;
    size_t operator()(const T_QueueKey& k) const { return Of(k.iMarketId, k.StrCode); }
    size_t operator()(const T_QueueKeyView& k) const { return Of(k.iMarketId, k.StrCode); }
    static size_t Of(long iMarketId, std::u16string_view code);
  };
  struct T_QueueKeyEqual {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      return a.iMarketId == b.iMarketId && SameCode(a.StrCode, b.StrCode);
    }
    static bool SameCode(std::u16string_view a, std::u16string_view b);
  };
  // merch -> its place in m_aQueue
  std::unordered_map<T_QueueKey, size_t, T_QueueKeyHash, T_QueueKeyEqual> m_mapQueued;
  std::vector<CRealtimePrice> m_aWriting;  // the writer's pass; both keep their capacity
  std::vector<T_QueuedKLines> m_aKLineQueue;  // under m_LockQueue
  std::vector<T_QueuedTicks> m_aTickQueue;    // under m_LockQueue
  std::vector<std::pair<CString, std::string>> m_aPublicQueue;  // path, bytes; under m_LockQueue
  std::unordered_map<std::u16string, size_t> m_mapPublicQueued;  // path -> its place in m_aPublicQueue
  std::mutex m_LockPublic;                                      // one writer of the public files at a time

  std::atomic<bool> m_bStop{false};
  std::mutex m_LockWake;  // only for the writer's pause
  std::condition_variable m_Wake;
  Writer m_Writer;
  shareThread::CThread m_Thread;
  bool m_bStarted = false;

  std::mutex m_LockCalendar;
  std::map<long, std::shared_ptr<const COfflineCalendar>> m_mapCalendars;
};
