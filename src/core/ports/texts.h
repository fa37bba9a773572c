// SPDX-License-Identifier: GPL-3.0-or-later
// Our texts in the interface's language. Slovenian is the source language,
// so without an installed translator (the command line, the unit tests) a
// text comes back exactly as written.
#pragma once

#include <QCoreApplication>

#include <string>

inline std::string Tr(const char* context, const char* text)
{
    return QCoreApplication::translate(context, text).toStdString();
}
