// SPDX-License-Identifier: GPL-3.0-or-later
#include "stand_ins.h"

#include <utility>

FakeSurface::FakeSurface(int width, int height, int projWidth, int projHeight)
    : main(width, height), naris(projWidth, projHeight), stranski(projWidth, projHeight), tloris(projWidth, projHeight)
{
    layout.clientWidth = width;
    layout.clientHeight = height;
}

Canvas& FakeSurface::ProjCanvas(ProjWindow w)
{
    return w == ProjWindow::Naris ? naris : w == ProjWindow::Stranski ? stranski : tloris;
}

UnsavedAnswer FakePrompter::AskUnsaved(const std::string& goOnCaption)
{
    // Noted before an answer is chosen, so questions that fall back to unscriptedAnswer are
    // counted too.
    unsavedCaptions.push_back(goOnCaption);
    if (unsavedAnswers.empty()) return unscriptedAnswer;
    const UnsavedAnswer answer = unsavedAnswers.front();
    unsavedAnswers.pop_front();
    return answer;
}

// The log must not be null, since the recording calls use it unchecked; a caller holding the same
// pointer can read it after the printer is gone.
RecordingPrinter::RecordingPrinter(std::shared_ptr<Calls> log, std::string beginError, std::string endError)
    : calls(std::move(log)), beginError_(std::move(beginError)), endError_(std::move(endError))
{
}

// A begin that fails is still logged and counted but leaves state_ as it was, so on a new printer
// later drawing counts as outside the job.
bool RecordingPrinter::BeginDoc(std::string& error)
{
    calls->push_back("begin");
    ++begun;
    if (state_ != 0 && problems) problems->push_back("printer: BeginDoc twice");
    error = beginError_;
    if (!beginError_.empty()) return false;
    state_ = 1;
    return true;
}

void RecordingPrinter::MoveTo(int x, int y)
{
    ++moves;
    Drawn("move", x, y);
}

void RecordingPrinter::LineTo(int x, int y)
{
    ++lines;
    Drawn("line", x, y);
}

bool RecordingPrinter::EndDoc(std::string& error)
{
    calls->push_back("end");
    ++ended;
    if (state_ != 1 && problems) problems->push_back("printer: EndDoc without BeginDoc");
    // Set even when endError_ makes the call fail, so a second EndDoc or BeginDoc is noted either
    // way.
    state_ = 2;
    error = endError_;
    return endError_.empty();
}

void RecordingPrinter::Drawn(const char* what, int x, int y)
{
    if (state_ != 1 && problems) problems->push_back(std::string("printer: ") + what + " outside the job");
    calls->push_back(std::string(what) + " " + std::to_string(x) + "," + std::to_string(y));
}
