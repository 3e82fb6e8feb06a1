// The alarm centre: price conditions on merchs and on arbitrage spreads, and
// condition formulas on the merchs of user blocks; it follows the data
// centre's price and bar updates and tells its receivers of every condition
// that becomes true (once per crossing: a condition fires again only after it
// was false). UI thread only: the data centre calls it there and it calls its
// receivers there.
#pragma once

#include "AfxString.h"
#include "Arbitrage.h"
#include "FormularContent.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

class CAbsCenterManager;
class CMerch;
struct T_Block;

// What a merch or arbitrage alarm watches; 0 leaves a condition off.
class CAlarmConditions {
 public:
  bool operator==(const CAlarmConditions& o) const;
  bool operator!=(const CAlarmConditions& o) const { return !(*this == o); }
  bool IsEmpty() const;

  float m_fPriceUp = 0.f;     // 1: the price reaches or passes it from below
  float m_fPriceDown = 0.f;   // 2: the price reaches or passes it from above
  float m_fRiseRate = 0.f;    // 3: the day's rise reaches this percent
  float m_fChangeHand = 0.f;  // 4: the day's turnover reaches this percent (merchs)
  float m_fTrendCross = 0.f;  // 5: 1.0 = the price line crosses its average line (merchs)
  float m_fFallRate = 0.f;    // 6: the day's fall reaches this percent (merchs)
  int m_iFlag = 0;
};

// Orders formulas by name without regard to case.
struct T_FormularNameLess {
  bool operator()(const CFormularContent* a, const CFormularContent* b) const;
};

// The formula alarm of a block: condition formulas (owned copies) on a cycle.
struct T_AlarmFormularCdts {
  T_AlarmFormularCdts() = default;
  T_AlarmFormularCdts(const T_AlarmFormularCdts& o) { *this = o; }
  T_AlarmFormularCdts& operator=(const T_AlarmFormularCdts& o);
  ~T_AlarmFormularCdts();
  // The names joined with "&" in set order.
  CString GetNames() const;
  // Takes a copy of the formula (one of that name is replaced).
  void AddFormular(const CFormularContent& Content);
  void Clear();

  int m_bOn = 0;
  int m_iNum = 0;
  int m_iCycle = 2;  // 0 1 minute, 1 day, 2 5 minutes, 3 15, 4 30, 5 60 minutes
  std::set<CFormularContent*, T_FormularNameLess> m_aFormulars;
};

typedef std::multimap<T_Block*, T_AlarmFormularCdts> CAlarmFormularMap;

// Kinds of OnAlarmStateChanged.
enum E_AlarmStateKind {
  EASKFlags = 1,             // the switches or the alarm type changed (subject 0)
  EASKMerchRemoved = 2,      // subject: the CMerch* whose alarm went
  EASKAllCleared = 3,        // every merch alarm went (subject 0)
  EASKMerchChanged = 4,      // subject: the CMerch* whose alarm was added or changed
  EASKFormular = 5,          // the formula alarms changed (subject 0)
  EASKArbitrageRemoved = 6,  // subject: the CArbitrage* whose alarm went (no longer valid)
};

class CAlarmNotify {
 public:
  virtual ~CAlarmNotify() = default;
  virtual void OnAlarmStateChanged(long lSubject, int iKind) = 0;
  virtual void OnMerchAlarm(CMerch* pMerch, const CString& StrText) = 0;
  virtual void OnArbitrageAlarm(CArbitrage* pArbitrage, const CString& StrText) = 0;
  virtual void OnAlarmListChanged() = 0;
};

// Alarm type bits.
enum E_AlarmType { EATNoSound = 1, EATSystemSound = 2, EATCustomSound = 4, EATDialog = 8, EATStatusBar = 16 };

class CAlarmCenterNew {
 public:
  // Registers with the data centre (may be null: nothing is watched).
  explicit CAlarmCenterNew(CAbsCenterManager* pCenter);
  ~CAlarmCenterNew();
  CAlarmCenterNew(const CAlarmCenterNew&) = delete;
  CAlarmCenterNew& operator=(const CAlarmCenterNew&) = delete;

  // The user's alarms.xml; a missing file leaves no alarms, a refused one is
  // kept aside as alarms.xml.bad-<stamp>. False when nothing was read.
  bool FromXml();
  // Writes the alarms to alarms.xml of the data centre's user; false without
  // a user or when the file cannot be written (the old file stays).
  bool ToXml();
  bool FromXml(const CString& StrPath);
  bool ToXml(const CString& StrPath) const;

  int GetAlarmFlag() const { return m_iAlarmFlag; }
  void SetAlarmFlag(int iFlag);
  int GetPromptFlag() const { return m_iPromptFlag; }
  void SetPromptFlag(int iFlag);
  int GetAlarmtType() const { return m_iAlarmType; }
  void SetAlarmType(int iType);

  void AddNotify(CAlarmNotify* pNotify);
  void DelNotify(CAlarmNotify* pNotify);

  // ---- merch alarms ----
  const std::map<CMerch*, CAlarmConditions>& GetAlarmMap() const { return m_mapMerchAlarms; }
  bool GetMerchFixAlarms(CMerch* pMerch, CAlarmConditions& Out) const;
  // False for a null merch, one held already (add) or not held (modify).
  bool AddMerchAlarms(CMerch* pMerch, const CAlarmConditions& Conditions);
  bool ModifyMerchAlarms(CMerch* pMerch, const CAlarmConditions& Conditions);
  bool DelMerchAlarms(CMerch* pMerch);
  void DelAllMerchAlarms();

  // ---- arbitrage alarms (on the latest spread: conditions 1 and 2) ----
  const std::map<CArbitrage*, CAlarmConditions>& GetArbitrageMap() const { return m_mapArbitrageAlarms; }
  bool AddArbitrageAlarms(const CArbitrage& Arbitrage, const CAlarmConditions& Conditions);
  bool ModifyArbitrageAlarms(const CArbitrage& Arbitrage, const CAlarmConditions& Conditions);
  bool DelArbitrageAlarms(const CArbitrage& Arbitrage);
  // The arbitrage manager's changes of its models.
  void OnArbitrageRemoved(const CArbitrage& Arbitrage);
  void OnArbitrageChanged(const CArbitrage& Before, const CArbitrage& After);

  // ---- formula alarms, keyed by block and formula names ("A&B") ----
  const CAlarmFormularMap& GetFormularMap() const { return m_mapFormularAlarms; }
  // The alarm of the block with those names; null when none (valid until the
  // next change).
  T_AlarmFormularCdts* GetFormularCdts(T_Block* pBlock, const CString& StrNames);
  // The block found by name among the user blocks; false when there is none,
  // the alarm has no formula, the block may take no more alarms or holds one
  // with the same names.
  bool AddFormularAlarms(const CString& StrBlockName, const T_AlarmFormularCdts& Cdts);
  bool AddFormularAlarms(T_Block* pBlock, const T_AlarmFormularCdts& Cdts);
  bool ModifyFormularAlarms(T_Block* pBlock, const CString& StrNames, const T_AlarmFormularCdts& Cdts);
  bool DelFormularAlarms(const CString& StrBlockName, const CString& StrNames);
  void DelAllFormularAlarms();
  // Whether one more block may take formula alarms: at most
  // KMaxFormularAlarmBlocks blocks, the pending ones counted; a block that
  // has alarms already may always take more.
  bool CanAddFormularAlarms(const std::vector<T_Block*>& aPending, T_Block* pBlock) const;
  // Whether switching the formula in the alarm's set (taken out when one of
  // its name is there, else added) gives an alarm the block holds already.
  bool BeFormularCdtExsit(T_Block* pBlock, const T_AlarmFormularCdts& Cdts, const CFormularContent* pFormular) const;

  // The data centre's updates (its listener calls these); public so that the
  // frame can pass on what it receives.
  void OnMerchPriceUpdate(CMerch* pMerch);
  void OnMerchKLineUpdate(CMerch* pMerch);

  static constexpr int KMaxFormularAlarmBlocks = 10;
  static constexpr size_t KMaxAlarms = 2000;
  // The data centre's owner list of the merchs whose prices the alarms need.
  static constexpr int KAlarmAttendOwner = 6;

 private:
  class CListener;
  void Notify(long lSubject, int iKind, bool bListChanged);
  void SyncAttends();
  void FireMerch(CMerch* pMerch, const CString& StrText);
  void FireArbitrage(CArbitrage* pArbitrage, const CString& StrText);
  T_Block* FindBlock(const CString& StrName) const;  // among the centre's blocks
  T_Block* KeepBlock(const T_Block& Block);
  bool Edge(const void* pSubject, int iCondition, bool bHolds);
  void EvaluateFormulars(CMerch* pMerch);

  CAbsCenterManager* m_pCenter;
  std::unique_ptr<CListener> m_pListener;
  int m_iAlarmFlag = 0;
  int m_iPromptFlag = 0;
  int m_iAlarmType = EATSystemSound | EATDialog | EATStatusBar;
  std::vector<CAlarmNotify*> m_aNotifies;
  std::map<CMerch*, CAlarmConditions> m_mapMerchAlarms;
  std::map<CArbitrage*, CAlarmConditions> m_mapArbitrageAlarms;  // keys owned
  CAlarmFormularMap m_mapFormularAlarms;                         // keys: the centre's own copies of the blocks
  std::vector<std::unique_ptr<T_Block>> m_aBlocks;
  // what each condition was at the last update, so that it fires per crossing
  std::map<const void*, std::map<int, int>> m_mapStates;
  std::map<std::pair<CMerch*, CString>, int> m_mapFormularStates;
};
