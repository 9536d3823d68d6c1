#pragma once
// The SDK's log lines: "velmora:<function> [Line <n>] <message>", written only
// while the SDK's log switch (VmrGlobalVar isOpenLog) is on; the message is
// built only then. Never pass a ticket, secret, key, signature, parameter
// value or reply body.
#include "platform/foundation/Log.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"

#define VMR_LOG(message) APP_LOG(VmrGlobalVar::kLogComponent, message)
// A line saying something failed (shown on standard error by default).
#define VMR_LOG_WARNING(message) APP_LOG_WARNING(VmrGlobalVar::kLogComponent, message)
