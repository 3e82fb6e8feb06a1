// The layer's value objects: texts, lists, messages, script values, menus
// and the small request records. No engine here.
#include <algorithm>
#include <memory>
#include <variant>

#include "CefApp.h"
#include "CefClient.h"
#include "CodePage.h"

CefString::CefString(const char* s) : m_text(qtsys::Utf8ToWide(s ? s : "")) {}
CefString::CefString(const std::string& s) : m_text(qtsys::Utf8ToWide(s)) {}
std::string CefString::ToString() const { return qtsys::WideToUtf8(m_text); }

namespace {

class ListValueImpl : public CefListValue {
 public:
  using Item = std::variant<std::monostate, bool, int, double, CefString>;
  size_t GetSize() override { return m_items.size(); }
  bool SetSize(size_t size) override {
    m_items.resize(size);
    return true;
  }
  bool Clear() override {
    m_items.clear();
    return true;
  }
  cef_value_type_t GetType(size_t i) override {
    if (i >= m_items.size()) return VTYPE_INVALID;
    switch (m_items[i].index()) {
      case 1: return VTYPE_BOOL;
      case 2: return VTYPE_INT;
      case 3: return VTYPE_DOUBLE;
      case 4: return VTYPE_STRING;
      default: return VTYPE_NULL;
    }
  }
  bool GetBool(size_t i) override { return Get<bool>(i, false); }
  int GetInt(size_t i) override { return Get<int>(i, 0); }
  double GetDouble(size_t i) override { return Get<double>(i, 0.0); }
  CefString GetString(size_t i) override { return Get<CefString>(i, CefString()); }
  bool SetBool(size_t i, bool v) override { return Set(i, v); }
  bool SetInt(size_t i, int v) override { return Set(i, v); }
  bool SetDouble(size_t i, double v) override { return Set(i, v); }
  bool SetString(size_t i, const CefString& v) override { return Set(i, v); }

 private:
  template <class T>
  T Get(size_t i, T empty) {
    if (i >= m_items.size()) return empty;
    const T* v = std::get_if<T>(&m_items[i]);
    return v ? *v : empty;
  }
  bool Set(size_t i, Item v) {
    if (i >= m_items.size()) m_items.resize(i + 1);
    m_items[i] = std::move(v);
    return true;
  }
  std::vector<Item> m_items;
  IMPLEMENT_REFCOUNTING(ListValueImpl);
};

class ProcessMessageImpl : public CefProcessMessage {
 public:
  explicit ProcessMessageImpl(const CefString& name) : m_name(name), m_args(CefListValue::Create()) {}
  bool IsValid() override { return true; }
  CefString GetName() override { return m_name; }
  CefRefPtr<CefListValue> GetArgumentList() override { return m_args; }

 private:
  CefString m_name;
  CefRefPtr<CefListValue> m_args;
  IMPLEMENT_REFCOUNTING(ProcessMessageImpl);
};

enum class V8Kind { Undefined, Null, Bool, Int, Double, String, Object, Function };

class V8ValueImpl : public CefV8Value {
 public:
  explicit V8ValueImpl(V8Kind k) : m_kind(k) {}
  V8Kind m_kind;
  bool m_bool = false;
  double m_number = 0;
  CefString m_text;
  std::vector<std::pair<CefString, CefRefPtr<CefV8Value>>> m_props;
  CefRefPtr<CefV8Handler> m_handler;

  bool IsUndefined() override { return m_kind == V8Kind::Undefined; }
  bool IsNull() override { return m_kind == V8Kind::Null; }
  bool IsBool() override { return m_kind == V8Kind::Bool; }
  bool IsInt() override { return m_kind == V8Kind::Int; }
  bool IsDouble() override { return m_kind == V8Kind::Int || m_kind == V8Kind::Double; }
  bool IsString() override { return m_kind == V8Kind::String; }
  bool IsObject() override { return m_kind == V8Kind::Object || m_kind == V8Kind::Function; }
  bool IsFunction() override { return m_kind == V8Kind::Function; }
  bool GetBoolValue() override { return m_kind == V8Kind::Bool && m_bool; }
  int32_t GetIntValue() override { return IsDouble() ? static_cast<int32_t>(m_number) : 0; }
  double GetDoubleValue() override { return IsDouble() ? m_number : 0.0; }
  CefString GetStringValue() override { return m_kind == V8Kind::String ? m_text : CefString(); }
  bool SetValue(const CefString& key, CefRefPtr<CefV8Value> value, cef_v8_propertyattribute_t) override {
    if (!IsObject()) return false;
    for (auto& p : m_props)
      if (p.first == key) {
        p.second = value;
        return true;
      }
    m_props.emplace_back(key, value);
    return true;
  }
  CefRefPtr<CefV8Value> GetValue(const CefString& key) override {
    for (auto& p : m_props)
      if (p.first == key) return p.second;
    return nullptr;
  }
  bool HasValue(const CefString& key) override { return GetValue(key) != nullptr; }
  std::vector<CefString> GetKeys() override {
    std::vector<CefString> keys;
    for (auto& p : m_props) keys.push_back(p.first);
    return keys;
  }
  CefString GetFunctionName() override { return m_kind == V8Kind::Function ? m_text : CefString(); }
  CefRefPtr<CefV8Handler> GetFunctionHandler() override { return m_handler; }
  IMPLEMENT_REFCOUNTING(V8ValueImpl);
};

CefRefPtr<CefV8Value> MakeValue(V8Kind k) { return new V8ValueImpl(k); }

class V8ContextImpl : public CefV8Context {
 public:
  V8ContextImpl(CefRefPtr<CefBrowser> b, CefRefPtr<CefFrame> f)
      : m_browser(std::move(b)), m_frame(std::move(f)), m_global(CefV8Value::CreateObject()) {}
  CefRefPtr<CefBrowser> GetBrowser() override { return m_browser; }
  CefRefPtr<CefFrame> GetFrame() override { return m_frame; }
  CefRefPtr<CefV8Value> GetGlobal() override { return m_global; }
  bool Enter() override;
  bool Exit() override;

 private:
  CefRefPtr<CefBrowser> m_browser;
  CefRefPtr<CefFrame> m_frame;
  CefRefPtr<CefV8Value> m_global;
  IMPLEMENT_REFCOUNTING(V8ContextImpl);
};

// Entered contexts of this thread, innermost last.
thread_local std::vector<CefRefPtr<CefV8Context>> t_contexts;

bool V8ContextImpl::Enter() {
  t_contexts.emplace_back(this);
  return true;
}

bool V8ContextImpl::Exit() {
  for (auto it = t_contexts.rbegin(); it != t_contexts.rend(); ++it)
    if (it->get() == this) {
      t_contexts.erase(std::next(it).base());
      return true;
    }
  return false;
}

class MenuModelImpl : public CefMenuModel {
 public:
  struct Item {
    int id;
    cef_menu_item_type_t type;
    CefString label;
  };
  bool Clear() override {
    m_items.clear();
    return true;
  }
  int GetCount() override { return static_cast<int>(m_items.size()); }
  bool AddSeparator() override {
    m_items.push_back({-1, MENUITEMTYPE_SEPARATOR, {}});
    return true;
  }
  bool AddItem(int id, const CefString& label) override {
    m_items.push_back({id, MENUITEMTYPE_COMMAND, label});
    return true;
  }
  bool Remove(int id) override {
    const int i = GetIndexOf(id);
    if (i < 0) return false;
    m_items.erase(m_items.begin() + i);
    return true;
  }
  int GetIndexOf(int id) override {
    for (size_t i = 0; i < m_items.size(); ++i)
      if (m_items[i].type == MENUITEMTYPE_COMMAND && m_items[i].id == id) return static_cast<int>(i);
    return -1;
  }
  int GetCommandIdAt(int i) override { return Valid(i) ? m_items[i].id : -1; }
  cef_menu_item_type_t GetTypeAt(int i) override { return Valid(i) ? m_items[i].type : MENUITEMTYPE_NONE; }
  CefString GetLabelAt(int i) override { return Valid(i) ? m_items[i].label : CefString(); }
  CefString GetLabel(int id) override { return GetLabelAt(GetIndexOf(id)); }
  bool SetLabel(int id, const CefString& label) override {
    const int i = GetIndexOf(id);
    if (i < 0) return false;
    m_items[i].label = label;
    return true;
  }

 private:
  bool Valid(int i) const { return i >= 0 && i < static_cast<int>(m_items.size()); }
  std::vector<Item> m_items;
  IMPLEMENT_REFCOUNTING(MenuModelImpl);
};

class ContextMenuParamsImpl : public CefContextMenuParams {
 public:
  ContextMenuParamsImpl(int flags, int x, int y, const CefString& url) : m_flags(flags), m_x(x), m_y(y), m_url(url) {}
  int GetXCoord() override { return m_x; }
  int GetYCoord() override { return m_y; }
  int GetTypeFlags() override { return m_flags; }
  CefString GetPageUrl() override { return m_url; }

 private:
  int m_flags, m_x, m_y;
  CefString m_url;
  IMPLEMENT_REFCOUNTING(ContextMenuParamsImpl);
};

class RequestImpl : public CefRequest {
 public:
  explicit RequestImpl(const CefString& url) : m_url(url) {}
  CefString GetURL() override { return m_url; }

 private:
  CefString m_url;
  IMPLEMENT_REFCOUNTING(RequestImpl);
};

class DragDataImpl : public CefDragData {
 public:
  explicit DragDataImpl(const CefString& url) : m_url(url) {}
  bool IsLink() override { return !m_url.empty(); }
  CefString GetLinkURL() override { return m_url; }

 private:
  CefString m_url;
  IMPLEMENT_REFCOUNTING(DragDataImpl);
};

}  // namespace

CefRefPtr<CefListValue> CefListValue::Create() { return new ListValueImpl(); }
CefRefPtr<CefProcessMessage> CefProcessMessage::Create(const CefString& name) { return new ProcessMessageImpl(name); }

CefRefPtr<CefV8Value> CefV8Value::CreateUndefined() { return MakeValue(V8Kind::Undefined); }
CefRefPtr<CefV8Value> CefV8Value::CreateNull() { return MakeValue(V8Kind::Null); }
CefRefPtr<CefV8Value> CefV8Value::CreateBool(bool value) {
  auto* v = new V8ValueImpl(V8Kind::Bool);
  v->m_bool = value;
  return v;
}
CefRefPtr<CefV8Value> CefV8Value::CreateInt(int32_t value) {
  auto* v = new V8ValueImpl(V8Kind::Int);
  v->m_number = value;
  return v;
}
CefRefPtr<CefV8Value> CefV8Value::CreateDouble(double value) {
  auto* v = new V8ValueImpl(V8Kind::Double);
  v->m_number = value;
  return v;
}
CefRefPtr<CefV8Value> CefV8Value::CreateString(const CefString& value) {
  auto* v = new V8ValueImpl(V8Kind::String);
  v->m_text = value;
  return v;
}
CefRefPtr<CefV8Value> CefV8Value::CreateObject() { return MakeValue(V8Kind::Object); }
CefRefPtr<CefV8Value> CefV8Value::CreateFunction(const CefString& name, CefRefPtr<CefV8Handler> handler) {
  auto* v = new V8ValueImpl(V8Kind::Function);
  v->m_text = name;
  v->m_handler = handler;
  return v;
}

CefRefPtr<CefV8Context> CefV8Context::GetCurrentContext() {
  return t_contexts.empty() ? CefRefPtr<CefV8Context>() : t_contexts.back();
}
CefRefPtr<CefV8Context> CefV8Context::Create(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame) {
  return new V8ContextImpl(std::move(browser), std::move(frame));
}

CefRefPtr<CefMenuModel> CefMenuModel::Create() { return new MenuModelImpl(); }
CefRefPtr<CefContextMenuParams> CefContextMenuParams::Create(int type_flags, int x, int y, const CefString& page_url) {
  return new ContextMenuParamsImpl(type_flags, x, y, page_url);
}
CefRefPtr<CefRequest> CefRequest::Create(const CefString& url) { return new RequestImpl(url); }
CefRefPtr<CefDragData> CefDragData::Create(const CefString& link_url) { return new DragDataImpl(link_url); }

namespace {
class CommandLineImpl : public CefCommandLine {
 public:
  void InitFromArgv(int argc, const char* const* argv) override {
    m_switches.clear();
    for (int i = 1; i < argc && argv && argv[i]; ++i) {
      std::string a = argv[i];
      if (a.rfind("--", 0) != 0) continue;
      a = a.substr(2);
      const size_t eq = a.find('=');
      if (eq == std::string::npos)
        AppendSwitch(a);
      else
        AppendSwitchWithValue(a.substr(0, eq), a.substr(eq + 1));
    }
  }
  bool HasSwitch(const CefString& name) override {
    return std::any_of(m_switches.begin(), m_switches.end(), [&](const auto& s) { return s.first == name; });
  }
  CefString GetSwitchValue(const CefString& name) override {
    for (const auto& s : m_switches)
      if (s.first == name) return s.second;
    return {};
  }
  void AppendSwitch(const CefString& name) override { m_switches.emplace_back(name, CefString()); }
  void AppendSwitchWithValue(const CefString& name, const CefString& value) override {
    m_switches.emplace_back(name, value);
  }
  std::vector<std::pair<CefString, CefString>> GetSwitches() override { return m_switches; }

 private:
  std::vector<std::pair<CefString, CefString>> m_switches;
  IMPLEMENT_REFCOUNTING(CommandLineImpl);
};
}  // namespace

CefRefPtr<CefCommandLine> CefCommandLine::CreateCommandLine() { return new CommandLineImpl(); }

CefRefPtr<CefCommandLine> CefCommandLine::GetGlobalCommandLine() {
  static CefRefPtr<CefCommandLine> s_line = CreateCommandLine();
  return s_line;
}

std::string CefOriginOf(const std::string& url) {
  std::string low;
  for (char c : url) low += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (low.rfind("file:", 0) == 0) return "file://";
  const size_t colon = low.find("://");
  if (colon == std::string::npos || colon == 0) return {};
  const std::string scheme = low.substr(0, colon);
  if (scheme != "http" && scheme != "https") return {};
  const size_t start = colon + 3;
  const size_t end = low.find_first_of("/?#", start);
  std::string authority = low.substr(start, end == std::string::npos ? std::string::npos : end - start);
  if (authority.empty() || authority.find('@') != std::string::npos) return {};
  for (char c : authority)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == ':' || c == '[' || c == ']'))
      return {};
  const std::string port = scheme == "http" ? ":80" : ":443";
  if (authority.size() > port.size() && authority.compare(authority.size() - port.size(), port.size(), port) == 0)
    authority.resize(authority.size() - port.size());
  return scheme + "://" + authority;
}
