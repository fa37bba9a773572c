// SPDX-License-Identifier: GPL-3.0-or-later
// The print command's Printer on a Qt printer: lines in printer pixels at
// the screen's resolution, so the page shows the picture at its screen size.
#pragma once

#include <QPainter>
#include <QString>

#include <memory>
#include <string>

#include "core/ports/printer.h"

class QPrinter;

class QtPrinter : public Printer {
public:
    // Shared so the print dialog can keep the chosen settings for later jobs.
    explicit QtPrinter(std::shared_ptr<QPrinter> printer);
    ~QtPrinter() override;

    bool BeginDoc(std::string& error) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void FillPolygon(const std::vector<std::pair<int, int>>& corners, uint32_t rgb) override;
    bool EndDoc(std::string& error) override;

private:
    std::shared_ptr<QPrinter> printer_;
    QPainter painter_;
    int x_ = 0, y_ = 0;
    QString queue_;         // the print server's queue of this job, if any
    int newestBefore_ = 0;  // its newest job before this one
};

// A printer that writes its pages into a PDF file.
std::unique_ptr<Printer> MakePdfPrinter(const std::string& path);
