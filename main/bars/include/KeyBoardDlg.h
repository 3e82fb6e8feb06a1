// The keyboard spirit: a modeless finder of one edit over one list. Every
// change of the edit searches the hot-key entries it was given (codes, pinyin
// initials, names, short keys) and lists the best 60; accepting a row posts a
// heap copy of its entry to the main frame's spirit target (0x600, the
// receiver deletes it) and, by default, closes. A closing spirit posts 0x63E
// to its parent. The object deletes itself when its window goes. UI thread
// (a shared index is made by one worker thread, see PrepareSharedIndex).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "DialogEx.h"
#include "HotKey.h"
#include "KeySpiritLink.h"
#include "ListBoxEx.h"
#include "UiNotifyCenter.h"

#define UM_KEYSPIRIT_DELIVER 0x50F

// The sort record of a merch that matches not exactly.
struct T_HotKeyMatch {
  int32_t m_iPos = 0;
  int32_t m_bAllDigits = 0;
  CHotKey m_HotKey;
  int32_t m_iIndex = 0;  // the candidate's index
  int32_t m_iSeq = 0;
  bool operator<(const T_HotKeyMatch& o) const;
};

class CKeyBoardDlg : public CDialogEx, public IUiNotifyMsg, public IKeySpirit {
 public:
  static constexpr UINT kTemplateId = 146;
  static constexpr int kEditId = 1009;
  static constexpr int kListId = 1091;
  static constexpr int kMaxRows = 60;

  // Candidates: every source entry for kind 6 or more, else those of that type.
  // With the source's revision (its owner's name for its contents, not 0) the
  // candidates and their index are shared with the other spirits over the
  // same source, kind and revision, and kept for the next one; without, the
  // spirit takes its own copy.
  CKeyBoardDlg(const CArray<CHotKey, CHotKey&>& aSource, CWnd* pParent, int iKind, uint64_t uSourceRevision = 0);
  // The main frame's hot keys (only with the application's document), shared.
  CKeyBoardDlg(int iKind, CWnd* pParent);
  ~CKeyBoardDlg() override;
  // The shared candidates of that source, kind and revision copied now (when
  // the list is made, off the keystroke road) and their search index handed to
  // the index worker, so that the first spirit over them only searches; nothing
  // without a revision. A search before the worker has it waits for the index
  // the worker is making, or makes it itself when the worker has not begun.
  static void PrepareSharedIndex(const CArray<CHotKey, CHotKey&>& aSource, int iKind, uint64_t uSourceRevision);
  // Whether the shared index of that source, kind and revision is made (by
  // the worker or a search).
  static bool IsSharedIndexMade(const CArray<CHotKey, CHotKey&>& aSource, int iKind, uint64_t uSourceRevision);
  // The index worker takes no new index while held (tests pick that moment).
  static void HoldIndexWorker(bool bHold);

  void SetFirstKey(const MSG& Msg) { m_msgFirstKey = Msg; }
  void SetPlaceRect(const CRect& rc) { m_rcPlace = rc; }
  void SetCloseOnAccept(BOOL bClose) { m_bCloseOnAccept = bClose; }
  // Sets the edit's text; no search follows.
  void SetEditText(const CString& StrText);
  void SetSearchText(const CString& StrText);
  void MoveSelection(BOOL bUp) override;
  void FocusEdit();
  BOOL SendSelectedHotKey();

  // The ordered candidate indices that match the text (a text of one or two
  // characters is kept: the longer ones typed after it follow its order); with
  // a limit, only the first that many of them.
  std::vector<int> FindMatches(const CString& StrText, size_t nLimit = SIZE_MAX);
  const CArray<CHotKey, CHotKey&>& GetCandidates() const { return *m_pIdx->pCandidates; }
  const CArray<CHotKey, CHotKey&>& GetShownEntries() const { return m_aShown; }
  size_t GetCacheSize() const { return m_pIdx->cache.size(); }
  // Whether the candidates are shared with other spirits.
  bool IsShared() const { return m_bShared; }
  CListBoxEx& GetList() { return m_List; }
  CEdit& GetEdit() { return m_Edit; }

  // IKeySpirit (the bound edit's link)
  HWND GetSpiritHwnd() override { return m_hWnd; }
  void SetInputText(const CString& StrText) override { SetSearchText(StrText); }
  void SetCloseOnChoose(BOOL bClose) override { m_bCloseOnAccept = bClose; }

  // IUiNotifyMsg
  bool UiNotifyUpdate() override;
  void SkinNotifyUpdate(const E_SkinFaceUpdate& eKind) override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void PostNcDestroy() override;
  void OnOK() override;
  void OnCancel() override;

  afx_msg void OnClose();
  afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
  afx_msg void OnEditChange();
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg LRESULT OnDeliver(WPARAM, LPARAM);
  afx_msg void OnPaint();
  afx_msg BOOL OnNcCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  DECLARE_MESSAGE_MAP()

  // One candidate as the search reads it, built once: its key and initials
  // upper-cased and its name, as places in one pool of text, its kind, show
  // order and candidate, and its group: the rank of its show order and key
  // among the candidates' (equal ones share it).
  struct T_SearchEntry {
    uint32_t uKey = 0, uPinyin = 0, uName = 0;  // where each starts in the pool
    uint32_t uKeyLen = 0, uPinyinLen = 0, uNameLen = 0;
    int32_t iShowId = 0;
    int32_t iCandidate = 0;
    uint32_t uGroup = 0;
    bool bMerch = false;
    bool bShortCut = false;
  };
  // A text of one or two characters searched: the length of the kept prefix
  // its order followed (0: none) and its first rows as asked (candidates),
  // all of them when fewer than asked.
  struct T_Kept {
    int iFollows = 0;
    size_t nAsked = 0;
    std::vector<int> rows;
  };
  // The search index of a list of candidates (in the order of show order, key
  // and candidate): made once, then only read, on any thread.
  struct T_Built {
    std::vector<T_SearchEntry> index;
    std::u16string pool;
  };
  struct T_Build;  // an index in the worker's hands
  class CIndexWorker;
  using T_Candidates = CArray<CHotKey, CHotKey&>;
  // The candidates (never changed once given, so a worker may read them), their
  // search index once made, the worker's making of it, and the texts kept: one
  // spirit's, or shared. UI thread.
  struct T_Index {
    std::shared_ptr<const T_Candidates> pCandidates = std::make_shared<const T_Candidates>();
    std::shared_ptr<const T_Built> pBuilt;
    std::shared_ptr<T_Build> pBuild;
    std::map<std::u16string, T_Kept> cache;
  };
  // One text of a search: the text it orders by, with what it is matched by.
  struct T_Level {
    std::u16string_view whole;  // upper-cased
    std::u16string_view typed;  // up to its first nul
    bool digits = false;
  };
  // A sort key of an entry's place in a search's order, from a level on.
  struct T_Rank {
    int64_t part[16];
    int count = 0;
    bool operator<(const T_Rank& o) const;
  };
  // The shared index's slot of that source, kind and revision, made with a
  // copy of the candidates when new (make) or null.
  static std::shared_ptr<T_Index> SharedIndex(const CArray<CHotKey, CHotKey&>& aSource, int iKind, uint64_t uRevision,
                                              bool bMake = true);
  // The worker asked for the shared index's search index, unless it has it.
  static void QueueBuild(T_Index& index);
  static std::shared_ptr<const T_Candidates> TakeKind(const CArray<CHotKey, CHotKey&>& aSource, int iKind);
  // The index of those candidates; null once bStop is set (any thread).
  static std::shared_ptr<const T_Built> MakeSearchIndex(const T_Candidates& aCandidates,
                                                        const std::function<bool()>& bStop);
  // The spirit's index: made, taken from the worker, or made now.
  const T_Built& SearchIndex();
  // IsMatchEx of the candidate for the upper-cased text, over the index.
  // (typed: the upper-cased text up to its first nul; whole: all of it)
  static bool MatchEntry(const T_Built& b, const T_SearchEntry& e, std::u16string_view typed, std::u16string_view whole,
                         DWORD& bExact);
  static std::u16string_view PoolText(const T_Built& b, uint32_t uAt, uint32_t uLen) {
    return {b.pool.data() + uAt, uLen};
  }
  // Where an entry that matches the searched text stands in the order of
  // levels[level] (as that text's search ordered it) and those it followed.
  static void AppendRank(const T_Built& b, const T_SearchEntry& e, const std::vector<T_Level>& levels, size_t level,
                         int sign, T_Rank& rank);

  void RunSearch(const CString& StrText);
  void PlaceWindow();
  void TakeColors();
  void Unregister();
  CBrush& BackBrush();

  MSG m_msgFirstKey{};
  BOOL m_bCloseOnAccept = TRUE;
  CRect m_rcPlace{0, 0, 0, 0};
  CArray<CHotKey, CHotKey&> m_aShown;
  std::shared_ptr<T_Index> m_pIdx = std::make_shared<T_Index>();
  bool m_bShared = false;
  std::vector<std::vector<int>> m_buckets;  // kept between searches
  CEdit m_Edit;
  CListBoxEx m_List;
  CString m_StrText;
  COLORREF m_clrText = RGB(255, 255, 255);
  COLORREF m_clrBk = RGB(0, 0, 0);
  CBrush m_brBk;
  bool m_bSettingText = false;  // our own text change runs no search
  bool m_bClosing = false;
};
