#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "kit/base/FrameLoop.h"

namespace kit::net {

struct TransferResult {
    bool ok = false;
    long status = 0;    // the final HTTP status, 0 when none arrived
    std::string body;   // the bytes of the final response
    std::string error;  // why it failed, for the trace line
};

class Transfer;
using TransferHandle = std::shared_ptr<Transfer>;
using TransferDone = std::function<void(TransferResult& result)>;

// Starts an HTTP(S) GET on the shared libcurl multi handle. It progresses only in the frame
// loop's loads step and never blocks. `done` runs exactly once, from that step and on a later
// frame than this call, also when the address cannot be opened at all. Whatever `done`
// captures is held until then, so a caller can keep itself alive through it. Failures are
// traced when they are reported. A body beyond `maxBody` bytes fails the transfer.
TransferHandle startTransfer(const std::string& url, size_t maxBody, TransferDone done);

// Drops the transfer: `done` is released without being called. Safe to call more than once,
// and on a finished transfer.
void cancelTransfer(const TransferHandle& transfer);

// Drops every transfer (a stage being torn down).
void cancelAllTransfers();

// The transfers' share of every frame: they progress and finished ones report; a reset
// drops them all.
FrameStep transferFrameStep();

// Transfers started and not yet reported or cancelled.
size_t transfersPending();

}  // namespace kit::net
