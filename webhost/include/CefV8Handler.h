// The handler behind every native function of a page: a call becomes at most
// one process message to the browser side, named after the function, with
// the call's arguments converted as the message table says. The call itself
// returns nothing to the page and never throws.
#pragma once

#include "CefValues.h"

class CCefV8Handler : public CefV8Handler {
 public:
  bool Execute(const CefString& name, CefRefPtr<CefV8Value> object, const CefV8ValueList& arguments,
               CefRefPtr<CefV8Value>& retval, CefString& exception) override;
  // The message a call makes; null when the call sends nothing.
  static CefRefPtr<CefProcessMessage> MakeMessage(const CefString& name, const CefV8ValueList& arguments);

 private:
  IMPLEMENT_REFCOUNTING(CCefV8Handler);
};
