#pragma once

// Test-only view of the processor's private hand-over bookkeeping, so tests can stand in for a running
// audio block and watch the retire lists.

#include "processor/Processor.h"

struct ProcessorInternals
{
    static std::atomic<int>& blocksInProgress (TeskProcessor& p) { return p.blocksInProgress; }
    static std::atomic<uint64_t>& blockEpoch (TeskProcessor& p) { return p.blockEpoch; }
    static size_t retiredBanks (const TeskProcessor& p) { return p.retiredBanks.size(); }
    static size_t retiredShapes (const TeskProcessor& p) { return p.retiredShapes.size(); }
    static const tesk::Bank* audioBank (const TeskProcessor& p, int slot) { return p.audioBanks[slot].load(); }
    static const tesk::MotionShape* audioShape (const TeskProcessor& p, int slot) { return p.audioShapes[slot].load(); }
};
