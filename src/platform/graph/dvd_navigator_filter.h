#pragma once

#include "platform/graph/graph_filter.h"
#include "platform/graph/result_codes.h"

#include <QString>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

// Where the navigator is: title 0 while a menu shows, the chapter in the title, the time in the
// title and the title's length.
struct TDvdNavigatorLocation {
    int title = 0;
    int chapter = 0;
    qint64 timeMs = 0;
    qint64 totalMs = 0;
};

// The six menus a DVD may offer.
enum class TDvdMenu { Title, Root, Subpicture, Audio, Angle, Chapter };

// "DVD Navigator": plays a DVD-Video folder with its menus (resindvd over libdvdnav). Output
// pins in this order: 0 video (decoded pictures), 1 audio (decoded samples), 2 subpicture (DVD
// subpictures and menu highlights for the subpicture mixer). The pins exist from the start;
// they reach the navigator's own streams once the graph pauses. Every operation returns at
// once; the navigator acts on its streaming thread. Called on the UI thread.
class TDvdNavigatorFilter : public TGraphFilter {
public:
    // Null when the DVD elements are not installed.
    static std::unique_ptr<TDvdNavigatorFilter> Make(const QString& folder);
    ~TDvdNavigatorFilter() override;

    const QString& Folder() const { return fFolder; }

    TDvdNavigatorLocation Location() const;
    int TitleCount() const;
    HResult PlayTitle(int title);
    HResult PlayChapter(int chapter);
    // A time in the current title.
    HResult PlayAtTime(qint64 timeMs);
    HResult PreviousChapter();
    HResult NextChapter();
    // Audio stream 0 to 7 of the title; it stays chosen until FollowDiscAudio.
    HResult SelectAudio(int stream);
    // The disc's own choice of audio again (a new title starts with it).
    void FollowDiscAudio() { fAudioStream = -1; }
    // Subpicture stream 0 to 31 of the title, shown (`on`) or with only the disc's forced
    // subpictures (off); it stays chosen until FollowDiscSubpictures.
    HResult SelectSubpicture(int stream, bool on);
    void FollowDiscSubpictures();
    bool SubpictureChosen() const { return fSubpictureStream >= 0; }
    // Angle 1 to the title's number of angles.
    HResult SelectAngle(int angle);
    // The subpicture stream the navigator shows and whether it is on; nothing before the
    // navigator's first choice.
    std::optional<std::pair<int, bool>> ShownSubpicture() const;
    HResult ShowMenu(TDvdMenu menu);
    // Menu buttons by the pointer, in the picture's pixels: the highlight follows it, a click
    // activates the button under it.
    HResult MouseMove(double x, double y);
    HResult MouseClick(double x, double y);

private:
    TDvdNavigatorFilter(GstElement* bin, GstElement* dvd, const QString& folder);
    static void PadAdded(GstElement* element, GstPad* pad, gpointer self);
    static void ElementAdded(GstBin* bin, GstBin* parent, GstElement* element, gpointer self);
    // The navigator sets its audio and subpicture streams again and again from the disc's
    // choice; within a title the streams chosen here replace them in every such setting on its
    // way to the demultiplexer (resindvd has no call of its own to choose a subpicture).
    static GstPadProbeReturn KeepStreamChoice(GstPad* pad, GstPadProbeInfo* info, gpointer self);
    // Holds the navigator's output on every thread but the one jumping.
    static GstPadProbeReturn HoldOutput(GstPad* pad, GstPadProbeInfo* info, gpointer self);
    // Streaming thread: rewrites the stream settings of `event`; the event to pass on.
    GstEvent* ChosenStreams(GstEvent* event);
    bool InTitle() const;
    // The navigator's source element, where seeks, navigation events and queries go.
    GstPad* SourcePad() const;
    HResult Seek(GstFormat format, gint64 value);
    // A title or chapter jump. libdvdnav stands on a still picture until something lets it go:
    // a menu call or a chapter step does, a title or chapter jump does not, and resindvd would
    // then read the still again and again inside the jump, never returning.
    HResult Jump(GstFormat format, gint64 value);
    // Lets the navigator leave its still (or its menu) by a chapter step in a title, or a call of
    // a menu outside one; false when none was taken.
    bool LetStillGo(bool inTitle);
    // Has the navigator set its subpictures again (as chosen, or as the disc says) before its
    // next block.
    HResult ResendSubpicture();
    HResult Navigate(GstEvent* event);
    std::optional<gint64> Query(GstFormat format, bool duration) const;

    QString fFolder;
    GstElement* fDvd;
    mutable std::mutex fSourceMutex;
    TGstPtr<GstPad> fSourcePad; // guarded by fSourceMutex
    gulong fProbe = 0;
    mutable bool fSourceMissingTold = false;
    // Written on the UI thread, read on the streaming thread by KeepAudioChoice.
    std::atomic<int> fAudioStream{-1};
    // The disc's stream number of each audio stream, as the navigator announces it.
    std::atomic<int> fAudioIds[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    // The same for subpictures: written on the UI thread, read on the streaming thread.
    std::atomic<int> fSubpictureStream{-1};
    std::atomic<bool> fSubpicturesOn{true};
    std::atomic<int> fSubpictureIds[32];
    // What the navigator was last told to show: stream, and 1 on, 0 forced only, -1 not yet.
    std::atomic<int> fShownSubpicture{0};
    std::atomic<int> fShownSubpicturesOn{-1};
    // Streaming thread: the navigator stands on a still picture (until the next flush), and how
    // many flushes have passed its output (a branch of the navigator flushes it).
    std::atomic<bool> fStill{false};
    std::atomic<int> fFlushes{0};
    // The thread that jumps while the output is held.
    std::atomic<std::thread::id> fJumper{};
    // Streaming thread: the navigator's own latest subpicture setting, which is shown again
    // outside the choice (a menu, a new title); the navigator repeats a setting only when its
    // own choice changes.
    GstStructure* fDiscSubpicture = nullptr;
};

// The subpicture mixer ("LAV Video Decoder" of a DVD graph): input 0 the navigator's pictures,
// input 1 its subpictures, output 0 the pictures with subtitles and menu highlights drawn in.
std::unique_ptr<TGraphFilter> MakeDvdVideoFilter();
// The DVD's audio before the DSP filter ("LAV Audio Decoder" of a DVD graph): samples in, the
// same samples converted to a format the next filter takes.
std::unique_ptr<TGraphFilter> MakeDvdAudioFilter();
