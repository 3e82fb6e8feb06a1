// Thread message queues, windows and classes, posting, sending, retrieval,
// dispatch and timers.
#include "MessageCore.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <deque>
#include <map>
#include <unordered_map>

#include "Clock.h"
#include "KernelObjectInternal.h"
#include "LastError.h"

namespace qtbase {

WindowExtension::~WindowExtension() = default;

// Shared by the class list and by the windows made from it. The values that can change after
// registration are read and written under classMu, apart from the window count.
struct ClassRecord {
  std::u16string name;
  ATOM atom = 0;
  UINT style = 0;
  WNDPROC proc = nullptr;
  int cbClsExtra = 0;
  int cbWndExtra = 0;
  HINSTANCE hInstance = nullptr;
  HICON hIcon = nullptr;
  HICON hIconSm = nullptr;
  HCURSOR hCursor = nullptr;
  HBRUSH hbrBackground = nullptr;
  std::u16string menuName;
  // RegisterClassExW fills either this or menuName, never both.
  LPCWSTR menuResource = nullptr;  // an integer resource id, when given as one
  std::vector<BYTE> clsExtra;
  // Atomic because windows are counted in and out without classMu; UnregisterClassW refuses while
  // it is above zero.
  std::atomic<int> windows{0};
};

namespace {

// Limit on the messages waiting in one queue; retrieved ones that are still gaps do not count.
constexpr size_t kMaxPosted = 10000;
constexpr uint64_t kHungMs = 5000;
// Lives in newBits beside the QS_ kinds. It ends a queue wait whatever its mask, and
// GetQueueStatus strips it from its answer.
constexpr UINT kPokeBit = 0x8000;  // private: WakeThreadQueue
constexpr DWORD kWsChild = 0x40000000;

// Shared by the waiting sender and the receiving thread, so a sender that times out can return
// while the receiver is still working on the message. The outcome fields are written under
// KernelLock().
struct SentMessage {
  HWND hwnd = nullptr;
  UINT msg = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  DWORD senderTid = 0;
  bool notify = false;  // no answer awaited
  bool done = false;
  bool failed = false;  // answered by the core: the window or its thread went away
  bool replied = false;
  LRESULT result = 0;
};

struct QueuedMessage {
  MSG msg;
  // Exactly one bit, since its index selects the counter in postedKinds.
  UINT qs;
  bool taken;  // retrieved from behind the front: a gap until it reaches the front
};

// `due` is the next expiry. `pending` says that a WM_TIMER is ready to be retrieved; being a flag,
// it holds one expiry at most, however many periods pass.
struct Timer {
  HWND hwnd;
  UINT_PTR id;
  uint64_t elapse;
  uint64_t due;
  TIMERPROC proc;
  bool pending;
};

// Win32 passes atoms and integer resource ids in string parameters as pointer values below
// 0x10000.
bool IsIntAtom(LPCWSTR p) { return reinterpret_cast<uintptr_t>(p) < 0x10000; }

// The argument must not be 0, for which the built-in's result is undefined.
int BitIndex(UINT bit) { return __builtin_ctz(bit); }

}  // namespace

// One thread's queue. Other threads reach it under KernelLock(); `receiving`, lastTime and lastPos
// belong to the owner thread alone.
struct MessageQueue {
  // Posted messages in order. A message retrieved from behind the front (a
  // filtered look) is marked taken instead of closing the gap, which moved
  // every message before it; taken ones leave at the front, or all at once
  // when they outnumber the others.
  std::deque<QueuedMessage> posted;
  size_t taken = 0;                   // marked taken in `posted`
  // Lets CurrentBitsLocked name the kinds present without walking the messages. Each change to the
  // live part of `posted` must adjust it.
  std::array<int, 16> postedKinds{};  // posted messages per QS_ bit
  std::deque<std::shared_ptr<SentMessage>> sent;
  // Sent messages being answered, innermost last; null for a direct call or a
  // dispatch. Touched only by the owner thread.
  std::vector<std::shared_ptr<SentMessage>> receiving;
  std::vector<Timer> timers;
  // A flag and not an entry in `posted`: PeekCore makes the WM_QUIT itself once no posted message
  // matches the look.
  bool quit = false;
  int quitCode = 0;
  bool paintPending = false;
  // Set when the thread exits; from then on posts and sends to this queue are refused.
  bool dead = false;
  // the thread's record until the thread's exit marks the queue dead
  ThreadRecord* thread = nullptr;
  // Cleared by each look that reaches the posted messages and by GetQueueStatus. A bit still set
  // tells PostLocked that the thread needs no second wake.
  UINT newBits = 0;  // QS_ kinds added since the last look
  // Nested waits each add one. While it is above zero the thread does not count as hung, and its
  // own posts wake it like those of others.
  int messageWaits = 0;
  uint64_t lastLookMs = 0;
  // the last retrieved message's time and point: touched by the owner thread only
  DWORD lastTime = 0;
  POINT lastPos{0, 0};
};

namespace {

// Handles start here and go up by two, so an odd value is never a window.
constexpr uintptr_t kFirstHwnd = 0x20000;

// The process-wide tables, in groups with a lock each: windows and timer ids under KernelLock(),
// classes, registered messages and hooks under their own mutexes.
struct Globals {
  std::unordered_map<uintptr_t, std::shared_ptr<WindowRecord>> windows;  // KernelLock()
  // The live windows by handle number ((hwnd - kFirstHwnd) / 2), null once
  // released: handles are handed out in order and never reused, so a look-up
  // is an index (KernelLock(); `windows` holds the records).
  std::vector<WindowRecord*> byNumber;
  uintptr_t nextHwnd = kFirstHwnd;
  UINT_PTR nextThreadTimer = 1;  // KernelLock()

  std::mutex classMu;
  std::vector<std::shared_ptr<ClassRecord>> classes;
  // Wider than an ATOM so that it can step to 0x10000 and show that the numbers have run out, not
  // wrap round to 0.
  unsigned nextClassAtom = 0xC000;

  std::mutex msgMu;
  std::map<std::u16string, UINT> registered;
  unsigned nextMessage = 0xC000;

  std::mutex hooksMu;
  // Never trimmed, so a hook set loaded from `hooks` without a lock stays valid for the life of
  // the process.
  std::vector<std::unique_ptr<WindowLayerHooks>> hookHistory;
  std::atomic<const WindowLayerHooks*> hooks{nullptr};
};

Globals& G() {
  // Never freed, so calls made while the process shuts down still find the tables.
  static Globals* g = new Globals;
  return *g;
}

// Without an installed layer this returns a default-made set, so callers test the one member they
// need and not the set. The acquire load pairs with the release store in SetWindowLayerHooks,
// which makes the copied members visible.
const WindowLayerHooks& Hooks() {
  static const WindowLayerHooks none;
  const WindowLayerHooks* h = G().hooks.load(std::memory_order_acquire);
  return h ? *h : none;
}

// Folds the letters a to z only, so names that differ in the case of other letters stay different.
// Null gives an empty string.
std::u16string Fold(LPCWSTR s) {
  std::u16string out(s ? s : u"");
  for (auto& c : out)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  return out;
}

POINT CursorPos() {
  POINT pt{0, 0};
  if (auto f = Hooks().cursorPos) f(&pt);
  return pt;
}

// Cut to 32 bits, so the value wraps about every 49.7 days.
DWORD TickNow() { return static_cast<DWORD>(qtclock::NowMs()); }
// a posted message's time
DWORD StampNow() { return static_cast<DWORD>(qtclock::StampMs()); }

MessageQueue& QueueLocked(ThreadRecord& rec) {
  if (!rec.queue) {
    rec.queue = std::make_shared<MessageQueue>();
    // Counted from the queue's creation, or a thread that has not looked yet would at once seem
    // hung.
    rec.queue->lastLookMs = qtclock::NowMs();
    rec.queue->thread = &rec;
  }
  return *rec.queue;
}

// The queue of a thread, made on first use. Only its thread calls this: the
// queue lives as long as the thread's record.
MessageQueue& QueueOf(ThreadRecord& rec) {
  if (!rec.queue) {
    std::lock_guard<std::mutex> g(KernelLock());
    QueueLocked(rec);
  }
  return *rec.queue;
}

MessageQueue& CurrentQueue() { return QueueOf(CurrentThreadRecord()); }

// A live window's record, valid while KernelLock() is held.
WindowRecord* FindWindowRawLocked(HWND h) {
  const uintptr_t v = reinterpret_cast<uintptr_t>(h);
  if (v < kFirstHwnd || (v & 1)) return nullptr;
  // For example, handle 0x20004 has number 2, the third window made.
  const size_t n = (v - kFirstHwnd) / 2;
  const auto& table = G().byNumber;
  return n < table.size() ? table[n] : nullptr;
}

// Returns a share in the record, which stays valid after the lock is released; the raw look-up
// comes first as the cheap way to refuse a dead handle.
std::shared_ptr<WindowRecord> FindWindowLocked(HWND h) {
  if (!FindWindowRawLocked(h)) return nullptr;
  auto& w = G().windows;
  auto it = w.find(reinterpret_cast<uintptr_t>(h));
  return it == w.end() ? nullptr : it->second;
}

// Both limits 0 mean no filter; otherwise the limits themselves are included.
bool InRange(UINT msg, UINT lo, UINT hi) { return (lo == 0 && hi == 0) || (msg >= lo && msg <= hi); }

// Removes a posted message (KernelLock() held).
void TakePostedLocked(MessageQueue& q, std::deque<QueuedMessage>::iterator it) {
  // Iterators into `posted` may be invalid after this call, so a caller has to stop walking the
  // queue.
  --q.postedKinds[BitIndex(it->qs)];
  if (it != q.posted.begin()) {
    it->taken = true;
    // With six entries, the first three taken from behind the front stay as gaps; the fourth makes
    // 4 > 3 and all four are erased together. The front is not a gap at this point, so it
    // survives.
    if (++q.taken <= q.posted.size() / 2) return;
    q.posted.erase(std::remove_if(q.posted.begin(), q.posted.end(), [](const QueuedMessage& m) { return m.taken; }),
                   q.posted.end());
    q.taken = 0;
    return;
  }
  q.posted.pop_front();
  // Keeps the rule that the front entry is never a gap: those uncovered by the removal leave with
  // it.
  while (!q.posted.empty() && q.posted.front().taken) {
    q.posted.pop_front();
    --q.taken;
  }
}

// A null filter matches everything and -1 only messages without a window. Another filter matches
// the window itself and its descendants, found by climbing the parent links.
bool WindowMatchesLocked(HWND filter, HWND h) {
  if (!filter) return true;
  if (filter == reinterpret_cast<HWND>(-1)) return h == nullptr;
  HWND cur = h;
  // The limit on depth ends the climb should the parent links form a ring.
  for (int depth = 0; cur && depth < 1000; ++depth) {
    if (cur == filter) return true;
    WindowRecord* w = FindWindowRawLocked(cur);
    if (!w) break;
    cur = w->parent;
  }
  return false;
}

void UpdateTimersLocked(MessageQueue& q, uint64_t now) {
  for (Timer& t : q.timers) {
    // A pending timer keeps its due time until its message has been taken, so periods that pass
    // meanwhile add no further messages.
    if (t.pending || now < t.due) continue;
    t.pending = true;
    q.newBits |= QS_TIMER;
    // With a period of 100, due at 1000 and seen at 1250, the step is (250 / 100 + 1) * 100 = 300
    // and the next due time is 1300. SetTimer keeps `elapse` above zero, which this division
    // needs.
    t.due += ((now - t.due) / t.elapse + 1) * t.elapse;  // missed periods coalesce
  }
}

uint64_t NextTimerDueLocked(const MessageQueue& q) {
  // Stays at the maximum, meaning no timed wake, when there are no timers or all are pending. A
  // pending timer has expired already, so there is no moment to wait for.
  uint64_t due = UINT64_MAX;
  for (const Timer& t : q.timers)
    if (!t.pending) due = std::min(due, t.due);
  return due;
}

// The same on the clock as it is now, read only when the queue has timers.
void UpdateTimersNowLocked(MessageQueue& q) {
  if (!q.timers.empty()) UpdateTimersLocked(q, qtclock::NowMs());
}

// The kinds present now, seen before or not, as against newBits, which holds those added since the
// last look. Timers are brought up to date first so that one just expired is included.
UINT CurrentBitsLocked(MessageQueue& q) {
  UpdateTimersNowLocked(q);
  UINT bits = 0;
  for (int i = 0; i < 16; ++i)
    if (q.postedKinds[i] > 0) bits |= 1u << i;
  // A plain post is reported under both bits, and so is a waiting WM_QUIT.
  if (bits & QS_POSTMESSAGE) bits |= QS_ALLPOSTMESSAGE;
  if (q.quit) bits |= QS_POSTMESSAGE | QS_ALLPOSTMESSAGE;
  if (!q.sent.empty()) bits |= QS_SENDMESSAGE;
  if (q.paintPending) bits |= QS_PAINT;
  for (const Timer& t : q.timers)
    if (t.pending) bits |= QS_TIMER;
  return bits;
}

bool HungLocked(const MessageQueue& q) {
  const uint64_t now = qtclock::NowMs();
  // A thread blocked in a message wait is not hung, however long it waits. Otherwise it is once
  // more than 5000 ms have passed: last look at 10000, not hung at 15000, hung at 15001. The test
  // now > lastLookMs keeps the unsigned difference from wrapping.
  return q.messageWaits == 0 && now > q.lastLookMs && now - q.lastLookMs > kHungMs;
}

// Queues a posted message; the thread is woken at once, or by the caller
// once it has released the lock when `deferred` is given. A kind already new
// since the thread's last look needs no wake: the post that made it new woke
// the thread, which has not looked since (and every wait looks at the new
// kinds before it blocks).
BOOL PostLocked(ThreadRecord& rec, const MSG& msg, UINT qs, PendingWake* deferred = nullptr) {
  MessageQueue& q = QueueLocked(rec);
  if (q.dead || rec.exited) {
    // The error depends on how the message was addressed: to a window or to a thread.
    SetLastError(msg.hwnd ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_THREAD_ID);
    return FALSE;
  }
  // The gaps are subtracted, so the limit applies to messages that can still be retrieved.
  if (q.posted.size() - q.taken >= kMaxPosted) {
    SetLastError(ERROR_NOT_ENOUGH_QUOTA);
    return FALSE;
  }
  // Zero or several bits would not give a usable counter index, so such a kind is treated as a
  // plain post.
  if (qs == 0 || (qs & (qs - 1)) != 0) qs = QS_POSTMESSAGE;
  q.posted.push_back(QueuedMessage{msg, qs, false});
  ++q.postedKinds[BitIndex(qs)];
  // Must be read before the bits are added on the next line; afterwards every post would seem to
  // have been announced already.
  const bool woken = (q.newBits & qs) != 0;
  q.newBits |= qs | (qs == QS_POSTMESSAGE ? QS_ALLPOSTMESSAGE : 0);
  if (woken) return TRUE;
  // The owner thread posting to itself outside any wait is awake and looks before it next
  // blocks; inside a wait (its wait hook's own event processing, an APC) it is woken as any.
  if (rec.tid == CurrentThreadIdFast() && q.messageWaits == 0 && rec.activeWaiters.empty()) return TRUE;
  if (deferred)
    *deferred = TakeThreadWakeLocked(rec);
  else
    NotifyThreadLocked(rec);
  return TRUE;
}

void CompleteSentLocked(SentMessage& sm, LRESULT result, bool failed) {
  // The first answer counts. When ReplyMessage has answered early, the window procedure's own
  // return value ends here, as does a later failure.
  if (sm.done) return;
  sm.result = result;
  sm.failed = failed;
  sm.done = true;
  // Nobody waits for a notification, nor for a message whose sender gave up. The sender is looked
  // up by id because its thread may have ended meanwhile.
  if (!sm.notify)
    if (ThreadRecord* sender = FindThreadRecordLocked(sm.senderTid)) NotifyThreadLocked(*sender);
}

// Calls a live window's procedure (its record looked up and read under one lock).
LRESULT CallWindow(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  WNDPROC proc;
  {
    std::lock_guard<std::mutex> g(KernelLock());
    WindowRecord* w = FindWindowRawLocked(hwnd);
    if (!w || !w->alive) return 0;
    proc = w->wndProc;
  }
  if (!proc) return DefWindowProcW(hwnd, msg, wParam, lParam);
  // Called with the lock released, since the procedure may post, send or destroy windows, all of
  // which take KernelLock() again.
  return proc(hwnd, msg, wParam, lParam);
}

// A direct call on the queue's receiving list (a null entry: no sender waits), for its length.
struct DirectCall {
  explicit DirectCall(MessageQueue& queue) : q(queue) { q.receiving.push_back(nullptr); }
  ~DirectCall() {
    // MessageCoreThreadExit empties the list, so there may be nothing left to remove if the
    // thread's exit ran inside the call.
    if (!q.receiving.empty()) q.receiving.pop_back();
  }
  DirectCall(const DirectCall&) = delete;
  DirectCall& operator=(const DirectCall&) = delete;
  MessageQueue& q;
};

// A call on the owner thread (same-thread SendMessage, DispatchMessage).
LRESULT CallDirect(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  MessageQueue& q = CurrentQueue();
  DirectCall direct(q);
  return CallWindow(hwnd, msg, wParam, lParam);
}

// Answers the messages other threads have sent to this one.
bool ProcessSentMessages(ThreadRecord& rec) {
  bool any = false;
  MessageQueue& q = QueueOf(rec);
  // Takes one message per round and holds no lock during the call. A procedure that sends or peeks
  // can therefore enter this function again and answer the messages that follow before its own
  // ends.
  for (;;) {
    std::shared_ptr<SentMessage> sm;
    bool live;
    {
      std::lock_guard<std::mutex> g(KernelLock());
      if (q.sent.empty()) break;
      sm = q.sent.front();
      q.sent.pop_front();
      WindowRecord* w = FindWindowRawLocked(sm->hwnd);
      // The window may have gone since the message was queued; the sender is then answered as
      // failed and sees ERROR_INVALID_WINDOW_HANDLE.
      live = w && w->threadId == rec.tid;
    }
    any = true;
    // On the list before the hook and the procedure run, so that InSendMessage and ReplyMessage
    // find the message they ask about.
    q.receiving.push_back(sm);
    if (live)
      if (auto hook = Hooks().sending) hook(sm->hwnd, sm->msg, sm->wParam, sm->lParam, FALSE);
    LRESULT r = live ? CallWindow(sm->hwnd, sm->msg, sm->wParam, sm->lParam) : 0;
    if (!q.receiving.empty()) q.receiving.pop_back();
    std::lock_guard<std::mutex> g(KernelLock());
    // Has no effect on a message that the procedure has already answered through ReplyMessage.
    CompleteSentLocked(*sm, r, !live);
  }
  return any;
}

void NoteRetrieved(MessageQueue& q, const MSG& m) {
  q.lastTime = m.time;
  q.lastPos = m.pt;
}

// The first due timer for the filter as a WM_TIMER (taken when `remove`); the
// clock is read only when the queue has timers. KernelLock() held.
bool TakeTimerLocked(MessageQueue& q, HWND filter, bool remove, MSG* timer) {
  if (q.timers.empty()) return false;
  const uint64_t now = qtclock::NowMs();
  UpdateTimersLocked(q, now);
  for (Timer& t : q.timers)
    if (t.pending && WindowMatchesLocked(filter, t.hwnd)) {
      *timer = MSG{t.hwnd, WM_TIMER, t.id, reinterpret_cast<LPARAM>(t.proc), static_cast<DWORD>(now), {}};
      // A look without removal leaves the timer pending, so the next look finds the same WM_TIMER
      // again.
      if (remove) t.pending = false;
      return true;
    }
  return false;
}

// One look at the queue in Windows' order; true with *out filled. A look that
// finds a posted message reads only the coarse clock (for the hung test): a
// posted message carries its own time and point. The fine clock is read for
// the messages the look makes itself (WM_QUIT, WM_TIMER) and for the timers,
// and the cursor only for those messages. Without a paint to try the whole
// look is one hold of the lock.
// `badFilter` given: a filter window that does not exist is told there (and
// nothing is looked at), under the look's own lock.
bool PeekCore(ThreadRecord& rec, MSG* out, HWND filter, UINT lo, UINT hi, UINT flags, bool* badFilter = nullptr) {
  const bool remove = (flags & PM_REMOVE) != 0;
  MessageQueue& q = QueueOf(rec);
  // lastTime and lastPos are the owner thread's alone: set without the lock
  auto made = [&](MSG m) {
    m.pt = CursorPos();
    *out = m;
    NoteRetrieved(q, *out);
    return true;
  };
  const bool wantTimer = InRange(WM_TIMER, lo, hi);
  MSG timer{};
  for (;;) {
    std::unique_lock<std::mutex> g(KernelLock());
    if (badFilter && filter && filter != reinterpret_cast<HWND>(-1) && !FindWindowRawLocked(filter)) {
      *badFilter = true;
      return false;
    }
    // Sent messages are answered ahead of everything else. The look then starts over, because the
    // procedures that ran may have posted, quit or destroyed the filter window.
    if (!q.sent.empty()) {
      g.unlock();
      ProcessSentMessages(rec);
      continue;
    }
    // All kinds count as seen from here on, even those the filter skips: a plain wait afterwards
    // sleeps until something newer arrives, and the next post wakes the thread again.
    q.newBits = 0;
    // Also what HungLocked measures from, so a thread that keeps peeking is not taken for hung.
    q.lastLookMs = qtclock::StampMs();
    for (auto it = q.posted.begin(); it != q.posted.end(); ++it) {
      if (it->taken || !InRange(it->msg.message, lo, hi) || !WindowMatchesLocked(filter, it->msg.hwnd)) continue;
      *out = it->msg;
      // `it` is not used again after this call; the message was copied out before.
      if (remove) TakePostedLocked(q, it);
      g.unlock();
      NoteRetrieved(q, *out);
      return true;
    }
    // Reached when no posted message matches, so messages posted before PostQuitMessage are still
    // delivered first. Without removal the flag stays and the next look reports WM_QUIT again.
    if (q.quit && InRange(WM_QUIT, lo, hi)) {
      const int code = q.quitCode;
      if (remove) q.quit = false;
      g.unlock();
      return made(MSG{nullptr, WM_QUIT, static_cast<WPARAM>(code), 0, static_cast<DWORD>(qtclock::NowMs()), {}});
    }
    // With a paint to try the loop is left and the lock released, because the layer's paint hook
    // is called without it.
    if (!(q.paintPending && InRange(WM_PAINT, lo, hi))) {
      // nothing to paint: the timers in the same hold
      if (!wantTimer) {
        // The filter rules out WM_TIMER, yet expired timers are still marked here, so newBits
        // shows them to a later wait or GetQueueStatus.
        UpdateTimersNowLocked(q);
        return false;
      }
      if (!TakeTimerLocked(q, filter, remove, &timer)) return false;
      g.unlock();
      return made(timer);
    }
    break;
  }
  // The hook may find nothing to paint for this filter; the look then goes on to the timers.
  // paintPending is not cleared here, that is left to SetPaintPending.
  if (auto paint = Hooks().getPaintMessage) {
    if (paint(filter, out, remove ? TRUE : FALSE)) {
      NoteRetrieved(q, *out);
      return true;
    }
  }
  {
    // The lock was released for the paint hook. A message posted meanwhile is not returned by this
    // look, but it set newBits, so the next wait sees it.
    std::lock_guard<std::mutex> g(KernelLock());
    if (!wantTimer) {
      UpdateTimersNowLocked(q);
      return false;
    }
    if (!TakeTimerLocked(q, filter, remove, &timer)) return false;
  }
  return made(timer);
}

// Blocks until input of `mask` is new in the queue (or sent messages wait).
DWORD WaitForQueue(const std::vector<KernelObjectPtr>& objs, bool waitAll, uint64_t deadline, DWORD mask,
                   bool anyAvailable, bool alertable) {
  MessageQueue& q = CurrentQueue();
  ExtraWait ew;
  // Run under KernelLock() by the wait engine, possibly several times in one wait, so it brings
  // the timers up to date each time.
  ew.ready = [&]() -> bool {
    UpdateTimersLocked(q, qtclock::NowMs());
    // Without anyAvailable only new input ends the wait: a message that an earlier look saw and
    // left does not. With it, whatever is in the queue counts.
    UINT bits = anyAvailable ? CurrentBitsLocked(q) : q.newBits;
    // Added from the list itself because a look may have cleared the bit in newBits while sent
    // messages were still to come.
    if (!q.sent.empty()) bits |= QS_SENDMESSAGE;
    return (bits & (mask | kPokeBit)) != 0;
  };
  // Nobody signals the thread when a timer expires, so the wait has to end its sleep at the next
  // due time by itself.
  ew.dueMs = [&]() -> uint64_t { return NextTimerDueLocked(q); };
  ew.useHooks = true;
  {
    std::lock_guard<std::mutex> g(KernelLock());
    // Counted before blocking, so that for the whole wait the thread is not taken for hung and its
    // own posts wake it.
    ++q.messageWaits;
  }
  DWORD r = WaitCore(objs, waitAll, deadline, alertable, &ew);
  {
    std::lock_guard<std::mutex> g(KernelLock());
    --q.messageWaits;
    // The poke has served its purpose once a wait has ended; left set, it would end the next one
    // at once.
    q.newBits &= ~kPokeBit;
  }
  return r;
}

std::shared_ptr<ClassRecord> FindClass(LPCWSTR name) {
  Globals& g = G();
  std::lock_guard<std::mutex> lock(g.classMu);
  if (!name) return nullptr;
  // An atom travels in the pointer itself and is compared by number; the pointer must not be read
  // as a string.
  if (IsIntAtom(name)) {
    ATOM atom = static_cast<ATOM>(reinterpret_cast<uintptr_t>(name));
    for (auto& c : g.classes)
      if (c->atom == atom) return c;
    return nullptr;
  }
  std::u16string key = Fold(name);
  for (auto& c : g.classes)
    if (Fold(c->name.c_str()) == key) return c;
  return nullptr;
}

// Calls the procedure directly when the window belongs to this thread; otherwise queues the
// message on the owner and waits for the answer. *ok separates failure from a procedure that
// returned 0. `deadline` is an absolute time, UINT64_MAX for none.
LRESULT SendCore(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT flags, uint64_t deadline, bool notify,
                 bool* ok) {
  *ok = false;
  auto w = WindowFromHandle(hWnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  ThreadRecord& self = CurrentThreadRecord();
  if (w->threadId == self.tid) {
    *ok = true;
    // TRUE says the sender is on the window's own thread; ProcessSentMessages passes FALSE for
    // messages from other threads.
    if (auto hook = Hooks().sending) hook(hWnd, msg, wParam, lParam, TRUE);
    return CallDirect(hWnd, msg, wParam, lParam);
  }
  auto sm = std::make_shared<SentMessage>();
  sm->hwnd = hWnd;
  sm->msg = msg;
  sm->wParam = wParam;
  sm->lParam = lParam;
  sm->senderTid = self.tid;
  sm->notify = notify;
  MessageQueue& selfQ = CurrentQueue();
  DWORD ownerTid = w->threadId;
  {
    std::lock_guard<std::mutex> g(KernelLock());
    ThreadRecord* owner = FindThreadRecordLocked(ownerTid);
    // Checked again under the lock: since the look-up above the window may have been released or
    // its thread may have ended.
    if (!owner || owner->exited || !w->alive) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    MessageQueue& oq = QueueLocked(*owner);
    if (oq.dead) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    // The sender gives up before queuing anything, so the hung thread never sees this message.
    if ((flags & SMTO_ABORTIFHUNG) && HungLocked(oq)) {
      SetLastError(ERROR_TIMEOUT);
      return 0;
    }
    oq.sent.push_back(sm);
    oq.newBits |= QS_SENDMESSAGE;
    NotifyThreadLocked(*owner);
  }
  // A notification is on its way once queued; the sender does not learn the result.
  if (notify) {
    *ok = true;
    return 0;
  }
  const bool block = (flags & SMTO_BLOCK) != 0;
  for (;;) {
    ExtraWait ew;
    // The wait also ends when another thread sends to this one. Two threads sending to each other
    // would otherwise both wait forever. SMTO_BLOCK gives this up: incoming messages are then not
    // answered until the wait is over.
    ew.ready = [&]() -> bool { return sm->done || (!block && !selfQ.sent.empty()); };
    ew.useHooks = !block;
    {
      std::lock_guard<std::mutex> g(KernelLock());
      ++selfQ.messageWaits;
    }
    DWORD r = WaitCore({}, false, deadline, false, &ew);
    {
      std::lock_guard<std::mutex> g(KernelLock());
      --selfQ.messageWaits;
      // Tested before the timeout, so an answer that arrives just as the time runs out is still
      // used.
      if (sm->done) {
        if (sm->failed) {
          SetLastError(ERROR_INVALID_WINDOW_HANDLE);
          return 0;
        }
        *ok = true;
        return sm->result;
      }
      if (r == WAIT_TIMEOUT) {
        // With this flag the time limit counts only against a hung owner. As long as the owner
        // looks at its queue or waits on it, the limit moves on in steps of 100 ms.
        if (flags & SMTO_NOTIMEOUTIFNOTHUNG) {
          ThreadRecord* owner = FindThreadRecordLocked(ownerTid);
          if (owner && owner->queue && !HungLocked(*owner->queue)) {
            deadline = qtclock::NowMs() + 100;  // look again while the owner keeps answering
            continue;
          }
        }
        sm->notify = true;  // the answer, when it comes, is dropped
        SetLastError(ERROR_TIMEOUT);
        return 0;
      }
    }
    // Woken for incoming messages: answer them without the lock, then wait again with the same
    // deadline.
    ProcessSentMessages(self);
  }
}

// Posts m to the queue of the thread owner() finds under the lock, and wakes
// it once the lock is let go; FALSE with `missing` as the error where it finds none.
template <class Owner>
BOOL PostAndWake(const MSG& m, DWORD missing, Owner owner, UINT qsKind = QS_POSTMESSAGE) {
  PendingWake wake;
  BOOL posted;
  {
    std::lock_guard<std::mutex> g(KernelLock());
    ThreadRecord* rec = owner();
    if (!rec) {
      SetLastError(missing);
      return FALSE;
    }
    // The wake is only collected here. It is given after the block, so the woken thread does not
    // run straight into a lock that is still held.
    posted = PostLocked(*rec, m, qsKind, &wake);
  }
  wake.Give();
  return posted;
}

}  // namespace

// ---- the layer's interface ----------------------------------------------------------------------

void SetWindowLayerHooks(const WindowLayerHooks* hooks) {
  // Installs a copy of the set for the whole process, so the caller's structure may go away; null
  // removes the hooks.
  Globals& g = G();
  std::lock_guard<std::mutex> lock(g.hooksMu);
  if (!hooks) {
    g.hooks.store(nullptr, std::memory_order_release);
    return;
  }
  g.hookHistory.push_back(std::make_unique<WindowLayerHooks>(*hooks));  // readers may still hold the old copy
  g.hooks.store(g.hookHistory.back().get(), std::memory_order_release);
}

void SetThreadWaitHooks(const ThreadWaitHooks* hooks) {
  ThreadRecord& rec = CurrentThreadRecord();
  std::lock_guard<std::mutex> g(KernelLock());
  // Affects the calling thread only; null puts its waits back on the condition variable alone.
  rec.hooks = hooks ? WaitHookSet{hooks->wake, hooks->wait, hooks->context} : WaitHookSet{};
}

// The share keeps the record's memory valid, not the window: it may be released at any time after
// the return, so code that needs a live window checks `alive` again under the lock.
std::shared_ptr<WindowRecord> WindowFromHandle(HWND hwnd) {
  if (!hwnd) return nullptr;
  std::lock_guard<std::mutex> g(KernelLock());
  return FindWindowLocked(hwnd);
}

std::vector<HWND> ThreadWindows(DWORD threadId) {
  std::vector<HWND> out;
  std::lock_guard<std::mutex> g(KernelLock());
  for (auto& [v, w] : G().windows)
    if (w->threadId == threadId) out.push_back(w->hwnd);
  // The map has no order of its own. Handles grow with time, so sorting gives the order of
  // creation.
  std::sort(out.begin(), out.end());
  return out;
}

void SetWindowParentLink(HWND hwnd, HWND parent) {
  std::lock_guard<std::mutex> g(KernelLock());
  if (auto w = FindWindowLocked(hwnd)) w->parent = parent;
}

HWND AllocWindowHandle(std::shared_ptr<WindowRecord> rec) {
  if (!rec) return nullptr;
  ThreadRecord& self = CurrentThreadRecord();
  // A thread id set by the caller is kept; 0 makes the calling thread the owner.
  if (rec->threadId == 0) rec->threadId = self.tid;
  if (rec->cls) ++rec->cls->windows;
  std::lock_guard<std::mutex> g(KernelLock());
  Globals& gl = G();
  uintptr_t v = gl.nextHwnd;
  gl.nextHwnd += 2;
  rec->hwnd = reinterpret_cast<HWND>(v);
  rec->alive = true;
  // There must be exactly one entry for each step of nextHwnd, in the same hold of the lock, or
  // later handles would index the wrong window.
  gl.byNumber.push_back(rec.get());  // number (v - kFirstHwnd) / 2
  gl.windows[v] = rec;
  if (ThreadRecord* owner = FindThreadRecordLocked(rec->threadId)) {
    QueueLocked(*owner);
    // The link lets PostMessageW reach the owner's record without a search by thread id.
    rec->queue = owner->queue;
  }
  return rec->hwnd;
}

// Ends a window: takes it out of both tables and purges what its thread's queue still holds for
// it. A second call for the same handle finds nothing and returns.
void ReleaseWindowHandle(HWND hwnd) {
  std::shared_ptr<WindowRecord> w;
  std::shared_ptr<WindowExtension> ext;
  {
    std::lock_guard<std::mutex> g(KernelLock());
    auto& windows = G().windows;
    auto it = windows.find(reinterpret_cast<uintptr_t>(hwnd));
    if (it == windows.end()) return;
    w = it->second;
    windows.erase(it);
    G().byNumber[(reinterpret_cast<uintptr_t>(hwnd) - kFirstHwnd) / 2] = nullptr;
    w->alive = false;
    // Moved out so that the extension's destructor runs at the end of the function, after the lock
    // is released, and may call back into the layer.
    ext = std::move(w->ext);
    w->queue.reset();
    if (ThreadRecord* owner = FindThreadRecordLocked(w->threadId); owner && owner->queue) {
      MessageQueue& q = *owner->queue;
      q.posted.erase(std::remove_if(q.posted.begin(), q.posted.end(),
                                    [&](const QueuedMessage& m) {
                                      if (m.taken) return true;  // the gaps go too
                                      if (m.msg.hwnd != hwnd) return false;
                                      // Live messages only: a taken one was already subtracted
                                      // when it was retrieved.
                                      --q.postedKinds[BitIndex(m.qs)];
                                      return true;
                                    }),
                     q.posted.end());
      q.taken = 0;
      q.timers.erase(std::remove_if(q.timers.begin(), q.timers.end(), [&](const Timer& t) { return t.hwnd == hwnd; }),
                     q.timers.end());
      // Senders still waiting on this window are answered as failed here; no procedure is left
      // that could answer them.
      for (auto s = q.sent.begin(); s != q.sent.end();) {
        if ((*s)->hwnd == hwnd) {
          CompleteSentLocked(**s, 0, true);
          s = q.sent.erase(s);
        } else {
          ++s;
        }
      }
    }
  }
  if (w->cls) --w->cls->windows;
  // the extension ends here, on the thread that released the window
}

// Makes the record, gives it a handle and then runs the creation messages in Win32 order:
// WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE. The procedure can refuse at the first and the last. Null
// with no window left behind means it refused or the window was destroyed on the way.
HWND CreateWindowCore(CREATESTRUCTW* cs, std::shared_ptr<WindowExtension> ext) {
  if (!cs) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto cls = FindClass(cs->lpszClass);
  if (!cls) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  auto rec = std::make_shared<WindowRecord>();
  rec->cls = cls;
  {
    std::lock_guard<std::mutex> g(G().classMu);
    // Copied per window, so a later change of the class procedure applies to new windows only.
    rec->wndProc = cls->proc;
    rec->extra.assign(static_cast<size_t>(std::max(0, cls->cbWndExtra)), 0);
  }
  rec->hInstance = cs->hInstance;
  rec->messageOnly = cs->hwndParent == HWND_MESSAGE;
  rec->style = static_cast<DWORD>(cs->style);
  rec->exStyle = cs->dwExStyle;
  if (!rec->messageOnly) {
    // hwndParent has two meanings: the parent of a child window, but the owner of any other.
    if (rec->style & kWsChild) {
      rec->parent = cs->hwndParent;
      rec->id = reinterpret_cast<LONG_PTR>(cs->hMenu);
    } else {
      rec->owner = cs->hwndParent;
      rec->id = reinterpret_cast<LONG_PTR>(cs->hMenu);  // a top-level window's menu
    }
  } else if (rec->style & kWsChild) {
    rec->id = reinterpret_cast<LONG_PTR>(cs->hMenu);
  }
  rec->ext = std::move(ext);
  // The handle has to exist before the first message, since the procedure receives it and may
  // already use it.
  HWND h = AllocWindowHandle(rec);
  if (auto creating = Hooks().windowCreating) creating(h, cs);
  if (!SendMessageW(h, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(cs))) {
    // The procedure may have destroyed the window itself while handling the message. A window
    // refused at this stage gets WM_NCDESTROY but no WM_DESTROY.
    if (IsWindow(h)) {
      SendMessageW(h, WM_NCDESTROY, 0, 0);
      ReleaseWindowHandle(h);
    }
    return nullptr;
  }
  // CW_USEDEFAULT counts as 0 in this rectangle: x left to default with a width of 200 gives left
  // 0 and right 200. `cs` itself is not changed.
  auto coord = [](int v) { return v == CW_USEDEFAULT ? 0 : v; };
  RECT rc{coord(cs->x), coord(cs->y), coord(cs->x) + coord(cs->cx), coord(cs->y) + coord(cs->cy)};
  SendMessageW(h, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&rc));
  // Refusal at this point takes the full DestroyWindow path, unlike a refused WM_NCCREATE.
  if (SendMessageW(h, WM_CREATE, 0, reinterpret_cast<LPARAM>(cs)) == -1) {
    if (IsWindow(h)) DestroyWindow(h);
    return nullptr;
  }
  return IsWindow(h) ? h : nullptr;
}

BOOL DestroyWindowCore(HWND hwnd) {
  auto w = WindowFromHandle(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  {
    std::lock_guard<std::mutex> g(KernelLock());
    // A WM_DESTROY handler that destroys the same window again ends here, so the two messages
    // below are not sent twice.
    if (w->destroying) return TRUE;
    w->destroying = true;
  }
  SendMessageW(hwnd, WM_DESTROY, 0, 0);
  SendMessageW(hwnd, WM_NCDESTROY, 0, 0);
  // Released last, because both messages need a valid handle to reach the procedure.
  ReleaseWindowHandle(hwnd);
  return TRUE;
}

// The default handling without a window layer: keeps the window text, destroys on WM_CLOSE and
// agrees to the two queries. The text cases hold KernelLock() while they touch the record.
LRESULT DefWindowProcCore(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_NCCREATE: {
      auto* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
      // A name given as an integer atom is no string and must not be copied as text.
      if (cs && cs->lpszName && !IsIntAtom(cs->lpszName)) {
        std::lock_guard<std::mutex> g(KernelLock());
        if (auto w = FindWindowLocked(hwnd)) w->text = cs->lpszName;
      }
      return TRUE;
    }
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_SETTEXT: {
      auto* text = reinterpret_cast<LPCWSTR>(lParam);
      std::lock_guard<std::mutex> g(KernelLock());
      auto w = FindWindowLocked(hwnd);
      if (!w) return FALSE;
      w->text = text ? text : u"";
      return TRUE;
    }
    case WM_GETTEXT: {
      auto* buf = reinterpret_cast<LPWSTR>(lParam);
      if (!buf || wParam == 0) return 0;
      std::lock_guard<std::mutex> g(KernelLock());
      auto w = FindWindowLocked(hwnd);
      if (!w) {
        buf[0] = 0;
        return 0;
      }
      // wParam counts the terminator: "Hello" with wParam 4 copies 3 characters, stores "Hel" and
      // returns 3.
      size_t n = std::min<size_t>(w->text.size(), wParam - 1);
      std::memcpy(buf, w->text.data(), n * sizeof(char16_t));
      buf[n] = 0;
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH: {
      std::lock_guard<std::mutex> g(KernelLock());
      auto w = FindWindowLocked(hwnd);
      return w ? static_cast<LRESULT>(w->text.size()) : 0;
    }
    case WM_QUERYENDSESSION:
    case WM_QUERYOPEN:
      return TRUE;
    default:
      return 0;
  }
}

// The layer's way to post under another QS_ kind than a plain post, so that wake masks and
// GetInputState can tell the message apart.
BOOL PostQueueMessage(DWORD threadId, const MSG& msg, UINT qsKind) {
  return PostAndWake(msg, ERROR_INVALID_THREAD_ID, [&] { return FindThreadRecordLocked(threadId); }, qsKind);
}

void SetPaintPending(DWORD threadId, bool pending) {
  std::lock_guard<std::mutex> g(KernelLock());
  ThreadRecord* rec = FindThreadRecordLocked(threadId);
  if (!rec) return;
  MessageQueue& q = QueueLocked(*rec);
  // New only when the state changes from nothing to paint; repeating the request does not count as
  // new input.
  if (pending && !q.paintPending) q.newBits |= QS_PAINT;
  q.paintPending = pending;
  if (pending) NotifyThreadLocked(*rec);
}

// Makes a thread's queue wait return although nothing was posted, whatever mask it waits with.
// GetMessageW then simply looks again and goes back to waiting if it finds nothing.
void WakeThreadQueue(DWORD threadId) {
  std::lock_guard<std::mutex> g(KernelLock());
  ThreadRecord* rec = FindThreadRecordLocked(threadId);
  if (!rec) return;
  QueueLocked(*rec).newBits |= kPokeBit;
  NotifyThreadLocked(*rec);
}

void MessageCoreThreadExit(ThreadRecord& rec) {
  // Windows go first: each release answers its waiting senders and drops its messages and timers,
  // leaving the steps below with what has no window.
  for (HWND h : ThreadWindows(rec.tid)) ReleaseWindowHandle(h);
  std::shared_ptr<MessageQueue> q;
  {
    std::lock_guard<std::mutex> g(KernelLock());
    // a queue made from now on would keep `thread` past the record: the dead one stays instead
    QueueLocked(rec);
    q = rec.queue;
    // The dead queue stays attached to the record, which is how PostLocked and SendCore recognise
    // the ended thread.
    q->dead = true;
    q->thread = nullptr;
    for (auto& sm : q->sent) CompleteSentLocked(*sm, 0, true);
    q->sent.clear();
    // Messages the thread was in the middle of answering: their senders would otherwise wait for a
    // return that never comes. Null entries are direct calls without a sender.
    for (auto& sm : q->receiving)
      if (sm) CompleteSentLocked(*sm, 0, true);
    q->posted.clear();
    q->taken = 0;
    q->postedKinds.fill(0);
    q->timers.clear();
  }
  q->receiving.clear();
}

}  // namespace qtbase

using namespace qtbase;

// ---- classes -------------------------------------------------------------------------------------

ATOM RegisterClassExW(const WNDCLASSEXW* wc) {
  if (!wc || wc->cbSize != sizeof(WNDCLASSEXW) || !wc->lpszClassName || IsIntAtom(wc->lpszClassName) ||
      !*wc->lpszClassName || wc->cbClsExtra < 0 || wc->cbWndExtra < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (FindClass(wc->lpszClassName)) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  auto c = std::make_shared<ClassRecord>();
  c->name = wc->lpszClassName;
  c->style = wc->style;
  c->proc = wc->lpfnWndProc;
  c->cbClsExtra = wc->cbClsExtra;
  c->cbWndExtra = wc->cbWndExtra;
  c->hInstance = wc->hInstance;
  c->hIcon = wc->hIcon;
  c->hIconSm = wc->hIconSm;
  c->hCursor = wc->hCursor;
  c->hbrBackground = wc->hbrBackground;
  if (wc->lpszMenuName && IsIntAtom(wc->lpszMenuName)) c->menuResource = wc->lpszMenuName;
  else if (wc->lpszMenuName) c->menuName = wc->lpszMenuName;
  c->clsExtra.assign(static_cast<size_t>(wc->cbClsExtra), 0);
  Globals& g = G();
  std::lock_guard<std::mutex> lock(g.classMu);
  std::u16string key = Fold(wc->lpszClassName);
  // Repeated under the lock that also covers the insertion, since another thread may have
  // registered the same name after the first check.
  for (auto& other : g.classes)
    if (Fold(other->name.c_str()) == key) {
      SetLastError(ERROR_CLASS_ALREADY_EXISTS);
      return 0;
    }
  // Numbers run from 0xC000 to 0xFFFF and are not reused, not even after UnregisterClassW.
  if (g.nextClassAtom > 0xFFFF) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
  }
  c->atom = static_cast<ATOM>(g.nextClassAtom++);
  g.classes.push_back(c);
  return c->atom;
}

ATOM RegisterClassW(const WNDCLASSW* wc) {
  if (!wc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  WNDCLASSEXW ex{sizeof(WNDCLASSEXW), wc->style,   wc->lpfnWndProc,   wc->cbClsExtra,   wc->cbWndExtra,
                 wc->hInstance,       wc->hIcon,   wc->hCursor,       wc->hbrBackground, wc->lpszMenuName,
                 wc->lpszClassName,   nullptr};
  return RegisterClassExW(&ex);
}

BOOL UnregisterClassW(LPCWSTR lpClassName, HINSTANCE) {
  auto c = FindClass(lpClassName);
  if (!c) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  // Every window made through CreateWindowCore or given a class record by the layer counts until
  // its handle is released.
  if (c->windows.load() > 0) {
    SetLastError(ERROR_CLASS_HAS_WINDOWS);
    return FALSE;
  }
  Globals& g = G();
  // The local share `c` keeps the record alive until the function ends, after it has left the
  // list.
  std::lock_guard<std::mutex> lock(g.classMu);
  g.classes.erase(std::remove(g.classes.begin(), g.classes.end(), c), g.classes.end());
  return TRUE;
}

BOOL GetClassInfoExW(HINSTANCE, LPCWSTR lpszClass, LPWNDCLASSEXW out) {
  auto c = FindClass(lpszClass);
  if (!c) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  if (!out) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard<std::mutex> lock(G().classMu);
  out->cbSize = sizeof(WNDCLASSEXW);
  out->style = c->style;
  out->lpfnWndProc = c->proc;
  out->cbClsExtra = c->cbClsExtra;
  out->cbWndExtra = c->cbWndExtra;
  out->hInstance = c->hInstance;
  out->hIcon = c->hIcon;
  out->hCursor = c->hCursor;
  out->hbrBackground = c->hbrBackground;
  // The menu name points into the class record, so it is valid only while that record lives.
  out->lpszMenuName = c->menuResource ? c->menuResource : (c->menuName.empty() ? nullptr : c->menuName.c_str());
  out->lpszClassName = lpszClass;
  out->hIconSm = c->hIconSm;
  return c->atom;
}

BOOL GetClassInfoW(HINSTANCE hInstance, LPCWSTR lpClassName, LPWNDCLASSW out) {
  WNDCLASSEXW ex{};
  if (!GetClassInfoExW(hInstance, lpClassName, &ex)) return FALSE;
  if (!out) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *out = WNDCLASSW{ex.style,   ex.lpfnWndProc,   ex.cbClsExtra,    ex.cbWndExtra,    ex.hInstance,
                   ex.hIcon,   ex.hCursor,       ex.hbrBackground, ex.lpszMenuName, ex.lpszClassName};
  return TRUE;
}

int GetClassNameW(HWND hWnd, LPWSTR lpClassName, int nMaxCount) {
  auto w = WindowFromHandle(hWnd);
  if (!w || !w->cls) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if (!lpClassName || nMaxCount <= 0) return 0;
  const std::u16string& name = w->cls->name;
  // Room is kept for the terminator: nMaxCount 4 copies at most 3 characters, and the result does
  // not count the terminator.
  size_t n = std::min<size_t>(name.size(), static_cast<size_t>(nMaxCount - 1));
  std::memcpy(lpClassName, name.data(), n * sizeof(char16_t));
  lpClassName[n] = 0;
  return static_cast<int>(n);
}

namespace {

// Reads `field` into *value and, when `set` is given, writes *set into it.
template <class F>
bool ExchangeValue(F& field, LONG_PTR* value, const LONG_PTR* set) {
  *value = (LONG_PTR)(field);
  // The C-style cast serves pointer and integer fields alike; the old value was read on the line
  // before.
  if (set) field = (F)(*set);
  return true;
}

// The same for `size` bytes (4 read sign-extended, or a LONG_PTR) at `index` of the extra bytes.
bool ExchangeExtraBytes(std::vector<BYTE>& extra, int index, LONG_PTR* value, const LONG_PTR* set, size_t size) {
  // The sign is tested first, as a negative index would become a huge unsigned number. The value
  // must lie wholly inside: with 8 extra bytes and size 8, index 0 passes and index 1 fails.
  if (index < 0 || static_cast<size_t>(index) + size > extra.size()) return false;
  if (size == sizeof(LONG_PTR)) {
    // Copied bytewise because the index need not be aligned.
    std::memcpy(value, extra.data() + index, size);
    if (set) std::memcpy(extra.data() + index, set, size);
  } else {
    LONG v32;
    std::memcpy(&v32, extra.data() + index, sizeof v32);
    *value = v32;
    if (set) {
      v32 = static_cast<LONG>(*set);
      std::memcpy(extra.data() + index, &v32, sizeof v32);
    }
  }
  return true;
}

// Reads or writes one class value; `set` null reads.
bool ClassValue(ClassRecord& c, int index, LONG_PTR* value, const LONG_PTR* set) {
  // The named values use negative indexes in Win32; whatever has no case here is taken as an
  // offset into the class's extra bytes.
  switch (index) {
    case GCLP_WNDPROC: return ExchangeValue(c.proc, value, set);
    case GCLP_HBRBACKGROUND: return ExchangeValue(c.hbrBackground, value, set);
    case GCLP_HCURSOR: return ExchangeValue(c.hCursor, value, set);
    case GCLP_HICON: return ExchangeValue(c.hIcon, value, set);
    case GCLP_HICONSM: return ExchangeValue(c.hIconSm, value, set);
    case GCLP_HMODULE: return ExchangeValue(c.hInstance, value, set);
    case GCL_STYLE: return ExchangeValue(c.style, value, set);
    case GCL_CBWNDEXTRA: return ExchangeValue(c.cbWndExtra, value, set);
    case GCL_CBCLSEXTRA:
      *value = c.cbClsExtra;
      // Can be read but not set; a write is reported as a bad index.
      return set == nullptr;
    case GCW_ATOM:
      *value = c.atom;
      return set == nullptr;
    default:
      return ExchangeExtraBytes(c.clsExtra, index, value, set, sizeof(LONG_PTR));
  }
}

// The class value before (set null: only reads it); 0 with the error for a bad window or index.
LONG_PTR AccessClassValue(HWND hWnd, int nIndex, const LONG_PTR* set) {
  auto w = WindowFromHandle(hWnd);
  if (!w || !w->cls) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  // A previous value of 0 looks the same as failure, so the error is cleared first and the caller
  // can tell them apart by GetLastError.
  if (set) SetLastError(ERROR_SUCCESS);
  std::lock_guard<std::mutex> lock(G().classMu);
  LONG_PTR v = 0;
  if (!ClassValue(*w->cls, nIndex, &v, set)) {
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  return v;
}

}  // namespace

ULONG_PTR GetClassLongPtrW(HWND hWnd, int nIndex) {
  return static_cast<ULONG_PTR>(AccessClassValue(hWnd, nIndex, nullptr));
}

ULONG_PTR SetClassLongPtrW(HWND hWnd, int nIndex, LONG_PTR dwNewLong) {
  return static_cast<ULONG_PTR>(AccessClassValue(hWnd, nIndex, &dwNewLong));
}

// ---- windows -------------------------------------------------------------------------------------

HWND CreateWindowExW(DWORD dwExStyle, LPCWSTR lpClassName, LPCWSTR lpWindowName, DWORD dwStyle, int X, int Y,
                     int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam) {
  // The structure lists these fields in the opposite order to the parameters: height before width
  // and y before x.
  CREATESTRUCTW cs{lpParam, hInstance,  hMenu,        hWndParent,  nHeight, nWidth, Y, X, static_cast<LONG>(dwStyle),
                   lpWindowName, lpClassName, dwExStyle};
  // Message-only windows have nothing to show and go straight to the core, even with a window
  // layer installed.
  if (hWndParent != HWND_MESSAGE)
    if (auto create = Hooks().createWindow) return create(&cs);
  return CreateWindowCore(&cs, nullptr);
}

BOOL DestroyWindow(HWND hWnd) {
  auto w = WindowFromHandle(hWnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // A window can be destroyed only by the thread that owns it; others get ERROR_ACCESS_DENIED.
  if (w->threadId != CurrentThreadIdFast()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (auto destroy = Hooks().destroyWindow) return destroy(hWnd);
  return DestroyWindowCore(hWnd);
}

BOOL IsWindow(HWND hWnd) {
  if (!hWnd) return FALSE;
  std::lock_guard<std::mutex> g(KernelLock());
  return FindWindowRawLocked(hWnd) != nullptr;
}

DWORD GetWindowThreadProcessId(HWND hWnd, LPDWORD lpdwProcessId) {
  auto w = WindowFromHandle(hWnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if (lpdwProcessId) *lpdwProcessId = static_cast<DWORD>(::getpid());
  return w->threadId;
}

LRESULT DefWindowProcW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  // The layer's procedure takes over entirely; DefWindowProcCore runs from here only when there is
  // none.
  if (auto def = Hooks().defWindowProc) return def(hWnd, Msg, wParam, lParam);
  return DefWindowProcCore(hWnd, Msg, wParam, lParam);
}

LRESULT CallWindowProcW(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  if (!lpPrevWndFunc) return 0;
  return lpPrevWndFunc(hWnd, Msg, wParam, lParam);
}

namespace {

// Reads (set null) or writes one window value of `size` bytes.
bool WindowValue(WindowRecord& w, int index, LONG_PTR* value, const LONG_PTR* set, size_t size) {
  switch (index) {
    case GWLP_WNDPROC: return ExchangeValue(w.wndProc, value, set);
    case GWLP_HINSTANCE: return ExchangeValue(w.hInstance, value, set);
    case GWLP_ID: return ExchangeValue(w.id, value, set);
    case GWLP_USERDATA: return ExchangeValue(w.userData, value, set);
    case GWLP_HWNDPARENT:
      *value = reinterpret_cast<LONG_PTR>(w.parent ? w.parent : w.owner);
      if (set && !w.parent) w.owner = reinterpret_cast<HWND>(*set);
      return true;
    case GWL_STYLE:
    case GWL_EXSTYLE: {
      // a LONG, read sign-extended
      DWORD& field = index == GWL_STYLE ? w.style : w.exStyle;
      *value = static_cast<LONG_PTR>(static_cast<LONG>(field));
      if (set) field = static_cast<DWORD>(*set);
      return true;
    }
    default:
      return ExchangeExtraBytes(w.extra, index, value, set, size);
  }
}

// The value before (set null: only reads it); 0 with the error for a bad window or index.
LONG_PTR AccessWindowValue(HWND hWnd, int nIndex, const LONG_PTR* set, size_t size) {
  // One hold covers the look-up, the read and the write, so the returned previous value is exactly
  // the one replaced.
  std::lock_guard<std::mutex> g(KernelLock());
  WindowRecord* w = FindWindowRawLocked(hWnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  LONG_PTR v = 0;
  if (!WindowValue(*w, nIndex, &v, set, size)) {
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  return v;
}

LONG_PTR GetWindowValue(HWND hWnd, int nIndex, size_t size) { return AccessWindowValue(hWnd, nIndex, nullptr, size); }

LONG_PTR SetWindowValue(HWND hWnd, int nIndex, LONG_PTR value, size_t size) {
  if (!IsWindow(hWnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  // Cleared only after the window test, so that a returned 0 without an error means the previous
  // value was 0.
  SetLastError(ERROR_SUCCESS);
  if (auto hook = Hooks().setWindowLong) {
    LONG_PTR previous = 0;
    // A nonzero answer means the layer handled the change; otherwise the record is changed below.
    // The hook runs without the lock.
    if (hook(hWnd, nIndex, value, &previous)) return previous;
  }
  return AccessWindowValue(hWnd, nIndex, &value, size);
}

}  // namespace

// The two widths matter for the extra bytes: the Ptr forms move a whole LONG_PTR there, the plain
// forms four bytes.
LONG_PTR GetWindowLongPtrW(HWND hWnd, int nIndex) { return GetWindowValue(hWnd, nIndex, sizeof(LONG_PTR)); }
LONG_PTR SetWindowLongPtrW(HWND hWnd, int nIndex, LONG_PTR v) { return SetWindowValue(hWnd, nIndex, v, sizeof(LONG_PTR)); }
LONG GetWindowLongW(HWND hWnd, int nIndex) { return static_cast<LONG>(GetWindowValue(hWnd, nIndex, sizeof(LONG))); }
LONG SetWindowLongW(HWND hWnd, int nIndex, LONG v) {
  return static_cast<LONG>(SetWindowValue(hWnd, nIndex, v, sizeof(LONG)));
}

// ---- posting and sending --------------------------------------------------------------------------

BOOL PostMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  if (!hWnd) return PostThreadMessageW(CurrentThreadIdFast(), Msg, wParam, lParam);
  // Point and time are taken before the lock, so the cursor hook does not run under it, and all
  // receivers of a broadcast get the same stamp.
  POINT pt = CursorPos();
  DWORD now = StampNow();
  if (hWnd == HWND_BROADCAST) {
    std::lock_guard<std::mutex> g(KernelLock());
    for (auto& [v, w] : G().windows) {
      // A broadcast reaches top-level windows only: no children and no message-only windows. A
      // full queue among them does not stop the rest.
      if (w->messageOnly || w->parent || !w->alive) continue;
      if (ThreadRecord* owner = FindThreadRecordLocked(w->threadId))
        PostLocked(*owner, MSG{w->hwnd, Msg, wParam, lParam, now, pt}, QS_POSTMESSAGE);
    }
    return TRUE;
  }
  return PostAndWake(MSG{hWnd, Msg, wParam, lParam, now, pt}, ERROR_INVALID_WINDOW_HANDLE, [&]() -> ThreadRecord* {
    WindowRecord* w = FindWindowRawLocked(hWnd);
    // The queue's `thread` becomes null when the owner exits; the post then fails as for a missing
    // window.
    return !w ? nullptr : w->queue ? w->queue->thread : FindThreadRecordLocked(w->threadId);
  });
}

BOOL PostThreadMessageW(DWORD idThread, UINT Msg, WPARAM wParam, LPARAM lParam) {
  POINT pt = CursorPos();
  DWORD now = StampNow();
  return PostAndWake(MSG{nullptr, Msg, wParam, lParam, now, pt}, ERROR_INVALID_THREAD_ID, [&]() -> ThreadRecord* {
    ThreadRecord* rec = FindThreadRecordLocked(idThread);
    return rec && !rec->exited ? rec : nullptr;
  });
}

LRESULT SendMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  bool ok;
  if (hWnd == HWND_BROADCAST) {
    // The handles are collected first because SendCore takes the lock itself. A window that goes
    // away before its turn just fails on its own.
    std::vector<HWND> tops;
    {
      std::lock_guard<std::mutex> g(KernelLock());
      for (auto& [v, w] : G().windows)
        if (!w->messageOnly && !w->parent && w->alive) tops.push_back(w->hwnd);
    }
    for (HWND h : tops) SendCore(h, Msg, wParam, lParam, SMTO_NORMAL, UINT64_MAX, false, &ok);
    return 0;
  }
  return SendCore(hWnd, Msg, wParam, lParam, SMTO_NORMAL, UINT64_MAX, false, &ok);
}

LRESULT SendMessageTimeoutW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam, UINT fuFlags, UINT uTimeout,
                            DWORD_PTR* lpdwResult) {
  bool ok;
  // The relative time-out becomes an absolute deadline here, so the repeated waits inside SendCore
  // do not start it afresh.
  LRESULT r = SendCore(hWnd, Msg, wParam, lParam, fuFlags, qtclock::DeadlineAfter(uTimeout), false, &ok);
  // 0 means time-out or failure, with the reason in the last error; *lpdwResult is left as it was.
  if (!ok) return 0;
  if (lpdwResult) *lpdwResult = static_cast<DWORD_PTR>(r);
  return 1;
}

BOOL SendNotifyMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  bool ok;
  // For a window of the calling thread the procedure has already run when this returns; for
  // another thread's window the message has only been queued.
  SendCore(hWnd, Msg, wParam, lParam, SMTO_NORMAL, UINT64_MAX, true, &ok);
  return ok ? TRUE : FALSE;
}

BOOL ReplyMessage(LRESULT lResult) {
  MessageQueue& q = CurrentQueue();
  // A null entry at the back means the innermost call came from this thread itself, so nobody
  // waits for a reply.
  if (q.receiving.empty() || !q.receiving.back()) return FALSE;
  auto sm = q.receiving.back();
  std::lock_guard<std::mutex> g(KernelLock());
  if (!sm->done && !sm->notify) {
    // Releases the sender at once while the procedure goes on running; the value it returns later
    // is ignored.
    CompleteSentLocked(*sm, lResult, false);
    sm->replied = true;
  }
  return TRUE;
}

BOOL InSendMessage() {
  MessageQueue& q = CurrentQueue();
  // Judged by the innermost call: inside a dispatch nested in a sent message the answer is FALSE.
  return !q.receiving.empty() && q.receiving.back() && !q.receiving.back()->notify;
}

DWORD InSendMessageEx(LPVOID) {
  MessageQueue& q = CurrentQueue();
  if (q.receiving.empty() || !q.receiving.back()) return ISMEX_NOSEND;
  auto sm = q.receiving.back();
  std::lock_guard<std::mutex> g(KernelLock());
  if (sm->notify) return ISMEX_NOTIFY;
  return ISMEX_SEND | (sm->replied ? ISMEX_REPLIED : 0);
}

void PostQuitMessage(int nExitCode) {
  ThreadRecord& rec = CurrentThreadRecord();
  std::lock_guard<std::mutex> g(KernelLock());
  MessageQueue& q = QueueLocked(rec);
  q.quit = true;
  q.quitCode = nExitCode;
  // No wake is needed, as the calling thread itself is running; the bits make its next wait return
  // at once. A second call before retrieval replaces the exit code.
  q.newBits |= QS_POSTMESSAGE | QS_ALLPOSTMESSAGE;
}

// ---- retrieving and dispatching ------------------------------------------------------------------------

BOOL GetMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax) {
  if (!lpMsg) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  if (hWnd && hWnd != reinterpret_cast<HWND>(-1) && !IsWindow(hWnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return -1;
  }
  ThreadRecord& rec = CurrentThreadRecord();
  // A wait that ends promises no match: the new input may be outside the filter or have been a
  // sent message. So the queue is looked at again each time.
  for (;;) {
    if (PeekCore(rec, lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, PM_REMOVE)) {
      if (auto hook = Hooks().retrieved) hook(lpMsg, TRUE);
      // 0 for WM_QUIT ends the usual loop. Errors return -1, which is nonzero, so callers have to
      // test for it separately.
      return lpMsg->message == WM_QUIT ? 0 : 1;
    }
    WaitForQueue({}, false, UINT64_MAX, QS_ALLINPUT, false, false);
  }
}

BOOL PeekMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg) {
  if (!lpMsg) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (auto look = Hooks().look) look();
  bool badFilter = false;
  if (!PeekCore(CurrentThreadRecord(), lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, wRemoveMsg, &badFilter)) {
    if (badFilter) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (auto hook = Hooks().retrieved) hook(lpMsg, (wRemoveMsg & PM_REMOVE) ? TRUE : FALSE);
  return TRUE;
}

BOOL WaitMessage() {
  // Returns for new input only; a message an earlier peek saw and left does not end the wait.
  WaitForQueue({}, false, UINT64_MAX, QS_ALLINPUT, false, false);
  return TRUE;
}

DWORD MsgWaitForMultipleObjectsEx(DWORD nCount, const HANDLE* pHandles, DWORD dwMilliseconds, DWORD dwWakeMask,
                                  DWORD dwFlags) {
  // One fewer than the maximum is allowed, because the queue takes the index after the handles:
  // with two handles, input is reported as WAIT_OBJECT_0 + 2.
  if (nCount >= MAXIMUM_WAIT_OBJECTS || (nCount > 0 && !pHandles)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  std::vector<KernelObjectPtr> objs;
  for (DWORD i = 0; i < nCount; ++i) {
    KernelObjectPtr o = ObjectFromHandle(pHandles[i]);
    if (!o) return WAIT_FAILED;
    objs.push_back(std::move(o));
  }
  return WaitForQueue(objs, (dwFlags & MWMO_WAITALL) != 0, qtclock::DeadlineAfter(dwMilliseconds), dwWakeMask,
                      (dwFlags & MWMO_INPUTAVAILABLE) != 0, (dwFlags & MWMO_ALERTABLE) != 0);
}

DWORD MsgWaitForMultipleObjects(DWORD nCount, const HANDLE* pHandles, BOOL fWaitAll, DWORD dwMilliseconds,
                                DWORD dwWakeMask) {
  return MsgWaitForMultipleObjectsEx(nCount, pHandles, dwMilliseconds, dwWakeMask, fWaitAll ? MWMO_WAITALL : 0);
}

namespace {
// The messages this thread's DispatchMessageW is inside, outermost first.
std::vector<MSG>& DispatchStack() {
  __attribute__((tls_model("initial-exec"))) thread_local std::vector<MSG> s_within;  // loaded with the program
  return s_within;
}
}  // namespace

LRESULT DispatchMessageW(const MSG* lpMsg) {
  if (!lpMsg) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (lpMsg->message == WM_TIMER && lpMsg->lParam) {
    // Only the procedure of a live timer is called: a posted WM_TIMER with a
    // made-up lParam must not become a call to an arbitrary address.
    auto proc = reinterpret_cast<TIMERPROC>(lpMsg->lParam);
    bool live = false;
    {
      std::lock_guard<std::mutex> g(KernelLock());
      DWORD tid = CurrentThreadIdFast();
      if (lpMsg->hwnd)
        if (WindowRecord* w = FindWindowRawLocked(lpMsg->hwnd)) tid = w->threadId;
      if (ThreadRecord* rec = FindThreadRecordLocked(tid); rec && rec->queue)
        for (const Timer& t : rec->queue->timers)
          if (t.hwnd == lpMsg->hwnd && t.id == lpMsg->wParam && t.proc == proc) live = true;
    }
    // Called with the lock released, so the procedure may set or kill timers. A timer killed after
    // its message was retrieved is no longer in the list, and its procedure is not called.
    if (live) proc(lpMsg->hwnd, WM_TIMER, lpMsg->wParam, TickNow());
    return 0;
  }
  // Thread messages have no window procedure; a message loop has to handle them before
  // dispatching.
  if (!lpMsg->hwnd) return 0;
  // one look-up: the call finds the window under the lock it reads the procedure under
  MessageQueue& q = CurrentQueue();
  // Puts a null entry on the receiving list, so InSendMessage and ReplyMessage see no sender
  // during the dispatch.
  DirectCall direct(q);
  WNDPROC proc;
  {
    std::lock_guard<std::mutex> g(KernelLock());
    WindowRecord* w = FindWindowRawLocked(lpMsg->hwnd);
    if (!w) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    proc = w->wndProc;
  }
  if (!proc) return DefWindowProcW(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
  std::vector<MSG>& within = DispatchStack();
  within.push_back(*lpMsg);
  // Takes the message off the stack however the procedure is left, by return or by exception.
  struct T_Pop {
    std::vector<MSG>& v;
    ~T_Pop() { v.pop_back(); }
  } pop{within};
  return proc(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
}

namespace qtbase {

// Tells whether the calling thread is inside a dispatch of an equal message. Time and point are
// not compared, so two posts with the same window, number and parameters count as one.
bool IsBeingDispatched(const MSG& Msg) {
  for (const MSG& m : DispatchStack())
    if (m.hwnd == Msg.hwnd && m.message == Msg.message && m.wParam == Msg.wParam && m.lParam == Msg.lParam)
      return true;
  return false;
}

}  // namespace qtbase

BOOL TranslateMessage(const MSG* lpMsg) {
  if (auto translate = Hooks().translateMessage) return translate(lpMsg);
  return FALSE;
}

DWORD GetQueueStatus(UINT flags) {
  MessageQueue& q = CurrentQueue();
  std::lock_guard<std::mutex> g(KernelLock());
  // Must come before newBits is read, since it may add QS_TIMER for a timer that has just expired.
  UINT current = CurrentBitsLocked(q);
  UINT added = q.newBits & ~kPokeBit;
  // Clears every kind, including those not asked for in `flags`.
  q.newBits = 0;
  flags &= 0xFFFF;
  // Low word: kinds new since the last look; high word: kinds present. With one posted message and
  // QS_POSTMESSAGE (8) asked for, the first call gives 0x00080008 and a second one 0x00080000.
  return static_cast<DWORD>(MAKELONG(added & flags, current & flags));
}

BOOL GetInputState() {
  MessageQueue& q = CurrentQueue();
  std::lock_guard<std::mutex> g(KernelLock());
  // Unlike GetQueueStatus this leaves newBits alone, so it does not hide input from a later wait.
  return (CurrentBitsLocked(q) & (QS_KEY | QS_MOUSEBUTTON)) != 0;
}

// The time and point of the thread's last retrieved message: its own thread's alone.
LONG GetMessageTime() { return static_cast<LONG>(CurrentQueue().lastTime); }

DWORD GetMessagePos() {
  const POINT pt = CurrentQueue().lastPos;
  // x goes in the low word and y in the high word, cut to 16 bits each; negative coordinates need
  // sign extension when unpacked.
  return static_cast<DWORD>(MAKELONG(pt.x, pt.y));
}

UINT RegisterWindowMessageW(LPCWSTR lpString) {
  if (!lpString || !*lpString) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  Globals& g = G();
  std::lock_guard<std::mutex> lock(g.msgMu);
  std::u16string key = Fold(lpString);
  auto it = g.registered.find(key);
  // The same text, ASCII letter case aside, gives every caller in the process the same number.
  if (it != g.registered.end()) return it->second;
  // Numbers are never given back: 0xC000 to 0xFFFF is enough for 16384 names.
  if (g.nextMessage > 0xFFFF) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
  }
  UINT v = g.nextMessage++;
  g.registered.emplace(key, v);
  return v;
}

// ---- timers ---------------------------------------------------------------------------------------

namespace {

// The thread whose queue keeps a timer of hWnd (null: the calling thread's);
// null with the error for a window that is gone. Under the lock.
ThreadRecord* TimerOwnerLocked(HWND hWnd, ThreadRecord& self) {
  if (!hWnd) return &self;
  auto w = FindWindowLocked(hWnd);
  ThreadRecord* owner = w ? FindThreadRecordLocked(w->threadId) : nullptr;
  if (!owner) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return owner;
}

}  // namespace

// Starts a timer or restarts an existing one. Timers live in the queue of the window's own thread,
// even when another thread sets them, and their messages are made by that thread's looks.
UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc) {
  uint64_t elapse = std::clamp<uint64_t>(uElapse, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
  ThreadRecord& self = CurrentThreadRecord();
  std::lock_guard<std::mutex> g(KernelLock());
  ThreadRecord* owner = TimerOwnerLocked(hWnd, self);
  if (!owner) return 0;
  MessageQueue& q = QueueLocked(*owner);
  uint64_t due = qtclock::NowMs() + elapse;
  for (Timer& t : q.timers) {
    // The same window and id mean the same timer. Without a window only a nonzero id can name an
    // existing one.
    if (t.hwnd == hWnd && t.id == nIDEvent && (hWnd || nIDEvent != 0)) {
      t.elapse = elapse;
      t.due = due;
      t.proc = lpTimerFunc;
      // An expiry not yet retrieved is dropped; the restarted timer counts its full period from
      // now.
      t.pending = false;
      NotifyThreadLocked(*owner);
      return hWnd ? (nIDEvent ? nIDEvent : 1) : nIDEvent;
    }
  }
  UINT_PTR id = nIDEvent;
  // An id that names no existing thread timer is not adopted: a new one is chosen, and the caller
  // must use the returned value.
  if (!hWnd) {
    Globals& gl = G();
    // Skips 0 after the counter wraps, and ids that this queue's thread timers still use.
    do {
      id = gl.nextThreadTimer++;
      if (gl.nextThreadTimer == 0) gl.nextThreadTimer = 1;
    } while (std::any_of(q.timers.begin(), q.timers.end(),
                         [&](const Timer& t) { return !t.hwnd && t.id == id; }));
  }
  q.timers.push_back(Timer{hWnd, id, elapse, due, lpTimerFunc, false});
  NotifyThreadLocked(*owner);  // its waits look at the new due time
  return hWnd ? (id ? id : 1) : id;
}

BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent) {
  ThreadRecord& self = CurrentThreadRecord();
  std::lock_guard<std::mutex> g(KernelLock());
  ThreadRecord* owner = TimerOwnerLocked(hWnd, self);
  if (!owner) return FALSE;
  // A thread without a queue cannot have timers, so none is created just to search it.
  if (!owner->queue) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto& timers = owner->queue->timers;
  auto it = std::find_if(timers.begin(), timers.end(),
                         [&](const Timer& t) { return t.hwnd == hWnd && t.id == uIDEvent; });
  if (it == timers.end()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // An expiry still pending vanishes with the entry, since it is a flag in it and not a message in
  // `posted`.
  timers.erase(it);
  return TRUE;
}
