#include "IndexOutArray.h"

T_IndexOut::~T_IndexOut() {
  delete[] pPoint;
  delete[] pPointExtra1;
  delete[] pPointExtra2;
  delete[] pPointExtra3;
}

T_IndexOutArray* formula_index(CMerch*, CFormularContent*, const CArray<CKLine>&, MerchExtraInfo*) {
  // not computed: the evaluator is not part of the library yet
  return nullptr;
}
