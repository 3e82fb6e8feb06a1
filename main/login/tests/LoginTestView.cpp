/*
 * Registers the empty test view, so the framework can create it by class.
 */
#include "LoginTestView.h"

IMPLEMENT_DYNCREATE(CLoginTestView, CIoViewBase)
