// The user's favourite ("followed") brokers per merch, each with a colour,
// kept for the whole program in favbroker.xml of the user's private
// configuration folder. Favourites are keyed by broker number, so a language
// change (which changes the display names) keeps them; entries the market
// tree or the broker table cannot place yet are kept and written back, and
// placed once they can. The file is read at the first use after the user and
// the data centre are known, before any change is written. Every change
// writes the file, then tells the listeners.
//
// Threads: UI thread only (no lock). Listeners must not register or
// unregister from inside OnBrokerFollowChanged.
#pragma once

#include <map>
#include <set>
#include <vector>

#include "AfxString.h"
#include "WinDef.h"

class CAbsCenterManager;
class CMerch;

struct T_FavBroker {
  CMerch* m_pMerch = nullptr;  // not owned
  CString m_StrBrokerName;     // the display name when the record was made
  COLORREF m_clrBroker = 0;
  int m_iBrokerNo = 0;  // the key; 0 in a record that names the broker only
};

class CBrokerFollowNotify {
 public:
  virtual ~CBrokerFollowNotify() = default;
  virtual void OnBrokerFollowChanged() = 0;
};

class CFavBrokerManager {
 public:
  using BrokerMap = std::map<int, T_FavBroker>;  // broker number -> favourite
  using FavMap = std::map<CMerch*, BrokerMap>;
  static constexpr COLORREF kDefaultColor = 0x00B35F36;

  static CFavBrokerManager* Instance();

  void AddNotify(CBrokerFollowNotify* p);
  void RemoveNotify(CBrokerFollowNotify* p);

  void AddFavBroker(const T_FavBroker& Fav);
  void RemoveFavBroker(const T_FavBroker& Fav);
  void SetFavBrokerColor(const T_FavBroker& Fav, COLORREF clr);
  // By the broker's display name (current or as recorded), case-sensitive.
  bool FindFavBroker(CMerch* pMerch, const CString& StrName, T_FavBroker& Out);
  // Display name in the current language -> colour, for one merch.
  std::map<CString, COLORREF> GetBrokerColors(CMerch* pMerch);
  FavMap GetAllFavBrokers();

  // Replaces the contents from the user's file; false when it cannot be read.
  bool LoadFavBrokers();
  // Writes the store; false (logged, and tried again at the next use) when it could not.
  bool SaveFavBrokers();
  void NotifyFavBrokerChanged();

  // The load point: reads the file once the user and the data centre are
  // known, places kept entries that can now be placed and retries a failed
  // write. Every operation calls it.
  void EnsureLoaded();
  bool IsLoaded() const { return m_bLoaded; }
  bool HasPendingSave() const { return m_bSavePending; }
  // A favourite's broker name in the current language (as recorded when the
  // broker table does not know the number).
  CString GetDisplayName(const T_FavBroker& Fav) { return CurrentName(Fav); }
  // The file's text for the store as it stands.
  CString BuildFileText();
  // Back to the state of a fresh process (tests).
  void ResetForTest();
  // The centre manager used (the document's unless set; tests).
  static void SetCenterManagerForTest(CAbsCenterManager* p) { s_pCenterForTest = p; }

 private:
  CFavBrokerManager() = default;
  struct T_Unplaced {
    CString m_StrCode;
    int m_iMarketId = 0;
    CString m_StrName;
    COLORREF m_clr = 0;
  };
  static CAbsCenterManager* Center();
  CString FilePath(CAbsCenterManager* pCenter);
  CString CurrentName(const T_FavBroker& Fav);
  int ResolveNumber(const T_FavBroker& Fav);
  BrokerMap::iterator FindEntry(BrokerMap& m, const T_FavBroker& Fav);
  void PlaceUnplaced();
  void Changed();

  std::set<CBrokerFollowNotify*> m_setNotify;
  FavMap m_mapFav;
  std::vector<T_Unplaced> m_aUnplaced;
  bool m_bLoaded = false;
  bool m_bSavePending = false;
  static inline CAbsCenterManager* s_pCenterForTest = nullptr;
};
