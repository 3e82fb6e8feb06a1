// Blocks: the block configuration with its collections (system, market
// class, user and logic blocks), and its listeners. Built on demand; until the
// blocks are loaded every query answers empty.
#pragma once

#include <cstdint>
#include <map>

#include "HotKey.h"
#include "MmiRespPlugIn.h"
#include "afxbase.h"

class CMerch;
class CMerchManager;
class CBlockCollection;

// A block as the block services hand it out and take it back: a user block or
// a block of the system's tables. Copies are whole copies; the merchs belong
// to the market tree.
struct T_Block {
  CString m_StrName;               // the key, in simplified Chinese
  CString m_StrText;               // the previous name of the block renamed last (m_iType 1)
  CString m_StrHotKey;             // e.g. "wdzx"
  uint32_t m_clrBlock = 11755318;  // 0xFF000000: no colour of its own
  int32_t m_iType = 0;             // 1: the block renamed last (a rename clears it on the others)
  int32_t m_iHead = 0;  // index of the report column type
  CArray<CMerch*, CMerch*> m_aMerchs;
  int32_t m_iServer = 0;  // 1: kept in step with the server
  std::map<CMerch*, int32_t> m_mapMerchIndex;
  int32_t m_iReserved = 0;
};

// The common part of a block: id, type, collection, name and merchs.
class CBlockInfo {
 public:
  enum E_BlockType { EBTUser = 0, EBTMarketClass = 1, EBTNormal = 2, EBTLogic = 3 };
  enum { kInvalidId = -1 };

  CBlockInfo() = default;
  CBlockInfo(const CBlockInfo&) = default;
  CBlockInfo& operator=(const CBlockInfo&) = default;
  virtual ~CBlockInfo() = default;

  E_BlockType GetBlockType() const { return m_eType; }
  static int GetInvalidId() { return kInvalidId; }
  void FillBlock(T_Block& Block) const;
  CMerch* FindMerchByCnName(const CString& StrName) const;

  int32_t m_iBlockId = kInvalidId;
  E_BlockType m_eType = EBTNormal;
  int32_t m_iCollectionId = kInvalidId;
  CString m_StrBlockName;
  CArray<CMerch*, CMerch*> m_aSubMerchs;
};

// A block that behaves like a market (it can be reported and sorted).
class CBlockLikeMarket {
 public:
  CBlockLikeMarket() = default;
  virtual ~CBlockLikeMarket() = default;

  bool IsMerchInBlock(const CMerch* pMerch) const;
  bool IsUserBlock() const { return m_blockInfo.GetBlockType() == CBlockInfo::EBTUser; }
  bool IsValidLogicBlockData() const { return m_logicBlock.m_iBlockId != INT_MIN; }

  CBlockInfo m_blockInfo;
  CBlockCollection* m_pCollection = nullptr;  // not owned
  T_LogicBlock m_logicBlock;                  // the leading logic-block record
};

class CBlockCollection {
 public:
  CBlockCollection() = default;
  virtual ~CBlockCollection() = default;

  void GetValidBlocks(CArray<CBlockLikeMarket*, CBlockLikeMarket*>& aBlocks) const;
  void GetValidBlockIdArray(CArray<int, int>& aIds) const;
  bool IsUserBlockCollection() const { return m_bUser; }
  bool IsMarketClassBlockCollection() const { return m_bMarketClass; }
  CBlockLikeMarket* FindBlock(int iBlockId) const;

  int32_t m_iCollectionId = CBlockInfo::kInvalidId;
  CString m_StrName;  // e.g. "行业板块"
  bool m_bUser = false;
  bool m_bMarketClass = false;
  bool m_bLogic = false;                                   // read from the server's logic-block file
  CArray<CBlockLikeMarket*, CBlockLikeMarket*> m_aBlocks;  // owned by the configuration
};

// A pseudo block standing for a whole class of market blocks; also the view
// of one block's statistics record (T_LogicBlock) by statistic.
class CBlockDataPseudo {
 public:
  // The statistics of a block, one per column of a block report.
  enum E_Header {
    EHNo = 0, EHId = 1, EHName = 2, EHRise = 3, EHLeaderRise = 4, EHRise3 = 5, EHRise5 = 6, EHRise10 = 7,
    EHUpCount = 8, EHDownCount = 9, EHLeader = 10, EHAmount = 11, EHVolume = 12, EHValue8 = 13, EHValue9 = 14,
    EHTurnover = 15, EHNetFlow = 16, EHFlowShare = 17, EHValue18 = 18, EHValue19 = 19, EHUpShare = 20,
    EHReserved21 = 21, EHReserved22 = 22, EHWord13 = 23, EHWord14 = 24, EHCount = 25
  };
  // The server's block sort kinds (201 to 204).
  enum E_BlockSort { EBSRise = 201, EBSLeaderRise = 202, EBSUpCount = 203, EBSAmount = 204 };

  CBlockDataPseudo() = default;
  explicit CBlockDataPseudo(const T_LogicBlock& Record) : m_Record(Record) {}

  // The columns of a block report, in order, and their names (in the current language).
  static void GetDefaultColArray(CArray<int, int>& aHeaders);
  static void GetDefaultColNames(CArray<CString, CString&>& aNames);
  // Names are read anew from the language table on the next call.
  static void ResetInitializeHeaderNameMap();
  // The value of a numeric statistic of the record; false for a text or an
  // unknown one.
  bool GetColValue(int iHeader, float* pValue) const;
  // The server's sort kind of a statistic; false when it has none.
  static bool ConvertNativeHeaderToSortHeader(int iHeader, int* pSortHeader);

  int32_t m_iPseudoId = CBlockInfo::kInvalidId;
  CString m_StrName;
  T_LogicBlock m_Record;
};

class CBlockConfigListener {
 public:
  // 1 changed, 2 removed.
  virtual void OnBlockConfigChanged(int iBlockId, int iChange) {}
  // The configuration was (re)loaded; three spellings of one notice.
  virtual void OnBlockConfigInit(int iKind) { OnBlockConfigReloaded(iKind); }
  virtual void OnBlockConfigReloaded(int iKind) { OnConfigUpdate(iKind); }
  virtual void OnConfigUpdate(int iKind) {}

 protected:
  virtual ~CBlockConfigListener() = default;
};

class CBlockConfig {
 public:
  static CBlockConfig* Instance();      // made on demand
  static CBlockConfig* PureInstance();  // null if never made
  static void DeleteInstance();

  bool IsInitialized() const { return m_bInitialized; }
  CBlockLikeMarket* FindBlock(int iBlockId) const;
  // The first block of that name, in collection order; null for none.
  CBlockLikeMarket* FindBlock(const CString& StrBlockName) const;
  void GetBlocksByMerch(const CMerch* pMerch, CArray<CBlockLikeMarket*, CBlockLikeMarket*>& aBlocks) const;
  void GetBlocksByName(const CString& StrName, CArray<CBlockLikeMarket*, CBlockLikeMarket*>& aBlocks) const;
  bool IsUserBlock(int iBlockId) const;
  void GetCollectionIdArray(CArray<int, int>& aIds) const;
  CBlockCollection* GetBlockCollectionById(int iCollectionId) const;
  CString GetCollectionName(int iCollectionId) const;
  CBlockCollection* GetUserBlockCollection() const;
  void GetUserBlocks(CArray<CBlockLikeMarket*, CBlockLikeMarket*>& aBlocks) const;
  void GetMarketClassBlocks(CArray<CBlockLikeMarket*, CBlockLikeMarket*>& aBlocks) const;
  int GetMarketClassCollectionId() const;
  void GetNormalBlocks(CArray<CBlockLikeMarket*, CBlockLikeMarket*>& aBlocks) const;
  CBlockLikeMarket* GetDefaultMarketClassBlock() const;
  int GetDefaultMarketClassBlockId() const;
  int GetDefaultMarketlClassBlockPseudoId() const;
  CBlockLikeMarket* GetHKMarketClassBlock() const;
  // The name of the system-defined group.
  CString GetSysDefineBlockGroupName() const;
  // A group's display name; bSystem is set when it is the system-defined group.
  CString GetSysDefineBlockGroupName(const CString& StrGroupName, bool& bSystem) const;
  CString GetBlockName(int iBlockId) const;
  void BuildHotKeyList(CArray<CHotKey, CHotKey&>& aHotKeys) const;
  bool IsUserCollection(int iCollectionId) const;
  void AddListener(CBlockConfigListener* pListener);
  void RemoveListener(CBlockConfigListener* pListener);

  // Filling, from the synchronised logic blocks and the block files: a
  // collection (false when the id is taken), then its blocks (false when the
  // block id is taken or there is no such collection). Done() marks the
  // configuration loaded and tells the listeners (kind 1).
  bool AddCollection(int iCollectionId, const CString& StrName, bool bUser = false, bool bMarketClass = false);
  bool AddBlock(int iCollectionId, int iBlockId, const CString& StrName, CBlockInfo::E_BlockType eType,
                const CArray<CMerch*, CMerch*>& aMerchs);
  void Done();
  // Forgets every collection and block; listeners stay.
  void Clear();
  // The server's logic-block file (GBK text): "[collection]" or "[collection|id]"
  // sections of "block=codes" or "block|id=codes" lines, the codes "code" or
  // "market:code" between commas. Replaces the logic-block collections, keeps
  // the others; codes the tree does not know are left out. The number of
  // blocks read, -1 (nothing changed) for a file past the bounds.
  int LoadLogicBlocks(const std::string& bytes, const CMerchManager& Tree);

 private:
  CBlockConfig() = default;
  ~CBlockConfig();
  CBlockConfig(const CBlockConfig&) = delete;
  CBlockConfig& operator=(const CBlockConfig&) = delete;

  bool m_bInitialized = false;
  CArray<CBlockCollection*, CBlockCollection*> m_aCollections;  // owned
  CArray<CBlockConfigListener*, CBlockConfigListener*> m_aListeners;
};
