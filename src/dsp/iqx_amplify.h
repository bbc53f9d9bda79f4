/*
 * Declares the amplifier's control interface, with pure virtual getters and setters for Enabled,
 * Seperate and a per-channel volume. The protected destructor keeps callers from deleting through
 * it.
 */
#pragma once

#include "dsp/result_code.h"

#include <cstdint>

// The amplifier's control interface, {3FB0116F-52EE-4286-BF3A-65C0055EAA45}. Every call returns S_OK.
class IQxAmplify {
public:
    virtual TQxResult get_Enabled(TQxBool* aEnabled) = 0;
    virtual TQxResult set_Enabled(TQxBool aEnabled) = 0;
    virtual TQxResult get_Seperate(TQxBool* aSeperate) = 0;
    virtual TQxResult set_Seperate(TQxBool aSeperate) = 0;
    virtual TQxResult get_Volume(std::int32_t aChannel, std::int32_t* aVolume) = 0;
    virtual TQxResult set_Volume(std::int32_t aChannel, std::int32_t aVolume) = 0;

protected:
    ~IQxAmplify() = default;
};
