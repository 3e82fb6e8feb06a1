// The browser layer's base types, shaped as the embedded-browser library's:
// reference-counted objects shared through CefRefPtr (an atomic count that
// starts at 0, the last Release deletes), and CefString, a UTF-16 text that
// converts to and from UTF-8.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <utility>

// The count is const so that an object reached through a pointer to const can still be shared.
// Interfaces derive from this class virtually; a class that joins two of them, as a browser that
// is also its own host does, then has one count and one set of these methods.
class CefBaseRefCounted {
 public:
  virtual ~CefBaseRefCounted() = default;
  virtual void AddRef() const = 0;
  // True when this call deleted the object.
  virtual bool Release() const = 0;
  virtual bool HasOneRef() const = 0;
};

// In the body of a class that derives (virtually) from CefBaseRefCounted.
#define IMPLEMENT_REFCOUNTING(ClassName)                                         \
 public:                                                                         \
  void AddRef() const override { ref_count_.fetch_add(1); }                      \
  bool Release() const override {                                                \
    if (ref_count_.fetch_sub(1) == 1) {                                          \
      delete static_cast<const ClassName*>(this);                                \
      return true;                                                               \
    }                                                                            \
    return false;                                                                \
  }                                                                              \
  bool HasOneRef() const override { return ref_count_.load() == 1; }             \
                                                                                 \
 private:                                                                        \
  mutable std::atomic<int> ref_count_{0}

template <class T>
class CefRefPtr {
 public:
  CefRefPtr() = default;
  CefRefPtr(std::nullptr_t) {}
  // A raw pointer gets a count of its own, so a new object goes from 0 to 1 here. The count lives
  // in the object, so wrapping this inside a method joins the existing owners.
  CefRefPtr(T* p) : m_p(p) {
    if (m_p) m_p->AddRef();
  }
  CefRefPtr(const CefRefPtr& o) : CefRefPtr(o.m_p) {}
  template <class U>
  CefRefPtr(const CefRefPtr<U>& o) : CefRefPtr(o.get()) {}
  // The pointer changes hands and the count stays as it was; the source is left null, so its
  // destructor releases nothing.
  CefRefPtr(CefRefPtr&& o) noexcept : m_p(std::exchange(o.m_p, nullptr)) {}
  ~CefRefPtr() {
    if (m_p) m_p->Release();
  }
  // The argument is a copy or a moved pointer made before the swap. The old object leaves with it
  // at the end of the call, after the new one is held, so assigning a pointer to itself works.
  CefRefPtr& operator=(CefRefPtr o) noexcept {
    std::swap(m_p, o.m_p);
    return *this;
  }
  T* get() const { return m_p; }
  T* operator->() const { return m_p; }
  T& operator*() const { return *m_p; }
  explicit operator bool() const { return m_p != nullptr; }
  bool operator==(const CefRefPtr& o) const { return m_p == o.m_p; }
  bool operator!=(const CefRefPtr& o) const { return m_p != o.m_p; }
  bool operator==(std::nullptr_t) const { return m_p == nullptr; }
  bool operator!=(std::nullptr_t) const { return m_p != nullptr; }

 private:
  T* m_p = nullptr;
};

class CefString {
 public:
  CefString() = default;
  // A null pointer gives the empty text.
  CefString(const char16_t* s) : m_text(s ? s : u"") {}
  CefString(std::u16string s) : m_text(std::move(s)) {}
  // UTF-8.
  CefString(const char* s);
  CefString(const std::string& s);

  std::string ToString() const;  // UTF-8
  const std::u16string& ToString16() const { return m_text; }
  const char16_t* c_str() const { return m_text.c_str(); }
  size_t length() const { return m_text.size(); }
  bool empty() const { return m_text.empty(); }
  bool operator==(const CefString& o) const { return m_text == o.m_text; }
  bool operator!=(const CefString& o) const { return m_text != o.m_text; }
  bool operator<(const CefString& o) const { return m_text < o.m_text; }

 private:
  std::u16string m_text;
};

typedef uint32_t cef_color_t;
// The parts are not masked: each must lie in 0 to 255, or its upper bits run into its neighbour.
// Parts 0xFF, 0x10, 0x20, 0x30 give 0xFF102030.
#define CefColorSetARGB(a, r, g, b) \
  static_cast<cef_color_t>(((a) << 24) | ((r) << 16) | ((g) << 8) | (b))

struct CefPoint {
  int x = 0;
  int y = 0;
};
