// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/effects/finish.h"

#include "core/view/mainview.h"

void FinishEffect(EditorState& st, Env& env, StepKind kind)
{
    ComputeCenter(st, env.OrientCentred());
    CenterView(st);
    RedrawAll(st, env);
    // The copies take the positions of this redraw, as the effect drew them.
    EndStep(st, kind);
    SetModified(st, true);
}
