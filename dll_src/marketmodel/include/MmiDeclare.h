// The declarations every message class repeats: construction, copying, the
// virtual destructor and the one-line summary (a plug-in message's is its
// base's). Each macro opens the class's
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

// Copied by construction and assignment (a clone assigns a new object): an
// assignment written by the class.
#define MMI_MESSAGE_ASSIGN_ONLY(Name)  \
 public:                               \
  Name();                              \
  Name(const Name& src) = delete;      \
  Name& operator=(const Name& src);    \
  ~Name() override;                    \
  CString GetSummary() const override; \
                                       \
 public:

// Copied by construction and assignment: a member-by-member assignment.
#define MMI_MESSAGE_DEFAULT_ASSIGN_ONLY(Name) \
 public:                                      \
  Name();                                     \
  Name(const Name& src) = delete;             \
  Name& operator=(const Name& src) = default; \
  ~Name() override;                           \
  CString GetSummary() const override;        \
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

// Plug-in messages: copies written by the class.
#define MMI_PLUGIN_MESSAGE(Name)    \
 public:                            \
  Name();                           \
  Name(const Name& src);            \
  Name& operator=(const Name& src); \
  ~Name() override;                 \
                                    \
 public:

// Plug-in messages: member-by-member copy construction, assignment written by the class.
#define MMI_PLUGIN_MESSAGE_ASSIGN(Name) \
 public:                                \
  Name();                               \
  Name(const Name& src) = default;      \
  Name& operator=(const Name& src);     \
  ~Name() override;                     \
                                        \
 public:

// Plug-in messages: member-by-member copies.
#define MMI_PLUGIN_MESSAGE_DEFAULT_COPY(Name) \
 public:                                      \
  Name();                                     \
  Name(const Name& src) = default;            \
  Name& operator=(const Name& src) = default; \
  ~Name() override;                           \
                                              \
 public:
