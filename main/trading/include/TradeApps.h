#pragma once
// The brokers' trade programs installed for the signed-in user: their
// records, the trade list file "tradeCfg.xml", the default program and the
// places of the cards on the set-up page.
#include <vector>

#include "AfxString.h"
#include "WinDef.h"

struct T_TradeAppInfo {
  CString brokerName, appName, shortcut;
  int type = 1;
  int isDefault = 0;
  CString run, url, logo;
  int needDownload = 0;
  int isDownload = 0;
};

// shortcut, url and logo single names (no '/' or '\', not "." or ".."),
// run a relative path without ".." parts; a record that fails is neither
// loaded nor added.
bool IsSafeTradeApp(const T_TradeAppInfo& App);

class CTradeAppList {
 public:
  explicit CTradeAppList(const CString& StrUser) : m_StrUser(StrUser) {}

  // Creates the file from its template when missing; false (list unchanged)
  // when the file does not parse.
  bool Load();
  bool Read();
  // The installed programs only, through a temporary file renamed into
  // place (a failed save leaves the old list).
  bool Save() const;

  // False when the record is unsafe or its shortcut (ignoring case) is
  // listed. The new program becomes the default and goes after the first.
  bool Add(const T_TradeAppInfo& App);
  // Deletes the program's folder; the first program becomes the default
  // when the default went.
  void Remove(int iIndex);
  void MakeDefault(int iIndex);
  // Defaults first, the others in their order.
  void Sort();

  std::vector<T_TradeAppInfo>& Apps() { return m_Apps; }
  const std::vector<T_TradeAppInfo>& Apps() const { return m_Apps; }
  CString ListPath() const;
  // ".\private\<user>\trade\<shortcut>\": the program's folder, and its
  // file; the user's name goes through the private-folder rule.
  CString ProgramFolder(const T_TradeAppInfo& App) const;
  CString ProgramFile(const T_TradeAppInfo& App) const;
  // The settings entry "TBWnd"/"trade": the default's file, or none.
  void StoreDefaultPath() const;

 private:
  CString m_StrUser;
  std::vector<T_TradeAppInfo> m_Apps;
};

// The top-left corners of the cards of one page (at most five) and then of
// the "more" card, on a page of the given width.
std::vector<POINT> TradeCardSlots(int iCardsOnPage, bool bListEmpty, int iPageWidth = 570);
