#pragma once

#include "dsp/element/ds_stream.h"

// A client's hook into the filter, {3971C5D4-1FDA-45C1-9131-C817326A4348}. All three calls come from
// the streaming thread (OnFlush from the thread that starts the flush).
class IQxDSPFilterPCMCallBack {
public:
    // May change the bytes in place; gives back the byte count it leaves in aNewLength.
    virtual TQxResult OnPCMData(void* aBuffer, std::int32_t aLength, std::int32_t* aNewLength, const TDSStream* aStream) = 0;
    virtual TQxResult OnFormatChange(const TDSStream* aStream) = 0;
    virtual TQxResult OnFlush() = 0;

protected:
    ~IQxDSPFilterPCMCallBack() = default;
};
