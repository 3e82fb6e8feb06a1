// The watch lists of two other quote programs installed on this computer
// (found through the uninstall entries of the registry): kind 0 reads their
// "ZXG.blk" text files, kind 2 their binary ".blk" files under "自选". The
// search (registry and files) may run on a worker; mapping the entries to
// merchs (MapEntries) runs where the market tree lives, the UI thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "AfxWin.h"

class CMerch;

struct T_SoftMerch {
  CString m_StrCode;
  CString m_StrName;
  long m_iMarketId = -1;  // the market the list's entry was found in; -1: by code alone
  bool operator==(const T_SoftMerch& o) const {
    return m_StrCode == o.m_StrCode && m_StrName == o.m_StrName && m_iMarketId == o.m_iMarketId;
  }
  bool operator<(const T_SoftMerch& o) const;
};

struct T_SoftUserBlock {
  CString m_StrUserName;
  CString m_StrSoftName;
  std::vector<T_SoftMerch> m_aMerchs;
};

struct T_SoftInstall {
  CString m_StrKeyValue;
  CString m_StrFolder;  // ends with a backslash
  CString m_StrDisplayName;
};

class CSoftBlockSearcher {
 public:
  // One decoded entry of a block file: the breed it names and the code.
  struct T_Entry {
    CString m_StrBreed;
    CString m_StrCode;
  };
  // The entries of one block file, with whose they are.
  struct T_FileEntries {
    int m_iKind = 0;
    CString m_StrSoftName;
    CString m_StrUserName;
    std::vector<T_Entry> m_aEntries;
  };
  // Finds a merch by breed name and code; null when none.
  using MerchLookup = std::function<CMerch*(const CString& StrBreed, const CString& StrCode)>;

  void SearchTdx();
  void SearchDzh();
  bool FindSoftInstalls(int iKind, bool b64);
  void SearchFolder(const CString& StrFolder, const CString& StrPattern);
  void ReadBlockFile(const CString& StrInstallFolder, const CString& StrPath);
  void ReadTdxBlockFile(const CString& StrPath, int iKind, const CString& StrUser);
  void ReadDzhBlockFile(const CString& StrPath, int iKind, const CString& StrUser);
  // Turns the files' entries into the program records (merged per program and user).
  void MapEntries(const MerchLookup& Lookup);

  static const char16_t* BreedName(int i);
  const std::vector<T_FileEntries>& Files() const { return m_aFiles; }
  const std::vector<T_SoftUserBlock>& Records() const { return m_aRecords; }

 private:
  std::vector<T_SoftInstall> m_aInstalls;
  std::vector<T_FileEntries> m_aFiles;
  std::vector<T_SoftUserBlock> m_aRecords;
  CString m_StrCurFolder, m_StrCurSoft;
  int m_iCurKind = 0;
  int m_iDepth = 0;
};
