#pragma once
// The engine's one instance of state behind the modBass operations: the device, the open channels,
// the spectrum analyser and the last error. User-interface thread only; benchmarks read the mixer.

#include "ChannelTable.h"
#include "Mixer.h"
#include "SpectrumAnalyser.h"

#include <memory>

struct Engine {
    ChannelTable channels;  // declared first so that at exit the device stops before channels go
    Mixer mixer;
    std::unique_ptr<SpectrumAnalyser> analyser;  // made at the first spectrum asked for
    int lastError = 0;
    bool initialised = false;
};

// The engine behind the modBass operations.
Engine& TheEngine();
