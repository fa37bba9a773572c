// SPDX-License-Identifier: GPL-3.0-or-later
// Where the journals written by the program before the frame format lie:
// committed beside these tests, or a copy the environment names (the file
// tests also run as another user, who may not read the clone).
#pragma once

#include <cstdlib>
#include <string>

inline std::string FixtureFolder()
{
    const char* copy = std::getenv("PLOSKVAR_STORAGE_FIXTURES");
    return copy && copy[0] ? copy : PLOSKVAR_STORAGE_FIXTURES;
}
