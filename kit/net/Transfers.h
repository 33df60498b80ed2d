#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <stop_token>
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
// Work on a body that must not hold up a frame (decoding a picture): it runs on a worker thread
// once the body has arrived, only for a successful transfer, before `done`. It may change the
// result, and must touch nothing that belongs to the frame thread; `stop` is requested when
// the transfer is cancelled.
using TransferPrepare = std::function<void(TransferResult& result, std::stop_token stop)>;

// Starts an HTTP(S) GET. The transfer itself runs on the kit's network thread (libcurl multi),
// so it never holds up a frame. `done` runs exactly once, on the frame thread, from the frame
// loop's loads step and on a later frame than this call, also when the address cannot be
// opened at all. Whatever `done` captures is held until then, so a caller can keep itself alive
// through it, and is released on the frame thread. Failures are traced when they are reported.
// A body beyond `maxBody` bytes fails the transfer.
TransferHandle startTransfer(const std::string& url, size_t maxBody, TransferDone done,
                             TransferPrepare prepare = nullptr);

// Drops the transfer: `done` is released without being called, and the outcome is never
// delivered. Safe to call more than once, and on a finished transfer.
void cancelTransfer(const TransferHandle& transfer);

// Drops every transfer (a stage being torn down), outcomes already due in this frame included.
void cancelAllTransfers();

// The transfers' share of every frame: finished ones report (they progress between frames, on
// the network thread); a reset drops them all, outcomes already due included.
FrameStep transferFrameStep();

// Transfers started and not yet reported or cancelled.
size_t transfersPending();

}  // namespace kit::net
