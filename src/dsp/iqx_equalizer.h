#pragma once

#include "dsp/result_code.h"

#include <cstdint>

// The equalizer's control interface, {14D4A709-77ED-459B-B1E9-E4E4C84261BD}. Every call returns S_OK.
class IQxEqualizer {
public:
    virtual TQxResult get_Enabled(TQxBool* aEnabled) = 0;
    virtual TQxResult set_Enabled(TQxBool aEnabled) = 0;
    virtual TQxResult get_Seperate(TQxBool* aSeperate) = 0;
    virtual TQxResult set_Seperate(TQxBool aSeperate) = 0;
    virtual TQxResult get_FFTSize(std::uint8_t* aFFTSize) = 0;
    virtual TQxResult set_FFTSize(std::uint8_t aFFTSize) = 0;
    virtual TQxResult get_Band(std::int32_t aChannel, std::int32_t aIndex, std::int8_t* aBand) = 0;
    // The low byte of aBand is the signed band value.
    virtual TQxResult set_Band(std::int32_t aChannel, std::int32_t aIndex, std::int32_t aBand) = 0;

protected:
    ~IQxEqualizer() = default;
};
