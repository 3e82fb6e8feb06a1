/*
 * Keeps a locked table from payload pointers to their deleters; RegisterPayload fills it, and
 * CalchubFree takes an entry out under the lock and runs its deleter after releasing it.
 */
#include "Payload.h"

#include <mutex>
#include <unordered_map>

#include "AbsCenterManager.h"

namespace calchub {
namespace {
std::mutex& Lock() {
  static std::mutex m;
  return m;
}
std::unordered_map<void*, void (*)(void*)>& Live() {
  // Never deleted, so payloads can still be freed during static destruction.
  static auto* m = new std::unordered_map<void*, void (*)(void*)>();
  return *m;
}
}  // namespace

void RegisterPayload(void* p, void (*destroy)(void*)) {
  std::lock_guard<std::mutex> g(Lock());
  Live()[p] = destroy;
}

size_t LivePayloadCount() {
  std::lock_guard<std::mutex> g(Lock());
  return Live().size();
}

}  // namespace calchub

void CalchubFree(void* pPayload) {
  if (!pPayload) return;
  void (*destroy)(void*) = nullptr;
  {
    std::lock_guard<std::mutex> g(calchub::Lock());
    auto it = calchub::Live().find(pPayload);
    // A pointer not in the table is ignored, as after an earlier free.
    if (it == calchub::Live().end()) return;
    destroy = it->second;
    calchub::Live().erase(it);
  }
  destroy(pPayload);
}
