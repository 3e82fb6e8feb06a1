/*
 * Runs SQL text on SQLite in process or on PostgreSQL through libpq, and turns the results into
 * rows of Value under lower-case column names. A caller parses the connection text, lets
 * EngineOfProvider choose the engine, makes it, and calls Open before Run; Open first drops any
 * earlier connection. Failures return false and fill a Failure: E_FAIL marks a connection that is
 * missing or gone, the DB_E codes a problem with the statement or its result. Each engine keeps
 * its handle and an m_lost flag, which IsLost reads and Close resets.
 */
#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "DataBase.h"
#include "DbEngine.h"

namespace dbdetail {

namespace {

// The cast to unsigned char matters because std::tolower is undefined for negative values, and
// bytes of UTF-8 text are negative where char is signed.
std::string DbLower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The second loop stops at a, so a text of blanks alone gives an empty string instead of running
// past the start.
std::string DbTrim(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
  return s.substr(a, b - a);
}

// The fixed size of a Value counts too, so a result full of nulls or numbers still moves towards
// kDbMaxResultBytes.
size_t DbValueBytes(const Value& v) { return sizeof(Value) + v.s.size(); }

// "?" outside quotes and comments become $1, $2, ...
std::string DbNumberPlaceholders(const std::string& sql, int* count) {
  std::string out;
  int n = 0;
  // Holds the quote character that opened the current literal, or 0 outside one. With "a = ? AND b
  // = '?'" the result is "a = $1 AND b = '?'" and the count is 1. A doubled quote inside a literal
  // closes and at once reopens it, so the text after it still counts as quoted.
  char quote = 0;
  for (size_t i = 0; i < sql.size(); ++i) {
    const char c = sql[i];
    if (quote) {
      out += c;
      if (c == quote) quote = 0;
      continue;
    }
    if (c == '\'' || c == '"') {
      quote = c;
      out += c;
    } else if (c == '?') {
      out += '$' + std::to_string(++n);
    } else {
      out += c;
    }
  }
  *count = n;
  return out;
}

// ---- SQLite ------------------------------------------------------------------------------------

class SqliteEngine : public Engine {
 public:
  ~SqliteEngine() override { Close(); }

  // Needs the "data source" key, which is the file path; the password argument is ignored. On
  // failure the handle is closed again, so IsOpen is false afterwards.
  bool Open(const ConnectKeys& keys, const std::string&, Failure* f) override {
    Close();
    auto it = keys.find("data source");
    if (it == keys.end() || it->second.empty()) {
      f->hr = E_FAIL;
      f->why = "no data source";
      return false;
    }
    // the file must exist: its tables are made beforehand
    const int rc = sqlite3_open_v2(it->second.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc != SQLITE_OK) {
      // SQLite usually hands back a handle even when opening fails, and that handle carries the
      // message and must be closed. It is null when no memory was left for it, hence the fallback
      // to sqlite3_errstr.
      f->hr = E_FAIL;
      f->why = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
      Close();
      return false;
    }
    // A locked file is retried for up to 5000 ms before a statement gives up with SQLITE_BUSY.
    sqlite3_busy_timeout(m_db, 5000);
    sqlite3_extended_result_codes(m_db, 1);
    // a file that is not a database shows at the first read
    Failure probe;
    // sqlite3_open_v2 does not read the file yet, so this query forces the first read. The code is
    // then set to E_FAIL whatever Run reported, because to the caller this is a failed connection
    // and not a bad statement.
    if (!Run("SELECT count(*) FROM sqlite_master", {}, nullptr, &probe)) {
      *f = probe;
      f->hr = E_FAIL;
      Close();
      return false;
    }
    return true;
  }

  void Close() override {
    // sqlite3_close_v2 accepts a handle that still has unfinished statements and frees it once
    // they are finalized.
    if (m_db) sqlite3_close_v2(m_db);
    m_db = nullptr;
    m_lost = false;
  }
  bool IsOpen() override { return m_db != nullptr; }
  bool IsLost() override { return !m_db || m_lost; }
  const char* RowIdColumn() const override { return "rowid"; }

  bool Run(const std::string& sql, const std::vector<Value>& params, std::vector<std::shared_ptr<Rows>>* out,
           Failure* f) override {
    if (!m_db) {
      f->hr = E_FAIL;
      f->why = "not connected";
      return false;
    }
    const char* p = sql.c_str();
    const char* end = p + sql.size();
    // Both counters run across the whole text, not per statement. With two placeholders in the
    // first statement and one in the second, the second takes params[2]; bytes likewise adds up
    // over all result sets.
    size_t nextParam = 0, bytes = 0;
    while (p < end) {
      sqlite3_stmt* st = nullptr;
      const char* tail = nullptr;
      // Each statement is prepared after the ones before it have run, so a later statement can use
      // a table that an earlier one created. The tail pointer marks where the next one starts.
      int rc = sqlite3_prepare_v2(m_db, p, static_cast<int>(end - p), &st, &tail);
      if (rc != SQLITE_OK) return Fail(rc, f);
      p = tail;
      if (!st) continue;  // blanks or a comment
      const int n = sqlite3_bind_parameter_count(st);
      // SQLite numbers its parameters from 1, while params is indexed from 0.
      for (int k = 1; k <= n; ++k, ++nextParam) {
        if (nextParam >= params.size()) {
          sqlite3_finalize(st);
          f->hr = DB_E_ERRORSINCOMMAND;
          f->why = "a parameter has no value";
          return false;
        }
        const Value& v = params[nextParam];
        switch (v.kind) {
          case Value::Kind::Null: sqlite3_bind_null(st, k); break;
          case Value::Kind::Int:
          case Value::Kind::Bool: sqlite3_bind_int64(st, k, v.i); break;
          case Value::Kind::Real: sqlite3_bind_double(st, k, v.d); break;
          case Value::Kind::Blob:
            // SQLITE_TRANSIENT makes SQLite take its own copy of the bytes, so the binding does
            // not depend on how long params lives.
            sqlite3_bind_blob(st, k, v.s.data(), static_cast<int>(v.s.size()), SQLITE_TRANSIENT);
            break;
          // Text and dates both arrive here; a date is bound as its text.
          default: sqlite3_bind_text(st, k, v.s.data(), static_cast<int>(v.s.size()), SQLITE_TRANSIENT); break;
        }
      }
      std::shared_ptr<Rows> rows;
      const int columns = sqlite3_column_count(st);
      // A statement without columns, such as an INSERT, adds no result set. With columns but no
      // rows it still adds one, holding just the names.
      if (out && columns > 0) {
        rows = std::make_shared<Rows>();
        for (int c = 0; c < columns; ++c) rows->names.push_back(DbLower(sqlite3_column_name(st, c)));
      }
      while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        // Without a place for rows the statement is still stepped to its end, so its effects
        // happen in full.
        if (!rows) continue;
        // The test comes before the row is added: exactly kDbMaxRows rows pass, and one more row
        // ends the call with DB_E_ABORTLIMITREACHED.
        if (rows->rows.size() >= kDbMaxRows || bytes > kDbMaxResultBytes) {
          sqlite3_finalize(st);
          f->hr = DB_E_ABORTLIMITREACHED;
          f->why = "the result is too large";
          return false;
        }
        std::vector<Value> row(static_cast<size_t>(columns));
        for (int c = 0; c < columns; ++c) {
          Value& v = row[static_cast<size_t>(c)];
          // The declared type exists for plain table columns and is null for expressions such as
          // count(*). SQLite has no storage class for booleans or dates, so the declaration
          // decides: an integer in a "BOOLEAN" column becomes Bool, a text in a "DATETIME" column
          // becomes Date.
          const char* decl = sqlite3_column_decltype(st, c);
          const std::string type = decl ? DbLower(decl) : std::string();
          switch (sqlite3_column_type(st, c)) {
            case SQLITE_INTEGER:
              v.kind = type.find("bool") != std::string::npos ? Value::Kind::Bool : Value::Kind::Int;
              v.i = sqlite3_column_int64(st, c);
              break;
            case SQLITE_FLOAT:
              v.kind = Value::Kind::Real;
              v.d = sqlite3_column_double(st, c);
              break;
            case SQLITE_TEXT: {
              const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
              // sqlite3_column_bytes must come after sqlite3_column_text, since the text call may
              // convert the value and so change its length. Taking the length keeps embedded zero
              // bytes.
              v.s.assign(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(st, c)));
              const bool dated = type.find("date") != std::string::npos || type.find("time") != std::string::npos;
              v.kind = dated ? Value::Kind::Date : Value::Kind::Text;
              break;
            }
            case SQLITE_BLOB: {
              const void* b = sqlite3_column_blob(st, c);
              v.kind = Value::Kind::Blob;
              // SQLite returns a null pointer for a blob of zero length; the value then stays a
              // Blob with no bytes, distinct from Null.
              if (b) v.s.assign(static_cast<const char*>(b), static_cast<size_t>(sqlite3_column_bytes(st, c)));
              break;
            }
            default: v.kind = Value::Kind::Null; break;
          }
          bytes += DbValueBytes(v);
        }
        rows->rows.push_back(std::move(row));
      }
      sqlite3_finalize(st);
      if (rc != SQLITE_DONE) return Fail(rc, f);
      if (rows) out->push_back(std::move(rows));
    }
    // Values left over mean the text and the parameter list do not belong together. This can be
    // known just after the last statement, because the placeholders are counted one statement at a
    // time.
    if (nextParam < params.size()) {
      f->hr = DB_E_ERRORSINCOMMAND;
      f->why = "more values than parameters";
      return false;
    }
    m_lost = false;
    return true;
  }

 private:
  bool Fail(int rc, Failure* f) {
    // Extended result codes keep the primary code in the low byte: SQLITE_IOERR_READ is 266, and
    // 266 & 0xFF is 10, SQLITE_IOERR. Without the mask the comparisons below would miss such
    // codes.
    const int primary = rc & 0xFF;
    // a file another connection holds past the busy wait is away as a stopped server is: the caller
    // keeps what it would write and tries again
    m_lost = primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN || primary == SQLITE_NOTADB ||
             primary == SQLITE_CORRUPT || primary == SQLITE_FULL || primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
    f->hr = m_lost ? E_FAIL : DB_E_ERRORSINCOMMAND;
    f->why = sqlite3_errmsg(m_db);
    return false;
  }

  sqlite3* m_db = nullptr;
  // Set or cleared by Fail according to the kind of error, and cleared by a Run that succeeds, so
  // a file that was busy once counts as present again.
  bool m_lost = false;
};

// ---- PostgreSQL ---------------------------------------------------------------------------------

class PostgresEngine : public Engine {
 public:
  ~PostgresEngine() override { Close(); }

  // Keys that are absent or empty are not passed on, which leaves the choice to libpq's own
  // defaults. The password comes from the argument; a password entry in keys is not looked at.
  bool Open(const ConnectKeys& keys, const std::string& password, Failure* f) override {
    Close();
    // keyword arrays: no value is ever parsed as a further option
    std::vector<std::pair<std::string, std::string>> kv;
    auto take = [&](const char* key, const char* pgKey) {
      auto it = keys.find(key);
      if (it != keys.end() && !it->second.empty()) kv.emplace_back(pgKey, it->second);
    };
    auto src = keys.find("data source");
    if (src != keys.end() && !src->second.empty()) {
      std::string host = src->second, port;
      // The port is split off before the instance name: "srv\inst,5433" gives port "5433" and host
      // "srv\inst", which is then cut to "srv". In the other order the cut at the backslash would
      // take the port with it.
      const size_t comma = host.rfind(',');
      if (comma != std::string::npos) {
        port = DbTrim(host.substr(comma + 1));
        host = DbTrim(host.substr(0, comma));
      }
      const size_t slash = host.find('\\');  // an instance has no meaning here
      if (slash != std::string::npos) host.resize(slash);
      if (!host.empty()) kv.emplace_back("host", host);
      if (!port.empty()) kv.emplace_back("port", port);
    }
    take("initial catalog", "dbname");
    take("user id", "user");
    if (!password.empty()) kv.emplace_back("password", password);
    kv.emplace_back("connect_timeout", "10");
    kv.emplace_back("client_encoding", "UTF8");
    kv.emplace_back("application_name", "quoteterm");
    // These arrays point into the strings of kv, so kv must be complete before they are filled and
    // must outlive the connect call. libpq finds the end by the null entries.
    std::vector<const char*> k, v;
    for (auto& p : kv) {
      k.push_back(p.first.c_str());
      v.push_back(p.second.c_str());
    }
    k.push_back(nullptr);
    v.push_back(nullptr);
    // The final 0 turns off the expansion of dbname, so a database name that looks like a
    // connection string is taken literally.
    m_conn = PQconnectdbParams(k.data(), v.data(), 0);
    // libpq returns an object for a failed connection too; it holds the message and must go
    // through PQfinish, which Close does.
    if (!m_conn || PQstatus(m_conn) != CONNECTION_OK) {
      f->hr = E_FAIL;
      f->why = m_conn ? DbTrim(PQerrorMessage(m_conn)) : "out of memory";
      Close();
      return false;
    }
    return true;
  }

  void Close() override {
    if (m_conn) PQfinish(m_conn);
    m_conn = nullptr;
    m_lost = false;
  }
  bool IsOpen() override { return m_conn != nullptr; }
  // m_lost remembers a loss seen from a statement's error state, and PQstatus adds what libpq
  // itself has noticed about the socket.
  bool IsLost() override { return !m_conn || m_lost || PQstatus(m_conn) != CONNECTION_OK; }
  const char* RowIdColumn() const override { return "ctid"; }

  bool Run(const std::string& sql, const std::vector<Value>& params, std::vector<std::shared_ptr<Rows>>* out,
           Failure* f) override {
    if (!m_conn) {
      f->hr = E_FAIL;
      f->why = "not connected";
      return false;
    }
    int count = 0;
    const std::string text = DbNumberPlaceholders(sql, &count);
    // The check runs before anything is sent, so a mismatch changes nothing on the server.
    if (static_cast<size_t>(count) != params.size()) {
      f->hr = DB_E_ERRORSINCOMMAND;
      f->why = "the values do not match the parameters";
      return false;
    }
    // Sized up front and not grown later, because values keeps pointers into these strings; moving
    // a short string would leave its pointer dangling.
    std::vector<std::string> texts(params.size());
    std::vector<const char*> values(params.size());
    std::vector<int> lengths(params.size()), formats(params.size());
    for (size_t i = 0; i < params.size(); ++i) {
      const Value& p = params[i];
      switch (p.kind) {
        // continue moves on to the next parameter and so skips the assignment after the switch; a
        // null pointer is how libpq receives NULL.
        case Value::Kind::Null: values[i] = nullptr; continue;
        case Value::Kind::Int: texts[i] = std::to_string(p.i); break;
        case Value::Kind::Bool: texts[i] = p.i ? "true" : "false"; break;
        case Value::Kind::Real: {
          char buf[40];
          // Seventeen significant digits are enough to restore a double exactly.
          std::snprintf(buf, sizeof buf, "%.17g", p.d);
          texts[i] = buf;
          break;
        }
        // Format 1 sends the raw bytes with their length, so zero bytes survive. The other kinds
        // go as text, for which libpq ignores the length and reads up to the terminating zero.
        case Value::Kind::Blob: formats[i] = 1; [[fallthrough]];
        default: texts[i] = p.s; break;
      }
      values[i] = texts[i].data();
      lengths[i] = static_cast<int>(texts[i].size());
    }
    // With no parameter types given, the server infers them from the statement. The last 0 asks
    // for results as text, which is why the cells below are parsed from strings.
    PGresult* r = PQexecParams(m_conn, text.c_str(), count, nullptr, values.data(), lengths.data(), formats.data(), 0);
    const ExecStatusType st = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
    if (st != PGRES_TUPLES_OK && st != PGRES_COMMAND_OK) {
      // no state from the server (the client's own failure), a connection
      // failure or the server shutting down: the connection is gone
      const char* state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
      if (!state || std::strncmp(state, "08", 2) == 0 || std::strncmp(state, "57P", 3) == 0) m_lost = true;
      f->hr = IsLost() ? E_FAIL : DB_E_ERRORSINCOMMAND;
      // The message belongs to the result, so it is copied before PQclear releases it.
      f->why = DbTrim(r ? PQresultErrorMessage(r) : PQerrorMessage(m_conn));
      if (r) PQclear(r);
      return false;
    }
    if (out && st == PGRES_TUPLES_OK) {
      auto rows = std::make_shared<Rows>();
      const int nc = PQnfields(r), nr = PQntuples(r);
      // The row count is known at once here, so an oversized result is refused before any row is
      // copied.
      if (static_cast<size_t>(nr) > kDbMaxRows) {
        PQclear(r);
        f->hr = DB_E_ABORTLIMITREACHED;
        f->why = "the result is too large";
        return false;
      }
      for (int c = 0; c < nc; ++c) rows->names.push_back(DbLower(PQfname(r, c)));
      size_t bytes = 0;
      for (int i = 0; i < nr; ++i) {
        std::vector<Value> row(static_cast<size_t>(nc));
        for (int c = 0; c < nc; ++c) {
          Value& v = row[static_cast<size_t>(c)];
          // A new Value already has the kind Null, so a null cell needs no further work.
          if (PQgetisnull(r, i, c)) continue;
          const char* t = PQgetvalue(r, i, c);
          // The cases are type ids as the server reports them; a type not listed is handed on as
          // Text in the server's own spelling.
          switch (PQftype(r, c)) {
            case 20:
            case 21:
            case 23:
              v.kind = Value::Kind::Int;
              v.i = std::strtoll(t, nullptr, 10);
              break;
            case 700:
            case 701:
            case 1700:
              v.kind = Value::Kind::Real;
              v.d = std::strtod(t, nullptr);
              break;
            case 16:
              v.kind = Value::Kind::Bool;
              v.i = t[0] == 't';
              break;
            case 1082:
            case 1114:
            case 1184:
              v.kind = Value::Kind::Date;
              v.s = t;
              break;
            case 17: {
              size_t len = 0;
              // Turns the escaped text form back into bytes in a buffer that libpq allocates,
              // hence PQfreemem after the copy.
              unsigned char* b = PQunescapeBytea(reinterpret_cast<const unsigned char*>(t), &len);
              v.kind = Value::Kind::Blob;
              if (b) {
                v.s.assign(reinterpret_cast<const char*>(b), len);
                PQfreemem(b);
              }
              break;
            }
            default:
              v.kind = Value::Kind::Text;
              v.s.assign(t, static_cast<size_t>(PQgetlength(r, i, c)));
              break;
          }
          bytes += DbValueBytes(v);
        }
        if (bytes > kDbMaxResultBytes) {
          PQclear(r);
          f->hr = DB_E_ABORTLIMITREACHED;
          f->why = "the result is too large";
          return false;
        }
        rows->rows.push_back(std::move(row));
      }
      out->push_back(std::move(rows));
    }
    PQclear(r);
    return true;
  }

 private:
  PGconn* m_conn = nullptr;
  bool m_lost = false;
};

}  // namespace

// Compares exactly, so the argument must be lower case like the stored names. With duplicate names
// the first column wins; -1 means not found.
int Rows::Column(const std::string& lowerName) const {
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == lowerName) return static_cast<int>(i);
  return -1;
}

// Blanks and extra semicolons between pairs are skipped, an empty text is valid and gives no keys,
// and a repeated key keeps its last value. On false, out may already hold the pairs read so far.
bool ParseConnectString(const std::string& text, ConnectKeys* out) {
  out->clear();
  size_t i = 0;
  const size_t n = text.size();
  while (i < n) {
    while (i < n && (std::isspace(static_cast<unsigned char>(text[i])) || text[i] == ';')) ++i;
    if (i >= n) break;
    const size_t eq = text.find('=', i);
    if (eq == std::string::npos) return false;
    const std::string key = DbLower(DbTrim(text.substr(i, eq - i)));
    i = eq + 1;
    while (i < n && (text[i] == ' ' || text[i] == '\t')) ++i;
    std::string value;
    if (i < n && (text[i] == '"' || text[i] == '\'')) {
      const char q = text[i++];
      bool closed = false;
      while (i < n) {
        if (text[i] == q) {
          // A doubled quote stands for one quote character, so "x""y" reads as x"y. This is the
          // counterpart of the doubling in QuoteConnectValue.
          if (i + 1 < n && text[i + 1] == q) {
            value += q;
            i += 2;
            continue;
          }
          ++i;
          closed = true;
          break;
        }
        value += text[i++];
      }
      if (!closed) return false;
      // After the closing quote just blanks may follow up to the next semicolon; anything else
      // makes the text invalid.
      while (i < n && text[i] != ';') {
        if (!std::isspace(static_cast<unsigned char>(text[i]))) return false;
        ++i;
      }
    } else {
      const size_t semi = text.find(';', i);
      value = DbTrim(text.substr(i, semi == std::string::npos ? std::string::npos : semi - i));
      i = semi == std::string::npos ? n : semi;
    }
    if (!key.empty()) (*out)[key] = value;
  }
  return true;
}

// Keeps a value intact through ParseConnectString: a;b becomes "a;b" and x"y becomes "x""y".
// Single quotes need no doubling because the wrapper is a double quote.
std::string QuoteConnectValue(const std::string& v) {
  const bool plain = v.find_first_of(";\"'=") == std::string::npos && DbTrim(v) == v;
  if (plain) return v;
  std::string q = "\"";
  for (char c : v) {
    if (c == '"') q += '"';
    q += c;
  }
  return q + "\"";
}

// Provider names of older connection strings are mapped too, so such strings select an engine
// without being edited. An unknown or empty name gives None.
EngineKind EngineOfProvider(const std::string& provider) {
  const std::string p = DbLower(DbTrim(provider));
  if (p == "sqlite" || p == "microsoft.jet.oledb.4.0") return EngineKind::Sqlite;
  if (p == "postgresql" || p == "sqloledb.1" || p == "sqloledb") return EngineKind::Postgres;
  return EngineKind::None;
}

std::unique_ptr<Engine> MakeSqliteEngine() { return std::make_unique<SqliteEngine>(); }
std::unique_ptr<Engine> MakePostgresEngine() { return std::make_unique<PostgresEngine>(); }

}  // namespace dbdetail
