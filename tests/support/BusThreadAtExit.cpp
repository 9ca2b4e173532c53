// Every test program ends as the player does: a test that opens the session bus, directly or
// through the tray, waits at exit for the bus's thread to be gone before Qt Core forgets its
// threads. Registered before main, the wait runs after the bus's destructor and before Qt Core's.
#include "BusThreadExit.h"

namespace {
const bool awaited = (AwaitBusThreadAtExit(), true);
}
