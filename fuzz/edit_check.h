// SPDX-License-Identifier: GPL-3.0-or-later
// What must hold while the user edits at random: the bytes are a sequence
// of mouse presses, moves and releases, tool buttons, commands, effects,
// rotation steps, undo and redo, sent to the headless core the way the
// main window sends them. After every event the picture and the committed
// picture stay usable and the selection count in range; every 16th event,
// after each undo and redo and at the end the record also loads back to
// itself (picture_check); and outside a gesture an undo followed by a redo
// gives back the very record. Shared by the fuzzer and the replay test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "commands/point_commands.h"
#include "commands/undo.h"
#include "core/edit/mouse.h"
#include "core/edit/shapes.h"
#include "core/effects/extrude.h"
#include "core/effects/removal.h"
#include "core/effects/revolve.h"
#include "core/model/editor_state.h"
#include "core/model/record.h"
#include "core/rotation/animation.h"
#include "core/rotation/rotate.h"
#include "core/view/mainview.h"
#include "core/view/zoom.h"
#include "fuzz_env.h"
#include "picture_check.h"

namespace edit_check {

// The polygon tool asks for its corner count; the answer comes from the input.
struct EditEnv : fuzz_env::FuzzWindow {
    EditEnv() : FuzzWindow(160, 120, 24) { Answer("20"); }
    void Answer(const std::string& corners) { dialogs.AnswerUnscripted(std::nullopt, corners); }
};

class Input {
public:
    Input(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool More() const { return at_ < size_; }
    int Byte() { return at_ < size_ ? data_[at_++] : 0; }

private:
    const uint8_t* data_;
    std::size_t size_, at_ = 0;
};

// `whole`: also the record's round trip through the loader, which costs
// more than an event, so it is done every few events and at the end.
inline std::string CheckState(const EditorState& st, bool whole)
{
    if (!IsUsablePicture(st.Pic)) return "the picture left its record";
    if (whole) {
        const RecordBytes record = EncodeRecord(st.Pic);
        if (std::string e = picture_check::Check(record.data(), record.size()); !e.empty()) return "the record: " + e;
    }
    if (!IsUsablePicture(st.PicRef)) return "the committed picture left its record";
    if (st.SelCount < 0 || st.SelCount > MaxPoints) return "selection count out of range";
    return {};
}

// "" when everything holds, otherwise what did not and at which event.
inline std::string Check(const uint8_t* data, std::size_t size)
{
    Input in(data, size);
    EditEnv env;
    EditorState st;
    st.AutoCenter = (in.Byte() & 1) != 0;
    env.surface.orientCentred = (in.Byte() & 1) != 0;
    CommitPicture(st);
    RedrawAll(st, env.surface);
    bool held = false;  // the left button, between a press and its release
    for (int event = 0; in.More() && event < 400; ++event) {
        const int op = in.Byte() % 20;
        const int x = in.Byte() % 170 - 5, y = in.Byte() % 130 - 5, mods = in.Byte();
        const ShiftState shift{(mods & 1) != 0, (mods & 2) != 0};
        const MouseButton button =
            mods & 4 ? ((mods & 8) ? MouseButton::Middle : MouseButton::Right) : MouseButton::Left;
        switch (op) {
            case 0:
            case 1:
                MouseDown(st, env.surface, env.prompter, button, shift, x, y);
                held = held || button == MouseButton::Left;
                break;
            case 2:
            case 3: MouseMove(st, env.surface, env.prompter, shift, x, y); break;
            case 4:
            case 5:
                MouseUp(st, env.surface, env.prompter, button, shift, x, y);
                if (button == MouseButton::Left) held = false;
                break;
            case 6: EscapeGesture(st, env.surface); break;
            default:
                // The buttons and commands cannot be reached while the button is held on the view.
                if (held) break;
                switch (op) {
                    case 7:  // the line, square and polygon buttons, pressed or raised
                    case 8:
                    case 9: {
                        const Tool tool = op == 7 ? Tool::Line : op == 8 ? Tool::Square : Tool::Polygon;
                        if (st.Tool == tool) {
                            if (tool == Tool::Polygon) {
                                st.Tool = Tool::Select;
                                CommitPicture(st);
                                RedrawAll(st, env.surface);
                            } else {
                                RaiseShapeTool(st, env.surface, env.prompter);
                            }
                        } else if (st.Tool == Tool::Select || st.Tool == Tool::BoxSelect || st.Tool == Tool::NewPoint) {
                            st.FirstStep = tool == Tool::Line;
                            st.Tool = tool;
                            env.Answer(std::to_string(mods % 40));
                        }
                        break;
                    }
                    case 10:  // box selection and the new point button
                    case 11: {
                        const Tool tool = op == 10 ? Tool::BoxSelect : Tool::NewPoint;
                        if (st.Tool == tool) {
                            st.Tool = Tool::Select;
                            if (tool == Tool::NewPoint) {
                                ComputeCenter(st, env.surface.OrientCentred());
                                if (st.AutoCenter) CenterView(st);
                                RedrawAll(st, env.surface);
                            }
                        } else if (st.Tool == Tool::Select) {
                            st.Tool = tool;
                        }
                        break;
                    }
                    case 12:
                        if (st.Tool != Tool::Axis)
                            (mods & 3) == 0   ? JoinSelected(st, env.surface, env.prompter)
                            : (mods & 3) == 1 ? DeleteSelectedLines(st, env.surface)
                                              : DeleteSelectedPoints(st, env.surface);
                        break;
                    case 13: UndoCommand(st, env.surface, env.host); break;
                    case 14: RedoCommand(st, env.surface, env.host); break;
                    case 15:
                        if (st.Tool == Tool::Select)
                            Extrude(st, env.surface, env.prompter, static_cast<int16_t>(mods * 3 - 300));
                        break;
                    case 16:
                        if (st.Tool == Tool::Select) {
                            const RevolveProfile profile = ProfileOf(st);
                            std::string steps = std::to_string(mods % 48);
                            if (const auto n = StepsFromText(st, env.prompter, profile, steps))
                                Revolve(st, env.surface, env.prompter, profile, *n, (mods & 64) != 0);
                        }
                        break;
                    case 17:
                        if (st.Tool == Tool::Select) RemoveEffect(st, env.surface);
                        break;
                    case 18:
                        StepPlane(st, static_cast<Plane>(mods % 3), (mods & 4) != 0);
                        RotatePicture(st, env.surface, true);
                        break;
                    default:
                        st.Zoom = ZoomFromIndex(mods % ZoomEntries, st.Zoom);
                        RedrawAll(st, env.surface);
                        break;
                }
        }
        if (std::string e = CheckState(st, event % 16 == 15 || !in.More()); !e.empty())
            return e + " after event " + std::to_string(event);
        // An undo and its redo give back the record exactly, outside a gesture.
        if (!held && !InGesture(st) && (mods & 0xF0) == 0xF0 && st.history.CanUndo()) {
            const RecordBytes before = EncodeRecord(st.PicRef);
            UndoCommand(st, env.surface, env.host);
            RedoCommand(st, env.surface, env.host);
            if (EncodeRecord(st.PicRef) != before)
                return "undo and redo changed the record at event " + std::to_string(event);
            if (std::string e = CheckState(st, true); !e.empty())
                return e + " after undo and redo at event " + std::to_string(event);
        }
    }
    return {};
}

}  // namespace edit_check
