// Every test program ends as the player does: Qt's helper threads it started (QtTest's watchdog,
// the session bus's, the image pool's) are gone before Qt Core forgets its threads. Registered
// before main, the wait runs after the destructors that stop them and before Qt Core's.
#include "QtThreadsExit.h"

namespace {
const bool awaited = (AwaitQtHelperThreadsAtExit(), true);
}
