#pragma once

#include <QImage>
#include <QRect>
#include <algorithm>
#include <climits>

// The columns spanned by bright pixels in `area` of `image`: a subtitle's width; 0 when nothing
// bright is drawn there.
inline int BrightSpan(const QImage& image, const QRect& area)
{
    int left = INT_MAX, right = -1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) > 160) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return right < 0 ? 0 : right - left + 1;
}
