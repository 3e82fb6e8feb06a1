// The declarations every message class repeats: construction, copying, the
// virtual destructor and the one-line summary. Each macro opens the class's
// public section and leaves it open for the members.
#pragma once

// Copies written by the class (owned buffers, or copies the protocol limits).
#define MMI_MESSAGE(Name)              \
 public:                               \
  Name();                              \
  Name(const Name& src);               \
  Name& operator=(const Name& src);    \
  ~Name() override;                    \
  CString GetSummary() const override; \
                                       \
 public:

// Member-by-member copies.
#define MMI_MESSAGE_DEFAULT_COPY(Name)          \
 public:                                        \
  Name();                                       \
  Name(const Name& src) = default;              \
  Name& operator=(const Name& src) = default;   \
  ~Name() override;                             \
  CString GetSummary() const override;          \
                                                \
 public:

// Messages that own what they carry and are never copied.
#define MMI_MESSAGE_NO_COPY(Name)               \
 public:                                        \
  Name();                                       \
  Name(const Name& src) = delete;               \
  Name& operator=(const Name& src) = delete;    \
  ~Name() override;                             \
  CString GetSummary() const override;          \
                                                \
 public:
