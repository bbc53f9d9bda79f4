#pragma once

#include "platform/graph/gl_frame_painter.h"

#include <QOpenGLWidget>

class TVideoRendererFilter;
class TVideoWindow;

// The video window's picture drawn with OpenGL: a child covering the whole window, which takes
// no mouse events (the window gets them as before). It draws what the window would paint (the
// bars, the picture where the window places it, the overlay over all) and counts frames through
// it. Frames of a format the shaders do not take are converted on the processor and drawn as a
// picture.
class TVideoGlView : public QOpenGLWidget {
    Q_OBJECT
public:
    TVideoGlView(TVideoWindow& window, TVideoRendererFilter& renderer);
    ~TVideoGlView() override;

signals:
    // OpenGL could not be set up here: the window draws on the processor instead.
    void failed();

protected:
    void initializeGL() override;
    void paintGL() override;

private:
    void Release();

    TVideoWindow& fWindow;
    TVideoRendererFilter& fRenderer;
    TGlFramePainter fPainter;
    bool fReady = false;
};
