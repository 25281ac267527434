// Commands of this folder that are not built yet: each says so when run.
#include "model/RovanDoc.h"

void CRovanDoc::OnQuad() { throw CNotBuiltException("OnQuad"); }
void CRovanDoc::OnConvexHull() { throw CNotBuiltException("OnConvexHull"); }
