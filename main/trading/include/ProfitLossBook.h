#pragma once
// The book file of the profit/loss book: three count-prefixed sections,
// transactions, holdings and closed positions.
#include "ProfitLossTables.h"

struct T_BookTables {
  CTableTransaction& Transactions;
  CTableHoldings& Holdings;
  CTableProfitLoss& Closed;
};

enum class E_BookRead {
  Missing,     // no file (or none that opens): the book starts empty
  Loaded,      // read whole; see the layout
  Unreadable,  // neither layout spans the file exactly: the tables stay empty
};

// The file is read in one layout throughout: the current one when its
// sections end exactly at the end of the file, else the older one when
// they do; anything else is unreadable.
E_BookRead ReadBookFile(const CString& StrPath, T_BookTables Tables, E_BookLayout& eLayout);

// Writes a temporary file beside the book and puts it in the book's place
// only when it was written whole: a failure leaves the former book as it was.
bool WriteBookFile(const CString& StrPath, const T_BookTables& Tables);
