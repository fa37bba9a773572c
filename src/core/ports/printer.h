// SPDX-License-Identifier: GPL-3.0-or-later
// A print job as the print command sees it.
#pragma once

#include <string>

class Printer {
public:
    virtual ~Printer() = default;
    // Each returns false and sets the error text when the printer fails.
    virtual bool BeginDoc(std::string& error) = 0;
    virtual void MoveTo(int x, int y) = 0;
    virtual void LineTo(int x, int y) = 0;
    virtual bool EndDoc(std::string& error) = 0;
};
