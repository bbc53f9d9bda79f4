#pragma once

#include "dsp/element/ds_stream.h"

// Visual data of the filter, {3AA3B85E-FBD5-4D30-8D3C-B78AFC24CE57}. Called from the UI thread.
class IQxDSPFilterVisualInterface {
public:
    virtual TQxResult get_VISafterDSP(TQxBool* aAfterDSP) = 0;
    virtual TQxResult set_VISafterDSP(TQxBool aAfterDSP) = 0;
    // The 16384 frames being heard now, and the stream they belong to. S_FALSE with a null buffer
    // and size 0 when there is nothing to show. Buffer and stream are the caller's copies: they
    // stay valid and unchanged until the next call.
    virtual TQxResult get_VisualData(const void** aBuffer, std::int32_t* aSize, const TDSStream** aStream) = 0;

protected:
    ~IQxDSPFilterVisualInterface() = default;
};
