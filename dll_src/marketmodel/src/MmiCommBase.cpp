#include "MmiCommBase.h"

CMmiCommBase::~CMmiCommBase() {
  // Written through a volatile lvalue so the store survives the end of the
  // object's lifetime: a destroyed message never looks like a live one.
  *const_cast<volatile E_CommType*>(&m_eCommType) = ECTNone;
}

UINT CMmiCommBase::CompareReq(const CMmiCommBase* pOther, E_CompareResult& eResult) const {
  eResult = ECRSame;
  return IsSameReqObject(this, pOther);
}
