// Commands of this folder that are not built yet: each says so when run.
#include "model/RovanDoc.h"

void CRovanDoc::OnAllAlgorithms() { throw CNotBuiltException("OnAllAlgorithms"); }
