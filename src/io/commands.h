// The commands that touch whole pictures: open, save (and bitmap export),
// new picture, closing the main window, and printing.
#pragma once

#include <string>

#include "model/editor_state.h"
#include "model/env.h"

void OpenCommand(EditorState& st, Env& env);        // SpeedButton4Click
// Opens `path` as the open command does after its dialog: the guard with
// "&Odpri" first (a dropped file, "&Zadnje slike").
void OpenFileGuarded(EditorState& st, Env& env, const std::string& path);
void SaveCommand(EditorState& st, Env& env);        // SpeedButton5Click (with the bitmap branch)
// Ctrl+S: writes the picture straight to the picture file last opened or
// saved; without one, the save command with its dialog.
void QuickSaveCommand(EditorState& st, Env& env);
void NewPictureCommand(EditorState& st, Env& env);  // SpeedButton10Click
bool CloseQuery(EditorState& st, Env& env);         // FormCloseQuery: may the window close
void PrintCommand(EditorState& st, Env& env);       // SpeedButton7Click

// The name after the last "/", as the caption shows it.
std::string NameWithoutPath(const std::string& path);

// Where the file dialogs start: the folder of the current file, else the
// folder last used in a file dialog, else the home folder; only folders
// that exist count.
std::string DialogFolder(const EditorState& st);
// The save dialog's preset: the picture's name (its .3dg name after a
// bitmap export) in DialogFolder.
std::string SavePreset(const EditorState& st);
// The unsaved-changes guard on its own, for commands beyond this file
// (import): true when the command may go on.
bool PassUnsavedGuard(EditorState& st, Env& env, const std::string& goOnCaption);
