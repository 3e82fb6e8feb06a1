// Critical sections, events, semaphores, mutexes, waitable timers and the waits.
#include "Sync.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <map>
#include <string>

#include "Clock.h"
#include "KernelObjectInternal.h"
#include "LastError.h"

namespace qtbase {

// ---- named objects -----------------------------------------------------------------------

namespace {

std::u16string NormaliseName(LPCWSTR name) {
  std::u16string s(name);
  for (const char16_t* prefix : {u"Global\\", u"Local\\"}) {
    std::u16string p(prefix);
    if (s.compare(0, p.size(), p) == 0) return s.substr(p.size());
  }
  return s;
}

// The table holds weak pointers, so a name doesn't keep its object alive; handles and running
// waits do that. An entry whose object has died counts as absent.
struct NameTable {
  std::mutex mu;
  std::map<std::u16string, std::weak_ptr<KernelObject>> names;
};

NameTable& Names() {
  // Never deleted, so that a named object destroyed late in the process's exit still finds the
  // table and its mutex.
  static NameTable* t = new NameTable;
  return *t;
}

// Base of the kinds that can carry a name; the name is dropped with the object.
class NamedObject : public KernelObject {
 public:
  ~NamedObject() override {
    if (name_.empty()) return;
    NameTable& t = Names();
    std::lock_guard<std::mutex> g(t.mu);
    auto it = t.names.find(name_);
    // Between the last reference going and this lock, another thread may have created a new object
    // under the same name. Its entry is then live and must stay, hence the test for expired().
    if (it != t.names.end() && it->second.expired()) t.names.erase(it);
  }
  std::u16string name_;
};

// Finds or creates a named object of kind T. make() builds a new one.
// Sets the last error as Windows does (0, ERROR_ALREADY_EXISTS, ERROR_INVALID_HANDLE).
template <class T, class Make>
HANDLE CreateNamed(LPCWSTR name, Make make, bool* existed = nullptr) {
  if (existed) *existed = false;
  // An unnamed object never enters the table, so it can't be found again by name, and the last
  // error is plain success.
  if (!name || !*name) {
    std::shared_ptr<T> obj = make(std::u16string());
    if (!obj) return nullptr;
    HANDLE h = NewHandle(obj);
    SetLastError(ERROR_SUCCESS);
    return h;
  }
  std::u16string key = NormaliseName(name);
  std::shared_ptr<T> obj;
  bool found = false;
  {
    NameTable& t = Names();
    // Lookup, make() and the insertion share one hold of the lock; otherwise two threads asking
    // for the same new name could both create it. make() therefore runs with the table locked and
    // must not look up names itself.
    std::lock_guard<std::mutex> g(t.mu);
    auto it = t.names.find(key);
    KernelObjectPtr existing = it != t.names.end() ? it->second.lock() : nullptr;
    if (existing) {
      // The kinds share one set of names, so asking for a mutex under an event's name fails here.
      obj = std::dynamic_pointer_cast<T>(existing);
      if (!obj) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
      }
      found = true;
    } else {
      obj = make(key);
      if (!obj) return nullptr;  // make() set the error
      obj->name_ = key;
      // Replaces an expired entry as well as filling an empty one.
      t.names[key] = obj;
    }
  }
  HANDLE h = NewHandle(obj);
  if (existed) *existed = found;
  // Set after NewHandle so that it is the last word. The handle is valid in both cases; a caller
  // learns only from the error that the object was there before.
  SetLastError(found || obj->existedElsewhere_ ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return h;
}

// Looks in this process's table only and never creates. ERROR_FILE_NOT_FOUND is kept for a name
// with no live object, and OpenMutexW relies on that to decide whether to try the lock files.
template <class T>
HANDLE OpenNamed(LPCWSTR name) {
  if (!name || !*name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::u16string key = NormaliseName(name);
  KernelObjectPtr existing;
  {
    NameTable& t = Names();
    std::lock_guard<std::mutex> g(t.mu);
    auto it = t.names.find(key);
    if (it != t.names.end()) existing = it->second.lock();
  }
  if (!existing) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  auto obj = std::dynamic_pointer_cast<T>(existing);
  if (!obj) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return NewHandle(obj);
}

// ---- the kinds ---------------------------------------------------------------------------

class EventObject : public NamedObject {
 public:
  EventObject(bool manual, bool initial) : manual_(manual), signalled_(initial) {}
  const char* KindName() const override { return "event"; }
  bool IsSignalled(DWORD) const override { return signalled_; }
  // An auto-reset event is used up by the wait that takes it, so one SetEvent lets one waiter
  // through; a manual one stays set until ResetEvent. The result tells whether the object was
  // abandoned, which only a mutex can be.
  bool Acquire(DWORD) override {
    if (!manual_) signalled_ = false;
    return false;
  }
  bool manual_;
  bool signalled_;
  // Present in the other kinds too because CreateNamed reads it from whatever type it is given;
  // only CreateMutexW has it filled in.
  bool existedElsewhere_ = false;
};

class SemaphoreObject : public NamedObject {
 public:
  SemaphoreObject(LONG count, LONG max) : count_(count), max_(max) {}
  const char* KindName() const override { return "semaphore"; }
  bool IsSignalled(DWORD) const override { return count_ > 0; }
  bool Acquire(DWORD) override {
    // Must follow an IsSignalled() that gave true under the same hold of the lock, or the count
    // would fall below zero.
    --count_;
    return false;
  }
  LONG count_;
  LONG max_;
  bool existedElsewhere_ = false;
};

// ---- the lock files of named mutexes -----------------------------------------------------

std::string Utf8(const std::u16string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    char32_t c = s[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000) {
      // Joins a surrogate pair: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, written
      // below as F0 9F 98 80. A surrogate without its partner goes through the three-byte branch
      // instead.
      c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// Processes see one another's mutex names only if they arrive at the same directory, so
// XDG_RUNTIME_DIR has to agree between them. The fallback carries the user id, which keeps the
// users' names apart.
std::string RuntimeDir() {
  const char* xdg = std::getenv("XDG_RUNTIME_DIR");
  if (xdg && *xdg) return xdg;
  std::string dir = "/tmp/quoteterm-" + std::to_string(::getuid());
  ::mkdir(dir.c_str(), 0700);
  return dir;
}

// A file name for an object name: safe characters kept, the rest %XX; long
// names shortened with a hash so the file name stays within limits.
std::string LockFilePath(const std::u16string& name) {
  // The encoding works on UTF-8 bytes: "a b" becomes "a%20b". A percent sign in the name is itself
  // encoded, so two different short names can't end up as the same file.
  std::string utf8 = Utf8(name), enc;
  static const char* hex = "0123456789ABCDEF";
  for (unsigned char c : utf8) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ',' || c == '_' ||
        c == '-' || c == '.') {
      enc += static_cast<char>(c);
    } else {
      enc += '%';
      enc += hex[c >> 4];
      enc += hex[c & 15];
    }
  }
  // The shortened form has 160 + 1 + 16 = 177 characters. The hash covers the whole name, so long
  // names that differ only near the end still get different files. A "~" in an object name is
  // encoded, so a shortened name can't equal an unshortened one.
  if (enc.size() > 180) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (unsigned char c : utf8) h = (h ^ c) * 1099511628211ull;
    char buf[17];
    for (int i = 0; i < 16; ++i) buf[i] = hex[(h >> (60 - 4 * i)) & 15];
    buf[16] = 0;
    enc = enc.substr(0, 160) + "~" + buf;
  }
  return RuntimeDir() + "/quoteterm-mutex-" + enc;
}

// Holds the shared lock that tells other processes the name exists.
// Returns the descriptor (or -1) and whether another process holds it.
int TakeNameLock(const std::u16string& name, bool* heldElsewhere, bool mustExist) {
  *heldElsewhere = false;
  // The presence of the file means nothing; what counts is whether somebody holds a lock on it.
  // The caller owns the returned descriptor and must keep it open for as long as the name is to be
  // seen by others.
  std::string path = LockFilePath(name);
  std::string guardPath = path + ".guard";
  // The guard is needed because flock changes a lock by dropping it and taking the new one.
  // Without it, a second process could test the file in the gap of the downgrade and believe that
  // it was first too.
  int guard = ::open(guardPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (guard >= 0) ::flock(guard, LOCK_EX);  // serialises the test below between processes
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd >= 0) {
    // An exclusive lock is granted only when nobody holds the shared one, so success means that
    // the name is in use nowhere else. With mustExist that is a failure, and the result is -1.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      if (mustExist) {
        ::close(fd);
        fd = -1;
      } else {
        ::flock(fd, LOCK_SH);  // first holder: downgrade, still under the guard
      }
    } else {
      *heldElsewhere = true;
      ::flock(fd, LOCK_SH);
    }
  }
  // Closing the descriptor also gives up the guard's lock and lets the next process run its test.
  if (guard >= 0) ::close(guard);
  return fd;
}

// Ownership is kept in owner_ and recursion_ and is known to this process only. The lock file of a
// named mutex says that the name exists, not who owns it. The members are read and changed under
// KernelLock().
class MutexObject : public NamedObject {
 public:
  ~MutexObject() override {
    // Gives up the shared lock, and with it this process's claim that the name exists.
    if (lockFd_ >= 0) ::close(lockFd_);
  }
  const char* KindName() const override { return "mutex"; }
  // The owner passes as well, so a thread can wait again on a mutex it holds without blocking
  // itself.
  bool IsSignalled(DWORD tid) const override { return owner_ == 0 || owner_ == tid; }
  bool Acquire(DWORD tid) override {
    // Each nested wait has to be matched by a ReleaseMutex: after two waits, the first release
    // only brings recursion_ from 2 to 1.
    if (owner_ == tid) {
      ++recursion_;
      return false;
    }
    owner_ = tid;
    recursion_ = 1;
    // Noted in the owner's record so that SyncThreadExit can find the mutexes a thread still holds
    // when it ends. The reference is weak, so the list doesn't keep a mutex alive.
    if (ThreadRecord* rec = FindThreadRecordLocked(tid))
      rec->ownedMutexes.push_back(std::static_pointer_cast<KernelObject>(shared_from_this()));
    // Read and cleared together, so that a single waiter is told of the abandonment and later ones
    // see an ordinary mutex.
    bool wasAbandoned = abandoned_;
    abandoned_ = false;
    return wasAbandoned;
  }
  // The owner ended: the next waiter gets the mutex and WAIT_ABANDONED.
  void AbandonLocked(DWORD tid) {
    if (owner_ != tid) return;
    owner_ = 0;
    recursion_ = 0;
    abandoned_ = true;
    WakeWaiters();
  }
  DWORD owner_ = 0;
  LONG recursion_ = 0;
  bool abandoned_ = false;
  bool existedElsewhere_ = false;
  // Stays -1 for an unnamed mutex, and for a named one whose lock file could not be opened; the
  // latter then works within this process only.
  int lockFd_ = -1;
};

// Nothing runs at the due time. The state is brought up to date when somebody looks at it, which
// is why Update() is const and the fields it changes are mutable.
class TimerObject : public NamedObject {
 public:
  explicit TimerObject(bool manual) : manual_(manual) {}
  const char* KindName() const override { return "waitable timer"; }
  bool IsSignalled(DWORD) const override {
    Update();
    return signalled_;
  }
  bool Acquire(DWORD) override {
    if (!manual_) signalled_ = false;
    return false;
  }
  // Gives the time at which a look at the timer is next worthwhile; UINT64_MAX stands for a timer
  // that isn't running.
  uint64_t SignalDueMs() const override { return active_ ? due_ : UINT64_MAX; }
  void Update() const {
    if (!active_) return;
    uint64_t now = qtclock::NowMs();
    if (now < due_) return;
    signalled_ = true;
    if (period_ > 0) {
      // Skips all periods that have passed, so a late look signals once and the rhythm is kept.
      // With due_ 1000, a period of 100 and now 1250, missed is 250 / 100 + 1 = 3 and the next due
      // time is 1300.
      uint64_t missed = (now - due_) / period_ + 1;
      due_ += missed * period_;
    } else {
      active_ = false;
    }
  }
  bool manual_;
  mutable bool signalled_ = false;
  mutable bool active_ = false;
  mutable uint64_t due_ = 0;
  uint64_t period_ = 0;
  bool existedElsewhere_ = false;
};

}  // namespace

// Turns the mutexes the ending thread still holds into abandoned ones. Strong references are
// collected first because dropping the last one runs a destructor that takes the name table's lock
// and closes a file, which is kept out of KernelLock().
void SyncThreadExit(ThreadRecord& rec) {
  std::vector<std::shared_ptr<KernelObject>> owned;
  {
    std::lock_guard<std::mutex> g(KernelLock());
    for (auto& w : rec.ownedMutexes)
      if (auto m = w.lock()) owned.push_back(m);
    rec.ownedMutexes.clear();
    for (auto& m : owned) static_cast<MutexObject*>(m.get())->AbandonLocked(rec.tid);
  }
  // `owned` is released here, outside the lock
}

}  // namespace qtbase

using namespace qtbase;

// ---- critical sections ----------------------------------------------------------------------

namespace {

// Gives the section's mutex, making it on first use when LockSemaphore is null. This lets a
// zero-filled section work without an initialising call.
std::mutex* SectionLock(LPCRITICAL_SECTION cs) {
  auto* slot = reinterpret_cast<std::atomic<std::mutex*>*>(&cs->LockSemaphore);
  static_assert(sizeof(std::atomic<std::mutex*>) == sizeof(HANDLE));
  std::mutex* mu = slot->load(std::memory_order_acquire);
  if (mu) return mu;
  auto* fresh = new std::mutex;
  std::mutex* expected = nullptr;
  // Several threads may get here at once, but only one exchange succeeds. For a loser, expected
  // now holds the winner's mutex, so it deletes its own and all of them lock the same one.
  if (slot->compare_exchange_strong(expected, fresh, std::memory_order_acq_rel)) return fresh;
  delete fresh;
  return expected;
}

// Atomic because the enter functions read the owner before they hold the mutex, while another
// thread may be writing it.
std::atomic<HANDLE>& SectionOwner(LPCRITICAL_SECTION cs) {
  return *reinterpret_cast<std::atomic<HANDLE>*>(&cs->OwningThread);
}

HANDLE SelfAsOwner() { return reinterpret_cast<HANDLE>(static_cast<uintptr_t>(CurrentThreadIdFast())); }

}  // namespace

void InitializeCriticalSection(LPCRITICAL_SECTION cs) {
  if (!cs) return;
  cs->DebugInfo = nullptr;
  // In this implementation -1 means free and 0 held; waiting threads are not counted.
  cs->LockCount = -1;
  cs->RecursionCount = 0;
  cs->OwningThread = nullptr;
  // DeleteCriticalSection frees this mutex, so the two calls belong in pairs.
  cs->LockSemaphore = new std::mutex;
  cs->SpinCount = 0;
}

BOOL InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION cs, DWORD spin) {
  InitializeCriticalSection(cs);
  // The count is only stored and given back by SetCriticalSectionSpinCount; entering goes straight
  // to the mutex without spinning.
  if (cs) cs->SpinCount = spin;
  return TRUE;
}

BOOL InitializeCriticalSectionEx(LPCRITICAL_SECTION cs, DWORD spin, DWORD) {
  return InitializeCriticalSectionAndSpinCount(cs, spin);
}

DWORD SetCriticalSectionSpinCount(LPCRITICAL_SECTION cs, DWORD spin) {
  DWORD old = static_cast<DWORD>(cs->SpinCount);
  cs->SpinCount = spin;
  return old;
}

void EnterCriticalSection(LPCRITICAL_SECTION cs) {
  HANDLE self = SelfAsOwner();
  // Relaxed order is enough: the field can equal this thread's id only if this thread stored it,
  // and another thread's value, old or new, just leads on to the mutex. A nested entry must not
  // lock again, since std::mutex isn't recursive.
  if (SectionOwner(cs).load(std::memory_order_relaxed) == self) {
    ++cs->RecursionCount;
    return;
  }
  SectionLock(cs)->lock();
  SectionOwner(cs).store(self, std::memory_order_relaxed);
  cs->RecursionCount = 1;
  cs->LockCount = 0;
}

BOOL TryEnterCriticalSection(LPCRITICAL_SECTION cs) {
  HANDLE self = SelfAsOwner();
  if (SectionOwner(cs).load(std::memory_order_relaxed) == self) {
    ++cs->RecursionCount;
    return TRUE;
  }
  // A section held by another thread fails here at once, with its owner and counts untouched.
  if (!SectionLock(cs)->try_lock()) return FALSE;
  SectionOwner(cs).store(self, std::memory_order_relaxed);
  cs->RecursionCount = 1;
  cs->LockCount = 0;
  return TRUE;
}

void LeaveCriticalSection(LPCRITICAL_SECTION cs) {
  // A call from a thread that doesn't own the section is ignored, because unlocking a std::mutex
  // from another thread is undefined.
  if (SectionOwner(cs).load(std::memory_order_relaxed) != SelfAsOwner() || cs->RecursionCount <= 0) return;
  if (--cs->RecursionCount > 0) return;
  // The owner is cleared before the unlock. Done after it, the store could wipe out the id of the
  // thread that has just entered.
  SectionOwner(cs).store(nullptr, std::memory_order_relaxed);
  cs->LockCount = -1;
  SectionLock(cs)->unlock();
}

void DeleteCriticalSection(LPCRITICAL_SECTION cs) {
  if (!cs) return;
  // No thread may be inside the section or waiting for it at this point, as the mutex goes away.
  delete static_cast<std::mutex*>(cs->LockSemaphore);
  cs->LockSemaphore = nullptr;
  cs->OwningThread = nullptr;
  cs->RecursionCount = 0;
}

// ---- events --------------------------------------------------------------------------------

HANDLE CreateEventW(LPSECURITY_ATTRIBUTES, BOOL bManualReset, BOOL bInitialState, LPCWSTR lpName) {
  // The lambda runs only for a new event; when the name exists, the event keeps its own reset mode
  // and state, and both arguments are ignored.
  return CreateNamed<EventObject>(lpName, [&](const std::u16string&) {
    return std::make_shared<EventObject>(bManualReset != FALSE, bInitialState != FALSE);
  });
}

HANDLE CreateEventExW(LPSECURITY_ATTRIBUTES sa, LPCWSTR lpName, DWORD dwFlags, DWORD) {
  return CreateEventW(sa, (dwFlags & CREATE_EVENT_MANUAL_RESET) != 0, (dwFlags & CREATE_EVENT_INITIAL_SET) != 0,
                      lpName);
}

HANDLE OpenEventW(DWORD, BOOL, LPCWSTR lpName) { return OpenNamed<EventObject>(lpName); }

namespace {
std::shared_ptr<EventObject> EventOf(HANDLE h) { return HandleObject<EventObject>(h); }
}  // namespace

BOOL SetEvent(HANDLE hEvent) {
  auto ev = EventOf(hEvent);
  if (!ev) return FALSE;
  std::lock_guard<std::mutex> g(KernelLock());
  // The flag is set and the waiters woken under one hold of the lock, so a thread that is about to
  // wait sees either the signal or the wake-up.
  ev->signalled_ = true;
  ev->WakeWaiters();
  return TRUE;
}

BOOL ResetEvent(HANDLE hEvent) {
  auto ev = EventOf(hEvent);
  if (!ev) return FALSE;
  std::lock_guard<std::mutex> g(KernelLock());
  ev->signalled_ = false;
  return TRUE;
}

BOOL PulseEvent(HANDLE hEvent) {
  auto ev = EventOf(hEvent);
  if (!ev) return FALSE;
  // Set, wake and clear happen under one hold of the lock, so a thread that starts to wait
  // afterwards finds the event unsignalled.
  std::lock_guard<std::mutex> g(KernelLock());
  ev->signalled_ = true;
  ev->WakeWaiters();  // the waiters take it now (an auto-reset one only once)
  ev->signalled_ = false;
  return TRUE;
}

// ---- semaphores ----------------------------------------------------------------------------

HANDLE CreateSemaphoreW(LPSECURITY_ATTRIBUTES, LONG lInitialCount, LONG lMaximumCount, LPCWSTR lpName) {
  if (lMaximumCount <= 0 || lInitialCount < 0 || lInitialCount > lMaximumCount) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return CreateNamed<SemaphoreObject>(lpName, [&](const std::u16string&) {
    return std::make_shared<SemaphoreObject>(lInitialCount, lMaximumCount);
  });
}

HANDLE OpenSemaphoreW(DWORD, BOOL, LPCWSTR lpName) { return OpenNamed<SemaphoreObject>(lpName); }

BOOL ReleaseSemaphore(HANDLE hSemaphore, LONG lReleaseCount, LPLONG lpPreviousCount) {
  auto sem = HandleObject<SemaphoreObject>(hSemaphore);
  if (!sem) return FALSE;
  if (lReleaseCount <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard<std::mutex> g(KernelLock());
  // Written as a subtraction because the sum could overflow: with a maximum of 2147483647 and a
  // count of 5, releasing 2147483647 is compared with 2147483642 and refused. A refused release
  // changes nothing, not even lpPreviousCount.
  if (lReleaseCount > sem->max_ - sem->count_) {
    SetLastError(ERROR_TOO_MANY_POSTS);
    return FALSE;
  }
  if (lpPreviousCount) *lpPreviousCount = sem->count_;
  sem->count_ += lReleaseCount;
  sem->WakeWaiters();
  return TRUE;
}

// ---- mutexes ---------------------------------------------------------------------------------

HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES, BOOL bInitialOwner, LPCWSTR lpName) {
  bool existed = false;
  HANDLE h = CreateNamed<MutexObject>(
      lpName,
      [&](const std::u16string& key) {
        auto m = std::make_shared<MutexObject>();
        // The lock is taken while the name table is still locked, so it happens once per mutex
        // object. It also finds out whether another process has the name.
        if (!key.empty()) m->lockFd_ = TakeNameLock(key, &m->existedElsewhere_, false);
        return m;
      },
      &existed);
  // Kept because the wait below may change the last error, by which callers tell a new mutex from
  // an existing one.
  DWORD err = GetLastError();
  // Ownership is given only with a brand-new mutex. The error test adds the case of a name that is
  // new here but held by another process, which existed doesn't show.
  if (h && bInitialOwner && !existed && err != ERROR_ALREADY_EXISTS) {
    WaitForSingleObject(h, 0);  // a fresh mutex: the creator owns it
    SetLastError(err);
  }
  return h;
}

HANDLE CreateMutexExW(LPSECURITY_ATTRIBUTES sa, LPCWSTR lpName, DWORD dwFlags, DWORD) {
  return CreateMutexW(sa, (dwFlags & CREATE_MUTEX_INITIAL_OWNER) != 0, lpName);
}

HANDLE OpenMutexW(DWORD, BOOL, LPCWSTR lpName) {
  HANDLE h = OpenNamed<MutexObject>(lpName);
  // A null or empty name leaves here with ERROR_INVALID_PARAMETER, so lpName can be used below.
  if (h || GetLastError() != ERROR_FILE_NOT_FOUND) return h;
  // Not in this process: open it when another process holds it.
  std::u16string key = NormaliseName(lpName);
  bool elsewhere = false;
  int fd = TakeNameLock(key, &elsewhere, true);
  if (fd < 0) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  ::close(fd);
  // This descriptor only proved that another process has the name; CreateMutexW takes a lock of
  // its own that lasts as long as the object. Its ERROR_ALREADY_EXISTS is then cleared, since for
  // an open call that is plain success.
  h = CreateMutexW(nullptr, FALSE, lpName);
  if (h) SetLastError(ERROR_SUCCESS);
  return h;
}

BOOL ReleaseMutex(HANDLE hMutex) {
  auto m = HandleObject<MutexObject>(hMutex);
  if (!m) return FALSE;
  DWORD tid = CurrentThreadIdFast();
  std::lock_guard<std::mutex> g(KernelLock());
  if (m->owner_ != tid) {
    SetLastError(ERROR_NOT_OWNER);
    return FALSE;
  }
  if (--m->recursion_ > 0) return TRUE;
  m->owner_ = 0;
  // Takes the mutex off the owner's list, together with entries whose mutex has died. Otherwise
  // the list would grow with every acquire and release.
  if (ThreadRecord* rec = FindThreadRecordLocked(tid)) {
    auto& list = rec->ownedMutexes;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const std::weak_ptr<KernelObject>& w) {
                                auto p = w.lock();
                                return !p || p.get() == m.get();
                              }),
               list.end());
  }
  m->WakeWaiters();
  return TRUE;
}

// ---- waitable timers -----------------------------------------------------------------------------

HANDLE CreateWaitableTimerW(LPSECURITY_ATTRIBUTES, BOOL bManualReset, LPCWSTR lpTimerName) {
  return CreateNamed<TimerObject>(lpTimerName, [&](const std::u16string&) {
    return std::make_shared<TimerObject>(bManualReset != FALSE);
  });
}

HANDLE CreateWaitableTimerExW(LPSECURITY_ATTRIBUTES sa, LPCWSTR lpTimerName, DWORD dwFlags, DWORD) {
  return CreateWaitableTimerW(sa, (dwFlags & CREATE_WAITABLE_TIMER_MANUAL_RESET) != 0, lpTimerName);
}

HANDLE OpenWaitableTimerW(DWORD, BOOL, LPCWSTR lpTimerName) { return OpenNamed<TimerObject>(lpTimerName); }

BOOL SetWaitableTimer(HANDLE hTimer, const LARGE_INTEGER* lpDueTime, LONG lPeriod, PTIMERAPCROUTINE pfnCompletionRoutine,
                      LPVOID, BOOL) {
  auto t = HandleObject<TimerObject>(hTimer);
  if (!t) return FALSE;
  if (!lpDueTime || lPeriod < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (pfnCompletionRoutine) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
  }
  int64_t due100ns = lpDueTime->QuadPart;
  uint64_t delayMs;
  if (due100ns <= 0) {
    // Zero or negative is a delay from now in units of 100 ns: -50000000 gives 5000 ms. Dividing
    // before negating keeps the smallest int64_t from overflowing, and anything under 1 ms is due
    // at once.
    delayMs = static_cast<uint64_t>(-(due100ns / 10000));
  } else {
    // absolute UTC FILETIME: 100 ns since 1601-01-01
    using namespace std::chrono;
    const int64_t epochDiff100ns = 116444736000000000LL;
    int64_t now100ns = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count() * 10 +
                       epochDiff100ns;
    // A time already past is due immediately; the rest is rounded down to whole milliseconds.
    delayMs = due100ns > now100ns ? static_cast<uint64_t>((due100ns - now100ns) / 10000) : 0;
  }
  std::lock_guard<std::mutex> g(KernelLock());
  // Setting a timer again starts it afresh: an earlier signal that nobody has taken is lost.
  t->signalled_ = false;
  t->active_ = true;
  t->due_ = qtclock::NowMs() + delayMs;
  t->period_ = static_cast<uint64_t>(lPeriod);
  t->WakeWaiters();  // the waiters look at the new due time
  return TRUE;
}

BOOL CancelWaitableTimer(HANDLE hTimer) {
  auto t = HandleObject<TimerObject>(hTimer);
  if (!t) return FALSE;
  std::lock_guard<std::mutex> g(KernelLock());
  // Only stops the timer; a signal already recorded stays for the next waiter.
  t->active_ = false;
  return TRUE;
}

// ---- waits -------------------------------------------------------------------------------------

namespace {

DWORD WaitHandles(DWORD nCount, const HANDLE* lpHandles, BOOL bWaitAll, DWORD ms, BOOL alertable) {
  if (nCount == 0 || nCount > MAXIMUM_WAIT_OBJECTS || !lpHandles) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  // Holds strong references for the length of the wait, so an object survives even if another
  // thread closes its handle meanwhile.
  std::vector<KernelObjectPtr> objs;
  objs.reserve(nCount);
  for (DWORD i = 0; i < nCount; ++i) {
    KernelObjectPtr o = ObjectFromHandle(lpHandles[i]);
    if (!o) return WAIT_FAILED;  // ERROR_INVALID_HANDLE set
    // Compares objects rather than handle values, so two handles to one object count as a
    // duplicate too. Waiting for any of them allows duplicates.
    if (bWaitAll && std::find(objs.begin(), objs.end(), o) != objs.end()) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return WAIT_FAILED;
    }
    objs.push_back(std::move(o));
  }
  // The timeout becomes a fixed deadline once, so that waking up in between doesn't make the wait
  // longer.
  return WaitCore(objs, bWaitAll != FALSE, qtclock::DeadlineAfter(ms), alertable != FALSE, nullptr);
}

}  // namespace

DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds) {
  return WaitHandles(1, &hHandle, FALSE, dwMilliseconds, FALSE);
}

DWORD WaitForSingleObjectEx(HANDLE hHandle, DWORD dwMilliseconds, BOOL bAlertable) {
  return WaitHandles(1, &hHandle, FALSE, dwMilliseconds, bAlertable);
}

DWORD WaitForMultipleObjects(DWORD nCount, const HANDLE* lpHandles, BOOL bWaitAll, DWORD dwMilliseconds) {
  return WaitHandles(nCount, lpHandles, bWaitAll, dwMilliseconds, FALSE);
}

DWORD WaitForMultipleObjectsEx(DWORD nCount, const HANDLE* lpHandles, BOOL bWaitAll, DWORD dwMilliseconds,
                               BOOL bAlertable) {
  return WaitHandles(nCount, lpHandles, bWaitAll, dwMilliseconds, bAlertable);
}

DWORD SignalObjectAndWait(HANDLE hObjectToSignal, HANDLE hObjectToWaitOn, DWORD dwMilliseconds, BOOL bAlertable) {
  KernelObjectPtr o = ObjectFromHandle(hObjectToSignal);
  if (!o) return WAIT_FAILED;
  BOOL ok;
  // Signalling goes through the kind's own call and keeps its rules: a mutex must belong to the
  // caller, and a semaphore goes up by one. If that fails, there is no wait.
  if (std::dynamic_pointer_cast<EventObject>(o)) ok = SetEvent(hObjectToSignal);
  else if (std::dynamic_pointer_cast<MutexObject>(o)) ok = ReleaseMutex(hObjectToSignal);
  else if (std::dynamic_pointer_cast<SemaphoreObject>(o)) ok = ReleaseSemaphore(hObjectToSignal, 1, nullptr);
  else {
    SetLastError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
  }
  if (!ok) return WAIT_FAILED;
  return WaitForSingleObjectEx(hObjectToWaitOn, dwMilliseconds, bAlertable);
}

DWORD SleepEx(DWORD dwMilliseconds, BOOL bAlertable) {
  if (!bAlertable) {
    // Half the range is still practically forever and leaves room to add the present time without
    // wrapping.
    qtclock::SleepMs(dwMilliseconds == INFINITE ? UINT64_MAX / 2 : dwMilliseconds);
    return 0;
  }
  // With no objects to wait for, only an APC or the deadline can end this; reaching the deadline
  // is reported as 0.
  DWORD r = WaitCore({}, false, qtclock::DeadlineAfter(dwMilliseconds), true, nullptr);
  return r == WAIT_IO_COMPLETION ? WAIT_IO_COMPLETION : 0;
}
