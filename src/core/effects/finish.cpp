// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/effects/finish.h"

#include "core/view/mainview.h"

void FinishEffect(EditorState& st, DrawingSurface& surface, StepKind kind)
{
    ComputeCenter(st, surface.OrientCentred());
    CenterView(st);
    RedrawAll(st, surface);
    // The copies take the positions of this redraw, as the effect drew them.
    EndStep(st, kind);
    // The design marks the picture after every effect, also one that adds
    // nothing (an empty figure); the commit marks only a change.
    SetModified(st, true);
}
