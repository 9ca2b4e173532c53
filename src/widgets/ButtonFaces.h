#pragma once
// The two grey faces of the command button, drawn in code: the normal face is lit from above,
// the pressed face from below, both inside the same dark rounded rim.

#include <QImage>

// The normal face: 80 x 24 pixels, about 150 grey at the top darkening to about 80 below.
QImage NormalButtonFace();
// The pressed face: 80 x 22 pixels, the normal shading reversed (dark top, bright bottom).
QImage PressedButtonFace();
