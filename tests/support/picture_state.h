// SPDX-License-Identifier: GPL-3.0-or-later
// What a refused or failed command must leave as it was: the three copies
// of the picture, the unsaved mark, the view's centring, the selection,
// the caption and the main view's pixels. One check for every test.
#pragma once

#include <QImage>
#include <gtest/gtest.h>

#include <string>

#include "core/model/editor_state.h"
#include "stand_ins.h"

struct PictureState {
    TSlika pic, ref, shown;
    bool modified = false;
    bool autoCenter = false;
    int16_t selCount = 0;
    std::string caption;
    QImage canvas;

    static PictureState Of(const EditorState& st, const FakeWindow& window)
    {
        return {st.Pic,        st.PicRef,   st.PicShown,         st.Modified,
                st.AutoCenter, st.SelCount, window.host.caption, window.surface.main.Image().copy()};
    }
};

// Each part checked on its own, so a failure names what changed.
inline void ExpectPictureUnchanged(const PictureState& before, const EditorState& st, const FakeWindow& window)
{
    EXPECT_EQ(st.Pic, before.pic);
    EXPECT_EQ(st.PicRef, before.ref);
    EXPECT_EQ(st.PicShown, before.shown);
    EXPECT_EQ(st.Modified, before.modified);
    EXPECT_EQ(st.AutoCenter, before.autoCenter);
    EXPECT_EQ(st.SelCount, before.selCount);
    EXPECT_EQ(window.host.caption, before.caption);
    EXPECT_TRUE(window.surface.main.Image() == before.canvas) << "the main view was drawn on";
}
