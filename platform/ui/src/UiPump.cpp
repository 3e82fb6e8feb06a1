// The threads' message waits: the thread that runs Qt processes Qt events
// while it waits for messages (so modal loops written as message loops keep
// the surfaces alive), every window thread takes its next input event when
// it finds its queue empty, and hover notices come on time.
#include "WindowInternal.h"

#include "Clock.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <condition_variable>
#include <cmath>
#include <mutex>
#include <vector>

namespace qtui {

namespace {

struct WaitContext {
  std::atomic<bool> woken{false};
  bool qt = false;
  QAbstractEventDispatcher* dispatcher = nullptr;
  QTimer* timer = nullptr;
  std::mutex mu;
  std::condition_variable cv;
  DWORD tid = 0;
};

thread_local WaitContext* t_ctx = nullptr;

void Wake(void* c) {
  auto* ctx = static_cast<WaitContext*>(c);
  ctx->woken.store(true);
  if (ctx->qt) {
    if (ctx->dispatcher) ctx->dispatcher->wakeUp();
  } else {
    std::lock_guard<std::mutex> g(ctx->mu);
    ctx->cv.notify_all();
  }
}

void Wait(void* c, uint64_t deadline) {
  auto* ctx = static_cast<WaitContext*>(c);
  // the queue was found empty: the next input event goes in
  if (FeedOneInput()) return;
  deadline = std::min(deadline, HoverDue(ctx->tid));
  if (ctx->qt) {
    if (ctx->woken.exchange(false)) {
      QCoreApplication::processEvents(QEventLoop::AllEvents);
    } else {
      if (deadline != UINT64_MAX) {
        uint64_t now = qtclock::NowMs();
        uint64_t left = deadline > now ? deadline - now : 0;
        auto real = std::chrono::duration_cast<std::chrono::milliseconds>(qtclock::ToReal(left)).count();
        // short slices notice a change of the clock's speed
        ctx->timer->start(static_cast<int>(std::clamp<long long>(real, 0, 10)));
      }
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
      ctx->timer->stop();
      ctx->woken.store(false);
    }
  } else {
    std::unique_lock<std::mutex> lk(ctx->mu);
    qtclock::WaitUntil(lk, ctx->cv, deadline, [&] { return ctx->woken.load(); });
    ctx->woken.store(false);
  }
  CheckHover();
  FeedOneInput();
}

}  // namespace

bool IsQtThread() {
  QCoreApplication* app = QCoreApplication::instance();
  return app && QThread::currentThread() == app->thread();
}

void EnsureThreadHooks() {
  if (t_ctx) return;
  EnsureGuiApp();
  auto* ctx = new WaitContext;  // kept for the life of the process: other threads may wake it late
  ctx->tid = GetCurrentThreadId();
  ctx->qt = IsQtThread();
  if (ctx->qt) {
    ctx->dispatcher = QAbstractEventDispatcher::instance(QThread::currentThread());
    ctx->timer = new QTimer;
    ctx->timer->setSingleShot(true);
    ctx->timer->setTimerType(Qt::PreciseTimer);
    if (!ctx->dispatcher) ctx->qt = false;
  }
  t_ctx = ctx;
  {
    // reachable from here after its thread ends, so the sanitizer sees no leak
    static std::mutex lock;
    static auto* kept = new std::vector<WaitContext*>;
    std::lock_guard<std::mutex> g(lock);
    kept->push_back(ctx);
  }
  qtbase::ThreadWaitHooks hooks{Wake, Wait, ctx};
  qtbase::SetThreadWaitHooks(&hooks);
}

// Each PeekMessage takes the thread's pending input (and hover notices), so a
// loop that only peeks gets its keys and clicks. Qt's own events are left to
// the waits: taken at an arbitrary PeekMessage they would let the window
// system's activation of a window just shown overtake the layer's own.
void LookHook() {
  // PeekMessage inside the layer's own event processing must not recurse
  thread_local bool inside = false;
  if (inside || !t_ctx) return;
  inside = true;
  // most looks have neither a hover notice due nor input waiting: one read of both
  bool hoverDue = false, rawInput = false;
  PendingLookWork(t_ctx->tid, &hoverDue, &rawInput);
  if (hoverDue) CheckHover();
  // input goes in only when the queue is empty, as when the thread waits
  if (rawInput && HIWORD(GetQueueStatus(QS_ALLINPUT)) == 0) FeedOneInput();
  inside = false;
}

void RunOnQtThread(std::function<void()> fn) {
  EnsureGuiApp();
  QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(fn), Qt::QueuedConnection);
}

void RunOnQtThreadNow(std::function<void()> fn) {
  if (IsQtThread()) fn();
  else RunOnQtThread(std::move(fn));
}

}  // namespace qtui

using namespace qtui;

BOOL QtFeedInput() { return FeedOneInput() ? TRUE : FALSE; }

void QtProcessPendingEvents() {
  if (IsQtThread()) QCoreApplication::processEvents(QEventLoop::AllEvents);
  CheckHover();
  // input goes in only when the queue is empty, as when the thread waits
  MSG m;
  if (!PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE)) FeedOneInput();
}
