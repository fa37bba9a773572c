// SPDX-License-Identifier: GPL-3.0-or-later
// How the faces are shown: the page's button, its colour list and the
// hidden lines' choice.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

// In the order of the colour list.
enum class FaceColour : uint8_t { Prozorna, Bela, Rumena, Zelena, Modra, Rdeca };

struct FaceLook {
    bool shown = false;  // the page's button is down
    FaceColour colour = FaceColour::Prozorna;
    bool dashHidden = false;  // hidden lines dashed, not left out
    // Transparent faces fill and hide nothing: the views draw as without.
    bool Fills() const { return shown && colour != FaceColour::Prozorna; }
    friend bool operator==(const FaceLook&, const FaceLook&) = default;
};

constexpr int FaceColourCount = 6;

// 0xRRGGBB of a face facing the viewer.
constexpr uint32_t FaceBaseColour(FaceColour c)
{
    constexpr std::array<uint32_t, FaceColourCount> Colours = {0xFFFFFF, 0xFFFFFF, 0xFFE040,
                                                               0x40C040, 0x4080FF, 0xF04040};
    return Colours[static_cast<int>(c)];
}

// The list's names in ASCII lower case, as the command line takes them.
constexpr std::array<std::string_view, FaceColourCount> FaceColourNames = {"prozorna", "bela",  "rumena",
                                                                           "zelena",   "modra", "rdeca"};

inline std::optional<FaceColour> FaceColourByName(std::string_view name)
{
    for (int i = 0; i < FaceColourCount; ++i)
        if (FaceColourNames[i] == name) return static_cast<FaceColour>(i);
    return std::nullopt;
}

// A face's colour shaded by the cosine between its normal and the view
// direction: full facing the viewer, 40 % when seen edge-on.
constexpr uint32_t ShadeFace(uint32_t base, double facing)
{
    const double k = 0.4 + 0.6 * (facing < 0 ? -facing : facing);
    auto channel = [&](int shift) {
        const double v = static_cast<double>((base >> shift) & 0xFF) * k;
        return static_cast<uint32_t>(v + 0.5 > 255 ? 255 : v + 0.5) << shift;
    };
    return channel(16) | channel(8) | channel(0);
}
