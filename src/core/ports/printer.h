// SPDX-License-Identifier: GPL-3.0-or-later
// A print job as the print command sees it.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class Printer {
public:
    virtual ~Printer() = default;
    // Each returns false and sets the error text when the printer fails.
    virtual bool BeginDoc(std::string& error) = 0;
    virtual void MoveTo(int x, int y) = 0;
    virtual void LineTo(int x, int y) = 0;
    // A face: the polygon filled in 0xRRGGBB, no outline. A printer that
    // draws lines only leaves it out.
    virtual void FillPolygon(const std::vector<std::pair<int, int>>& corners, uint32_t rgb)
    {
        (void)corners, (void)rgb;
    }
    virtual bool EndDoc(std::string& error) = 0;
};
