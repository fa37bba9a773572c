// SPDX-License-Identifier: GPL-3.0-or-later
// All editor state of the main window, with the values it starts with.
#pragma once

#include <QCoreApplication>

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "core/model/history.h"
#include "core/model/indices.h"
#include "core/model/slika.h"

// What a left press in the main view does.
enum class Tool : uint8_t { Line, Square, Polygon, Select, Axis, BoxSelect, NewPoint };

constexpr double ObliqueFactor = 0.35355339059327376220;  // sqrt(2) / 4
// The rotation step at start and of the "30" entry of the step list: the
// nearest double to pi / 6 (pi / 6 worked out in doubles is one bit lower).
constexpr double DefaultAngleStep = 0.52359877559829887308;

struct EditorState {
    TSlika Pic;       // the current picture
    TSlika PicRef;    // as after the last edit, before any rotation
    TSlika PicShown;  // as last drawn

    std::string FileName;
    // The file the picture was last opened from or saved to (FileName may
    // name an exported bitmap since), and the folder of the last file
    // chosen in a file dialog.
    std::string PictureFileName;
    std::string LastFolder;
    // Read freely; written only through SetModified and the commit point,
    // so that the unsaved mark can follow it.
    bool Modified = false;
    ::Tool Tool = ::Tool::Select;

    int16_t SelCount = 0;
    std::array<int16_t, MaxPoints + 1> Sel{};  // entries 1..SelCount
    int16_t SelLineCount = 0;
    std::array<int16_t, MaxLines + 1> SelLines{};  // entries 1..SelLineCount
    std::array<bool, MaxLines + 1> LineMarked{};

    bool PartialDraw = false;
    bool Dragging = false;
    bool FirstStep = false;
    int16_t AnchorX = 0, AnchorY = 0;
    int16_t BandX = 0, BandY = 0;
    int16_t CircleX = 0, CircleY = 0;
    int16_t CrossX = 0, CrossY = 0;
    int16_t AxisY = 0;
    bool ComboDropped = false;

    int16_t OriginX = 0, OriginY = 0;
    int16_t CenterX = 0, CenterY = 0, CenterZ = 0;
    bool AutoCenter = false;
    int16_t PanX = 0, PanY = 0;
    double Zoom = 1.0;
    double OrthoScale = 0.5;

    double AngleXY = 0.0, AngleXZ = 0.0, AngleYZ = 0.0;
    double AngleStep = DefaultAngleStep;

    History history;  // steps of the committed picture (PicRef)

    // Called when Modified changes. A copy of the state does not call it.
    struct ModifiedListener {
        std::function<void(bool)> call;
        ModifiedListener() = default;
        ModifiedListener(const ModifiedListener&) {}
        ModifiedListener& operator=(const ModifiedListener&) { return *this; }
    } onModified;
};

// The selection's counts as far as the arrays go.
inline int SelCountOf(const EditorState& st) { return PointsWithin(st.SelCount); }
inline int SelLineCountOf(const EditorState& st) { return LinesWithin(st.SelLineCount); }

void SetModified(EditorState& st, bool modified);
// Modified := the committed picture is not the one opened or saved, by
// where the history stands: undoing back to it clears the mark.
void FollowHistory(EditorState& st);
// The picture was opened from or saved to PictureFileName: the history
// marks its place, its log starts anew, Modified is cleared.
void MarkSaved(EditorState& st);

// The only writers of PicRef and PicShown.
// PicRef := Pic, then PicShown := Pic.
void CommitPicture(EditorState& st);
// PicRef := Pic alone: the solid of revolution reads its profile from it.
void CommitReference(EditorState& st);
// PicShown := Pic alone: the picture as drawn, the base of a drag and the
// frame a rotation step erases.
void CommitShown(EditorState& st);
// Where a gesture or command begins: what was committed since the last
// step without being a step (a tool button raised, the orientation option)
// joins that step, so the new one holds only its own change.
void BeginStep(EditorState& st);
// CommitPicture, and the change since BeginStep becomes step `kind`; a
// step sets Modified (but for a new picture).
void EndStep(EditorState& st, StepKind kind);

// Rebuilds SelLines: every line touching a selected point, once, in
// selection order and then line order.
void CollectSelLines(EditorState& st);
// After the point count changed: selected entries that no longer name a
// point of the picture go (the others keep their order), and SelLines is
// rebuilt.
void DropStaleSelection(EditorState& st);

// Centre of the bounding box of points 1..PointCount; with the orientation
// option on, point 0 moves there and the picture is committed.
void ComputeCenter(EditorState& st, bool orientCentred);
// The centre alone: point 0, OrientCentred and the copies stay.
void FindCenter(EditorState& st);

// Room for `points` more points and `lines` more lines.
bool HasRoom(const TSlika& pic, int points, int lines);

inline constexpr const char* PictureFullText =
    QT_TRANSLATE_NOOP("Picture", "Slika je polna: najvec 800 tock in 1600 crt.");
