// ink.h - the rows of a picture's ink cut to its bounds, so that glyphs drawn at different places
// by different components can be compared pixel for pixel.
#pragma once
#include <algorithm>
#include <string>
#include <vector>

// isInk(x, y) tells the ink in a cx by cy picture; '#' is ink and '.' is not.
template <class IsInk>
std::vector<std::string> InkRows(int cx, int cy, IsInk isInk)
{
    int nLeft = cx, nRight = -1, nTop = cy, nBottom = -1;
    for (int y = 0; y < cy; y++)
        for (int x = 0; x < cx; x++)
            if (isInk(x, y)) {
                nLeft = std::min(nLeft, x);
                nRight = std::max(nRight, x);
                nTop = std::min(nTop, y);
                nBottom = std::max(nBottom, y);
            }
    std::vector<std::string> rows;
    for (int y = nTop; y <= nBottom; y++) {
        std::string row;
        for (int x = nLeft; x <= nRight; x++)
            row += isInk(x, y) ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}
