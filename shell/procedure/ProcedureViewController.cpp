/*
 * Passes the finished value on, or drops it without a delegate.
 */
#include "shell/procedure/ProcedureViewController.h"

void ProcedureViewController::finishWith(const platform::Json& value) {
  if (auto d = eledelegate_.lock()) d->backFromSignwith(value);
}
