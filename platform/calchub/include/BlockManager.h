// Block lists: a plain block list, the user blocks (user_blocks.xml) with
// their observers, and the system blocks (sys_blocks.xml). Observers are
// called synchronously on the UI thread.
#pragma once

#include "BlockConfig.h"
#include "HotKey.h"
#include "afxbase.h"

class CMerch;

// The base of both block managers: it holds the list and declares the lookups by name, merch or
// index, while changing the user blocks is declared in the derived class.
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
  bool GetMerchsInBlock(const CString& StrName, CArray<CMerch*, CMerch*>& aMerchs) const;
  // Forwards to the merch overload, so a null result and the lifetime of the pointer are the same
  // as there.
  T_Block* GetBlockByMerch(const CMerch* pMerch) { return GetBlock(pMerch); }
  bool BeMerchInBlock(const CMerch* pMerch, const CString& StrName) const;

 protected:
  // Blocks are held by value in one buffer. Adding or removing one can move the others, which is
  // why a T_Block pointer must not be kept across a change.
  CArray<T_Block, T_Block&> m_aBlocks;
};

class CObserverUserBlock {
 public:
  // 1 merchs changed, 2 names changed.
  virtual void OnUserBlockUpdate(int iKind) = 0;

 protected:
  // Protected, so nobody can delete an observer through this interface; its lifetime stays with
  // the class that implements it.
  virtual ~CObserverUserBlock() = default;
};

class CSubjectUserBlock {
 public:
  virtual ~CSubjectUserBlock() = default;
  void AddObserver(CObserverUserBlock* pObserver);
  void DelObserver(CObserverUserBlock* pObserver);
  void Notify(int iKind);

 private:
  // Raw pointers that the list does not own: an observer has to be taken off with DelObserver
  // before it is destroyed.
  CArray<CObserverUserBlock*, CObserverUserBlock*> m_aObservers;
};

// Joins the block list with the observer list, so one object is both what is changed and what is
// watched. The system blocks derive from the list alone and have no observers.
class CUserBlockManager : public CBlockManager, public CSubjectUserBlock {
 public:
  static CUserBlockManager* Instance();  // never null

  void ResetUserBolckHeader();
  // The old name is passed apart from Block, which carries an m_StrName of its own, so one call
  // can express a rename.
  bool ModifyUserBlock(const CString& StrOldName, const T_Block& Block);
  bool DelUserBlock(const CString& StrName);
  void DelAllUserBlock();
  // The merch appended, or 0.
  int AddMerchToUserBlock(CMerch* pMerch, const CString& StrBlock, bool bNotify = true);
  int AddMerchsToUserBlock(const CArray<CMerch*, CMerch*>& aMerchs, const CString& StrBlock);
  bool DelMerchFromUserBlock(CMerch* pMerch, const CString& StrBlock);
  bool ReplaceUserBlockMerchs(const CString& StrBlock, const CArray<CMerch*, CMerch*>& aMerchs);
  bool ChangeOwnMerchPosition(const CString& StrBlock, int iFrom, int iTo);
  bool HaveMerchInBlock(const CMerch* pMerch, const CString& StrBlock) const;
  bool IsServerBlock(const CString& StrBlock) const;
  T_Block* GetUserOptionsBlock();
  CString GetUserOptionsBlockName() const;
  static CString GetDefaultUserOptionsBlockName();  // "我的自选"
  static CString GetSysDefienBlockNameLanguage(const CString& StrName);
  static CString GetSysDefienBlockNameLanguageEx(const CString& StrName, int iLanguage);
  void BuildUserBlockHotKeyList(CArray<CHotKey, CHotKey&>& aHotKeys) const;

 private:
  // Private, so that code outside the class has to go through Instance() and shares one list.
  CUserBlockManager() = default;
};

class CSysBlockManager : public CBlockManager {
 public:
  static CSysBlockManager* Instance();  // never null

 private:
  CSysBlockManager() = default;
};
