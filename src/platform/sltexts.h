// Slovenian texts for the parts of Qt's own dialogs that the program does
// not set itself (the file dialog's views, menus and tips, standard
// buttons). Debian ships no Slovenian translation of Qt, so they come from
// a small table of our own.
#pragma once

class QString;

// Installs the texts into the application once; later calls do nothing.
void InstallSlovenianTexts();
// The Slovenian text for Qt's `source` in `context`, or a null string.
QString SlovenianText(const char* context, const char* source);
