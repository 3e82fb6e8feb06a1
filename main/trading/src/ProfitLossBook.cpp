/*
 * Loads and saves the three tables of a profit and loss book as one binary file, in the fixed
 * order transactions, holdings, closed. Reading tries each known layout in turn, and writing goes
 * through a temporary file.
 */
#include "ProfitLossBook.h"

#include "FileSystem.h"

namespace {

void ClearAll(T_BookTables& t) {
  t.Transactions.RemoveAll();
  t.Holdings.RemoveAll();
  t.Closed.RemoveAll();
}

bool ReadInLayout(const CString& path, T_BookTables& t, E_BookLayout layout, bool& opened) {
  ClearAll(t);
  CFile f;
  opened = f.Open(path, CFile::modeRead | CFile::typeBinary | CFile::shareDenyWrite) != FALSE;
  if (!opened) return false;
  try {
    // A layout counts as right only if all three tables read and end exactly at the end of the
    // file; leftover bytes reject it.
    const bool ok = t.Transactions.ReadFromFile(f, layout) && t.Holdings.ReadFromFile(f, layout) &&
                    t.Closed.ReadFromFile(f, layout) && f.GetPosition() == f.GetLength();
    f.Close();
    if (!ok) ClearAll(t);
    return ok;
  } catch (CException* e) {
    e->Delete();
    ClearAll(t);
    return false;
  }
}

}  // namespace

E_BookRead ReadBookFile(const CString& StrPath, T_BookTables Tables, E_BookLayout& eLayout) {
  bool opened = false;
  for (E_BookLayout layout : {E_BookLayout::Current, E_BookLayout::Older}) {
    if (ReadInLayout(StrPath, Tables, layout, opened)) {
      eLayout = layout;
      return E_BookRead::Loaded;
    }
    // A file that cannot be opened ends the search, since another layout would not help.
    if (!opened) return E_BookRead::Missing;
  }
  return E_BookRead::Unreadable;
}

bool WriteBookFile(const CString& StrPath, const T_BookTables& Tables) {
  const CString temp = StrPath + u".tmp";
  CFile f;
  if (!f.Open(temp, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary)) return false;
  try {
    Tables.Transactions.WriteToFile(f);
    Tables.Holdings.WriteToFile(f);
    Tables.Closed.WriteToFile(f);
    f.Flush();
    f.Close();
  } catch (CException* e) {
    e->Delete();
    f.Abort();
    ::DeleteFileW(temp);
    return false;
  }
  // The old book is replaced only after the new one is completely written.
  if (!::MoveFileExW(temp, StrPath, MOVEFILE_REPLACE_EXISTING)) {
    ::DeleteFileW(temp);
    return false;
  }
  return true;
}
