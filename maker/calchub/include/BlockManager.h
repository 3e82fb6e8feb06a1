// Block lists: a plain block list, the user blocks (user_blocks.xml) with
// their observers, the system blocks (sys_blocks.xml) and the custom blocks
// (custom_blocks.xml). Observers are
// called synchronously on the UI thread.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "BlockConfig.h"
#include "HotKey.h"
#include "afxbase.h"

class CMerch;
class CMerchManager;

class CBlockManager {
 public:
  CBlockManager() = default;
  virtual ~CBlockManager() = default;

  // Copies, in order.
  void GetBlocks(CArray<T_Block, T_Block&>& aBlocks) const;
  // Valid until the next change.
  T_Block* GetBlock(const CString& StrName);
  T_Block* GetBlock(const CMerch* pMerch);
  T_Block* GetBlock(int iIndex);
  const T_Block* GetBlock(const CString& StrName) const;
  int GetBlockCount() const { return static_cast<int>(m_aBlocks.GetSize()); }
  bool GetMerchsInBlock(const CString& StrName, CArray<CMerch*, CMerch*>& aMerchs) const;
  T_Block* GetBlockByMerch(const CMerch* pMerch) { return GetBlock(pMerch); }
  // Every block holding the merch, in order.
  void GetBlockByMerch(const CMerch* pMerch, CArray<T_Block*, T_Block*>& aBlocks);
  bool BeMerchInBlock(const CMerch* pMerch, const CString& StrName) const;

 protected:
  int FindIndex(const CString& StrName) const;

  CArray<T_Block, T_Block&> m_aBlocks;
};

class CObserverUserBlock;

class CSubjectUserBlock {
 public:
  enum E_UserBlockUpdate { EUBUMerch = 1, EUBUBlock = 2, EUBUFormula = 3 };

  virtual ~CSubjectUserBlock() = default;
  void AddObserver(CObserverUserBlock* pObserver);
  void DelObserver(CObserverUserBlock* pObserver);
  // Calls every observer now, on the calling thread; an observer removed
  // during the notice is not called.
  void Notify(E_UserBlockUpdate eKind);
  void Notify(int iKind) { Notify(static_cast<E_UserBlockUpdate>(iKind)); }

 private:
  CArray<CObserverUserBlock*, CObserverUserBlock*> m_aObservers;
};

class CObserverUserBlock {
 public:
  // 1 merchs changed, 2 blocks or names changed, 3 formulas changed.
  virtual void OnUserBlockUpdate(CSubjectUserBlock::E_UserBlockUpdate eKind) = 0;

 protected:
  virtual ~CObserverUserBlock() = default;
};

// The user's own blocks, kept in user_blocks.xml. Each change is saved at
// once (unless bSave is false) and announced (unless bNotify is false).
class CUserBlockManager : public CBlockManager, public CSubjectUserBlock {
 public:
  static CUserBlockManager* Instance();  // never null

  // Reads the user's file, writing the default one when there is none; the
  // merchs are looked up in the tree. A broken file is kept aside as
  // "<name>.bad-<stamp>" and the default blocks are used. False when nothing could be
  // read or written.
  bool Construct(const CString& StrUser, const CMerchManager* pMerchs);
  // The copy a Construct kept of a broken file ("" when none); told once, so taken.
  CString TakeRefusedCopy() { return std::exchange(m_StrRefusedCopy, CString()); }
  // Reads a file without touching the user's file; false on a bad file.
  bool LoadFromFile(const CString& StrPath, const CMerchManager* pMerchs);
  // Reads a file's text; false (nothing changed) when it is not one.
  bool LoadFromBytes(const std::string& bytes, const CMerchManager* pMerchs);
  bool SaveToFile() const;
  // What SaveToFile writes.
  std::string FileText() const;
  CString GetFilePath() const { return m_StrPath; }
  // Forgets every block and the file (nothing is written).
  void Reset();
  // The default file, byte for byte.
  static std::string DefaultFileBytes();

  // Creates the block, or sets the header (hot key, colour, head, server) of
  // the block of that name.
  bool ResetUserBolckHeader(const T_Block& Block, bool bSave = true, bool bNotify = true);
  // New name, hot key, colour and head; the merchs are kept.
  bool ModifyUserBlock(const CString& StrOldName, const T_Block& Block, bool bSave = true, bool bNotify = true);
  bool DelUserBlock(const CString& StrName, int iFlag = 1, bool bSave = true, bool bNotify = true);
  void DelAllUserBlock(bool bSave = true, bool bNotify = true);
  // Moves a block to another place in the list.
  bool MoveUserBlock(int iFrom, int iTo, bool bSave = true, bool bNotify = true);
  // 1 when appended at the end, 0 when not added (already there, no block).
  int AddMerchToUserBlock(CMerch* pMerch, const CString& StrBlock, int iFlag = 1, bool bSave = true,
                          bool bNotify = true);
  // The number of merchs appended.
  int AddMerchsToUserBlock(const CArray<CMerch*, CMerch*>& aMerchs, const CString& StrBlock, bool bFlag = true,
                           bool bSave = true, bool bNotify = true);
  bool DelMerchFromUserBlock(const CArray<CMerch*, CMerch*>& aMerchs, const CString& StrBlock, int iFlag = 1,
                             bool bSave = true, bool bNotify = true);
  bool DelMerchFromUserBlock(CMerch* pMerch, const CString& StrBlock, int iFlag = 1, bool bSave = true,
                             bool bNotify = true);
  bool ReplaceUserBlockMerchs(const CArray<CMerch*, CMerch*>& aMerchs, const CString& StrBlock, int iFlag = 0);
  // The merch swaps with its upper (bUp) or lower neighbour.
  bool ChangeOwnMerchPosition(bool bUp, const CString& StrBlock, CMerch* pMerch, bool bFlag = true, bool bSave = true,
                              bool bNotify = true);
  // A drop: the merch takes the target's place.
  bool ChangeOwnMerchPosition(const CString& StrBlock, bool bTargetAbove, CMerch* pMerch, CMerch* pTarget,
                              bool bFlag = true, bool bSave = true, bool bNotify = true);
  bool HaveMerchInBlock(const CMerch* pMerch, const CString& StrBlock) const;
  bool IsServerBlock(const T_Block& Block) const { return Block.m_iServer == 1; }
  bool IsServerBlock(const CString& StrBlock) const;
  T_Block* GetUserOptionsBlock();
  CString GetUserOptionsBlockName() const;
  static CString GetDefaultUserOptionsBlockName();  // "我的自选"
  static CString GetSysDefienBlockNameLanguage(const CString& StrName);
  static CString GetSysDefienBlockNameLanguageEx(const CString& StrName, int iLanguage);
  void BuildUserBlockHotKeyList(CArray<CHotKey, CHotKey&>& aHotKeys) const;

 private:
  CUserBlockManager() = default;
  bool NameTaken(const CString& StrName, int iExcept) const;
  bool Changed(E_UserBlockUpdate eKind, bool bSave, bool bNotify);

  CString m_StrPath;
  CString m_StrRefusedCopy;
  // Members the tree does not hold (yet), kept so a save loses none.
  std::map<CString, std::vector<std::pair<int32_t, CString>>> m_mapUnresolved;
};

class CSysBlockManager : public CBlockManager {
 public:
  static CSysBlockManager* Instance();  // never null
  // Reads the installation's sys_blocks.xml (the user-block form, read
  // only); false, with no blocks, when it is missing or broken.
  bool Construct(const CMerchManager* pMerchs);
  void Reset();

 private:
  CSysBlockManager() = default;
};

// Blocks the user composes, kept in the user's custom_blocks.xml (the user-block
// form); until the user has one, the installation's file is read. Each change
// is saved at once through a temporary file.
class CCustomBlockManager : public CBlockManager {
 public:
  static CCustomBlockManager* Instance();  // never null

  // A broken file of the user's is kept aside as "<name>.bad-<stamp>" and no blocks are
  // used; false then.
  bool Construct(const CString& StrUser, const CMerchManager* pMerchs);
  // Reads a file's text; false (nothing changed) when it is not one.
  bool LoadFromBytes(const std::string& bytes, const CMerchManager* pMerchs);
  bool SaveToFile() const;
  // What SaveToFile writes.
  std::string FileText() const;
  CString GetFilePath() const { return m_StrPath; }
  // Forgets every block and the file (nothing is written).
  void Reset();

  // False for an empty or taken name.
  bool AddCustomBlock(const T_Block& Block);
  bool DelCustomBlock(const CString& StrName);
  bool ReplaceCustomBlockMerchs(const CString& StrName, const CArray<CMerch*, CMerch*>& aMerchs);

 private:
  CCustomBlockManager() = default;

  CString m_StrPath;
  std::map<CString, std::vector<std::pair<int32_t, CString>>> m_mapUnresolved;
};
