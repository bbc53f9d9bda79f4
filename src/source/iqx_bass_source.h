#pragma once

#include "platform/graph/result_codes.h"

#include <QString>
#include <QUuid>

// The control interface of the BASS source filter, in slot order. A copy is written to a QString
// the caller owns; a view points at a text the filter keeps while it lives. Operations that need
// the pin answer E_POINTER for a null out-pointer and E_FAIL while there is no pin.
class IQxBassSource {
public:
    static inline const QUuid kIID{QStringLiteral("{E28229CC-A198-413E-AB04-46B1D9CD9639}")};

    virtual HResult GetCurrentTag(QString* ATag) = 0;
    virtual HResult GetCurrentTagAG(QString* ATag) = 0;
    virtual HResult GetCurrentTagDate(QString* ATag) = 0;
    virtual HResult GetHttpTag(const QString** ATag) = 0;
    virtual HResult GetHttpGenreTag(const QString** ATag) = 0;
    virtual HResult GetWMATag(const QString** ATag) = 0;
    virtual HResult GetWMACodec(const QString** ACodec) = 0;
    virtual HResult GetIsShoutcast(TQxBool* AShoutcast) = 0;
    virtual HResult GetIsWriting(TQxBool* AWriting) = 0;
    virtual HResult GetIsDSPWriting(TQxBool* AWriting) = 0;
    virtual HResult GetWritingFileName(QString* AFileName) = 0;
    virtual HResult StartWriting(const QString& APath) = 0;
    virtual HResult StopWriting() = 0;
    virtual HResult GetSplitStreamOnNewTag(TQxBool* ASplit) = 0;
    virtual HResult SetSplitStreamOnNewTag(TQxBool ASplit) = 0;
    virtual HResult GetBuffersizeMs(int* ABufferMs) = 0;
    virtual HResult SetBuffersizeMs(int ABufferMs) = 0;
    virtual HResult GetExtension(const QString** AExtension) = 0;
    virtual HResult GetSampleRate(int* ASampleRate) = 0;
    virtual HResult GetChannels(int* AChannels) = 0;
    virtual HResult GetTimeOut(int* ATimeOut) = 0;
    virtual HResult SetTimeOut(int ATimeOut) = 0;
    virtual HResult GetBitrate(int* ABitrate) = 0;
    virtual HResult GetMetaData(const QString** AMetaData) = 0;
    virtual HResult GetUrlFileName(const QString** AUrlFileName) = 0;
    virtual HResult GetFullTag(const QString** AFullTag) = 0;
    virtual HResult CloseBassStream() = 0;
    virtual HResult StartDSPWriting(const QString& APath) = 0;
    virtual HResult StopDSPWriting() = 0;
    virtual HResult SetDSPWritingQuality(int AQuality) = 0;
    virtual HResult SetSoundFontsPath(const QString& ASFPath) = 0;
    virtual HResult GetFloat(TQxBool* AFloat) = 0;
    virtual HResult GetBitsPerSample(int* ABitsPerSample) = 0;
    // S_OK when a recording ended by itself since the last call because its file could not be
    // written (ADiskFull: the disk was full); S_FALSE when none did. Taking it clears it.
    virtual HResult TakeWritingFailure(TQxBool* ADiskFull) = 0;

protected:
    ~IQxBassSource() = default;
};
