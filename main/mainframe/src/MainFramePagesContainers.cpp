// The container of the market-quote row (33419): the view container under
// a registry row of its own, so pages that name it get a working container.
// Its own arrangement of the Hong Kong views comes with those views.
#include "IoViewContainer.h"
#include "IoViewTypes.h"

namespace vframe {

class CIoViewContainer_DPBJ : public CIoViewContainer {
  DECLARE_DYNCREATE(CIoViewContainer_DPBJ)
};
IMPLEMENT_DYNCREATE(CIoViewContainer_DPBJ, CIoViewContainer)

namespace {
[[maybe_unused]] const bool g_bQuoteContainerRow = SetIoViewTypeClass(
    33419, const_cast<CRuntimeClass*>(&CIoViewContainer_DPBJ::classCIoViewContainer_DPBJ));
}  // namespace

}  // namespace vframe
