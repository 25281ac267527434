// The commands of outside solvers and services that are not built yet: each says so when
// run.
#include "model/RovanDoc.h"

void CRovanDoc::OnMapPointTour() {
    throw CNotBuiltException("OnMapPointTour");
}
