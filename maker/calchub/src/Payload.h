// Heap payloads that travel in wParam/lParam and come back to CalchubFree.
#pragma once

#include <cstddef>
#include <utility>

#include "afxbase.h"

namespace calchub {

// Registers a payload with its deleter; CalchubFree runs it once.
void RegisterPayload(void* p, void (*destroy)(void*));
// Frees what a data-centre message carries (texts, server lists, payloads),
// when it is handled and when it is dropped unhandled.
void FreePayloadOf(UINT uiMsg, WPARAM wParam, LPARAM lParam);
// Number of payloads not yet freed (tests).
size_t LivePayloadCount();

template <class T, class... Args>
T* NewPayload(Args&&... args) {
  T* p = new T(std::forward<Args>(args)...);
  RegisterPayload(p, [](void* q) { delete static_cast<T*>(q); });
  return p;
}

}  // namespace calchub
