#pragma once
// A rectangle given by its edges, right and bottom exclusive, as the tab painters receive it.

struct TabRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
};
