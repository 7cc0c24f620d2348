#include "platform/letterbox.h"

#include <algorithm>
#include <cstdint>

namespace plat
{

Rect LetterboxRect(int windowWidth, int windowHeight, int pictureWidth, int pictureHeight)
{
    Rect r{0, 0, windowWidth, windowHeight};
    if (windowWidth <= 0 || windowHeight <= 0 || pictureWidth <= 0 || pictureHeight <= 0)
        return r;
    // Compare the aspects in integers: window w/h against picture w/h.
    std::int64_t lhs = std::int64_t(windowWidth) * pictureHeight;
    std::int64_t rhs = std::int64_t(pictureWidth) * windowHeight;
    if (lhs > rhs)
    {
        int width = static_cast<int>(rhs / pictureHeight); // bars left and right
        r.left = (windowWidth - width) / 2;
        r.right = r.left + width;
    }
    else if (lhs < rhs)
    {
        int height = static_cast<int>(lhs / pictureWidth); // bars top and bottom
        r.top = (windowHeight - height) / 2;
        r.bottom = r.top + height;
    }
    return r;
}

void WindowToPicture(int windowWidth, int windowHeight, int pictureWidth, int pictureHeight, int& x, int& y)
{
    Rect r = LetterboxRect(windowWidth, windowHeight, pictureWidth, pictureHeight);
    if (r.Width() <= 0 || r.Height() <= 0 || pictureWidth <= 0 || pictureHeight <= 0)
        return;
    auto map = [](int v, int start, int length, int size)
    {
        std::int64_t p = (std::int64_t(v) - start) * size / length;
        return static_cast<int>(std::clamp<std::int64_t>(p, 0, size - 1));
    };
    x = map(x, r.left, r.Width(), pictureWidth);
    y = map(y, r.top, r.Height(), pictureHeight);
}

} // namespace plat
