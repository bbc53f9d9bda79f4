#pragma once

#include <QUuid>

// Class identifiers of the filters the media graph can create. They name our own
// implementations; the engine finds filters by these and by their names in the graph.
namespace filter_class {

inline const QUuid kSplitterSource{QStringLiteral("{B98D13E7-55DB-4385-A33D-09FD1BA26338}")};
inline const QUuid kVideoDecoder{QStringLiteral("{EE30215D-164F-4A92-A4EB-9D4C13390F9F}")};
inline const QUuid kAudioDecoder{QStringLiteral("{E8E73B6B-4CB3-44A4-BE99-4F7BCB96E491}")};
inline const QUuid kSubtitleFilter{QStringLiteral("{93A22E7A-5091-45EF-BA61-6DA26156A5D0}")};
inline const QUuid kBassSource{QStringLiteral("{8B865976-534B-4B0F-A9D7-F6BD3D0D209A}")};
inline const QUuid kAudioRenderer{QStringLiteral("{79376820-07D0-11CF-A24D-0020AFD79767}")};
inline const QUuid kDvdNavigator{QStringLiteral("{9B8C4620-2C1A-11D0-8493-00A02438AD48}")};
inline const QUuid kVideoRenderer{QStringLiteral("{FA10746C-9B63-4B6C-BC49-FC300EA5F256}")};
// Filters the graph adds itself while rendering: system-default decoders, whole-file sources.
inline const QUuid kSystemDecoder{QStringLiteral("{5D6A1F0E-3E52-4E59-9E1B-6C2B7D0A4C11}")};
inline const QUuid kFileSource{QStringLiteral("{E436EBB5-524F-11CE-9F53-0020AF0BA770}")};

} // namespace filter_class
