// Commands of this folder that are not built yet: each says so when run.
#include "model/RovanDoc.h"

void CRovanDoc::OnTwoExchange() { throw CNotBuiltException("OnTwoExchange"); }
void CRovanDoc::OnThreeExchange() { throw CNotBuiltException("OnThreeExchange"); }
void CRovanDoc::OnChainExchange() { throw CNotBuiltException("OnChainExchange"); }
void CRovanDoc::OnAnnealingExchange() { throw CNotBuiltException("OnAnnealingExchange"); }
