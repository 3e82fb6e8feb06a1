/*
 * Owns the index lines it holds by pointer, cuts long names, and creates its computation on the
 * first request.
 */
#include "IndexParam.h"

#include <algorithm>

#include "IndexOutArray.h"

T_IndexParam::T_IndexParam() { std::fill(std::begin(strIndexName), std::end(strIndexName), u'\0'); }

T_IndexParam::~T_IndexParam() {
  for (INT_PTR i = 0; i < aIndexLines.GetSize(); ++i) delete aIndexLines[i];
}

void T_IndexParam::SetName(const CString& StrName) {
  // At most 255 characters are taken, so the terminator lands at index 255 at the latest.
  const int n = std::min(StrName.GetLength(), 255);
  std::copy_n(StrName.GetString(), n, strIndexName);
  strIndexName[n] = u'\0';
}

CIndexComputation& T_IndexParam::Computation() {
  if (!m_pComputation) m_pComputation = std::make_unique<CIndexComputation>();
  return *m_pComputation;
}
