#pragma once

#include <QObject>
#include <QTimer>
#include <gst/gst.h>
#include <functional>
#include <memory>
#include <mutex>

// Joins the decoded sound of the next file to a running audio chain where the current file
// ends, so the chain behind the joint (DSP filter, renderer, sound server stream) plays on and
// the next file's first sample follows the last of this one.
//
// The next output is held at its first buffer (its format and segment pass and wait on the
// pad). When the current output ends, its end of stream is kept from the chain, the next output
// is linked in its place and shifted in running time to start where the current one ended; the
// sink then finds no gap and carries on. Until that moment the joint can be cancelled and the
// current file ends the chain as it always did.
//
// Threads: made, asked, cancelled and destroyed on the UI thread. The join runs on the current
// output's streaming thread; one mutex orders it against Cancel and the joint's end. `audible` is emitted on the UI
// thread once the pipeline's clock has reached the joint, that is when the next file is heard.
class TAudioJoint : public QObject {
    Q_OBJECT
public:
    // `current` feeds the chain now; `next` is an unlinked output whose buffers have not begun
    // to flow. Both must outlive the joint.
    TAudioJoint(GstElement* pipeline, GstPad* current, GstPad* next, QObject* parent = nullptr);
    ~TAudioJoint() override;

    // The next output has taken the chain over.
    bool Joined() const;
    // The next file has been heard.
    bool Audible() const { return fAudible; }
    // Runs on the streaming thread at the join, before the next file's first sample goes on:
    // what must change exactly there (the next file's loudness levelling).
    void SetJoinAction(std::function<void()> action);
    // Before the join: the current output keeps the chain and ends it; the next stays held.
    // False when the join has happened already.
    bool Cancel();

signals:
    void audible();

private:
    // What the streaming thread shares with the joint; the probe holds it as long as it may be
    // called, which can be a moment past the joint's end.
    struct TShared {
        std::mutex mutex;
        TAudioJoint* owner = nullptr; // null once the joint is gone
        GstPad* next = nullptr;
        gulong holdProbe = 0;
        std::function<void()> action;
        bool cancelled = false;
        bool joined = false;
        // Running time just after the current output's newest buffer, and where the next begins.
        GstClockTime end = GST_CLOCK_TIME_NONE;
    };
    static GstPadProbeReturn Hold(GstPad* pad, GstPadProbeInfo* info, gpointer shared);
    static GstPadProbeReturn Watch(GstPad* pad, GstPadProbeInfo* info, gpointer shared);
    // Streaming thread of the current output, at its end of stream; true when joined.
    static bool Join(TShared& shared, GstPad* current);
    void CheckHeard();
    // The pipeline's running time now; the time it stopped at while paused.
    GstClockTime RunningTime() const;

    GstElement* fPipeline;
    GstPad* fCurrent;
    GstPad* fNext;
    std::shared_ptr<TShared> fShared;
    gulong fWatchProbe = 0;
    // UI thread.
    bool fAudible = false;
    GstClockTime fHeardAt = GST_CLOCK_TIME_NONE;
    QTimer fHeardTimer;
};
