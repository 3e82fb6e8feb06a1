#include "IndexParam.h"

#include <algorithm>

T_IndexParam::T_IndexParam() { std::fill(std::begin(strIndexName), std::end(strIndexName), u'\0'); }

T_IndexParam::~T_IndexParam() {
  for (INT_PTR i = 0; i < aIndexLines.GetSize(); ++i) delete aIndexLines[i];
}

void T_IndexParam::SetName(const CString& StrName) {
  const int n = std::min(StrName.GetLength(), 255);
  std::copy_n(StrName.GetString(), n, strIndexName);
  strIndexName[n] = u'\0';
}
