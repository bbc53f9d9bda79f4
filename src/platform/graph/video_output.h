#pragma once

#include <QString>

// How the video window draws its frames: on the processor into the window's pixels, or with
// OpenGL, the frame's planes uploaded and scaled and converted in shaders.
enum class TVideoOutput { Cpu, Gl };

// The drawing path of this process, chosen once from the VideoOutput option: "cpu" and "gl"
// say it; "auto" (or anything else) takes OpenGL only where its renderer is a hardware one, as a
// software renderer spends more of the processor than drawing there directly. "gl" where no
// OpenGL context can be made falls back to the processor. The choice is logged once.
TVideoOutput ChosenVideoOutput();

// Whether an OpenGL renderer (its GL_RENDERER string) draws in software.
bool SoftwareRenderer(const QString& renderer);
