#pragma once

#include "platform/graph/gst_ptr.h"

#include <QUuid>
#include <vector>

enum class TPinDirection { Input, Output };

// What a filter does, as rendering sees it when it completes a chain downstream of a pin.
enum class TFilterRole { Source, VideoDecoder, AudioDecoder, AudioProcessor, Subtitle, AudioRenderer, VideoRenderer, Other };

// A filter of the media graph: one GStreamer element or bin with a class identifier and pins
// counted per direction in a stable order. Pins are the element's pads (ghost pads of a bin).
// Created and used on the UI thread.
class TGraphFilter {
public:
    // Takes a newly made (floating) element.
    TGraphFilter(const QUuid& classId, TFilterRole role, GstElement* element);
    virtual ~TGraphFilter();
    TGraphFilter(const TGraphFilter&) = delete;
    TGraphFilter& operator=(const TGraphFilter&) = delete;

    const QUuid& ClassId() const { return fClassId; }
    TFilterRole Role() const { return fRole; }
    GstElement* Element() const { return fElement.get(); }

    int PinCount(TPinDirection direction) const;
    // Null when the index is out of range.
    GstPad* Pin(TPinDirection direction, int index) const;
    bool HasConnectedPin() const;
    // The format a pin carries (caller owns the result; null when unknown). Pins carry their
    // current caps, or what a caps query answers.
    virtual GstCaps* PinCaps(TPinDirection direction, int index) const;

    // Before a connection into input pin `index` with the upstream caps: a filter that picks
    // its inner element by format does it here. False when it cannot take the format.
    virtual bool PrepareInput(int index, GstCaps* caps);
    // The graph starts running: data may flow from now on.
    virtual void Starting() {}
    // Our own filters answer their control interfaces here; nothing for the others.
    virtual void* QueryInterface(const QUuid& iid);

protected:
    void AddPin(TPinDirection direction, GstPad* pad);

private:
    QUuid fClassId;
    TFilterRole fRole;
    TGstPtr<GstElement> fElement;
    std::vector<TGstPtr<GstPad>> fInputs;
    std::vector<TGstPtr<GstPad>> fOutputs;
};

// Element helpers shared by the filters.
namespace gst_util {
// Makes an element or returns null; logs what is missing.
GstElement* Make(const char* factory, const char* name = nullptr);
// The current caps of a pad, or what a caps query answers (caller owns the result).
GstCaps* CapsOf(GstPad* pad);
// The media type of caps ("audio/mpeg"); empty for null, empty or ANY caps.
QString MediaTypeOf(const GstCaps* caps);
}
