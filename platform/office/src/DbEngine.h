// The engines behind CDataBase: SQLite (embedded) and PostgreSQL (libpq).
// Texts cross in UTF-8; statements carry "?" parameters.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "WinDef.h"

namespace dbdetail {

struct Value {
  enum class Kind { Null, Int, Real, Text, Blob, Date, Bool };
  Kind kind = Kind::Null;
  int64_t i = 0;
  double d = 0;
  std::string s;  // UTF-8 text, raw bytes, or the date's text
};

struct Rows {
  std::vector<std::string> names;  // lower case
  std::vector<std::vector<Value>> rows;
  int Column(const std::string& lowerName) const;
};

// The keys of a connection string, lower case, values unquoted.
typedef std::map<std::string, std::string> ConnectKeys;
// false when the text is not "key=value;..." (an unclosed quote).
bool ParseConnectString(const std::string& utf8, ConnectKeys* out);
// A value as a connection string carries it: quoted when it holds ";", a
// quote or leading/trailing blanks.
std::string QuoteConnectValue(const std::string& utf8);

struct Failure {
  HRESULT hr = 0;
  std::string why;
};

class Engine {
 public:
  virtual ~Engine() = default;
  virtual bool Open(const ConnectKeys& keys, const std::string& password, Failure* f) = 0;
  virtual void Close() = 0;
  virtual bool IsOpen() = 0;
  // The connection is gone (as opposed to a statement that failed).
  virtual bool IsLost() = 0;
  // Runs the statements of the text; with out, each statement that gives
  // rows adds a result set. Bounded by kDbMaxRows / kDbMaxResultBytes.
  virtual bool Run(const std::string& sql, const std::vector<Value>& params, std::vector<std::shared_ptr<Rows>>* out,
                   Failure* f) = 0;
  // The row identity column of the engine ("rowid", "ctid").
  virtual const char* RowIdColumn() const = 0;
};

enum class EngineKind { None, Sqlite, Postgres };
EngineKind EngineOfProvider(const std::string& provider);
std::unique_ptr<Engine> MakeSqliteEngine();
std::unique_ptr<Engine> MakePostgresEngine();

}  // namespace dbdetail
