// The investment diary's notes per merch: the note record, the process-wide
// cache and the two files of each merch below the user's note folder (a head
// file "<code>.nhd" with one 140-byte record per note, and one UTF-16LE
// content file "<id>.nct" per note). UI thread only; no lock.
#pragma once

#include <vector>

#include "AfxString.h"
#include "Containers.h"
#include "GmtTime.h"
#include "MmiMerchKey.h"
#include "UserNoteInfo.h"

// 0 "晴", 1 "阴", 2 "雨", 3 "雪"; anything else "晴".
CString GetNoteWeatherName(int32_t iWeather);

// Bucket of a merch key: over the code's units h = rotr1(h + unit), then the
// market id added. Codes are folded to upper case first, since keys compare
// without regard to case.
template <>
UINT HashKey<const CMerchKey&>(const CMerchKey& key);
template <>
inline BOOL CompareElements<CMerchKey, CMerchKey>(const CMerchKey* a, const CMerchKey* b) {
  return a->IsSameMerch(*b) ? TRUE : FALSE;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CUserNoteMap : public CMap<KEY, ARG_KEY, VALUE, ARG_VALUE> {
 public:
  static CUserNoteMap& Instance();

  // The user's name is read at every call through this (the data centre's
  // current user by default; null restores the default).
  typedef CString (*PFN_UserName)();
  static void SetUserNameSource(PFN_UserName pfn);

  bool GetNoteDir(ARG_KEY key, CString& StrPath) const;
  CString GetNoteHeadFile(ARG_KEY key) const;
  CString GetNoteContentFile(const T_UserNoteInfo& note) const;

  void QueryNotes(ARG_KEY key, VALUE& aNotes);
  bool SaveNoteHead(ARG_VALUE aNotes);
  bool SaveNote(const T_UserNoteInfo& note);
  bool LoadNoteContent(T_UserNoteInfo& note);
  bool AddNote(T_UserNoteInfo& note);
  bool ModifyNote(const T_UserNoteInfo& note);
  void DeleteNote(const T_UserNoteInfo& note);
  int DeleteMerchNotes(ARG_KEY key);

  // The user's whole note folder (absolute, "/"-separated, ending in "/");
  // empty without a user.
  CString GetUserNoteRoot() const;

 private:
  CUserNoteMap() = default;
  uint32_t NewNoteId(const T_UserNoteInfo& note, const VALUE& aNotes) const;
};

typedef CUserNoteMap<CMerchKey, const CMerchKey&, std::vector<T_UserNoteInfo>, const std::vector<T_UserNoteInfo>&>
    CUserNoteStore;

// Head-file layout.
constexpr uint32_t kNoteHeadRecordSize = 140;
constexpr int kNoteTitleMax = 63;
constexpr int kNoteContentMax = 8191;
