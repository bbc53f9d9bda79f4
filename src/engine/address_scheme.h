#pragma once

#include <QStringView>

#include <string_view>

// Schemes of the network addresses the player opens as streams.
inline constexpr std::u16string_view AddressSchemes[] = {u"http://", u"ftp://", u"mms://", u"rtsp://"};

// True when `text` contains one of the schemes at any position, in any letter case.
bool IsStreamAddress(QStringView text);
