// Windows that show texts, fonts or colours register here for their whole
// life (through IUiNotifyMsg) and are told after a language switch or a
// skin change. UI thread only.
#pragma once

#include "Containers.h"

#include <list>
#include <unordered_map>

class CMerch;

// The kind of skin change passed through to the receivers.
enum E_SkinFaceUpdate {
  ESFUFont = 0,   // fonts changed
  ESFUColor = 1,  // colours changed
  ESFUSkin = 2,   // skin switched
};

class IUiNotifyMsg {
 public:
  IUiNotifyMsg();
  // A copy is not registered.
  IUiNotifyMsg(const IUiNotifyMsg&);
  IUiNotifyMsg& operator=(const IUiNotifyMsg&) { return *this; }
  virtual ~IUiNotifyMsg();

  // The texts of the language in force changed.
  virtual bool UiNotifyUpdate() = 0;
  virtual void SkinNotifyUpdate(const E_SkinFaceUpdate& eKind) = 0;
};

class CUiNotifyCenter {
 public:
  static CUiNotifyCenter& GetInistance();
  virtual ~CUiNotifyCenter();

  // false for null or a receiver already registered. Both take constant time.
  bool Register(IUiNotifyMsg* pMsg);
  void UnRegister(IUiNotifyMsg* pMsg);

  // Each receiver registered when the broadcast starts, in registration
  // order, unless it is unregistered before its turn. Always true.
  bool SendUiUpdateMsg();
  bool SendSkinUpdateMsg(const E_SkinFaceUpdate& eKind);

 private:
  CUiNotifyCenter() = default;
  CUiNotifyCenter(const CUiNotifyCenter&) = delete;
  CUiNotifyCenter& operator=(const CUiNotifyCenter&) = delete;
  template <class Call>
  void Broadcast(Call call);

  struct Entry {
    IUiNotifyMsg* pMsg;
    unsigned long uiSerial;  // tells a new receiver from a removed one at the same address
  };
  std::list<Entry> m_listNotify;  // in registration order
  std::unordered_map<IUiNotifyMsg*, std::list<Entry>::iterator> m_mapIndex;
  unsigned long m_uiNextSerial = 0;
};

// A receiver of the realtime prices of the merchs it follows; the objects
// that hold receivers deliver the prices to them.
class IRealtimePriceNotifyMsg {
 public:
  IRealtimePriceNotifyMsg();
  IRealtimePriceNotifyMsg(const IRealtimePriceNotifyMsg&) = delete;
  IRealtimePriceNotifyMsg& operator=(const IRealtimePriceNotifyMsg&) = delete;
  virtual ~IRealtimePriceNotifyMsg();

  // true when the receiver used the price.
  virtual bool OnRealtimePriceUpdate(CMerch* pMerch) = 0;

  // Null pointers are left out.
  void SetAttachMerchs(const CArray<CMerch*, CMerch*>& aMerchs);
  void GetAttachMerchs(CArray<CMerch*, CMerch*>& aMerchs) const;
  bool IsAttendTheMerch(CMerch* pMerch) const;

 protected:
  CArray<CMerch*, CMerch*> m_aAttachMerchs;
};
