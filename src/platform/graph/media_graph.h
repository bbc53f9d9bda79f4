#pragma once

#include "platform/graph/graph_filter.h"
#include "platform/graph/result_codes.h"

#include <QList>
#include <QObject>
#include <QString>
#include <memory>
#include <mutex>
#include <vector>

class TAudioJoint;
class TSplitterFilter;
class TVideoRendererFilter;

enum class TGraphState { Stopped, Paused, Running };

// The media graph: named filters in one GStreamer pipeline, connected pin to pin, rendered
// downstream of a pin or for a whole file, run, paused and stopped, with positions in
// milliseconds, a rate and a linear 0..10000 volume. The video renderer ("VideoRenderer") stays
// in the graph for its whole life. Events arrive on the UI thread in the order they happened.
//
// Threads: every method runs on the UI thread. The bus's sync handler runs on streaming
// threads; it only hands messages to the loading splitters (under fSyncMutex) and queues
// them to the UI thread.
class TMediaGraph : public QObject {
    Q_OBJECT
public:
    explicit TMediaGraph(QObject* parent = nullptr);
    ~TMediaGraph() override;

    TVideoRendererFilter& VideoRenderer() const { return *fVideoRenderer; }

    // Adds the filter under the name enumeration reports. Returns the filter, or null when
    // the name is taken or the filter is null.
    TGraphFilter* AddFilter(std::unique_ptr<TGraphFilter> filter, const QString& name);
    HResult RemoveFilter(TGraphFilter* filter);
    struct TFilterEntry {
        QString name;
        TGraphFilter* filter;
    };
    // In the order they were added.
    QList<TFilterEntry> Filters() const;
    TGraphFilter* FindFilter(const QString& name) const;
    TGraphFilter* FindFilter(const QUuid& classId) const;
    QString FilterName(const TGraphFilter* filter) const;
    // The name enumeration reports from now on; false when another filter has it.
    bool RenameFilter(TGraphFilter* filter, const QString& name);

    // Opens a file in a source filter of the graph; the pins exist when it returns.
    HResult LoadSource(TGraphFilter* source, const QString& fileName);
    // Completes the chain downstream of the pin, preferring unconnected filters of the graph.
    // VFW_E_NO_AUDIO_HARDWARE when sound would have to go to a sound output and there is none.
    HResult RenderPin(TGraphFilter* filter, int outputIndex);
    // Builds the whole chain for a file itself: a decoding source, then every stream rendered;
    // fails with VFW_E_NO_AUDIO_HARDWARE when its sound has no output.
    HResult RenderFile(const QString& fileName);
    // Connects output `output` of `from` to input `input` of `to` directly; VFW_E_CANNOT_CONNECT
    // when they cannot be.
    HResult ConnectPins(TGraphFilter* from, int output, TGraphFilter* to, int input);

    // Joins output 0 of `next` (unconnected, its data not begun) to the input that output 0 of
    // `current` feeds, at the end of `current`'s data; null when `current` feeds nothing or
    // `next` is connected.
    std::unique_ptr<TAudioJoint> PrepareJoint(TGraphFilter* current, TGraphFilter* next);

    // Stops and removes every filter except the video renderer.
    void ClearGraph();
    // Breaks every connection; the filters stay.
    void DisconnectAll();

    HResult Run();
    HResult Pause();
    HResult Stop();
    TGraphState State() const { return fState; }
    // Waits up to `timeoutMs` for the last Run or Pause to complete (every renderer has its first
    // buffer). S_OK when it has, VFW_S_STATE_INTERMEDIATE while it has not, E_FAIL on failure.
    HResult WaitForState(int timeoutMs) const;

    // Shows the next video frame while paused; S_FALSE without video.
    HResult StepFrame();
    qint64 PositionMs() const;
    HResult SetPositionMs(qint64 position);
    qint64 DurationMs() const;
    double Rate() const { return fRate; }
    HResult SetRate(double rate);
    int Volume() const { return fVolume; }
    void SetVolume(int volume);

signals:
    void graphComplete();
    void bufferingData(bool buffering, int percent);
    void graphPaused();
    // Run, Pause, Stop or a clear changed State().
    void stateChanged();
    // A seek or a frame step moved the position without the graph running.
    void positionSet();
    void videoSizeChanged();
    void errorOccurred(HResult code, const QString& text);
    // The sound server or device of the graph's audio renderer failed (it went away); the graph
    // plays no more.
    void soundOutputLost();
    // A filter is about to leave the graph (removed, or the graph cleared); it is deleted after.
    void filterRemoving(TGraphFilter* filter);

private:
    struct TEntry {
        QString name;
        std::unique_ptr<TGraphFilter> filter;
    };

    static GstBusSyncReply SyncHandler(GstBus* bus, GstMessage* message, gpointer self);
    void HandleMessage(GstMessage* message);
    // Whether `source` is an audio renderer of the graph or lies inside one.
    bool FromAudioRenderer(GstObject* source) const;
    HResult Connect(TGraphFilter* from, int output, TGraphFilter* to, int input);
    // What one render call did, so a failure can be undone.
    struct TRenderAttempt {
        std::vector<TGraphFilter*> added;
        std::vector<GstPad*> linked;
    };
    HResult RenderFrom(TGraphFilter* filter, int output, TRenderAttempt& attempt);
    TGraphFilter* UnconnectedFilter(TFilterRole role, int input) const;
    QString UniqueName(const QString& base) const;
    void ShowVideoRenderer(bool inPipeline);
    HResult SetState(GstState state);
    void SetGraphState(TGraphState state);
    void ApplyVolume();

    GstElement* fPipeline;
    std::vector<TEntry> fFilters;
    TVideoRendererFilter* fVideoRenderer = nullptr;
    TGraphState fState = TGraphState::Stopped;
    double fRate = 1.0;
    int fVolume = 10000;

    std::mutex fSyncMutex;
    std::vector<TSplitterFilter*> fSplitters; // guarded by fSyncMutex
};
