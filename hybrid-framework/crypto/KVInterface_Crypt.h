#pragma once
// The hybrid framework's public crypto facade: the operations of KVCrypt under
// the facade's name, the one other components call. They are KVCrypt's own
// (same names, arguments and results; KVCrypt.h states their byte rules and
// their thread and failure rules), so the facade adds nothing of its own.
#include "hybrid-framework/crypto/KVCrypt.h"

class KVInterface_Crypt : public KVCrypt {};
