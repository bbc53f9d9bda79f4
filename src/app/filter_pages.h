#pragma once

#include <QString>

class QWidget;
class TMediaGraph;

// Opens the property page of the graph's first filter named `name`, modal over `owner` and
// captioned with the name; nothing when no filter has it.
void ShowFilterPropertyPage(QWidget* owner, const TMediaGraph& graph, const QString& name);
// The audio-mixer command: the mixer page of the first "LAV Audio Decoder" or "LAV Audio Decoder Ext".
void ShowAudioMixerPage(QWidget* owner, const TMediaGraph& graph);
