// The sign-on client's binder: "signongate.dll", GetSignonGateObj, version 6.
#pragma once

#include "SignonGate.h"
#include "TempldateHelperCheck.h"

// Hands the base template the library, factory and version it binds with; constructing one loads
// nothing until Load is called.
class CSignonGateHelper : public CTempldateHelperCheck<auth::iSignonGate> {
 public:
  CSignonGateHelper()
      : CTempldateHelperCheck<auth::iSignonGate>(u"signongate.dll", "GetSignonGateObj",
                                                 SIGNONGATE_INTERFACE_VERSION) {}
};
