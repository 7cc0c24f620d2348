// Where a back buffer of one size is shown inside a window of another: scaled to fit with its
// aspect kept, centred, the rest black. Mouse positions are mapped back through the same rectangle.
#pragma once

namespace plat
{

struct Rect
{
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

// The rectangle (window pixels, top-left origin) that shows the picture.
Rect LetterboxRect(int windowWidth, int windowHeight, int pictureWidth, int pictureHeight);

// A window position to picture pixels through the letterbox rectangle; positions on the black
// borders are clamped to the picture's edge.
void WindowToPicture(int windowWidth, int windowHeight, int pictureWidth, int pictureHeight, int& x, int& y);

} // namespace plat
